#pragma once
// The export run's test frame: a working folder with the result and list tables of a small unit
// (tables 0 to 7, the list tables, and a tending list of 2 + 3 storeys), the templates of the
// build, and progress boxes that record what the run shows and can cancel at a given text.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "export/word_export.h"
#include "fixtures/header_only_unit.h"
#include "fixtures/result_tables_fixture.h"
#include "platform/dialogs.h"
#include "views/computed_check.h"
#include "views/views_test_support.h"

namespace ruxa {

// Records what the run puts into its progress boxes; can cancel when a text appears.
struct RecordedBoxes {
    std::vector<std::string> lines;
    std::string cancelAt;
};

class RecordingBox : public WordProgressBox {
public:
    explicit RecordingBox(RecordedBoxes& r) : r_(r) { r_.lines.push_back("box"); }
    void setLabel1(const std::string& t) override { r_.lines.push_back("1: " + t); }
    void setLabel2(const std::string& t) override {
        r_.lines.push_back("2: " + t);
        if (!r_.cancelAt.empty() && t == r_.cancelAt) WordExportCancelled = true;
    }
    void show() override { r_.lines.push_back("show"); }
    void close() override { r_.lines.push_back("close"); }

private:
    RecordedBoxes& r_;
};

class WordExportRun : public ::testing::Test {
protected:
    void SetUp() override {
        WordExportCancelled = false; // a cancelled run leaves it set
        glo().ProgramDir = RUXA_TEMPLATE_DIR;
        for (const char* f : {"export_tables.txt", "list_tables.txt", "export_tables26.txt"})
            testing::writeResultFixtureFile(box.work,
                                            std::string(RUXA_SOURCE_DIR) + "/tests/fixtures/results/" + f);
        setForestUnitFactory(
            [this] { return std::make_unique<testing::HeaderOnlyUnit>(unitCalls, 61000, 45000, 16000); });
        // The run's check loads the computed unit that the writers take their headers from.
        ASSERT_TRUE(IsTable1Computed());
    }

    WordProgressFactory recorder() {
        return [this] { return std::make_unique<RecordingBox>(boxes); };
    }
    std::set<std::string> documentsWritten() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(box.work))
            if (e.path().extension() == ".docx") names.insert(e.path().filename().string());
        return names;
    }
    std::string doc(const std::string& name) const { return box.work + name; }

    testing::ViewsSandbox box;
    ScriptedDialogs dialogs;
    RecordedBoxes boxes;
    std::vector<std::string> unitCalls;
    WordExport run;
};

} // namespace ruxa
