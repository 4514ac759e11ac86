// Table 4 (areas and stock by main category and rotation), table 5 (by main category and forest
// form, the selection system apart) and table 6 (areas by cadastral territory), with the sums of
// tables 5 and 6 that the run adds compartment by compartment.

#include <cstdio>

#include "compute/computation_ports.h"
#include "compute/computation_run.h"
#include "compute/result_table.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/text.h"
#include "sources/forest_unit.h"
#include "state/shell_state.h"

namespace ruxa {

namespace {

// Entry k - 1 belongs to sum k: stand area, actual area, conifer, broadleaf and total stock.
// Tables 4 and 5 both rely on this order.
constexpr const char* kStockSums[] = {"Por_Plo", "Skut_Plo", "Zas_Jehl", "Zas_List", "Zas_Cel"};

// Only the name of the second key column differs between the two tables: the rotation in table 4,
// the forest form in table 5.
std::vector<FieldDef> stockFields(const char* second) {
    std::vector<FieldDef> f = {textField("Kategorie", 1), textField(second, 3)};
    for (const char* n : kStockSums) f.push_back(floatField(n));
    return f;
}

// Sums 1..5 of a row into the table's five value fields.
void setStockSums(ResultTable& t, const std::array<double, 6>& s) {
    for (int k = 1; k <= 5; ++k) t.set(kStockSums[k - 1], s[static_cast<size_t>(k)]);
}

// The main category of a stand for table 5: its first digit, 1 when there is none, within 1..3.
int table5Category(TPorost& stand) {
    const std::string k = stand.GetHlavniKATEGORIE();
    // "0" gives 1 and "5" gives 3; an empty text or one that starts with a letter gives 1. The
    // clamp keeps the result usable as an index into FormSums, where 4 is kept for the totals.
    const int c = !k.empty() && k[0] >= '0' && k[0] <= '9' ? k[0] - '0' : 1;
    return std::clamp(c, 1, 3);
}

// The forest form of a storey: "N" coppice, "S" coppice with standards, anything else high forest.
int forestForm(const TEtaz& e) {
    const std::string f = trim(e.HOSP_TV);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // accented letters can have as plain char.
    const char c = f.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
    return c == 'N' ? 2 : c == 'S' ? 3 : 1;
}

// Flattens compartments and their parts into one list of stands in row order. Without compartments
// the list is empty, and the two sums then add nothing.
std::vector<TPorost*> standsOf(TLesniCelek& unit) {
    std::vector<TPorost*> out;
    TOddeleni* odd = unit.GetLHC()->GetOddeleni();
    if (!odd) return out;
    for (TDilec* dil : RowsOf<TDilec>(odd->GetDilecMN()))
        for (TPorost* por : RowsOf<TPorost>(dil->GetPorostMN())) out.push_back(por);
    return out;
}

bool countedGroup(TPorostniSkupina& g) {
    return !sameText(trim(g.GetPSK()), "Neu");
}

} // namespace

// Adds to FormSums without clearing it, so that the units of a run pile up there until
// WriteTable5; running it twice for one unit would count that unit twice.
void TFVypoc::SumTable5() {
    for (TPorost* stand : standsOf(Unit())) {
        // After a cancel the remaining stands are passed over without work, while the sums added
        // so far stay.
        if (glo().CancelRequested) continue;
        const int category = table5Category(*stand);
        for (TPorostniSkupina* g : RowsOf<TPorostniSkupina>(stand->GetPorostniSkupinaMN())) {
            if (!countedGroup(*g)) continue;
            for (TEtaz* e : RowsOf<TEtaz>(g->GetEtazMN())) {
                // A storey counts in exactly one place. Form 4 of the group goes before the
                // storey's own letter, so a coppice storey in such a group is found under
                // Selection and not under Form.
                std::array<double, 6>& target =
                    g->HOSP_ZP == 4
                        ? FormSums.Selection[static_cast<size_t>(category)]
                        : FormSums.Form[static_cast<size_t>(category)][static_cast<size_t>(forestForm(*e))];
                target[1] += e->ETAZ_PP;
                target[2] += e->ETAZ_PS;
                for (TDrevina* d : RowsOf<TDrevina>(e->GetDrevinaMN())) {
                    const SpeciesCodeRow* known = SpeciesRow(d->GetDR_ZKR());
                    // A species missing from the code list gets -1, which is below 40, so its
                    // stock goes to the conifer sum. Code 39 is still conifer, 40 already
                    // broadleaf.
                    const int code = known ? known->NKOD : -1;
                    const double stock = d->GetDR_ZAS_CEL();
                    target[5] += stock;
                    target[code < 40 ? 3 : 4] += stock;
                }
            }
        }
    }
}

void TFVypoc::SumTable6() {
    // The two member pointers choose the pair of columns, so groups, non-forest land and other
    // land share one way of finding or making the territory's row.
    auto add = [&](TLesniPlosnyPrvek& item, double TZazKat::*area, double TZazKat::*acreage) {
        char key[16];
        // Padding to nine places makes the text order of the keys the same as the order of the
        // numbers: 12345 sorts before 600000, which it would not do unpadded.
        std::snprintf(key, sizeof key, "%9d", item.KU_KOD);
        auto [it, added] = CadastreRows.try_emplace(key);
        // The name is taken from the first item of a territory only, and cut to the 20 characters
        // that the column "Nazev" holds.
        if (added) {
            it->second.Code = item.KU_KOD;
            it->second.Name = charLeft(item.GetNazevKatastru(), 20);
        }
        it->second.*area += item.GetPlocha();
        it->second.*acreage += item.Vymera;
    };
    for (TPorost* stand : standsOf(Unit())) {
        if (glo().CancelRequested) continue;
        // The "Neu" test applies to stand groups alone; the other two kinds of land are added
        // without it.
        for (TPorostniSkupina* g : RowsOf<TPorostniSkupina>(stand->GetPorostniSkupinaMN()))
            if (countedGroup(*g)) add(*g, &TZazKat::StandArea, &TZazKat::StandAcreage);
        for (TBezlesi* b : RowsOf<TBezlesi>(stand->GetBezlesiMN()))
            add(*b, &TZazKat::NonForestArea, &TZazKat::NonForestAcreage);
        for (TJinyPozemek* j : RowsOf<TJinyPozemek>(stand->GetJinyPozemekMN()))
            add(*j, &TZazKat::OtherArea, &TZazKat::OtherAcreage);
    }
}

void TFVypoc::WriteTable4() {
    // The total stock of each row is set on a copy: the run's sums stay as the passes left them.
    RotationRowList rows = RotationRows;
    std::array<double, 6> total{};
    for (auto& [key, row] : rows) {
        // The conifer and broadleaf stock make up sum 5 here, before the spreadsheet and the table
        // read it.
        row.s[5] = row.s[3] + row.s[4];
        for (size_t k = 1; k <= 5; ++k) total[k] += row.s[k];
    }
    // The spreadsheet gets all rotations, including those without stand area that the table leaves
    // out below.
    if (ComputationExport* out = SpreadsheetHandOff()) out->WriteXlsTable4(rows);
    ResultTable t("TABULKA4.DB", stockFields("Obmyti"));
    // A rotation without stand area counts only in the total.
    for (const auto& [key, row] : rows) {
        if (!(row.s[1] > 0)) continue;
        t.append();
        // The key is the category in its first character and the rotation in up to three after it:
        // "1110" splits into "1" and "110".
        t.set("Kategorie", key.substr(0, 1));
        t.set("Obmyti", key.size() > 1 ? key.substr(1, 3) : std::string());
        setStockSums(t, row.s);
    }
    t.append();
    t.set("Kategorie", " ");
    t.set("Obmyti", "Cel");
    setStockSums(t, total);
    t.write();
}

void TFVypoc::WriteTable5() {
    Table5Sums sums = FormSums;
    auto add = [](std::array<double, 6>& to, const std::array<double, 6>& from) {
        for (size_t k = 1; k <= 5; ++k) to[k] += from[k];
    };
    auto& form = sums.Form;
    // The forms are added into column 4 first, so that the next loop, which runs to f = 4, carries
    // those totals into the row for all categories. Swapped, Form[4][4] would stay without them.
    for (size_t c = 1; c <= 3; ++c)
        for (size_t f = 1; f <= 3; ++f) add(form[c][4], form[c][f]);
    for (size_t c = 1; c <= 3; ++c)
        for (size_t f = 1; f <= 4; ++f) add(form[4][f], form[c][f]);
    for (size_t c = 1; c <= 3; ++c) add(sums.Selection[4], sums.Selection[c]);

    ComputationExport* out = SpreadsheetHandOff();
    if (out) out->WriteXlsTable5(sums);
    static const char* const categories[] = {"", "1", "2", "3", "C"};
    static const char* const forms[] = {"", "Vys", "Niz", "Str", "Cel"};
    ResultTable t("TABULKA5.DB", stockFields("Tvar_Zp"));
    for (size_t c = 1; c <= 4; ++c)
        for (size_t f = 1; f <= 4; ++f) {
            t.append();
            t.set("Kategorie", categories[c]);
            t.set("Tvar_Zp", forms[f]);
            setStockSums(t, form[c][f]);
        }
    // The selection system follows as four rows of its own after the sixteen by form; its area and
    // stock are not contained in "Cel".
    for (size_t c = 1; c <= 4; ++c) {
        t.append();
        t.set("Kategorie", categories[c]);
        t.set("Tvar_Zp", "Vyb");
        setStockSums(t, sums.Selection[c]);
    }
    t.write();
    if (out) out->WriteXlsTable5(sums);
}

void TFVypoc::WriteTable6() {
    // The hand-off has to come before the rows are cleared at the end of this method.
    if (ComputationExport* out = SpreadsheetHandOff()) out->WriteXlsTable6(CadastreRows);
    ResultTable t("TABULKA6.DB", {textField("Nazev", 20),
                                  {"Kod", FieldType::Long, 0},
                                  floatField("Porostni"),
                                  floatField("Bezlesi"),
                                  floatField("Jine_poz"),
                                  floatField("Porostni_v"),
                                  floatField("Bezlesi_v"),
                                  floatField("Jine_poz_v")});
    for (const auto& [key, k] : CadastreRows) {
        t.append();
        t.set("Nazev", k.Name);
        t.setInteger("Kod", k.Code);
        t.set("Porostni", k.StandArea);
        t.set("Bezlesi", k.NonForestArea);
        t.set("Jine_poz", k.OtherArea);
        t.set("Porostni_v", k.StandAcreage);
        t.set("Bezlesi_v", k.NonForestAcreage);
        t.set("Jine_poz_v", k.OtherAcreage);
    }
    t.write();
    // SumTable6 only adds, so rows left here would be counted again in the next table made by the
    // same object.
    CadastreRows.clear();
}

} // namespace ruxa
