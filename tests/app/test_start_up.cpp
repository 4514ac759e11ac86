#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

#include "app/app_messages.h"
#include "app/run_program.h"
#include "app/start_up.h"
#include "app_test_support.h"
#include "platform/dialogs.h"
#include "platform/file_lock.h"
#include "platform/format.h"
#include "platform/ini_file.h"
#include "state/file_version.h"

namespace ruxa {
namespace {

using test::ShellSandbox;

// A forest unit that records what the start-up asks of it.
class FakeForestUnit : public ForestUnitServices {
public:
    FakeForestUnit(std::vector<std::string>& log, int kind, LhcHeaderFields lhc)
        : log_(log), kind_(kind), lhc_(std::move(lhc)) {}
    void DetectDataSource(bool ShowNewDirButton, const std::string& DataDir, bool WriteManagerNe,
                          bool SkipCompatCheck) override {
        log_.push_back("detect " + std::to_string(ShowNewDirButton) + " '" + DataDir + "' " +
                       std::to_string(WriteManagerNe) + " " + std::to_string(SkipCompatCheck));
        // As the detection of a field-data folder names it in qev.ini.
        if (writesDataFolder && !DataDir.empty())
            IniFile(qevIniPathForWrite()).writeString("DATABASE", "DATA", "PATH=" + DataDir);
    }
    int GetDataKind() const override { return kind_; }
    LhcHeaderFields GetLHC() override { return lhc_; }
    void SetLHO(const std::string& value) override { log_.push_back("LHO " + value); }
    void SetCodeListTablesOvr98() override { log_.push_back("code-list tables"); }
    std::string GetPHSNazev() override { return "/phs"; }
    void LoadPhsFiles(const std::string& Folder) override { log_.push_back("phs files " + Folder); }
    void FillCiselKadexFromOvr98() override { log_.push_back("fill code lists"); }
    void LoadLHCHeader() override {
        log_.push_back("header");
        if (!headerError.empty()) throw std::range_error(headerError);
    }
    void ShowLoadMessages() override { log_.push_back("load messages"); }

    // An error that the header load throws (none when empty).
    static inline std::string headerError;
    static inline bool writesDataFolder = false;

private:
    std::vector<std::string>& log_;
    int kind_;
    LhcHeaderFields lhc_;
};

void installUnit(std::vector<std::string>& log, int kind, LhcHeaderFields lhc = {}) {
    setForestUnitFactory([&log, kind, lhc] { return std::make_unique<FakeForestUnit>(log, kind, lhc); });
}

TEST(StartUp, WithoutUsableSourceTheProgramEnds) {
    for (bool withUnit : {false, true}) {
        ShellSandbox box;
        ScriptedDialogs dialogs;
        std::vector<std::string> log;
        box.mkdir("prog/Ciselnik");
        if (withUnit) installUnit(log, DataKindNone);
        StartUpResult r = RunStartUp();
        EXPECT_FALSE(r.proceed);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nebyla vybrána žádná databáze."});
        // Nothing after the detection ran: no header, no folders.
        EXPECT_EQ(log, withUnit ? std::vector<std::string>{"detect 0 '' 0 0"} : std::vector<std::string>{});
        EXPECT_TRUE(glo().ProgramDir.empty());
        EXPECT_TRUE(DebarkedVolumeMode());
    }
}

TEST(StartUp, WithoutADataFolderInQevIniTheSampleUnitIsOpened) {
    const struct {
        const char* qev; // "" for no qev.ini
        bool sample;
        bool opened;
    } cases[] = {
        {"", true, true},
        {"[Database]\r\nTCiselnik=PATH=/c\r\n", true, true},
        {"[DATABASE]\r\nDATA=PATH=/jinde/data\r\n", true, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.qev) + (c.sample ? " sample" : ""));
        ShellSandbox box;
        ScriptedDialogs dialogs;
        std::vector<std::string> log;
        box.mkdir("prog/Ciselnik");
        if (*c.qev) box.write("prog/qev.ini", c.qev);
        if (c.sample) box.write("prog/ukazka/DATA/ZDROJ/LHC.DB", "lhc");
        EXPECT_EQ(box.programDir + "ukazka/DATA/ZDROJ", SampleUnitDataFolder());
        // The sample is opened in the user's copy, made at the first start.
        const std::string copy = box.root + "/user/ruxa/ukazka/DATA/ZDROJ";
        EXPECT_EQ(copy, UserSampleUnitDataFolder());
        installUnit(log, DataKindNone);
        RunStartUp();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ("detect 0 '" + (c.opened ? copy : "") + "' 0 0", log.front());
        EXPECT_EQ(c.opened, box.exists("user/ruxa/ukazka/DATA/ZDROJ/LHC.DB"));
    }
}

TEST(StartUp, TheUsersCopyOfTheSampleIsMadeOnceAndKeptAfter) {
    ShellSandbox box;
    ScriptedDialogs dialogs;
    box.write("prog/ukazka/DATA/ZDROJ/LHC.DB", "lhc");
    box.write("prog/ukazka/DATA/PHS/phs.ini", "[ObecneParametry]\r\n");
    ::chmod((box.programDir + "ukazka/DATA/ZDROJ/LHC.DB").c_str(), 0444);
    const std::string copy = UserSampleUnitDataFolder();
    EXPECT_EQ(InitialDataFolder(), copy);
    EXPECT_EQ(readFile(copy + "/LHC.DB"), "lhc");
    EXPECT_EQ(readFile(box.root + "/user/ruxa/ukazka/DATA/PHS/phs.ini"), "[ObecneParametry]\r\n");
    struct stat st {};
    ASSERT_EQ(::stat((copy + "/LHC.DB").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR); // the user's copy is writable
    EXPECT_FALSE(box.exists("user/ruxa/ukazka.kopie"));
    // What the planner did in the copy stays: a later start does not copy again.
    box.write("user/ruxa/ukazka/DATA/ZDROJ/LHC.DB", "zmeneno");
    EXPECT_EQ(InitialDataFolder(), copy);
    EXPECT_EQ(readFile(copy + "/LHC.DB"), "zmeneno");
    EXPECT_TRUE(dialogs.texts().empty());
}

// Two programs started at the same moment on one fresh program folder and per-user folder, each
// start in a process of its own: the one whose detection names the sample in qev.ini first does
// not turn the other into a later start, which would ask for a folder without a word, and the two
// do not copy the sample over each other. Both open the user's copy, whole, and say nothing. In
// turn: the second start reads qev.ini only after the first one's detection wrote it.
TEST(StartUp, TwoProgramsStartedAtOnceBothOpenTheSample) {
    ShellSandbox box;
    box.mkdir("prog/Ciselnik");
    box.write("prog/ukazka/DATA/ZDROJ/LHC.DB", "lhc");
    // A copy that takes its time.
    for (int i = 0; i < 200; ++i)
        box.write("prog/ukazka/DATA/ZDROJ/T" + std::to_string(i) + ".DB", std::string(50000, 'x'));
    const std::string copy = UserSampleUnitDataFolder();
    for (bool inTurn : {true, false}) {
        SCOPED_TRACE(inTurn ? "in turn" : "at once");
        std::error_code ec;
        std::filesystem::remove_all(box.root + "/user", ec);
        std::filesystem::remove(box.programDir + "qev.ini", ec);
        int go[2], first[2], told[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(first), 0);
        ASSERT_EQ(::pipe(told), 0);
        pid_t starts[2];
        for (int n = 0; n < 2; ++n) {
            starts[n] = ::fork();
            ASSERT_GE(starts[n], 0);
            if (starts[n] > 0) continue;
            // The program begins, then both go on at once.
            NoteDataFolderAtProgramStart();
            char c;
            if (::read(go[0], &c, 1) != 1) ::_exit(2);
            if (inTurn && n == 1 && ::read(first[0], &c, 1) != 1) ::_exit(2);
            ScriptedDialogs dialogs;
            std::vector<std::string> log;
            installUnit(log, DataKindFieldData98, {1234, "Lesy", "1.1.2012", "31.12.2021", "A"});
            FakeForestUnit::writesDataFolder = true;
            RunStartUp();
            if (n == 0 && ::write(first[1], "1", 1) != 1) ::_exit(2);
            std::string said = (log.empty() ? std::string("nothing") : log.front()) + "|";
            for (const std::string& text : dialogs.texts()) said += text + "|";
            said += "\n";
            if (::write(told[1], said.data(), said.size()) != static_cast<ssize_t>(said.size())) ::_exit(2);
            ::_exit(0);
        }
        ASSERT_EQ(::write(go[1], "11", 2), 2);
        for (pid_t p : starts) {
            int status = 0;
            ::waitpid(p, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        ::close(told[1]);
        std::string said;
        char buffer[4096];
        for (ssize_t got; (got = ::read(told[0], buffer, sizeof buffer)) > 0;) said.append(buffer, got);
        for (int fd : {go[0], go[1], first[0], first[1], told[0]}) ::close(fd);
        const std::string each = "detect 0 '" + copy + "' 0 0|\n";
        EXPECT_EQ(said, each + each);
        EXPECT_EQ(readFile(copy + "/LHC.DB"), "lhc");
        EXPECT_EQ(readFile(copy + "/T199.DB").size(), 50000u);
        EXPECT_FALSE(box.exists("user/ruxa/ukazka.kopie"));
    }
}

// A start that finds another one copying the sample for longer than a lock is waited for does not
// take the copy half made: it says that the sample was not copied, and the planner chooses.
TEST(StartUp, ASampleThatAnotherStartIsStillCopyingIsNotTaken) {
    ShellSandbox box;
    ScriptedDialogs dialogs;
    box.write("prog/ukazka/DATA/ZDROJ/LHC.DB", "lhc");
    box.mkdir("user/ruxa");
    const std::string copy = box.root + "/user/ruxa/ukazka";
    auto other = FileLock::acquire(copy + ".zamek", FileLock::Range::Changes, FileLock::Mode::Exclusive,
                                   std::chrono::milliseconds(0), FileKind::File, true);
    ASSERT_TRUE(other && other->held());
    const auto wait = FileLock::waitLimit();
    FileLock::setWaitLimit(std::chrono::milliseconds(50));
    EXPECT_EQ(InitialDataFolder(), "");
    FileLock::setWaitLimit(wait);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{app_messages::SampleNotCopied(copy)});
    EXPECT_FALSE(box.exists("user/ruxa/ukazka"));
    // Once the other start is done, the copy is made.
    other.reset();
    dialogs.events.clear();
    EXPECT_EQ(InitialDataFolder(), UserSampleUnitDataFolder());
    EXPECT_TRUE(dialogs.texts().empty());
}

// An error that escapes the unit's loading is told as a menu command's is, and the start goes on:
// it does not end the program.
TEST(StartUp, AnErrorOfTheUnitsLoadingIsToldAndTheStartGoesOn) {
    ShellSandbox box;
    ScriptedDialogs dialogs;
    std::vector<std::string> log;
    box.mkdir("prog/Ciselnik");
    box.write("prog/qev.ini", "[Database]\r\nData=PATH=" + box.root + "/data\r\n");
    installUnit(log, DataKindFieldData98, {1234, "Lesy", "1.1.2012", "31.12.2021", "A"});
    FakeForestUnit::headerError = "3,6E65 is out of the range of an integer";
    const StartUpResult r = RunStartUp();
    FakeForestUnit::headerError.clear();
    EXPECT_TRUE(r.proceed);
    EXPECT_EQ(log, (std::vector<std::string>{"detect 0 '' 0 0", "code-list tables", "phs files /phs",
                                             "fill code lists", "header", "load messages"}));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{
                                   app_messages::CommandFailed("3,6E65 is out of the range of an integer")});
    EXPECT_EQ(glo().DataDir, upperCase(box.root) + "/DATA");
}

TEST(StartUp, OpensTheUnitAndSetsUpFolders) {
    ShellSandbox box;
    ScriptedDialogs dialogs;
    std::vector<std::string> log;
    box.mkdir("prog/Ciselnik");
    box.write("prog/qev.ini", "[Database]\r\nData=PATH=" + box.root + "/data\r\n");
    // The filter is read from the folder of the diagnostics, not from the program's.
    box.write("user/ruxa/prumzakm/Ruxa-ladeni-seznam-odd.txt", "12\r\n7\r\n");
    box.write("prog/prumzakm/Ruxa-ladeni-seznam-odd.txt", "3\r\n");
    installUnit(log, DataKindFieldData98, {1234, "Lesy Ždár", "1.1.2012", "31.12.2021", "A"});
    glo().Options.CBDoRTF = false;

    StartUpResult r = RunStartUp();
    ASSERT_TRUE(r.proceed);
    EXPECT_FALSE(r.wordPresent);
    EXPECT_EQ(log, (std::vector<std::string>{"detect 0 '' 0 0", "code-list tables", "phs files /phs",
                                             "fill code lists", "header", "load messages"}));
    const ShellState& g = glo();
    EXPECT_EQ(g.CurrentLhcCode, "1234");
    EXPECT_EQ(g.CurrentLhcName, "Lesy Ždár");
    EXPECT_EQ(g.CurrentValidFrom, "2012");
    EXPECT_EQ(g.CurrentValidTo, "2021");
    EXPECT_TRUE(g.OsnovaFlag);
    EXPECT_EQ(g.DataDir, upperCase(box.root) + "/DATA");
    EXPECT_TRUE(g.SaveXls);
    EXPECT_FALSE(g.SaveRtf);
    EXPECT_TRUE(g.SeparateDeadWood);
    EXPECT_EQ(g.CompartmentFilter, (std::vector<std::string>{"12", "7"}));
    EXPECT_EQ(g.VersionText, "1.0.0.1");
    EXPECT_TRUE(dialogs.texts().empty());

    // The outline box writes the flag into the unit only when it changes.
    OsnovaChanged(true);
    OsnovaChanged(false);
    EXPECT_EQ(log.back(), "LHO N");
    EXPECT_EQ(log.size(), 7u);
}

TEST(StartUp, MissingCodeListFolderEndsTheProgram) {
    ShellSandbox box;
    ScriptedDialogs dialogs;
    std::vector<std::string> log;
    installUnit(log, DataKindFieldData98, {1, "A", "1.1.2012", "31.12.2021", "N"});
    SetUpOptions options;
    options.rootCodeListDir = box.root + "/ZYP/Ciselnik";
    EXPECT_FALSE(RunStartUp(options).proceed);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Chybí adresář číselníků !  "});
}

// Records the calls of the views and the computation.
class RecordingViews : public ComputationServices {
public:
    RecordingViews() {
        using V = ResultView;
        const std::pair<ResultView, const char*> tables[] = {
            {V::Table1, "1"}, {V::Table2, "2"}, {V::Table3, "3"}, {V::Table4, "4"}, {V::Table5, "5"}};
        for (const auto& [key, table] : tables)
            registerResultView(key, {.print = recorder(std::string("print ") + table),
                                     .close = recorder(std::string("close ") + table)});
        registerResultView(V::Table3Detail, {.print = recorder("print 3 detailed")});
        registerResultView(V::Table6Grid, {.close = recorder("close 6")});
        registerResultView(V::FellingIndicators, {.print = recorder("print indicators")});
        registerResultView(V::TendingGrid, {.close = recorder("close tending")});
    }
    std::vector<std::string> calls;
    void note(const char* s) { calls.emplace_back(s); }
    std::function<void()> recorder(std::string call) {
        return [this, call] { calls.push_back(call); };
    }
    void RunComputation() override {
        calls.push_back(std::string("compute, with bark ") + (glo().WithBark ? "1" : "0"));
    }
    void ShowAreaTableA(int) override {}
};

TEST(Commands, RecomputationClosesOpenResultWindowsFirst) {
    ShellSandbox box;
    RecordingViews views;
    setComputationServices(&views);
    auto& components = applicationComponents();
    components.add("TFRuxaMn");
    int a = components.add(
        "TFSestCanvas", [&] { views.note("close report A"); }, "A");
    // B's close lets the message loop run, where report D opens.
    bool dOpened = false;
    components.add(
        "TFSestCanvas",
        [&] {
            views.note("close report B");
            if (std::exchange(dOpened, true)) return;
            components.add(
                "TFSestCanvas", [&] { views.note("close report D"); }, "D");
        },
        "B");
    components.add(
        "TFSESTCANVAS", [&] { views.note("close other class"); }, "C");
    EXPECT_TRUE(CanvasReportOpen("A"));
    EXPECT_FALSE(CanvasReportOpen("a"));
    EXPECT_TRUE(FormOfClassExists("tfruxamn"));
    EXPECT_FALSE(FormOfClassExists("TFNastVyp"));
    components.remove(a);
    components.add(
        "TFSestCanvas", [&] { views.note("close report A"); }, "A");

    DebarkedVolumeMode() = false;
    RecomputeAll();
    EXPECT_EQ(views.calls, (std::vector<std::string>{"close report A", "close report B", "close report D",
                                                     "close 1", "close 2", "close 3", "close 4", "close 5",
                                                     "close 6", "close tending", "compute, with bark 1"}));
    views.calls.clear();
    PrintAllTables(true);
    EXPECT_EQ(views.calls, (std::vector<std::string>{"print 1", "print 2", "print 3 detailed", "print 4",
                                                     "print 5", "print indicators"}));
    // A key registered twice keeps the view registered first.
    EXPECT_FALSE(registerResultView(ResultView::Table2, {.print = [&] { views.note("print 2 again"); }}));
    views.calls.clear();
    printResultView(ResultView::Table2);
    EXPECT_EQ(views.calls, std::vector<std::string>{"print 2"});
    // A printer that cannot start table 2's job ends the print of all tables there, and only
    // that print.
    removeResultView(ResultView::Table2);
    ASSERT_TRUE(registerResultView(ResultView::Table2, {.print = [&] {
                                       views.note("print 2");
                                       printerCouldNotStart();
                                   }}));
    views.calls.clear();
    PrintAllTables(false);
    EXPECT_EQ(views.calls, (std::vector<std::string>{"print 1", "print 2"}));
    EXPECT_TRUE(printRunGoesOn()); // the run is over
}

// Without the views each print of the print of all tables says that nothing was computed, but
// those of tables 4 and 5 say nothing; the recomputation finds nothing to close.
TEST(Commands, WithoutViewsPrintingAllSaysNothingWasComputed) {
    ShellSandbox box;
    ScriptedDialogs dialogs;
    PrintAllTables(false);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(4, "Dosud nebyl proveden výpočet !!!"));
    dialogs.events.clear();
    RecomputeAll();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{});
}

TEST(Commands, OptionsReturnUndoesTheFourBoxes) {
    ShellSandbox box;
    DebarkedVolumeMode() = true;
    glo().SaveXls = glo().SaveRtf = glo().SeparateDeadWood = true;
    OptionsBoxes& o = glo().Options;

    o = {false, false, false, true, false};
    ApplyOptionsDialogResult(false);
    EXPECT_TRUE(o.CBOdkor && o.CBDoRTF && o.CBDoExceku && o.CBSouse);
    EXPECT_TRUE(o.CB32eInd); // not part of the exchange
    EXPECT_TRUE(DebarkedVolumeMode());

    o.CBOdkor = false;
    o.CBSouse = false;
    ApplyOptionsDialogResult(true);
    EXPECT_FALSE(DebarkedVolumeMode());
    EXPECT_FALSE(glo().SeparateDeadWood);
    EXPECT_FALSE(o.CBOdkor);
    EXPECT_TRUE(glo().SaveXls);
}

TEST(FileVersion, OwnVersionDataAndOtherFiles) {
    TFileVersion v;
    EXPECT_EQ(v.Error(), "Empty FileName");
    EXPECT_EQ(v.MajorVersion(), 0);
    EXPECT_EQ(v.FileVersion(), "");

    v.SetFileName("/etc/hostname");
    EXPECT_EQ(v.Error(), "InfoSize=0");
    EXPECT_EQ(v.Build(), 0);
    EXPECT_EQ(v.ProductName(), "");

    v.SetFileName(runningExecutable());
    EXPECT_EQ(v.Error(), "");
    EXPECT_EQ(v.MajorVersion(), 1);
    EXPECT_EQ(v.MinorVersion(), 0);
    EXPECT_EQ(v.Release(), 0);
    EXPECT_EQ(v.Build(), 1);
    EXPECT_EQ(v.FileVersion(), "1.0.0.1");
    EXPECT_EQ(v.ProductName(), "Ruxa");
    EXPECT_EQ(v.InfoString("Comments"), "");
    EXPECT_EQ(v.CompanyName(), "No CompanyName");
    EXPECT_EQ(v.Language(), "Čeština");
}

// A script that writes its argument count and arguments into a file beside it.
std::string writeRecorder(ShellSandbox& box, const std::string& relative, const std::string& marker) {
    std::string path = box.write(relative, "#!/bin/sh\necho \"$#:$1\" > \"" + marker + "\"\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST(Programs, StartedByFullPathWithOneArgument) {
    ShellSandbox box;
    std::string prog = writeRecorder(box, "prog/Kostrev.exe", box.root + "/kostrev.out");
    EXPECT_GT(RunProgram(prog, "/opt/ruxa/ruxa 1"), 0);
    EXPECT_EQ(test::waitForFile(box.root + "/kostrev.out"), "1:/opt/ruxa/ruxa 1\n");
    std::filesystem::remove(box.root + "/kostrev.out");
    EXPECT_GT(RunProgram(prog, ""), 0);
    EXPECT_EQ(test::waitForFile(box.root + "/kostrev.out"), "0:\n");
    EXPECT_EQ(RunProgram(box.root + "/missing", "x"), 0);

    glo().ProgramDir = box.programDir;
    std::filesystem::remove(box.root + "/kostrev.out");
    RunInformationPanel();
    EXPECT_EQ(test::waitForFile(box.root + "/kostrev.out"), "1:" + runningExecutable() + " 1\n");
}

TEST(Programs, FellingPercentProgramOnlyFromTheProgramFolder) {
    ShellSandbox box;
    ScriptedDialogs dialogs;
    glo().ProgramDir = box.programDir;
    // A program of that name in the current folder or on the search path is never started.
    writeRecorder(box, "DUVRAK", box.root + "/planted.out");
    RunFellingPercentProgram();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Nelze spustit program " + box.programDir + "DUVRAK"});

    writeRecorder(box, "prog/duvrak", box.root + "/duvrak.out");
    dialogs.events.clear();
    RunFellingPercentProgram();
    EXPECT_EQ(test::waitForFile(box.root + "/duvrak.out"), "0:\n");
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_FALSE(box.exists("planted.out"));
}

TEST(Help, ShowsTheHelpTextOrSaysThereIsNone) {
    ShellSandbox box;
    ScriptedDialogs dialogs;
    glo().ProgramDir = box.programDir;
    std::string shown;
    helpViewer() = [&](const std::string&, const std::string& text) { shown = text; };
    ShowHelpContents();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Soubor nápovědy " + box.programDir + "Ruxa.txt neexistuje."});
    box.write("prog/ruxa.TXT", "Nápověda\n");
    ShowHelpContents();
    EXPECT_EQ(shown, "Nápověda\n");
    helpViewer() = nullptr;
}

} // namespace
} // namespace ruxa
