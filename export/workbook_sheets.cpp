// The sheets "Tabulka_2" to "Tabulka_6" of both workbooks. Where a value exists for the stand area
// and the actual area, the stand-area book takes the first and the other book the second.

#include "export/workbooks.h"

namespace ruxa {

// Lays out five result sheets cell by cell in whichever book is current, from figures the
// computation has gathered. Each sheet writer starts with frame, which selects and empties its
// sheet, so nothing may be written before that call. standAreaBook then picks one of the paired
// area figures; the sheet of table 6 has no such pair and comes out alike in both books. Nothing
// here saves a file: the cells stay in memory until a writer in workbooks.cpp calls writeBook.
void TFTabExc::WriteTable2Sheet(const XlsTable2Accumulator& Data) {
    frame("Tabulka_2");
    SheetBook& b = book();
    const bool stand = standAreaBook();
    const std::string areaLabel = stand ? "Plocha porostní" : "Plocha skutečná";
    b.SetText(2, 1, "Věk. stupeň");
    for (int a = 1; a <= 17; ++a) b.SetNumber(2, 1 + a, a);
    b.SetText(2, 19, "Celkem");

    int row = 3;
    // Category 0, the sum of all, closes the sheet. Each category takes 18 rows and a blank one,
    // so the blocks start in rows 3, 22, 41 and 60.
    for (int c : {1, 2, 3, 0}) {
        // v(k) over the 18 age classes in columns 2 to 19.
        auto plain = [&](int r, int k1, int k2 = -1) {
            // Class 18 is the total and lands in column 19 under its heading. A negative k2 means
            // there is no second value to add.
            for (int a = 1; a <= 18; ++a)
                b.SetNumber(r, 1 + a, Data.value(c, a, k1) + (k2 >= 0 ? Data.value(c, a, k2) : 0));
        };
        auto twoDecimal = [&](int r, int k1, int k2 = -1) {
            for (int a = 1; a <= 18; ++a)
                SetCellNumber2(r, 1 + a, Data.value(c, a, k1) + (k2 >= 0 ? Data.value(c, a, k2) : 0));
        };
        const int area = stand ? 3 : 4; // conifer stand or actual area; broadleaf is 5 further
        b.SetText(row, 1, c == 0 ? "Kategorie celkem" : "Kategorie " + std::to_string(c));
        b.SetText(row + 1, 1, "Jehličnaté");
        b.SetText(row + 6, 1, "Listnaté");
        b.SetText(row + 11, 1, "Celkem");
        for (int part = 0; part < 3; ++part) {
            // The parts are five rows apart, a heading and four value rows: in the first block
            // their values start in rows 5, 10 and 15.
            int r = row + 2 + part * 5;
            b.SetText(r, 1, "Zásoba");
            b.SetText(r + 1, 1, "Těžba obnovní");
            b.SetText(r + 2, 1, "Těžba výchovná");
            b.SetText(r + 3, 1, areaLabel);
            if (part < 2) {
                int base = part * 5;
                plain(r, base + 0);
                plain(r + 1, base + 1);
                plain(r + 2, base + 2);
                twoDecimal(r + 3, base + area);
            } else {
                // The third part is not stored but added here, each conifer value with the
                // broadleaf value five places further on.
                plain(r, 0, 5);
                plain(r + 1, 1, 6);
                plain(r + 2, 2, 7);
                twoDecimal(r + 3, area, area + 5);
            }
        }
        b.SetText(row + 16, 1, "Těžební plocha");
        twoDecimal(row + 16, 10);
        b.SetText(row + 17, 1, "Zakmenění");
        const int sum = stand ? 11 : 12, divisor = stand ? 13 : 14;
        for (int a = 1; a <= 18; ++a) {
            // A sum of 45 over a divisor of 50 gives 0.90. A class with divisor 0 gets a plain 0,
            // which avoids the division by zero.
            double d = Data.value(c, a, divisor);
            if (d > 0)
                SetCellNumber2(row + 17, 1 + a, Data.value(c, a, sum) / d);
            else
                b.SetNumber(row + 17, 1 + a, 0);
        }
        row += 19;
    }
    // After the loop row is 79, so row - 2 is 77, the last row written.
    b.FitColumnWidths(2, 1, row - 2, 1);
}

void TFTabExc::WriteTable3Sheet(const XlsTable3Accumulator& Data) {
    frame("Tabulka_3");
    SheetBook& b = book();
    const bool stand = standAreaBook();
    texts({{2, 1, "Dřevina"},
           {2, 2, "Věkové stupně"},
           {3, 19, "Celkem"},
           {3, 20, "Zásoba"},
           {3, 21, "Průměrná bonita"},
           {4, 1, "Skupiny dřevin podle SLHP"}});
    for (int a = 1; a <= 17; ++a) b.SetNumber(3, 1 + a, a);

    int row = 5;
    // Both lists go through this lambda, which moves the shared row on, so all that follows a list
    // shifts with the number of rows it printed.
    auto rows = [&](const auto& list) {
        for (const std::optional<XlsSpeciesRow>& r : list) {
            // Absent entries and those with neither area nor stock take no row. The test reads the
            // stand area total for both books, so the two list the same names in the same rows.
            if (!r || r->area[17] + r->stock <= 0) continue;
            const auto& areas = stand ? r->area : r->actualArea;
            b.SetText(row, 1, r->name);
            for (int a = 0; a < 18; ++a) SetCellNumber2(row, 2 + a, areas[static_cast<size_t>(a)]);
            b.SetNumber(row, 20, r->stock);
            double weight = stand ? r->bonityWeight : r->actualBonityWeight;
            // The mean is the weighted sum over its weight: 84 over 30 gives 2.80. With no weight
            // the cell stays empty.
            if (weight > 0) SetCellNumber2(row, 21, (stand ? r->bonitySum : r->actualBonitySum) / weight);
            ++row;
        }
    };
    rows(Data.groups);
    b.SetText(row++, 2, "Normální plocha");
    const auto& normal = stand ? Data.normalArea : Data.actualNormalArea;
    for (int a = 0; a < 18; ++a) SetCellNumber2(row, 2 + a, normal[static_cast<size_t>(a)]);
    ++row;
    b.SetText(row, 1, "Holina");
    SetCellNumber2(row, 2, stand ? Data.bareLand : Data.actualBareLand);
    row += 2;
    b.SetText(row++, 1, "Detailní dřeviny");
    rows(Data.species);
    b.FitColumnWidths(5, 1, row - 1, 1);
}

void TFTabExc::areaAndStockHeadings(const char* first, const char* second, const char* conifer,
                                    const char* broadleaf) {
    texts({{2, 1, first},
           {2, 2, second},
           {2, 3, "Plocha"},
           {2, 4, "              Zásoba              "},
           {3, 4, conifer},
           {3, 5, broadleaf},
           {3, 6, "celkem"}});
    if (!standAreaBook()) book().SetText(3, 3, "skutečná");
}

// The stocks are the same in both books; only column 3 depends on the book. The total is printed
// as given, not added up from the two stocks.
void TFTabExc::areaAndStock(int row, double standArea, double actualArea, double conifer, double broadleaf,
                            double total) {
    SheetBook& b = book();
    b.SetNumber(row, 3, standAreaBook() ? standArea : actualArea);
    b.SetNumber(row, 4, conifer);
    b.SetNumber(row, 5, broadleaf);
    b.SetNumber(row, 6, total);
}

void TFTabExc::WriteTable4Sheet(const XlsTable4List& Data) {
    frame("Tabulka_4");
    SheetBook& b = book();
    areaAndStockHeadings("Kategorie", "Obmýtí", "jehličnaté", "listnaté");
    int row = 4;
    // The rotation is padded with blanks in the key, so text order is also number order: " 80"
    // comes before "100".
    for (const auto& [key, e] : Data) {
        b.SetText(row, 1, key.substr(0, 1));
        // The key "1 80" splits into "1" and " 80". The size test keeps substr(1, 3) from throwing
        // on an empty key.
        b.SetText(row, 2, key.size() > 1 ? key.substr(1, 3) : std::string());
        areaAndStock(row, e.standArea, e.actualArea, e.coniferStock, e.broadleafStock, e.totalStock);
        ++row;
    }
}

void TFTabExc::WriteTable5Sheet(const XlsTable5Sums& Data) {
    frame("Tabulka_5");
    SheetBook& b = book();
    areaAndStockHeadings("Kategorie lesa", "Tvar lesa", "jehličnatá", "listnatá");
    static const char* const categories[4] = {"Hospodářský", "Ochranný", "Zvláštního určení", "Celkem"};
    static const char* const forms[4] = {"Vysoký", "Nízký", "Střední", "Celkem"};
    auto block = [&](int row, const std::array<double, 5>& v) {
        areaAndStock(row, v[0], v[1], v[2], v[3], v[4]);
    };
    b.SetText(4, 1, "Hospodářský způsob holosečný, násečný a podrostní");
    int row = 5;
    // The row runs in step with index(c, f): category 2 with form 3 is block 6 and row 5 + 6 = 11.
    // The sixteen blocks end in row 20, which is why the next heading can have the fixed row 21.
    for (int c = 1; c <= 4; ++c)
        for (int f = 1; f <= 4; ++f, ++row) {
            if (f == 1) b.SetText(row, 1, categories[c - 1]);
            b.SetText(row, 2, forms[f - 1]);
            block(row, Data.blocks[static_cast<size_t>(XlsTable5Sums::index(c, f))]);
        }
    b.SetText(21, 1, "Hospodářský způsob výběrný");
    for (int c = 1; c <= 4; ++c) {
        b.SetText(21 + c, 1, categories[c - 1]);
        block(21 + c, Data.blocks[static_cast<size_t>(XlsTable5Sums::selectionIndex(c))]);
    }
    // Only the category names in rows 22 to 25 are measured, so the long headings in rows 4 and 21
    // do not widen column 1.
    b.FitColumnWidths(22, 1, 25, 1);
}

void TFTabExc::WriteTable6Sheet(const XlsTable6List& Data) {
    frame("Tabulka_6");
    SheetBook& b = book();
    texts({{2, 1, "Katastr                    "},
           {3, 1, "Název"},
           {3, 2, "Kód"},
           {2, 3, "Plocha                              "},
           {3, 3, "porostní"},
           {3, 4, "bezlesí"},
           {3, 5, "jiné poz."},
           {2, 6, "Výměra                              "},
           {3, 6, "porostní"},
           {3, 7, "bezlesí"},
           {3, 8, "jiné poz."}});
    int row = 4;
    // The map key only sets the order of the rows; the printed code comes from the entry.
    for (const auto& [key, e] : Data) {
        b.SetText(row, 1, e.name);
        b.SetNumber(row, 2, e.code);
        b.SetNumber(row, 3, e.standArea);
        b.SetNumber(row, 4, e.nonForestArea);
        b.SetNumber(row, 5, e.otherArea);
        b.SetNumber(row, 6, e.standAcreage);
        b.SetNumber(row, 7, e.nonForestAcreage);
        b.SetNumber(row, 8, e.otherAcreage);
        ++row;
    }
    // With no entries row - 1 is 3, so the range still covers the two heading rows.
    b.FitColumnWidths(2, 1, row - 1, 2);
}

} // namespace ruxa
