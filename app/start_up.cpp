#include "app/start_up.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "app/app_messages.h"
#include "app/run_program.h"
#include "framework/world.h"
#include "model/model_settings.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "sources/forest_unit_services.h"
#include "state/components.h"
#include "state/file_version.h"
#include "state/result_view_registry.h"
#include "state/services.h"
#include "state/shell_state.h"

namespace ruxa {

std::string SampleUnitDataFolder() {
    return joinPath(programDir(), kSampleUnitFolder, "DATA", "ZDROJ");
}

namespace {
// The user's copy of the sample unit, in the per-user data folder.
std::string UserSampleUnitFolder() {
    return joinPath(userDataDir(), kSampleUnitFolder);
}
} // namespace

std::string UserSampleUnitDataFolder() {
    return joinPath(UserSampleUnitFolder(), "DATA", "ZDROJ");
}

namespace {
// Copies the program's sample into the per-user data folder: into a folder beside the copy, made
// writable, then renamed into place, so that an interrupted copy is never taken for the sample.
// A start running at the same moment copies under the same lock: it waits, and then finds the
// copy made, rather than replacing the copy the other one opens.
bool copySampleUnit() {
    namespace fs = std::filesystem;
    const std::string copy = UserSampleUnitFolder();
    const std::string temp = copy + ".kopie";
    const fs::path from = joinPath(programDir(), kSampleUnitFolder);
    std::error_code ec;
    fs::create_directories(userDataDir(), ec);
    std::unique_ptr<FileLock> lock;
    try {
        lock = FileLock::acquire(copy + ".zamek", FileLock::Range::Changes, FileLock::Mode::Exclusive,
                                 FileLock::waitLimit(), FileKind::File, true);
        if (!lock) {
            // Another start has been copying all that time: its copy is not taken half made.
            dialogs().showMessage(app_messages::SampleNotCopied(copy));
            return false;
        }
    } catch (const std::exception&) {
        // A per-user folder that takes no lock file takes no copy either: the copy below tells.
    }
    if (directoryExists(UserSampleUnitDataFolder())) return true;
    fs::remove_all(temp, ec);
    fs::create_directories(temp, ec);
    // Folder by folder and file by file: the copies are the user's, writable even where the
    // program folder is read-only.
    if (!ec)
        for (auto it = fs::recursive_directory_iterator(from, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const fs::path to = fs::path(temp) / fs::relative(it->path(), from, ec);
            if (ec) break;
            if (it->is_directory()) {
                fs::create_directories(to, ec);
            } else {
                fs::copy_file(it->path(), to, ec);
                if (!ec)
                    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                                    ec);
            }
        }
    if (!ec) fs::remove_all(copy, ec);
    if (!ec) fs::rename(temp, copy, ec);
    if (!ec) return true;
    std::error_code ignored;
    fs::remove_all(temp, ignored);
    dialogs().showMessage(app_messages::SampleNotCopied(copy));
    return false;
}
} // namespace

namespace {
bool qevIniNamesDataFolder() {
    return !trim(IniFile(qevIniPathForRead()).readString("DATABASE", "DATA", "")).empty();
}

std::optional<bool>& dataFolderNamedAtStart() {
    static std::optional<bool> named;
    return named;
}
} // namespace

void NoteDataFolderAtProgramStart() {
    dataFolderNamedAtStart() = qevIniNamesDataFolder();
}

std::string InitialDataFolder() {
    const std::optional<bool> noted = dataFolderNamedAtStart();
    if (noted ? *noted : qevIniNamesDataFolder()) return {};
    if (!directoryExists(SampleUnitDataFolder())) return {};
    const std::string data = UserSampleUnitDataFolder();
    if (!directoryExists(data) && !copySampleUnit()) return {};
    return data;
}

namespace {
// Takes the unit's header as the current unit: code, name and the validity years (repaired and
// told when they do not read as dates), and shows it in the main window. A database unit not
// picked yet, or a unit whose header did not load, leaves the current unit empty, with no validity
// to repair.
void TakeCurrentUnit(bool headerRead);
// The same for a header read again by a computation's walk, when it is not the one the current
// unit was taken from (another program rewrote it): a header as it was is not told again.
void TakeCurrentUnitWhenRewritten();
} // namespace

bool OpenForestUnit() {
    ShellState& g = glo();
    DebarkedVolumeMode() = true;
    if (!g.ForestUnit) {
        if (const ForestUnitFactory& create = forestUnitFactory()) g.ForestUnit = create();
        if (g.ForestUnit)
            g.ForestUnit->DetectDataSource(false, g.DataDir.empty() ? InitialDataFolder() : g.DataDir, false,
                                           false);
    }
    if (!g.ForestUnit || g.ForestUnit->GetDataKind() == DataKindNone) {
        dialogs().showMessage(app_messages::NoDatabaseChosen());
        return false;
    }
    ForestUnitServices& unit = *g.ForestUnit;
    // The loading runs under the menu commands' guard: an error that escapes it is told, and the
    // program goes on with what was loaded.
    RunMenuCommand([&unit] {
        unit.SetCodeListTablesOvr98();
        // A unit whose data did not open (its box said why) names no PHS folder: its files are
        // looked for nowhere else.
        if (const std::string phs = unit.GetPHSNazev(); !phs.empty()) unit.LoadPhsFiles(phs);
        unit.FillCiselKadexFromOvr98();
        unit.LoadLHCHeader();
    });
    // The messages of the opening (missing model files, tables left unchanged) come in one box.
    unit.ShowLoadMessages();
    g.OsnovaFlag = false;
    TakeCurrentUnit(unit.HeaderLoaded());
    g.OsnovaFlag = unit.GetLHC().LHO == "A";
    // A unit picked later has had its header read.
    unit.SetUnitPickedHandler([] { TakeCurrentUnit(true); });
    unit.SetHeaderReadAgainHandler([] { TakeCurrentUnitWhenRewritten(); });
    return true;
}

std::function<void()>& currentUnitViewer() {
    static std::function<void()> viewer;
    return viewer;
}

namespace {
// The header fields the current unit was taken from, as the source gave them (the validity before
// its repair); none while the current unit is empty.
struct TakenHeader {
    int code = 0;
    std::string name, from, to;
    bool operator==(const TakenHeader&) const = default;
};
std::optional<TakenHeader>& takenHeader() {
    static std::optional<TakenHeader> taken;
    return taken;
}
TakenHeader TakenFrom(const LhcHeaderFields& lhc) {
    return {lhc.LHC_KOD, lhc.LHC_NAZ, lhc.LHP_OD, lhc.LHP_DO};
}

// The header's code and name as the current unit's, and with `validity` its validity years.
void TakeHeader(const LhcHeaderFields& lhc, bool validity) {
    ShellState& g = glo();
    takenHeader() = TakenFrom(lhc);
    g.CurrentLhcCode = std::to_string(lhc.LHC_KOD);
    g.CurrentLhcName = lhc.LHC_NAZ;
    if (validity) TakeValidityYears(lhc.LHP_OD, lhc.LHP_DO);
}

void TakeCurrentUnit(bool headerRead) {
    ShellState& g = glo();
    if (!g.ForestUnit) return;
    ForestUnitServices& unit = *g.ForestUnit;
    if (headerRead && unit.UnitChosen()) {
        TakeHeader(unit.GetLHC(), true);
    } else {
        takenHeader().reset();
        g.CurrentLhcCode.clear();
        g.CurrentLhcName.clear();
        g.CurrentValidFrom.clear();
        g.CurrentValidTo.clear();
    }
    if (currentUnitViewer()) currentUnitViewer()();
}

void TakeCurrentUnitWhenRewritten() {
    ShellState& g = glo();
    if (!g.ForestUnit || !g.ForestUnit->UnitChosen()) return;
    const LhcHeaderFields lhc = g.ForestUnit->GetLHC();
    const std::optional<TakenHeader> taken = takenHeader();
    const TakenHeader now = TakenFrom(lhc);
    if (taken == now) return;
    // A validity as it was taken is not repaired and told again with a new code or name.
    TakeHeader(lhc, !taken || taken->from != now.from || taken->to != now.to);
    if (currentUnitViewer()) currentUnitViewer()();
}
} // namespace

namespace {
// The compartment filter file in the diagnostics folder of the per-user data folder.
std::string CompartmentFilterFile() {
    return joinPath(DiagnosticsFolderPath(), "Ruxa-ladeni-seznam-odd.txt");
}
} // namespace

StartUpResult RunStartUp(const SetUpOptions& options) {
    ShellState& g = glo();
    StartUpResult r;
    g.FileVersionReader = std::make_unique<TFileVersion>();
    g.FileVersionReader->SetFileName(runningExecutable());
    g.VersionText = g.FileVersionReader->FileVersion();

    if (!OpenForestUnit()) return r;
    if (!SetUpPathsAndIni(options)) return r;
    r.proceed = true;
    r.wordPresent = documentExport().DetectWord();

    g.SaveXls = g.Options.CBDoExceku;
    g.SaveRtf = g.Options.CBDoRTF;
    g.SeparateDeadWood = g.Options.CBSouse;

    if (auto text = tryReadFile(CompartmentFilterFile())) {
        std::string content = isValidUtf8(*text) ? *text : cp1250ToUtf8(*text);
        g.CompartmentFilter.clear();
        for (std::string& line : splitString(content, '\n')) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            g.CompartmentFilter.push_back(line);
        }
        // A final line end does not start another line.
        if (!g.CompartmentFilter.empty() && g.CompartmentFilter.back().empty())
            g.CompartmentFilter.pop_back();
    }
    return r;
}

void RunMenuCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        dialogs().showMessage(app_messages::CommandFailed(db::userMessage(e)));
    } catch (...) {
        dialogs().showMessage(app_messages::CommandFailedUnknown());
    }
}

void RecomputeAll() {
    CloseCanvasReports();
    closeResultViews();
    glo().WithBark = !DebarkedVolumeMode();
    computation().RunComputation();
}

void ApplyOptionsDialogResult(bool accepted) {
    ShellState& g = glo();
    if (accepted) {
        DebarkedVolumeMode() = g.Options.CBOdkor;
        g.SaveXls = g.Options.CBDoExceku;
        g.SaveRtf = g.Options.CBDoRTF;
        g.SeparateDeadWood = g.Options.CBSouse;
    }
    g.Options.CBOdkor = DebarkedVolumeMode();
    g.Options.CBDoExceku = g.SaveXls;
    g.Options.CBDoRTF = g.SaveRtf;
    g.Options.CBSouse = g.SeparateDeadWood;
}

void OsnovaChanged(bool checked) {
    ShellState& g = glo();
    if (checked == g.OsnovaFlag) return;
    g.OsnovaFlag = checked;
    ApplyOsnovaFlag();
}

void PrintAllTables(bool Detailed) {
    printResultViews({ResultView::Table1, ResultView::Table2,
                      Detailed ? ResultView::Table3Detail : ResultView::Table3, ResultView::Table4,
                      ResultView::Table5, ResultView::FellingIndicators});
}

void RunFellingPercentProgram() {
    const std::string& dir = glo().ProgramDir;
    std::string own = upperCase(extractFileName(runningExecutable()));
    std::string name = own == "VOVIDA.EXE" || own == "VOVIDA" ? "ZODAVIZ" : "DUVRAK";
    // Only the program beside this one runs, never one of that name elsewhere on the search path.
    std::string path = FindProgram(dir, name);
    if (path.empty() || RunProgram(path, "") == 0)
        dialogs().showMessage(app_messages::CannotRunProgram(dir + name));
}

void RunInformationPanel() {
    std::string path = FindProgram(glo().ProgramDir, "Kostrev");
    if (path.empty()) path = glo().ProgramDir + "Kostrev.exe";
    RunProgram(path, runningExecutable() + " 1");
}

std::string HelpTextFile() {
    return glo().ProgramDir + "Ruxa.txt";
}

std::function<void(const std::string&, const std::string&)>& helpViewer() {
    static std::function<void(const std::string&, const std::string&)> viewer;
    return viewer;
}

void ShowHelpContents() {
    // The application's help file, which the set-up points at the help text beside the program.
    std::string path = applicationObject().helpFile();
    if (path.empty()) path = HelpTextFile();
    auto text = tryReadFile(path);
    if (!text) {
        dialogs().showMessage(app_messages::HelpFileMissing(path));
        return;
    }
    std::string content = isValidUtf8(*text) ? *text : cp1250ToUtf8(*text);
    if (helpViewer())
        helpViewer()("Ruxa", content);
    else
        dialogs().showMessage(content);
}

} // namespace ruxa
