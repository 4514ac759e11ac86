#pragma once
// The data module of the 98 field-data structure: the three databases (the plan data folder, the
// management-set program's PHS folder beside it, and the program's code-list folder), one table
// cursor per table the loaders read, the detail tables linked to their masters on VAZBA, the four
// proposal views of NAVRH.DB kept apart by key ranges, and the finders the species reader uses.
// Creation reads the settings (qev.ini, phs.ini, MelDRVyhl.DB), adds the columns of the newer
// versions to the tables of older plans (field_data98_upgrade.h) and leaves every table open.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "codelists/sequential_find.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"

namespace ruxa {

class TDrevina;
enum class Ovr98UpgradePass;

// A failure that stops the loading of the unit; the message is Czech and names the table.
struct Ovr98Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The edition switches and the MZD method read from phs.ini [ObecneParametry].
struct Ovr98Editions {
    bool VerzeProNarodniPark = false;
    bool VerzeProLorvik = false;
    bool VerzeProBresk = false;
    bool VerzeProTormanov = false;
    TZpusobVyplneniPovinnehoMZD ZpusobVyplneniPovinnehoMZD = normalne;
};

// The work tables the module makes when they are missing: the file names (the data folder's
// ZvlSt.DB last), and the fields and primary key of one (empty for an unknown file).
std::vector<std::string> WorkTableFiles();
std::vector<FieldDef> WorkTableFields(const std::string& file, std::string& keyFields);

// The PHS folder of a data folder: the folder up to its last separator followed by "PHS" (the
// subfolder PHS when the folder ends with a separator; the name "PHS" alone when it has none).
std::string PhsFolderOf(const std::string& dataFolder);

// Opens a level code list of the PHS folder (ORGUR1.DB level 1, ORGUR2.DB level 2); a missing one
// is made empty (KOD Integer, POPIS A20), opened and shown in the table window for the user to
// fill. Throws db::DbError when it cannot be opened even so.
void OpenOrgLevelTable(db::Table& t, const std::string& alias, int level);

// Hands the password of the protected tables (a setting of the installation, qev.ini [Database]
// HesloChranenychTabulek) to the database session.
void UseProtectedTablePassword();

// Why a table of the field-data modules did not open, in Czech: a damaged or missing file in a
// word (a missing one that its folder did not take with why), a file the system did not open or
// read with the system's reason, any other failure in the table layer's sentence (never the
// engine's text or a full path).
std::string TableNotOpenedReason(const db::DbError& e);

// Restricts the proposal views of NAVRH.DB to the rows of the current row of `storey` (ETAZ.DB):
// cleaning (kind 12), regeneration felling (10), tending felling (11) and afforestation (0 to 7),
// each by its key range over Vazba;N_Druh_vykonu;ID (IDs up to 900000). Views not open are left.
void SetProposalRanges(db::Table& storey, db::Table& cleaning, db::Table& felling, db::Table& tending,
                       db::Table& afforestation);

// The data tables of the plan in the order the module opens them; the walk and the readers take
// them by this name, without the look-up of table().
enum class T98 {
    LHC,
    ODD,
    DL,
    Porost,
    POR_POZN,
    PREKRYV1,
    ZvlSt,
    BZL,
    jine,
    OST,
    SK,
    PS_POZN,
    ETAZ,
    DR,
    Poskoz,
    TEZOB,
    NAVRH,
    Pror,
    ZAL,
    navrh1,
    ID,
    Count
};

class TOvr98 {
public:
    using Error = Ovr98Error;
    // Reads qev.ini [DATABASE] DATA and the settings, connects the aliases DB_TX98, DB_PHS98 and
    // DB_CIS98 and opens the tables. Throws Ovr98Error when a table that must open cannot.
    TOvr98();
    // The same over a data folder and a program folder given by the caller (the unit that
    // detected the source, and the tests).
    TOvr98(const std::string& dataFolder, const std::string& programDir);
    // Only the code lists and the PHS tables of the data folder's PHS folder, none of its data
    // tables: the code lists of a unit of another kind. A table of them that cannot be opened is
    // not used (its lookups stay empty); the tables not used are told in one message of the
    // loaders' collection.
    struct CodeListsOnly {};
    TOvr98(const std::string& dataFolder, const std::string& programDir, CodeListsOnly);
    ~TOvr98(); // code lists, then data tables closed
    TOvr98(const TOvr98&) = delete;
    TOvr98& operator=(const TOvr98&) = delete;

    void GetDataFolder(std::string& folder) const { folder = dataFolder_; }
    void GetPhsFolder(std::string& folder) const { folder = PhsFolderOf(dataFolder_); }

    // The table component of that name (TB_ODD, TB_ETAZ, Tb_cisSchu ...); throws std::out_of_range.
    db::Table& table(const std::string& component);
    bool hasTable(const std::string& component) const { return tables_.count(component) != 0; }
    // A data table of the plan (the same object as table() gives for its component).
    db::Table& data(T98 t) { return *data_[static_cast<size_t>(t)]; }
    // Every data table of the plan, the header's too (none before the module made them): a walk
    // reads them all.
    std::vector<const db::Table*> DataTables() const;
    // The finder of that name (FindNavrhDrev, FindDrZkr ...); throws std::out_of_range.
    TKSekvenFind& finder(const std::string& name) { return finders_.at(name); }

    // Restricts the four proposal views to the current storey of TB_ETAZ.
    void SetNavrhRanges();
    // A thinning (kind 11) or regeneration-felling (kind 10) proposal of the species' code in the
    // current storey's view; the view is left on the row found, else past its last row.
    bool HasThinningProposal(const std::string& speciesCode);
    bool HasFellingProposal(const std::string& speciesCode);
    bool HasThinningProposal(const TDrevina& species);
    bool HasFellingProposal(const TDrevina& species);

    // Makes an empty work table (CisSCHU.db, the Por tables of the PHS folder, ZvlSt.DB of the
    // data folder); false, after the message, when it cannot be made.
    bool CreateWorkTable(const std::string& file);
    void OpenDataTables();
    void CloseDataTables();
    void CloseCodeListTables();

    Ovr98Editions Editions;
    bool StaraEtaz = false; // a storey without a readable PODIL_ET was met
    // Tables that lacked columns but were left as they are (they carry secondary index files):
    // the columns the upgrade adds are absent from them.
    std::vector<std::string> TablesLeftUnchanged;

private:
    void create(const std::string& programDir);
    db::Table& add(const std::string& component, const std::string& alias, const std::string& file);
    void openCodeLists(const std::string& programDir);
    void openOrCreateOrgLevel(const std::string& component, int level);
    // Opens a code-list table: false when the code-list module drops it (see CodeListsOnly); the
    // data module of a 98 unit throws Ovr98Error.
    bool openCodeList(const std::string& component);
    // Drops a table that the code-list module cannot open and notes why.
    void dropCodeList(const std::string& component, const db::DbError& why);
    // Upgrades the tables of one pass; the status line names the tables left unchanged.
    void UpgradeTables(Ovr98UpgradePass pass, const std::string& folder);
    bool findProposal(db::Table& view, const std::string& speciesCode, const char* kind);

    std::string dataFolder_;
    bool codeListsOnly_ = false;
    std::map<std::string, std::unique_ptr<db::Table>> tables_;
    std::vector<std::string> codeListOrder_; // opened code lists, closed in this order
    std::vector<std::string> notUsed_;       // why each table the code-list module dropped went
    std::map<std::string, TKSekvenFind> finders_;
    db::Table* data_[static_cast<size_t>(T98::Count)] = {};
};

} // namespace ruxa
