// The templates of tables 2 to 6 and their actual-area variants, laid out cell for cell as their
// writers address them.

#include <string>
#include <utility>
#include <vector>

#include "templates/template_builder.h"

namespace ruxa::templates {

namespace {

// The unit's name and validity in cells (1, 2) and (1, 3).
Table unitTable(int width) {
    return Table{{3500, width - 3500 - 2500, 2500},
                 {{head("Lesní hospodářský celek:"), label(""), label("")}}};
}

Table titleTable(const std::string& number, const std::string& title, int width) {
    Cell t = head(title);
    t.size = 24;
    Cell n = head(number);
    n.size = 24;
    return Table{{1600, width - 1600}, {{n, t}}, false};
}

std::string areaTitle(const std::string& title, bool actual) {
    return actual ? title + " - SKUTEČNÁ PLOCHA" : title;
}

// Table 2: table 3 holds three blocks of a head row and ten value rows (rows 1 to 11, 12 to 22,
// 23 to 33): conifer and broadleaf rows have group, label, unit and line number before the six
// age-class cells (columns 5 to 10), the last two rows of a block one cell less (columns 4 to 9);
// row 34 is the clearings row with its value in cell 4.
std::string table2(bool actual) {
    const int width = 10466;
    Table heading =
        titleTable("Tabulka 2", areaTitle("ZÁKLADNÍ ÚDAJE PODLE KATEGORIÍ A VĚKOVÝCH STUPŇŮ", actual), width);
    heading.rows.push_back({head("Kategorie lesa:"), label("")});
    std::vector<int> grid = {700, 2000, 900, 466};
    for (int i = 0; i < 6; ++i) grid.push_back(1066);
    Table t{grid, {}};
    struct RowKind {
        const char* label;
        const char* unit;
    };
    const RowKind rows[10] = {{"Zásoba", "m³ b.k."},         {"Těžba obnovní", "m³ b.k."},
                              {"Těžba výchovná", "m³ b.k."}, {"Plocha porostní", "ha"},
                              {"Zásoba", "m³ b.k."},         {"Těžba obnovní", "m³ b.k."},
                              {"Těžba výchovná", "m³ b.k."}, {"Plocha porostní", "ha"},
                              {"Plocha těžební", "ha"},      {"Zakmenění", ""}};
    for (int j = 0; j < 3; ++j) {
        Row h = {head("Věkový stupeň", 4)};
        for (int k = 1; k <= 6; ++k)
            h.push_back(head(j == 2 && k == 6 ? "Celkem" : std::to_string(6 * j + k)));
        t.rows.push_back(h);
        for (int i = 0; i < 10; ++i) {
            Row r;
            if (i < 8)
                r.push_back(
                    merged(i % 4 == 0 ? (i < 4 ? "jehličnaté" : "listnaté") : "", i % 4 == 0 ? 1 : 2));
            r.push_back(label(rows[i].label, i < 8 ? 1 : 2));
            r.push_back(label(rows[i].unit));
            r.push_back(label(std::to_string(10 * j + i + 1)));
            t.rows.push_back(values(r, 6));
        }
    }
    t.rows.push_back({label("Holina", 2), label("ha"), label("31"), value(), label("", 5)});
    return document(
        {table(unitTable(width)), paragraph(""), table(heading), paragraph(""), table(t), paragraph("")},
        false);
}

// Table 3: tables 1, 4 and 7 the unit, 2, 5 and 8 the titles; tables 3 and 6 the age classes 1 to 9
// and 10 to 17 with the total, two head rows, then the rows of the total and of the normal area;
// table 9 site class, stock and area with three head rows, the total row and the clearings row
// (clearing area in cell 3).
std::string table3(bool actual) {
    const int width = 15300;
    std::vector<std::string> blocks;
    auto ageTable = [&](int from) {
        std::vector<int> grid = {2400, 600};
        for (int i = 0; i < 9; ++i) grid.push_back(1366);
        Table t{grid, {}};
        t.rows.push_back({head("Dřevina", 1, 1), head("Kód", 1, 1), head("Věkový stupeň (ha)", 9)});
        Row numbers = {head("", 1, 2), head("", 1, 2)};
        for (int a = from; a < from + 9; ++a) numbers.push_back(head(a == 18 ? "Celkem" : std::to_string(a)));
        t.rows.push_back(numbers);
        t.rows.push_back(values({label("Celkem"), label("")}, 9));
        t.rows.push_back(values({label("Norm.pl."), label("")}, 9));
        return t;
    };
    const char* titles[3] = {"PLOCHA PODLE DŘEVIN A VĚKOVÝCH STUPŇŮ 1 - 9",
                             "PLOCHA PODLE DŘEVIN A VĚKOVÝCH STUPŇŮ 10 - 17",
                             "BONITA, ZÁSOBA A PLOCHA PODLE DŘEVIN"};
    const char* numbers[3] = {"Tabulka 3a", "Tabulka 3b", "Tabulka 3c"};
    for (int page = 0; page < 3; ++page) {
        if (page > 0) blocks.push_back("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>");
        blocks.push_back(table(unitTable(width)));
        blocks.push_back(table(titleTable(numbers[page], areaTitle(titles[page], actual), width)));
        if (page < 2) {
            blocks.push_back(table(ageTable(page == 0 ? 1 : 10)));
        } else {
            Table t{{2400, 600, 2460, 2460, 2460, 2460, 2460}, {}};
            t.rows.push_back({head("Dřevina", 1, 1), head("Kód", 1, 1), head("Bonita", 1, 1),
                              head("Zásoba", 2), head(actual ? "Skutečná plocha" : "Plocha", 2)});
            t.rows.push_back({head("", 1, 2), head("", 1, 2), head("", 1, 2), head("m³"), head("%"),
                              head("ha"), head("%")});
            Row n;
            for (int i = 1; i <= 7; ++i) n.push_back(head(std::to_string(i)));
            t.rows.push_back(n);
            t.rows.push_back(values({label("Celkem")}, 6));
            t.rows.push_back(values({label("Holina [ha]")}, 6));
            blocks.push_back(table(t));
        }
        blocks.push_back(paragraph(""));
    }
    return document(blocks, true);
}

// Table 4: four head rows, then three data rows (rows 5 to 7) of category code, category name,
// rotation, area and the three stocks.
std::string table4(bool actual) {
    const int width = 10466;
    Table t{{600, 2800, 1266, 1450, 1450, 1450, 1450}, {}};
    t.rows.push_back({head("Kategorie lesa", 2, 1), head("Obmýtí", 1, 1),
                      head(actual ? "Skutečná plocha" : "Plocha porostní půdy", 1, 1), head("Zásoba", 3)});
    t.rows.push_back({head("", 2, 2), head("", 1, 2), head("", 1, 2), head("jehličnaté"), head("listnaté"),
                      head("celkem")});
    t.rows.push_back({head("", 2), head("roky"), head("ha"), head("m³"), head("m³"), head("m³")});
    t.rows.push_back({head("1", 2), head("2"), head("3"), head("4"), head("5"), head("6")});
    for (int i = 0; i < 3; ++i) t.rows.push_back(values({label(""), label(""), label("")}, 4));
    return document(
        {table(unitTable(width)), paragraph(""),
         table(
             titleTable("Tabulka 4", areaTitle("ZÁKLADNÍ ÚDAJE DLE KATEGORIE LESA A OBMÝTÍ", actual), width)),
         paragraph(""), table(t), paragraph("")},
        false);
}

// Table 5: rows 1 to 5 the head of the shelterwood and clear-cut systems, rows 6 to 14 the three
// categories by forest form (three label cells), rows 15 to 17 their total (two), rows 18 to 23 the
// head of the selection system, rows 24 to 26 its categories (two) and row 27 its total (one).
std::string table5(bool actual) {
    const int width = 10466;
    Table t{{500, 2700, 1666, 1400, 1400, 1400, 1400}, {}};
    auto head5 = [&](const char* title, const char* first, int firstSpan) {
        t.rows.push_back({head(title, 7)});
        t.rows.push_back({head(first, firstSpan, 1),
                          head(actual ? "Skutečná plocha" : "Plocha porostní půdy", 1, 1),
                          head("Zásoba", 3)});
        t.rows.push_back(
            {head("", firstSpan, 2), head("", 1, 2), head("jehličnaté"), head("listnaté"), head("celkem")});
        t.rows.push_back({head("", firstSpan), head("ha"), head("m³"), head("m³"), head("m³")});
        t.rows.push_back({head("1", firstSpan), head("2"), head("3"), head("4"), head("5")});
    };
    head5("HOSPODÁŘSKÝ ZPŮSOB PODROSTNÍ A NÁSEČNÝ", "Kategorie a tvar lesa", 3);
    const char* categories[3][2] = {
        {"1", "Les hospodářský"}, {"2", "Les ochranný"}, {"3", "Les zvláštního určení"}};
    const char* forms[3] = {"vysoký", "nízký", "střední"};
    for (const auto& c : categories)
        for (int f = 0; f < 3; ++f)
            t.rows.push_back(values({merged(f == 0 ? c[0] : "", f == 0 ? 1 : 2),
                                     merged(f == 0 ? c[1] : "", f == 0 ? 1 : 2), label(forms[f])},
                                    4));
    for (int f = 0; f < 3; ++f) {
        Cell total = merged(f == 0 ? "Celkem" : "", f == 0 ? 1 : 2);
        total.span = 2;
        t.rows.push_back(values({total, label(forms[f])}, 4));
    }
    t.rows.push_back({label("", 7)});
    t.rows.back()[0].size = 8;
    // The selection system's head: five rows as above (rows 19 to 23).
    head5("HOSPODÁŘSKÝ ZPŮSOB VÝBĚRNÝ", "Kategorie lesa", 3);
    for (const auto& c : categories) t.rows.push_back(values({label(c[0]), label(c[1], 2)}, 4));
    t.rows.push_back(values({head("Celkem", 3)}, 4));
    return document(
        {table(unitTable(width)), paragraph(""),
         table(titleTable(
             "Tabulka 5",
             areaTitle("ZÁKLADNÍ ÚDAJE PODLE HOSPODÁŘSKÝCH ZPŮSOBŮ, KATEGORIÍ A TVARŮ LESA", actual), width)),
         paragraph(""), table(t), paragraph("")},
        false);
}

// Table 6: one table; row 3 the unit (cell 1) and the validity (cell 3), rows 4 to 7 the head, two
// data rows (8 and 9) and the totals row 10 (values in cells 3 to 8).
std::string table6() {
    Table t{{2600, 900, 1166, 1166, 1166, 1166, 1166, 1166}, {}};
    Cell number = head("Tabulka 6", 8);
    number.size = 24;
    t.rows.push_back({number});
    Cell title = head("VÝČET ZAUJATÝCH KATASTRÁLNÍCH ÚZEMÍ", 8);
    title.size = 24;
    t.rows.push_back({title});
    t.rows.push_back({label("", 4), head("Platnost:", 2), label("", 2)});
    t.rows.push_back({head("Katastrální území", 2), head("Výměra (ha)", 3), head("Plocha (ha)", 3)});
    t.rows.push_back({head("název"), head("kód"), head("porostní půda"), head("bezlesí"),
                      head("jiné pozemky"), head("porostní půda"), head("bezlesí"), head("jiné pozemky")});
    t.rows.push_back(
        {head(""), head(""), head("ha"), head("ha"), head("ha"), head("ha"), head("ha"), head("ha")});
    Row n;
    for (int i = 1; i <= 8; ++i) n.push_back(head(std::to_string(i)));
    t.rows.push_back(n);
    for (int i = 0; i < 2; ++i) t.rows.push_back(values({label(""), label("")}, 6));
    t.rows.push_back(values({head("Celkem"), label("")}, 6));
    return document({table(t), paragraph("")}, false);
}

} // namespace

std::vector<std::pair<std::string, std::string>> summaryTableTemplates() {
    return {{"ftab2.docx", table2(false)},  {"ftab2sk.docx", table2(true)}, {"ftab3.docx", table3(false)},
            {"ftab3sk.docx", table3(true)}, {"ftab4.docx", table4(false)},  {"ftab4sk.docx", table4(true)},
            {"ftab5.docx", table5(false)},  {"ftab5sk.docx", table5(true)}, {"ftab6.docx", table6()}};
}

} // namespace ruxa::templates
