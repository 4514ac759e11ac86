// The run's sums of a stand group: the derivations of a stand's categories (the category row, the
// felling class and whether its felling deducts) and the second pass's sums of a stand, its
// groups, storeys and species into the result tables' accumulators.

#include <algorithm>
#include <cmath>
#include <string>

#include "codelists/stand_model.h"
#include "compute/computation_run.h"
#include "compute/computation_run_support.h"
#include "compute/compute_messages.h"
#include "model/forest_entries.h"
#include "model/multi_valued_codes.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/format.h"
#include "platform/text.h"
#include "state/shell_state.h"

namespace ruxa {

using run_support::codeOfRow;
using run_support::forEachRow;
using run_support::trimmed;

namespace {

// The key of a rotation row: the main category and the rotation formatted "%d%3d".
std::string rotationKey(int category, int rotation) {
    // Pads the rotation to three places: category 1 with rotation 80 gives "1 80", category 2 with
    // rotation 120 gives "2120". Keys of rotations up to 999 therefore have one length and sort as
    // text in the order of their numbers.
    std::string key = std::to_string(category);
    const std::string r = std::to_string(rotation);
    if (r.size() < 3) key.append(3 - r.size(), ' ');
    return key += r;
}

// The regeneration felling by table, as a percentage: 0 for a regeneration period of 99.
double fellingPercent(int rotation, int period, int decade) {
    // The zero also makes the tabulated felling 0, which sends estimateFellings on to its
    // estimates by stocking.
    if (period == 99) return 0;
    return FellingPercentByDecade(rotation, period, decade);
}

} // namespace

// Fills only the category code and the main category. The status, the felling class and the
// deductive flag come from DeriveGroup, which reads both values set here and so must run after it.
void TFVypoc::DeriveCategory(TPorost& stand, GroupClass& c) {
    std::vector<std::string> entries;
    forEachRow<TKategorie1>(stand.GetKategorie1MN(), [&](TKategorie1& k) { entries.push_back(k.KATEGORIE); });
    std::string code;
    StandCategoryCode(entries, code);
    code = trim(charLeft(code, 3));
    // A code cut to "100" is counted as "10", so both share one category row.
    if (code == "100") code = "10";
    c.CategoryCode = code;
    // The main category is the leading digit held to 1..3: "32e" gives 3, "10" gives 1, and a
    // leading 7 gives 3. An empty code or one starting with a letter stays at 1.
    int main = 1;
    if (!code.empty() && code[0] >= '0' && code[0] <= '9') main = code[0] - '0';
    c.MainCategory = std::clamp(main, 1, 3);
}

// Works out the group's status first, then the felling class and the deductive flag from the main
// category and that status. Needs MainCategory and CategoryCode from DeriveCategory.
void TFVypoc::DeriveGroup(TPorostniSkupina& group, GroupClass& c, bool withEtatClass) const {
    // The tests run from the weakest status to the strongest and each overwrites the one before: a
    // group with both CHKO_Z_KOD 1 and a nonzero PR_KOD ends as 11, not 6. Reordering them would
    // change the result.
    int z = 0;
    if (group.NP_Z_KOD == 1) z = 2;
    if (group.CHKO_Z_KOD == 1) z = 6;
    // Both a missing code list and one with blank content leave the status as it was.
    if (TNasobny_LongIntMN* npr = group.CodeListIfAny(2); npr && !trim(npr->GetDollarList()).empty()) z = 10;
    if (group.PR_KOD != 0) z = 11;
    c.ZvlSt = z;
    const bool excluded = ExcludedStatuses.count(z) > 0;
    int etat = c.MainCategory == 1 ? EtatHospL : c.MainCategory == 2 ? EtatOchL : EtatZvUL;
    int ded = 1;
    // An excluded status matters in main categories 1 and 3 only: the felling stops deducting and
    // moves to EtatZvUP. Category 2 keeps EtatOchL whatever its status and never deducts here.
    if ((c.MainCategory == 1 || c.MainCategory == 3) && excluded) {
        ded = 0;
        etat = EtatZvUP;
    }
    if (c.MainCategory == 2) ded = 0;
    // Comes last so that, with the option on, category 32e is non-deductive even when its status
    // is not excluded.
    if (glo().Options.CB32eInd && c.CategoryCode == "32e") {
        ded = 0;
        etat = EtatZvUP;
    }
    c.DeductiveFlag = ded;
    // Without withEtatClass the caller gets the status and the flag, and the class already in c
    // stays.
    if (withEtatClass) c.EtatClass = etat;
}

// Lets the storey's own mark replace the flag derived for its group, and moves the class along so
// that the two agree. The change is written into the class object that the group's storeys share;
// DeriveGroup sets it afresh for the next group.
void TFVypoc::ApplyStoreyOverride(TEtaz& storey, GroupClass& c) const {
    if (!glo().OdvozTezZHs) return;
    if (storey.GetODVOZ_TEZzHS() == "I") {
        c.DeductiveFlag = 0;
        // EtatOchL and EtatZvUP already stand for non-deductive felling, so only the two deductive
        // classes move.
        if (c.EtatClass == EtatHospL || c.EtatClass == EtatZvUL) c.EtatClass = EtatZvUP;
    } else {
        // Any mark other than "I", an empty one included, makes the storey deductive, and the two
        // non-deductive classes become EtatZvUL.
        c.DeductiveFlag = 1;
        if (c.EtatClass == EtatOchL || c.EtatClass == EtatZvUP) c.EtatClass = EtatZvUL;
    }
}

// One record is kept for each pair of rotation and period. try_emplace leaves a known record
// alone, so the pair is written into it once and the areas keep adding up: stand area in s[0],
// actual area in s[51].
void TFVypoc::AddRotationRecord(int rotation, int period, double PP, double PS) {
    auto [it, added] = RegenerationRecords.try_emplace({rotation, period});
    if (added) {
        it->second.Rotation = rotation;
        it->second.Period = period;
    }
    it->second.s[0] += PP;
    it->second.s[51] += PS;
}

// Derives the category once for the stand and hands the same class object to each group, which
// fills in its own part. The row index is likewise found once and passed down to the storeys and
// species.
void TFVypoc::secondPassStand(TPorost& stand) {
    GroupClass c;
    DeriveCategory(stand, c);
    const int row = CategoryRows.IndexOf(c.CategoryCode);
    for (TPorostniSkupina* psk : RowsOf<TPorostniSkupina>(stand.GetPorostniSkupinaMN()))
        secondPassGroup(stand, *psk, c, row);
    // Non-forest and other land count in the row "Cel" only.
    auto land = [&](TLesniPlosnyPrvek& item) {
        const double area = item.GetPlocha();
        TZaznam& cel = CategoryRows.Cel();
        // Sum 5 collects only this land during the pass; WriteTable1 adds the groups' area from
        // sum 6 to reach the whole.
        cel.s[5] += area;
        const int kind = stand.MAJ_DRUH;
        // Splits the area by owner into sums 1 to 4: kinds 1 and 2 go to sum 1, kind 4 to 2, kind
        // 7 to 4, and any other kind to 3. secondPassGroup uses the same split, so the two must
        // change together.
        cel.s[kind == 1 || kind == 2 ? 1 : kind == 4 ? 2 : kind == 7 ? 4 : 3] += area;
    };
    forEachRow<TBezlesi>(stand.GetBezlesiMN(), land);
    forEachRow<TJinyPozemek>(stand.GetJinyPozemekMN(), land);
}

void TFVypoc::secondPassGroup(TPorost& stand, TPorostniSkupina& group, GroupClass& c, int categoryRow) {
    DeriveGroup(group, c, true);
    // A group named "Neu" adds nothing: no area, no region or office, no storeys.
    if (sameText(trimmed(group.GetPSK()), "Neu")) return;
    const double area = group.GetPlocha();
    // The group's area may enter sum 30 or 31 just once. The storeys share this variable by
    // reference, and the first one that qualifies takes the area and leaves 0.
    double groupAreaToCount = area;
    TZaznam& row = CategoryRows.rows[static_cast<size_t>(categoryRow)];
    row.s[6] += area;
    const int kind = stand.MAJ_DRUH;
    row.s[kind == 1 || kind == 2 ? 1 : kind == 4 ? 2 : kind == 7 ? 4 : 3] += area;
    // A listed region or office keeps its first name: the code-list lookup is for new ones only.
    const std::string region = stand.GetLES_OBL();
    if (ForestRegions.addToKnown(region, area) < 0)
        ForestRegions.addplo(region, stand.GetPropertyAsString("LES_OBL_nazev"), area);
    const std::string office = trim(std::to_string(group.GetPropertyAsInteger("LES_URAD")));
    if (ForestOffices.addToKnown(office, area) < 0)
        ForestOffices.addplo(office, group.GetLES_URAD_Nazev(), area);
    std::vector<TEtaz*> storeys = RowsOf<TEtaz>(group.GetEtazMN());
    // Each storey needs the stocking of the whole group, so it is summed before the first storey
    // is handled: storeys of 6 and 3 give 9 to both.
    int groupStocking = 0;
    for (TEtaz* e : storeys) groupStocking += e->ZAKM;
    for (TEtaz* e : storeys) secondPassStorey(group, *e, c, categoryRow, groupStocking, groupAreaToCount);
}

// Adds the storey's areas to the tables, then has its species add their stock and fellings, and
// ends with thinning, cleaning and afforestation. Stand area (PP) and actual area (PS) are carried
// side by side throughout.
void TFVypoc::secondPassStorey(TPorostniSkupina& group, TEtaz& e, GroupClass& c, int categoryRow,
                               int groupStocking, double& groupAreaToCount) {
    const double PP = e.ETAZ_PP, PS = e.ETAZ_PS;
    // Must come before the sums below: the class picks the EtatSums block and the flag picks the
    // variant of the mean stockings.
    ApplyStoreyOverride(e, c);
    int rotation = e.OBMYTI;
    // The rotation is a divisor further down, so a value below 1 is reported and replaced by 100.
    // The report comes before the replacement because its text uses the value found.
    if (rotation < 1) {
        std::string designation = std::to_string(ODD);
        designation.append(DIL).append(POR).append(group.GetPSK()).append(e.GetETAZ());
        Messages.add(NoteKind::BadRotation,
                     [&] { return compute_messages::BadRotation(designation, rotation); });
        rotation = 100;
    }
    const int period = e.OBN_DOBA;
    const int vek = e.VEK;
    if (vek == 0) {
        Udaje->ClearingPP += PP;
        Udaje->ClearingPS += PS;
    }
    AddRotationRecord(rotation, period, PP, PS);
    const int decade = AgeDecade(vek);
    // AgeDegreeSums has degrees 1 to 17, so decade 19 is counted in degree 17.
    const int degree = std::clamp(decade, 1, 17);
    const int block = c.MainCategory;
    // A storey of age 0 is a clearing: its area goes to the separate clearing sums and not into an
    // age degree.
    if (vek > 0) {
        AgeDegreeSums.At(block, degree, 14) += PP;
        AgeDegreeSums.At(block, degree, 15) += PS;
    } else {
        AgeDegreeSums.ClearingPP(block) += PP;
        AgeDegreeSums.ClearingPS(block) += PS;
    }
    // The row stays in hand for the species, which add their stock to its sums 3 and 4.
    TZaznam4& rot = RotationRows[rotationKey(c.MainCategory, rotation)];
    rot.s[1] += PP;
    rot.s[2] += PS;
    // The EtatSums block holds three runs of 21 age classes: stand area at 0 to 20, actual area at
    // 21 to 41, stock at 42 to 62. The cap at 20 keeps an older storey from running into the next
    // run.
    const int ageClass = std::min(decade, 20);
    std::array<double, 104>& et = EtatSums[static_cast<size_t>(c.EtatClass)];
    et[static_cast<size_t>(ageClass)] += PP;
    et[static_cast<size_t>(21 + ageClass)] += PS;
    // Rotation and period are summed weighted by area, and WriteTable1 divides by the area to get
    // means. Rotation 100 on area 2 and 120 on area 1 give 320, a mean of about 106.7.
    et[63] += rotation * PP;
    et[64] += rotation * PS;
    et[66] += period * PP;
    et[67] += period * PS;
    // Regeneration starts half a period before the rotation: rotation 100 with period 30 gives age
    // 85. A half is rounded to the even number, so period 35 gives 82.5 and then 82. The storey
    // counts from the age class of that age on.
    const bool renewalAge =
        ageClass >= AgeDecade(static_cast<int>(roundHalfEvenInt(rotation - period / 2.0)));
    if (renewalAge) {
        et[83] += PP;
        et[84] += PS;
    }
    // The normal felling area of the plan: area 5 with rotation 100 gives 0.5 when PlanYears is
    // 10.
    et[92] += PP / rotation * PlanYears;
    et[93] += PS / rotation * PlanYears;

    // The mean stockings of the storey's management set, found once for all its species.
    const TDrevPrIntVek* means = Stocking.MeansOf(charLeft(std::to_string(e.HS), 10));
    forEachRow<TDrevina>(e.GetDrevinaMN(), [&](TDrevina& d) {
        secondPassSpecies(group, e, d, c, categoryRow, rotation, ageClass, renewalAge, groupStocking, rot,
                          means);
    });

    // Thinning, cleaning and afforestation.
    TZaznam& row = CategoryRows.rows[static_cast<size_t>(categoryRow)];
    const bool young = vek < 41;
    const int tvUrgent = e.GetTV_NAL_XML() == "1" ? 1 : 0;
    const int proUrgent = e.GetPRO_NAL_XML() == "1" ? 1 : 0;
    if (e.TV_P > 0) {
        // The area counts once for each repetition, and at least once when the number is 0. Area 2
        // with three repetitions adds 6 here and 2 to the plain area in sum 19.
        row.s[18] += e.TV_P * std::max(e.TV_POC, 1);
        row.s[19] += e.TV_P;
        row.s[20] += e.TV_P * tvUrgent;
        if (tvUrgent) row.s[21] += e.TV_P;
        // Storeys under 41 are counted a second time in sums 22 to 25, which are a part of sums 18
        // to 21.
        if (young) {
            row.s[22] += e.TV_P * std::max(e.TV_POC, 1);
            row.s[23] += e.TV_P;
            row.s[24] += e.TV_P * tvUrgent;
            if (tvUrgent) row.s[25] += e.TV_P;
        }
    }
    if (e.PRO_P > 0) {
        row.s[26] += e.PRO_P * std::max(e.PRO_POC, 1);
        row.s[27] += e.PRO_P;
        row.s[28] += e.PRO_P * proUrgent;
        if (proUrgent) row.s[29] += e.PRO_P;
    }
    // A young storey with repeated or urgent work claims the group's area. Thinning is tested
    // first, so a storey with both kinds of work counts there only. In a group of area 3 with two
    // such storeys, the first adds 3 and the second adds 0.
    if (e.TV_P > 0 && young && (e.TV_POC > 1 || tvUrgent)) {
        row.s[30] += groupAreaToCount;
        groupAreaToCount = 0;
    } else if (e.PRO_P > 0 && young && (e.PRO_POC > 1 || proUrgent)) {
        row.s[31] += groupAreaToCount;
        groupAreaToCount = 0;
    }
    forEachRow<TZalesneni>(e.GetZalesneniMN(), [&](TZalesneni& z) {
        // Afforestation of any other kind enters neither sum.
        const std::string_view kind = trimmed(z.ZAL_DRUH);
        if (kind == "1")
            row.s[32] += z.ZAL_P;
        else if (kind == "3")
            row.s[33] += z.ZAL_P;
    });
}

double TFVypoc::stockingPercent(int code, int age, int stocking, int siteIndex,
                                std::string& groupName) const {
    // Turns the percentage into a fraction, which estimateFellings multiplies by the stock.
    return TabulatedPercentByStocking(code, age, stocking, siteIndex, 0, groupName) / 100;
}

// Interpolates linearly between the table's values at the whole stockings around the mean m. For
// 7.4 it reads 7 and 8 and takes the value at 7 plus 0.4 of the difference.
double TFVypoc::interpolatedPercent(int code, int mid, double m, int siteIndex,
                                    std::string& groupName) const {
    const int i = static_cast<int>(m);
    const int r = std::min(i + 1, 10);
    if (i < r) {
        const double low = stockingPercent(code, mid, i, siteIndex, groupName);
        const double high = stockingPercent(code, mid, r, siteIndex, groupName);
        return low + (high - low) * (m - i) / (r - i);
    }
    // Reached for a mean of 10 or more, where there is no higher stocking to interpolate to: both
    // 10 and 12.5 read the value at 10.
    return stockingPercent(code, mid, r, siteIndex, groupName);
}

// The values of one species row of a storey that its sums read.
struct TFVypoc::SpeciesValues {
    std::string zkr;
    // Stays null when the abbreviation has no code-list row; the abbreviation then serves as the
    // species' name.
    const SpeciesCodeRow* known = nullptr;
    // decade is the value as AgeDecade gives it, used for the felling tables; degree is the same
    // held to 1..17 for the sums by age degree.
    int code = 0, vek = 0, decade = 0, degree = 0;
    double stock = 0, TO = 0, TV = 0, TVYB = 0, share = 0, areaShare = 0, actualShare = 0;
};

// The species row's felling by table and, where the table gives none, the five estimates by
// stocking (E[1] to E[5]); the stocking group found and the mean stocking PrumZakmEt.
struct TFVypoc::FellingEstimates {
    double tabulated = 0;
    // Indexed from 1, so E[0] is unused. All stay 0 when the table gives a felling.
    double E[6] = {0, 0, 0, 0, 0, 0};
    // Filled in either case, because the diagnostics report it even when no estimate was made.
    double e2Mean = 0;
    std::string groupName;
};

// Gathers the species' values once, works out its fellings, and then passes both to one method per
// result table. The fellings must be ready before the category and class sums, which read them.
void TFVypoc::secondPassSpecies(TPorostniSkupina& group, TEtaz& e, TDrevina& d, const GroupClass& c,
                                int categoryRow, int rotation, int ageClass, bool renewalAge,
                                int groupStocking, TZaznam4& rot, const TDrevPrIntVek* means) {
    SpeciesValues v;
    v.zkr = d.GetDR_ZKR();
    v.known = SpeciesRow(v.zkr);
    v.code = codeOfRow(v.known);
    v.vek = e.VEK;
    v.stock = d.GetDR_ZAS_CEL(), v.TO = d.GetDR_TO(), v.TV = d.GetDR_TV(), v.TVYB = d.DR_TVYB;
    // A species on a clearing often has no share of its own to split by, so a share of 0 at age 0
    // counts as the full 100 percent. On an older storey a 0 stays 0.
    v.share = (d.ZAST == 0 && v.vek == 0) ? 100 : d.ZAST;
    // With a storey area of 4 and a share of 30 the species gets 1.2.
    v.areaShare = e.ETAZ_PP * v.share / 100, v.actualShare = e.ETAZ_PS * v.share / 100;
    rot.s[v.code <= 39 ? 3 : 4] += v.stock;

    v.decade = AgeDecade(v.vek);
    v.degree = std::clamp(v.decade, 1, 17);
    // Clearings have no age degree and stay out of Table 3, their stock included.
    if (v.vek > 0) addSpeciesTableSums(d, v);
    const FellingEstimates f = estimateFellings(e, d, c, v, rotation, ageClass, groupStocking, means);
    addCategoryRowSums(categoryRow, c, v, f);
    addEtatSums(c, v, f, ageClass, renewalAge);
    addAgeDegreeSums(e, c, v);
    if (probProc_) writeProbProcRow(group, e, d, c, v, f, rotation, ageClass, groupStocking);
}

// Table 3: the species' and its group's areas by age degree, site indexes and stock.
void TFVypoc::addSpeciesTableSums(TDrevina& d, const SpeciesValues& v) {
    const int group3 = speciesGroupOf(v.known, v.zkr, v.code);
    const int bonR = d.BON_RAtStoreyAge(v.vek);
    // The same additions go to the species group's row and to the species' own row, so the two
    // stay in step.
    auto add = [&](TUdajeDrevina& r) {
        r.Area[static_cast<size_t>(v.degree)] += v.areaShare;
        r.Actual[static_cast<size_t>(v.degree)] += v.actualShare;
        // A species without a site index is left out of both the weighted sum and its area. The
        // separate areas let a mean be taken over the rows that have an index.
        if (d.BON_A > 0) {
            r.BonA += d.BON_A * v.areaShare;
            r.BonAActual += d.BON_A * v.actualShare;
            r.BonAArea += v.areaShare;
            r.BonAActualArea += v.actualShare;
        }
        if (bonR > 0) {
            r.BonR += bonR * v.areaShare;
            r.BonRActual += bonR * v.actualShare;
            r.BonRArea += v.areaShare;
            r.BonRActualArea += v.actualShare;
        }
        r.Stock += v.stock;
    };
    if (group3 > 0) {
        // Groups are numbered from 1 and the abbreviations from 0. A group past the end of the
        // list is named by the species' abbreviation.
        const size_t g = static_cast<size_t>(group3 - 1);
        add(Udaje->Ensure(group3,
                          g < SpeciesGroupAbbreviations.size() ? SpeciesGroupAbbreviations[g] : v.zkr));
    }
    // A species' row lies 27 places above its code, code 1 at 28, while a group's row uses the
    // group number itself. A code of 0 gets no row of its own.
    if (v.code > 0) add(Udaje->Ensure(v.code + 27, v.known ? v.known->POPIS_CS : v.zkr));
}

// The tabulated felling, else the five estimates by stocking.
TFVypoc::FellingEstimates TFVypoc::estimateFellings(const TEtaz& e, const TDrevina& d, const GroupClass& c,
                                                    const SpeciesValues& v, int rotation, int ageClass,
                                                    int groupStocking, const TDrevPrIntVek* means) const {
    FellingEstimates f;
    // The table's percentage is for ten years and is scaled to the plan's length: 20 percent of a
    // stock of 500 gives 100 when PlanYears is 10.
    f.tabulated = fellingPercent(rotation, e.OBN_DOBA, v.decade) / 100 * PlanYears / 10 * v.stock;
    // Quantities 5, 6 and 7: PrumZakm, PrumZakmSkut, PrumZakmEt.
    f.e2Mean = THSDrevPrIntVek::Mean(means, v.code, ageClass, c.DeductiveFlag, 7);
    // Holds for a period of 99, for a table value of 0 and for a species without stock; in the
    // last case the estimates come out as 0 too.
    if (!(f.tabulated > 0)) {
        // The first three estimates use mean stockings of a whole age class, so they read the
        // table at the middle of the decade: decade 4 gives age 35.
        const int mid = v.decade * 10 - 5;
        const int site = d.BON_A;
        const double k = PlanYears / 10 * v.stock;
        std::string& groupName = f.groupName;
        f.E[1] = interpolatedPercent(v.code, mid,
                                     THSDrevPrIntVek::Mean(means, v.code, ageClass, c.DeductiveFlag, 5), site,
                                     groupName) *
                 k;
        f.E[2] = interpolatedPercent(v.code, mid, f.e2Mean, site, groupName) * k;
        f.E[3] = interpolatedPercent(v.code, mid,
                                     THSDrevPrIntVek::Mean(means, v.code, ageClass, c.DeductiveFlag, 6), site,
                                     groupName) *
                 k;
        // The last two use the storey's real age and whole stockings, the group's sum and then the
        // storey's own, so nothing is interpolated. The cap at 10 matches the one in
        // interpolatedPercent.
        f.E[4] = stockingPercent(v.code, v.vek, std::min(groupStocking, 10), site, groupName) * k;
        f.E[5] = stockingPercent(v.code, v.vek, std::min(e.ZAKM, 10), site, groupName) * k;
    }
    return f;
}

// Table 1: the category row's stock, fellings and estimates.
void TFVypoc::addCategoryRowSums(int categoryRow, const GroupClass& c, const SpeciesValues& v,
                                 const FellingEstimates& f) {
    TZaznam& row = CategoryRows.rows[static_cast<size_t>(categoryRow)];
    row.s[7] += v.stock;
    // Sum 8 mixes two sources by class: the planned felling in the two deductive classes, the
    // tabulated one in the other two. Sums 9 and 10 keep each source whole for all classes.
    if ((c.EtatClass == EtatHospL || c.EtatClass == EtatZvUL) && v.TO > 0) row.s[8] += v.TO;
    if (c.EtatClass == EtatOchL || c.EtatClass == EtatZvUP) row.s[8] += f.tabulated;
    if (v.TO > 0) row.s[9] += v.TO;
    row.s[10] += f.tabulated;
    if (v.TV > 0) row.s[11] += v.TV;
    // The estimates are not stored in their own order here: E[5] follows E[1]. Table E keeps them
    // in order at 75 to 79.
    row.s[12] += f.E[1];
    row.s[13] += f.E[5];
    row.s[14] += f.E[2];
    row.s[15] += f.E[3];
    row.s[16] += f.E[4];
}

// Table E: the felling class's stock by age class, estimates and fellings.
void TFVypoc::addEtatSums(const GroupClass& c, const SpeciesValues& v, const FellingEstimates& f,
                          int ageClass, bool renewalAge) {
    std::array<double, 104>& et = EtatSums[static_cast<size_t>(c.EtatClass)];
    // Third run of the block: class 20 lands at 62, just below the weighted rotation at 63.
    et[static_cast<size_t>(42 + ageClass)] += v.stock;
    et[75] += f.E[1];
    et[76] += f.E[2];
    et[77] += f.E[3];
    et[78] += f.E[4];
    et[79] += f.E[5];
    if (v.TV > 0) et[80] += v.TV;
    et[81] += f.tabulated;
    if (v.TO > 0) et[82] += v.TO;
    // The stock that belongs to the areas in 83 and 84, chosen by the same test on the storey.
    if (renewalAge) et[85] += v.stock;
    if (v.TVYB > 0) et[101] += v.TVYB;
}

// Table 2: the stock, fellings and areas by age degree, conifers and broadleaves apart.
void TFVypoc::addAgeDegreeSums(const TEtaz& e, const GroupClass& c, const SpeciesValues& v) {
    const int block = c.MainCategory;
    const int degree = v.degree;
    const bool broadleaf = v.code >= 40 && v.code != 99;
    // Each kind has five sums in a row: stock, felling, thinning, stand area and actual area.
    // Conifers and code 99 use 1 to 5, broadleaves 6 to 10; sums 11 to 13 are shared by both.
    const int base = broadleaf ? 6 : 1;
    AgeDegreeSums.At(block, degree, base) += v.stock;
    AgeDegreeSums.At(block, degree, base + 1) += v.TO;
    AgeDegreeSums.At(block, degree, base + 2) += v.TV;
    // The species takes its share of the storey's felling area: 30 percent of 2 is 0.6.
    AgeDegreeSums.At(block, degree, 11) += v.share * e.TO_P / 100;
    if (v.vek > 0) {
        AgeDegreeSums.At(block, degree, base + 3) += v.areaShare;
        AgeDegreeSums.At(block, degree, base + 4) += v.actualShare;
        // Area weighted by the storey's stocking; secondPassStorey puts the plain areas of the
        // same degree in 14 and 15.
        AgeDegreeSums.At(block, degree, 12) += v.areaShare * e.ZAKM;
        AgeDegreeSums.At(block, degree, 13) += v.actualShare * e.ZAKM;
    }
}

// The diagnostics' row of the species in PROBPROC.DB.
void TFVypoc::writeProbProcRow(TPorostniSkupina& group, TEtaz& e, TDrevina& d, const GroupClass& c,
                               const SpeciesValues& v, const FellingEstimates& f, int rotation, int ageClass,
                               int groupStocking) {
    // The caller tests the pointer, which is null when no diagnostics are written.
    db::Table& t = *probProc_;
    t.append();
    t.field("LHC_KOD").setString(charLeft(ComputedCode, 6));
    t.field("ODD").setInteger(ODD);
    t.field("DIL").setString(charLeft(DIL, 1));
    t.field("POR").setString(charLeft(POR, 1));
    t.field("PSK").setString(charLeft(group.GetPSK(), 15));
    t.field("ETAZ").setString(charLeft(e.GetETAZ(), 3));
    t.field("Kat").setString(charLeft(c.CategoryCode, 3));
    t.field("ZvlSt").setInteger(c.ZvlSt);
    t.field("EtKat").setString(EtatClassLabel(c.EtatClass));
    t.field("OdvEtatu").setString(c.DeductiveFlag ? "Ded" : "Ind");
    t.field("HS").setString(charLeft(std::to_string(e.HS), 4));
    t.field("U").setInteger(rotation);
    t.field("O").setInteger(e.OBN_DOBA);
    t.field("VEK").setInteger(v.vek);
    t.field("VEK_ST").setInteger(ageClass);
    t.field("ETAZ_PP").setFloat(e.ETAZ_PP);
    t.field("DR_ZKR").setString(charLeft(v.zkr, 3));
    t.field("DR_SPOL").setString(charLeft(f.groupName, 3));
    t.field("BONITA").setInteger(d.BON_A);
    t.field("PRUM_ZAKM").setFloat(f.e2Mean);
    t.field("ETAZ_ZAKM").setFloat(e.ZAKM);
    t.field("PSK_ZAKM").setFloat(groupStocking);
    t.field("DR_ZAS_CEL").setFloat(v.stock);
    // This field takes the felling by table, not the planned felling held in v.TO.
    t.field("DR_TO").setFloat(f.tabulated);
    t.field("VYSLEDEK").setFloat(f.E[2]);
    // Left unset for a species without stock, which would be a division by zero. An estimate of 40
    // from a stock of 500 gives 8.
    if (v.stock > 0) t.field("PROB_PROC").setFloat(f.E[2] / v.stock * 100);
    t.post();
}

} // namespace ruxa
