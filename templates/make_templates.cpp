// Writes the document templates of the Word export (ftab0 to ftab7 with their "sk" variants and
// the templates of the list reports) into the folder given as the only argument. Every table is laid out cell
// for cell as the writers address it: tables in document order, rows, and the cells of each row counted from
// 1; cells that span grid columns or continue a vertical merge are still one cell each.

#include <cstdio>
#include <string>
#include <vector>

#include "export/docx_document.h"
#include "templates/template_builder.h"

namespace {

using namespace ruxa::templates;

// The title sheet.
std::string titleSheet() {
    // The two columns add up to 10466, the width of the one-column heading below, so that the
    // tables line up.
    Table unit{{3500, 6966}, {{head("Lesní hospodářský celek:"), label("")}}};
    Cell title = head("LESNÍ HOSPODÁŘSKÝ PLÁN");
    title.size = 36;
    Table heading{{10466}, {{title}}, false};
    Table facts{{3500, 6966},
                {{head("Platnost:"), label("")},
                 {head("Orgán státní správy lesů:"), label("")},
                 {head("Přírodní lesní oblast:"), label("")}}};
    // The heads take row 1, so the ownership numbered n stands in row n + 1 with its area in cell
    // 3: "3." is row 4.
    Table owners{{700, 5000, 2500},
                 {{head(""), head("Vlastnictví"), head("Výměra (ha)")},
                  {label("1."), label("státní"), value()},
                  {label("2."), label("obecní"), value()},
                  {label("3."), label("právnických osob"), value()},
                  {label("4."), label("fyzických osob"), value()}}};
    // Nine equal columns make 10440, just inside the 10466 of the wider tables above.
    std::vector<int> nine(9, 1160);
    Table summary{
        nine,
        {{head("Souhrnné údaje", 9)},
         {head("Výměra lesních pozemků"), head("Plocha porostní půdy"), head("Zásoba"),
          head("Celková výše těžeb"), head("Obnovní těžba"), head("Výchovná těžba"),
          head("Výchova do 40 let"), head("Prořezávky"), head("Zalesnění")},
         {head("ha"), head("ha"), head("m³"), head("m³"), head("m³"), head("m³"), head("ha"), head("ha"),
          head("ha")},
         {head("1"), head("2"), head("3"), head("4"), head("5"), head("6"), head("7"), head("8"), head("9")},
         values({}, 9)}};
    // The order here is part of the tables' address: unit, heading, facts, owners, summary.
    // Inserting or moving one shifts those after it. The empty paragraphs keep Word from running
    // neighbouring tables together.
    return document({table(unit), paragraph(""), table(heading), paragraph(""), table(facts), paragraph(""),
                     table(owners), paragraph(""), table(summary)},
                    false);
}

// Table 1: basic data by forest category.
std::string table1() {
    Table unit{{3500, 11800}, {{head("Lesní hospodářský celek:"), label("")}}};
    Table years{{3500, 11800}, {{head("Platnost LHP:"), label("")}}};
    // Three label columns of 3400 in all and ten value columns of 1190 make 15300, the same as
    // 3500 + 11800 in the two tables above. Each row's spans must add up to these 13 columns.
    std::vector<int> grid = {500, 600, 2300};
    for (int i = 0; i < 10; ++i) grid.push_back(1190);
    Table t{grid, {}};
    t.rows.push_back({head("ZÁKLADNÍ ÚDAJE PODLE KATEGORIÍ LESA", 13)});
    // The third argument opens a vertical merge with 1 and continues it with 2 in the next row,
    // where the spans must match. This row has 6 cells and the next 11, so cell 4 is "Těžba" here
    // and "celkem" there.
    t.rows.push_back({head("Kategorie lesa", 3, 1), head("Plocha porostní půdy", 1, 1), head("Zásoba", 1, 1),
                      head("Těžba", 3), head("Výchova", 3), head("Zalesnění", 2)});
    t.rows.push_back({head("", 3, 2), head("", 1, 2), head("", 1, 2), head("celkem"), head("mýtní"),
                      head("předmýtní"), head("probírky"), head("do 40 let"), head("prořezávky"),
                      head("holiny"), head("po těžbě")});
    t.rows.push_back({head("", 3), head("ha"), head("m³"), head("m³"), head("m³"), head("m³"), head("ha"),
                      head("ha"), head("ha"), head("ha"), head("ha")});
    // The three label columns share number 1, which leaves 2 to 11 for the ten value columns.
    Row numbers = {head("1", 3)};
    for (int i = 2; i <= 11; ++i) numbers.push_back(head(std::to_string(i)));
    t.rows.push_back(numbers);
    // The code spans two columns here, so the first value is cell 3. In the category rows below,
    // the merged cell, code and name come first, and the values start at cell 4.
    t.rows.push_back(values({head("10", 2), label("hospodářský les")}, 10));
    const char* protective[][2] = {{"21a", "mimořádně nepříznivá stanoviště"},
                                   {"21b", "vysokohorské lesy"},
                                   {"21c", "lesy v klečovém pásmu"},
                                   {"", "celkem ochranné"}};
    // Only the first row opens the merged group cell, with "2"; the other three continue it. These
    // are rows 7 to 10 of the table, and the bound 4 must match the array.
    for (int i = 0; i < 4; ++i)
        t.rows.push_back(values(
            {merged(i == 0 ? "2" : "", i == 0 ? 1 : 2), label(protective[i][0]), label(protective[i][1])},
            10));
    const char* special[][2] = {{"31a", "ochranná pásma vodních zdrojů"},
                                {"31b", "zdroje minerálních vod"},
                                {"31c", "lázeňské lesy"},
                                {"32a", "příměstské a rekreační lesy"},
                                {"32b", "lesy výzkumu a výuky"},
                                {"32c", "genové základny"},
                                {"32d", "uznané porosty"},
                                {"32e", "ochrana přírody"},
                                {"32f", "ochrana vod a půdy"},
                                {"32g", "obrana státu"},
                                {"32h", "chov zvěře"},
                                {"", "celkem zvláštního určení"}};
    // Same pattern as above for rows 11 to 22: "31a" is row 11, "32h" row 21 and the subtotal row
    // 22. An added category moves the rows below it and needs a higher bound.
    for (int i = 0; i < 12; ++i)
        t.rows.push_back(values(
            {merged(i == 0 ? "3" : "", i == 0 ? 1 : 2), label(special[i][0]), label(special[i][1])}, 10));
    // Row 23 spans its first two columns like the row of code 10, so its values start at cell 3
    // again.
    t.rows.push_back(values({head("", 2), head("Celkem")}, 10));
    // The spans 3 + 4 + 3 + 3 fill the 13 columns with only four cells; the three maxima are cells
    // 2 to 4.
    t.rows.push_back(
        {head("Maximální výše těžeb (m³): celková, obnovní, výchovná", 3), value(4), value(3), value(3)});
    // The unit and the years are separate tables although no paragraph parts them, so the main
    // table is the third.
    return document({table(unit), table(years), paragraph(""), table(t)}, true);
}

// Table 7: felling indicators, for the stand or the actual area.
std::string table7(bool actual) {
    Table unit{{3500, 8000, 3800}, {{head("Lesní hospodářský celek:"), label(""), label("")}}};
    // The variants differ only in this title and in the head of column 2; rows and cells are the
    // same, so one set of addresses fits both.
    Cell title = head(actual ? "TĚŽEBNÍ UKAZATELÉ - SKUTEČNÁ PLOCHA" : "TĚŽEBNÍ UKAZATELÉ");
    title.size = 28;
    Table heading{{15300}, {{title}}, false};
    // 3700 and eight times 1450 make 15300, the width of the unit and heading tables.
    std::vector<int> grid = {3700};
    for (int i = 0; i < 8; ++i) grid.push_back(1450);
    Table t{grid, {}};
    t.rows.push_back({head("Kategorie lesa"),
                      head(actual ? "Skutečná plocha (ha)" : "Plocha porostní půdy (ha)"),
                      head("Výchovná těžba umístěná (m³)"), head("Výchovná těžba H (m³)"),
                      head("Obnovní těžba umístěná (m³)"), head("Obnovní těžba podle % (m³)"),
                      head("Normální paseka × zásoba (m³)"), head("Plocha mýtních porostů (ha)"),
                      head("Zásoba mýtních porostů (m³)")});
    Row numbers;
    for (int i = 1; i <= 9; ++i) numbers.push_back(head(std::to_string(i)));
    t.rows.push_back(numbers);
    // These become rows 3 to 12, after the heads and the numbers. "Celkem" occurs twice, in rows 6
    // and 12, so a row is told by its position and not by its label.
    const char* labels[] = {"Les hospodářský a zvláštního určení",
                            "Les hospodářský",
                            "Les zvláštního určení",
                            "Celkem",
                            "  dolní mez",
                            "  horní mez",
                            "Les ochranný a zóny",
                            "Les ochranný",
                            "Zóny",
                            "Celkem"};
    for (const char* l : labels) t.rows.push_back(values({label(l)}, 8));
    t.rows.push_back({head("Podklady výpočtu", 9)});
    const char* basis[][2] = {{"Průměrné obmýtí", "roky"},
                              {"Průměrná obnovní doba", "roky"},
                              {"Normální paseka", ""},
                              {"Zásoba na 1 ha mýtních porostů", "m³/ha"},
                              {"Normální paseka", "ha"}};
    // Rows 14 to 18, four cells each with spans 1 + 3 + 1 + 4 = 9; the cells to fill are 2 and 4.
    // "Normální paseka" is both row 16, without a unit, and row 18, in ha.
    for (const auto& b : basis) t.rows.push_back({label(b[0]), label("", 3), label(b[1]), value(4)});
    return document({table(unit), paragraph(""), table(heading), paragraph(""), table(t)}, true);
}

// Adds the slash itself, so the folder is given without one at its end.
void write(const std::string& folder, const char* name, const std::string& xml) {
    ruxa::DocxDocument::create(xml)->saveAs(folder + "/" + name);
}

} // namespace

// Exit code 2 means a wrong number of arguments, 1 an exception while building or saving, 0 that
// the run reached its end.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_templates <folder>\n");
        return 2;
    }
    // The templates are built and saved one after another, so an exception leaves those already
    // saved in the folder and skips the rest.
    try {
        std::string folder = argv[1];
        write(folder, "ftab0.docx", titleSheet());
        write(folder, "ftab1.docx", table1());
        write(folder, "ftab7.docx", table7(false));
        write(folder, "ftab7sk.docx", table7(true));
        for (const auto& [name, xml] : summaryTableTemplates()) write(folder, name.c_str(), xml);
        for (const auto& [name, xml] : listReportTemplates()) write(folder, name.c_str(), xml);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_templates: %s\n", e.what());
        return 1;
    }
    return 0;
}
