#include "app/settings.h"

#include <sys/stat.h>

#include <filesystem>

#include "app/app_messages.h"
#include "app/start_up.h"
#include "app/table_layer.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/ini_file.h"
#include "platform/paradox/paradox.h"
#include "platform/text.h"
#include "sources/forest_unit_services.h"
#include "state/computed_unit_record.h"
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

// A folder value of qev.ini: upper-cased, the first "PATH=" (wherever it stands) removed.
std::string FolderFromIniValue(std::string_view value) {
    std::string s = upperCase(value);
    size_t p = s.find("PATH=");
    if (p != std::string::npos) s.erase(p, 5);
    return s;
}

// PhsDir and WorkDir derived from the data folder; both empty when it has no drive or folder part.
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

// The password of the protected tables: an installation setting in qev.ini beside the program.
std::string ProtectedTablePassword() {
    IniFile qev(qevIniPath(includeTrailingSeparator(programDir())));
    return qev.readString("Database", "HesloChranenychTabulek", kDefaultParadoxPassword);
}
} // namespace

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
        dialogs().showMessage(app_messages::CodeListFolderMissing());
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
    std::string language;
    bool etat32e = false;
    if (!ruxaIni.empty()) {
        IniFile ini(ruxaIni);
        language = ini.readString("Sestavy", "Jazyk");
        etat32e = computed_record::Etat32eInductive(ini);
    }
    if (lowerCase(trim(language)) == "nemecky") g.GermanCaptions = true;
    g.Options.CB32eInd = etat32e;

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
        dialogs().showMessage(
            app_messages::ValidityRepaired(LHP_OD, LHP_DO, g.CurrentValidFrom, g.CurrentValidTo));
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
