/*
 * Reads the figures of "TABULKA1.DB" by category and lays them out as a list of texts and rulings;
 * nothing is painted here. ReadTable1Values fills the categories and leaves maxFelling unset;
 * ReadUnitMaxFelling returns a value of that same type from the forest unit. BuildTable1Page works
 * from its arguments alone, without the database or the shell state. The forest unit is kept in
 * the shell state and shared by those who ask through ForestUnitForViews. Figures, captions and
 * rulings are placed by separate formulas that agree on a row step of 2 lines and a column step of
 * 10, so a change to one needs the others.
 */
#include "views/table1_page.h"

#include "platform/format.h"
#include "platform/text.h"
#include "sources/forest_unit_services.h"
#include "state/shell_state.h"
#include "views/page_builder.h"
#include "views/result_tables.h"

namespace ruxa {

// An index here belongs to the same index in kTable1ValueFormats and in Table1Values. "Tez_Celk",
// "Tez_Mytni" and "Tez_Predmyt" have to stay at indexes 2 to 4, because the maximum-felling row
// puts its three figures under page columns 3 to 5.
const std::array<const char*, kTable1ValueColumns> kTable1ValueFields = {
    "Plocha",   "Zasoba",       "Tez_Celk", "Tez_Mytni", "Tez_Predmyt",
    "Plo_Prob", "Plo_Pro_40_N", "Plo_Pror", "Zal_hol",   "Zal_tez"};
const std::array<const char*, kTable1ValueColumns> kTable1ValueFormats = {
    "%9.2f", "%9.0f", "%9.0f", "%9.0f", "%9.0f", "%9.2f", "%9.2f", "%9.2f", "%9.2f", "%9.2f"};

// Row r uses entry r - 1. The place of an empty entry decides what its subtotal covers: row 5 adds
// up rows 2 to 4, row 17 adds up rows 6 to 16.
const std::array<const char*, 18> kTable1RowCategories = {"10",  "21a", "21b", "21c", "",    "31a",
                                                          "31b", "31c", "32a", "32b", "32c", "32d",
                                                          "32e", "32f", "32g", "32h", "",    "Cel"};

// Walks the map instead of looking up the key, since sameText decides the match while the map's
// own lookup would need the identical string. The pointer leads into the map, so it must not
// outlive this Table1Data; nullptr means the category is absent.
const Table1Values* Table1Data::find(const std::string& kateg) const {
    for (const auto& [k, v] : categories)
        if (sameText(k, kateg)) return &v;
    return nullptr;
}

Table1Data ReadTable1Values() {
    Table1Data data;
    auto t = ResultTables::open("TABULKA1.DB");
    db::Field kateg = t->field("Kateg");
    std::vector<db::Field> fields;
    for (const char* name : kTable1ValueFields) fields.push_back(t->field(name));
    for (t->first(); !t->eof(); t->next()) {
        std::string k = trim(kateg.asString());
        // The duplicate test uses the same comparison as the later lookups, so a repeated category
        // is dropped here, neither summed nor overwriting the first.
        if (k.empty() || data.find(k)) continue;
        Table1Values v{};
        for (int i = 0; i < kTable1ValueColumns; ++i) v[i] = fields[i].asFloat();
        data.categories.emplace(k, v);
    }
    t->close();
    return data;
}

// DetectDataSource runs just for a unit created here; one already in the shell state is returned
// as it is. The shell state keeps hold of the unit, so callers must not delete the pointer.
ForestUnitServices* ForestUnitForViews() {
    ShellState& g = glo();
    if (!g.ForestUnit) {
        if (const ForestUnitFactory& create = forestUnitFactory()) g.ForestUnit = create();
        if (!g.ForestUnit) return nullptr;
        g.ForestUnit->DetectDataSource(false, g.DataDir, false, false);
    }
    return g.ForestUnit.get();
}

std::optional<std::array<int, 3>> ReadUnitMaxFelling() {
    ForestUnitServices* unit = ForestUnitForViews();
    if (!unit) return std::nullopt;
    // The header has to be loaded before GetLHC is asked for its fields.
    unit->LoadLHCHeader();
    unit->ShowLoadMessages(); // what the header load told, in its box
    LhcHeaderFields lhc = unit->GetLHC();
    // The order sets the page column: ETAT goes under column 3, ETAT_TO under 4, ETAT_TV under 5.
    return std::array<int, 3>{lhc.ETAT, lhc.ETAT_TO, lhc.ETAT_TV};
}

std::unique_ptr<db::Table> OpenTable1TotalQuery() {
    return ResultTables::query("SELECT Kateg, Stat, Obec, Prav_os, Fyz_os, LesniP, Plocha, Zasoba, Tez_Celk, "
                               "Tez_Mytni, Tez_Predmyt, "
                               "Plo_Prob, Plo_Pro_40, Plo_Pror, Plo_Prob_N, Plo_Pro_40_N, Plo_Sku_Pro_40N, "
                               "Plo_Pror_N, Plo_Sku_Pror_N, "
                               "Zal_hol, Zal_tez FROM \"TABULKA1.DB\" WHERE Kateg = 'Cel'");
}

namespace {

constexpr PenKind thin = PenKind::OnePixel, twin = PenKind::Scaled2, heavy = PenKind::Scaled4;

void headings(PageBuilder& b, const Table1Captions& c) {
    const bool de = c.german;
    // Picks the caption by language; captions whose place or size also differs call b.text
    // directly.
    auto t = [&](double col, double line, const char* cz, const char* german, int size = 10,
                 bool bold = false,
                 bool vertical = false) { b.text(col, line, de ? german : cz, size, bold, vertical); };
    t(0.5, 0, "Tabulka: 1", "Tabelle: 1", 12, true);
    t(0.5, 2, "Základní údaje podle kategorií lesa", "Grundangaben nach den Waldkategorien", 12, true);
    b.text(20.5, 0, c.unitName, 12, true);
    b.text(110.5, 2, c.validity);
    b.text(0.5, 12, "Kategorie", 10, false, true);
    b.text(6.5, 9, "Subkategorie");
    t(22.5, 7, "Porostní", "Bestandes-");
    t(22.5, 9, " plocha", " fläche");
    t(32.5, 8, "Zásoba", "Vorrat");
    t(41.5, 6, "  Celková výše těžeb ", "  Gesamtnutzungshöhe");
    t(58.5, 8, "z toho", "davon");
    t(76.5, 6, "Výchova", "Erziehunsnutzung");
    t(73.5, 8, "probírky", "Durchforstungen");
    t(72.5, 10, "celkem", "Gesamt", 8);
    b.text(21.5, 11.8, "      ha", de ? 8 : 10);
    t(48.5, 11.8, "m3 b.k.", "m3 rindenlos", de ? 8 : 10);
    t(52.5, 10, "mýtní", "endnutzung", 8);
    t(62.5, 10, "předmýtní", "Vornutzung", 8);
    if (de) {
        b.text(82.5, 10, "Bis 40 Jahre", 8);
    } else {
        b.text(82.5, 9.51, "naléhavé", 8);
        b.text(82.5, 10.4, "do 40 let", 8);
    }
    b.text(91.5, 11.8, "ha", de ? 8 : 10);
    if (de) {
        b.text(91.5, 8, "Durchreise-");
        b.text(91.5, 10, "   rungen");
    } else {
        b.text(91.5, 9, "prořezávky");
    }
    t(103.5, 6, "Zalesnění", "Aufforstung");
    t(102.5, 9, "holiny", "Blössen");
    b.text(de ? 111.5 : 112.5, 9, de ? "von Nutzung" : "z těžby");
    t(1.5, 15, "Les hospodářský", "Wirtschaftswald", 10, true);
    t(0.5, 24, "Les ochranný", "Schutzwald", 10, true, true);
    b.text(0.5, de ? 45 : 39, de ? "Wald mit der Wohlfahrtswirkungen" : "Les zvláštního určení", 10, true,
           true);
    t(0.5, 49, "Celkem (těžba umíst.)", "Gesamt (angef. Nutz.)", de ? 8 : 10, true);
}

// Zero and negative values leave their cell blank. Column q lies between the rulings at 11 + 10q
// and 21 + 10q, and its figure ends 1.5 columns before the right one: column 3 spans 41 to 51 and
// ends at 49.5.
void values(PageBuilder& b, double line, const Table1Values& v) {
    for (int q = 1; q <= kTable1ValueColumns; ++q)
        if (v[q - 1] > 0)
            b.rightText(19.5 + 10 * q, line, Format(kTable1ValueFormats[q - 1], {v[q - 1]}), 10, true);
}

bool contains(std::initializer_list<int> rows, int r) {
    for (int x : rows)
        if (x == r) return true;
    return false;
}

} // namespace

std::vector<PageItem> BuildTable1Page(const Table1Data& data, const Table1Captions& c) {
    PageBuilder b;
    headings(b, c);
    for (int q = 1; q <= 10; ++q) b.text(16.5 + 10 * q, 13.2, std::to_string(q), 8);

    // Rows by category: a category the table lacks leaves its row blank. The running sums take
    // every value read, also those not drawn, and start again after row 1 and after row 5.
    Table1Values sum{};
    for (int r = 1; r <= 18; ++r) {
        const double line = 13 + 2 * r;
        // Rows 2 to 17 take labels 1 to 16, so label 0 is not used here; rows 1 and 18 get their
        // captions from headings. A list that is too short leaves the label out.
        if (r >= 2 && r <= 17) {
            size_t index = static_cast<size_t>(r - 1);
            if (index < c.categoryLabels.size()) b.text(3.5, line, charLeft(c.categoryLabels[index], 23));
        }
        b.text(18.5, line, Format("%2d", {int64_t(r)}), 8);
        const std::string kateg = kTable1RowCategories[r - 1];
        if (kateg.empty()) {
            values(b, line, sum);
            sum = {};
            continue;
        }
        if (const Table1Values* v = data.find(kateg)) {
            values(b, line, *v);
            for (int i = 0; i < kTable1ValueColumns; ++i) sum[i] += (*v)[i];
        }
        // Without this, category "10" would be counted in the subtotal of row 5.
        if (r == 1) sum = {};
    }

    for (int r = 1; r <= 18; ++r) {
        const double line = 14.5 + 2 * r;
        const bool major = contains({1, 5, 17, 18}, r);
        const bool labelOnly = contains({2, 3, 6, 7, 9, 10, 12, 13, 15}, r);
        const bool dotted = contains({2, 3, 6, 7}, r) || (r >= 9 && r <= 15);
        b.line(major ? 0 : 3, line, labelOnly ? 21 : 121, line, major ? twin : thin, dotted);
    }

    b.text(13.5, 51.5, c.german ? "Maxim. Nutzungshöhe" : "Maximální výše těžeb", 10, true);
    if (data.maxFelling)
        for (int i = 0; i < 3; ++i)
            if ((*data.maxFelling)[i] > 0)
                b.rightText(19.5 + 10 * (3 + i), 51.5, Format("%9.0f", {double((*data.maxFelling)[i])}), 10,
                            true);

    // The header's rulings and the left edge: from (column, line) to (column, line).
    struct Rule {
        double c1, l1, c2, l2;
        PenKind pen;
    };
    static const Rule rules[] = {
        {0, 5.5, 121, 5.5, twin},    {51, 7.5, 121, 7.5, thin}, {51, 9.5, 91, 9.5, thin},
        {21, 11.5, 121, 11.5, thin}, {21, 13, 121, 13, thin},   {0, 14.5, 121, 14.5, twin},
        {0, 5.5, 0, 50.5, twin},     {3, 5.5, 3, 14.5, thin},   {3, 16.5, 3, 48.5, thin},
        {18, 14.5, 18, 50.5, thin},  {41, 5.5, 41, 11.5, thin}, {101, 5.5, 101, 11.5, twin}};
    for (const Rule& r : rules) b.line(r.c1, r.l1, r.c2, r.l2, r.pen);
    // These stop at 11.5 and the lower parts begin at 13, which leaves the strip with the units
    // undivided.
    for (double col : {51, 91, 111}) b.line(col, 7.5, col, 11.5, thin);
    for (double col : {61, 81}) b.line(col, 9.5, col, 11.5, thin);
    // Ruling p is the right edge of value column p. Those that are not tall start below the
    // header, because their header parts begin at differing heights and are drawn separately
    // above.
    for (int p = 0; p <= 10; ++p) {
        const bool tall = p == 0 || p == 1 || p == 5 || p == 10;
        const bool twinLine = p == 0 || p == 5 || p == 8 || p == 10;
        b.line(21 + 10 * p, tall ? 5.5 : 13, 21 + 10 * p, 50.5, twinLine ? twin : thin);
    }
    // The box of the maximum-felling row; its cells from 41 to 71 continue value columns 3 to 5.
    b.line(11.5, 51, 71, 51, twin);
    b.line(11.5, 53, 71, 53, twin);
    for (double col : {11.5, 41.0, 71.0}) b.line(col, 51, col, 53, twin);
    for (double col : {51.0, 61.0}) b.line(col, 51, col, 53, thin);
    // One open path around the captions and the first two value columns. It leaves the unit strip
    // free at column 41 and ends at 48.5, above the total row.
    b.poly({{41, 11.5}, {41, 5.5}, {0, 5.5}, {0, 48.5}, {41, 48.5}, {41, 13}}, heavy);
    return b.items;
}

} // namespace ruxa
