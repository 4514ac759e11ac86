#pragma once
// Temporary folders, files and a clean shell state for the shell's tests.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "app/table_layer.h"
#include "framework/world.h"
#include "model/model_settings.h"
#include "platform/db/db.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/forest_unit_services.h"
#include "state/components.h"
#include "state/result_view_registry.h"
#include "state/services.h"
#include "state/shell_state.h"
#include "support/shared_state.h"

namespace ruxa::test {

// A fresh folder that becomes the current folder and the program folder for the test's lifetime;
// the shell state and its hooks are reset around it.
class ShellSandbox {
public:
    ShellSandbox() {
        char pattern[] = "/tmp/ruxa_app_XXXXXX";
        root = mkdtemp(pattern);
        oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(root);
        programDir = root + "/prog/";
        std::filesystem::create_directories(programDir);
        setProgramDir(programDir);
        // No per-user qev.ini of this machine is read.
        if (const char* xdg = std::getenv("XDG_DATA_HOME")) oldXdg = xdg;
        ::setenv("XDG_DATA_HOME", (root + "/user").c_str(), 1);
    }
    ~ShellSandbox() {
        // The state goes before its folders do (the test main resets it again after the test).
        resetSharedState();
        setProgramDir("");
        if (oldXdg)
            ::setenv("XDG_DATA_HOME", oldXdg->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        std::filesystem::current_path(oldCwd);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Writes a file below the root (folders created), content as given.
    std::string write(const std::string& relative, const std::string& content) const {
        std::string path = root + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(root + "/" + relative); }
    void mkdir(const std::string& relative) const {
        std::filesystem::create_directories(root + "/" + relative);
    }

    std::string root;
    std::string programDir;
    std::filesystem::path oldCwd;
    std::optional<std::string> oldXdg;
};

// Waits up to twenty seconds (a loaded machine) for a file that a started program writes.
inline std::string waitForFile(const std::string& path) {
    for (int i = 0; i < 2000; ++i) {
        if (auto text = tryReadFile(path); text && !text->empty() && text->back() == '\n') return *text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

// The result tables of a working folder, each with its records, one line a record ("|" after each
// value): what two runs are compared by (the files' headers differ from write to write).
inline std::map<std::string, std::string> resultTableRows(const std::string& work) {
    std::map<std::string, std::string> tables;
    for (const std::string& name : listFolder(work)) {
        if (!sameText(extractFileExt(name), ".DB")) continue;
        db::Table t("", joinPath(work, name));
        t.setReadOnly(true);
        t.open();
        std::string& rows = tables[name];
        for (t.first(); !t.eof(); t.next()) {
            for (int i = 0; i < t.fieldCount(); ++i) rows += t.fieldAt(i).asString() + "|";
            rows += "\n";
        }
    }
    return tables;
}

} // namespace ruxa::test
