// Table 2 (stock, fellings and areas by main category and age degree) and table 3 (areas by
// species group and by species, with the normal age-degree distribution of the unit).

#include <cmath>

#include "codelists/stand_model.h"
#include "compute/computation_ports.h"
#include "compute/computation_run.h"
#include "compute/result_table.h"

namespace ruxa {

namespace {

// The position is the index: WriteTable2 puts sum k into entry k - 1 for k = 1..11, so "Zas_Jehl"
// takes sum 1 and "Plo_Tez" sum 11. Moving or inserting a name sends the figures to other columns,
// and the 11 in that loop has to match the length of this list.
constexpr const char* kTable2Sums[] = {"Zas_Jehl",      "TO_Jehl",       "TV_Jehl", "Plo_Por_Jehl",
                                       "Plo_Skut_Jehl", "Zas_List",      "TO_List", "TV_List",
                                       "Plo_Por_List",  "Plo_Skut_List", "Plo_Tez"};

std::vector<FieldDef> table2Fields() {
    std::vector<FieldDef> f = {textField("Kateg", 1), textField("Vek_st", 3)};
    // "Zakm" and "ZakmSkut" stay out of the list because they are quotients of the sums 12 to 15,
    // not sums themselves.
    for (const char* n : kTable2Sums) f.push_back(floatField(n));
    f.push_back(floatField("Zakm"));
    f.push_back(floatField("ZakmSkut"));
    return f;
}

std::vector<FieldDef> table3Fields() {
    std::vector<FieldDef> f = {{"CDr", FieldType::Short, 0},
                               textField("Drevina", 30),
                               floatField("Holina"),
                               floatField("HolinaSkut")};
    // The degree columns take their names from AgeDegreeField, as writeAreas does, so the
    // definition and the writing cannot drift apart.
    for (int d = 1; d <= 17; ++d) f.push_back(floatField(AgeDegreeField(d)));
    f.push_back(floatField("Celk"));
    for (int d = 1; d <= 17; ++d) f.push_back(floatField(AgeDegreeField(d, "Skut")));
    for (const char* n : {"CelkSkut", "Bonita", "Bonitr", "BonitaSkut", "BonitrSkut", "Zasoba", "PloProc",
                          "PloSkutProc", "ZasProc"})
        f.push_back(floatField(n));
    return f;
}

// A quotient set only when its divisor is above 0.
void setRatio(ResultTable& t, const char* field, double value, double divisor, double scale = 1) {
    // A value of 30 with divisor 120 and scale 100 gives 25; with divisor 0 the field is not
    // touched at all.
    if (divisor > 0) t.set(field, value / divisor * scale);
}

// Index 0 is unused, 1..17 are the degrees and 18 is the total. The total is only copied here, so
// the caller must have filled it before.
void writeAreas(ResultTable& t, const std::array<double, 19>& area, const std::array<double, 19>& actual) {
    for (int d = 1; d <= 17; ++d) {
        t.set(AgeDegreeField(d), area[static_cast<size_t>(d)]);
        t.set(AgeDegreeField(d, "Skut"), actual[static_cast<size_t>(d)]);
    }
    t.set("Celk", area[18]);
    t.set("CelkSkut", actual[18]);
}

// The percentages relate to `total`, which may be the same row as `r`: a total row then shows 100
// wherever its own sum is above 0.
void writeSpeciesRow(ResultTable& t, int cdr, const std::string& name, const TUdajeDrevina& r,
                     const TUdajeDrevina& total) {
    t.append();
    t.setInteger("CDr", cdr);
    t.set("Drevina", name);
    writeAreas(t, r.Area, r.Actual);
    // Each mean bonity has its own divisor, so a row can have one of the four means and lack
    // another.
    setRatio(t, "Bonita", r.BonA, r.BonAArea);
    setRatio(t, "Bonitr", r.BonR, r.BonRArea);
    setRatio(t, "BonitaSkut", r.BonAActual, r.BonAActualArea);
    setRatio(t, "BonitrSkut", r.BonRActual, r.BonRActualArea);
    t.set("Zasoba", r.Stock);
    setRatio(t, "PloProc", r.Area[18], total.Area[18], 100);
    setRatio(t, "PloSkutProc", r.Actual[18], total.Actual[18], 100);
    setRatio(t, "ZasProc", r.Stock, total.Stock, 100);
}

// Each row's total over the age degrees (its column "Celk"), which the passes leave to the writer.
void fillDegreeTotals(Table3Sums& u) {
    for (int s = 1; s <= TUdaje::SlotCount; ++s) {
        TUdajeDrevina* r = u.Row(s);
        if (!r) continue;
        for (size_t d = 1; d <= 17; ++d) {
            // This adds to slot 18 instead of setting it, so a second call on the same sums would
            // double the totals. WriteTable3 calls it once, on its copy.
            r->Area[18] += r->Area[d];
            r->Actual[18] += r->Actual[d];
        }
    }
}

// A fresh total row in `slot`: the stock, the age-degree areas and the totals of the rows of slots
// first..last, whose totals fillDegreeTotals has made.
TUdajeDrevina& buildTotalRow(Table3Sums& u, int slot, const std::string& name, int first, int last) {
    // Whatever the slot held is dropped first, so that a row copied from the run cannot be added
    // into the new total.
    u.Slots.rows[static_cast<size_t>(slot)].reset();
    TUdajeDrevina& total = u.Ensure(slot, name);
    for (int s = first; s <= last; ++s) {
        const TUdajeDrevina* r = u.Row(s);
        if (!r) continue;
        total.Stock += r->Stock;
        // The loop includes slot 18, which is why the row totals must exist by now. The bonity
        // sums are not added up.
        for (size_t d = 1; d <= 18; ++d) {
            total.Area[d] += r->Area[d];
            total.Actual[d] += r->Actual[d];
        }
    }
    return total;
}

} // namespace

void TFVypoc::WriteTable2() {
    // The totals are completed on a copy: the run's sums stay as the passes left them.
    AgeDegreeSumBlocks a = AgeDegreeSums;
    // Row 18 of blocks 1..3 is made before block 0 adds the blocks together; the other way round,
    // block 0 would miss its "Cel" figures. Both steps add to what is there, so row 18 and block 0
    // must still be empty when they start.
    for (int b = 1; b <= 3; ++b)
        for (int r = 1; r <= 17; ++r)
            for (int k = 1; k <= AgeDegreeSumBlocks::Sums; ++k) a.At(b, 18, k) += a.At(b, r, k);
    for (int b = 1; b <= 3; ++b) {
        a.ClearingPP(0) += a.ClearingPP(b);
        a.ClearingPS(0) += a.ClearingPS(b);
        for (int r = 1; r <= 18; ++r)
            for (int k = 1; k <= AgeDegreeSumBlocks::Sums; ++k) a.At(0, r, k) += a.At(b, r, k);
    }

    ResultTable t("TABULKA2.DB", table2Fields());
    for (int b = 0; b <= 3; ++b) {
        const std::string kateg = b == 0 ? "C" : std::to_string(b);
        t.append();
        t.set("Kateg", kateg);
        // The clearing area has a row of its own ahead of the degrees. It is not part of "Cel",
        // which adds up degrees 1..17 only.
        t.set("Vek_st", "Hol");
        t.set("Plo_Por_Jehl", a.ClearingPP(b));
        t.set("Plo_Skut_Jehl", a.ClearingPS(b));
        for (int r = 1; r <= 18; ++r) {
            t.append();
            t.set("Kateg", kateg);
            t.set("Vek_st", r == 18 ? std::string("Cel") : std::to_string(r));
            for (int k = 1; k <= 11; ++k) t.set(kTable2Sums[k - 1], a.At(b, r, k));
            // The quotient is formed from the summed parts, so the total rows get a weighted mean
            // and not a mean of means: 560 over 80 gives 7. Here a zero divisor writes 0, where
            // setRatio would leave the field alone.
            t.set("Zakm", a.At(b, r, 14) > 0 ? a.At(b, r, 12) / a.At(b, r, 14) : 0.0);
            t.set("ZakmSkut", a.At(b, r, 15) > 0 ? a.At(b, r, 13) / a.At(b, r, 15) : 0.0);
        }
    }
    t.write();
    if (ComputationExport* out = SpreadsheetHandOff()) out->WriteXlsTable2(a);
}

void TFVypoc::WriteTable3() {
    // The totals and the normal distribution go into a copy: the run's sums stay as they are.
    Table3Sums u;
    u.ClearingPP = Udaje->ClearingPP;
    u.ClearingPS = Udaje->ClearingPS;
    u.NormalArea = Udaje->NormalArea;
    u.NormalActual = Udaje->NormalActual;
    for (int s = 1; s <= TUdaje::SlotCount; ++s)
        if (const TUdajeDrevina* r = Udaje->Row(s)) u.Ensure(s, r->Name) = *r;
    // The normal age-degree distribution of every regeneration record with a period.
    for (const auto& [key, rec] : RegenerationRecords) {
        const int p = rec.Period, rotation = rec.Rotation;
        if (p <= 0) continue;
        std::array<double, 51> W{};
        // W holds relative weights by decade. The starting 100 cancels out, because each weight is
        // divided by their sum C below.
        W[1] = 100;
        double C = 100;
        int E = 0;
        // Rounds the rotation up to whole decades: 95 and 100 give 10, 101 gives 11.
        const int J = (rotation + 9) / 10;
        bool ended = false;
        for (int k = 1; k <= 49; ++k) {
            // Period 99 falls in a straight line from the first weight: with J = 10 the weights
            // are 100, 90, ... 10, and k = 10 gives 0 and ends the loop with C = 550. A J of 0
            // ends it at once, so the whole area lands in degree 1. Any other period takes the
            // felling percentage off the preceding weight: 25 percent off 80 leaves 60.
            double w = p == 99
                           ? (J > 0 ? (1 - static_cast<double>(k) / J) * W[1] : 0)
                           : (1 - FellingPercentByDecade(rotation, p, k) / 100) * W[static_cast<size_t>(k)];
            E = k;
            if (w <= 0) {
                W[static_cast<size_t>(k + 1)] = 0;
                ended = true;
                break;
            }
            W[static_cast<size_t>(k + 1)] = w;
            C += w;
        }
        // A weight left after 49 decades belongs to the oldest degree, so that the record's whole
        // area is distributed.
        if (!ended) E = 50;
        std::array<double, 19> area{}, actual{};
        for (int i = 1; i <= E; ++i) {
            // Decades from the 17th on share the oldest degree. As the weights over C add up to 1,
            // the degrees together hold exactly s[0], and s[51] for the actual area.
            const size_t d = static_cast<size_t>(std::min(i, 17));
            area[d] += W[static_cast<size_t>(i)] * rec.s[0] / C;
            actual[d] += W[static_cast<size_t>(i)] * rec.s[51] / C;
        }
        for (size_t d = 1; d <= 17; ++d) {
            u.NormalArea[d] += area[d];
            u.NormalActual[d] += actual[d];
        }
    }
    // The totals are made anew from the degrees, so a total that came with the copied sums does
    // not count.
    u.NormalArea[18] = u.NormalActual[18] = 0;
    for (size_t d = 1; d <= 17; ++d) {
        u.NormalArea[18] += u.NormalArea[d];
        u.NormalActual[18] += u.NormalActual[d];
    }

    const size_t names = SpeciesGroupNames.size();
    const std::string groupTotalName = names >= 2 ? SpeciesGroupNames[names - 2] : "Celkem";
    // The order matters: buildTotalRow adds up slot 18 of each row, and filling the totals
    // afterwards would also add the degrees of the total rows a second time.
    fillDegreeTotals(u);
    const TUdajeDrevina& groupTotal = buildTotalRow(u, 27, groupTotalName, 1, 26);
    const TUdajeDrevina& speciesTotal = buildTotalRow(u, 127, "Celkem", 28, 126);

    const std::string normalName = LanguageFlag == 1 ? "Norm.Fläche" : "Norm.pl.";
    auto clearingRow = [&](ResultTable& t) {
        t.append();
        t.setInteger("CDr", 0);
        t.set("Holina", u.ClearingPP);
        t.set("HolinaSkut", u.ClearingPS);
    };
    auto normalRow = [&](ResultTable& t, const std::string& name) {
        t.append();
        t.setInteger("CDr", 99);
        t.set("Drevina", name);
        writeAreas(t, u.NormalArea, u.NormalActual);
    };

    ResultTable t3("TABULKA3.DB", table3Fields());
    clearingRow(t3);
    for (int s = 1; s <= 27; ++s) {
        const TUdajeDrevina* r = u.Row(s);
        if (!r) continue;
        // The group list is counted from 0 and the slots from 1, so slot 3 takes entry 2. A slot
        // beyond the end of the list falls back on the name in its row.
        const std::string name = s == 27 ? groupTotalName
                                 : static_cast<size_t>(s) <= names
                                     ? SpeciesGroupNames[static_cast<size_t>(s - 1)]
                                     : r->Name;
        writeSpeciesRow(t3, s, name, *r, groupTotal);
    }
    normalRow(t3, normalName);
    t3.write();

    ResultTable d3("TABDETA3.DB", table3Fields());
    clearingRow(d3);
    // The species slots start at 28, so slot 28 is written with code 1 and the total in slot 127
    // with code 100.
    for (int s = 28; s <= 127; ++s)
        if (const TUdajeDrevina* r = u.Row(s)) writeSpeciesRow(d3, s - 27, r->Name, *r, speciesTotal);
    normalRow(d3, "Norm.pl.");
    d3.write();

    if (ComputationExport* out = SpreadsheetHandOff()) out->WriteXlsTable3(u);
}

} // namespace ruxa
