// Damaged exchange-standard folders and plan records, started as the program starts a unit (the
// data folder spelt upper-cased, as the shell spells it) and computed from the main menu: what the
// start's box and the run's box tell, and which rows the unit then holds. No damage ends the
// program or the run, and a file or record that is not loaded is told at the head of its box.

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "app/forms/main_window.h"
#include "app/forms/shell_windows.h"
#include "app/start_up.h"
#include "app_test_support.h"
#include "every_kind_support.h"
#include "fixtures/plan_record_files.h"
#include "forms_application.h"
#include "generators/exchange_file_generator.h"
#include "import/exchange_reader.h"
#include "import/import_messages.h"
#include "model/storey_rows.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"
#include "shell_wiring.h"
#include "state/shell_state.h"

namespace ruxa {
namespace {

namespace fs = std::filesystem;
namespace msg = import_messages;
using testing::exchangeDataFile;
using testing::ExchangeRow;
using testing::writeBytes;

std::vector<std::string> linesOf(const std::string& box) {
    std::istringstream in(box);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The rows of the loaded compartments: "<ODD>:" then each storey ("|"), species row, afforestation
// row (with its area) and damage row (with its stored degree) in the order of the tree.
void rowsOf(const TElement& e, std::string& out) {
    if (dynamic_cast<const TEtaz*>(&e)) out += " |";
    if (auto* d = dynamic_cast<const TDrevina*>(&e)) out += " " + d->GetDR_ZKR();
    if (auto* z = dynamic_cast<const TZalesneni*>(&e))
        out += " zal " + z->GetZAL_DR() + "/" + FloatToStr(z->ZAL_P);
    if (auto* p = dynamic_cast<const TPoskozeni*>(&e)) out += " r" + std::to_string(p->POSKOZ_R);
    if (auto* entity = dynamic_cast<const TEntity*>(&e))
        for (const TElement* child : entity->Elements()) rowsOf(*child, out);
}
std::string loadedRows(TLesniCelek& unit) {
    std::string out;
    auto current = [&] {
        if (TOddeleni* c = unit.GetLHC()->GetOddeleni()) {
            out += (out.empty() ? "" : "; ") + std::to_string(c->GetODD()) + ":";
            rowsOf(*c, out);
        }
    };
    ScriptedDialogs quiet;
    unit.LoadFirstCompartment();
    current();
    for (int i = 0; i < 20 && !unit.IsEndOfData(); ++i) {
        unit.LoadNextCompartment(false);
        current();
    }
    return out;
}

// What a box holds: its lines after the head; `lead`, when set, stands first.
struct Box {
    std::string lead;                     // the first line (the only one of a box of one message)
    std::vector<std::string> others = {}; // further lines it must hold
};

struct Case {
    const char* name;
    int kind;
    std::function<void(const std::string&)> write;
    Box atStart, byRun;
    std::string rows;
};

const std::vector<std::string> kStandColumns = {"ODD",   "DIL",    "POR",  "PSK",      "PSK_P",
                                                "ETAZ",  "VEK",    "HS",   "OBMYTI",   "ZAL_DR",
                                                "ZAL_P", "DR_ZKR", "ZAST", "POSKOZ_D", "POSKOZ_R"};
// A stand record of compartment `odd`: a species row, or (species empty) an afforestation.
ExchangeRow standRow(const std::string& odd, const std::string& por, const std::string& species,
                     const std::string& afforested = "", const std::string& area = "",
                     const std::string& damages = "", const std::string& degrees = "") {
    return {odd,
            "a",
            por,
            "1",
            "2",
            "1",
            species.empty() ? "0" : "80",
            "25",
            "120",
            afforested,
            area,
            species,
            species.empty() ? "" : "100",
            damages,
            degrees};
}
// The line of a stand record in PP.FST (the header's lines before it).
int standLine(int record) {
    return 5 + static_cast<int>(kStandColumns.size()) + record;
}

void writeExchange97(const std::string& dir, const std::vector<ExchangeRow>& rows) {
    fs::create_directories(dir);
    writeBytes(dir, "PP.FST", exchangeDataFile(kStandColumns, rows));
    writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "JP"}, {}));
}

// An IS 98 folder of two stands whose code lists hold `codeList`.
void writeExchange98(const std::string& dir, const std::string& codeList, const std::string& bzl) {
    fs::create_directories(dir);
    writeBytes(dir, "PP.FST",
               exchangeDataFile(kStandColumns, {standRow("1", "1", "SM"), standRow("2", "1", "BK")}));
    writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "POR", "JP"}, {}));
    writeBytes(dir, "KATALOG.FST", "1998\r\n");
    writeBytes(dir, "LHC.FST",
               exchangeDataFile({"LHC_KOD", "LHC_NAZ", "LHP_OD", "LHP_DO"},
                                {{"123", "Lesy", "1.1.2022", "31.12.2031"}}));
    // The lists that the program's own code lists leave empty are read from the folder.
    for (const char* list : {"Cis_051.FST", "Cis_052.FST", "Cis_053.FST", "Cis_054.FST", "Cis_055.FST"})
        writeBytes(dir, list, codeList);
    writeBytes(dir, "BZL.FST", bzl);
}

// A data file's header announcing `count` columns and naming `names` of them.
std::string announcedColumns(const std::string& count, int names) {
    std::string bytes = ";\r\n$\r\n" + count + "\r\n";
    for (int i = 0; i < names; ++i) bytes += "A\r\n";
    return bytes + "0\r\n";
}

std::string planRecord(const std::string& d7, const std::string& group, const std::string& species) {
    return testing::planRecordLine(test::unit12345Record(d7, group, species));
}

void writePlanRecords(const std::string& dir, const std::string& records) {
    fs::create_directories(dir);
    writeBytes(dir, "12345.01V", records);
    test::writeUnitList12345();
}

std::vector<Case> cases() {
    // Twenty-two records of a code list that end at a separator, not at their line end.
    std::string codeList = "HS\r\n2\r\nCISLO_HS\r\nNAZEV_HS\r\n;\r\n22\r\n";
    for (int i = 0; i < 22; ++i) codeList += std::to_string(100 + i) + ";Zivne;\r\n";
    const std::string cutStand =
        exchangeDataFile(kStandColumns, {standRow("1", "1", "SM"), standRow("1", "2", "BK")});
    const std::string cutAfterFour = cutStand.substr(0, cutStand.rfind("\r\n1;a;2;1;2;") + 10);
    return {
        {"an afforestation area out of range in the first compartment",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {standRow("1", "1", "", "SM$BK", "6E63"), standRow("2", "1", "SM")});
         },
         {msg::ValuesOutOfRange("PP.FST", standLine(0), "ZAL_P „6E63“")},
         {{}, {msg::ValuesOutOfRange("PP.FST", standLine(0), "ZAL_P „6E63“")}},
         "1: | zal SM/0 zal BK/0; 2: | SM"},
        {"an afforestation area of twenty digits in a later compartment",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(
                 dir, {standRow("1", "1", "SM"), standRow("2", "1", "", "SM$BK", "12345678901234567890")});
         },
         {},
         {{}, {msg::ValuesOutOfRange("PP.FST", standLine(1), "ZAL_P „12345678901234567890“")}},
         "1: | SM; 2: | zal SM/0 zal BK/0"},
        {"a stand data file whose column count is no number, behind bad code-list lines",
         DataKindExchange2,
         [codeList](const std::string& dir) {
             writeExchange98(dir, codeList, ";\r\n$\r\nx\r\nODD\r\nBZL\r\n0\r\n");
         },
         {msg::DataFileNotLoaded("BZL.FST", msg::ColumnCountNotPositive("x")), {msg::BadLineLength("Zivne")}},
         {msg::DataFileNotLoaded("BZL.FST", msg::ColumnCountNotPositive("x")), {}},
         "1: | SM; 2: | BK"},
        {"a non-forest file naming more columns than a file may have",
         DataKindExchange2,
         [](const std::string& dir) { writeExchange98(dir, "", announcedColumns("1001", 1001)); },
         {msg::DataFileNotLoaded("BZL.FST", msg::TooManyColumns(1001, kExchangeMaxColumns))},
         {msg::DataFileNotLoaded("BZL.FST", msg::TooManyColumns(1001, kExchangeMaxColumns))},
         "1: | SM; 2: | BK"},
        {"a non-forest file announcing twenty million columns",
         DataKindExchange2,
         [](const std::string& dir) { writeExchange98(dir, "", announcedColumns("20000000", 3)); },
         {msg::DataFileNotLoaded("BZL.FST", msg::TooManyColumns(20000000, kExchangeMaxColumns))},
         {msg::DataFileNotLoaded("BZL.FST", msg::TooManyColumns(20000000, kExchangeMaxColumns))},
         "1: | SM; 2: | BK"},
        {"a stand file cut after four values of its last record",
         DataKindExchange1,
         [cutAfterFour](const std::string& dir) {
             writeExchange97(dir, {});
             writeBytes(dir, "PP.FST", cutAfterFour);
         },
         {msg::CutLastRecord("PP.FST", standLine(1), 4, static_cast<int>(kStandColumns.size()), false)},
         {msg::CutLastRecord("PP.FST", standLine(1), 4, static_cast<int>(kStandColumns.size()), false)},
         "1: | SM"},
        {"an empty compartment number in the first stand record",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {standRow("", "1", "SM"), standRow("1", "1", "BK")});
         },
         {msg::CompartmentNumberEmpty("PP.FST", standLine(0))},
         {msg::CompartmentNumberEmpty("PP.FST", standLine(0))},
         "0: | SM; 1: | BK"},
        {"a damage degree that is no number beside a readable one",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {standRow("1", "1", "SM", "", "", "1$2", "3$x")});
         },
         {msg::DamageDegreeFailed("3$x")},
         {msg::DamageDegreeFailed("3$x")},
         "1: | SM r30 r0"},
        {"plan records whose last line is cut before the compartment number",
         DataKindPlanRecords,
         [](const std::string& dir) {
             writePlanRecords(dir, planRecord("  5", " 1", "SM ") + "\r\n" +
                                       planRecord("  5", " 2", "BK ").substr(0, 12));
         },
         {},
         {msg::CutLastRecord("12345.01V", 2, 5, 65, false)},
         "5: | SM"},
        {"plan records whose last line is cut behind the species",
         DataKindPlanRecords,
         [](const std::string& dir) {
             writePlanRecords(dir, planRecord("  5", " 1", "SM ") + "\r\n" +
                                       planRecord("  5", " 2", "BK ").substr(0, 60));
         },
         {},
         {msg::CutLastRecord("12345.01V", 2, 23, 65, true)},
         "5: | SM | BK"},
        {"a plan record whose compartment number has no digit",
         DataKindPlanRecords,
         [](const std::string& dir) {
             writePlanRecords(dir, planRecord("  5", " 1", "SM ") + "\r\n" + planRecord("ab ", " 1", "BK ") +
                                       "\r\n");
         },
         {},
         {{}, {msg::CompartmentNumberWithoutDigit("12345.01V", 2, "ab ")}},
         "5: | SM; 0: | BK"},
    };
}

// The box's lines after its head (a box of one message is that message); the repair of the
// validity that an IS 97 folder lacks is a box of its own.
std::vector<std::string> messagesOf(std::vector<std::string> texts) {
    std::erase_if(texts, [](const std::string& t) { return t.rfind("Chybná platnost !", 0) == 0; });
    if (texts.empty()) return {};
    std::vector<std::string> lines = linesOf(texts.back());
    if (lines.size() > 1) lines.erase(lines.begin());
    return lines;
}

void expectBox(const std::vector<std::string>& texts, const Box& box, const char* when) {
    SCOPED_TRACE(when);
    const std::vector<std::string> lines = messagesOf(texts);
    if (box.lead.empty() && box.others.empty()) {
        EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(texts);
        return;
    }
    if (!box.lead.empty()) {
        ASSERT_FALSE(lines.empty()) << ::testing::PrintToString(texts);
        EXPECT_EQ(lines.front(), box.lead);
    }
    for (const std::string& line : box.others)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
            << line << "\n"
            << ::testing::PrintToString(texts);
}

TEST(DamagedInput, IsToldAtTheHeadOfItsBoxAndEndsNeitherTheStartNorTheRun) {
    testing::application();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        test::ShellSandbox box;
        test::writeSampleProgramFolder(box);
        const std::string dir = box.root + "/unit";
        c.write(dir);
        ScriptedDialogs dialogs;
        test::wireShellAsTheProgramDoes();
        glo().DataDir = upperCase(dir);
        std::unique_ptr<ShellWindows> windows = CreateShellWindows();
        TFRuxaMn& main = *windows->mainWindow;

        ASSERT_TRUE(main.FormShow()) << ::testing::PrintToString(dialogs.texts());
        TLesniCelek& unit = *glo().ForestUnit->LesniCelek();
        ASSERT_EQ(unit.StoredDataKind(), c.kind);
        expectBox(dialogs.texts(), c.atStart, "start");

        dialogs.events.clear();
        main.menuItem(QStringLiteral("Tabulka11"))->trigger();
        QApplication::processEvents();
        expectBox(dialogs.texts(), c.byRun, "run");
        for (const std::string& t : dialogs.texts())
            EXPECT_EQ(t.find("Výpočet byl přerušen"), std::string::npos) << t;

        EXPECT_EQ(loadedRows(unit), c.rows);
        test::closeShell(windows);
    }
}

} // namespace
} // namespace ruxa
