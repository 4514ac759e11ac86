#pragma once
// The loader of the 98 field-data structure: the compartment walk over the master-detail linked
// tables of the data module, the readers that copy one row into its element, the unit header of
// LHC.DB, the code-list tables handed to the unit's code-list holder and the code-list elements
// filled from the PHS tables. The loader keeps its place only through the module's cursors.
//
// Messages of a load (a repeated designation, a row that cannot be read) go to the loaders'
// collection (load_messages.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ruxa {

class TOvr98;
class TLHC;
class TOddeleni;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TLesniPlosnyPrvek;
class TKategorie1;
class TZvlSt;
class TBezlesi;
class TJinyPozemek;
class TOstatni;
class TEtaz;
class TZalesneni;
class TDrevina;
class TPoskozeni;
class tciselnik;
class TCiselKadex;
class TLesniCelek;

// Builds the compartment on which TB_ODD stands; `compartment` is set as soon as it exists, so a
// caller that catches an error holds what was built. TB_ODD stands on the next row afterwards.
void NactiOddeleni_db98(std::unique_ptr<TOddeleni>& compartment, TOvr98& module, bool NenacitatBarvy);

// The readers of one row into the element just created (the current row of the element's table).
void NactiPolozkyOddeleni_db98(TOddeleni& e, TOvr98& m);
void NactiPolozkyDilce_db98(TDilec& e, TOvr98& m);
void NactiPolozkyPorostu_db98(TPorost& e, TOvr98& m);
void NactiPolozkyPlochy_db98(TLesniPlosnyPrvek& e, TOvr98& m, const char* component, bool forestTypes);
void NactiPolozkySkupiny_db98(TPorostniSkupina& e, TOvr98& m);
void NactiPolozkyBezlesi_db98(TBezlesi& e, TOvr98& m);
void NactiPolozkyJinehoPozemku_db98(TJinyPozemek& e, TOvr98& m);
void NactiPolozkyOstatni_db98(TOstatni& e, TOvr98& m);
void NactiPolozkyKategorie_db98(TKategorie1& e, TOvr98& m);
void NactiPolozkyZvlSt_db98(TZvlSt& e, TOvr98& m);
void NactiPolozkyEtaze_db98(TEtaz& e, TOvr98& m);
// Which proposal views of the storey being read may show rows: one known to show none (false) is
// not read, whatever it stands on.
struct StoreyProposalViews98 {
    bool cleaning = true;      // TB_Pror
    bool tending = true;       // TB_NAVRH
    bool felling = true;       // TB_TEZOB
    bool afforestation = true; // TB_ZAL
};
// The same with the views known to show no row left unread.
void NactiPolozkyEtaze_db98(TEtaz& e, TOvr98& m, const StoreyProposalViews98& views);
void NactiPolozkyZalesneni_db98(TZalesneni& e, TOvr98& m);
void NactiPolozkyDreviny_db98(TDrevina& e, TOvr98& m);

// The species rows of the storey being read: the code and ID of each row of TB_DR in its order
// (nullopt for an ID that cannot be read), gathered when a species first needs them to find its
// proposal row, and kept for the other species of the storey. One object serves one storey while
// TB_DR is not edited.
struct StoreySpecies98 {
    StoreyProposalViews98 views; // the proposal views of the storey that may show rows
    bool gathered = false;
    std::vector<std::string> codes;
    std::vector<std::optional<int64_t>> ids;
};
// The same, with the storey's species rows kept across its species.
void NactiPolozkyDreviny_db98(TDrevina& e, TOvr98& m, StoreySpecies98& rows);
void NactiPolozkyPoskozeni_db98(TPoskozeni& e, TOvr98& m);

// The columns of LHC.DB that the header reader read, so that the write-back touches no other.
struct Lhc98Columns {
    std::set<std::string> read; // upper-cased column names
    bool toldStop = false;      // the write-back stopped at a missing column, and said so
    bool toldNoLho = false;     // LHO cannot be added (secondary index files), and the status line said so
    bool lhoRead = false;       // LHO was taken from the table; later reads keep the unit's value
};

// Reads the header row of LHC.DB into the header. Throws db::DbError for a missing required column.
void ReadLHCHeaderOvr98(TLHC& header, TOvr98& module, Lhc98Columns& columns);
// Writes the header back into the row: only the columns that were read, plus LHO (added to a
// table that lacks it, unless the table has secondary index files). Stops silently at the first
// column of the optional run that is missing, and reports that once.
void WriteLHCHeaderOvr98(TLHC& header, TOvr98& module, Lhc98Columns& columns);
// Hands the code-list holder cursors over the module's code-list and PHS tables.
void SetCodeListTablesOvr98(tciselnik& codeLists, TOvr98& module);
// Fills the code-list elements of the root from the module's PHS tables.
void FillCiselKadexFromOvr98(TCiselKadex& root, TOvr98& module);

// Text helpers of the code-list fill.
std::string MezeryNaOddelovac(const std::string& text, const std::string& separator);
std::string ZnakNaOddelovac(char character, const std::string& text, const std::string& separator);

// The data module of the registered 98 loader for a unit (made on first use over the unit's data
// folder); nil when it cannot be made, after the message.
TOvr98* Ovr98ForUnit(TLesniCelek& unit);

// Registers the loader of kind 2 (once).
void registerFieldData98Loader();

} // namespace ruxa
