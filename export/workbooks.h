#pragma once
// The two spreadsheet workbooks of the computation: "Tabulky.xlsx" with stand areas and
// "Tabulky_skutp.xlsx" with actual areas, seven sheets each. A hidden holder keeps both books in
// memory for the program's life; each entry point writes its sheet into both, and the sheets of
// table 1 and of the felling indicators write both files. The inputs mirror what the computation
// hands over as it writes each result table. Files that cannot be written raise FileError.

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/sheet_book.h"

namespace ruxa {

// ---- what the computation hands over ----

// One forest category with its table-1 values ("  ", "10", ... "32h", "Cel").
struct XlsTable1Category {
    std::string Kateg;
    double Plocha = 0, Zasoba = 0;
    double Tez_Celk = 0; // final + pre-final felling
    double Tez_Mytni = 0, Tez_Predmyt = 0, Plo_Prob = 0, Plo_Pro_40_N = 0, Plo_Pror = 0, Zal_hol = 0,
           Zal_tez = 0;
};

// The seven felling-indicator blocks in the order of "TABULKAE.DB" ("Hospodarsky" ... "Celkem").
struct XlsFellingBlocks {
    static constexpr int BlockSize = 104;
    // Positions read in a block: 0 to 20 are the age-class areas.
    static constexpr int AgeClassAreas = 21, PrumObm = 69, PrumObnD = 72, TVzProcVEt = 76, TVUmis = 80,
                         TOzProc = 81, TOUmis = 82, PloMytV = 86, ZasMytV = 89, NPasHaV = 92;
    std::array<std::array<double, BlockSize>, 7> blocks{};
};

// Table 2: per forest category (0 all, 1, 2, 3) a block of 2 + 18 age classes x 15 values.
struct XlsTable2Accumulator {
    static constexpr int ValuesPerClass = 15, Classes = 18, BlockSize = 2 + Classes * ValuesPerClass;
    std::array<std::array<double, BlockSize>, 4> blocks{};
    // Value k (0..14) of age class a (1..18, 18 the total) of category c.
    double value(int c, int a, int k) const { return blocks[c][2 + (a - 1) * ValuesPerClass + k]; }
    double& value(int c, int a, int k) { return blocks[c][2 + (a - 1) * ValuesPerClass + k]; }
};

// One row of the table-3 accumulator (a species group or a species).
struct XlsSpeciesRow {
    std::string name;
    std::array<double, 18> area{}, actualArea{}; // age classes 1 to 18, the 18th the total
    double stock = 0;
    double bonitySum = 0, actualBonitySum = 0;
    double bonityWeight = 0, actualBonityWeight = 0;
};

// The table-3 accumulator: 27 species-group rows and 100 species rows, each possibly absent.
struct XlsTable3Accumulator {
    std::array<std::optional<XlsSpeciesRow>, 27> groups;
    std::array<std::optional<XlsSpeciesRow>, 100> species;
    std::array<double, 18> normalArea{}, actualNormalArea{};
    double bareLand = 0, actualBareLand = 0;
};

// Table 4: keyed by the category digit and Format("%3d", rotation), in key order.
struct XlsTable4Entry {
    double standArea = 0, actualArea = 0, coniferStock = 0, broadleafStock = 0, totalStock = 0;
};
using XlsTable4List = std::map<std::string, XlsTable4Entry>;

// Table 5: blocks 0 to 15 by category (1 to 4) and forest form (1 to 4), category first, for the
// clear-felling, strip and shelterwood systems; blocks 16 to 19 the selection system by category.
// A block: stand area, actual area, conifer, broadleaf and total stock.
struct XlsTable5Sums {
    std::array<std::array<double, 5>, 20> blocks{};
    static int index(int category, int form) { return (category - 1) * 4 + (form - 1); }
    static int selectionIndex(int category) { return 16 + (category - 1); }
};

// Table 6: keyed by Format("%9d", code), in key order.
struct XlsTable6Entry {
    std::string name;
    int32_t code = 0;
    double standArea = 0, nonForestArea = 0, otherArea = 0;
    double standAcreage = 0, nonForestAcreage = 0, otherAcreage = 0;
};
using XlsTable6List = std::map<std::string, XlsTable6Entry>;

// ---- the holder ----

class TFTabExc {
public:
    TFTabExc();

    SheetBook F1Book1{"F1Book1"}; // stand areas
    SheetBook F1Book2{"F1Book2"}; // actual areas
    bool visible = false;

    // The book the sheet writers act on; nullptr between entry points.
    SheetBook* current = nullptr;
    bool standAreaBook() const { return current && current->Name() == "F1Book1"; }

    // Finds the sheet by its exact name (the last match wins) or appends one so named, and makes
    // it the current sheet.
    void SelectSheet(const std::string& Name);
    // Writes the number; a value above 0 also gets the format "#0.00..." with Decimals (0..10).
    void SetCellNumber(int Row, int Column, int Decimals, double Value);
    void SetCellNumber2(int Row, int Column, double Value) { SetCellNumber(Row, Column, 2, Value); }

    void WriteTable1Sheet(const std::vector<XlsTable1Category>& List);
    void WriteFellingIndicatorsSheet(const XlsFellingBlocks& Record);
    void WriteTable2Sheet(const XlsTable2Accumulator& Data);
    void WriteTable3Sheet(const XlsTable3Accumulator& Data);
    void WriteTable4Sheet(const XlsTable4List& Data);
    void WriteTable5Sheet(const XlsTable5Sums& Data);
    void WriteTable6Sheet(const XlsTable6List& Data);

private:
    struct CellText {
        int row, column;
        const char* text;
    };
    // Writes texts into the current sheet.
    void texts(std::initializer_list<CellText> cells);
    // The headings and one row of the sheets of tables 4 and 5: area (stand or actual by book) and
    // conifer, broadleaf and total stock in columns 3 to 6.
    void areaAndStockHeadings(const char* first, const char* second, const char* conifer,
                              const char* broadleaf);
    void areaAndStock(int row, double standArea, double actualArea, double conifer, double broadleaf,
                      double total);
    // Selects or appends the sheet, clears it, sets its font and writes the unit in row 1.
    void frame(const std::string& name);
    // Both files are written: WorkingDir + "Tabulky.xlsx" or "Tabulky_skutp.xlsx".
    void writeBook();
    SheetBook& book();
};

// The holder of the program; nullptr until the first entry point made it.
TFTabExc* FTabExc();

// The entry points, in the computation's order: tables 2 to 6, then table 1 and the felling
// indicators (which write both files), and CloseXlsForm at the end of the run.
void WriteXlsTable2(const XlsTable2Accumulator& Data);
void WriteXlsTable3(const XlsTable3Accumulator& Data);
void WriteXlsTable4(const XlsTable4List& Data);
void WriteXlsTable5(const XlsTable5Sums& Data);
void WriteXlsTable6(const XlsTable6List& Data);
void WriteXlsTable1(const std::vector<XlsTable1Category>& List);
void WriteXlsFellingIndicators(const XlsFellingBlocks& Record);
void CloseXlsForm();
// Frees the holder (tests).
void ResetXlsForm();

} // namespace ruxa
