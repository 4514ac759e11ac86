#pragma once
// A scratch folder per test with its own program folder and per-user data folder, the class
// registration, and writers of the small tables and files the data folders hold.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "sources/forest_unit.h"
#include "sources/known_sources.h"
#include "sources/load97.h"
#include "sources/load98.h"
#include "sources/progress_window.h"

namespace ruxa::testing {

namespace fs = std::filesystem;

// Records the progress windows that core code shows, for its lifetime: "caption|maximum|left|top"
// when one is shown, "progress N" for each step and "closed" when it goes.
class RecordedProgressWindows {
public:
    RecordedProgressWindows() {
        setProgressWindowMaker([this](const ProgressWindowRequest& r) -> std::unique_ptr<ProgressWindow> {
            log.push_back(r.caption + "|" + std::to_string(r.maximum) + "|" + std::to_string(r.left) + "|" +
                          std::to_string(r.top));
            return std::make_unique<Window>(log);
        });
    }
    ~RecordedProgressWindows() { setProgressWindowMaker(nullptr); }
    std::vector<std::string> log;

private:
    class Window : public ProgressWindow {
    public:
        explicit Window(std::vector<std::string>& log) : log_(log) {}
        ~Window() override { log_.push_back("closed"); }
        void SetProgress(int value) override { log_.push_back("progress " + std::to_string(value)); }

    private:
        std::vector<std::string>& log_;
    };
};

class SourcesTest : public ::testing::Test {
public:
    void SetUp() override {
        registerSourcesClasses();
        // Put back where an earlier test of the process took them off (detection asks them).
        registerFieldData97Loader();
        registerFieldData98Loader();
        root = fs::temp_directory_path() / ("ruxa_sources_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "prog");
        fs::create_directories(root / "user");
        setProgramDir((root / "prog").string());
        ::setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
    }
    void TearDown() override {
        setProgramDir("");
        std::error_code ec;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(root, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    std::string folder(const std::string& name) {
        fs::create_directories(root / name);
        return (root / name).string();
    }
    static void writeText(const std::string& dir, const std::string& name, const std::string& text) {
        std::ofstream(fs::path(dir) / name, std::ios::binary) << text;
    }
    // A table with the given fields and one row of texts (empty: no row).
    static void writeTable(const std::string& dir, const std::string& name,
                           const std::vector<FieldDef>& fields, const std::vector<std::string>& row = {}) {
        db::Table::createTable(dir, name, fields, 0);
        if (row.empty()) return;
        db::Table t(dir, name);
        t.open();
        t.append();
        for (size_t i = 0; i < row.size(); ++i) t.fieldAt(static_cast<int>(i)).setString(row[i]);
        t.post();
        t.close();
    }
    static FieldDef alpha(const std::string& name, int size = 20) { return {name, FieldType::Alpha, size}; }
    static FieldDef integer(const std::string& name) { return {name, FieldType::Long, 0}; }

    // A field-data folder: OST_POZ.DB, LHC.DB (with LHC_PN_PRO when 98) and ETAZ.DB.
    static void writeFieldData(const std::string& dir, bool v98, bool withPodilEt,
                               const std::string& code = "123") {
        writeTable(dir, "OST_POZ", {integer("ID")});
        std::vector<FieldDef> lhc = {alpha("LHC_KOD", 6), alpha("LHC_NAZ", 30)};
        std::vector<std::string> row = {code, "Lesy u Brna"};
        if (v98) {
            lhc.push_back(integer("LHC_PN_PRO"));
            row.push_back("1");
        }
        writeTable(dir, "LHC", lhc, row);
        std::vector<FieldDef> etaz = {integer("ID"), alpha("ETAZ", 2)};
        if (withPodilEt) etaz.push_back(integer("PODIL_ET"));
        writeTable(dir, "ETAZ", etaz);
    }

    fs::path root;
    ScriptedDialogs dialogs;
};

// The numbers of the compartments the forest unit's walk loads from a restart, in order; at most
// `steps` steps, so that a walk that does not end fails instead of hanging.
inline std::vector<int> walkedCompartments(TLesniCelek& unit, int steps = 100000) {
    std::vector<int> walked;
    unit.RestartLoading();
    for (int step = 0; step < steps; ++step) {
        if (TOddeleni* odd = unit.GetLHC()->GetOddeleni()) walked.push_back(odd->GetODD());
        if (unit.IsEndOfData()) break;
        unit.LoadNextCompartment(false);
    }
    return walked;
}

} // namespace ruxa::testing
