// Table 1 (basic data by forest category) and the felling indicators: the total row and the
// etat-class roll-up, the means and maturity thresholds, the normal felling areas, the seven
// header totals of the unit and the spreadsheet hand-off.

#include <algorithm>
#include <cmath>

#include "compute/computation_ports.h"
#include "compute/computation_run.h"
#include "compute/result_table.h"
#include "model/unit_levels.h"
#include "platform/format.h"
#include "sources/forest_unit.h"
#include "state/shell_state.h"

namespace ruxa {

namespace {

// The category row's fields after "Ktg" and "Kateg", each with its sum; Tez_Celk (9 + 11) apart.
struct Table1Column {
    const char* name;
    int sum;
};
constexpr Table1Column kTable1Columns[] = {
    {"LesniP", 5},         {"Plocha", 6},           {"Stat", 1},
    {"Obec", 2},           {"Prav_os", 3},          {"Fyz_os", 4},
    {"Zasoba", 7},         {"Tez_Celk", 0},         {"Tez_Mytni", 9},
    {"Tez_Predmyt", 11},   {"Plo_Prob", 18},        {"Plo_Prob_Ma", 19},
    {"Plo_Prob_N", 20},    {"Plo_Prob_NMa", 21},    {"Plo_Pro_40", 22},
    {"Plo_Pro_40_Ma", 23}, {"Plo_Pro_40_N", 24},    {"Plo_Pro_40_NMa", 25},
    {"Plo_Pror", 26},      {"Plo_Pror_Ma", 27},     {"Plo_Pror_N", 28},
    {"Plo_Pror_NMa", 29},  {"Plo_Sku_Pro_40N", 30}, {"Plo_Sku_Pror_N", 31},
    {"Zal_hol", 32},       {"Zal_tez", 33},
};

// The felling-indicator fields after "Kateg" that are plain sums of the block; -1 marks the fields
// the writer sets itself (A, S, NPasHa, and the one never written).
struct TableEColumn {
    const char* name;
    int sum;
};
constexpr TableEColumn kTableEColumns[] = {
    {"PLocha", -1},         {"PrumObm", 69},        {"PrumObnD", 72},    {"PloMyt", 83},
    {"ZasMyt", 85},         {"PloMytV", 86},        {"ZasMytV", 89},     {"TVzProc", 78},
    {"TVzProcEt", 79},      {"TVzProcV", 75},       {"TVzProcVEt", 76},  {"PLochaSkut", -1},
    {"PrumObmSkut", 70},    {"PrumObnDSkut", 73},   {"PloSkutMytV", 87}, {"ZasSkutMytV", 90},
    {"TVzProcVEtSkut", 77}, {"TVzProcVEtVysl", -1}, {"TVUmis", 80},      {"TOzProc", 81},
    {"TOUmis", 82},         {"NPasHa", -1},         {"NPasHaV", 92},     {"NPasHaVSkut", 93},
    {"VybPlocha", 98},      {"VybZasoba", 100},     {"VybTVyb", 101},    {"VybTO", 102},
    {"VybTV", 103},
};

constexpr const char* kTableELabels[7] = {"Hospodarsky", "Zvl_urc.",  "Hosp+ZU", "Ochranny",
                                          "Zony",        "Ochr+zony", "Celkem"};

std::vector<FieldDef> table1Fields() {
    std::vector<FieldDef> f = {textField("Ktg", 1), textField("Kateg", 3)};
    for (const Table1Column& c : kTable1Columns) f.push_back(floatField(c.name));
    return f;
}

std::vector<FieldDef> tableEFields() {
    std::vector<FieldDef> f = {textField("Kateg", 12)};
    for (const TableEColumn& c : kTableEColumns) f.push_back(floatField(c.name));
    return f;
}

bool rolledUp(int sum) {
    if (sum <= 64) return true;
    switch (sum) {
    case 66:
    case 67:
    case 85:
    case 92:
    case 93:
    case 98:
    case 100:
    case 101:
    case 102:
    case 103:
        return true;
    default:
        return sum >= 75 && sum <= 83;
    }
}

// A header total: the sum rounded, as large as it comes (the header's fields take it if they can).
double roundedTotal(double v) {
    return roundHalfEven(v);
}

// The first age class that counts as mature: the class of the age x, never below class 0.
int maturityClass(double rotation, double period) {
    const double x = rotation - period / 2;
    return std::max(0, static_cast<int>(std::trunc((x + 9) / 10)));
}

} // namespace

double Table1FieldValue(const TZaznam& row, const std::string& field) {
    for (const Table1Column& c : kTable1Columns)
        if (field == c.name) return c.sum ? row.s[static_cast<size_t>(c.sum)] : row.s[9] + row.s[11];
    return 0;
}

void TFVypoc::WriteTable1() {
    // The totals are completed on copies: the run's sums stay as the passes left them.
    CategoryRowList categories = CategoryRows;
    EtatSumBlocks etat = EtatSums;
    // The total category row; sums 15 and 17 are not totals.
    TZaznam& cel = categories.Cel();
    for (int r = 0; r + 1 < CategoryRowList::Count; ++r) {
        const TZaznam& row = categories.rows[static_cast<size_t>(r)];
        for (int k = 1; k <= 33; ++k)
            if (k != 15 && k != 17) cel.s[static_cast<size_t>(k)] += row.s[static_cast<size_t>(k)];
    }
    cel.s[5] += cel.s[6];

    // The etat classes: 0 and 1 into 2, 3 and 4 into 5, all four into 6.
    for (int u : {EtatHospL, EtatZvUL, EtatOchL, EtatZvUP}) {
        const int v = u <= EtatZvUL ? EtatSHosp : EtatSOchr;
        for (int k = 0; k < 104; ++k) {
            if (!rolledUp(k)) continue;
            etat[static_cast<size_t>(v)][static_cast<size_t>(k)] +=
                etat[static_cast<size_t>(u)][static_cast<size_t>(k)];
            etat[EtatCelk][static_cast<size_t>(k)] += etat[static_cast<size_t>(u)][static_cast<size_t>(k)];
        }
    }

    // The header totals wait for the end of the run (SaveLHCHeader).
    {
        const auto& hz = etat[EtatSHosp];
        const auto& oz = etat[EtatSOchr];
        HeaderTotals.MVYCH_DO40 = cel.s[31] + cel.s[30];
        HeaderTotals.TEZ_PROC = roundedTotal(hz[81]);
        HeaderTotals.LHC_IND = roundedTotal(oz[82] + oz[80]);
        HeaderTotals.LHC_IND_TV = roundedTotal(oz[80]);
        HeaderTotals.LHC_IND_TO = roundedTotal(oz[82]);
        HeaderTotals.ETAT_TVYB = roundedTotal(etat[EtatCelk][101]);
    }

    ResultTable t1("TABULKA1.DB", table1Fields());
    for (const TZaznam& row : categories.rows) {
        t1.append();
        t1.set("Ktg", row.Key.substr(0, 1));
        t1.set("Kateg", row.Key);
        for (const Table1Column& c : kTable1Columns) t1.set(c.name, Table1FieldValue(row, c.name));
        // Only the total row carries the whole forest land.
        if (&row != &cel) t1.set("LesniP", 0.0);
    }
    t1.write();

    // Means by stand area (A) and by actual area (S).
    std::array<double, 7> A{}, S{};
    for (size_t b = 0; b < 7; ++b) {
        auto& e = etat[b];
        for (int c = 0; c <= 20; ++c) {
            A[b] += e[static_cast<size_t>(c)];
            S[b] += e[static_cast<size_t>(21 + c)];
        }
        e[69] = A[b] > 0 ? e[63] / A[b] : 0;
        e[72] = A[b] > 0 ? e[66] / A[b] : 0;
        e[70] = S[b] > 0 ? e[64] / S[b] : 0;
        e[73] = S[b] > 0 ? e[67] / S[b] : 0;
    }
    const auto& hz = etat[EtatSHosp];
    const double meanRotation = hz[69], meanRotationActual = hz[70];
    const int T = maturityClass(hz[69], hz[72]), T2 = maturityClass(hz[70], hz[73]);

    ResultTable te("TABULKAE.DB", tableEFields());
    for (size_t b = 0; b < 7; ++b) {
        auto& e = etat[b];
        te.append();
        te.set("Kateg", kTableELabels[b]);
        te.set("PLocha", A[b]);
        te.set("NPasHa", e[92]);
        e[92] = meanRotation > 0 ? A[b] / meanRotation * PlanYears : 0;
        e[93] = meanRotationActual > 0 ? S[b] / meanRotationActual * PlanYears : 0;
        te.set("PLochaSkut", S[b]);
        e[86] = e[89] = e[87] = e[90] = 0;
        for (int c = T; c <= 20; ++c) {
            e[86] += e[static_cast<size_t>(c)];
            e[89] += e[static_cast<size_t>(42 + c)];
        }
        for (int c = T2; c <= 20; ++c) {
            e[87] += e[static_cast<size_t>(21 + c)];
            e[90] += e[static_cast<size_t>(42 + c)];
        }
        for (const TableEColumn& c : kTableEColumns)
            if (c.sum >= 0) te.set(c.name, e[static_cast<size_t>(c.sum)]);
    }
    te.write();

    HeaderTotals.NOR_PAS = hz[86] > 0 ? roundedTotal(hz[92] * hz[89] / hz[86]) : 0;
    // Table 1 is the last result table: a workbook that fails from here on leaves them complete.
    tablesComplete_ = !glo().CancelRequested;

    if (ComputationExport* out = SpreadsheetHandOff()) {
        out->WriteXlsTable1(categories);
        out->WriteXlsFellingIndicators(etat);
    }
}

} // namespace ruxa
