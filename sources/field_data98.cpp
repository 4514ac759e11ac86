#include "sources/field_data98.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "codelists/management_sets.h"
#include "codelists/text_helpers.h"
#include "model/model_settings.h"
#include "model/storey_rows.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paradox/paradox.h"
#include "platform/text.h"
#include "sources/field_data98_upgrade.h"
#include "sources/load98.h"
#include "sources/load98_row.h"
#include "sources/load_messages.h"
#include "sources/source_paths.h"
#include "sources/sources_messages.h"
#include "sources/table_window.h"

namespace ruxa {

namespace {

constexpr const char* kData = "DB_TX98";
constexpr const char* kPhs = "DB_PHS98";
constexpr const char* kCis = "DB_CIS98";

// A phs.ini switch: upper-cased without blanks it must be "ANO".
bool iniSwitch(const IniFile& ini, const char* key, const char* def) {
    return RemoveBlanks(upperCase(ini.readString("ObecneParametry", key, def))) == "ANO";
}

// A detail table of the plan: its master component, linked on ID, and its index.
struct DataTableSpec {
    const char* component;
    const char* file;
    const char* index;  // "" for the primary order
    const char* master; // "" for none
};

// In the order the tables are opened (every master before its details).
const DataTableSpec kDataTables[] = {
    {"TB_LHC", "LHC.DB", "", ""},
    {"TB_ODD", "ODDELENI.DB", "", ""},
    {"TB_DL", "DILEC.DB", "VAZBA", "TB_ODD"},
    {"TB_Porost", "POROST.DB", "VAZBA", "TB_DL"},
    {"TB_POR_POZN", "POR_POZN.DB", "VAZBA", "TB_Porost"},
    {"TB_PREKRYV1", "PREKRYV.DB", "VAZBA", "TB_Porost"},
    {"Tb_ZvlSt", "ZvlSt.DB", "VAZBA", "TB_Porost"},
    {"Tb_BZL", "BEZLESI.DB", "vazba", "TB_Porost"},
    {"Tb_jine", "JINE_POZ.DB", "VAZBA", "TB_Porost"},
    {"Tb_OST", "OST_POZ.DB", "VAZBA", "TB_Porost"},
    {"TB_SK", "PS.DB", "VAZBA", "TB_Porost"},
    {"TB_PS_POZN", "PS_POZN.DB", "VAZBA", "TB_SK"},
    {"TB_ETAZ", "ETAZ.DB", "VAZBA", "TB_SK"},
    {"TB_DR", "DREVINA.DB", "VAZBA", "TB_ETAZ"},
    {"Tb_Poskoz", "POSKOZ.DB", "vazba", "TB_DR"},
    {"TB_TEZOB", "NAVRH.DB", "Vazba;N_Druh_vykonu;ID", "TB_ETAZ"},
    {"TB_NAVRH", "NAVRH.DB", "Vazba;N_Druh_vykonu;ID", "TB_ETAZ"},
    {"TB_Pror", "NAVRH.DB", "Vazba;N_Druh_vykonu;ID", "TB_ETAZ"},
    {"TB_ZAL", "NAVRH.DB", "Vazba;N_Druh_vykonu;ID", "TB_ETAZ"},
    {"Tb_navrh1", "navrh.db", "VAZBA", "TB_ETAZ"},
    {"TB_ID", "ID.DB", "", ""},
};
static_assert(std::size(kDataTables) == static_cast<size_t>(T98::Count),
              "one table of T98 for each data table");

// The order in which the data tables are closed.
const char* const kDataCloseOrder[] = {
    "TB_SK",      "TB_ETAZ",     "TB_DR",    "TB_NAVRH", "Tb_navrh1", "TB_TEZOB",  "TB_ZAL",
    "TB_Pror",    "Tb_Poskoz",   "TB_LHC",   "TB_ODD",   "TB_DL",     "TB_Porost", "TB_POR_POZN",
    "TB_PS_POZN", "TB_PREKRYV1", "Tb_ZvlSt", "Tb_BZL",   "Tb_jine",   "Tb_OST",    "TB_ID"};

// The code lists opened one after another; a failure stops the loading.
struct CodeListSpec {
    const char* component;
    const char* alias;
    const char* file;
};
const CodeListSpec kCodeListsHead[] = {
    {"Tb_Nal", kCis, "CIS_NALEKomb.DB"},
    {"Tb_tvar", kCis, "TVAR.DB"},
    {"TB_HZ", kCis, "ZPUSOB.DB"},
    {"TB_ZJZ", kCis, "CIS_ZJZ.DB"},
};
const CodeListSpec kCodeListsMiddle[] = {
    {"Tb_DRUH_VLA", kCis, "DRUH_VLA.DB"}, {"Tb_paoh", kCis, "CIS_PAOH.DB"},
    {"Tb_leob98", kCis, "CIS_LEOB.DB"},   {"Tb_leob99", kCis, "CISLOB99.DB"},
    {"Tb_sdr_por", kCis, "SDR_POR.DB"},   {"Tb_druh_poz", kCis, "DRUH_POZ.DB"},
    {"Tb_pot_vla", kCis, "POT_VLA.DB"},   {"Tb_LT", kCis, "CIS_LT.DB"},
    {"Tb_SLT", kCis, "Cis_SLT.DB"},
};
const CodeListSpec kCodeListsAfterTety[] = {
    {"TB_LDU", kCis, "CIS_LDU.DB"},       {"Tb_kval_p", kCis, "KVAL_P.DB"},
    {"Tb_duv_tezb", kCis, "DUV_TEZB.DB"}, {"Tb_druh_zal", kCis, "DRUH_ZAL.DB"},
    {"Tb_dan", kCis, "CIS_DAN.DB"},
};
const CodeListSpec kCadastre[] = {
    {"Tb9_6Win", kCis, "9_6_WIN.db"}, {"TbKU", kCis, "KU.db"},    {"TbObce", kCis, "Obce.db"},
    {"TbORP", kCis, "Orp.db"},        {"Tb_KU6", kCis, "KU6.DB"}, {"TbKU6", kCis, "KU.db"},
    {"TbObce6", kCis, "Obce.db"},
};
const CodeListSpec kCodeListsTail[] = {
    {"TB_MEL_DREV", kPhs, "MEL_DREV.DB"},  {"TB_GenKL", kCis, "GEN_KLAS.DB"},
    {"tb_imise98", kCis, "IMISE.DB"},      {"TB_Imise99", kCis, "IMISE99.DB"},
    {"Tb_kategorie", kCis, "KATEGORI.DB"}, {"Tb_Puvod", kCis, "PUVOD_DR.DB"},
    {"TB_POSK", kCis, "CISPOSK1.DB"},      {"tb_DrevCis", kCis, "CIS_DREV.DB"},
    {"Tb_CIS_BEZL", kCis, "CIS_BEZL.DB"},  {"TB_Cis_Jine", kCis, "Cis_jine.db"},
    {"Tb_ZP_TEZBY", kCis, "ZP_TEZBY.DB"},  {"Tb_ODVOZ_TEZ", kCis, "ODV_TEZ.DB"},
    {"Tb_RustTab", kCis, "RustTab.db"},
};
// The work tables of the PHS folder, opened when present.
const CodeListSpec kWorkTables[] = {
    {"Tb_cisSchu", kPhs, "CisSCHU.db"}, {"Tb_PorPO", kPhs, "PorPO.DB"},
    {"Tb_PorPP", kPhs, "PorPP.DB"},     {"Tb_PorPR", kPhs, "PorPR.DB"},
    {"Tb_PorNPR", kPhs, "PorNPR.DB"},   {"Tb_PorNPP", kPhs, "PorNPP.DB"},
    {"Tb_PorEVL", kPhs, "PorEVL.DB"},   {"Tb_PorSCHU", kPhs, "PorSCHU.DB"},
    {"Tb_PorCHKO", kPhs, "PorCHKO.DB"}, {"Tb_PorNP", kPhs, "PorNP.DB"},
    {"Tb_PorZvl", kPhs, "PorZvl.DB"},   {"TB_PorKtg", kPhs, "PorKtg.DB"},
};

// A work table that the module makes when it is missing: fields in the compact form of
// workFields() and the primary key.
struct WorkTableSpec {
    const char* alias;
    const char* file;
    const char* fields;
    const char* key;
};
constexpr const char* kPorKey = "ODDELENI;DILEC;POROST;PSKBzlJP;ID";
const WorkTableSpec kWorkTableSpecs[] = {
    {kPhs, "CisSCHU.db", "SCHU_KOD:N SCHU_NAZEV:A50 SCHU_SML:A50 SCHU_POPIS:A255", "SCHU_KOD"},
    {kPhs, "PorPO.DB", "PART PO_KOD:N NAZEV:A30 TEXT:A50", kPorKey},
    {kPhs, "PorPP.DB", "PART PP_KOD:N NAZEV:A30 TEXT:A50", kPorKey},
    {kPhs, "PorPR.DB", "PART PR_KOD:N NAZEV:A30 TEXT:A50", kPorKey},
    {kPhs, "PorNPR.DB", "PART NPR_KOD:N NAZEV:A30 TEXT:A50", kPorKey},
    {kPhs, "PorNPP.DB", "PART NPP_KOD:N NAZEV:A30 TEXT:A50", kPorKey},
    {kPhs, "PorEVL.DB", "PART EVL_KOD:N NAZEV:A30 TEXT:A50", kPorKey},
    {kPhs, "PorSCHU.DB", "PART SCHU_KOD:N NAZEV:A30 TEXT:A50", kPorKey},
    {kPhs, "PorCHKO.DB", "PART CHKO_KOD:N CHKO_Z_KOD:I NAZEV:A30 TEXT:A50", kPorKey},
    {kPhs, "PorNP.DB", "PART NP_KOD:N NP_Z_KOD:I NAZEV:A30 TEXT:A50", kPorKey},
    {kPhs, "PorZvl.DB", "ODDELENI:I DILEC:A1 POROST:A1 ID:I ZVL_KOD:N TEXT:A50", "ODDELENI;DILEC;POROST;ID"},
    {kPhs, "PorKtg.DB", "ODDELENI:I DILEC:A1 POROST:A1 ID:I KTG:A4 TEXT:A50", "ODDELENI;DILEC;POROST;ID"},
    {kData, "ZvlSt.DB", "VAZBA:N ID:N ZVL_STATUT:A4 ZVL_STATUT_BR:I", "VAZBA;ID"},
};

// Work-table fields in the compact form of CompactFields; PART stands for the stand-part fields
// that begin every Por table.
std::vector<FieldDef> workFields(const std::string& spec) {
    if (spec.rfind("PART ", 0) == 0)
        return CompactFields("ODDELENI:I DILEC:A1 POROST:A1 PSKBzlJP:A12 ID:I " + spec.substr(5));
    return CompactFields(spec);
}

// A table that did not open and why, as the code-list module tells it: a damaged or missing file
// in a word, any other failure in the table layer's Czech sentence.
std::string notOpened(const std::string& file, const db::DbError& e) {
    return sources_messages::CodeListTableNotOpened(file, TableNotOpenedReason(e));
}

// Opens a table and turns an engine failure into the message that stops the loading.
void openOrStop(db::Table& t) {
    try {
        t.open();
    } catch (const db::DbError& e) {
        throw Ovr98Error(sources_messages::FieldDataTableNotOpened(t.tableName(), TableNotOpenedReason(e)));
    }
}

bool lastSeparator(const std::string& path, size_t& at) {
    at = path.find_last_of("/\\");
    return at != std::string::npos;
}

// Reads PhsFolder/phs.ini: the module's fields are returned, the mode settings of the model are
// stored at once; CiselnikZvlStBezOchrPrir is forced off when ProgramDir/CISELNIK/ZVL_STBzOchr.DB
// is missing. A missing file or key gives the defaults.
Ovr98Editions ReadPhsIni(const std::string& phsFolder, const std::string& programDir) {
    IniFile ini(joinPath(phsFolder, "phs.ini"));
    Ovr98Editions e;
    ModelSettings& m = modelSettings();
    e.VerzeProNarodniPark = iniSwitch(ini, "VerzeProNarodniPark", "CHYB");
    e.VerzeProLorvik = iniSwitch(ini, "VerzeProLorvik", "CHYB");
    e.VerzeProBresk = iniSwitch(ini, "VerzeProBresk", "CHYB");
    m.Katastr6mist9Mist = ini.readString("ObecneParametry", "Katastr6mist9Mist", "dleDat");
    e.VerzeProTormanov = iniSwitch(ini, "VerzeProTormanov", "CHYB");
    m.ODVOZ_TEZzHS = iniSwitch(ini, "ODVOZ_TEZzHS", "CHYB");
    const std::string mzd =
        ini.readString("ObecneParametry", "ZpusobVyplneniPovinnehoMZD", "dleMitrenky2011");
    e.ZpusobVyplneniPovinnehoMZD = mzd == "dleDorvany"        ? dleDorvany
                                   : mzd == "dleMitrenky2011" ? dleMitrenky2011
                                                              : normalne;
    m.probirky_Z_Tabulky = iniSwitch(ini, "probirky_Z_Tabulky", "CHYB");
    m.ZasetrovatHodnotnePrimesy = iniSwitch(ini, "ZasetrovatHodnotnePrimesy", "CHYB");
    m.PocitatHSdleTavroxPostaru = iniSwitch(ini, "PocitatHSdleTavroxPostaru", "ANO");
    m.DoplnovatKtgZvlOchrZeSamostTabulek = iniSwitch(ini, "DoplnovatKtgZvlOchrZeSamostTabulek", "ANO");
    m.CiselnikZvlStBezOchrPrir = iniSwitch(ini, "CiselnikZvlStBezOchrPrir", "ANO");
    if (!fileExists(joinPath(programDir, "CISELNIK", "ZVL_STBzOchr.DB"))) m.CiselnikZvlStBezOchrPrir = false;
    return e;
}
} // namespace

std::string TableNotOpenedReason(const db::DbError& e) {
    using Fault = db::DbError::Fault;
    if (!e.readReason.empty()) return e.readReason;
    if (e.fault == Fault::Missing)
        return e.writeReason.empty() ? sources_messages::TableFileMissing()
                                     : sources_messages::TableFileMissingNotMade(
                                           extractFileName(extractFileDir(e.table)), e.writeReason);
    return e.fault == Fault::Unreadable ? sources_messages::TableFileDamaged() : db::userMessage(e);
}

void UseProtectedTablePassword() {
    IniFile qev(qevIniPathForRead());
    const std::string password =
        qev.readString("Database", "HesloChranenychTabulek", kDefaultParadoxPassword);
    db::session().removePassword(password);
    db::session().addPassword(password);
}

std::string PhsFolderOf(const std::string& dataFolder) {
    size_t at = 0;
    if (!lastSeparator(dataFolder, at)) return "PHS";
    return dataFolder.substr(0, at + 1) + "PHS";
}

TOvr98::TOvr98() {
    IniFile ini(qevIniPathForRead());
    dataFolder_ = folderOfPathParameter(ini.readString("DATABASE", "DATA", "path=\\zyp\\data\\zdroj"));
    create(programDir());
}

TOvr98::TOvr98(const std::string& dataFolder, const std::string& programDir) : dataFolder_(dataFolder) {
    create(programDir);
}

TOvr98::TOvr98(const std::string& dataFolder, const std::string& programDir, CodeListsOnly)
    : dataFolder_(dataFolder), codeListsOnly_(true) {
    create(programDir);
}

TOvr98::~TOvr98() {
    try {
        CloseCodeListTables();
        CloseDataTables();
    } catch (const std::exception&) {
        // Nothing of the plan is written through the module; a failing close loses nothing.
    }
}

std::vector<const db::Table*> TOvr98::DataTables() const {
    std::vector<const db::Table*> out;
    for (const db::Table* t : data_)
        if (t) out.push_back(t);
    return out;
}

db::Table& TOvr98::table(const std::string& component) {
    return *tables_.at(component);
}

db::Table& TOvr98::add(const std::string& component, const std::string& alias, const std::string& file) {
    auto& slot = tables_[component];
    slot = std::make_unique<db::Table>(alias, file);
    return *slot;
}

void TOvr98::create(const std::string& programDir) {
    UseProtectedTablePassword();
    const std::string phs = PhsFolderOf(dataFolder_);
    db::session().addDatabase(kData, dataFolder_);
    db::session().addDatabase(kPhs, phs);
    db::session().addDatabase(kCis, joinPath(programDir, "CISELNIK"));
    Editions = ReadPhsIni(phs, programDir);
    try {
        LoadMelDrvRules(phs, ReadMzdTable);
    } catch (const db::DbError& e) {
        if (!codeListsOnly_)
            throw Ovr98Error(
                sources_messages::FieldDataTableNotOpened("MelDRVyhl.DB", TableNotOpenedReason(e)));
        // As a missing table: the built-in rules.
        notUsed_.push_back(notOpened("MelDRVyhl.DB", e));
        LoadMelDrvRules(phs, [](const std::string&) -> std::optional<std::vector<strlt_MZD>> { return {}; });
    }

    if (codeListsOnly_) {
        openCodeLists(programDir);
        if (!notUsed_.empty()) loadMessages().add(sources_messages::CodeListTablesNotUsed(notUsed_));
        return;
    }
    size_t n = 0;
    for (const DataTableSpec& s : kDataTables) {
        db::Table& t = add(s.component, kData, s.file);
        if (*s.index) t.setIndexFieldNames(s.index);
        data_[n++] = &t;
    }
    for (const DataTableSpec& s : kDataTables) {
        if (!*s.master) continue;
        db::Table& t = table(s.component);
        t.setMasterSource(&table(s.master));
        t.setMasterFields("ID");
    }

    openCodeLists(programDir);
    OpenDataTables();

    const struct {
        const char* name;
        const char* component;
        const char* field;
    } finders[] = {
        {"FindNavrhDrev", "TB_NAVRH", "N_Zkratka_Dreviny"},
        {"FindTezobDrev", "TB_TEZOB", "N_Zkratka_Dreviny"},
        {"FindDrZkr", "TB_DR", "DR_ZKR"},
        {"FindOdd", "TB_ODD", "ODD"},
        {"FindDil", "TB_DL", "DIL"},
        {"FindPor", "TB_Porost", "POR"},
        {"FindPsk", "TB_SK", "PSK"},
        {"FindBzl", "Tb_BZL", "BZL"},
        {"FindOst", "Tb_OST", "OST"},
        {"FindJp", "Tb_jine", "JP"},
        {"FindKtgStr", "TB_PREKRYV1", "Ktg_Str"},
        {"FindZvlStatut", "Tb_ZvlSt", "ZVL_STATUT"},
        {"FindPoskozD", "Tb_Poskoz", "POSKOZ_D"},
    };
    for (const auto& f : finders) {
        TKSekvenFind& k = finders_[f.name];
        k.DataSource = &table(f.component);
        k.DataField = f.field;
        k.FindStyle = FromTop;
    }
}

void OpenOrgLevelTable(db::Table& t, const std::string& alias, int level) {
    try {
        t.open();
        return;
    } catch (const db::DbError&) {
    }
    // A missing level code list is made empty; the user fills it in the table window. A folder that
    // does not take it leaves the table missing, with why.
    try {
        db::Table::createTable(alias, t.tableName(),
                               {FieldDef{"KOD", FieldType::Long, 0}, FieldDef{"POPIS", FieldType::Alpha, 20}},
                               1);
    } catch (const db::DbError& e) {
        if (e.writeReason.empty()) throw;
        db::DbError missing(e.what(), e.table, db::DbError::Fault::Missing);
        missing.writeReason = e.writeReason;
        throw missing;
    }
    t.open();
    ShowTableWindow(t, sources_messages::FillOrgLevelTable(level));
}

void TOvr98::openOrCreateOrgLevel(const std::string& component, int level) {
    db::Table& t = table(component);
    try {
        // The code-list module does not make an empty table over one that is there.
        if (codeListsOnly_ && db::Table::tableExists(kPhs, t.tableName()))
            t.open();
        else
            OpenOrgLevelTable(t, kPhs, level);
    } catch (const db::DbError& e) {
        if (!codeListsOnly_)
            throw Ovr98Error(
                sources_messages::FieldDataTableNotOpened(t.tableName(), TableNotOpenedReason(e)));
        dropCodeList(component, e);
    }
}

bool TOvr98::openCodeList(const std::string& component) {
    db::Table& t = table(component);
    if (!codeListsOnly_) {
        openOrStop(t);
        return true;
    }
    try {
        t.open();
        return true;
    } catch (const db::DbError& e) {
        dropCodeList(component, e);
        return false;
    }
}

void TOvr98::dropCodeList(const std::string& component, const db::DbError& why) {
    notUsed_.push_back(notOpened(table(component).tableName(), why));
    tables_.erase(component);
}

void TOvr98::openCodeLists(const std::string& programDir) {
    add("TB_OrgUr1", kPhs, "ORGUR1.DB");
    add("TB_OrgUr2", kPhs, "ORGUR2.DB");
    openOrCreateOrgLevel("TB_OrgUr1", 1);
    openOrCreateOrgLevel("TB_OrgUr2", 2);
    if (fileExists(joinPath(programDir, "ciselnik", "ORGUR3.DB"))) {
        try {
            add("Tb_OrgUr3", kPhs, "ORGUR3.DB").open();
        } catch (const db::DbError&) {
            // The third level is optional.
        }
    }
    auto openList = [&](const CodeListSpec& s) {
        add(s.component, s.alias, s.file);
        if (openCodeList(s.component)) codeListOrder_.push_back(s.component);
    };
    for (const CodeListSpec& s : kCodeListsHead) openList(s);
    openList(
        {"Tb_Zvl_Stat", kCis, modelSettings().CiselnikZvlStBezOchrPrir ? "ZVL_STBzOchr.DB" : "ZVL_STAT.DB"});
    for (const CodeListSpec& s : kCodeListsMiddle) openList(s);
    openList({"Tb_tety1", kCis, Editions.VerzeProLorvik ? "TechnTyp.db" : "CIS_TETY.DB"});
    for (const CodeListSpec& s : kCodeListsAfterTety) openList(s);
    // The cadastre conversion group is optional: it stops silently at the first table missing.
    for (const CodeListSpec& s : kCadastre) add(s.component, s.alias, s.file);
    table("TbKU").setMasterSource(&table("Tb9_6Win"));
    table("TbKU").setMasterFields("identcis");
    for (const char* obce : {"TbObce", "TbObce6"}) {
        table(obce).setIndexFieldNames("KODOB");
        table(obce).setMasterSource(&table(obce == std::string("TbObce") ? "TbKU" : "TbKU6"));
        table(obce).setMasterFields("KODOB");
    }
    try {
        for (const CodeListSpec& s : kCadastre) table(s.component).open();
    } catch (const db::DbError&) {
    }
    openList({"TB_Majetky", kPhs, "MAJETKY.DB"});
    UpgradeTables(Ovr98UpgradePass::Phs, PhsFolderOf(dataFolder_));
    openList({"TB_KATAStry", kPhs, "KATASTRY.DB"});
    try {
        add("TB_OLH", kPhs, "OLH.DB").open();
        codeListOrder_.push_back("TB_OLH");
    } catch (const db::DbError&) {
        dialogs().showMessage(sources_messages::OlhTableNotOpened());
    }
    openList({"TB_HS", kPhs, "TAB_HS.DB"});
    for (const CodeListSpec& s : kWorkTables) {
        db::Table& t = add(s.component, s.alias, s.file);
        try {
            t.open();
        } catch (const db::DbError& e) {
            // The code-list module makes a missing work table only, never one over a table there.
            if (codeListsOnly_ && db::Table::tableExists(s.alias, s.file))
                dropCodeList(s.component, e);
            else if (CreateWorkTable(s.file))
                openCodeList(s.component);
        }
    }
    for (const CodeListSpec& s : kCodeListsTail) openList(s);
    // Handed to the code lists, not opened here.
    add("TB_porKTG1", kPhs, "KATEGPOR.DB");
    add("Tb_PLT_LT", kCis, "PLT_LT.DB");
    add("Tb_porZvlSt", kPhs, "ZvlStPOR.DB");
}

std::vector<std::string> WorkTableFiles() {
    std::vector<std::string> out;
    for (const WorkTableSpec& w : kWorkTableSpecs) out.push_back(w.file);
    return out;
}

std::vector<FieldDef> WorkTableFields(const std::string& file, std::string& keyFields) {
    for (const WorkTableSpec& w : kWorkTableSpecs) {
        if (!sameText(w.file, file)) continue;
        keyFields = w.key;
        return workFields(w.fields);
    }
    keyFields.clear();
    return {};
}

bool TOvr98::CreateWorkTable(const std::string& file) {
    for (const WorkTableSpec& w : kWorkTableSpecs) {
        if (!sameText(w.file, file)) continue;
        try {
            db::Table::createTable(w.alias, w.file, workFields(w.fields), w.key);
            return true;
        } catch (const db::DbError&) {
            dialogs().showMessage(sources_messages::WorkTableNotCreated(w.file));
            return false;
        }
    }
    return false;
}

void TOvr98::UpgradeTables(Ovr98UpgradePass pass, const std::string& folder) {
    Ovr98UpgradeResult r = UpgradeFieldDataTables(pass, folder, Editions);
    // Each table is named once, also when the tables are opened again.
    std::string names;
    for (const std::string& t : r.unchanged) {
        if (std::find(TablesLeftUnchanged.begin(), TablesLeftUnchanged.end(), t) != TablesLeftUnchanged.end())
            continue;
        names += (names.empty() ? "" : ", ") + t;
        TablesLeftUnchanged.push_back(t);
    }
    if (names.empty()) return;
    loadMessages().addNotice(sources_messages::TablesWithSecondaryIndexes(names));
}

void TOvr98::OpenDataTables() {
    if (codeListsOnly_) return;
    if (!db::Table::tableExists(kData, "ZvlSt.DB")) CreateWorkTable("ZvlSt.DB");
    UpgradeTables(Ovr98UpgradePass::Data, dataFolder_);
    for (const DataTableSpec& s : kDataTables) {
        db::Table& t = table(s.component);
        if (t.active()) continue;
        // An older plan has no special-status table, made above where the folder takes it: without
        // it the stands keep their main status. One that is there and does not open stops the load
        // as every other table does, the stands' statuses are not left out without a word.
        if (std::string(s.component) == "Tb_ZvlSt" && !db::Table::tableExists(kData, "ZvlSt.DB")) continue;
        openOrStop(t);
    }
    SetNavrhRanges();
}

void TOvr98::CloseDataTables() {
    if (codeListsOnly_) return;
    for (const char* c : kDataCloseOrder) {
        db::Table& t = table(c);
        if (t.active()) t.close();
    }
}

void TOvr98::CloseCodeListTables() {
    for (const std::string& c : codeListOrder_) {
        db::Table& t = table(c);
        if (t.active()) t.close();
    }
    for (const CodeListSpec& s : kCadastre) {
        auto it = tables_.find(s.component);
        if (it != tables_.end() && it->second->active()) it->second->close();
    }
}

void SetProposalRanges(db::Table& storey, db::Table& cleaning, db::Table& felling, db::Table& tending,
                       db::Table& afforestation) {
    if (!storey.active()) return;
    int64_t s = 0;
    // Whether the rows the link to the storey shows hold every row of the range: so when the
    // storey's ID is a number field holding a whole number, the value the link compares.
    bool linkHoldsRange = false;
    if (!(storey.eof() && storey.bof())) {
        const db::Field id = load98::Row{storey}.field("ID");
        s = id.asInteger();
        const FieldType type = id.type();
        const bool number = type == FieldType::Long || type == FieldType::Short ||
                            type == FieldType::AutoInc || type == FieldType::Number;
        linkHoldsRange = number && !id.isNull() && id.asFloat() == static_cast<double>(s);
    }
    const struct {
        db::Table& view;
        int64_t from, to;
    } views[] = {{cleaning, 12, 12}, {felling, 10, 10}, {tending, 11, 11}, {afforestation, 0, 7}};
    // The keys are made in place (a walk sets the ranges for every storey).
    static std::vector<Value> start(3), end(3);
    for (const auto& v : views) {
        if (!v.view.active()) continue;
        // A view linked to the storey shows the storey's proposals of every kind, and the range
        // lies within them: a view that shows none stays empty without it (most storeys have no
        // proposal, and a range is costly to set).
        if (linkHoldsRange && v.view.masterSource() == &storey && v.view.isEmpty()) continue;
        start[0] = s, start[1] = v.from, start[2] = int64_t(0);
        end[0] = s, end[1] = v.to, end[2] = int64_t(900000);
        v.view.setRange(start, end);
    }
}

void TOvr98::SetNavrhRanges() {
    SetProposalRanges(data(T98::ETAZ), data(T98::Pror), data(T98::TEZOB), data(T98::NAVRH), data(T98::ZAL));
}

bool TOvr98::findProposal(db::Table& t, const std::string& speciesCode, const char* kind) {
    const std::string wanted = trim(speciesCode);
    load98::Row row{t};
    for (t.first(); !t.eof(); t.next()) {
        if (trim(row.s("N_ZKRATKA_DREVINY")) == wanted && trim(row.s("N_DRUH_VYKONU")) == kind) return true;
    }
    return false;
}

bool TOvr98::HasThinningProposal(const std::string& speciesCode) {
    return findProposal(data(T98::NAVRH), speciesCode, "11");
}
bool TOvr98::HasFellingProposal(const std::string& speciesCode) {
    return findProposal(data(T98::TEZOB), speciesCode, "10");
}
bool TOvr98::HasThinningProposal(const TDrevina& species) {
    return HasThinningProposal(species.GetDR_ZKR());
}
bool TOvr98::HasFellingProposal(const TDrevina& species) {
    return HasFellingProposal(species.GetDR_ZKR());
}

} // namespace ruxa
