// The one box of a computation run on units of field data and of exchange-standard files that give
// many notes of one kind (a rotation below 1 in each of a dozen storeys), started as the program
// starts a unit and computed from the main menu: what was not stored, loaded, counted or written is named in
// it whatever that count, before the frequent kind, which is listed with its count.

#include <gtest/gtest.h>

#include <QApplication>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <sstream>

#include "app/forms/main_window.h"
#include "app/forms/shell_windows.h"
#include "app_test_support.h"
#include "compute/computation_ports.h"
#include "compute/compute_messages.h"
#include "every_kind_support.h"
#include "forms_application.h"
#include "generators/field_data_generator.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/file_rewrite.h"
#include "platform/platform_messages.h"
#include "platform/text.h"
#include "shell_wiring.h"
#include "sources/load_messages.h"
#include "sources/sources_messages.h"
#include "state/shell_state.h"

namespace ruxa {
namespace {

namespace fs = std::filesystem;

// A dozen storeys of rotation 0 in compartment 1, each told once by the run.
constexpr int kBadRotations = 12;
std::string unitWithBadRotations(const std::string& more) {
    std::string d = "lhc LHC_KOD=604 LHC_NAZ=Les LHP_OD=1.1.2027 LHP_DO=31.12.2036\n"
                    "odd 1\n  dil a\n    por 1\n";
    for (int g = 1; g <= kBadRotations; ++g)
        d += "      psk " + std::to_string(g) +
             " PSK_P=1\n        etaz 1 ETAZ_PP=1 ETAZ_PS=1 VEK=60 OBMYTI=0\n          drevina SM ZAST=100\n";
    return d + more + "cis CIS_DREV CKOD=SM POPIS_CS=smrk NKOD=1 CISLO_SLHP=1\n";
}

// Compartment 2 of one stand group holding `storey` (its storey and species rows); `group` adds to
// the stand group's line.
std::string compartment2(const std::string& storey, const std::string& group = "") {
    return "odd 2\n  dil a\n    por 1\n      psk 1 PSK_P=1" + group + "\n" + storey;
}
const std::string kStorey = "        etaz 1 ETAZ_PP=1 ETAZ_PS=1 VEK=60 OBMYTI=100\n";

// An exchange-standard folder of the same dozen storeys and a record without its compartment number.
void writeExchangeWithBadRotations(const std::string& dir) {
    std::vector<testing::ExchangeRow> rows;
    for (int por = 1; por <= kBadRotations; ++por)
        rows.push_back({"1", "a", std::to_string(por), "1", "1", "1", "60", "25", "0", "SM", "100"});
    rows.push_back({"", "b", "1", "1", "1", "1", "60", "25", "100", "SM", "100"});
    fs::create_directories(dir);
    testing::writeBytes(
        dir, "PP.FST",
        testing::exchangeDataFile(
            {"ODD", "DIL", "POR", "PSK", "PSK_P", "ETAZ", "VEK", "HS", "OBMYTI", "DR_ZKR", "ZAST"}, rows));
    testing::writeBytes(dir, "JP.FST", testing::exchangeDataFile({"ODD", "DIL", "JP"}, {}));
}

// Stands in for the documents of the run; after them the run writes the header back and records
// the unit, and the next rename of a file (the header's, once an earlier run added its column LHO)
// fails on a full disk.
struct FullDiskAtTheHeader : ComputationExport {
    void CloseXlsForm() override {}
    void BuildRtfReports(const std::string&, const std::string&, const std::string&) override {
        file_faults::failNth(file_faults::Op::Rename, 1, ENOSPC);
    }
};

std::vector<std::string> linesOf(const std::string& box) {
    std::istringstream in(box);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(RunBox, NamesWhatWasNotStoredLoadedOrCountedBeforeAFrequentKindOfNote) {
    testing::application();
    struct Disarm {
        ~Disarm() {
            file_faults::reset();
            setComputationExport(nullptr);
            glo().Options.CBDoRTF = false;
        }
    } disarm;
    struct Case {
        const char* name;
        std::string more; // the unit's description after compartment 1
        std::string told; // a line of the run's box that holds this
        bool fullDisk = false;
        bool exchange = false; // the exchange-standard folder instead of field data
    };
    const Case cases[] = {
        {"a value refused", compartment2(kStorey + "          drevina SM ZAST=250\n"),
         ": hodnota je mimo rozsah svého údaje, není načtena: ZAST „250“"},
        {"a stand group repeated in its stand",
         compartment2(kStorey + "          drevina SM ZAST=100\n      psk 1 PSK_P=1\n" + kStorey +
                      "          drevina SM ZAST=100\n"),
         " vyskytuje se duplicitní"},
        {"a species the code list lacks", compartment2(kStorey + "          drevina XX ZAST=100\n"),
         compute_messages::UnknownSpecies({"XX"})},
        {"a species group out of range", compartment2(kStorey + "          drevina QQ ZAST=100\n"),
         "mají tyto řádky skupinu dřevin mimo rozsah 1 až 26"},
        {"a cadastral code cut",
         compartment2(kStorey + "          drevina SM ZAST=100\n", " KU_KOD=1234567890"),
         compute_messages::CadastreCodeCut(1234567890, "123456789")},
        {"a record loaded into compartment 0 of an exchange-standard folder", "",
         ": číslo oddělení (ODD) je prázdné, záznam se načte do oddělení 0.", false, true},
        {"the header not written back", "",
         sources_messages::HeaderTotalsNotWritten(
             platform_messages::TableNotWritten("LHC.DB", platform_messages::DiskFull())),
         true},
    };
    FullDiskAtTheHeader fullDisk;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ShellSandbox box;
        // The program's species code list gives QQ a group that table 3 has no row for.
        test::writeSampleProgramFolder(box, "cis CIS_DREV CKOD=QQ POPIS_CS=qq NKOD=97 CISLO_SLHP=30\n");
        const std::string dir = box.root + "/unit";
        if (c.exchange) {
            writeExchangeWithBadRotations(dir);
        } else {
            testing::writeFieldDataSet(testing::parseFieldDataDescription(unitWithBadRotations(c.more),
                                                                          testing::FieldDataStructure::V98),
                                       dir);
            for (const auto& e : fs::directory_iterator(box.programDir + "ukazka/DATA/PHS"))
                if (e.path().extension() == ".Kdx")
                    fs::copy_file(e.path(), fs::path(dir) / "DATA/PHS" / e.path().filename());
        }
        ScriptedDialogs dialogs;
        test::wireShellAsTheProgramDoes();
        glo().DataDir = upperCase(c.exchange ? dir : dir + "/DATA/ZDROJ");
        std::unique_ptr<ShellWindows> windows = CreateShellWindows();
        ASSERT_TRUE(windows->mainWindow->FormShow()) << ::testing::PrintToString(dialogs.texts());
        auto compute = [&] {
            dialogs.events.clear();
            windows->mainWindow->menuItem(QStringLiteral("Tabulka11"))->trigger();
            QApplication::processEvents();
        };
        const std::string tables = dir + "/DATA/ZDROJ";
        if (c.fullDisk) {
            compute();
            // Another program's totals, which the failed write-back must leave in memory as well.
            test::rewriteAsAnotherProgram(tables, "LHC.DB",
                                          [](db::Table& t) { t.field("TEZ_PROC").setInteger(1); });
            setComputationExport(&fullDisk);
            glo().Options.CBDoRTF = true;
        }
        compute();
        file_faults::reset();
        setComputationExport(nullptr);
        glo().Options.CBDoRTF = false;
        if (c.fullDisk) {
            EXPECT_EQ(test::storedRecord(tables, "LHC.DB")["TEZ_PROC"], "1");
            EXPECT_EQ(glo().ForestUnit->GetLHC().TEZ_PROC, 1);
        }

        EXPECT_EQ(dialogs.texts().size(), 1u) << ::testing::PrintToString(dialogs.texts());
        const std::vector<std::string> lines = linesOf(dialogs.lastText());
        // The fault's line, then the first rotation notes with the count of them all.
        size_t told = 0, rotation = 0;
        while (told < lines.size() && lines[told].find(c.told) == std::string::npos) ++told;
        while (rotation < lines.size() && lines[rotation].rfind("V etáži ", 0) != 0) ++rotation;
        EXPECT_LT(told, rotation) << dialogs.lastText();
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             sources_messages::KindListedInPart(kBadRotations, LoadMessages::kPlaces)),
                  1)
            << dialogs.lastText();
        // The box does not grow with the notes of a kind.
        EXPECT_LE(lines.size(), 12u) << dialogs.lastText();
        test::closeShell(windows);
    }
}

} // namespace
} // namespace ruxa
