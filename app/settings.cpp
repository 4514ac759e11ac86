#include "app/settings.h"

#include <sys/stat.h>

#include <filesystem>

#include "app/start_up.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/ini_file.h"
#include "platform/paradox/paradox.h"
#include "platform/text.h"
#include "state/services.h"
#include "state/shell_state.h"

namespace ruxa {

namespace {

std::string qevIniPath(const std::string& programDir) {
    return joinPath(programDir, "qev.ini");
}

bool isPlainFolder(const std::string& path) {
    auto resolved = resolvePath(path);
    if (!resolved) return false;
    struct stat st;
    return ::lstat(resolved->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates the folder when its parent exists (found without regard to case); a data folder that
// is gone is not created anew.
void createFolder(const std::string& path) {
    std::string folder = excludeTrailingSeparator(path);
    if (directoryExists(folder)) return;
    std::string parent = extractFileDir(folder);
    auto resolvedParent = resolvePath(parent.empty() ? "." : parent);
    if (!resolvedParent) return;
    std::error_code ec;
    std::filesystem::create_directory(joinPath(*resolvedParent, extractFileName(folder)), ec);
}

// Gives the folder a closing separator in its own style ("\" for stored Windows paths).
std::string withClosingSeparator(const std::string& path) {
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return path;
    bool windowsStyle = path.find('\\') != std::string::npos || path.find('/') == std::string::npos;
    return path + (windowsStyle ? "\\" : "/");
}

void setAlias(DatabaseAliasSetting& db, const std::string& path) {
    auto& hooks = databaseHooks();
    if (db.connected) {
        if (hooks.closeDatabase) hooks.closeDatabase(db);
        db.connected = false;
    }
    db.path = path;
    if (hooks.setAliasPath) hooks.setAliasPath(db);
}

} // namespace

std::string FolderFromIniValue(std::string_view value) {
    std::string s = upperCase(value);
    size_t p = s.find("PATH=");
    if (p != std::string::npos) s.erase(p, 5);
    return s;
}

void DeriveWorkFolders(const std::string& DataDir, std::string& PhsDir, std::string& WorkDir) {
    PhsDir.clear();
    WorkDir.clear();
    if (DataDir.size() < 2) return;
    // The last drive or folder separator, the last character excluded.
    size_t sep = DataDir.find_last_of(":\\/", DataDir.size() - 2);
    if (sep == std::string::npos) return;
    PhsDir = DataDir.substr(0, sep + 1) + "PHS";
    WorkDir = withClosingSeparator(withClosingSeparator(DataDir) + "Tabulky");
}

std::string ProtectedTablePassword() {
    IniFile qev(qevIniPath(includeTrailingSeparator(programDir())));
    return qev.readString("Database", "HesloChranenychTabulek", kDefaultParadoxPassword);
}

std::string RuxaIniPath() {
    const std::string& work = glo().WorkDir;
    return work.empty() ? std::string() : joinPath(work, "Ruxa.ini");
}

bool SetUpPathsAndIni(const SetUpOptions& options) {
    ShellState& g = glo();
    bool result = true;

    if (auto& addPassword = databaseHooks().addPassword) addPassword(ProtectedTablePassword());

    g.ProgramDir = includeTrailingSeparator(programDir());
    applicationObject().setHelpFile(HelpTextFile());

    IniFile qev(qevIniPathForRead());
    g.DataDir = FolderFromIniValue(qev.readString("Database", "Data"));
    g.CodeListDir.clear();
    std::string fromQev = qev.readString("Database", "TCiselnik");
    if (!fromQev.empty()) g.CodeListDir = FolderFromIniValue(fromQev);

    // The last candidate found wins.
    if (!options.rootCodeListDir.empty() && isPlainFolder(options.rootCodeListDir))
        g.CodeListDir = options.rootCodeListDir;
    if (directoryExists(g.ProgramDir + "Ciselnik")) g.CodeListDir = g.ProgramDir + "Ciselnik";

    if (g.CodeListDir.empty()) {
        result = false;
        dialogs().showMessage("Chybí adresář číselníků !  ");
    }

    g.NationalParkEdition = false;
    g.OdvozTezZHs = false;
    DeriveWorkFolders(g.DataDir, g.PhsDir, g.WorkDir);
    if (!g.PhsDir.empty() && !g.WorkDir.empty()) {
        createFolder(g.WorkDir);
        IniFile phs(joinPath(g.PhsDir, "phs.ini"));
        g.NationalParkEdition = phs.readString("ObecneParametry", "VerzeProTormanov") == "ANO";
        g.OdvozTezZHs = phs.readString("ObecneParametry", "ODVOZ_TEZzHS") == "ANO";
    }

    // Without a working folder there is no Ruxa.ini to read (never one in the current folder): its
    // keys count as missing.
    std::string ruxaIni = RuxaIniPath();
    std::string language, etat32e;
    if (!ruxaIni.empty()) {
        IniFile ini(ruxaIni);
        language = ini.readString("Sestavy", "Jazyk");
        etat32e = ini.readString("Vypoctene LHC", "Etat_32e");
    }
    if (lowerCase(trim(language)) == "nemecky") g.GermanCaptions = true;
    g.Options.CB32eInd = etat32e == "induktivni";

    setAlias(g.DBCiselnik, g.CodeListDir);
    setAlias(g.DBPracovni, g.WorkDir);
    setAlias(g.DBPHS, g.PhsDir);
    return result;
}

void TakeValidityYears(const std::string& LHP_OD, const std::string& LHP_DO) {
    ShellState& g = glo();
    bool repaired = false;
    int fromYear, toYear;
    if (auto d = parseDate(LHP_OD)) {
        fromYear = yearOf(*d);
    } else {
        fromYear = yearOf(today());
        repaired = true;
    }
    if (auto d = parseDate(LHP_DO)) {
        toYear = yearOf(*d);
    } else {
        toYear = fromYear + 9;
        repaired = true;
    }
    g.CurrentValidFrom = std::to_string(fromYear);
    g.CurrentValidTo = std::to_string(toYear);
    if (repaired)
        dialogs().showMessage("Chybná platnost !" + LHP_OD + "-" + LHP_DO + "\r\n" +
                              "Program ji opravil na " + g.CurrentValidFrom + "-" + g.CurrentValidTo);
}

void ShowNotComputedMessage() {
    dialogs().showMessage("Dosud nebyl proveden výpočet !!!");
}

void FillCategoryLabels() {
    static const char* const czech[17] = {"Les hospodářský",
                                          "§7 odst.1 písm.a)",
                                          "§7 odst.1 písm.b)",
                                          "§7 odst.1 písm.c)",
                                          "Celkem",
                                          "§8 odst.1 písm.a)",
                                          "§8 odst.1 písm.b)",
                                          "§8 odst.1 písm.c)",
                                          "§8 odst.2 písm.a)",
                                          "§8 odst.2 písm.b)",
                                          "§8 odst.2 písm.c)",
                                          "§8 odst.2 písm.d)",
                                          "§8 odst.2 písm.e)",
                                          "§8 odst.2 písm.f)",
                                          "§8 odst.2 písm.g)",
                                          "§8 odst.2 písm.h)",
                                          "Celkem"};
    static const char* const german[17] = {
        "Wirtschaftswald", "§7 Abs.1 bst.a)", "§7 Abs.1 bst.b)", "§7 Abs.1 bst.c)", "Gesamt",
        "§8 Abs.1 bst.a)", "§8 Abs.1 bst.b)", "§8 Abs.1 bst.c)", "§8 Abs.2 bst.a)", "§8 Abs.2 bst.b)",
        "§8 Abs.2 bst.c)", "§8 Abs.2 bst.d)", "§8 Abs.2 bst.e)", "§8 Abs.2 bst.f)", "§8 Abs.2 bst.g)",
        "§8 Abs.2 bst.h)", "Gesamt"};
    ShellState& g = glo();
    if (!g.CategoryLabels)
        g.CategoryLabels = std::make_unique<std::vector<std::string>>();
    else
        g.CategoryLabels->clear();
    const char* const* labels = g.GermanCaptions ? german : czech;
    g.CategoryLabels->assign(labels, labels + 17);
}

void StandCategoryCode(const std::vector<std::string>& categoryEntries, std::string& Code) {
    Code.clear();
    bool first = true;
    for (const std::string& entry : categoryEntries) {
        std::string k = lowerCase(trim(entry));
        if (!k.empty() && k[0] == '2') {
            Code = k;
            return;
        }
        if (first) {
            Code = k;
            first = false;
        } else if (glo().NationalParkEdition && k == "31c" && (Code == "31a" || Code == "31b")) {
            Code = k;
        }
    }
}

void ApplyOsnovaFlag() {
    ShellState& g = glo();
    if (g.ForestUnit) g.ForestUnit->SetLHO(g.OsnovaFlag ? "A" : "N");
}

const std::vector<std::string>& WorkingFileNames() {
    static const std::vector<std::string> names = {
        "Ruxa.InI",    "Tabulka1.db", "Tabulka2.db", "Tabulka3.db", "Tabdeta3.db", "Tabulka4.db",
        "Tabulka5.db", "Tabulka6.db", "TabVycho.db", "Tabulkae.db", "Tabploch.db", "Tabplosu.db",
        "Tbmeldr1.db", "Tbduvto.db",  "TbHolina.db", "Tbzaldre.db", "Tbgenkl.db",  "Tbgenkl.px"};
    return names;
}

void RuxaGloFormCreate() {
    ShellState& g = glo();
    g.CategoryLabels.reset();
    g.ForestUnit.reset();
    g.CompartmentFilter.clear();
}

void RuxaGloFormDestroy() {
    ShellState& g = glo();
    auto& hooks = databaseHooks();
    for (DatabaseAliasSetting* db : {&g.DBCiselnik, &g.DBPracovni, &g.DBPHS}) {
        if (db->connected && hooks.closeDatabase) hooks.closeDatabase(*db);
        db->connected = false;
    }
    // Without a working folder the names would be taken from the current folder: delete nothing.
    if (g.DeleteWorkFilesOnExit && !g.WorkDir.empty()) {
        for (const std::string& name : WorkingFileNames()) deleteFileIfExists(joinPath(g.WorkDir, name));
    }
    g.CompartmentFilter.clear();
}

} // namespace ruxa
