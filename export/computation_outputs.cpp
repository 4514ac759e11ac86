/*
 * Converts the finished sums of the computation into the input types of the workbooks and hands
 * them over. The computation sees only the ComputationExport interface; behind it, each table
 * method of ComputationOutputs converts its argument with the toXls overload for that type and
 * passes the result to the free function of the same name. The converters copy values and add up
 * nothing, so totals must already be in the sums they receive. registerComputationOutputs has to
 * run before the computation first asks for its export.
 */
#include "export/computation_outputs.h"

#include "compute/computation_ports.h"
#include "export/rtf_reports.h"
#include "export/workbooks.h"

namespace ruxa {

namespace {

// The computation's sums in the workbooks' input types. Both sides index table 2 and the felling
// indicators alike; elsewhere the computation counts from 1 where the workbooks count from 0.

XlsTable2Accumulator toXls(const AgeDegreeSumBlocks& a) {
    XlsTable2Accumulator x;
    x.blocks = a.blocks;
    return x;
}

// An absent row becomes an empty optional, so the workbook can tell a species that does not occur
// from one whose sums are 0.
std::optional<XlsSpeciesRow> toXls(const TUdajeDrevina* r) {
    if (!r) return std::nullopt;
    XlsSpeciesRow x;
    x.name = r->Name;
    // Shifts the index by one: degree 1 goes to entry 0 and the total in slot 18 to entry 17. Slot
    // 0 carries nothing and is dropped.
    for (size_t a = 1; a <= 18; ++a) {
        x.area[a - 1] = r->Area[a];
        x.actualArea[a - 1] = r->Actual[a];
    }
    x.stock = r->Stock;
    // The mean bonity of the sheet is the absolute site index, as in the table's "Bonita".
    x.bonitySum = r->BonA;
    // Sum and weight travel separately; no quotient is formed here, so a weight of 0 needs no
    // special case.
    x.actualBonitySum = r->BonAActual;
    x.bonityWeight = r->BonAArea;
    x.actualBonityWeight = r->BonAActualArea;
    return x;
}

XlsTable3Accumulator toXls(const Table3Sums& u) {
    XlsTable3Accumulator x;
    // Groups start at slot 1 and species at slot 28, so entry 0 of the two arrays comes from slots
    // 1 and 28. How many slots are read follows from the array sizes of the workbook type.
    for (size_t s = 0; s < x.groups.size(); ++s) x.groups[s] = toXls(u.Row(static_cast<int>(s) + 1));
    for (size_t s = 0; s < x.species.size(); ++s) x.species[s] = toXls(u.Row(static_cast<int>(s) + 28));
    for (size_t a = 1; a <= 18; ++a) {
        x.normalArea[a - 1] = u.NormalArea[a];
        x.actualNormalArea[a - 1] = u.NormalActual[a];
    }
    x.bareLand = u.ClearingPP;
    x.actualBareLand = u.ClearingPS;
    return x;
}

// Sums 1..5: stand area, actual area, conifer, broadleaf and total stock.
XlsTable4List toXls(const RotationRowList& rows) {
    XlsTable4List x;
    // The keys are kept as they are, so category and rotation can still be read from them.
    for (const auto& [key, r] : rows) x[key] = {r.s[1], r.s[2], r.s[3], r.s[4], r.s[5]};
    return x;
}

XlsTable5Sums toXls(const Table5Sums& t) {
    auto block = [](const std::array<double, 6>& s) {
        return std::array<double, 5>{s[1], s[2], s[3], s[4], s[5]};
    };
    XlsTable5Sums x;
    // Index 4 is the total over categories or forms, which WriteTable5 has filled on its copy. The
    // target positions come from index and selectionIndex alone, so the block order is decided in
    // one place.
    for (int c = 1; c <= 4; ++c) {
        for (int f = 1; f <= 4; ++f)
            x.blocks[static_cast<size_t>(XlsTable5Sums::index(c, f))] =
                block(t.Form[static_cast<size_t>(c)][static_cast<size_t>(f)]);
        x.blocks[static_cast<size_t>(XlsTable5Sums::selectionIndex(c))] =
            block(t.Selection[static_cast<size_t>(c)]);
    }
    return x;
}

XlsTable6List toXls(const CadastreRowList& rows) {
    XlsTable6List x;
    for (const auto& [key, k] : rows)
        x[key] = {k.Name,      k.Code,         k.StandArea,        k.NonForestArea,
                  k.OtherArea, k.StandAcreage, k.NonForestAcreage, k.OtherAcreage};
    return x;
}

std::vector<XlsTable1Category> toXls(const CategoryRowList& list) {
    std::vector<XlsTable1Category> x;
    for (const TZaznam& r : list.rows) {
        // Values are fetched by the column names of table 1, so this conversion does not depend on
        // how a record stores them.
        auto v = [&](const char* field) { return Table1FieldValue(r, field); };
        x.push_back({.Kateg = r.Key,
                     .Plocha = v("Plocha"),
                     .Zasoba = v("Zasoba"),
                     .Tez_Celk = v("Tez_Celk"),
                     .Tez_Mytni = v("Tez_Mytni"),
                     .Tez_Predmyt = v("Tez_Predmyt"),
                     .Plo_Prob = v("Plo_Prob"),
                     .Plo_Pro_40_N = v("Plo_Pro_40_N"),
                     .Plo_Pror = v("Plo_Pror"),
                     .Zal_hol = v("Zal_hol"),
                     .Zal_tez = v("Zal_tez")});
    }
    return x;
}

XlsFellingBlocks toXls(const EtatSumBlocks& e) {
    XlsFellingBlocks x;
    x.blocks = e;
    return x;
}

class ComputationOutputs : public ComputationExport {
public:
    // The ruxa:: prefix is needed: inside the class the plain name finds the member first, which
    // hides the free function and takes another type.
    void WriteXlsTable2(const AgeDegreeSumBlocks& Data) override { ruxa::WriteXlsTable2(toXls(Data)); }
    void WriteXlsTable3(const Table3Sums& Data) override { ruxa::WriteXlsTable3(toXls(Data)); }
    void WriteXlsTable4(const RotationRowList& Data) override { ruxa::WriteXlsTable4(toXls(Data)); }
    void WriteXlsTable5(const Table5Sums& Data) override { ruxa::WriteXlsTable5(toXls(Data)); }
    void WriteXlsTable6(const CadastreRowList& Data) override { ruxa::WriteXlsTable6(toXls(Data)); }
    void WriteXlsTable1(const CategoryRowList& Data) override { ruxa::WriteXlsTable1(toXls(Data)); }
    void WriteXlsFellingIndicators(const EtatSumBlocks& Data) override {
        ruxa::WriteXlsFellingIndicators(toXls(Data));
    }
    void CloseXlsForm() override { ruxa::CloseXlsForm(); }
    void BuildRtfReports(const std::string& Folder, const std::string& LhcName,
                         const std::string& Validity) override {
        BuildAllRtfReports(Folder, LhcName, Validity);
    }
};

} // namespace

void registerComputationOutputs() {
    // The static object lives until the program ends, so the registered pointer stays valid; a
    // repeated call registers the same object again.
    static ComputationOutputs instance;
    setComputationExport(&instance);
}

} // namespace ruxa
