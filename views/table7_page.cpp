/*
 * Reads the felling indicators into seven fixed rows and draws them, with figures derived from
 * them, as one page. The place of a record in the table decides its meaning: the first six go to
 * fixed lines, and the third also supplies the limits and the averages at the foot. The seventh is
 * not printed and serves only as a fallback in AverageRotationStock. That average stock is worked
 * out once per page and turns areas into the volumes of the "norm.pas." column.
 */
#include "views/table7_page.h"

#include "platform/format.h"
#include "platform/ini_file.h"
#include "state/computed_unit_record.h"
#include "state/shell_state.h"
#include "views/page_builder.h"
#include "views/result_tables.h"

namespace ruxa {

FellingIndicatorRows ReadFellingIndicators() {
    FellingIndicatorRows rows{};
    auto t = ResultTables::open("TABULKAE.DB");
    struct Slot {
        const char* name;
        double FellingIndicatorRow::*member;
    };
    // Pairs each field name with the member it fills, so the column order in the table does not
    // matter. fields is built in the same order, and the copying loop relies on fields[f] and
    // slots[f] belonging together.
    static const Slot slots[] = {
        {"Plocha", &FellingIndicatorRow::Plocha},       {"PrumObm", &FellingIndicatorRow::PrumObm},
        {"PrumObnD", &FellingIndicatorRow::PrumObnD},   {"PloMyt", &FellingIndicatorRow::PloMyt},
        {"ZasMyt", &FellingIndicatorRow::ZasMyt},       {"PloMytV", &FellingIndicatorRow::PloMytV},
        {"ZasMytV", &FellingIndicatorRow::ZasMytV},     {"TVzProcVEt", &FellingIndicatorRow::TVzProcVEt},
        {"TVzProcEt", &FellingIndicatorRow::TVzProcEt}, {"TVUmis", &FellingIndicatorRow::TVUmis},
        {"TOzProc", &FellingIndicatorRow::TOzProc},     {"TOUmis", &FellingIndicatorRow::TOUmis},
        {"NPasHa", &FellingIndicatorRow::NPasHa},       {"NPasHaV", &FellingIndicatorRow::NPasHaV}};
    std::vector<db::Field> fields;
    for (const Slot& s : slots) fields.push_back(t->field(s.name));
    size_t i = 0;
    for (t->first(); !t->eof(); t->next()) {
        // The index is clamped to 6, so an eighth record (i = 7) cannot write past the array. With
        // fewer than seven records the remaining rows keep their zeros.
        FellingIndicatorRow& row = rows[std::min<size_t>(i++, rows.size() - 1)];
        for (size_t f = 0; f < fields.size(); ++f) row.*slots[f].member = fields[f].asFloat();
    }
    t->close();
    return rows;
}

bool InductiveEtat32e() {
    const std::string path = RuxaIniPath();
    // With no ini path the answer is false and no IniFile is created.
    return !path.empty() && computed_record::Etat32eInductive(IniFile(path));
}

double AverageRotationStock(const FellingIndicatorRows& rows) {
    // Stock divided by area, guarded against a zero area. With 3000 on an area of 10 the result is
    // 300. The seventh row is tried when this gives 0, whether the area or the stock was missing,
    // and 0 is returned if that fails too.
    double s = rows[2].PloMytV > 0 ? rows[2].ZasMytV / rows[2].PloMytV : 0;
    if (s == 0 && rows[6].PloMytV > 0) s = rows[6].ZasMytV / rows[6].PloMytV;
    return s;
}

std::vector<PageItem> BuildFellingIndicatorsPage(const FellingIndicatorRows& rows, const Table7Captions& c) {
    PageBuilder b;
    const bool de = c.german;
    auto lang = [de](const char* cz, const char* german) { return std::string(de ? german : cz); };
    // Captions are made italic through the item that the builder returns; value leaves its figures
    // upright, which sets them apart from labels and headings.
    auto label = [&](double col, double line, std::string s) {
        b.text(col, line, std::move(s), 10, true).italic = true;
    };
    auto heading = [&](double col, double line, std::string s) {
        b.rightText(col, line, std::move(s), 10, true).italic = true;
    };
    auto value = [&](double col, double line, double v, const char* fmt) {
        b.rightText(col, line, Format(fmt, {v}), 10, true);
    };

    b.text(90, 0, c.validity, 10, c.boldValidity);
    b.text(0, 0, lang("Tabulka: 7", "Tabelle: 7"), 12, true);
    b.text(0, 2,
           lang("Údaje potřebné pro stanovení etátu celkové těžby",
                "Brauchbare Angaben für die Hiebsatzbestimmung der gesamten Nutzung"),
           12, true);
    b.text(20, 0, c.unitName, 12, true);

    const std::string total = lang("Celkem", "Gesamt");
    const std::string commercial = lang("Les hospodářský", "Wirtschaftswald");
    const std::string lower = lang("Dolní mez", "Niedergrenze"), upper = lang("Horní mez", "Ordergrenze");
    const std::string protective = lang("Les Ochranný", "Schutzwald");
    // Both label sets must fit the lines in rowLines below: 12, 14 and 16, then 26, 28 and 30. A
    // label of two lines has its figures beside the first one, with the second on the next line.
    if (c.twoBlocks) {
        label(0, 10, "Deduktivní etát");
        label(2, 12, commercial);
        label(2, 14, "Les ochranný");
        label(2, 15, "   a zvl. určení");
        label(2, 16, total);
        label(2, 18, lower);
        label(2, 20, upper);
        label(0, 24, "Induktivní etát");
        label(2, 26, protective);
        label(2, 28, "Les zvl. určení");
        label(2, 29, "   a hospodářský");
        label(2, 30, total);
    } else {
        label(0, 12, commercial);
        label(0, 13, lang(" mimo §8 odst.12", " ausser §8 abs.12"));
        label(0, 14, lang("Les zvl. určení", "Wald mit der Wohlfahrtwir-"));
        label(0, 15, lang(" mimo §8 odst.12", " kungen ausser §8 abs.12"));
        label(0, 16, total);
        label(0, 18, lower);
        label(0, 20, upper);
        label(0, 26, protective);
        label(0, 28, lang("NPR, PR a 1.zóny", "Wald mit der Wohlfahrktwir-"));
        // German is tested first, so inductive32e changes only the Czech label.
        label(0, 29,
              de               ? " kungen - nur §8 odst.12"
              : c.inductive32e ? " NP a CHKO (§8 odst.12), subkateg. 32e"
                               : " NP a CHKO (§8 odst.12)");
        label(0, 30, total);
    }

    heading(29, 8, lang("Plocha", "Fläche"));
    heading(45, 8, lang("Těžba předm.", "Vornutzung"));
    heading(39, 9, lang("umíst.", "angeführte"));
    heading(49, 9, lang("dle %", "nach %"));
    label(57, 8, lang("Těžba mýtní", "Endnutzung"));
    heading(59, 9, lang("umíst.", "angeführte"));
    heading(69, 9, lang("dle %", "nach %"));
    heading(82, 8, lang("Těžba dle", "Nutzung"));
    heading(82, 9, lang("norm.pas.", "nach normal."));
    if (de) heading(82, 10, "Schlagfläche");
    heading(92, 9, lang("plocha", "Fläche"));
    heading(102, 9, lang("zásoba", "Vorrat"));
    heading(103, 8, lang("Mýtní porosty", "Bestände im Abtriebsalter"));

    const double s = AverageRotationStock(rows);
    static const double rowLines[] = {12, 14, 16, 26, 28, 30};
    for (int i = 0; i < 6; ++i) {
        const FellingIndicatorRow& r = rows[i];
        const double line = rowLines[i];
        value(29, line, r.Plocha, "%9.2f");
        value(39, line, r.TVUmis, "%9.0f");
        value(49, line, r.TVzProcVEt, "%9.0f");
        value(59, line, r.TOUmis, "%9.0f");
        // Only the first three rows, the upper block, have the percentage, normal felling and
        // mature stand columns; the lower block leaves them blank.
        if (i < 3) {
            value(69, line, r.TOzProc, "%9.0f");
            value(82, line, r.NPasHaV * s, "%9.0f");
            value(92, line, r.PloMytV, "%9.2f");
            value(102, line, r.ZasMytV, "%9.0f");
        }
    }

    const FellingIndicatorRow& unit = rows[2];
    const double normal = unit.NPasHaV * s;
    struct Limit {
        double line, tending, percent, finalFelling, normalArea;
    };
    for (const Limit& l : {Limit{18, 1, 1, 0.9, 0.8}, Limit{20, 1.2, 1.2, 1.1, 1.2}}) {
        value(39, l.line, unit.TVUmis * l.tending, "%9.0f");
        value(49, l.line, unit.TVzProcVEt * l.percent, "%9.0f");
        value(69, l.line, unit.TOzProc * l.finalFelling, "%9.0f");
        value(82, l.line, normal * l.normalArea, "%9.0f");
    }

    value(83, 32, unit.PrumObm, "%9.2f");
    label(35, 32, lang("Průměrné obmýtí", "Durchschnittl. Umtriebsalter"));
    value(83, 33, unit.PrumObnD, "%9.2f");
    label(35, 33, lang("Průměrná obnovní doba", "Durchschnittl. Verjüngzeit"));
    // Rounded only for display; the products above use the full value, so recomputing them from
    // the printed number can differ slightly.
    value(83, 35, s, "%9.0f");
    label(35, 35,
          lang("Průměrná zásoba mýtních porostů", "Durchschnittl. Vorrat der umtriebsreifen Beständen"));
    value(83, 36, unit.NPasHaV, "%9.2f");
    label(35, 36, lang("Plocha z normální paseky", "Entstandene Fläche von der normal. Schlagfläche"));
    return b.items;
}

} // namespace ruxa
