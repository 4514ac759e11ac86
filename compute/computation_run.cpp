// The two passes of the computation run, the derivations of a stand group, the finish with the
// office and region tables, cancel and clean-up.

#include "compute/computation_run.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "codelists/stand_model.h"
#include "compute/computation_ports.h"
#include "compute/compute_messages.h"
#include "model/forest_entries.h"
#include "model/multi_valued_codes.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"
#include "sources/forest_unit.h"
#include "sources/load_messages.h"
#include "state/components.h"
#include "state/shell_state.h"

namespace ruxa {

namespace {

constexpr const char* kWorkAlias = "RuxaPracovni";

// The text without the characters <= ' ' at both ends, as trim() cuts them, without a copy.
std::string_view trimmed(std::string_view s) {
    size_t from = 0, to = s.size();
    while (from < to && static_cast<unsigned char>(s[from]) <= ' ') ++from;
    while (to > from && static_cast<unsigned char>(s[to - 1]) <= ' ') --to;
    return s.substr(from, to - from);
}

// The rows of a set visited in place, for the loops that neither change the set nor show a
// dialog; the others walk a copy of the list (RowsOf).
template <class Row, class Visit> void forEachRow(const TLesniMnozina* set, Visit visit) {
    if (!set) return;
    for (TElement* e : set->Elements())
        if (Row* row = ElementAs<Row>(e)) visit(*row);
}

// The key of a rotation row: the main category and the rotation formatted "%d%3d".
std::string rotationKey(int category, int rotation) {
    std::string key = std::to_string(category);
    const std::string r = std::to_string(rotation);
    if (r.size() < 3) key.append(3 - r.size(), ' ');
    return key += r;
}

int toIntOrZero(const std::string& s) {
    std::string t = trim(s);
    if (t.empty()) return 0;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i >= t.size()) return 0;
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return 0;
    try {
        return std::stoi(t);
    } catch (...) {
        return 0;
    }
}

std::string nowText() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d.%d.%04d %d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// The regeneration felling by table, as a percentage: 0 for a regeneration period of 99.
double fellingPercent(int rotation, int period, int decade) {
    if (period == 99) return 0;
    return FellingPercentByDecade(rotation, period, decade);
}

// The species code: NKOD of the row's abbreviation in Cis_drev.DB (the table the model's DR_KOD
// reads), 98 above 99, 0 when negative or unknown.
int codeOfRow(const SpeciesCodeRow* row) {
    int c = row ? row->NKOD : -1;
    if (c > 99) return 98;
    if (c < 0) return 0;
    return c;
}

} // namespace

std::vector<std::string> NamedAreaTexts(const TSeznPlo& list, int textCount) {
    std::vector<std::string> texts(static_cast<size_t>(std::max(textCount, 0)));
    for (int i = 0; i < list.Count() && i / 4 < textCount; ++i)
        texts[static_cast<size_t>(i / 4)] += trim(list.At(i).Name) + (i + 1 < list.Count() ? ", " : "");
    return texts;
}

namespace {
// The folder "prumzakm" in the per-user data folder that switches the diagnostics on; empty when
// it does not exist.
std::string DiagnosticsFolder() {
    std::string dir = DiagnosticsFolderPath();
    return directoryExists(dir) ? dir : std::string();
}
} // namespace

TFVypoc::TFVypoc(TLesniCelek& unit) : unit_(unit) {}

TFVypoc::~TFVypoc() {
    if (casVyp_) std::fclose(casVyp_);
}

bool TFVypoc::HeaderWriteBackAllowed() const {
    return ranSetUp_ && !failed_ && !cancelled_ && !glo().CancelRequested && !filtered_;
}

void TFVypoc::SaveLHCHeader() {
    if (!HeaderWriteBackAllowed()) return;
    TLHC& lhc = *unit_.GetLHC();
    lhc.MVYCH_DO40 = HeaderTotals.MVYCH_DO40;
    lhc.TEZ_PROC = HeaderTotals.TEZ_PROC;
    lhc.LHC_IND = HeaderTotals.LHC_IND;
    lhc.LHC_IND_TV = HeaderTotals.LHC_IND_TV;
    lhc.LHC_IND_TO = HeaderTotals.LHC_IND_TO;
    lhc.ETAT_TVYB = HeaderTotals.ETAT_TVYB;
    lhc.NOR_PAS = HeaderTotals.NOR_PAS;
    unit_.SaveLHCHeader(HeaderWrite::ComputedTotals);
}

double TFVypoc::ComputePlanYears(const std::string& from, const std::string& to) {
    double years = static_cast<double>(toIntOrZero(to) - toIntOrZero(from) + 1);
    return years < 1 ? 10 : years;
}

bool TFVypoc::selected(int odd) const {
    const std::vector<std::string>& filter = glo().CompartmentFilter;
    if (filter.empty()) return true;
    const std::string text = std::to_string(odd);
    return std::find(filter.begin(), filter.end(), text) != filter.end();
}

// ---- derivations ----

void TFVypoc::DeriveCategory(TPorost& stand, GroupClass& c) {
    std::vector<std::string> entries;
    forEachRow<TKategorie1>(stand.GetKategorie1MN(), [&](TKategorie1& k) { entries.push_back(k.KATEGORIE); });
    std::string code;
    StandCategoryCode(entries, code);
    code = trim(charLeft(code, 3));
    if (code == "100") code = "10";
    c.CategoryCode = code;
    int main = 1;
    if (!code.empty() && code[0] >= '0' && code[0] <= '9') main = code[0] - '0';
    c.MainCategory = std::clamp(main, 1, 3);
}

void TFVypoc::DeriveGroup(TPorostniSkupina& group, GroupClass& c, bool withEtatClass) const {
    int z = 0;
    if (group.NP_Z_KOD == 1) z = 2;
    if (group.CHKO_Z_KOD == 1) z = 6;
    if (TNasobny_LongIntMN* npr = group.CodeListIfAny(2); npr && !trim(npr->GetDollarList()).empty()) z = 10;
    if (group.PR_KOD != 0) z = 11;
    c.ZvlSt = z;
    const bool excluded = ExcludedStatuses.count(z) > 0;
    int etat = c.MainCategory == 1 ? EtatHospL : c.MainCategory == 2 ? EtatOchL : EtatZvUL;
    int ded = 1;
    if ((c.MainCategory == 1 || c.MainCategory == 3) && excluded) {
        ded = 0;
        etat = EtatZvUP;
    }
    if (c.MainCategory == 2) ded = 0;
    if (glo().Options.CB32eInd && c.CategoryCode == "32e") {
        ded = 0;
        etat = EtatZvUP;
    }
    c.DeductiveFlag = ded;
    if (withEtatClass) c.EtatClass = etat;
}

void TFVypoc::ApplyStoreyOverride(TEtaz& storey, GroupClass& c) const {
    if (!glo().OdvozTezZHs) return;
    if (storey.GetODVOZ_TEZzHS() == "I") {
        c.DeductiveFlag = 0;
        if (c.EtatClass == EtatHospL || c.EtatClass == EtatZvUL) c.EtatClass = EtatZvUP;
    } else {
        c.DeductiveFlag = 1;
        if (c.EtatClass == EtatOchL || c.EtatClass == EtatZvUP) c.EtatClass = EtatZvUL;
    }
}

void TFVypoc::AddRotationRecord(int rotation, int period, double PP, double PS) {
    auto [it, added] = RegenerationRecords.try_emplace({rotation, period});
    if (added) {
        it->second.Rotation = rotation;
        it->second.Period = period;
    }
    it->second.s[0] += PP;
    it->second.s[51] += PS;
}

// ---- the run ----

namespace {
// Ends a run whose unit gave nothing to walk, or whose walk failed; the loader has told why.
struct WalkRefusedStop {};

// A walk step refused or failed (the loader told why): the run stops, records no computed unit
// and leaves the header's totals as they were.
void stopWhenWalkRefused(const TLesniCelek& unit) {
    if (unit.WalkRefused) throw WalkRefusedStop{};
}

// Ends a run before it writes a table: the record of the earlier one cannot be changed (at the
// start, or where the second pass would clear it).
struct RecordRefusedStop {
    std::string error;
    bool started = false;
};

// Ends a run cancelled before its second pass: no table is written.
struct CancelledStop {};

// What stops a run over data that changed, or whose state could not be read.
std::string DataChangeText(const SourceDataState::Entry& changed) {
    return changed.unreadable.empty()
               ? compute_messages::DataChanged(changed.name, changed.database)
               : compute_messages::DataStateUnreadable(changed.name, changed.unreadable);
}
} // namespace

void TFVypoc::Run() {
    ShellState& g = glo();
    if (g.ComputationRunning) return;
    g.ComputationRunning = true;
    ComputationProgress& progress = computationProgress();
    progress.SetMainMenuEnabled(false);
    // The loader's messages and the run's own go to one box at the end, the run's first: the
    // loader may have told its examples' worth before the run tells anything.
    LoadMessages& messages = loadMessages();
    messages.hold();
    Messages.clear();
    auto tell = [&] {
        LoadMessages all = Messages;
        all.append(messages);
        Messages.clear();
        messages.clear();
        messages.append(all);
        messages.release(compute_messages::DuringRun());
    };
    try {
        try {
            checkComputedRecordWritable();
        } catch (const std::exception& e) {
            throw RecordRefusedStop{e.what()};
        }
        int count = 0;
        setUp(count);
        firstPass(count);
        betweenPasses(count);
        secondPass(count);
        finish();
    } catch (const WalkRefusedStop&) {
        failed_ = true;
        cleanUp();
        tell();
        return;
    } catch (const CancelledStop&) {
        cancelled_ = true;
        cleanUp();
        tell();
        return;
    } catch (const RecordRefusedStop& r) {
        failed_ = true;
        cleanUp();
        tell();
        dialogs().showMessage(compute_messages::RecordNotCleared(r.error, r.started));
        return;
    } catch (const std::exception& e) {
        failed_ = true;
        cleanUp();
        tell();
        dialogs().showMessage(tablesComplete_
                                  ? compute_messages::TablesCompleteNotRecorded(db::userMessage(e))
                                  : compute_messages::RunFailed(db::userMessage(e)));
        return;
    }
    cleanUp();
    tell();
}

void TFVypoc::cleanUp() {
    ComputationProgress& progress = computationProgress();
    progress.StopTimer();
    unit_.EndSnapshot();
    if (probProc_) {
        try {
            probProc_->close();
        } catch (...) {
        }
        probProc_.reset();
    }
    if (casVyp_) {
        std::fclose(casVyp_);
        casVyp_ = nullptr;
    }
    glo().ComputationRunning = false;
    progress.Close();
    progress.SetMainMenuEnabled(true);
}

void TFVypoc::setUp(int& count) {
    ShellState& g = glo();
    ranSetUp_ = true;
    for (const AppComponent& c : applicationComponents().items())
        if (sameText(c.className, "TFRuxa1d") && c.close) {
            c.close();
            break;
        }
    ExcludedStatuses = g.NationalParkEdition ? std::set<int>{10} : std::set<int>{2, 6, 10, 11};
    LanguageFlag = g.GermanCaptions ? 1 : 0;
    DeadWoodApart = g.SeparateDeadWood;
    filtered_ = !g.CompartmentFilter.empty();
    ComputationProgress& progress = computationProgress();
    progress.SetStatus(compute_messages::RunStatus());

    // The run reads the unit's data as they stand: a loader that holds them reads afresh what
    // another program changed. The restart builds the list: the plan records list their
    // compartments with the first step and the plan database once the unit is picked. A database
    // is read in one snapshot from here to the run's end.
    unit_.ReadDataAfresh();
    unit_.OneSnapshot = true;
    unit_.RestartLoading();
    // A refused first step (a database unit not picked or not found, every data file refused) told
    // why: nothing to compute.
    stopWhenWalkRefused(unit_);
    count = static_cast<int>(unit_.GetCompartmentList().size());
    stopWhenNothingLoaded(count);
    // What the run reads is the unit's data as they stand now: the passes check it.
    if (const std::optional<SourceDataState::Entry> unreadable = unit_.KeepDataState()) {
        Messages.addLead(DataChangeText(*unreadable));
        throw WalkRefusedStop{};
    }

    BuildSpeciesLists();

    TLHC* h = unit_.GetLHC();
    DataOrigin = h->PUVOD_DAT;
    ComputedCode = std::to_string(h->LHC_KOD);
    ComputedName = h->LHC_NAZ;
    ComputedFrom = g.CurrentValidFrom;
    ComputedTo = g.CurrentValidTo;
    PlanYears = ComputePlanYears(ComputedFrom, ComputedTo);

    progress.Show(g.WithBark, count);
    g.CancelRequested = false; // showing the progress window clears the flag
    CompartmentsDone = 0;
    CategoryRows = CategoryRowList();
    ForestOffices.clear();
    ForestRegions.clear();
    Stocking.Clear();
    RotationRows.clear();

    progress.SetStatus(compute_messages::FirstPhaseStatus());
    dialogs().processMessages();
    progress.StartTimer([this] { Timer1Timer(); });

    diagnostics_ = DiagnosticsFolder();
    if (!diagnostics_.empty()) {
        casVyp_ = std::fopen((diagnostics_ + "/CasVyp.txt").c_str(), "w");
        logPhase(" Start : ");
    }
    AgeDegreeSums = AgeDegreeSumBlocks();
    EtatSums = EtatSumBlocks{};
    Udaje = std::make_unique<Table3Sums>();
    RegenerationRecords.clear();
    FormSums = Table5Sums{};
}

void TFVypoc::logPhase(const char* label) {
    if (!casVyp_) return;
    std::fprintf(casVyp_, "%s%s\n", label, nowText().c_str());
    std::fflush(casVyp_);
}

void TFVypoc::firstPass(int count) {
    ShellState& g = glo();
    bool end = count < 1;
    // "Zruš" stops this pass too: the run then ends without writing a table.
    while (!end && !g.CancelRequested) {
        TOddeleni* odd = unit_.GetLHC()->GetOddeleni();
        ++CompartmentsDone;
        if (odd && selected(odd->GetODD())) {
            bool stop = false;
            for (TDilec* dil : RowsOf<TDilec>(odd->GetDilecMN())) {
                for (TPorost* por : RowsOf<TPorost>(dil->GetPorostMN())) {
                    if (g.CancelRequested) {
                        stop = true;
                        break;
                    }
                    dialogs().processMessages();
                    GroupClass c;
                    DeriveCategory(*por, c);
                    forEachRow<TPorostniSkupina>(por->GetPorostniSkupinaMN(), [&](TPorostniSkupina& psk) {
                        if (sameText(trimmed(psk.GetPSK()), "Neu")) return;
                        DeriveGroup(psk, c, false);
                        const TEtazMN* storeys = psk.GetEtazMN();
                        int groupStocking = 0;
                        forEachRow<TEtaz>(storeys, [&](TEtaz& e) { groupStocking += e.ZAKM; });
                        forEachRow<TEtaz>(storeys, [&](TEtaz& e) {
                            ApplyStoreyOverride(e, c);
                            if (e.VEK <= 0) return;
                            const int ageClass = std::min(AgeDecade(e.VEK), 20);
                            const std::string key = charLeft(std::to_string(e.HS), 10);
                            forEachRow<TDrevina>(e.GetDrevinaMN(), [&](TDrevina& d) {
                                Stocking.Add(key, codeOfRow(SpeciesRow(d.GetDR_ZKR())), ageClass,
                                             c.DeductiveFlag, d.ZAST * e.ETAZ_PP / 100,
                                             d.ZAST * e.ETAZ_PS / 100, groupStocking, e.ZAKM);
                            });
                        });
                    });
                }
                if (stop) break;
            }
        }
        end = step();
    }
    stopWhenWalkCutShort(count);
}

bool TFVypoc::step() {
    const bool end = unit_.IsEndOfData();
    if (!end) unit_.LoadNextCompartment(false);
    // A step that gave nothing ends the walk: no compartment is taken twice.
    return end || !unit_.GetLHC()->GetOddeleni();
}

// A walk that ended before it reached every compartment the unit lists (a step gave nothing: its
// data went or changed under the run), or that did not feed a compartment all its records, or over
// data that changed since the run started, stops the run as a pass that starts with nothing does.
// A cancel ends the walk early on purpose.
void TFVypoc::stopWhenWalkCutShort(int count) {
    stopWhenWalkRefused(unit_);
    if (glo().CancelRequested) return;
    stopWhenDataChanged();
    if (CompartmentsDone >= count && !unit_.WalkIncomplete) return;
    Messages.addLead(compute_messages::FirstCompartmentNotLoaded());
    throw WalkRefusedStop{};
}

// The run records its unit only when it read the unit's data as they stood when it started: a data
// file or the database that changed since (as its loader tells) stops it, named once.
void TFVypoc::stopWhenDataChanged() {
    const std::optional<SourceDataState::Entry> changed = unit_.ChangedData();
    // Asking may find the source gone (a connection that broke), which the loader told.
    stopWhenWalkRefused(unit_);
    if (changed) {
        Messages.addLead(DataChangeText(*changed));
        throw WalkRefusedStop{};
    }
}

void TFVypoc::betweenPasses(int count) {
    ShellState& g = glo();
    CompartmentsDone = 0;
    dialogs().processMessages();
    // A run cancelled before its second pass writes no table: those of the run before stay.
    if (g.CancelRequested) throw CancelledStop{};
    Stocking.WritePrumZakm(PrumZakmSpeciesList, diagnostics_, ComputedCode);
    computationProgress().SetStatus(compute_messages::SecondPhaseStatus());
    dialogs().processMessages();
    if (g.CancelRequested) throw CancelledStop{};
    if (!diagnostics_.empty()) {
        openProbProc();
        logPhase(" Po 1. fazi : ");
    }
    // The second walk reads what the first read: the loader's messages are collected already.
    loadMessages().mute(true);
    unit_.RestartLoading();
    stopWhenNothingLoaded(count);
    stopWhenDataChanged();
}

// A pass whose first step gave no compartment although the unit lists some, or although files
// that held its records hold none now (its data went or changed under the run), would run on with
// nothing, or with the compartment of the pass before: the run stops, tells it once and records
// nothing. A refused step was told by the loader (in a box of its own, or as a notice that a muted
// walk keeps).
void TFVypoc::stopWhenNothingLoaded(int count) {
    stopWhenWalkRefused(unit_);
    if ((count > 0 || !unit_.WalkLostFiles.empty()) && !unit_.GetLHC()->GetOddeleni()) {
        Messages.addLead(compute_messages::FirstCompartmentNotLoaded(unit_.WalkLostFiles));
        throw WalkRefusedStop{};
    }
}

void TFVypoc::secondPass(int count) {
    ShellState& g = glo();
    // The list tables replace those of the run before only once this pass starts, and the record of
    // that run goes with them: a run stopped before leaves both as they were.
    try {
        invalidateComputedRecord();
    } catch (const std::exception& e) {
        throw RecordRefusedStop{e.what(), true};
    }
    CreateCadastreList();
    CreateTendingTable();
    CreateAreaTables();
    CreateSoilImprovingTable();
    CreateFellingDeviationTables();
    CreateAfforestationTables();
    CreatePhenotypeTable();
    bool end = count < 1;
    while (!g.CancelRequested && !end) {
        ++CompartmentsDone;
        TOddeleni* odd = unit_.GetLHC()->GetOddeleni();
        ODD = ODD2 = odd ? odd->GetODD() : 0;
        if (odd && selected(ODD)) {
            bool stop = false;
            for (TDilec* dil : RowsOf<TDilec>(odd->GetDilecMN())) {
                DIL = charLeft(dil->GetDIL(), 5);
                for (TPorost* por : RowsOf<TPorost>(dil->GetPorostMN())) {
                    if (g.CancelRequested) {
                        stop = true;
                        break;
                    }
                    dialogs().processMessages();
                    POR = charLeft(por->GetPOR(), 5);
                    secondPassStand(*por);
                }
                if (stop) break;
            }
        }
        AddAreaTableRows();
        SumTable5();
        SumTable6();
        AddTendingRows();
        AddSoilImprovingRows();
        AddFellingDeviationRows();
        AddAfforestationRows();
        AddPhenotypeRows();
        end = step();
    }
    stopWhenWalkCutShort(count);
}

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
        cel.s[5] += area;
        const int kind = stand.MAJ_DRUH;
        cel.s[kind == 1 || kind == 2 ? 1 : kind == 4 ? 2 : kind == 7 ? 4 : 3] += area;
    };
    forEachRow<TBezlesi>(stand.GetBezlesiMN(), land);
    forEachRow<TJinyPozemek>(stand.GetJinyPozemekMN(), land);
}

void TFVypoc::secondPassGroup(TPorost& stand, TPorostniSkupina& group, GroupClass& c, int categoryRow) {
    DeriveGroup(group, c, true);
    if (sameText(trimmed(group.GetPSK()), "Neu")) return;
    const double area = group.GetPlocha();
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
    int groupStocking = 0;
    for (TEtaz* e : storeys) groupStocking += e->ZAKM;
    for (TEtaz* e : storeys) secondPassStorey(group, *e, c, categoryRow, groupStocking, groupAreaToCount);
}

void TFVypoc::secondPassStorey(TPorostniSkupina& group, TEtaz& e, GroupClass& c, int categoryRow,
                               int groupStocking, double& groupAreaToCount) {
    const double PP = e.ETAZ_PP, PS = e.ETAZ_PS;
    ApplyStoreyOverride(e, c);
    int rotation = e.OBMYTI;
    if (rotation < 1) {
        std::string designation = std::to_string(ODD);
        designation.append(DIL).append(POR).append(group.GetPSK()).append(e.GetETAZ());
        Messages.add([&] { return compute_messages::BadRotation(designation, rotation); });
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
    const int degree = std::clamp(decade, 1, 17);
    const int block = c.MainCategory;
    if (vek > 0) {
        AgeDegreeSums.At(block, degree, 14) += PP;
        AgeDegreeSums.At(block, degree, 15) += PS;
    } else {
        AgeDegreeSums.ClearingPP(block) += PP;
        AgeDegreeSums.ClearingPS(block) += PS;
    }
    TZaznam4& rot = RotationRows[rotationKey(c.MainCategory, rotation)];
    rot.s[1] += PP;
    rot.s[2] += PS;
    const int ageClass = std::min(decade, 20);
    std::array<double, 104>& et = EtatSums[static_cast<size_t>(c.EtatClass)];
    et[static_cast<size_t>(ageClass)] += PP;
    et[static_cast<size_t>(21 + ageClass)] += PS;
    et[63] += rotation * PP;
    et[64] += rotation * PS;
    et[66] += period * PP;
    et[67] += period * PS;
    const bool renewalAge =
        ageClass >= AgeDecade(static_cast<int>(roundHalfEvenInt(rotation - period / 2.0)));
    if (renewalAge) {
        et[83] += PP;
        et[84] += PS;
    }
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
        row.s[18] += e.TV_P * std::max(e.TV_POC, 1);
        row.s[19] += e.TV_P;
        row.s[20] += e.TV_P * tvUrgent;
        if (tvUrgent) row.s[21] += e.TV_P;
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
    if (e.TV_P > 0 && young && (e.TV_POC > 1 || tvUrgent)) {
        row.s[30] += groupAreaToCount;
        groupAreaToCount = 0;
    } else if (e.PRO_P > 0 && young && (e.PRO_POC > 1 || proUrgent)) {
        row.s[31] += groupAreaToCount;
        groupAreaToCount = 0;
    }
    forEachRow<TZalesneni>(e.GetZalesneniMN(), [&](TZalesneni& z) {
        const std::string_view kind = trimmed(z.ZAL_DRUH);
        if (kind == "1")
            row.s[32] += z.ZAL_P;
        else if (kind == "3")
            row.s[33] += z.ZAL_P;
    });
}

double TFVypoc::stockingPercent(int code, int age, int stocking, int siteIndex,
                                std::string& groupName) const {
    return TabulatedPercentByStocking(code, age, stocking, siteIndex, 0, groupName) / 100;
}

double TFVypoc::interpolatedPercent(int code, int mid, double m, int siteIndex,
                                    std::string& groupName) const {
    const int i = static_cast<int>(m);
    const int r = std::min(i + 1, 10);
    if (i < r) {
        const double low = stockingPercent(code, mid, i, siteIndex, groupName);
        const double high = stockingPercent(code, mid, r, siteIndex, groupName);
        return low + (high - low) * (m - i) / (r - i);
    }
    return stockingPercent(code, mid, r, siteIndex, groupName);
}

void TFVypoc::secondPassSpecies(TPorostniSkupina& group, TEtaz& e, TDrevina& d, const GroupClass& c,
                                int categoryRow, int rotation, int ageClass, bool renewalAge,
                                int groupStocking, TZaznam4& rot, const TDrevPrIntVek* means) {
    const std::string zkr = d.GetDR_ZKR();
    const SpeciesCodeRow* known = SpeciesRow(zkr);
    const int code = codeOfRow(known);
    const int vek = e.VEK;
    const double stock = d.GetDR_ZAS_CEL(), TO = d.GetDR_TO(), TV = d.GetDR_TV(), TVYB = d.DR_TVYB;
    const double share = (d.ZAST == 0 && vek == 0) ? 100 : d.ZAST;
    const double areaShare = e.ETAZ_PP * share / 100, actualShare = e.ETAZ_PS * share / 100;
    rot.s[code <= 39 ? 3 : 4] += stock;

    const int decade = AgeDecade(vek);
    const int degree = std::clamp(decade, 1, 17);
    if (vek > 0) {
        const int group3 = speciesGroupOf(known, zkr, code);
        const int bonR = d.BON_RAtStoreyAge(vek);
        auto add = [&](TUdajeDrevina& r) {
            r.Area[static_cast<size_t>(degree)] += areaShare;
            r.Actual[static_cast<size_t>(degree)] += actualShare;
            if (d.BON_A > 0) {
                r.BonA += d.BON_A * areaShare;
                r.BonAActual += d.BON_A * actualShare;
                r.BonAArea += areaShare;
                r.BonAActualArea += actualShare;
            }
            if (bonR > 0) {
                r.BonR += bonR * areaShare;
                r.BonRActual += bonR * actualShare;
                r.BonRArea += areaShare;
                r.BonRActualArea += actualShare;
            }
            r.Stock += stock;
        };
        if (group3 > 0) {
            const size_t g = static_cast<size_t>(group3 - 1);
            add(Udaje->Ensure(group3,
                              g < SpeciesGroupAbbreviations.size() ? SpeciesGroupAbbreviations[g] : zkr));
        }
        if (code > 0) add(Udaje->Ensure(code + 27, known ? known->POPIS_CS : zkr));
    }

    // The tabulated felling, else the five estimates by stocking.
    const double tabulated = fellingPercent(rotation, e.OBN_DOBA, decade) / 100 * PlanYears / 10 * stock;
    double E[6] = {0, 0, 0, 0, 0, 0};
    std::string groupName;
    // Quantities 5, 6 and 7: PrumZakm, PrumZakmSkut, PrumZakmEt.
    double e2Mean = THSDrevPrIntVek::Mean(means, code, ageClass, c.DeductiveFlag, 7);
    if (!(tabulated > 0)) {
        const int mid = decade * 10 - 5;
        const int site = d.BON_A;
        const double f = PlanYears / 10 * stock;
        E[1] =
            interpolatedPercent(code, mid, THSDrevPrIntVek::Mean(means, code, ageClass, c.DeductiveFlag, 5),
                                site, groupName) *
            f;
        E[2] = interpolatedPercent(code, mid, e2Mean, site, groupName) * f;
        E[3] =
            interpolatedPercent(code, mid, THSDrevPrIntVek::Mean(means, code, ageClass, c.DeductiveFlag, 6),
                                site, groupName) *
            f;
        E[4] = stockingPercent(code, vek, std::min(groupStocking, 10), site, groupName) * f;
        E[5] = stockingPercent(code, vek, std::min(e.ZAKM, 10), site, groupName) * f;
    }

    TZaznam& row = CategoryRows.rows[static_cast<size_t>(categoryRow)];
    row.s[7] += stock;
    if ((c.EtatClass == EtatHospL || c.EtatClass == EtatZvUL) && TO > 0) row.s[8] += TO;
    if (c.EtatClass == EtatOchL || c.EtatClass == EtatZvUP) row.s[8] += tabulated;
    if (TO > 0) row.s[9] += TO;
    row.s[10] += tabulated;
    if (TV > 0) row.s[11] += TV;
    row.s[12] += E[1];
    row.s[13] += E[5];
    row.s[14] += E[2];
    row.s[15] += E[3];
    row.s[16] += E[4];

    std::array<double, 104>& et = EtatSums[static_cast<size_t>(c.EtatClass)];
    et[static_cast<size_t>(42 + ageClass)] += stock;
    et[75] += E[1];
    et[76] += E[2];
    et[77] += E[3];
    et[78] += E[4];
    et[79] += E[5];
    if (TV > 0) et[80] += TV;
    et[81] += tabulated;
    if (TO > 0) et[82] += TO;
    if (renewalAge) et[85] += stock;
    if (TVYB > 0) et[101] += TVYB;

    const int block = c.MainCategory;
    const bool broadleaf = code >= 40 && code != 99;
    const int base = broadleaf ? 6 : 1;
    AgeDegreeSums.At(block, degree, base) += stock;
    AgeDegreeSums.At(block, degree, base + 1) += TO;
    AgeDegreeSums.At(block, degree, base + 2) += TV;
    AgeDegreeSums.At(block, degree, 11) += share * e.TO_P / 100;
    if (vek > 0) {
        AgeDegreeSums.At(block, degree, base + 3) += areaShare;
        AgeDegreeSums.At(block, degree, base + 4) += actualShare;
        AgeDegreeSums.At(block, degree, 12) += areaShare * e.ZAKM;
        AgeDegreeSums.At(block, degree, 13) += actualShare * e.ZAKM;
    }

    if (probProc_) {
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
        t.field("VEK").setInteger(vek);
        t.field("VEK_ST").setInteger(ageClass);
        t.field("ETAZ_PP").setFloat(e.ETAZ_PP);
        t.field("DR_ZKR").setString(charLeft(zkr, 3));
        t.field("DR_SPOL").setString(charLeft(groupName, 3));
        t.field("BONITA").setInteger(d.BON_A);
        t.field("PRUM_ZAKM").setFloat(e2Mean);
        t.field("ETAZ_ZAKM").setFloat(e.ZAKM);
        t.field("PSK_ZAKM").setFloat(groupStocking);
        t.field("DR_ZAS_CEL").setFloat(stock);
        t.field("DR_TO").setFloat(tabulated);
        t.field("VYSLEDEK").setFloat(E[2]);
        if (stock > 0) t.field("PROB_PROC").setFloat(E[2] / stock * 100);
        t.post();
    }
}

void TFVypoc::openProbProc() {
    using ruxa::FieldType;
    const std::string path = diagnostics_ + "/PROBPROC.DB";
    db::Table::deleteTable("", path);
    db::Table::createTable("", path,
                           {{"LHC_KOD", FieldType::Alpha, 6},
                            {"ODD", FieldType::Long, 0},
                            {"DIL", FieldType::Alpha, 1},
                            {"POR", FieldType::Alpha, 1},
                            {"PSK", FieldType::Alpha, 15},
                            {"ETAZ", FieldType::Alpha, 3},
                            {"Kat", FieldType::Alpha, 3},
                            {"ZvlSt", FieldType::Long, 0},
                            {"EtKat", FieldType::Alpha, 6},
                            {"OdvEtatu", FieldType::Alpha, 4},
                            {"HS", FieldType::Alpha, 4},
                            {"U", FieldType::Long, 0},
                            {"O", FieldType::Long, 0},
                            {"VEK", FieldType::Long, 0},
                            {"VEK_ST", FieldType::Long, 0},
                            {"ETAZ_PP", FieldType::Number, 0},
                            {"DR_ZKR", FieldType::Alpha, 3},
                            {"DR_SPOL", FieldType::Alpha, 3},
                            {"BONITA", FieldType::Long, 0},
                            {"PRUM_ZAKM", FieldType::Number, 0},
                            {"PRUM_ZAK_E", FieldType::Number, 0},
                            {"ETAZ_ZAKM", FieldType::Number, 0},
                            {"PSK_ZAKM", FieldType::Number, 0},
                            {"DR_ZAS_CEL", FieldType::Number, 0},
                            {"DR_TO", FieldType::Number, 0},
                            {"PROB_PROC", FieldType::Number, 0},
                            {"VYSLEDEK", FieldType::Number, 0}});
    probProc_ = std::make_unique<db::Table>("", path);
    probProc_->setExclusive(true);
    probProc_->open();
}

void TFVypoc::writeNamedAreas(const char* file, TSeznPlo& list, std::string* texts, int textCount) {
    using ruxa::FieldType;
    db::Table::deleteTable(kWorkAlias, file);
    db::Table::createTable(kWorkAlias, file,
                           {{"Kod", FieldType::Alpha, 10}, {"Nazev", FieldType::Alpha, 80}});
    db::Table t(kWorkAlias, file);
    t.setExclusive(true);
    t.open();
    for (int i = 0; i < list.Count(); ++i) {
        t.append();
        t.field("Kod").setString(charLeft(list.KeyAt(i), 10));
        t.field("Nazev").setString(charLeft(trim(list.At(i).Name), 80));
        t.post();
    }
    t.close();
    for (int k = 0; k < textCount; ++k) texts[k].clear();
    if (!glo().CancelRequested) {
        std::vector<std::string> joined = NamedAreaTexts(list, textCount);
        for (int k = 0; k < textCount; ++k) texts[k] = joined[static_cast<size_t>(k)];
    }
    list.clear();
}

void TFVypoc::finish() {
    ShellState& g = glo();
    ComputationProgress& progress = computationProgress();
    progress.StopTimer();
    progress.SetPosition(CompartmentsDone);
    if (probProc_) {
        probProc_->close();
        probProc_.reset();
    }
    progress.SetStatus(compute_messages::FinishingStatus());
    dialogs().processMessages();
    ForestOffices.SortPlo();
    ForestRegions.SortPlo();
    writeNamedAreas("TabOkresy.DB", ForestOffices, OfficeTexts, 3);
    writeNamedAreas("TabOblasti.DB", ForestRegions, RegionTexts, 2);
    logPhase(" Po 2. fazi : ");
    if (casVyp_) {
        std::fclose(casVyp_);
        casVyp_ = nullptr;
    }
    WriteTable2();
    WriteTable3();
    WriteTable4();
    WriteTable5();
    WriteTable6();
    WriteAreaSums();
    CloseTendingTable();
    IndexSoilImprovingTable();
    IndexFellingDeviationTables();
    FinishAfforestationTables();
    ClosePhenotypeTable();
    WriteTable1();

    const bool xls = g.Options.CBDoExceku, rtf = g.Options.CBDoRTF;
    ComputationExport* out = computationExport();
    if (!out && (xls || rtf)) Messages.add(compute_messages::NoDocumentExport(xls, rtf));
    if (out && xls) out->CloseXlsForm();
    if (out && rtf) out->BuildRtfReports(g.WorkDir, ComputedName, ComputedFrom + "-" + ComputedTo);

    if (!unknownSpecies_.empty()) Messages.add(compute_messages::UnknownSpecies(unknownSpecies_));
    if (!groupOutOfRange_.empty()) Messages.add(compute_messages::SpeciesGroupOutOfRange(groupOutOfRange_));

    cancelled_ = g.CancelRequested;
    if (!cancelled_) {
        SaveLHCHeader();
        writeComputedRecord();
        completed_ = true;
    }
}

void TFVypoc::Timer1Timer() {
    computationProgress().SetPosition(CompartmentsDone);
}

} // namespace ruxa
