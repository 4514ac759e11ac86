#pragma once
// What the tests of runs on a unit of each kind share: the program started on the case's unit beside
// the sample's program folder, what a computation from its main menu gave (its boxes, the unit it
// recorded, its result tables), and a file of the unit's folder spoilt and mended again.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/forms/main_window.h"
#include "app/forms/shell_windows.h"
#include "app_test_support.h"
#include "every_kind_support.h"
#include "fixtures/ciselnik_fixture.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "shell_wiring.h"
#include "state/shell_state.h"

namespace ruxa::test {

// A started program of the case's unit (the sample's when `write` is nil) beside the sample's
// program folder; `beforeStart` spoils the unit's folder before the program starts, `wired` sets
// what the test answers in place of the program's windows.
struct Started {
    Started(const std::function<std::string(const std::string&)>& write,
            const std::function<void(const std::string&)>& beforeStart = nullptr,
            const std::function<void()>& wired = nullptr) {
        const std::string sample = writeSampleProgramFolder(box);
        source = write ? write(box.root + "/unit") : sample;
        if (beforeStart) beforeStart(source);
        wireShellAsTheProgramDoes();
        if (wired) wired();
        glo().DataDir = source;
        windows = CreateShellWindows();
        started = windows->mainWindow->FormShow();
    }
    ~Started() { closeShell(windows); }
    // A computation from the main menu: the messages it gave.
    std::vector<std::string> compute() { return openView(*windows->mainWindow, "Tabulka11", dialogs); }
    std::string work() const { return resolvePath(glo().WorkDir).value_or(""); }
    static std::string recorded() { return IniFile(RuxaIniPath()).readString("Vypoctene LHC", "A1_LHC_KOD"); }

    ShellSandbox box;
    ScriptedDialogs dialogs;
    std::string source; // the unit's folder
    std::unique_ptr<ShellWindows> windows;
    bool started = false;
};

// What a run gave: its messages, the unit it recorded and its result tables.
struct RunResult {
    std::vector<std::string> told;
    std::string recorded;
    std::map<std::string, std::string> tables;
};

inline void expectSameRun(const RunResult& run, const RunResult& fresh) {
    EXPECT_EQ(run.told, fresh.told);
    EXPECT_EQ(run.recorded, fresh.recorded);
    EXPECT_EQ(run.tables.size(), fresh.tables.size());
    for (const auto& [name, rows] : fresh.tables) {
        const auto it = run.tables.find(name);
        EXPECT_TRUE(it != run.tables.end() && it->second == rows) << name;
    }
}

// Spoils a file of the unit's folder and mends it again; what it kept of the file lives with it.
struct Spoil {
    std::function<void(const std::string&)> spoil, mend;
};

inline std::string pathIn(const std::string& dir, const char* file) {
    return resolvePath(joinPath(dir, file)).value_or(joinPath(dir, file));
}

// The file's bytes changed by `change` (nil: the file removed), put back as they were.
inline Spoil rewritten(const char* file, std::function<void(std::string&)> change) {
    auto kept = std::make_shared<std::string>();
    return {[=](const std::string& dir) {
                const std::string path = pathIn(dir, file);
                *kept = readFile(path);
                if (!change) {
                    std::filesystem::remove(path);
                    return;
                }
                std::string bytes = *kept;
                change(bytes);
                testing::writeBytes(dir, extractFileName(path), bytes);
            },
            [=](const std::string& dir) { testing::writeBytes(dir, file, *kept); }};
}

} // namespace ruxa::test
