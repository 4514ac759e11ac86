// Element files: the names beside a file, loading with the "nn" sibling and the "BaUKL" wrapper,
// the failures, the backup rotation, a save that fails midway, and the sharing lock.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "codelists/environment_helpers.h"
#include "fixtures/temp_dir.h"
#include "framework/model_file_writer.h"
#include "framework/typed_values.h"
#include "model/element_files.h"
#include "model_test_classes.h"
#include "model_test_support.h"
#include "platform/dialogs.h"
#include "platform/file_lock.h"
#include "platform/ini_file.h"

namespace ruxa::testing {
namespace {

// Saves element sets to a temporary folder, loads them back and checks the files, the messages and
// the result. Sets made by dilecSet go to disk through SaveSetWithBackups, other elements through
// TSave; LoadElementFile brings them back, and codesOf turns the result into one comparable text.
// SharingLock builds on the same fixture and drives SetPouzeCteni against a lock file that names
// the computer holding the set for writing. ScriptedDialogs stands in for the user, recording
// messages and questions and supplying queued answers.
class ElementFiles : public ::testing::Test {
protected:
    void SetUp() override { registerModelTestClasses(); }

    // A sub-compartment set with the given codes.
    static std::unique_ptr<TTestDilecMN> dilecSet(std::initializer_list<const char*> codes) {
        auto set = std::make_unique<TTestDilecMN>();
        for (const char* code : codes) set->SetNovyPrvek(code);
        return set;
    }
    // Gives the class name and the names of the direct children, such as "TTestDilecMN: DIL 2 DIL
    // 3". A null pointer becomes "nil", so a failed load shows up as a differing text instead of a
    // crash. The pointer is only read, so callers may pass get() of a temporary.
    static std::string codesOf(const TOwnerEntity* loaded) {
        if (!loaded) return "nil";
        std::string out = loaded->ClassName() + ":";
        for (TElement* e : loaded->Elements()) out += " " + e->GetName();
        return out;
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are compared
        // as a whole list. That comparison also catches a leftover file.
        std::sort(names.begin(), names.end());
        return names;
    }

    ScriptedDialogs dialogs;
    TempDir dir;
};

TEST_F(ElementFiles, NamesBesideAFile) {
    // The names split at the last dot of the file name itself: "a.b.kdx" gives "a.bnn.kdx". A dot
    // in a folder, as in "LHP.2" or "data.x", does not count, so "/data.x/seznam" has no extension
    // and gets the suffix at its end. Both slashes separate folders.
    struct Case {
        const char* file;
        const char* sibling;
        const char* backup2;
        const char* lock;
    } cases[] = {
        {"a.KDX", "ann.KDX", "a2.KDX", "a.UZI"},
        {"C:\\LHP.2\\OddSezn.KDX", "C:\\LHP.2\\OddSeznnn.KDX", "C:\\LHP.2\\OddSezn2.KDX",
         "C:\\LHP.2\\OddSezn.UZI"},
        {"/data.x/seznam", "/data.x/seznamnn", "/data.x/seznam2", "/data.x/seznam.UZI"},
        {"a.b.kdx", "a.bnn.kdx", "a.b2.kdx", "a.b.UZI"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreferredSiblingName(c.file), c.sibling);
        EXPECT_EQ(BackupFileName(c.file, 2), c.backup2);
        EXPECT_EQ(LockFileName(c.file), c.lock);
    }
}

TEST_F(ElementFiles, LoadingPrefersTheNnSiblingAndUnwrapsBaUKL) {
    auto plain = dilecSet({"1"});
    auto preferred = dilecSet({"2", "3"});
    ASSERT_TRUE(SaveSetWithBackups(*plain, dir.file("OddSezn.KDX"), 0));
    ASSERT_TRUE(SaveSetWithBackups(*preferred, dir.file("OddSeznnn.KDX"), 0));
    // The plain name is asked for, yet the codes 2 and 3 come from the "nn" file beside it.
    EXPECT_EQ(codesOf(LoadElementFile(dir.file("OddSezn.KDX"), true).get()), "TTestDilecMN: DIL 2 DIL 3");

    TOwnerEntity wrapper;
    wrapper.SetName("BaUKL");
    // release() gives up the smart pointer's ownership; otherwise it would delete the child while
    // the wrapper still refers to it.
    wrapper.SetNextElement(dilecSet({"7"}).release());
    TSave save(dir.file("obal.KDX"));
    save.SetInput(&wrapper);
    save.Execute();
    std::unique_ptr<TOwnerEntity> unwrapped = LoadElementFile(dir.file("obal.KDX"), true);
    EXPECT_EQ(codesOf(unwrapped.get()), "TTestDilecMN: DIL 7");
    // The child must have left the wrapper completely: with no owner remaining, the returned
    // unique_ptr is the one holder.
    EXPECT_EQ(unwrapped->GetOwnersCount(), 0);
    // Only the exact name is a wrapper.
    wrapper.SetName("baukl");
    // The same TSave still points at the wrapper, so running it again rewrites the file with the
    // new name.
    save.Execute();
    EXPECT_EQ(codesOf(LoadElementFile(dir.file("obal.KDX"), true).get()), "TOwnerEntity: TTestDilecMN");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(ElementFiles, LoadFailuresAreMessagesAndNil) {
    // Saved properly, but its root is a single value and not a set, which leads to the third kind
    // of failure.
    TStringElement value("x");
    TSave save(dir.file("hodnota.KDX"));
    save.SetInput(&value);
    save.Execute();
    dir.write("poskozeny.KDX", "KDX0 to neni");
    dir.write("text.KDX", "obyčejný text");
    struct Case {
        const char* file;
        // Governs the message for a missing file alone. Damaged files and files of the wrong kind
        // are reported even when this is false.
        bool report;
        const char* message; // after the quoted file name; empty: none
    } cases[] = {
        {"chybi.KDX", true, " neexistuje."},
        {"chybi.KDX", false, ""},
        {"poskozeny.KDX", false, " nejde načíst jako Kdx."},
        {"text.KDX", false, " nejde načíst jako Kdx."},
        {"hodnota.KDX", false, " neobsahuje TOwnerEntity."},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case, so messages of earlier cases do not mix in.
        ScriptedDialogs local;
        EXPECT_EQ(LoadElementFile(dir.file(c.file), c.report), nullptr) << c.file;
        std::vector<std::string> expected;
        // With an empty message the expected list stays empty, and the comparison then demands
        // that nothing at all was reported.
        if (*c.message) expected.push_back("Soubor \"" + dir.file(c.file) + "\"" + c.message);
        EXPECT_EQ(local.texts(), expected) << c.file;
    }
}

TEST_F(ElementFiles, BackupsRotateBehindTheNewFile) {
    dir.write("a.KDX", "A0");
    dir.write("a1.KDX", "A1");
    dir.write("a2.KDX", "A2");
    auto set = dilecSet({"5"});
    // With three backups each content moves up one number: A0 goes to a1, A1 to a2 and A2 to a3,
    // while the new set takes a.KDX.
    ASSERT_TRUE(SaveSetWithBackups(*set, dir.file("a.KDX"), 3));
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"a.KDX", "a1.KDX", "a2.KDX", "a3.KDX"}));
    EXPECT_EQ(slurp(dir.file("a1.KDX")), "A0");
    EXPECT_EQ(slurp(dir.file("a2.KDX")), "A1");
    EXPECT_EQ(slurp(dir.file("a3.KDX")), "A2");
    EXPECT_EQ(codesOf(LoadElementFile(dir.file("a.KDX"), true).get()), "TTestDilecMN: DIL 5");
    // The oldest is overwritten; without backups the file alone is replaced.
    ASSERT_TRUE(SaveSetWithBackups(*dilecSet({"6"}), dir.file("a.KDX"), 3));
    // After the second save the former A2 is gone, A1 has reached a3, and the set with code 5 is
    // now the newest backup.
    EXPECT_EQ(slurp(dir.file("a3.KDX")), "A1");
    EXPECT_EQ(codesOf(LoadElementFile(dir.file("a1.KDX"), true).get()), "TTestDilecMN: DIL 5");
    ASSERT_TRUE(SaveSetWithBackups(*dilecSet({"7"}), dir.file("a.KDX"), 0));
    EXPECT_EQ(codesOf(LoadElementFile(dir.file("a1.KDX"), true).get()), "TTestDilecMN: DIL 5");
    EXPECT_EQ(codesOf(LoadElementFile(dir.file("a.KDX"), true).get()), "TTestDilecMN: DIL 7");
    // A missing folder is made.
    ASSERT_TRUE(SaveSetWithBackups(*set, dir.file("nova/dalsi/b.KDX"), 1));
    EXPECT_EQ(codesOf(LoadElementFile(dir.file("nova/dalsi/b.KDX"), true).get()), "TTestDilecMN: DIL 5");
    EXPECT_TRUE(dialogs.texts().empty());
}

// While alive, a file can grow to `bytes` only; a longer write fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process when a file exceeds the limit. Once it is
        // ignored, the write returns an error that the saving code can handle.
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        // Just the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        // Put back after the limit is lifted, so no write can hit the limit while the signal would
        // again end the process.
        std::signal(SIGXFSZ, old_);
    }

private:
    rlimit saved_{};
    void (*old_)(int) = nullptr;
};

TEST_F(ElementFiles, ASaveThatFailsMidwayLeavesTheOldFileAndBackups) {
    auto old = dilecSet({"1"});
    std::vector<std::string> codes;
    for (int i = 0; i < 400; ++i) codes.push_back(std::to_string(i));
    auto big = std::make_unique<TTestDilecMN>();
    for (const std::string& c : codes) big->SetNovyPrvek(c);
    // Saved once without a limit to learn the full size, then removed so that it does not appear
    // in the folder listings below.
    ASSERT_TRUE(SaveSetWithBackups(*big, dir.file("mira.KDX"), 0));
    const auto fullSize = std::filesystem::file_size(dir.file("mira.KDX"));
    std::filesystem::remove(dir.file("mira.KDX"));

    // Runs both ways of saving, plain replacement and rotation; in neither may a1 change before
    // the new content is completely written.
    for (int backups : {0, 2}) {
        ScriptedDialogs local;
        ASSERT_TRUE(SaveSetWithBackups(*old, dir.file("a.KDX"), 0));
        dir.write("a1.KDX", "A1");
        bool saved;
        {
            // Half the size makes the write stop partway. The limit holds for the whole process,
            // so the inner block ends it before the checks below run.
            FileSizeLimit limit(fullSize / 2);
            saved = SaveSetWithBackups(*big, dir.file("a.KDX"), backups);
        }
        EXPECT_FALSE(saved) << backups;
        EXPECT_EQ(local.texts(),
                  std::vector<std::string>{"Chyba při ukládání do bloku \"" + dir.file("a.KDX") + "\"  č.6"});
        EXPECT_EQ(codesOf(LoadElementFile(dir.file("a.KDX"), true).get()), "TTestDilecMN: DIL 1") << backups;
        EXPECT_EQ(slurp(dir.file("a1.KDX")), "A1") << backups;
        // The exact listing also shows that no partly written file and no a2 is left behind.
        EXPECT_EQ(filesInDir(), (std::vector<std::string>{"a.KDX", "a1.KDX"})) << backups;
    }
}

// ---- The sharing lock ----

class SharingLock : public ElementFiles {
protected:
    void SetUp() override {
        // The override replaces the base SetUp, so without this call the model classes would not
        // be registered.
        ElementFiles::SetUp();
        set.AdresaKdxu = dir.file("zdroje.KDX");
        set.KontrolovatSdileni = true;
        // Has to match the name derived from AdresaKdxu, the same path with its extension replaced
        // by UZI.
        lockFile = dir.file("zdroje.UZI");
    }
    // Replaces the whole lock file by hand, which plays the part of another computer or presets
    // this one's own lock.
    void writeHolder(const std::string& name) {
        dir.write("zdroje.UZI", "[Sdileni]\r\nPrave_uziva=" + name + "\r\n");
    }
    TTestDilecMN set;
    std::string lockFile;
    const std::string me = GetComputerNameText();
};

TEST_F(SharingLock, AnotherComputersLockAsksAndNoLeavesItAlone) {
    writeHolder("JINY-POCITAC");
    const std::string before = slurp(lockFile);
    // No answer is queued here, and the scripted dialog then counts as a "no".
    set.SetPouzeCteni(false);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    // Refers into the recorder's list, so it is used up before the next question is asked, which
    // may move the list's elements.
    const QuestionRequest& q = dialogs.questions[0];
    EXPECT_EQ(q.lines[0], "Soubor \"" + set.AdresaKdxu + "\"");
    EXPECT_EQ(q.lines[1], "je uživatelem \"JINY-POCITAC\" již otevřen pro zápis.");
    EXPECT_EQ(q.lines[2], "Pokud jej přepišete, nemusí se zapsat některé změny. Chcete přesto zapsat?");
    // Refusing leaves the set read-only although writing was asked for.
    EXPECT_TRUE(set.GetPouzeCteni());
    EXPECT_EQ(slurp(lockFile), before);

    // "Ano" takes the lock over.
    dialogs.questionAnswers.push_back({true, false});
    set.SetPouzeCteni(false);
    EXPECT_FALSE(set.GetPouzeCteni());
    EXPECT_EQ(ReadLockHolder(lockFile), me);
}

TEST_F(SharingLock, TakingAndGivingBack) {
    set.SetPouzeCteni(false);
    EXPECT_FALSE(set.GetPouzeCteni());
    EXPECT_EQ(ReadLockHolder(lockFile), me);
    set.SetPouzeCteni(true);
    EXPECT_TRUE(set.GetPouzeCteni());
    // Giving back keeps the lock file and writes "nikdo" as its holder.
    EXPECT_EQ(ReadLockHolder(lockFile), "nikdo");
    // This computer's own lock is taken again without a question.
    writeHolder(me);
    set.SetPouzeCteni(false);
    EXPECT_FALSE(set.GetPouzeCteni());
    // Another computer took it since: giving back leaves its name.
    writeHolder("JINY-POCITAC");
    set.SetPouzeCteni(true);
    EXPECT_TRUE(set.GetPouzeCteni());
    EXPECT_EQ(ReadLockHolder(lockFile), "JINY-POCITAC");
    // Covers all the steps above: neither taking the own lock again nor giving back a lost one
    // asks or reports.
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(dialogs.texts().empty());

    // Without the sharing check no lock file is touched.
    TTestDilecMN unchecked;
    unchecked.AdresaKdxu = dir.file("jiny.KDX");
    // Both directions run through the published property, so neither giving back nor taking may
    // create the lock file.
    unchecked.SetPropertyAsBoolean("PouzeCteni", true);
    unchecked.SetPropertyAsBoolean("PouzeCteni", false);
    EXPECT_FALSE(unchecked.GetPouzeCteni());
    EXPECT_FALSE(std::filesystem::exists(dir.file("jiny.UZI")));
}

TEST_F(SharingLock, AnUnwritableLockFileIsReportedAndTheStateStays) {
    // The folder "neni" does not exist, so the lock file cannot be written.
    set.AdresaKdxu = dir.file("neni/zdroje.KDX");
    set.SetPouzeCteni(false);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{" chyba v TLesniMnozina.SetPouzeCteni chy=5a",
                                                         "AO=" + set.AdresaKdxu, "historie=h"}));
    EXPECT_FALSE(set.GetPouzeCteni());
}

TEST_F(SharingLock, TheCheckWaitsForTheFilesOsLock) {
    // The lock starts out free, so a check that read the file before waiting would take it without
    // a question.
    writeHolder("nikdo");
    // Another copy of the program in its read-check-write.
    auto held = FileLock::acquire(lockFile, FileLock::Range::Changes, FileLock::Mode::Exclusive,
                                  std::chrono::milliseconds(0));
    // Checked before the thread starts, because leaving the test with an unjoined thread would end
    // the program.
    ASSERT_TRUE(held && held->held());
    std::atomic<bool> done{false};
    // SetPouzeCteni blocks while the OS lock is held, so it needs a thread of its own; this thread
    // goes on to change the file and release the lock.
    std::thread writer([&] {
        set.SetPouzeCteni(false);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done);
    // Meanwhile another computer takes the lock (the file is replaced, as every rewrite does).
    IniFile(lockFile).writeString("Sdileni", "Prave_uziva", "JINY-POCITAC");
    // Must come before join, otherwise both threads would wait for each other.
    held.reset();
    writer.join();
    EXPECT_TRUE(done);
    // One question proves that the holder was read after the wait: the old "nikdo" would have
    // raised none.
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(set.GetPouzeCteni());
    EXPECT_EQ(ReadLockHolder(lockFile), "JINY-POCITAC");
}

} // namespace
} // namespace ruxa::testing
