/*
 * Opens the tables of one field-data folder, with its PHS tables and the program's code lists, and
 * checks that each data table has the columns declared for it here. A constructor settles the
 * folder, then create() registers every table, links details to masters and opens them. Tables are
 * looked up by component name, and the static lists in this unit drive creation, opening, checking
 * and repair. A table that cannot be opened or lacks declared columns ends construction with
 * Ovr97Error, except for the few columns in kRepairs, which are added to the file first.
 */
#include "sources/field_data97.h"

#include <algorithm>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "sources/directory_chooser.h"
#include "sources/field_data98.h"
#include "sources/field_data98_upgrade.h"
#include "sources/load_messages.h"
#include "sources/source_paths.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {

// Database aliases that create() binds to folders: the data folder, the PHS folder derived from
// it, and CISELNIK under the program folder. Tables name the alias and not the path, so the
// aliases must be registered before a table is opened.
constexpr const char* kData = "DB_TX";
constexpr const char* kPhs = "DB_PHS";
constexpr const char* kCis = "DB_CIS";

// A data table: its component, file, index, master and declared fields (compact form: N for a
// floating number, S short and I long integer, A<n> text).
struct DataTable97 {
    const char* component;
    const char* file;
    const char* index;  // "" for the table's own order
    const char* master; // "" for none
    const char* fields; // "" for a table read by name
};

// Shared by the five components that open NAVRH.DB, so the check is the same for each of them.
constexpr const char* kNavrhFields =
    "N_Objem:N Vazba:N N_Zkratka_dreviny:A3 ID:N N_Druh_vykonu:S N_Nalehavost:S N_Plocha:N N_ObjemHa:N "
    "N_Procento:N Pocet_Zasahu:S Duvod:S Druh:S ZpZadTV:A1";
// Vazba must stay first: the link to the master TB_ETAZ matches the leading index field against
// the master's ID.
constexpr const char* kNavrhIndex = "Vazba;N_Druh_vykonu;ID";

// In the order OpenDataTables opens them; BEZLESI, JINE_POZ and OST_POZ are opened with their
// repairs, ID.DB last.
const DataTable97 kDataTables[] = {
    {"TB_SK", "PS.DB", "VAZBA", "TB_Porost",
     "VAZBA:N PSK:A12 ID:N MAJ_KOD:N KU_KOD:I LES_URAD:I LT:A3 SLT:A2 PRIB_VZD:S HOSP_TVAR:A1 TER_TYP:S "
     "Terenni_skupina:A1 Uzivatel:N OLH:N HOSP_ZP:N PSK_P:N PSK_P0:N PSK_V:N KVAL_P:N POT_VLAST:N "
     "SKUPPARC:A8 "
     "DAN:A1"},
    {"TB_ETAZ", "ETAZ.DB", "VAZBA", "TB_SK",
     "VAZBA:N ETAZ:A3 ID:N HS:S ETAZ_PP:N ETAZ_PS:N OBMYTI:S OBN_DOBA:S POC_OBNOVY:S VEK:S ZAKM:S "
     "Metoda_zjisteni_zasoby:S Rok_zjisteni_zasoby:S HOSP_ZP:S MZD:S HOSP_TV:A1"},
    {"TB_DR", "DREVINA.DB", "VAZBA", "TB_ETAZ",
     "DR_ZKR:A3 ZAST:S TLOUSTKA:S VYSKA:S BON_A:S ZAS_TAB_HA:S DR_ZAS_HA:S DR_ZAS_CELK:N POCET_KMENU:I "
     "VYCETNI_ZAKLADNA:N GEN_KLAS:A1 VYB_STR:A1 PUVOD_DR:A1 IMISE:A2 PROC_SOUS:S DR_KVAL:S VAZBA:N ID:N "
     "BON_R:S "
     "Vi:N METODA_ZJISTENI_PRIRUSTU:S DR_CBP:S PLOCHA_DREVINY:N ZPZADZAS:A1"},
    {"TB_NAVRH", "NAVRH.DB", kNavrhIndex, "TB_ETAZ", kNavrhFields},
    {"Tb_navrh1", "navrh.db", "VAZBA", "TB_ETAZ", kNavrhFields},
    {"TB_TEZOB", "NAVRH.DB", kNavrhIndex, "TB_ETAZ", kNavrhFields},
    {"TB_ZAL", "NAVRH.DB", kNavrhIndex, "TB_ETAZ", kNavrhFields},
    {"TB_Pror", "NAVRH.DB", kNavrhIndex, "TB_ETAZ", kNavrhFields},
    {"Tb_Poskoz", "POSKOZ.DB", "vazba", "TB_DR", "Druh_poskozeni:S Stupen_poskozeni:S Vazba:N"},
    {"Tb_LHC", "LHC.DB", "", "", ""},
    {"TB_ODD", "ODDELENI.DB", "VAZBA", "", "VAZBA:N ODD:S ID:N"},
    {"TB_DL", "DILEC.DB", "VAZBA", "TB_ODD", "VAZBA:N DIL:A1 ID:N"},
    {"TB_Porost", "POROST.DB", "VAZBA", "TB_DL",
     "VAZBA:N POR:A1 ID:N KATEGORIE:S PAS_OHR:A1 LES_OBL:A3 KAT_SPEC:N ZVL_STATUS:N MAJ_KOD:N MAJ_DRUH:N "
     "Ktg_str:A4 ORG_UROVEN1:N ORG_UROVEN2:N SDR_POR:A1 DRUH_POZ:N OLH:A3"},
    {"TB_POR_POZN", "POR_POZN.DB", "VAZBA", "TB_Porost", "VAZBA:N ID:N POZNAMKA:A255"},
    {"TB_PS_POZN", "PS_POZN.DB", "VAZBA", "TB_SK", "Vazba:N ID:N Poznamka:A255"},
    {"TB_PREKRYV", "PREKRYV.DB", "VAZBA", "TB_Porost", "Ktg_str:A4 VAZBA:N ID:N"},
    {"Tb_BZL", "BEZLESI.DB", "vazba", "TB_Porost",
     "VAZBA:N ID:N BZL:N MAJ_KOD:N MAJ_DRUH:S KU_KOD:N LES_URAD:N BZL_P0:N BZL_P:N BZL_V:N KVAL_P:N "
     "BZL_VYUZ:A30 "
     "POT_VLAST:N SKUPPARC:A8 Vyuziti:A2"},
    {"Tb_jine", "JINE_POZ.DB", "VAZBA", "TB_ODD",
     "VAZBA:N JP:N ID:N JP_PUPFL:A1 MAJ_KOD:N MAJ_DRUH:S KU_KOD:N LES_URAD:N JP_P0:N JP_P:N JP_V:N KVAL_P:N "
     "DRUH_POZ:N JP_VYUZ:A30 POT_VLAST:N SKUPPARC:A8 Vyuziti:A2 Kategorie:A14"},
    {"Tb_ost", "OST_POZ.DB", "VAZBA", "TB_ODD",
     "VAZBA:N OST:N ID:N MAJ_KOD:N MAJ_DRUH:S KU_KOD:N LES_URAD:N OST_P0:N OST_P:N OST_V:N KVAL_P:N "
     "DRUH_POZ:N "
     "OST_VYUZ:A30 POT_VLAST:N SKUPPARC:A8 Vyuziti:A2"},
    {"TB_ID", "ID.DB", "", "", "Tabulka:A8 ID:N"},
};

// The columns a table may lack and be given, each with the message that asks the user to fill it.
struct Repair97 {
    const char* component;
    const char* column;
    std::string (*message)();
};
// A column named here must also stand in the declared fields of its table, because openRepaired
// takes the type and width of the new column from there. A table may have several rows; Tb_jine
// has two.
const Repair97 kRepairs[] = {
    {"Tb_BZL", "Vyuziti", sources_messages::FillNonForestUse97},
    {"Tb_jine", "Vyuziti", sources_messages::FillOtherLandUse97},
    {"Tb_jine", "Kategorie", sources_messages::FillOtherLandCategory97},
    {"Tb_ost", "Vyuziti", sources_messages::FillOtherAreaUse97},
};

bool isRepaired(const std::string& component) {
    return std::any_of(std::begin(kRepairs), std::end(kRepairs),
                       [&](const Repair97& r) { return component == r.component; });
}

// Component names are compared exactly, case included; a name that is not in the list throws
// std::out_of_range.
const DataTable97& dataTable(const std::string& component) {
    for (const DataTable97& t : kDataTables)
        if (component == t.component) return t;
    throw std::out_of_range(component);
}

// The code-list and PHS tables, in the order they are opened; none of them is optional.
struct CodeList97 {
    const char* component;
    const char* alias;
    const char* file;
};
const CodeList97 kCodeLists[] = {
    {"Tb_Nal", kCis, "CIS_NALE.DB"},       {"Tb_tvar", kCis, "TVAR.DB"},
    {"TB_HZ", kCis, "ZPUSOB.DB"},          {"TB_ZJZ", kCis, "CIS_ZJZ.DB"},
    {"Tb_Zvl_Stat", kCis, "ZVL_STAT.DB"},  {"Tb_DRUH_VLA", kCis, "DRUH_VLA.DB"},
    {"Tb_paoh", kCis, "CIS_PAOH.DB"},      {"Tb_leob", kCis, "CIS_LEOB.DB"},
    {"Tb_sdr_por", kCis, "SDR_POR.DB"},    {"Tb_druh_poz", kCis, "DRUH_POZ.DB"},
    {"Tb_pot_vla", kCis, "POT_VLA.DB"},    {"Tb_LT", kCis, "CIS_LT.DB"},
    {"Tb_SLT", kCis, "Cis_SLT.DB"},        {"Tb_tety", kCis, "CIS_TETY.DB"},
    {"TB_LDU", kCis, "CIS_LDU.DB"},        {"Tb_kval_p", kCis, "KVAL_P.DB"},
    {"Tb_duv_tezb", kCis, "DUV_TEZB.DB"},  {"Tb_druh_zal", kCis, "DRUH_ZAL.DB"},
    {"Tb_dan", kCis, "CIS_DAN.DB"},        {"TB_Majetky", kPhs, "MAJETKY.DB"},
    {"Tb_katastry", kPhs, "KATASTRY.DB"},  {"TB_OLH", kPhs, "OLH.DB"},
    {"TB_HS", kPhs, "TAB_HS.DB"},          {"TB_MEL_DREV", kPhs, "MEL_DREV.DB"},
    {"TB_GenKL", kCis, "GEN_KLAS.DB"},     {"tb_imise", kCis, "IMISE.DB"},
    {"Tb_kategorie", kCis, "KATEGORI.DB"}, {"Tb_Puvod", kCis, "PUVOD_DR.DB"},
    {"TB_POSK", kCis, "CISPOSK1.DB"},      {"Tb_DrevCis", kCis, "CIS_DREV.DB"},
    {"TB_Cis_Jine", kCis, "Cis_jine.db"},  {"Tb_CIS_BEZL", kCis, "CIS_BEZL.DB"},
    {"Tb_ZP_TEZBY", kCis, "ZP_TEZBY.DB"},
};

// Width and precision do not matter here, so a column declared S that is stored as a floating
// number still passes the check.
bool numeric(FieldType t) {
    switch (t) {
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::Number:
    case FieldType::Currency:
    case FieldType::Bcd:
    case FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

// A column can carry a declared field when both are numbers or both are texts (of any width).
bool compatible(const FieldDef& declared, const FieldDef& column) {
    return declared.type == FieldType::Alpha ? column.type == FieldType::Alpha : numeric(column.type);
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Turns a database error into Ovr97Error with the table's file name and the reason, so that
// callers of this module meet one exception type.
void openOrStop(db::Table& t) {
    try {
        t.open();
    } catch (const db::DbError& e) {
        throw Ovr97Error(sources_messages::FieldDataTableNotOpened(t.tableName(), TableNotOpenedReason(e)));
    }
}

} // namespace

// The file name is matched without regard to case and the first entry wins, which is enough
// because entries sharing a file share their fields. An unknown file gives an empty list, not an
// error.
std::vector<FieldDef> DeclaredFields97(const std::string& file) {
    for (const DataTable97& t : kDataTables)
        if (sameText(file, t.file)) return CompactFields(t.fields);
    return {};
}

std::vector<std::string> DataTableFiles97() {
    std::vector<std::string> out;
    for (const DataTable97& t : kDataTables)
        if (std::none_of(out.begin(), out.end(), [&](const std::string& f) { return sameText(f, t.file); }))
            out.push_back(t.file);
    return out;
}

TOvr::TOvr() {
    const std::string iniPath = qevIniPathForRead();
    IniFile ini(iniPath);
    std::string parameter = ini.readString("DATABASE", "DATA", "path=\\zyp\\data\\zdroj");
    // Only the exact value NE skips the folder dialog; a missing entry counts as ANO.
    if (ini.readString("DATABASE", "MANAGER", "ANO") != "NE") {
        const std::string chosen = ChooseTableDirectory(false, folderOfPathParameter(parameter),
                                                        sources_messages::FolderDialogCaption97(), 1);
        // Nothing is open yet at this point. Throwing leaves the object unconstructed, so the
        // destructor does not run, and the stored setting stays as it was.
        if (chosen == kNothingChosen) {
            dialogs().showMessage(sources_messages::FolderNotChosen97());
            throw Ovr97Error(sources_messages::FolderNotChosen97());
        }
        // Stored in the same PATH= form that the setting is read in, so one parser serves both the
        // stored and the newly chosen folder. It is written before the tables are opened, so the
        // choice is kept even if opening then fails.
        parameter = "PATH=" + chosen;
        IniFile(qevIniPathForWrite()).writeString("DATABASE", "DATA", parameter);
    }
    dataFolder_ = folderOfPathParameter(parameter);
    create(programDir());
}

// Takes both folders from the caller, without the ini file or the folder dialog; the rest runs
// through the same create().
TOvr::TOvr(const std::string& dataFolder, const std::string& programDir) : dataFolder_(dataFolder) {
    create(programDir);
}

TOvr::~TOvr() {
    // Nothing is written through the module: the tables are closed, details before their masters.
    for (auto it = openOrder_.rbegin(); it != openOrder_.rend(); ++it) {
        // An exception must not leave a destructor, and one table that fails to close must not
        // keep the others open.
        try {
            table(*it).close();
        } catch (const std::exception&) {
        }
    }
}

// Uses the same derivation as create(), so the answer matches the folder behind the PHS alias.
void TOvr::GetPhsFolder(std::string& folder) const {
    folder = PhsFolderOf(dataFolder_);
}

// One entry per component, in list order, so a file opened by several components appears several
// times. The pointers stay owned by this object and are valid only while it lives.
std::vector<const db::Table*> TOvr::DataTables() const {
    std::vector<const db::Table*> out;
    for (const DataTable97& t : kDataTables)
        if (auto it = tables_.find(t.component); it != tables_.end()) out.push_back(it->second.get());
    return out;
}

// An unknown component throws std::out_of_range; nothing is created by asking.
db::Table& TOvr::table(const std::string& component) {
    return *tables_.at(component);
}

// Adding a component again destroys its earlier table, so references and links to that one become
// invalid. The name enters openOrder_ only the first time, which is why the slot is tested before
// it is filled.
db::Table& TOvr::add(const std::string& component, const std::string& alias, const std::string& file) {
    auto& slot = tables_[component];
    if (!slot) openOrder_.push_back(component);
    slot = std::make_unique<db::Table>(alias, file);
    return *slot;
}

void TOvr::create(const std::string& programDir) {
    UseProtectedTablePassword();
    db::session().addDatabase(kData, dataFolder_);
    db::session().addDatabase(kPhs, PhsFolderOf(dataFolder_));
    // The code lists of this installation are the program's own (the preset folder of the field-data
    // program's old installations on drive C does not exist here).
    db::session().addDatabase(kCis, joinPath(programDir, "CISELNIK"));

    // All tables are created before any is linked, because a master may come later in the list:
    // TB_SK is the first entry and its master TB_Porost the thirteenth.
    for (const DataTable97& t : kDataTables) {
        db::Table& table = add(t.component, kData, t.file);
        if (*t.index) table.setIndexFieldNames(t.index);
    }
    for (const DataTable97& t : kDataTables) {
        if (!*t.master) continue;
        // The master's ID is matched with the first field of the detail's index, VAZBA: with a
        // master row of ID 12 current, the detail shows the rows whose VAZBA is 12.
        table(t.component).setMasterSource(&table(t.master));
        table(t.component).setMasterFields("ID");
    }
    OpenDataTables();
    add("TB_OrgUr1", kPhs, "ORGUR1.DB");
    add("TB_OrgUr2", kPhs, "ORGUR2.DB");
    openOrgLevel("TB_OrgUr1", 1);
    openOrgLevel("TB_OrgUr2", 2);
    for (const CodeList97& c : kCodeLists) openOrStop(add(c.component, c.alias, c.file));
    add("TB_porKTG", kPhs, "KATEGPOR.DB"); // handed to the code lists, not opened
    // Opens only what is not active by now and sets the proposal ranges once more.
    OpenDataTables();

    // The finders keep plain pointers to tables owned by tables_, so those two components must not
    // be added again afterwards.
    for (const auto& [name, component] :
         {std::pair{"FindNavrhDrev", "TB_NAVRH"}, std::pair{"FindTezobDrev", "TB_TEZOB"}}) {
        TKSekvenFind& k = finders_[name];
        k.DataSource = &table(component);
        k.DataField = "N_Zkratka_Dreviny";
        k.FindStyle = FromTop;
    }
}

void TOvr::openOrgLevel(const std::string& component, int level) {
    db::Table& t = table(component);
    try {
        OpenOrgLevelTable(t, kPhs, level);
    } catch (const db::DbError& e) {
        throw Ovr97Error(sources_messages::FieldDataTableNotOpened(t.tableName(), TableNotOpenedReason(e)));
    }
}

// Can be called repeatedly: open tables are skipped, while the ranges are set on every call, after
// all the tables they involve are open.
void TOvr::OpenDataTables() {
    for (const DataTable97& t : kDataTables) {
        if (table(t.component).active()) continue;
        if (isRepaired(t.component))
            openRepaired(t.component);
        else
            openDeclared(t.component);
    }
    SetNavrhRanges();
}

namespace {

// The declared fields the open table lacks, and those it holds in a type that cannot carry them.
void checkDeclared(db::Table& t, const DataTable97& spec, std::vector<std::string>& missing,
                   std::vector<std::string>& mistyped) {
    // A table declared with "" is read by name and has nothing to check. Both lists are only
    // appended to, so the caller passes them empty.
    for (const FieldDef& d : CompactFields(spec.fields)) {
        const int i = t.fieldIndex(d.name);
        if (i < 0)
            missing.push_back(d.name);
        else if (!compatible(d, t.fieldDefs()[size_t(i)]))
            mistyped.push_back(d.name);
    }
}

} // namespace

void TOvr::openDeclared(const std::string& component) {
    db::Table& t = table(component);
    const DataTable97& spec = dataTable(component);
    openOrStop(t);
    std::vector<std::string> missing, mistyped;
    checkDeclared(t, spec, missing, mistyped);
    if (missing.empty() && mistyped.empty()) return;
    // Closed before the throw, since a table left active would be skipped by a later
    // OpenDataTables and so pass unchecked.
    t.close();
    throw Ovr97Error(sources_messages::DeclaredFieldsLacking97(spec.file, joined(missing), joined(mistyped)));
}

// Sorts the lacking columns into those kRepairs can add and those it cannot, and alters the file
// only when the second group is empty. If JINE_POZ.DB lacks Vyuziti and Kategorie, both are added
// in one change; if it lacks JP_VYUZ as well, the file is left alone and Ovr97Error names JP_VYUZ.
void TOvr::openRepaired(const std::string& component) {
    db::Table& t = table(component);
    const DataTable97& spec = dataTable(component);
    openOrStop(t);
    std::vector<std::string> missing, mistyped;
    checkDeclared(t, spec, missing, mistyped);
    std::vector<const Repair97*> repairs;
    for (const Repair97& r : kRepairs) {
        auto at = std::find_if(missing.begin(), missing.end(),
                               [&](const std::string& m) { return sameText(m, r.column); });
        if (component != r.component || at == missing.end()) continue;
        repairs.push_back(&r);
        // What remains in the list after this loop cannot be repaired.
        missing.erase(at);
    }
    if (!missing.empty() || !mistyped.empty()) {
        t.close();
        throw Ovr97Error(
            sources_messages::DeclaredFieldsLacking97(spec.file, joined(missing), joined(mistyped)));
    }
    if (repairs.empty()) return;

    FieldDataTableChanges change{spec.file, {}};
    // Walks the declared fields and not the repairs, so the new columns get their declared type
    // and come in declared order; Kategorie, for example, becomes a text of 14.
    for (const FieldDef& d : CompactFields(spec.fields))
        for (const Repair97* r : repairs)
            if (sameText(d.name, r->column)) change.changes.push_back(db::ColumnChange::add(d));
    // The table must not hold its file open while the file is altered; it is opened again at the
    // end, which also picks up the new columns.
    t.close();
    Ovr98UpgradeResult result;
    try {
        result = AlterFieldDataTables(dataFolder_, {change});
    } catch (const Ovr98Error& e) {
        throw Ovr97Error(e.what());
    }
    if (!result.unchanged.empty()) {
        // The table is read as it is; the columns it lacks read as absent.
        TablesLeftUnchanged.push_back(spec.file);
        loadMessages().addNotice(sources_messages::TablesWithSecondaryIndexes(spec.file));
    } else {
        // One message per added column, so Tb_jine may show two.
        for (const Repair97* r : repairs) dialogs().showMessage(r->message());
    }
    // Not checked against the declaration again, so a file that was left unchanged is accepted
    // without the columns it lacks.
    openOrStop(t);
}

// Passes TB_ETAZ and the four NAVRH.DB components ordered by kNavrhIndex. Tb_navrh1, ordered by
// VAZBA alone, gets no range here.
void TOvr::SetNavrhRanges() {
    SetProposalRanges(table("TB_ETAZ"), table("TB_Pror"), table("TB_TEZOB"), table("TB_NAVRH"),
                      table("TB_ZAL"));
}

} // namespace ruxa
