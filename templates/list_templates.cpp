// The templates of the list reports, laid out cell for cell as their writers address them: row 1
// the unit's name (cell 1) and validity (cell 3), row 2 the title, then the column heads and the
// rows that the writers copy for every record.

#include <string>
#include <utility>
#include <vector>

#include "templates/template_builder.h"

namespace ruxa::templates {

namespace {

Cell title(const std::string& text, int span) {
    Cell c = head(text, span);
    c.size = 28;
    return c;
}

Cell small(std::string text, int span = 1) {
    Cell c = label(std::move(text), span);
    c.size = 16;
    return c;
}

Row heads(const std::vector<const char*>& texts) {
    Row r;
    for (const char* t : texts) r.push_back(head(t));
    return r;
}

Row numbers(int n) {
    Row r;
    for (int i = 1; i <= n; ++i) r.push_back(head(std::to_string(i)));
    return r;
}

Row empties(int n) {
    Row r;
    for (int i = 0; i < n; ++i) r.push_back(label(""));
    return r;
}

// Row 1 with cells 1, 3 and, for the forest office, 5; the spans fill the grid's width.
Row unitRow(int spanName, int spanValidity, int spanOffice = 0) {
    Row r = {head("", spanName), head("Platnost:"), head("", spanValidity)};
    r[0].center = r[2].center = false;
    if (spanOffice > 0) {
        r.push_back(head("Lesní úřad:"));
        r.push_back(head("", spanOffice));
        r.back().center = false;
    }
    return r;
}

// Soil-improving species: rows 3 to 5 the heads, rows 6 and 7 the record block (ten cells, then
// the reason in cell 2).
std::string soilImproving() {
    Table t{{700, 700, 700, 1300, 700, 1500, 700, 800, 1600, 1600}, {}};
    t.rows.push_back(unitRow(3, 3, 2));
    t.rows.push_back({title("Seznam jednotek rozdělení lesa ve kterých nebyl dodržen podíl\n"
                            "mel. a zpev. dřevin dle přílohy č.3 vyhlášky č.83/1996 Sb.",
                            10)});
    t.rows.push_back({head("Označení", 5), head("Skutečná plocha etáže", 1, 1), head("HS", 1, 1),
                      head("LT", 1, 1), head("Meliorační a zpevňující dřeviny (%)", 2)});
    t.rows.push_back({head("Odd"), head("Dil"), head("Por"), head("Skup"), head("Etáž"), head("", 1, 2),
                      head("", 1, 2), head("", 1, 2), head("dle vyhl."), head("dle LHP")});
    t.rows.push_back(numbers(10));
    t.rows.push_back(values(empties(5), 5));
    t.rows.push_back({small("Důvod nedodržení:", 2), small("", 8)});
    return document({table(t), paragraph("")}, false);
}

// Felling deviations: rows 3 and 4 the heads, rows 5 and 6 the record block (nine cells, then
// the reason's label and text).
std::string fellingDeviations() {
    Table t{{800, 800, 800, 1400, 900, 900, 900, 900, 1800}, {}};
    t.rows.push_back(unitRow(3, 2, 2));
    t.rows.push_back({title("Mýtní těžby vyžadující povolení orgánu státní správy lesů podle §33 odstavec 4 "
                            "lesního zákona",
                            9)});
    t.rows.push_back(heads({"Odd", "Dil", "Por", "Skup", "Etáž", "HS", "věk", "důvod", "pl.těž.mýt"}));
    t.rows.push_back(numbers(9));
    t.rows.push_back(values(empties(8), 1));
    t.rows.push_back({small("Důvod:"), small("", 8)});
    return document({table(t), paragraph("")}, false);
}

// Afforestation: table 1 with the heads in rows 3 and 4 and the data row 5 (ten cells); table 2
// the summary with the total area in cell (2, 4).
std::string afforestation() {
    Table t{{700, 700, 700, 1200, 1400, 1000, 1300, 1000, 800, 1200}, {}};
    t.rows.push_back(unitRow(4, 5));
    t.rows.push_back({title("Plánované zalesnění", 10)});
    t.rows.push_back(heads({"Odd", "Dil", "Por", "Skup", "Staré ozn.", "Druh zalesnění", "Plocha zalesnění",
                            "Dřevina", "v %", "ha"}));
    t.rows.push_back(numbers(10));
    t.rows.push_back(values(empties(6), 4));
    Table sum{{6400, 1000, 1300, 1300},
              {{head("Zalesnění celkem", 4)}, {head("Celkem"), label(""), label(""), value()}}};
    return document({table(t), paragraph(""), table(sum), paragraph("")}, false);
}

// Afforestation by species: rows 2 to 4 title and heads, row 5 the data row (six cells), rows 6
// and 7 the summary's heads, rows 8 to 10 the total, conifer and broadleaf rows.
std::string afforestationBySpecies() {
    Table t{{1800, 1700, 1700, 1700, 1700, 1200}, {}};
    t.rows.push_back(unitRow(2, 3));
    t.rows.push_back({title("Zalesnění po dřevinách", 6)});
    t.rows.push_back(heads({"Dřevina", "Holina", "Vylepšení", "Z těžby", "Celkem", "%"}));
    t.rows.push_back(heads({"", "ha", "ha", "ha", "ha", ""}));
    t.rows.push_back(values(empties(1), 5));
    t.rows.push_back({label("", 6)});
    t.rows.push_back(heads({"", "Holina", "Vylepšení", "Z těžby", "Celkem", "%"}));
    t.rows.push_back(values({head("Celkem")}, 5));
    t.rows.push_back(values({head("Jehličnaté"), label(""), label(""), label("")}, 2));
    t.rows.push_back(values({head("Listnaté"), label(""), label(""), label("")}, 2));
    return document({table(t), paragraph("")}, false);
}

// Phenotype classes: rows 3 and 4 the heads, row 5 the data row (18 cells).
std::string phenotypeClasses() {
    std::vector<int> grid = {700, 800, 800, 600, 500, 500, 900, 1300, 700,
                             700, 600, 900, 900, 600, 700, 600, 1000, 700};
    Table t{grid, {}};
    t.rows.push_back(unitRow(8, 9));
    t.rows.push_back({title("Fenotypově hodnotné porosty", 18)});
    Row h = heads({"L.úřad", "Majetek", "lesObl", "Odd", "Dil", "Por", "Skup", "St.označení", "Dřev",
                   "Fenot.tř", "Věk", "Pl.Skup", "Pl.dřev.", "LVS", "LT", "HS", "Zásoba", "OT"});
    t.rows.push_back(h);
    t.rows.push_back(numbers(18));
    Row data;
    for (int i = 0; i < 18; ++i) data.push_back(small(""));
    t.rows.push_back(data);
    return document({table(t), paragraph("")}, true);
}

// Minimum tending: table 1 with the heads in rows 3 and 4 and the data row 5 (ten cells); table 2
// the pattern of the subtotal and total rows: label (cell 1), compartment (2) and the three areas
// (4 to 6), in the columns of table 1, with borders of its own.
std::string tending() {
    std::vector<int> grid = {900, 700, 700, 1300, 700, 1200, 1200, 1200, 1200, 1000};
    Table t{grid, {}};
    t.rows.push_back(unitRow(5, 4));
    t.rows.push_back({title("Minimální plošný rozsah výchovy do 40 let", 10)});
    t.rows.push_back(heads({"Oddělení", "Dílec", "Porost", "Porostní skupina", "Etáž", "Plocha por.skup.",
                            "Plocha probírky", "Plocha prořezávky", "Naléhavost", "Počet zásahů"}));
    t.rows.push_back(numbers(10));
    t.rows.push_back(values(empties(5), 5));
    Row pattern = {
        head("Celkem za oddělení:", 3), head(""), label(""), value(), value(), value(), label("", 2)};
    for (Cell& c : pattern) {
        c.top = "single 12";
        c.bottom = "double 4";
    }
    // The pattern's columns are those of table 1 as its words widen them.
    t.grid = fittedGrid(t);
    Table subtotal{t.grid, {pattern}};
    return document({table(t), paragraph(""), table(subtotal), paragraph("")}, false);
}

} // namespace

std::vector<std::pair<std::string, std::string>> listReportTemplates() {
    return {{"fMelDr.docx", soilImproving()},    {"fDuvTO.docx", fellingDeviations()},
            {"fZales.docx", afforestation()},    {"fZalDr.docx", afforestationBySpecies()},
            {"fGenKl.docx", phenotypeClasses()}, {"fVychova.docx", tending()}};
}

} // namespace ruxa::templates
