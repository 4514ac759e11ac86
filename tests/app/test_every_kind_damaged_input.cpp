// Damaged exchange-standard folders and plan records, started as the program starts a unit (the
// data folder spelt upper-cased, as the shell spells it) and computed from the main menu: what the
// start's box and the run's box tell, and which rows the unit then holds. No damage ends the
// program or the run, and a file or record that is not loaded is told at the head of its box.

#include <gtest/gtest.h>

#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>

#include "app/forms/main_window.h"
#include "app/forms/shell_windows.h"
#include "app/start_up.h"
#include "app_test_support.h"
#include "compute/compute_messages.h"
#include "every_kind_support.h"
#include "fixtures/plan_record_files.h"
#include "forms_application.h"
#include "framework/framework_messages.h"
#include "framework/property_access.h"
#include "generators/exchange_file_generator.h"
#include "generators/field_data_generator.h"
#include "import/exchange_reader.h"
#include "import/import_messages.h"
#include "model/model_messages.h"
#include "model/storey_rows.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"
#include "shell_wiring.h"
#include "sources/sources_messages.h"
#include "state/shell_state.h"

namespace ruxa {
namespace {

namespace fs = std::filesystem;
namespace msg = import_messages;
using framework_messages::StoredInstead;
using testing::exchangeDataFile;
using testing::ExchangeRow;
using testing::writeBytes;
using testing::writeFieldDataFolders;

std::vector<std::string> linesOf(const std::string& box) {
    std::istringstream in(box);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The rows of the loaded compartments: "<ODD>:" then each storey ("|"), species row, afforestation
// row (with its area) and damage row (with its stored degree) in the order of the tree, each
// followed by the properties of `shown` that it has ("VEK=80"), read as a planner's expression reads
// them.
void rowsOf(const TElement& e, std::string& out, const std::vector<std::string>& shown) {
    if (dynamic_cast<const TEtaz*>(&e)) out += " |";
    if (auto* d = dynamic_cast<const TDrevina*>(&e)) {
        out += " " + d->GetDR_ZKR();
        if (d->GetDR_ZAS_CEL() != 0) out += " zas" + std::to_string(d->GetDR_ZAS_CEL());
    }
    if (auto* z = dynamic_cast<const TZalesneni*>(&e))
        out += " zal " + z->GetZAL_DR() + "/" + FloatToStr(z->ZAL_P);
    if (auto* p = dynamic_cast<const TPoskozeni*>(&e)) out += " r" + std::to_string(p->POSKOZ_R);
    for (const std::string& property : shown)
        if (e.HasProperty(property)) out += " " + property + "=" + GetPropertyTextByName(e, property);
    if (auto* entity = dynamic_cast<const TEntity*>(&e))
        for (const TElement* child : entity->Elements()) rowsOf(*child, out, shown);
}
std::string loadedRows(TLesniCelek& unit, const std::vector<std::string>& shown) {
    std::string out;
    auto current = [&] {
        if (TOddeleni* c = unit.GetLHC()->GetOddeleni()) {
            out += (out.empty() ? "" : "; ") + std::to_string(c->GetODD()) + ":";
            rowsOf(*c, out, shown);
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

// The unit's folder in an expected line, which stands there for the case's folder.
const std::string kUnitFolder = "<folder>";
// A file that does not read whole refuses the walk: told at the start, and by the run with its stop.
std::string notWhole(const char* file, const std::string& what, bool byRun) {
    return sources_messages::DataFileNotWhole(kUnitFolder + "/" + file, what, byRun);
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
    const char* dataFolder = "";         // below the folder written, the folder the unit is started on
    std::vector<std::string> shown = {}; // properties shown with the rows (rowsOf)
    bool tablesSound = false;            // every value of the result tables is 0 or more, and not huge
    // The unit with the rotation that the case leaves out given as 100, whose tables 3 and 4 the
    // case's run must give as well.
    std::function<void(const std::string&)> rotationsAsIn = nullptr;
    std::string header =
        ""; // the unit's maximum fellings after the start (headerFellings); empty: not looked at
};

// The maximum fellings of the unit's header: "ETAT=0 ETAT_TO=0 …".
std::string headerFellings(const TLHC& header) {
    std::string out;
    for (const char* p : {"ETAT", "ETAT_TO", "ETAT_TV", "ETAT_TVYB", "LHC_MAX"})
        out += (out.empty() ? "" : " ") + std::string(p) + "=" + GetPropertyTextByName(header, p);
    return out;
}

const std::vector<std::string> kStandColumns = {
    "ODD",    "DIL",    "POR",   "PSK",    "PSK_P", "ETAZ",       "VEK",      "HS",
    "OBMYTI", "ZAL_DR", "ZAL_P", "DR_ZKR", "ZAST",  "DR_ZAS_CEL", "POSKOZ_D", "POSKOZ_R"};
constexpr size_t kPSK_P = 4, kVEK = 6, kZAST = 12, kDR_ZAS_CEL = 13;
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
            "",
            damages,
            degrees};
}
// The same with one value changed.
ExchangeRow standRowWith(ExchangeRow row, size_t column, const std::string& value) {
    row[column] = value;
    return row;
}
// The line of a record in a data file of these columns (the header's lines before it), and of a
// stand record in PP.FST.
int recordLine(const std::vector<std::string>& columns, int record) {
    return 5 + static_cast<int>(columns.size()) + record;
}
int standLine(int record) {
    return recordLine(kStandColumns, record);
}

void writeExchange97(const std::string& dir, const std::vector<ExchangeRow>& rows,
                     const std::vector<std::string>& columns = kStandColumns) {
    fs::create_directories(dir);
    writeBytes(dir, "PP.FST", exchangeDataFile(columns, rows));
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

// A stand file whose last record (compartment 1, stand 2, damage degrees 2 and 4) ends with
// `tail` in place of its degrees and CR LF.
std::string standFileEndingWith(const std::string& tail) {
    const std::string whole = exchangeDataFile(
        kStandColumns, {standRow("1", "1", "SM"), standRow("1", "2", "BK", "", "", "1$3", "2$4")});
    return whole.substr(0, whole.size() - std::string("2$4\r\n").size()) + tail;
}

// A unit of field-data tables of the description, with the management-set files of the sample's
// unit in its PHS folder; `structure` 97 or 98.
void writeFieldDataUnit(const std::string& dir, const std::string& description,
                        testing::FieldDataStructure structure = testing::FieldDataStructure::V98) {
    testing::writeFieldDataSet(testing::parseFieldDataDescription(description, structure), dir);
    const fs::path sample = fs::path(dir).parent_path() / "prog/ukazka/DATA/PHS";
    for (const auto& e : fs::directory_iterator(sample))
        if (e.path().extension() == ".Kdx")
            fs::copy_file(e.path(), fs::path(dir) / "DATA/PHS" / e.path().filename());
}

// A unit of field-data tables: compartment 1 with a species row of the stock `stock`, in the 98
// structure stored under bark (the processing state 1 says so), compartment 2 with one of 1000 m3
// (in the 98 structure over bark, 870 under it).
void writeFieldData(const std::string& dir, const std::string& stock,
                    testing::FieldDataStructure structure = testing::FieldDataStructure::V98) {
    const bool v98 = structure == testing::FieldDataStructure::V98;
    writeFieldDataUnit(
        dir,
        std::string("lhc LHC_KOD=604 LHC_NAZ=Les LHP_OD=1.1.2027 LHP_DO=31.12.2036") +
            (v98 ? " LHC_PN_PRO=2026" : "") +
            "\nodd 1\n  dil a\n    por 1\n      psk 1 PSK_P=1\n        etaz 1 VEK=60 OBMYTI=100\n"
            "          drevina SM ZAST=100 " +
            (v98 ? "STAV_ZPRAC=1 " : "") + "DR_ZAS_CELK=" + stock +
            "\n"
            "odd 2\n  dil a\n    por 1\n      psk 1 PSK_P=1\n        etaz 1 VEK=60 OBMYTI=100\n"
            "          drevina BK ZAST=100 DR_ZAS_CELK=1000\n",
        structure);
}

// Values outside the range of their use, one a compartment, beside compartments of rotation 100:
// the stand columns with the storey's area, period, afforestation shares, stocking, number of
// tending interventions, renewal-felling area, site index and stock per hectare behind them.
const std::vector<std::string> kRangeColumns = [] {
    std::vector<std::string> columns = kStandColumns;
    for (const char* c : {"ETAZ_PP", "OBN_DOBA", "ZAL_DR_P", "ZAKM", "TV_POC", "TO_P", "BON_A", "DR_ZAS_HA"})
        columns.push_back(c);
    return columns;
}();
int rangeLine(int record) {
    return recordLine(kRangeColumns, record);
}
constexpr size_t kOBMYTI = 8, kETAZ_PP = 16, kZAKM = 19, kTV_POC = 20, kTO_P = 21, kBON_A = 22,
                 kDR_ZAS_HA = 23;
constexpr const char* kRangeDefaults[] = {"2", "20", "0", "10", "0", "0", "28", "0"};
ExchangeRow rangeRow(const std::string& odd, size_t column, const std::string& value) {
    ExchangeRow row = standRowWith(standRow(odd, "1", "SM"), kOBMYTI, "100");
    for (const char* v : kRangeDefaults) row.push_back(v);
    return standRowWith(row, column, value);
}
void writeRangeExchange(const std::string& dir, const std::string& rotation) {
    ExchangeRow afforestation = standRow("7", "1", "", "SM$BK$JD", "1");
    for (const char* v : kRangeDefaults) afforestation.push_back(v);
    afforestation[kETAZ_PP + 2] = "90$90$90";
    writeExchange97(dir,
                    {rangeRow("1", kVEK, "-1"), rangeRow("2", kZAST, "250"), rangeRow("3", kPSK_P, "-5"),
                     rangeRow("4", kOBMYTI, rotation), rangeRow("5", kETAZ_PP, "-5"),
                     rangeRow("6", kVEK, "80"), afforestation},
                    kRangeColumns);
    writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "JP", "JP_P"}, {{"6", "a", "1", "-1"}}));
}

// Values below and above the ranges of further kinds of property, one a compartment: a stocking,
// a number of interventions, a renewal-felling area, a storey area above the largest area, a site
// index, a stock per hectare and a stock.
void writeMoreRangesExchange(const std::string& dir) {
    writeExchange97(dir,
                    {rangeRow("1", kZAKM, "-1"), rangeRow("2", kZAKM, "100"), rangeRow("3", kTV_POC, "100"),
                     rangeRow("4", kTO_P, "-1"), rangeRow("5", kETAZ_PP, "21474836.48"),
                     rangeRow("6", kBON_A, "-1"), rangeRow("7", kBON_A, "2147483647"),
                     rangeRow("8", kDR_ZAS_HA, "-1"), rangeRow("9", kDR_ZAS_HA, "10000"),
                     rangeRow("10", kDR_ZAS_CEL, "-1"), rangeRow("11", kVEK, "80"),
                     rangeRow("12", kZAKM, "12")},
                    kRangeColumns);
}

// The same in field-data tables (98 or 97), whose storey table holds a rotation in a short integer,
// and a storey whose species' shares sum to 120 %.
std::string rangeFieldData(bool v97, const std::string& rotation) {
    return std::string("lhc LHC_KOD=604 LHC_NAZ=Les LHP_OD=1.1.2027 LHP_DO=31.12.2036") +
           (v97 ? "" : " LHC_PN_PRO=2026") +
           "\nodd 1\n  dil a\n    por 1\n      bzl 5 BZL_P=-1\n      psk 1 PSK_P=-5\n"
           "        etaz 1 VEK=-1 OBMYTI=100 OBN_DOBA=20 ETAZ_PP=-5 ETAZ_PS=1\n"
           "          drevina SM ZAST=250\n"
           "odd 2\n  dil a\n    por 1\n      psk 1 PSK_P=2\n"
           "        etaz 1 VEK=80 OBMYTI=" +
           rotation +
           " OBN_DOBA=20 ETAZ_PP=2 ETAZ_PS=2\n"
           "          drevina SM ZAST=100\n"
           "odd 3\n  dil a\n    por 1\n      psk 1 PSK_P=2\n"
           "        etaz 1 VEK=80 OBMYTI=100 OBN_DOBA=20 ETAZ_PP=2 ETAZ_PS=2\n"
           "          drevina SM ZAST=60\n          drevina BK ZAST=60\n";
}

// Further kinds of property in field-data tables: compartment 1 with values below their ranges
// (`above` false; a cadastral code too) or above them, beside compartment 2 without any. The storey's
// stocking is its ZAKM_ET in the 98 tables; the tending proposal (11) gives the species' tending felling.
std::string moreRangesFieldData(bool v97, bool above) {
    const std::string stocking = v97 ? " ZAKM=" : " ZAKM_ET=";
    const std::string storey =
        above ? "ETAZ_PP=2147483647" + stocking + "100" : "ETAZ_PP=2" + stocking + "-1";
    const std::string species = above ? "BON_A=51 DR_ZAS_HA=10000" : "BON_A=-1 DR_ZAS_HA=-1 DR_ZAS_CELK=-1";
    const std::string proposal = above ? "N_Objem=10 N_Plocha=2147483647 Pocet_Zasahu=32767"
                                       : "N_Objem=-1 N_Plocha=-1 Pocet_Zasahu=-1";
    return std::string("lhc LHC_KOD=604 LHC_NAZ=Les LHP_OD=1.1.2027 LHP_DO=31.12.2036") +
           (v97 ? "" : " LHC_PN_PRO=2026") + "\nodd 1\n  dil a\n    por 1\n      psk 1 PSK_P=2" +
           (above ? "" : " KU_KOD=-1") + "\n        etaz 1 VEK=80 OBMYTI=100 OBN_DOBA=20 ETAZ_PS=2 " +
           storey + "\n          drevina SM ZAST=100 " + species +
           "\n          navrh 11 N_Zkratka_dreviny=SM N_Nalehavost=1 " + proposal +
           "\nodd 2\n  dil a\n    por 1\n      psk 1 PSK_P=2\n"
           "        etaz 1 VEK=80 OBMYTI=100 OBN_DOBA=20 ETAZ_PP=2 ETAZ_PS=2\n"
           "          drevina SM ZAST=100\n";
}

// Field-data rows that come again: a species row again in its storey under a new ID, written as
// the first, in lower case and padded; a storey again in its group; a compartment row again with
// rows of its own. The overstocked storey keeps its stocking of 12.
std::string repeatsFieldData(bool v97) {
    const std::string compartment2 = "odd 2\n  dil a\n    por 1\n      psk 1 PSK_P=2\n"
                                     "        etaz 1 VEK=80 OBMYTI=100 ETAZ_PS=2\n"
                                     "          drevina DB ZAST=100 DR_ZAS_CELK=700\n";
    return std::string("lhc LHC_KOD=604 LHC_NAZ=Les LHP_OD=1.1.2027 LHP_DO=31.12.2036") +
           (v97 ? "" : " LHC_PN_PRO=2026") +
           "\nodd 1\n  dil a\n    por 1\n      psk 1 PSK_P=2\n"
           "        etaz 1 VEK=80 OBMYTI=100 ETAZ_PS=2" +
           (v97 ? " ZAKM=12" : " ZAKM_ET=12") +
           "\n          drevina SM ZAST=60 DR_ZAS_CELK=500\n"
           "          drevina SM ZAST=60 DR_ZAS_CELK=500\n"
           "          drevina sm ZAST=60 DR_ZAS_CELK=500\n"
           "          drevina \"SM \" ZAST=60 DR_ZAS_CELK=500\n"
           "          drevina BK ZAST=40 DR_ZAS_CELK=300\n"
           "        etaz 1 VEK=80 OBMYTI=100 ETAZ_PS=2\n"
           "          drevina JD ZAST=100 DR_ZAS_CELK=400\n" +
           compartment2 + compartment2;
}

// A unit header of field data whose maximum fellings lie below their range but the thinning one.
std::string headerFellingsFieldData(bool v97) {
    return std::string("lhc LHC_KOD=604 LHC_NAZ=Les LHP_OD=1.1.2027 LHP_DO=31.12.2036 ETAT_TO=-1") +
           (v97 ? " ETAT_TV=-2" : " LHC_PN_PRO=2026 ETAT_TV=500 ETAT=-1 ETAT_TVYB=-1 LHC_MAX=-1") +
           "\nodd 1\n  dil a\n    por 1\n      psk 1 PSK_P=2\n"
           "        etaz 1 VEK=80 OBMYTI=100 ETAZ_PS=2\n          drevina SM ZAST=100\n";
}

// Tables 3 and 4 of the last run, a row a line.
std::string rotationTables() {
    std::string out;
    for (const char* file : {"TABULKA3.DB", "TABULKA4.DB"}) {
        db::Table t("RuxaPracovni", file);
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            out += file;
            for (int i = 0; i < static_cast<int>(t.fieldDefs().size()); ++i)
                out += " " + db::Field(&t, i).asString();
            out += "\n";
        }
    }
    return out;
}

// Tables 3 and 4 of the unit that `write` makes, started and computed as a case is.
std::string rotationTablesOf(const std::function<void(const std::string&)>& write, const char* dataFolder) {
    test::ShellSandbox box;
    test::writeSampleProgramFolder(box);
    const std::string dir = box.root + "/unit";
    write(dir);
    ScriptedDialogs dialogs;
    test::wireShellAsTheProgramDoes();
    glo().DataDir = upperCase(dir + dataFolder);
    std::unique_ptr<ShellWindows> windows = CreateShellWindows();
    windows->mainWindow->FormShow();
    windows->mainWindow->menuItem(QStringLiteral("Tabulka11"))->trigger();
    QApplication::processEvents();
    const std::string tables = rotationTables();
    test::closeShell(windows);
    return tables;
}

// The values of the numeric fields of the result tables, and of the unit's header that a run writes
// back (`header`, the path of an LHC.DB; empty: none), that are negative or beyond any area or stock
// of the cases (a wrapped sum, a huge rotation): "TABULKA1.DB Plocha -1".
std::vector<std::string> unsoundResults(const std::string& header = "") {
    std::vector<std::string> out;
    auto check = [&](db::Table& t, const std::string& file) {
        t.open();
        for (t.first(); !t.eof(); t.next())
            for (int i = 0; i < static_cast<int>(t.fieldDefs().size()); ++i) {
                const FieldType type = t.fieldDefs()[static_cast<size_t>(i)].type;
                if (type == FieldType::Alpha) continue;
                const double v = db::Field(&t, i).asFloat();
                if (v < 0 || v > 1e6)
                    out.push_back(file + " " + t.fieldDefs()[static_cast<size_t>(i)].name + " " +
                                  FloatToStr(v));
            }
    };
    for (const char* file : {"TABULKA1.DB", "TABULKA2.DB", "TABULKA3.DB", "TABULKA4.DB", "TABULKA5.DB",
                             "TABULKA6.DB", "TABULKAE.DB"}) {
        db::Table t("RuxaPracovni", file);
        check(t, file);
    }
    if (!header.empty() && fs::exists(header)) {
        db::Table t("", header);
        t.setReadOnly(true);
        check(t, "LHC.DB");
    }
    return out;
}

// A code list whose header announces `columns` columns and names as many.
std::string codeListAnnouncing(int columns) {
    std::string bytes = "HS\r\n" + std::to_string(columns) + "\r\n";
    bytes.reserve(bytes.size() + 3 * static_cast<size_t>(columns) + 8);
    for (int i = 0; i < columns; ++i) bytes += "A\r\n";
    return bytes + ";\r\n0\r\n";
}

std::string planRecord(const std::string& d7, const std::string& group, const std::string& species) {
    return testing::planRecordLine(test::unit12345Record(d7, group, species));
}

// A record of a species that has half of its storey: two such records make one storey whole.
std::string halfStoreyRecord(const std::string& d7, const std::string& species) {
    testing::PlanRecordFields fields = test::unit12345Record(d7, " 1", species);
    fields[24] = " 50";
    return testing::planRecordLine(fields);
}

void writePlanRecords(const std::string& dir, const std::string& records) {
    fs::create_directories(dir);
    writeBytes(dir, "12345.01V", records);
    test::writeUnitList12345();
}

// The same in plan records, so far as their fields hold it (their digits hold no sign, their
// rotation no more than three digits, their stocking no more than two): a blank group area, a share
// of 250, a site index of 51 and a stock whose stock per hectare is 40000, beside an overstocked
// storey (12), which is kept.
void writeRangePlanRecords(const std::string& dir) {
    testing::PlanRecordFields blankArea = test::unit12345Record("  1", " 1", "SM ");
    blankArea[17] = "    ";
    testing::PlanRecordFields share = test::unit12345Record("  2", " 1", "SM ");
    share[24] = "250";
    testing::PlanRecordFields above = test::unit12345Record("  4", " 1", "SM ");
    above[22] = "12";
    above[28] = "51";
    above[32] = "99999";
    writePlanRecords(dir, testing::planRecordLine(blankArea) + "\r\n" + testing::planRecordLine(share) +
                              "\r\n" + planRecord("  3", " 1", "SM ") + "\r\n" +
                              testing::planRecordLine(above) + "\r\n");
}

// Three hundred stand records of one storey whose soil-improving share is no integer, the last one
// of 5: the stand columns with the share behind them, and the records.
std::vector<std::string> standColumnsAndShare() {
    std::vector<std::string> columns = kStandColumns;
    columns.push_back("MZD");
    return columns;
}
// Each record a species of its own (a species again in its storey would be left out).
std::string speciesOfThreeHundred(int i) {
    return std::string(1, static_cast<char>('A' + i / 100)) + (i % 100 < 10 ? "0" : "") +
           std::to_string(i % 100);
}
std::vector<ExchangeRow> sharesOfThreeHundred() {
    std::vector<ExchangeRow> rows;
    for (int i = 0; i < 300; ++i) {
        ExchangeRow row = standRowWith(standRow("1", "1", speciesOfThreeHundred(i)), kZAST, "0");
        row.push_back(i < 299 ? "x" : " 5");
        rows.push_back(row);
    }
    return rows;
}

// The list columns of a stand record, each with a piece of letters and one that no integer holds.
const std::vector<std::string> kListColumns = {"ODD",    "DIL",        "POR",     "PSK",   "PSK_P",
                                               "ETAZ",   "ORG_UROVEN", "ZAL_DR",  "ZAL_P", "ZAL_DR_P",
                                               "DR_ZKR", "POSKOZ_D",   "POSKOZ_R"};
int listLine(int record) {
    return recordLine(kListColumns, record);
}
ExchangeRow listRow(const std::string& por, const std::string& levels, const std::string& afforested,
                    const std::string& areas, const std::string& shares, const std::string& species,
                    const std::string& damages, const std::string& degrees) {
    return {"1", "a", por, "1", "2", "1", levels, afforested, areas, shares, species, damages, degrees};
}

// Stand columns with a text before the numeric ones.
const std::vector<std::string> kTextColumns = {"ODD",  "DIL", "POR",    "PSK",    "PSK_P", "PSK_TEXT",
                                               "ETAZ", "VEK", "OBMYTI", "DR_ZKR", "ZAST",  "DR_ZAS_CEL"};
ExchangeRow textRow(const std::string& odd, const std::string& text, const std::string& species) {
    return {odd, "a", "1", "1", "2", text, "1", "60", "100", species, "100", "500"};
}

// A stand record of compartment 1 whose organisation levels are `count` pieces `piece`.
void writeLevels(const std::string& dir, const std::string& piece, int count) {
    std::string levels = piece;
    for (int i = 1; i < count; ++i) levels += "$" + piece;
    writeExchange97(dir, {listRow("1", levels, "", "", "0", "SM", "", "")}, kListColumns);
}

// Stand columns with the category.
const std::vector<std::string> kCategoryColumns = {"ODD",  "DIL", "POR",    "KATEGORIE", "PSK",
                                                   "ETAZ", "VEK", "DR_ZKR", "ZAST"};
ExchangeRow categoryRow(const std::string& odd, const std::string& category, const std::string& species) {
    return {odd, "a", "1", category, "1", "1", "60", species, "100"};
}

// Species rows with their dead-wood share and stock, for the repeats of a species in its storey.
const std::vector<std::string> kSpeciesColumns = {"ODD", "DIL",    "POR",  "PSK",       "PSK_P",     "ETAZ",
                                                  "VEK", "DR_ZKR", "ZAST", "PROC_SOUS", "DR_ZAS_CEL"};
ExchangeRow speciesRow(const std::string& odd, const std::string& species, const std::string& share,
                       const std::string& deadWood, const std::string& stock) {
    return {odd, "a", "1", "1", "2", "1", "80", species, share, deadWood, stock};
}
// A plan record of compartment `d7` whose species has half its storey and a stock of 500 m3.
std::string stockRecord(const std::string& d7, const std::string& species) {
    testing::PlanRecordFields fields = test::unit12345Record(d7, " 1", species);
    fields[24] = " 50";
    fields[32] = "  500";
    return testing::planRecordLine(fields) + "\r\n";
}
std::string speciesRepeated(const std::string& file, int line, const std::string& kept) {
    return msg::InRecord(file, line, model_messages::RepeatedSpecies(kept));
}
// A number written in many more characters than it needs: zeros before `digits`.
std::string longForm(const std::string& digits) {
    return std::string(1999 - digits.size(), '0') + digits;
}

std::vector<Case> cases() {
    // Twenty-two records of a code list that end at a separator, not at their line end.
    std::string codeList = "HS\r\n2\r\nCISLO_HS\r\nNAZEV_HS\r\n;\r\n22\r\n";
    for (int i = 0; i < 22; ++i) codeList += std::to_string(100 + i) + ";Zivne;\r\n";
    const std::string cutStand =
        exchangeDataFile(kStandColumns, {standRow("1", "1", "SM"), standRow("1", "2", "BK")});
    const std::string cutAfterFour = cutStand.substr(0, cutStand.rfind("\r\n1;a;2;1;2;") + 10);
    // Compartments 30000 to 32999, which the walk cannot take, behind compartment 1.
    std::vector<ExchangeRow> beyondTheLimit = {standRow("1", "1", "SM")};
    for (int odd = 30000; odd < 33000; ++odd)
        beyondTheLimit.push_back(standRow(std::to_string(odd), "1", "BK"));
    // The stand record of damage degrees 2 and 4.
    const std::string unloaded = msg::LastRecordWithoutLineEnd(standLine(1));
    const std::string outOfRangeIntegers = msg::ValuesOutOfRange(
        "PP.FST", standLine(0),
        StoredInstead("VEK „-2147483648“", "0") + ", " + StoredInstead("ZAST „-2147483648“", "0"));
    const std::vector<std::string> rangeExchangeTold = {
        msg::ValuesOutOfRange("PP.FST", rangeLine(0), StoredInstead("VEK „-1“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(1), StoredInstead("ZAST „250“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(2), StoredInstead("PSK_P „-5“", "1")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(3), StoredInstead("OBMYTI „1073741924“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(4), StoredInstead("ETAZ_PP „-5“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(6),
                              framework_messages::SharesAboveHundred("ZAL_DR_P „90$90$90“", 270)),
        msg::ValuesOutOfRange("JP.FST", recordLine({"ODD", "DIL", "JP", "JP_P"}, 0),
                              StoredInstead("JP_P „-1“", "0"))};
    const std::vector<std::string> moreRangesExchangeTold = {
        msg::ValuesOutOfRange("PP.FST", rangeLine(0), StoredInstead("ZAKM „-1“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(1), StoredInstead("ZAKM „100“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(2), StoredInstead("TV_POC „100“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(3), StoredInstead("TO_P „-1“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(4), StoredInstead("ETAZ_PP „21474836.48“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(5), StoredInstead("BON_A „-1“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(6), StoredInstead("BON_A „2147483647“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(7), StoredInstead("DR_ZAS_HA „-1“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(8), StoredInstead("DR_ZAS_HA „10000“", "0")),
        msg::ValuesOutOfRange("PP.FST", rangeLine(9), StoredInstead("DR_ZAS_CEL „-1“", "0"))};
    auto rowTold = [](const char* table, int id, const char* column, const char* value, const char* stored) {
        return sources_messages::ValueOutOfRange(
            table, true, id, StoredInstead(sources_messages::ColumnValue(column, value), stored));
    };
    const std::vector<std::string> rangeFieldDataTold = {
        rowTold("BEZLESI.DB", 1, "BZL_P", "-1", "0"),
        rowTold("PS.DB", 1, "PSK_P", "-5", "1"),
        rowTold("ETAZ.DB", 1, "ETAZ_PP", "-5", "0"),
        rowTold("ETAZ.DB", 1, "VEK", "-1", "0"),
        rowTold("DREVINA.DB", 1, "ZAST", "250", "0"),
        rowTold("ETAZ.DB", 2, "OBMYTI", "32000", "0"),
        sources_messages::SpeciesSharesAboveHundred("Porost: 3a1 Skup:  1  Etáž:  1 ", 120)};
    auto moreRangesFieldDataTold = [&](bool v97, bool above) {
        const char* stocking = v97 ? "ZAKM" : "ZAKM_ET";
        if (above)
            return std::vector<std::string>{rowTold("ETAZ.DB", 1, "ETAZ_PP", "2147483647", "0"),
                                            rowTold("ETAZ.DB", 1, stocking, "100", "0"),
                                            rowTold("NAVRH.DB", 1, "N_Plocha", "2147483647", "0"),
                                            rowTold("NAVRH.DB", 1, "Pocet_Zasahu", "32767", "0"),
                                            rowTold("DREVINA.DB", 1, "BON_A", "51", "0"),
                                            rowTold("DREVINA.DB", 1, "DR_ZAS_HA", "10000", "0")};
        return std::vector<std::string>{rowTold("PS.DB", 1, "KU_KOD", "-1", "0"),
                                        rowTold("ETAZ.DB", 1, stocking, "-1", "0"),
                                        rowTold("NAVRH.DB", 1, "N_Plocha", "-1", "0"),
                                        rowTold("NAVRH.DB", 1, "Pocet_Zasahu", "-1", "0"),
                                        rowTold("NAVRH.DB", 1, "N_Objem", "-1", "0"),
                                        rowTold("DREVINA.DB", 1, "BON_A", "-1", "0"),
                                        rowTold("DREVINA.DB", 1, "DR_ZAS_HA", "-1", "0"),
                                        rowTold("DREVINA.DB", 1, "DR_ZAS_CELK", "-1", "0")};
    };
    const std::vector<std::string> moreRangesShown = {"ZAKM",  "ETAZ_PP", "BON_A", "DR_ZAS_HA",
                                                      "DR_TV", "TV_P",    "TV_POC"};
    // Each value left out for the model's default, in either structure.
    const std::string rangeFieldDataRows =
        "1: BZL_P=0 PSK_P=1 | VEK=0 OBMYTI=100 ETAZ_PP=0 SM ZAST=0; 2: "
        "PSK_P=2 | VEK=80 OBMYTI=0 ETAZ_PP=2 SM "
        "ZAST=100; 3: PSK_P=2 | VEK=80 OBMYTI=100 ETAZ_PP=2 SM ZAST=60 BK ZAST=60";
    const std::vector<std::string> rangeFieldDataShown = {"VEK",    "ZAST",    "PSK_P",
                                                          "OBMYTI", "ETAZ_PP", "BZL_P"};
    const std::vector<std::string> rangePlanRecordsTold = {
        msg::PlanRecordValueOutOfRange("12345.01V", 1,
                                       StoredInstead(msg::PlanRecordFieldEntry(17, "PSK_P", "    "), "1")),
        msg::PlanRecordValueOutOfRange("12345.01V", 2,
                                       StoredInstead(msg::PlanRecordFieldEntry(24, "ZAST", "250"), "0")),
        msg::PlanRecordValueOutOfRange("12345.01V", 4,
                                       StoredInstead(msg::PlanRecordFieldEntry(28, "BON_A", "51"), "0")),
        msg::PlanRecordStockPerHectareOutOfRange(
            "12345.01V", 4, msg::PlanRecordFieldEntry(32, "DR_ZAS_CEL", "99999"),
            msg::PlanRecordFieldEntry(17, "PSK_P", " 250"), "40000", "0")};
    const std::string unreadableSpecies =
        std::string(sources_messages::SpeciesReadFailed()) + "Porost: 1a1 Skup:  1  Etáž:  1  Drev: SM";
    const std::string kSpruce = "Porost: ODD 1a1 Skup:  1  Etáž:  1  Drev: SM";
    const std::string kPlanSpruce = "Porost:   5aa Skup:  1  Etáž:  1  Drev: SM";
    const std::string kInfinityText = "INF";
    const std::string longSubCompartment =
        msg::ValueTooLong("PP.FST", standLine(1), "DIL", kExchangeMaxValue);
    const std::string longText =
        msg::ValueTooLong("PP.FST", recordLine(kTextColumns, 0), "PSK_TEXT", kExchangeMaxValue);
    const std::string longList = msg::ValueTooLong("PP.FST", listLine(0), "ORG_UROVEN", kExchangeMaxValue);
    const std::string manyLevels = [] {
        const std::string entry = msg::StoredAsZero("ORG_UROVEN „x“");
        std::string list = entry;
        for (int i = 1; i < 5; ++i) list += ", " + entry;
        return msg::NotIntegers("PP.FST", listLine(0), list + msg::AndMore(395));
    }();
    const std::string kStorey = "Porost: 1a1 Skup:  1  Etáž:  1 ";
    const std::string kGroup = "Porost: 1a1 Skup:  1 ";
    const std::vector<std::string> kHeaderColumns = {"LHC_KOD", "LHC_NAZ", "LHP_OD",    "LHP_DO",
                                                     "ETAT_TV", "ETAT_TO", "ETAT_TVYB", "LHC_MAX"};
    const int headerLine = recordLine(kHeaderColumns, 0);
    const std::vector<std::string> headerFellingsTold = {
        msg::NotDigits("LHC.FST", headerLine,
                       msg::ReadAsDigits("LHC_KOD „-123“", 123) + ", " +
                           msg::ReadAsDigits("ETAT_TV „-500“", 500) + ", " +
                           msg::ReadAsDigits("ETAT_TO „abc“", 0)),
        msg::ValuesOutOfRange("LHC.FST", headerLine,
                              StoredInstead("ETAT_TVYB „2147483648“", "0") + ", " +
                                  StoredInstead("LHC_MAX „-1“", "0"))};
    // The run reads the header again, and tells it again.
    const std::vector<std::string> headerFellings98Told = {
        rowTold("LHC.DB", 1, "ETAT_TO", "-1", "0"), rowTold("LHC.DB", 1, "ETAT", "-1", "0"),
        rowTold("LHC.DB", 1, "ETAT_TVYB", "-1", "0"), rowTold("LHC.DB", 1, "LHC_MAX", "-1", "0")};
    const std::vector<std::string> headerFellings97Told = {rowTold("LHC.DB", 1, "ETAT_TO", "-1", "0"),
                                                           rowTold("LHC.DB", 1, "ETAT_TV", "-2", "0")};
    const std::string cadastreTold = msg::ValuesOutOfRange(
        "PP.FST", recordLine({"ODD", "DIL", "POR", "PSK", "KU_KOD", "ETAZ", "DR_ZKR"}, 0),
        StoredInstead("KU_KOD „-1“", "0"));
    const std::string categoryWithoutRow =
        msg::CategoryWithoutRow("PP.FST", recordLine(kCategoryColumns, 1), "xyz");
    return {
        {"four hundred organisation levels that are no integers",
         DataKindExchange1,
         [](const std::string& dir) { writeLevels(dir, "x", 400); },
         {{}, {manyLevels}},
         {{}, {manyLevels}},
         "1: | SM"},
        {"a stand category that table 1 has no row for, in two compartments",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir,
                             {categoryRow("1", "21A", "SM"), categoryRow("2", "xyz", "BK"),
                              categoryRow("3", "xyz", "JD")},
                             kCategoryColumns);
         },
         {},
         {{}, {categoryWithoutRow}},
         "1: | SM; 2: | BK; 3: | JD"},
        {"a plan record of a blank stand group",
         DataKindPlanRecords,
         [](const std::string& dir) {
             writePlanRecords(dir, planRecord("  5", " 1", "SM ") + "\r\n" + planRecord("  5", "   ", "BK ") +
                                       "\r\n");
         },
         {},
         {msg::InRecord("12345.01V", 2, model_messages::DuplicateStandGroup("   "))},
         "5: | SM | BK"},
        {"a value of 70,000 characters in the middle of a record",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {standRow("1", "1", "SM"),
                                   standRowWith(standRow("2", "1", "BK"), 1, std::string(70000, 'x')),
                                   standRow("3", "1", "JD")});
         },
         {{}, {longSubCompartment}},
         {{}, {longSubCompartment}},
         "1: | VEK=80 OBMYTI=120 SM; 2: | VEK=80 OBMYTI=120 BK; 3: | VEK=80 OBMYTI=120 JD",
         "",
         {"VEK", "OBMYTI"}},
        {"a text of 2,500 characters before the numeric columns",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {textRow("1", std::string(2500, 't'), "SM"), textRow("2", "", "BK")},
                             kTextColumns);
         },
         {{}, {longText}},
         {{}, {longText}},
         "1: | VEK=60 OBMYTI=100 SM zas500; 2: | VEK=60 OBMYTI=100 BK zas500",
         "",
         {"VEK", "OBMYTI"}},
        {"a list of 2,101 characters",
         DataKindExchange1,
         [](const std::string& dir) { writeLevels(dir, "1", 1051); },
         {{}, {longList}},
         {{}, {longList}},
         "1: | SM"},
        // The top of a volume's range is what its volume over bark holds for the species of the
        // smallest bark factor: BK's over bark is round(1867365875 / 0.86956) = 2147483641.
        {"a stock above the range that its volume over bark holds, beside one at its top",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {standRowWith(standRow("1", "1", "SM"), kDR_ZAS_CEL, "2147483647"),
                                   standRowWith(standRow("2", "1", "BK"), kDR_ZAS_CEL, "1867365875")});
         },
         {msg::ValuesOutOfRange("PP.FST", standLine(0), StoredInstead("DR_ZAS_CEL „2147483647“", "0"))},
         {{}, {msg::ValuesOutOfRange("PP.FST", standLine(0), StoredInstead("DR_ZAS_CEL „2147483647“", "0"))}},
         "1: | SM; 2: | BK zas1867365875"},
        {"a field-data stock above the range that its volume over bark holds",
         DataKindFieldData98,
         [](const std::string& dir) { writeFieldData(dir, "2147483647"); },
         {},
         {{}, {rowTold("DREVINA.DB", 1, "DR_ZAS_CELK", "2147483647", "0")}},
         // The 0 left goes over bark as a stock of the processing state 1 does: 0 - 1 + 5.
         "1: | SM zas4; 2: | BK zas870",
         "/DATA/ZDROJ"},
        // Under bark at the top of the range: over bark round(1867365875 / 0.90909) - 1 + 5 =
        // 2054104521, shown under bark as round(2054104521 x 0.90909) = 1867365879.
        {"a field-data stock under bark at the top of its range",
         DataKindFieldData98,
         [](const std::string& dir) { writeFieldData(dir, "1867365875"); },
         {},
         {},
         "1: | SM zas1867365879; 2: | BK zas870",
         "/DATA/ZDROJ"},
        {"field data 97: a stock above the range that its volume over bark holds",
         DataKindFieldData97,
         [](const std::string& dir) { writeFieldData(dir, "2147483647", testing::FieldDataStructure::V97); },
         {},
         {{}, {rowTold("DREVINA.DB", 1, "DR_ZAS_CELK", "2147483647", "0")}},
         "1: | SM; 2: | BK zas1000",
         "/DATA/ZDROJ"},
        {"field data 97: a stock at the top of its range",
         DataKindFieldData97,
         [](const std::string& dir) { writeFieldData(dir, "1867365875", testing::FieldDataStructure::V97); },
         {},
         {},
         "1: | SM zas1867365875; 2: | BK zas1000",
         "/DATA/ZDROJ"},
        {"a field-data stock of 6E63, told alike",
         DataKindFieldData98,
         [](const std::string& dir) { writeFieldData(dir, "6E63"); },
         {},
         {unreadableSpecies},
         "1: | SM; 2: | BK zas870",
         "/DATA/ZDROJ"},
        {"a last record cut inside its last value",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {});
             writeBytes(dir, "PP.FST", standFileEndingWith("2$"));
         },
         {notWhole("PP.FST", unloaded, false)},
         {notWhole("PP.FST", unloaded, true)},
         ""},
        {"a last record cut just behind the separator before its last value",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {});
             writeBytes(dir, "PP.FST", standFileEndingWith(""));
         },
         {notWhole("PP.FST", unloaded, false)},
         {notWhole("PP.FST", unloaded, true)},
         ""},
        {"a whole last record without CR LF",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {});
             writeBytes(dir, "PP.FST", standFileEndingWith("2$4"));
         },
         {notWhole("PP.FST", unloaded, false)},
         {notWhole("PP.FST", unloaded, true)},
         ""},
        {"a whole last record ended by a separator without CR LF",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {});
             writeBytes(dir, "PP.FST", standFileEndingWith("2$4;"));
         },
         {notWhole("PP.FST", unloaded, false)},
         {notWhole("PP.FST", unloaded, true)},
         ""},
        {"the same record with its CR LF",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {});
             writeBytes(dir, "PP.FST", standFileEndingWith("2$4;\r\n"));
         },
         {},
         {},
         "1: | SM | BK r20 r40"},
        {"two afforestation areas for two species",
         DataKindExchange1,
         [](const std::string& dir) { writeExchange97(dir, {standRow("1", "1", "", "SM$BK", "0.4$0.3")}); },
         {},
         {},
         "1: | zal SM/0,4 zal BK/0,3"},
        {"the lowest integer in an integer column and in a digits column",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {standRowWith(standRowWith(standRow("1", "1", "SM"), kVEK, "-2147483648"),
                                                kZAST, "-2147483648"),
                                   standRow("2", "1", "BK")});
         },
         {outOfRangeIntegers},
         {{}, {outOfRangeIntegers}},
         "1: | SM; 2: | BK"},
        {"three thousand compartments at the limit and above",
         DataKindExchange1,
         [beyondTheLimit](const std::string& dir) { writeExchange97(dir, beyondTheLimit); },
         {sources_messages::CompartmentsOutOfRange("PP.FST", standLine(1),
                                                   {30000, 30001, 30002, 30003, 30004}, 3000, 30000)},
         {sources_messages::CompartmentsOutOfRange("PP.FST", standLine(1),
                                                   {30000, 30001, 30002, 30003, 30004}, 3000, 30000)},
         "1: | SM"},
        {"a code list announcing ten million columns",
         DataKindExchange2,
         [](const std::string& dir) {
             writeExchange98(dir, "", exchangeDataFile({"ODD", "DIL", "POR", "BZL"}, {}));
             writeBytes(dir, "Cis_052.FST", codeListAnnouncing(10000000));
         },
         {notWhole("Cis_052.FST", msg::TooManyColumns(10000000, kExchangeMaxColumns), false)},
         {notWhole("Cis_052.FST", msg::TooManyColumns(10000000, kExchangeMaxColumns), true)},
         ""},
        {"an afforestation area out of range in the first compartment",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {standRow("1", "1", "", "SM$BK", "6E63"), standRow("2", "1", "SM")});
         },
         {msg::ValuesOutOfRange("PP.FST", standLine(0), StoredInstead("ZAL_P „6E63“", "0"))},
         {{}, {msg::ValuesOutOfRange("PP.FST", standLine(0), StoredInstead("ZAL_P „6E63“", "0"))}},
         "1: | zal SM/0 zal BK/0; 2: | SM"},
        {"an afforestation area of twenty digits in a later compartment",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(
                 dir, {standRow("1", "1", "SM"), standRow("2", "1", "", "SM$BK", "12345678901234567890")});
         },
         {},
         {{},
          {msg::ValuesOutOfRange("PP.FST", standLine(1),
                                 StoredInstead("ZAL_P „12345678901234567890“", "0"))}},
         "1: | SM; 2: | zal SM/0 zal BK/0"},
        {"a stand data file whose column count is no number, behind bad code-list lines",
         DataKindExchange2,
         [codeList](const std::string& dir) {
             writeExchange98(dir, codeList, ";\r\n$\r\nx\r\nODD\r\nBZL\r\n0\r\n");
         },
         {notWhole("BZL.FST", msg::ColumnCountNotPositive("x"), false),
          {msg::BadLineLength("Zivne", "Cis_052.FST", 7)}},
         {notWhole("BZL.FST", msg::ColumnCountNotPositive("x"), true), {}},
         ""},
        {"a non-forest file naming more columns than a file may have",
         DataKindExchange2,
         [](const std::string& dir) { writeExchange98(dir, "", announcedColumns("1001", 1001)); },
         {notWhole("BZL.FST", msg::TooManyColumns(1001, kExchangeMaxColumns), false)},
         {notWhole("BZL.FST", msg::TooManyColumns(1001, kExchangeMaxColumns), true)},
         ""},
        {"a non-forest file announcing twenty million columns",
         DataKindExchange2,
         [](const std::string& dir) { writeExchange98(dir, "", announcedColumns("20000000", 3)); },
         {notWhole("BZL.FST", msg::TooManyColumns(20000000, kExchangeMaxColumns), false)},
         {notWhole("BZL.FST", msg::TooManyColumns(20000000, kExchangeMaxColumns), true)},
         ""},
        {"a stand file cut after four values of its last record",
         DataKindExchange1,
         [cutAfterFour](const std::string& dir) {
             writeExchange97(dir, {});
             writeBytes(dir, "PP.FST", cutAfterFour);
         },
         {notWhole("PP.FST", msg::CutLastRecord(standLine(1), 4, static_cast<int>(kStandColumns.size())),
                   false)},
         {notWhole("PP.FST", msg::CutLastRecord(standLine(1), 4, static_cast<int>(kStandColumns.size())),
                   true)},
         ""},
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
         {msg::DamageDegreeFailed("PP.FST", standLine(0), "3$x")},
         {msg::DamageDegreeFailed("PP.FST", standLine(0), "3$x")},
         "1: | SM r30 r0"},
        {"three hundred records whose soil-improving share is no integer",
         DataKindExchange1,
         [](const std::string& dir) { writeExchange97(dir, sharesOfThreeHundred(), standColumnsAndShare()); },
         {{},
          {msg::NotIntegers("PP.FST", recordLine(standColumnsAndShare(), 0), "MZD „x“"),
           msg::NotIntegers("PP.FST", recordLine(standColumnsAndShare(), 9), "MZD „x“")}},
         {{}, {msg::NotIntegers("PP.FST", recordLine(standColumnsAndShare(), 0), "MZD „x“")}},
         "1: | MZDs=5" +
             [] {
                 std::string species;
                 for (int i = 0; i < 300; ++i) species += " " + speciesOfThreeHundred(i);
                 return species;
             }(),
         "",
         {"MZDs"}},
        {"list pieces of letters and out of range",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir,
                             {listRow("1", "2147483648$x$3", "", "", "0", "SM", "2147483648$5$x", "1$2$3"),
                              listRow("2", "", "SM$BK", "0.4$x", "0", "", "", ""),
                              listRow("3", "", "SM$BK", "NaN$0.3", "0", "", "", ""),
                              listRow("4", "", "SM$BK$JD", "1", "2147483648$x$40", "", "", "")},
                             kListColumns);
         },
         {{},
          {msg::NotIntegers("PP.FST", listLine(0),
                            msg::StoredAsZero("ORG_UROVEN „x“") + ", " + msg::StoredAsZero("POSKOZ_D „x“")),
           msg::ValuesOutOfRange("PP.FST", listLine(0),
                                 msg::StoredAsZero("ORG_UROVEN „2147483648“") + ", " +
                                     msg::StoredAsZero("POSKOZ_D „2147483648“")),
           msg::NotNumbers("PP.FST", listLine(1), "ZAL_P „x“"),
           msg::NotNumbers("PP.FST", listLine(2), "ZAL_P „NaN“"),
           msg::NotIntegers("PP.FST", listLine(3), msg::StoredAsZero("ZAL_DR_P „x“")),
           msg::ValuesOutOfRange("PP.FST", listLine(3), msg::StoredAsZero("ZAL_DR_P „2147483648“"))}},
         {{},
          {msg::NotIntegers("PP.FST", listLine(0),
                            msg::StoredAsZero("ORG_UROVEN „x“") + ", " + msg::StoredAsZero("POSKOZ_D „x“")),
           msg::NotNumbers("PP.FST", listLine(2), "ZAL_P „NaN“")}},
         // The stand's levels, its species row's damages (the stored degree, then the code), and
         // three storeys of afforestation rows (area, then share).
         "1: ORG_UROVEN=0$0$3 | SM r10 POSKOZ_D=0 r20 POSKOZ_D=5 r30 POSKOZ_D=0 ORG_UROVEN=0 ORG_UROVEN=0 "
         "ORG_UROVEN=3 ORG_UROVEN= | zal SM/0,4 ZAL_DR_P=0 zal BK/0 ZAL_DR_P=0 ORG_UROVEN= | zal SM/0 "
         "ZAL_DR_P=0 zal BK/0,3 ZAL_DR_P=0 ORG_UROVEN= | zal SM/0 ZAL_DR_P=0 zal BK/0 ZAL_DR_P=0 zal JD/1 "
         "ZAL_DR_P=40",
         "",
         {"ORG_UROVEN", "POSKOZ_D", "ZAL_DR_P"}},
        {"compartments 1, 2, 1, 2",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {standRow("1", "1", "SM"), standRow("2", "1", "BK"),
                                   standRow("1", "2", "JD"), standRow("2", "2", "DB")});
         },
         {{}, {sources_messages::CompartmentOutOfOrder("PP.FST", standLine(2), 1, 2)}},
         {{}, {sources_messages::CompartmentOutOfOrder("PP.FST", standLine(2), 1, 2)}},
         "1: | SM | JD; 2: | BK | DB"},
        {"three volumes of a storey whose sum no integer holds",
         DataKindExchange1,
         [](const std::string& dir) {
             std::vector<ExchangeRow> rows;
             for (const char* species : {"SM", "BK", "JD"})
                 rows.push_back(standRowWith(standRowWith(standRow("1", "1", species), kZAST, "30"),
                                             kDR_ZAS_CEL, "1000000000"));
             writeExchange97(dir, rows);
         },
         {},
         {},
         "1: | Etaz_ZAS_CELK=Err Ord Value SM zas1000000000 BK zas1000000000 JD zas1000000000",
         "",
         {"Etaz_ZAS_CELK"}},
        // Within their range each, two renewal and two selection fellings of a storey sum beyond
        // any integer: the run goes on, the lists of fellings needing permission leave the storey
        // out, and the header's ETAT_TVYB keeps its 0.
        {"two fellings of a storey whose sum no integer holds",
         DataKindExchange1,
         [](const std::string& dir) {
             std::vector<std::string> columns = kStandColumns;
             columns.push_back("DR_TO");
             columns.push_back("DR_TVYB");
             std::vector<ExchangeRow> rows;
             for (const char* species : {"SM", "BK"}) {
                 ExchangeRow row =
                     standRowWith(standRowWith(standRow("1", "1", species), kZAST, "50"), kVEK, "60");
                 row.push_back("1500000000");
                 row.push_back("1500000000");
                 rows.push_back(row);
             }
             writeExchange97(dir, rows, columns);
         },
         {},
         {compute_messages::StoreySumDoesNotFit("Porost: ODD 1a1 Skup:  1  Etáž:  1", 3000000000, "ETAZ_TO",
                                                {"TBDuvTO.DB", "TBDuvTO_N.DB"}),
          {compute_messages::HeaderSumDoesNotFit("ETAT_TVYB", 3000000000, 0)}},
         "1: | SM DR_TVYB=1500000000 BK DR_TVYB=1500000000",
         "",
         {"DR_TVYB"}},
        {"an age whose decade no integer holds",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(
                 dir, {standRowWith(standRow("1", "1", "SM"), kVEK, "2147483647"), standRow("2", "1", "BK")});
         },
         {msg::ValuesOutOfRange("PP.FST", standLine(0), StoredInstead("VEK „2147483647“", "0"))},
         {{}, {msg::ValuesOutOfRange("PP.FST", standLine(0), StoredInstead("VEK „2147483647“", "0"))}},
         "1: | VEK=0 SM; 2: | VEK=80 BK",
         "",
         {"VEK"}},
        {"a stand group area that is no number",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {standRowWith(standRow("1", "1", "SM"), kPSK_P, "10,1x"),
                                   standRowWith(standRow("2", "1", "BK"), kPSK_P, "0"),
                                   standRowWith(standRow("3", "1", "JD"), kPSK_P, "1e2")});
         },
         {{}, {msg::NotNumbers("PP.FST", standLine(0), StoredInstead("PSK_P „10,1x“", "1"))}},
         {{},
          {msg::NotNumbers("PP.FST", standLine(0), StoredInstead("PSK_P „10,1x“", "1")),
           msg::ValuesOutOfRange("PP.FST", standLine(1), StoredInstead("PSK_P „0“", "1"))}},
         // An area of 0 sets none: the group keeps the area it was made with, and says so.
         "1: PSK_P=1 | SM; 2: PSK_P=1 | BK; 3: PSK_P=100 | JD",
         "",
         {"PSK_P"}},
        {"values outside their range in exchange files",
         DataKindExchange1,
         [](const std::string& dir) { writeRangeExchange(dir, "1073741924"); },
         {rangeExchangeTold.front()},
         {{}, rangeExchangeTold},
         // Each value left out for the model's default; the afforestation area stays on one row.
         "1: PSK_P=2 | VEK=0 OBMYTI=100 ETAZ_PP=2 SM ZAST=100; 2: PSK_P=2 | VEK=80 OBMYTI=100 ETAZ_PP=2 SM "
         "ZAST=0; 3: PSK_P=1 | VEK=80 OBMYTI=100 ETAZ_PP=2 SM ZAST=100; 4: PSK_P=2 | VEK=80 OBMYTI=0 "
         "ETAZ_PP=2 "
         "SM ZAST=100; 5: PSK_P=2 | VEK=80 OBMYTI=100 ETAZ_PP=0 SM ZAST=100; 6: PSK_P=2 | VEK=80 OBMYTI=100 "
         "ETAZ_PP=2 SM ZAST=100 JP_P=0; 7: PSK_P=2 | VEK=0 OBMYTI=120 ETAZ_PP=2 zal SM/1 ZAL_DR_P=0 zal BK/0 "
         "ZAL_DR_P=0 zal JD/0 ZAL_DR_P=0",
         "",
         {"VEK", "ZAST", "PSK_P", "OBMYTI", "ETAZ_PP", "ZAL_DR_P", "JP_P"},
         true,
         [](const std::string& dir) { writeRangeExchange(dir, "100"); }},
        {"values outside the ranges of further kinds of property in exchange files",
         DataKindExchange1,
         writeMoreRangesExchange,
         {moreRangesExchangeTold.front()},
         {{}, moreRangesExchangeTold},
         // Each value left out for the model's default; the storeys before the stocking column's own
         // value keep the stocking they were given.
         "1: | ZAKM=0 TV_POC=0 TO_P=0 ETAZ_PP=2 SM BON_A=28 DR_ZAS_HA=0; 2: | ZAKM=0 TV_POC=0 TO_P=0 "
         "ETAZ_PP=2 SM "
         "BON_A=28 DR_ZAS_HA=0; 3: | ZAKM=10 TV_POC=0 TO_P=0 ETAZ_PP=2 SM BON_A=28 DR_ZAS_HA=0; 4: | ZAKM=10 "
         "TV_POC=0 TO_P=0 ETAZ_PP=2 SM BON_A=28 DR_ZAS_HA=0; 5: | ZAKM=10 TV_POC=0 TO_P=0 ETAZ_PP=0 SM "
         "BON_A=28 "
         "DR_ZAS_HA=0; 6: | ZAKM=10 TV_POC=0 TO_P=0 ETAZ_PP=2 SM BON_A=0 DR_ZAS_HA=0; 7: | ZAKM=10 TV_POC=0 "
         "TO_P=0 ETAZ_PP=2 SM BON_A=0 DR_ZAS_HA=0; 8: | ZAKM=10 TV_POC=0 TO_P=0 ETAZ_PP=2 SM BON_A=28 "
         "DR_ZAS_HA=0; "
         "9: | ZAKM=10 TV_POC=0 TO_P=0 ETAZ_PP=2 SM BON_A=28 DR_ZAS_HA=0; 10: | ZAKM=10 TV_POC=0 TO_P=0 "
         "ETAZ_PP=2 SM BON_A=28 DR_ZAS_HA=0; 11: | ZAKM=10 TV_POC=0 TO_P=0 ETAZ_PP=2 SM BON_A=28 "
         "DR_ZAS_HA=0; 12: | "
         "ZAKM=12 TV_POC=0 TO_P=0 ETAZ_PP=2 SM BON_A=28 DR_ZAS_HA=0",
         "",
         {"ZAKM", "TV_POC", "TO_P", "ETAZ_PP", "BON_A", "DR_ZAS_HA"},
         true},
        {"values outside their range in field data 98",
         DataKindFieldData98,
         [](const std::string& dir) { writeFieldDataUnit(dir, rangeFieldData(false, "32000")); },
         {},
         {{}, rangeFieldDataTold},
         rangeFieldDataRows,
         "/DATA/ZDROJ",
         rangeFieldDataShown,
         true,
         [](const std::string& dir) { writeFieldDataUnit(dir, rangeFieldData(false, "100")); }},
        {"values outside their range in field data 97",
         DataKindFieldData97,
         [](const std::string& dir) {
             writeFieldDataUnit(dir, rangeFieldData(true, "32000"), testing::FieldDataStructure::V97);
         },
         {},
         {{}, rangeFieldDataTold},
         rangeFieldDataRows,
         "/DATA/ZDROJ",
         rangeFieldDataShown,
         true},
        {"values below the ranges of further kinds of property in field data 98",
         DataKindFieldData98,
         [](const std::string& dir) { writeFieldDataUnit(dir, moreRangesFieldData(false, false)); },
         {},
         {{}, moreRangesFieldDataTold(false, false)},
         "1: | ZAKM=0 ETAZ_PP=2 TV_P=0 TV_POC=0 SM BON_A=0 DR_ZAS_HA=0 DR_TV=0; 2: | ZAKM=0 ETAZ_PP=2 TV_P=0 "
         "TV_POC=0 SM BON_A=0 DR_ZAS_HA=0 DR_TV=0",
         "/DATA/ZDROJ",
         moreRangesShown,
         true},
        {"values above the ranges of further kinds of property in field data 98",
         DataKindFieldData98,
         [](const std::string& dir) { writeFieldDataUnit(dir, moreRangesFieldData(false, true)); },
         {},
         {{}, moreRangesFieldDataTold(false, true)},
         // The tending felling of 10 m3 is stored as the 98 tables take it, under bark.
         "1: | ZAKM=0 ETAZ_PP=0 TV_P=0 TV_POC=0 SM BON_A=0 DR_ZAS_HA=0 DR_TV=9; 2: | ZAKM=0 ETAZ_PP=2 TV_P=0 "
         "TV_POC=0 SM BON_A=0 DR_ZAS_HA=0 DR_TV=0",
         "/DATA/ZDROJ",
         moreRangesShown,
         true},
        {"values below the ranges of further kinds of property in field data 97",
         DataKindFieldData97,
         [](const std::string& dir) {
             writeFieldDataUnit(dir, moreRangesFieldData(true, false), testing::FieldDataStructure::V97);
         },
         {},
         {{}, moreRangesFieldDataTold(true, false)},
         "1: | ZAKM=0 ETAZ_PP=2 TV_P=0 TV_POC=0 SM BON_A=0 DR_ZAS_HA=0 DR_TV=0; 2: | ZAKM=0 ETAZ_PP=2 TV_P=0 "
         "TV_POC=0 SM BON_A=0 DR_ZAS_HA=0 DR_TV=0",
         "/DATA/ZDROJ",
         moreRangesShown,
         true},
        {"values above the ranges of further kinds of property in field data 97",
         DataKindFieldData97,
         [](const std::string& dir) {
             writeFieldDataUnit(dir, moreRangesFieldData(true, true), testing::FieldDataStructure::V97);
         },
         {},
         {{}, moreRangesFieldDataTold(true, true)},
         "1: | ZAKM=0 ETAZ_PP=0 TV_P=0 TV_POC=0 SM BON_A=0 DR_ZAS_HA=0 DR_TV=10; 2: | ZAKM=0 ETAZ_PP=2 "
         "TV_P=0 "
         "TV_POC=0 SM BON_A=0 DR_ZAS_HA=0 DR_TV=0",
         "/DATA/ZDROJ",
         moreRangesShown,
         true},
        {"values outside their range in plan records",
         DataKindPlanRecords,
         writeRangePlanRecords,
         {},
         {{}, rangePlanRecordsTold},
         // A blank group area leaves the group the area it was made with, and says so.
         "1: PSK_P=1 | ZAKM=10 SM ZAST=100 BON_A=22 DR_ZAS_HA=0; 2: PSK_P=2,5 | ZAKM=10 SM ZAST=0 BON_A=22 "
         "DR_ZAS_HA=0; 3: PSK_P=2,5 | ZAKM=10 SM ZAST=100 BON_A=22 DR_ZAS_HA=0; 4: PSK_P=2,5 | ZAKM=12 SM "
         "zas99999 "
         "ZAST=100 BON_A=0 DR_ZAS_HA=0",
         "",
         {"ZAST", "PSK_P", "ZAKM", "BON_A", "DR_ZAS_HA"},
         true},
        {"a non-forest file whose column count no integer holds",
         DataKindExchange2,
         [](const std::string& dir) { writeExchange98(dir, "", announcedColumns("2147483648", 3)); },
         {notWhole("BZL.FST", msg::ColumnCountTooLarge("2147483648"), false)},
         {notWhole("BZL.FST", msg::ColumnCountTooLarge("2147483648"), true)},
         ""},
        {"a non-forest file whose record count no integer holds",
         DataKindExchange2,
         [](const std::string& dir) {
             writeExchange98(dir, "", ";\r\n$\r\n4\r\nODD\r\nDIL\r\nPOR\r\nBZL\r\n99999999999\r\n");
         },
         {notWhole("BZL.FST", msg::RecordCountTooLarge("99999999999"), false)},
         {notWhole("BZL.FST", msg::RecordCountTooLarge("99999999999"), true)},
         ""},
        {"plan records whose last line is cut before the compartment number",
         DataKindPlanRecords,
         [](const std::string& dir) {
             writePlanRecords(dir, planRecord("  5", " 1", "SM ") + "\r\n" +
                                       planRecord("  5", " 2", "BK ").substr(0, 12));
         },
         {},
         {notWhole("12345.01V", msg::CutLastRecord(2, 5, 65), true)},
         ""},
        {"plan records whose last line is cut behind the species",
         DataKindPlanRecords,
         [](const std::string& dir) {
             writePlanRecords(dir, planRecord("  5", " 1", "SM ") + "\r\n" +
                                       planRecord("  5", " 2", "BK ").substr(0, 60));
         },
         {},
         {notWhole("12345.01V", msg::CutLastRecord(2, 23, 65), true)},
         ""},
        {"a plan record whose compartment number has no digit",
         DataKindPlanRecords,
         [](const std::string& dir) {
             writePlanRecords(dir, planRecord("  5", " 1", "SM ") + "\r\n" + planRecord("ab ", " 1", "BK ") +
                                       "\r\n");
         },
         {},
         {{}, {msg::CompartmentNumberWithoutDigit("12345.01V", 2, "ab ")}},
         "5: | SM; 0: | BK"},
        {"a plan record whose compartment number holds a sign",
         DataKindPlanRecords,
         [](const std::string& dir) {
             writePlanRecords(dir, planRecord("  5", " 1", "SM ") + "\r\n" + planRecord("-12", " 1", "BK ") +
                                       "\r\n");
         },
         {},
         {{},
          {msg::PlanRecordNotDigits("12345.01V", 2,
                                    msg::ReadAsDigits(msg::PlanRecordFieldEntry(7, "ODD", "-12"), 12))}},
         "5: | SM; 12: | BK"},
        {"plan records of compartments 1, 2, 1",
         DataKindPlanRecords,
         [](const std::string& dir) {
             writePlanRecords(dir, halfStoreyRecord("  1", "SM ") + "\r\n" + planRecord("  2", " 1", "BK ") +
                                       "\r\n" + halfStoreyRecord("  1", "JD ") + "\r\n");
         },
         {},
         {},
         "1: | SM JD; 2: | BK"},
        // The walk reads compartment 1 whole before compartment 2: the value is told with the
        // record where the file holds it.
        {"plan records of compartments 1, 2, 1 with a share of 250 in compartment 2",
         DataKindPlanRecords,
         [](const std::string& dir) {
             testing::PlanRecordFields tooLarge = test::unit12345Record("  2", " 1", "BK ");
             tooLarge[24] = "250";
             writePlanRecords(dir, halfStoreyRecord("  1", "SM ") + "\r\n" +
                                       testing::planRecordLine(tooLarge) + "\r\n" +
                                       halfStoreyRecord("  1", "JD ") + "\r\n");
         },
         {},
         {{},
          {msg::PlanRecordValueOutOfRange("12345.01V", 2,
                                          StoredInstead(msg::PlanRecordFieldEntry(24, "ZAST", "250"), "0"))}},
         "1: | SM ZAST=50 JD ZAST=50; 2: | BK ZAST=0",
         "",
         {"ZAST"}},
        {"plan records of compartment 1 in two files",
         DataKindPlanRecords,
         [](const std::string& dir) {
             writePlanRecords(dir, halfStoreyRecord("  1", "SM ") + "\r\n" + planRecord("  2", " 1", "BK ") +
                                       "\r\n");
             writeBytes(dir, "12345.02V", halfStoreyRecord("  1", "JD ") + "\r\n");
         },
         {},
         {},
         "1: | SM JD; 2: | BK"},
        {"a species again in its storey: in its run, in a later run of the compartment, and beside a "
         "dead-wood row of its code",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(
                 dir,
                 {speciesRow("1", "SM", "50", "0", "500"), speciesRow("1", "SM", "0", "100", "100"),
                  speciesRow("1", "BK", "50", "0", "300"), speciesRow("1", "SM", "50", "0", "500"),
                  speciesRow("2", "JD", "100", "0", "400"), speciesRow("1", "SM", "0", "100", "100")},
                 kSpeciesColumns);
         },
         {{},
          {speciesRepeated("PP.FST", recordLine(kSpeciesColumns, 3), kSpruce),
           speciesRepeated("PP.FST", recordLine(kSpeciesColumns, 5), kSpruce)}},
         {{},
          {speciesRepeated("PP.FST", recordLine(kSpeciesColumns, 3), kSpruce),
           speciesRepeated("PP.FST", recordLine(kSpeciesColumns, 5), kSpruce)}},
         "1: | SM zas500 SM zas100 BK zas300; 2: | JD zas400",
         "",
         {},
         true},
        {"plan records of a species again in its group and in compartments 5, 6, 5",
         DataKindPlanRecords,
         [](const std::string& dir) {
             writePlanRecords(dir, stockRecord("  5", "SM ") + stockRecord("  5", "SM ") +
                                       planRecord("  6", " 1", "BK ") + "\r\n" + stockRecord("  5", "SM ") +
                                       stockRecord("  5", "JD "));
         },
         {},
         {{}, {speciesRepeated("12345.01V", 2, kPlanSpruce), speciesRepeated("12345.01V", 4, kPlanSpruce)}},
         "5: | SM zas500 JD zas500; 6: | BK",
         "",
         {},
         true},
        {"plan records of a species of compartment 5 in two files",
         DataKindPlanRecords,
         [](const std::string& dir) {
             writePlanRecords(dir, stockRecord("  5", "SM "));
             writeBytes(dir, "12345.02V", stockRecord("  5", "SM ") + stockRecord("  5", "JD "));
         },
         {},
         {{}, {speciesRepeated("12345.02V", 1, kPlanSpruce)}},
         "5: | SM zas500 JD zas500",
         "",
         {},
         true},
        {"a sub-compartment met again after another one",
         DataKindPlanRecords,
         [](const std::string& dir) {
             testing::PlanRecordFields b = test::unit12345Record("  5", " 1", "BK ");
             b[8] = "b";
             writePlanRecords(dir, planRecord("  5", " 1", "SM ") + "\r\n" + testing::planRecordLine(b) +
                                       "\r\n" + planRecord("  5", " 1", "JD ") + "\r\n");
         },
         {},
         {{}, {msg::InRecord("12345.01V", 3, msg::RepeatedSubCompartment() + " 5a")}},
         "5: | SM | BK"},
        {"an exchange digits field that holds a sign",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {standRowWith(standRow("1", "1", "SM"), kZAST, "-50")});
         },
         {msg::NotDigits("PP.FST", standLine(0), msg::ReadAsDigits("ZAST „-50“", 50))},
         {{}, {msg::NotDigits("PP.FST", standLine(0), msg::ReadAsDigits("ZAST „-50“", 50))}},
         "1: | SM ZAST=50",
         "",
         {"ZAST"}},
        {"plan-record digits fields that hold a sign or a letter",
         DataKindPlanRecords,
         [](const std::string& dir) {
             testing::PlanRecordFields fields = test::unit12345Record("  1", " 1", "SM ");
             fields[17] = "  -1";
             fields[18] = " x5";
             fields[28] = "-1";
             fields[32] = "-1000";
             writePlanRecords(dir, testing::planRecordLine(fields) + "\r\n");
         },
         {},
         {{},
          {msg::PlanRecordNotDigits("12345.01V", 1,
                                    msg::ReadAsDigits(msg::PlanRecordFieldEntry(17, "PSK_P", "  -1"), 1) +
                                        ", " +
                                        msg::ReadAsDigits(msg::PlanRecordFieldEntry(18, "VEK", " x5"), 5)),
           msg::PlanRecordNotDigits(
               "12345.01V", 1,
               msg::ReadAsDigits(msg::PlanRecordFieldEntry(28, "BON_A", "-1"), 1) + ", " +
                   msg::ReadAsDigits(msg::PlanRecordFieldEntry(32, "DR_ZAS_CEL", "-1000"), 1000))}},
         "1: PSK_P=0,01 | VEK=5 SM zas1000",
         "",
         {"PSK_P", "VEK"}},
        {"an age that is no integer, which leaves a clearing",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {standRowWith(standRow("1", "1", "SM"), kVEK, "-0.0001")});
         },
         {msg::NotIntegers("PP.FST", standLine(0), StoredInstead("VEK „-0.0001“", "0"))},
         {{}, {msg::NotIntegers("PP.FST", standLine(0), StoredInstead("VEK „-0.0001“", "0"))}},
         "1: | VEK=0 SM",
         "",
         {"VEK"}},
        {"areas written in 1,999 characters",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir,
                             {standRowWith(rangeRow("1", kETAZ_PP, longForm("2")), kPSK_P, longForm("2,5"))},
                             kRangeColumns);
             writeBytes(dir, "JP.FST",
                        exchangeDataFile({"ODD", "DIL", "JP", "JP_P"}, {{"1", "a", "1", longForm("1")}}));
         },
         {},
         {},
         "1: PSK_P=2,5 | ETAZ_PP=2 SM JP_P=1",
         "",
         {"PSK_P", "ETAZ_PP", "JP_P"},
         true},
        {"field-data rows that come again, in field data 98",
         DataKindFieldData98,
         [](const std::string& dir) { writeFieldDataUnit(dir, repeatsFieldData(false)); },
         {},
         {{},
          {sources_messages::DuplicateSpecies(kStorey + "SM") + " vazba=1  id=2",
           sources_messages::DuplicateSpecies(kStorey + "sm") + " vazba=1  id=3",
           sources_messages::DuplicateSpecies(kStorey + "SM ") + " vazba=1  id=4",
           sources_messages::DuplicateStorey(kGroup + "1") + "vazba=1  id=2",
           sources_messages::CompartmentRepeated("ODDELENI.DB", true, 3, "2")}},
         // The 98 tables hold the stocks over bark: stored under it.
         "1: | ZAKM=12 SM zas455 BK zas261; 2: | ZAKM=0 DB zas609",
         "/DATA/ZDROJ",
         {"ZAKM"},
         true},
        // The 97 structure's messages name no row.
        {"field-data rows that come again, in field data 97",
         DataKindFieldData97,
         [](const std::string& dir) {
             writeFieldDataUnit(dir, repeatsFieldData(true), testing::FieldDataStructure::V97);
         },
         {},
         {{},
          {sources_messages::DuplicateSpecies(kStorey), sources_messages::DuplicateStorey(kGroup + "1"),
           sources_messages::CompartmentRepeated("ODDELENI.DB", true, 3, "2")}},
         "1: | ZAKM=12 SM zas500 BK zas300; 2: | ZAKM=0 DB zas700",
         "/DATA/ZDROJ",
         {"ZAKM"}},
        {"maximum fellings below their range in field data 98",
         DataKindFieldData98,
         [](const std::string& dir) { writeFieldDataUnit(dir, headerFellingsFieldData(false)); },
         {{}, headerFellings98Told},
         {{}, headerFellings98Told},
         "1: | SM",
         "/DATA/ZDROJ",
         {},
         false,
         nullptr,
         "ETAT=0 ETAT_TO=0 ETAT_TV=500 ETAT_TVYB=0 LHC_MAX=0"},
        {"maximum fellings below their range in field data 97",
         DataKindFieldData97,
         [](const std::string& dir) {
             writeFieldDataUnit(dir, headerFellingsFieldData(true), testing::FieldDataStructure::V97);
         },
         {{}, headerFellings97Told},
         {{}, headerFellings97Told},
         "1: | SM",
         "/DATA/ZDROJ",
         {},
         false,
         nullptr,
         "ETAT=0 ETAT_TO=0 ETAT_TV=0 ETAT_TVYB=0 LHC_MAX=0"},
        {"the code and the maximum fellings of an exchange header that are no digits or outside their range",
         DataKindExchange2,
         [kHeaderColumns](const std::string& dir) {
             writeExchange98(dir, testing::exchangeCodeList("ORGUR1", {"KOD", "POPIS"}, {{"1", "Polesí"}}),
                             exchangeDataFile({"ODD", "DIL", "POR", "BZL"}, {}));
             writeBytes(dir, "LHC.FST",
                        exchangeDataFile(kHeaderColumns, {{"-123", "Lesy", "1.1.2022", "31.12.2031", "-500",
                                                           "abc", "2147483648", "-1"}}));
         },
         {{}, headerFellingsTold},
         {{}, headerFellingsTold},
         "1: | SM; 2: | BK",
         "",
         {},
         false,
         nullptr,
         "ETAT=0 ETAT_TO=0 ETAT_TV=500 ETAT_TVYB=0 LHC_MAX=0"},
        {"a cadastral code below its range in an exchange file",
         DataKindExchange1,
         [](const std::string& dir) {
             writeExchange97(dir, {{"1", "a", "1", "1", "-1", "1", "SM"}},
                             {"ODD", "DIL", "POR", "PSK", "KU_KOD", "ETAZ", "DR_ZKR"});
         },
         {cadastreTold},
         {{}, {cadastreTold}},
         "1: KU_KOD=0 | SM",
         "",
         {"KU_KOD"}},
        {"a field-data storey area of infinity",
         DataKindFieldData98,
         [](const std::string& dir) {
             writeFieldData(dir, "500");
             db::Table t("", dir + "/DATA/ZDROJ/ETAZ.DB");
             t.open();
             t.first();
             t.edit();
             t.field("ETAZ_PP").setFloat(std::numeric_limits<double>::infinity());
             t.post();
             t.close();
         },
         {},
         {{},
          {sources_messages::ValueOutOfRange(
              "ETAZ.DB", true, 1,
              StoredInstead(sources_messages::ColumnValue("ETAZ_PP", kInfinityText), "0"))}},
         "1: | ETAZ_PP=0 SM zas504; 2: | ETAZ_PP=0 BK zas870",
         "/DATA/ZDROJ",
         {"ETAZ_PP"}},
    };
}

// The boxes shown, but for the repair of the validity that an IS 97 folder lacks, a box of its own.
std::vector<std::string> boxesOf(std::vector<std::string> texts) {
    std::erase_if(texts, [](const std::string& t) { return t.rfind("Chybná platnost !", 0) == 0; });
    return texts;
}

// The box's lines after its head (a box of one message is that message).
std::vector<std::string> messagesOf(std::vector<std::string> texts) {
    texts = boxesOf(std::move(texts));
    if (texts.empty()) return {};
    std::vector<std::string> lines = linesOf(texts.back());
    if (lines.size() > 1) lines.erase(lines.begin());
    return lines;
}

// `once`: each of the box's other lines stands in it once.
void expectBox(std::vector<std::string> texts, const Box& box, const char* when, bool once,
               const std::string& folder) {
    SCOPED_TRACE(when);
    // The folder as the unit was started on and as it is spelt on disk.
    for (const std::string& spelt : {folder, resolvePath(folder).value_or(folder)})
        for (std::string& text : texts)
            for (size_t at; (at = text.find("\"" + spelt + "\"")) != std::string::npos;)
                text.replace(at + 1, spelt.size(), kUnitFolder);
    // What the start or the run tells is one box.
    EXPECT_LE(boxesOf(texts).size(), 1u) << ::testing::PrintToString(texts);
    const std::vector<std::string> lines = messagesOf(texts);
    // A box that fits the screen: the lines of what was not loaded and the first ten others.
    EXPECT_LE(lines.size(), 20u) << ::testing::PrintToString(texts);
    if (box.lead.empty() && box.others.empty()) {
        EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(texts);
        return;
    }
    if (!box.lead.empty()) {
        ASSERT_FALSE(lines.empty()) << ::testing::PrintToString(texts);
        EXPECT_EQ(lines.front(), box.lead);
    }
    for (const std::string& line : box.others)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line),
                  once ? 1 : std::max<long>(1, std::count(lines.begin(), lines.end(), line)))
            << line << "\n"
            << ::testing::PrintToString(texts);
}

// What a damaged row may add to the process's peak. AddressSanitizer holds freed memory in its
// quarantine (256 MB) besides its shadow, so the bound there measures the readers less sharply;
// an unbounded reader still passes it many times over.
#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t kPeakGrowthBound = int64_t{600} << 20;
#else
constexpr int64_t kPeakGrowthBound = int64_t{200} << 20;
#endif

// The most memory the process has held so far, in bytes.
int64_t peakMemory() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return int64_t{usage.ru_maxrss} * 1024;
}

TEST(DamagedInput, IsToldAtTheHeadOfItsBoxAndEndsNeitherTheStartNorTheRun) {
    testing::application();
    const std::vector<Case> all = cases();
    // The cases' tables 3 and 4 beside those of their units with the rotation given, computed once
    // every case's shell is closed.
    std::vector<std::pair<const Case*, std::string>> runsToCompare;
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        // No damage makes a reader hold more than a few times what the folder holds.
        const int64_t peakBefore = peakMemory();
        test::ShellSandbox box;
        test::writeSampleProgramFolder(box);
        const std::string dir = box.root + "/unit";
        c.write(dir);
        ScriptedDialogs dialogs;
        test::wireShellAsTheProgramDoes();
        const std::string folder = upperCase(dir + c.dataFolder);
        glo().DataDir = folder;
        std::unique_ptr<ShellWindows> windows = CreateShellWindows();
        TFRuxaMn& main = *windows->mainWindow;

        ASSERT_TRUE(main.FormShow()) << ::testing::PrintToString(dialogs.texts());
        TLesniCelek& unit = *glo().ForestUnit->LesniCelek();
        ASSERT_EQ(unit.StoredDataKind(), c.kind);
        expectBox(dialogs.texts(), c.atStart, "start", c.tablesSound, folder);
        if (!c.header.empty()) EXPECT_EQ(headerFellings(*unit.GetLHC()), c.header);

        dialogs.events.clear();
        main.menuItem(QStringLiteral("Tabulka11"))->trigger();
        QApplication::processEvents();
        expectBox(dialogs.texts(), c.byRun, "run", c.tablesSound, folder);
        for (const std::string& t : dialogs.texts())
            EXPECT_EQ(t.find("Výpočet byl přerušen"), std::string::npos) << t;
        if (c.tablesSound)
            EXPECT_EQ(unsoundResults(dir + c.dataFolder + "/LHC.DB"), std::vector<std::string>{});
        const std::string tables = c.rotationsAsIn ? rotationTables() : std::string();

        EXPECT_EQ(loadedRows(unit, c.shown), c.rows);
        test::closeShell(windows);
        if (c.rotationsAsIn) runsToCompare.push_back({&c, tables});
        EXPECT_LT(peakMemory() - peakBefore, kPeakGrowthBound);
    }
    for (const auto& [c, tables] : runsToCompare) {
        SCOPED_TRACE(c->name);
        EXPECT_EQ(tables, rotationTablesOf(c->rotationsAsIn, c->dataFolder));
    }
}

// Field data 98 takes the header's totals back into LHC.DB. A unit whose valid volumes sum beyond
// what a header field holds: two old commercial compartments of the largest stock over bark, each
// 1697603643 m3 under bark (round(1867365875 x 0.90909)), felled by the table at 100 % (TEZ_PROC
// 3395207286), and two protective ones of 909 m3 with a renewal felling of 1.5e9 m3 over bark,
// 1363635000 under it (LHC_IND and LHC_IND_TO 2727270000). Each such sum is told with its field
// and the field keeps what it held; the normal felling area's stock, 2 ha / 100 years x 10 years x
// 3395207286 m3 / 2 ha, fits and is written; tables 1 and E hold the sums whole.
TEST(DamagedInput, SumsThatTheHeaderCannotHoldAreToldAndLeaveItsFieldsAsTheyWere) {
    testing::application();
    std::string description =
        "lhc LHC_KOD=604 LHC_NAZ=Les LHP_OD=1.1.2027 LHP_DO=31.12.2036 LHC_PN_PRO=2026 TEZ_PROC=7 "
        "LHC_IND=8 NOR_PAS=9\n";
    for (int odd = 1; odd <= 4; ++odd)
        description += "odd " + std::to_string(odd) + "\n  dil a\n    por 1\n      prekryv " +
                       (odd <= 2 ? "10" : "21a") +
                       "\n      psk 1 PSK_P=1\n        etaz 1 VEK=150 OBMYTI=100 OBN_DOBA=20 ETAZ_PP=1 "
                       "ETAZ_PS=1\n          drevina SM ZAST=100 DR_ZAS_CELK=" +
                       (odd <= 2 ? "1867365875\n"
                                 : "1000\n          navrh 10 N_Zkratka_dreviny=SM N_Objem=1500000000\n");
    test::ShellSandbox box;
    test::writeSampleProgramFolder(box);
    const std::string dir = box.root + "/unit";
    writeFieldDataUnit(dir, description);
    ScriptedDialogs dialogs;
    test::wireShellAsTheProgramDoes();
    glo().DataDir = upperCase(dir + "/DATA/ZDROJ");
    std::unique_ptr<ShellWindows> windows = CreateShellWindows();
    TFRuxaMn& main = *windows->mainWindow;
    ASSERT_TRUE(main.FormShow()) << ::testing::PrintToString(dialogs.texts());
    dialogs.events.clear();
    main.menuItem(QStringLiteral("Tabulka11"))->trigger();
    QApplication::processEvents();
    expectBox(dialogs.texts(),
              {compute_messages::HeaderSumDoesNotFit("TEZ_PROC", 3395207286, 7),
               {compute_messages::HeaderSumDoesNotFit("LHC_IND", 2727270000, 8),
                compute_messages::HeaderSumDoesNotFit("LHC_IND_TO", 2727270000, 0)}},
              "run", true, dir);
    const std::map<std::string, double> totals = test::resultTotals(resolvePath(glo().WorkDir).value_or(""));
    test::closeShell(windows);
    const std::map<std::string, double> whole = {
        {"TABULKA1.DB Cel Zasoba", 3395209104},    {"TABULKA1.DB Cel Tez_Mytni", 2727270000},
        {"TABULKA1.DB Cel Tez_Predmyt", 0},        {"TABULKAE.DB Celkem TOzProc", 3395209104},
        {"TABULKAE.DB Celkem TOUmis", 2727270000}, {"TABULKAE.DB Celkem TVUmis", 0},
        {"TABULKAE.DB Celkem VybTVyb", 0}};
    EXPECT_EQ(totals, whole);
    db::Table header("", dir + "/DATA/ZDROJ/LHC.DB");
    header.setReadOnly(true);
    header.open();
    header.first();
    for (const auto& [field, stored] : {std::pair{"TEZ_PROC", 7}, {"LHC_IND", 8}, {"NOR_PAS", 339520729}})
        EXPECT_EQ(header.field(field).asInteger(), stored) << field;
}

} // namespace
} // namespace ruxa
