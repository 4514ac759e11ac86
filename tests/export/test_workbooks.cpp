/*
 * Checks the two Excel workbooks that one run of the computation leaves in the working folder,
 * Tabulky.xlsx with the stand areas and Tabulky_skutp.xlsx with the actual ones. Inputs holds the
 * hand-over values and its run() passes them to the writers; XlsxFile then unzips the result and
 * turns each cell into a text that the tests compare. One test sends the computation's own sums
 * through the registered port instead. The writers keep their form between calls, so the fixture
 * resets it before and after each test. Other tests cover repeated runs, caption language, failed
 * writes and a conversion by LibreOffice.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>

#include <pugixml.hpp>
#include <xlsxwriter.h>

#include "compute/computation_ports.h"
#include "export/computation_outputs.h"
#include "export/docx_reading.h"
#include "export/export_messages.h"
#include "export/sheet_book.h"
#include "export/workbooks.h"
#include "fixtures/header_only_unit.h"
#include "fixtures/processes.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/platform_messages.h"
#include "platform/text.h"
#include "state/shell_state.h"
#include "views/views_test_support.h"

namespace ruxa {
namespace {

// A written .xlsx read apart from the writer: sheet names in book order, and every cell of a
// sheet as one text: 'text, a number, or =formula -> its stored result; " [format]" when the cell
// has a number format of its own.
class XlsxFile {
public:
    // Reads the lookup tables once: the shared strings, the number format of each style, and the
    // part that holds each sheet. cells() depends on them, because a cell stores only an index for
    // its text and for its style.
    explicit XlsxFile(const std::string& path) : path_(path) {
        pugi::xml_document strings;
        load(strings, "xl/sharedStrings.xml");
        for (pugi::xml_node si : strings.child("sst").children("si")) {
            std::string s;
            // A string may be split into several runs, each with a t of its own; joined they give
            // the text the cell shows.
            for (const pugi::xpath_node& t : si.select_nodes(".//t")) s += t.node().text().get();
            strings_.push_back(s);
        }
        pugi::xml_document styles;
        load(styles, "xl/styles.xml");
        std::map<int, std::string> codes;
        // Only formats declared in the file are listed here. A built-in numFmtId finds no code and
        // becomes an empty string below, which cells() shows without brackets.
        for (pugi::xml_node f : styles.child("styleSheet").child("numFmts").children("numFmt"))
            codes[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
        // A cell's style number is a position in cellXfs, so each xf must push an entry, even one
        // without a code; leaving one out would shift the styles after it.
        for (pugi::xml_node xf : styles.child("styleSheet").child("cellXfs").children("xf"))
            formats_.push_back(codes.count(xf.attribute("numFmtId").as_int())
                                   ? codes[xf.attribute("numFmtId").as_int()]
                                   : std::string());
        pugi::xml_document book, rels;
        load(book, "xl/workbook.xml");
        load(rels, "xl/_rels/workbook.xml.rels");
        // A sheet element carries only a relationship id; the path of its part, relative to xl/,
        // has to be looked up in the relationships.
        std::map<std::string, std::string> targets;
        for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
            targets[r.attribute("Id").value()] = r.attribute("Target").value();
        for (pugi::xml_node s : book.child("workbook").child("sheets").children("sheet")) {
            names.push_back(s.attribute("name").value());
            parts_[names.back()] = "xl/" + targets[s.attribute("r:id").value()];
        }
    }

    std::vector<std::string> names;

    // The sheet's XML as stored.
    std::string sheetXml(const std::string& sheet) const {
        return testing::unzipPart(path_, parts_.at(sheet).c_str());
    }

    // The keys are cell references such as B9. A cell that is absent from the XML is absent from
    // the map, which is how the tests recognise an empty cell.
    std::map<std::string, std::string> cells(const std::string& sheet) const {
        std::map<std::string, std::string> out;
        std::string xml = sheetXml(sheet);
        pugi::xml_document doc;
        doc.load_buffer(xml.data(), xml.size());
        for (pugi::xml_node row : doc.child("worksheet").child("sheetData").children("row"))
            for (pugi::xml_node c : row.children("c")) {
                std::string v = c.child("v").text().get();
                std::string shown;
                // With type s the value is an index into the shared strings, so it must not reach
                // number(). A formula keeps its stored result in v: SUM(B6:B8) with 18 beside it
                // reads "=SUM(B6:B8) -> 18".
                if (std::string(c.attribute("t").value()) == "s")
                    shown = "'" + strings_.at(static_cast<size_t>(std::stoi(v)));
                else if (c.child("f"))
                    shown = "=" + std::string(c.child("f").text().get()) + " -> " + number(v);
                else
                    shown = number(v);
                // A cell without the s attribute reads as style 0.
                size_t style = c.attribute("s").as_uint();
                if (style < formats_.size() && !formats_[style].empty())
                    shown += " [" + formats_[style] + "]";
                out[c.attribute("r").value()] = shown;
            }
        return out;
    }

private:
    // Text made only of blanks is kept; the parser's default would drop it, and a blank string
    // would come out empty.
    void load(pugi::xml_document& doc, const char* part) const {
        std::string xml = testing::unzipPart(path_, part);
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    }
    // Ten significant digits hide the binary rounding of sums, so 12.34 + 5.66 reads 18. stod
    // throws on an empty text, so a cell that is not a string must have a value.
    static std::string number(const std::string& v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.10g", std::stod(v));
        return buf;
    }

    std::string path_;
    std::vector<std::string> strings_;
    std::vector<std::string> formats_;
    std::map<std::string, std::string> parts_;
};

// The position decides the row in Tabulka_1: index 1 is row 4, 2 to 4 are rows 6 to 8 above the
// first subtotal, 5 to 15 are rows 11 to 21 above the second, and 16 is the total in row 24.
const char* const kCategories[17] = {"  ",  "10",  "21a", "21b", "21c", "31a", "31b", "31c", "32a",
                                     "32b", "32c", "32d", "32e", "32f", "32g", "32h", "Cel"};

// Hand-built hand-overs of a small unit; the sums the sheets show are worked beside the values.
struct Inputs {
    std::vector<XlsTable1Category> table1;
    XlsFellingBlocks felling;
    XlsTable2Accumulator table2;
    XlsTable3Accumulator table3;
    XlsTable4List table4;
    XlsTable5Sums table5;
    XlsTable6List table6;

    Inputs() {
        for (const char* k : kCategories) table1.push_back({.Kateg = k});
        auto& c10 = table1[1];
        // Tez_Celk agrees with its two parts, 40000 + 12000 = 52000. The port test expects the
        // same figure in D4 although it hands over only the parts.
        c10.Plocha = 1200.55, c10.Zasoba = 310000, c10.Tez_Celk = 52000, c10.Tez_Mytni = 40000;
        c10.Tez_Predmyt = 12000, c10.Plo_Prob = 150.25, c10.Plo_Pro_40_N = 40.5, c10.Plo_Pror = 30.75;
        c10.Zal_hol = 5.5, c10.Zal_tez = 60.2;
        table1[2].Plocha = 12.34, table1[2].Zasoba = 2500; // 21a + 21b + 21c: 18,00 and 4000
        table1[3].Plocha = 5.66, table1[3].Zasoba = 1500;
        table1[5].Plocha = 20; // 31a + 32h: 27,25
        table1[15].Plocha = 7.25;
        // The total is handed over, not summed by a formula, so it has to agree with the other
        // rows: 1200.55 + 18 + 27.25 = 1245.8.
        table1[16].Plocha = 1245.8;

        using B = XlsFellingBlocks;
        felling.blocks[0][0] = 10, felling.blocks[0][20] = 5.5; // area 15,50
        auto& zu = felling.blocks[2];
        zu[B::PloMytV] = 100, zu[B::ZasMytV] = 35000; // m = 350 m3/ha
        zu[B::NPasHaV] = 8.5;                         // 8,5 x 350 = 2975
        // These values reach the sheet unchanged: PrumObm in D12, TVUmis in C6 and TVzProcVEt in
        // D6.
        zu[B::PrumObm] = 110.5, zu[B::PrumObnD] = 30, zu[B::TVUmis] = 4500, zu[B::TVzProcVEt] = 12.5;

        table2.value(1, 1, 0) = 100, table2.value(1, 1, 5) = 50;   // stock 150
        table2.value(1, 1, 3) = 2.5, table2.value(1, 1, 8) = 1.5;  // stand area 4,00
        table2.value(1, 1, 4) = 2, table2.value(1, 1, 9) = 1;      // actual area 3,00
        // Stocking is a quotient: slots 11 and 13 give 18 / 2.5 = 7.2 for the stand book, slots 12
        // and 14 give 14 / 2 = 7 for the actual one.
        table2.value(1, 1, 11) = 18, table2.value(1, 1, 13) = 2.5; // stocking 7,20
        table2.value(1, 1, 12) = 14, table2.value(1, 1, 14) = 2;   // actual stocking 7,00

        // Column U shows bonitySum / bonityWeight, here 3 / 1.5 = 2.
        XlsSpeciesRow sm{.name = "SM", .stock = 300, .bonitySum = 3, .bonityWeight = 1.5};
        // The arrays count from 0: index 0 is column B and index 17 is column S, the total. With a
        // single column filled, both hold the same value.
        sm.area[0] = sm.area[17] = 1.5;
        sm.actualArea[0] = sm.actualArea[17] = 1.2;
        table3.groups[0] = sm;
        table3.groups[1] = XlsSpeciesRow{.name = "BO"}; // neither area nor stock: no row
        table3.species[0] = sm;
        table3.species[0]->name = "smrk ztepilý";
        table3.normalArea[17] = 2.25;
        table3.bareLand = 0.4, table3.actualBareLand = 0.3;

        // The first character of a key goes to column A and the other three to column B. Rows
        // follow the order of the keys, not of insertion: 1100, 1110, 2100 and 2110 take rows 4 to
        // 7.
        table4["2110"] = {4, 3, 10, 20, 30};
        table4["1100"] = {1, 0.5, 100, 50, 150};
        table4["2100"] = {2, 1, 5, 5, 10};
        table4["1110"] = {3, 2, 7, 8, 15};

        // A block holds the stand area, the actual area and three amounts, the last being the sum
        // of the other two: 100 + 50 = 150. index(1, 1) is row 5 and selectionIndex(4) is row 25.
        table5.blocks[static_cast<size_t>(XlsTable5Sums::index(1, 1))] = {10, 8, 100, 50, 150};
        table5.blocks[static_cast<size_t>(XlsTable5Sums::selectionIndex(4))] = {3, 2, 30, 20, 50};

        // The numbers are padded to nine characters so that text order equals numeric order.
        // Unpadded, "1234" would sort before "610"; padded, Horka with 610 comes first, in row 4.
        table6[Format("%9d", {int64_t{1234}})] = {"Dolní Ves", 1234, 5, 1, 0.5, 5.1, 1.1, 0.6};
        table6[Format("%9d", {int64_t{610}})] = {"Horka", 610, 10, 2, 1, 10.2, 2.1, 1.1};
    }

    // One run of the computation: the entry points in its order.
    void run() const {
        // Sheets stand in a book in the order they are first written, so kSheetOrder has to change
        // together with these calls. The form is closed after the last sheet.
        WriteXlsTable2(table2);
        WriteXlsTable3(table3);
        WriteXlsTable4(table4);
        WriteXlsTable5(table5);
        WriteXlsTable6(table6);
        WriteXlsTable1(table1);
        WriteXlsFellingIndicators(felling);
        CloseXlsForm();
    }
};

// Each test has its own sandbox folder and a fresh copy of the inputs, which it may change before
// calling run().
class Workbooks : public ::testing::Test {
protected:
    void SetUp() override {
        ResetXlsForm();
        glo().ComputedLhcCode = "210001";
        glo().ComputedLhcName = "LHC Horka";
        // The figures of this unit come back in row 26 of Tabulka_1, 61000 in D and 16000 in F;
        // the code and name set above fill A1 and B1.
        setForestUnitFactory(
            [this] { return std::make_unique<testing::HeaderOnlyUnit>(calls, 61000, 45000, 16000); });
    }
    void TearDown() override { ResetXlsForm(); }
    std::string stand() const { return box.work + "Tabulky.xlsx"; }
    std::string actual() const { return box.work + "Tabulky_skutp.xlsx"; }

    testing::ViewsSandbox box;
    std::vector<std::string> calls;
    Inputs in;
};

const std::vector<std::string> kSheetOrder = {"Tabulka_2", "Tabulka_3", "Tabulka_4",        "Tabulka_5",
                                              "Tabulka_6", "Tabulka_1", "Tezebni ukazatele"};

// Spot-checks single cells in both books. Where the books differ, the same cell is listed twice,
// such as C7 of Tabulka_4 with 4 in the stand book and 3 in the actual one.
TEST_F(Workbooks, OneRunGivesBothBooksWithTheSheetsInWritingOrderAndTheirCells) {
    in.run();
    XlsxFile s(stand()), a(actual());
    EXPECT_EQ(s.names, kSheetOrder);
    EXPECT_EQ(a.names, kSheetOrder);

    struct Case {
        const XlsxFile* book;
        const char* sheet;
        const char* cell;
        const char* shows; // nullptr: the cell is empty
    };
    const Case cases[] = {
        {&s, "Tabulka_1", "A1", "'210001"},
        {&s, "Tabulka_1", "B1", "'LHC Horka"},
        {&s, "Tabulka_1", "A4", "'Les hospodářský"},
        {&s, "Tabulka_1", "B4", "1200.55 [#0.00]"},
        {&s, "Tabulka_1", "C4", "310000"},
        {&s, "Tabulka_1", "A5", "'Les Ochranný"},
        {&s, "Tabulka_1", "A6", "'§7 odst.1 písm.a)"},
        {&s, "Tabulka_1", "B8", "0"}, // 21c: zero gets no format
        {&s, "Tabulka_1", "A9", "'Celkem"},
        {&s, "Tabulka_1", "B9", "=SUM(B6:B8) -> 18"},
        {&s, "Tabulka_1", "C9", "=SUM(C6:C8) -> 4000"},
        {&s, "Tabulka_1", "K9", "=SUM(K6:K8) -> 0"},
        {&s, "Tabulka_1", "A10", "'Les zvláštního určení"},
        {&s, "Tabulka_1", "A21", "'§8 odst.2 písm.h)"},
        {&s, "Tabulka_1", "B22", "=SUM(B11:B21) -> 27.25"},
        {&s, "Tabulka_1", "A23", nullptr},
        {&s, "Tabulka_1", "A24", "'CELKEM"},
        {&s, "Tabulka_1", "B24", "1245.8 [#0.00]"},
        {&s, "Tabulka_1", "A26", "'Maximální výše těžeb                     "},
        {&s, "Tabulka_1", "D26", "61000"},
        {&s, "Tabulka_1", "F26", "16000"},
        {&a, "Tabulka_1", "B9", "=SUM(B6:B8) -> 18"},
        {&s, "Tezebni ukazatele", "A6", "'Hosp+ZU"},
        {&s, "Tezebni ukazatele", "B4", "15.5 [#0.00]"},
        {&s, "Tezebni ukazatele", "C6", "4500"},
        {&s, "Tezebni ukazatele", "D6", "12.5 [#0.00]"},
        {&s, "Tezebni ukazatele", "G6", "2975 [#0.00]"},
        {&s, "Tezebni ukazatele", "I6", "35000"},
        {&s, "Tezebni ukazatele", "D7", nullptr}, // only the first three blocks have percentages
        {&s, "Tezebni ukazatele", "D12", "110.5 [#0.00]"},
        {&s, "Tezebni ukazatele", "D14", "350 [#0.00]"},
        {&s, "Tabulka_2", "A3", "'Kategorie 1"},
        {&s, "Tabulka_2", "S2", "'Celkem"},
        {&s, "Tabulka_2", "B5", "100"},
        {&s, "Tabulka_2", "A8", "'Plocha porostní"},
        {&a, "Tabulka_2", "A8", "'Plocha skutečná"},
        {&s, "Tabulka_2", "B8", "2.5 [#0.00]"},
        {&a, "Tabulka_2", "B8", "2 [#0.00]"},
        {&s, "Tabulka_2", "B15", "150"},
        {&s, "Tabulka_2", "B18", "4 [#0.00]"},
        {&a, "Tabulka_2", "B18", "3 [#0.00]"},
        {&s, "Tabulka_2", "B20", "7.2 [#0.00]"},
        {&a, "Tabulka_2", "B20", "7 [#0.00]"},
        {&s, "Tabulka_2", "C20", "0"}, // no stand area: stocking 0
        {&s, "Tabulka_2", "A60", "'Kategorie celkem"},
        {&s, "Tabulka_3", "A5", "'SM"},
        {&s, "Tabulka_3", "S5", "1.5 [#0.00]"},
        {&a, "Tabulka_3", "S5", "1.2 [#0.00]"},
        {&s, "Tabulka_3", "U5", "2 [#0.00]"},
        {&a, "Tabulka_3", "U5", nullptr}, // no actual-area weight
        {&s, "Tabulka_3", "A6", nullptr}, // "BO" has neither area nor stock
        {&s, "Tabulka_3", "B6", "'Normální plocha"},
        {&s, "Tabulka_3", "S7", "2.25 [#0.00]"},
        {&s, "Tabulka_3", "A8", "'Holina"},
        {&a, "Tabulka_3", "B8", "0.3 [#0.00]"},
        {&s, "Tabulka_3", "A10", "'Detailní dřeviny"},
        {&s, "Tabulka_3", "A11", "'smrk ztepilý"},
        {&s, "Tabulka_4", "A4", "'1"},
        {&s, "Tabulka_4", "B4", "'100"},
        {&s, "Tabulka_4", "B5", "'110"},
        {&s, "Tabulka_4", "A7", "'2"},
        {&s, "Tabulka_4", "B7", "'110"},
        {&s, "Tabulka_4", "C7", "4"},
        {&a, "Tabulka_4", "C7", "3"},
        {&s, "Tabulka_4", "C3", nullptr},
        {&a, "Tabulka_4", "C3", "'skutečná"},
        {&s, "Tabulka_5", "A5", "'Hospodářský"},
        {&s, "Tabulka_5", "B8", "'Celkem"},
        {&s, "Tabulka_5", "C5", "10"},
        {&a, "Tabulka_5", "C5", "8"},
        {&s, "Tabulka_5", "F5", "150"},
        {&s, "Tabulka_5", "A17", "'Celkem"},
        {&s, "Tabulka_5", "C20", "0"},
        {&s, "Tabulka_5", "A25", "'Celkem"},
        {&s, "Tabulka_5", "C25", "3"},
        {&a, "Tabulka_5", "C25", "2"},
        {&s, "Tabulka_6", "A4", "'Horka"},
        {&s, "Tabulka_6", "B4", "610"},
        {&s, "Tabulka_6", "F4", "10.2"},
        {&a, "Tabulka_6", "A5", "'Dolní Ves"},
    };
    // Each sheet is unzipped and parsed once and then reused for its other cases; the key includes
    // the book because both books have the same sheet names.
    std::map<std::pair<const XlsxFile*, std::string>, std::map<std::string, std::string>> read;
    for (const Case& c : cases) {
        auto& cells = read[{c.book, c.sheet}];
        if (cells.empty()) cells = c.book->cells(c.sheet);
        auto it = cells.find(c.cell);
        std::string got = it == cells.end() ? "(empty)" : it->second;
        EXPECT_EQ(got, c.shows ? c.shows : "(empty)")
            << (c.book == &s ? "stand" : "actual") << " book, " << c.sheet << " " << c.cell;
    }
    // The formulas as the file stores them.
    EXPECT_NE(s.sheetXml("Tabulka_1").find("<f>SUM(B11:B21)</f><v>27.25</v>"), std::string::npos);
}

// The computation's own sums, handed over through the registered port, land in the cells that
// the matching workbook inputs fill.
TEST_F(Workbooks, TheComputationsSumsReachTheirCellsThroughTheRegisteredPort) {
    registerComputationOutputs();
    ComputationExport* out = computationExport();
    ASSERT_NE(out, nullptr);

    Table3Sums t3;
    // These arrays count from 1, unlike those of the workbook inputs: Area[1] is column B,
    // Area[18] is column S, and NormalArea[17] is therefore column R.
    TUdajeDrevina& sm = t3.Ensure(1, "SM");
    sm.Area[1] = sm.Area[18] = 1.5, sm.Actual[18] = 1.2, sm.Stock = 300;
    // The two pairs give different means, 3 / 1.5 = 2 and 7 / 1 = 7, so U5 would reveal the wrong
    // pair.
    sm.BonA = 3, sm.BonAArea = 1.5, sm.BonR = 7, sm.BonRArea = 1; // mean bonity 2,00 (absolute)
    t3.Ensure(28, "smrk ztepilý").Area[18] = 0.5;                 // first detailed species
    t3.NormalArea[17] = 2.25, t3.ClearingPS = 0.3;

    RotationRowList t4;
    // Slot 0 is not part of the row. Slot 1 is column C of the stand book, slot 2 is column C of
    // the actual book, and slots 3 to 5 are D to F. The blank in "2 90" must survive into column
    // B.
    t4["1100"].s = {0, 1.5, 1.2, 100, 50, 150};
    t4["2 90"].s = {0, 2, 1, 5, 5, 10};

    Table5Sums t5;
    // Slot 0 is again left out; Form[1][1] arrives in row 5 and Selection[4] in row 25.
    t5.Form[1][1] = {0, 10, 8, 100, 50, 150};
    t5.Selection[4] = {0, 3, 2, 30, 20, 50};

    CategoryRowList t1;
    auto& c10 = t1.rows[1].s;   // "10"
    c10[5] = 999, c10[19] = 77; // forest land and the felling of fixed stands are not in the sheet
    // Slots 6 and 7 become B and C, 9 and 11 become E and F, and the rest G to K. D has no slot
    // here: it is expected as 40000 + 12000 = 52000, which would be off if slot 19 were added in.
    c10[6] = 1200.55, c10[7] = 310000, c10[9] = 40000, c10[11] = 12000, c10[18] = 150.25;
    c10[24] = 40.5, c10[26] = 30.75, c10[32] = 5.5, c10[33] = 60.2;
    t1.rows[2].s[6] = 12.34, t1.rows[3].s[6] = 5.66; // 21a + 21b: 18,00

    out->WriteXlsTable3(t3);
    out->WriteXlsTable4(t4);
    out->WriteXlsTable5(t5);
    out->WriteXlsTable1(t1);
    out->CloseXlsForm();
    // The port is global, so it is taken out again before later tests can find it.
    setComputationExport(nullptr);

    XlsxFile s(stand()), a(actual());
    const std::pair<const char*, const char*> standCells3[] = {
        {"A5", "'SM"},       {"B5", "1.5 [#0.00]"},  {"S5", "1.5 [#0.00]"},    {"T5", "300"},
        {"U5", "2 [#0.00]"}, {"R7", "2.25 [#0.00]"}, {"A11", "'smrk ztepilý"}, {"S11", "0.5 [#0.00]"}};
    // Indexing the map with a missing cell yields an empty text, so the comparison fails and names
    // the cell instead of throwing.
    auto c3 = s.cells("Tabulka_3");
    for (auto [cell, shows] : standCells3) EXPECT_EQ(c3[cell], shows) << "Tabulka_3 " << cell;
    auto a3 = a.cells("Tabulka_3");
    EXPECT_EQ(a3["S5"], "1.2 [#0.00]");
    EXPECT_EQ(a3["B8"], "0.3 [#0.00]");

    const std::pair<const char*, const char*> standCells4[] = {
        {"A4", "'1"},  {"B4", "'100"}, {"C4", "1.5"},  {"D4", "100"}, {"E4", "50"},
        {"F4", "150"}, {"A5", "'2"},   {"B5", "' 90"}, {"C5", "2"},   {"F5", "10"}};
    auto c4 = s.cells("Tabulka_4");
    for (auto [cell, shows] : standCells4) EXPECT_EQ(c4[cell], shows) << "Tabulka_4 " << cell;
    // Two rows were handed over and they fill rows 4 and 5; nothing may follow them.
    EXPECT_EQ(c4.count("A6"), 0u);
    auto a4 = a.cells("Tabulka_4");
    EXPECT_EQ(a4["C4"], "1.2");
    EXPECT_EQ(a4["C5"], "1");

    auto c5 = s.cells("Tabulka_5"), a5 = a.cells("Tabulka_5");
    EXPECT_EQ(c5["C5"], "10");
    EXPECT_EQ(a5["C5"], "8");
    EXPECT_EQ(c5["F5"], "150");
    EXPECT_EQ(c5["C25"], "3");
    EXPECT_EQ(a5["F25"], "50");

    const std::pair<const char*, const char*> standCells1[] = {{"B4", "1200.55 [#0.00]"},
                                                               {"C4", "310000"},
                                                               {"D4", "52000"},
                                                               {"E4", "40000"},
                                                               {"F4", "12000"},
                                                               {"G4", "150.25 [#0.00]"},
                                                               {"H4", "40.5 [#0.00]"},
                                                               {"I4", "30.75 [#0.00]"},
                                                               {"J4", "5.5 [#0.00]"},
                                                               {"K4", "60.2 [#0.00]"},
                                                               {"B9", "=SUM(B6:B8) -> 18"}};
    auto c1 = s.cells("Tabulka_1");
    for (auto [cell, shows] : standCells1) EXPECT_EQ(c1[cell], shows) << "Tabulka_1 " << cell;
}

TEST_F(Workbooks, ASecondRunOverwritesTheSheetsByName) {
    in.run();
    in.table1[2].Plocha = 2.34; // 21a: the subtotal becomes 8,00
    // Three keys remain and fill rows 4 to 6. A row 7 in the second book would be left over from
    // the first run.
    in.table4.erase("2110");
    in.run();
    XlsxFile s(stand());
    // A sheet added again instead of replaced would make this list longer or change its order.
    EXPECT_EQ(s.names, kSheetOrder);
    auto t1 = s.cells("Tabulka_1");
    EXPECT_EQ(t1["B9"], "=SUM(B6:B8) -> 8");
    auto t4 = s.cells("Tabulka_4");
    EXPECT_EQ(t4.count("A7"), 0u);
}

TEST_F(Workbooks, Table1IsCzechUnderGermanCaptionsAndTheViewsKeepTheirLabels) {
    glo().GermanCaptions = true;
    // Fills the views' labels while German is on, so the test can tell that the workbook neither
    // uses nor replaces them.
    FillCategoryLabels();
    in.run();
    EXPECT_EQ(XlsxFile(stand()).cells("Tabulka_1")["A4"], "'Les hospodářský");
    EXPECT_TRUE(glo().GermanCaptions);
    EXPECT_EQ(glo().CategoryLabels->front(), "Wirtschaftswald");
}

TEST_F(Workbooks, Table1ChangesNoSharedStateForItsLabels) {
    // The views have filled no labels yet: the workbook fills none for them either.
    glo().GermanCaptions = true;
    glo().CategoryLabels.reset();
    in.run();
    EXPECT_EQ(XlsxFile(stand()).cells("Tabulka_1")["A4"], "'Les hospodářský");
    EXPECT_TRUE(glo().GermanCaptions);
    EXPECT_EQ(glo().CategoryLabels, nullptr);
}

TEST_F(Workbooks, AWorkbookThatCannotBeWrittenRaisesAFileError) {
    // This folder is not created, so writing the very first sheet already fails, before any call
    // to close the form.
    glo().WorkDir = box.dir.file("missing/");
    EXPECT_THROW(WriteXlsTable1(in.table1), FileError);
    // The form itself must still exist after the failure; the assertion also guards the access in
    // the next line.
    ASSERT_NE(FTabExc(), nullptr);
    EXPECT_EQ(FTabExc()->current, nullptr); // no book stays current after the failure
}

// A workbook writer killed at a rename leaves its temporary; the next run's books remove it, with
// the working folder spelt as the shell spells it (upper-cased).
TEST_F(Workbooks, TheNextRunRemovesAKilledWritersTemporaryInTheUpperCasedWorkingFolder) {
    auto temporaries = [&] {
        std::vector<std::string> out;
        for (const std::string& name : listFolder(box.work))
            if (name.find(".tmp") != std::string::npos) out.push_back(name);
        return out;
    };
    // Two children in turn, the first ending at its first rename and the second at its second, so
    // that the interruption falls at different points of the run.
    for (int nth : {1, 2}) {
        pid_t child = testing::spawn([&] {
            // With an error number of 0 the fault ends the process at the rename instead of
            // reporting an error. That happens in a child so that the test itself lives on.
            file_faults::failNth(file_faults::Op::Rename, nth, 0);
            in.run();
            return 0;
        });
        // 86 is the exit code of a child stopped by the fault; one that got through the whole run
        // would return 0.
        ASSERT_EQ(testing::exitCode(child), 86);
    }
    // Without a leftover at this point the empty list expected below would prove nothing.
    ASSERT_FALSE(temporaries().empty());
    // Only the setting is upper-cased. The checks go on reading box.work, so the run has to find
    // the real folder from this spelling.
    glo().WorkDir = upperAscii(box.dir.file("data")) + "/Tabulky/";
    in.run();
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_EQ(XlsxFile(stand()).names, kSheetOrder);
}

// A book that cannot be written names the book and the system's reason in Czech, and the old book
// stays with nothing beside it: a full disk when the book is synced or renamed, the file size
// limit while the library writes it.
TEST_F(Workbooks, AFailedWriteGivesTheSystemsReasonAndKeepsTheOldBook) {
    SheetBook book("Tabulky");
    book.InsertSheets(1, 1);
    book.SetCurrentSheet(1);
    // 400 different strings make the book large enough to run into the 4096-byte limit set below.
    for (int row = 1; row <= 400; ++row) book.SetText(row, 1, "řádek " + std::to_string(row));
    const std::string path = box.work + "Tabulky.xlsx";
    // The old book is just three characters, so any byte written over it shows in the comparison.
    box.dir.write("data/Tabulky/Tabulky.xlsx", "old");
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::string reason;
    };
    // Only the soft limit is lowered: a lowered hard limit could not be raised again.
    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    const Case cases[] = {
        {"the sync on a full disk", [] { file_faults::failNth(file_faults::Op::Sync, 1, ENOSPC); },
         platform_messages::DiskFull()},
        {"the rename on a full disk", [] { file_faults::failNth(file_faults::Op::Rename, 1, ENOSPC); },
         platform_messages::DiskFull()},
        {"the library past the file size limit",
         [&] {
             rlimit limit{4096, unlimited.rlim_max};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         platform_messages::FileTooLarge()},
    };
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error that the library can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty if WriteFile does not throw, and then the comparison below fails.
        std::string message;
        c.fault();
        try {
            book.WriteFile(path);
        } catch (const FileError& e) {
            message = e.what();
        }
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        // Limit and faults are lifted before the checks, so that neither affects the next case or
        // the test's own output.
        file_faults::reset();
        EXPECT_EQ(message, platform_messages::WorkbookNotWritten(path, c.reason));
        // The folder must hold the old book and nothing else, so a temporary left behind fails
        // here.
        EXPECT_EQ(listFolder(box.work), std::vector<std::string>{"Tabulky.xlsx"});
        EXPECT_EQ(readFile(path), "old");
    }
    // The signal's handling belongs to the whole process and would otherwise carry over into later
    // tests.
    std::signal(SIGXFSZ, oldHandler);
}

// The library's failures without a system reason read in Czech, with one full stop.
TEST(WorkbookReasons, TheLibrarysFailuresReadInCzech) {
    // A full disk or denied access is named by the system's reason, even when the library reports
    // its own code too. With a system code of 0 the library's code decides, memory failure keeps
    // the library's text despite ENOMEM, and a code without a text of its own is reported by
    // number.
    const struct {
        int library, system;
        std::string reason;
    } cases[] = {
        {LXW_ERROR_ZIP_FILE_OPERATION, ENOSPC, platform_messages::DiskFull()},
        {LXW_ERROR_CREATING_XLSX_FILE, EACCES, platform_messages::AccessDenied()},
        {LXW_ERROR_ZIP_FILE_OPERATION, 0, export_messages::WorkbookZipFailed()},
        {LXW_ERROR_CREATING_TMPFILE, 0, export_messages::WorkbookScratchFileFailed()},
        {LXW_ERROR_MEMORY_MALLOC_FAILED, ENOMEM, export_messages::WorkbookOutOfMemory()},
        {LXW_ERROR_SHEETNAME_ALREADY_USED, 0,
         export_messages::WorkbookLibraryError(LXW_ERROR_SHEETNAME_ALREADY_USED)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkbookFailureReason(c.library, c.system), c.reason) << c.library << " " << c.system;
        const std::string message = export_messages::WorkbookNotWritten("Tabulky.xlsx", c.reason);
        // Two stops in a row would mean that both the reason and the sentence around it end with
        // one.
        EXPECT_EQ(message.find(".."), std::string::npos) << message;
    }
}

// LibreOffice reads every sheet of both books and shows the subtotals computed.
TEST_F(Workbooks, LibreOfficeConvertsEachSheetToCsv) {
    // The conversion needs an installed program, so a machine without it skips the test instead of
    // failing.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "soffice is not installed";
    in.run();
    std::string out = box.dir.mkdir("csv");
    // A profile of its own keeps the conversion apart from the user's settings and from a
    // LibreOffice that is already running.
    std::string profile = box.dir.mkdir("lo-profile");
    // Comma, quote, UTF-8, from line 1, en-US, values as shown, every sheet into a file of its own.
    std::string cmd =
        "cd '" + box.work + "' && soffice -env:UserInstallation=file://" + profile +
        " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true,"
        "false,false,-1' --outdir '" +
        out + "' Tabulky.xlsx Tabulky_skutp.xlsx >'" + out + "/log' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const char* book : {"Tabulky", "Tabulky_skutp"})
        for (const std::string& sheet : kSheetOrder) {
            // The converter names each file after the book and the sheet, for example
            // Tabulky-Tabulka_1.csv. Its log is added to the message because an absent file alone
            // does not tell the cause.
            std::string csv = testing::slurp(out + "/" + book + "-" + sheet + ".csv");
            EXPECT_FALSE(csv.empty()) << book << " " << sheet << ": " << testing::slurp(out + "/log");
        }
    // The first subtotal is 12.34 + 5.66 = 18 with 2500 + 1500 = 4000, the second 20 + 7.25 =
    // 27.25 with no stock.
    std::string t1 = testing::slurp(out + "/Tabulky-Tabulka_1.csv");
    EXPECT_NE(t1.find("Celkem,18,4000,"), std::string::npos) << t1;
    EXPECT_NE(t1.find("Celkem,27.25,0,"), std::string::npos) << t1;
    // Values are exported as shown, so the cell format #0.00 turns 2 into 2.00, while the
    // subtotals above have no such format.
    EXPECT_NE(testing::slurp(out + "/Tabulky_skutp-Tabulka_2.csv").find("Plocha skutečná,2.00,"),
              std::string::npos);
}

} // namespace
} // namespace ruxa
