#pragma once
// The loader of the 97 field-data structure, the twin of the 98 loader (load98.h): the compartment
// walk over the master-detail linked tables of the 97 data module, the readers of one row into its
// element, the unit header of LHC.DB and the code-list tables handed to the unit's code-list
// holder. Other land and other areas of a compartment hang on its first stand. The readers set no
// original designation and round no floating-point value. Messages are collected and shown once
// per load, as the 98 loader's are (loadMessages).

#include <memory>
#include <string>

namespace ruxa {

class TOvr;
class TLHC;
class TOddeleni;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TKategorie1;
class TBezlesi;
class TJinyPozemek;
class TOstatni;
class TEtaz;
class TZalesneni;
class TDrevina;
class TPoskozeni;
class tciselnik;
class TLesniCelek;

// Builds the compartment on which TB_ODD stands; `compartment` is set as soon as it exists, so a
// caller that catches an error holds what was built. TB_ODD is not moved. `showStatus` shows the
// progress texts of the walk.
void NactiOddeleni_db(std::unique_ptr<TOddeleni>& compartment, TOvr& module, bool showStatus = true);

// The readers of one row into the element just created (the current row of the element's table).
void NactiPolozkyOddeleni_db(TOddeleni& e, TOvr& m);
void NactiPolozkyDilce_db(TDilec& e, TOvr& m);
void NactiPolozkyPorostu_db(TPorost& e, TOvr& m);
void NactiPolozkyKategorie_db(TKategorie1& e, TOvr& m);
void NactiPolozkyBezlesi_db(TBezlesi& e, TOvr& m);
void NactiPolozkySkupiny_db(TPorostniSkupina& e, TOvr& m);
void NactiPolozkyEtaze_db(TEtaz& e, TOvr& m);
void NactiPolozkyZalesneni_db(TZalesneni& e, TOvr& m);
void NactiPolozkyDreviny_db(TDrevina& e, TOvr& m);
void NactiPolozkyPoskozeni_db(TPoskozeni& e, TOvr& m);
void NactiPolozkyJinehoPozemku_db(TJinyPozemek& e, TOvr& m);
void NactiPolozkyOstatni_db(TOstatni& e, TOvr& m);

// Reads the header row of LHC.DB into the header; ETAT_TO and ETAT_TV are both -1 when either
// cannot be read. Throws db::DbError for another missing column. There is no write-back.
void ReadLHCHeaderOvr(TLHC& header, TOvr& module);
// Hands the code-list holder cursors over the module's code-list and PHS tables (the others keep
// what they had).
void SetCodeListTablesOvr(tciselnik& codeLists, TOvr& module);

// Registers the loader of kind 1 (once).
void registerFieldData97Loader();

} // namespace ruxa
