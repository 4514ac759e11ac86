// The two passes of the computation run and its stop rules, the finish with the office and region
// tables, cancel and clean-up; the sums of a stand group stand in stand_group_sums.cpp.

#include "compute/computation_run.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "codelists/stand_model.h"
#include "compute/computation_ports.h"
#include "compute/computation_run_support.h"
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
#include "sources/source_kinds.h"
#include "state/components.h"
#include "state/shell_state.h"

namespace ruxa {

using run_support::codeOfRow;
using run_support::forEachRow;
using run_support::trimmed;

namespace {

constexpr const char* kWorkAlias = "RuxaPracovni";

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
    // A write-back that fails leaves the header in memory as LHC.DB still holds it.
    auto stored = std::tie(lhc.MVYCH_DO40, lhc.TEZ_PROC, lhc.LHC_IND, lhc.LHC_IND_TV, lhc.LHC_IND_TO,
                           lhc.ETAT_TVYB, lhc.NOR_PAS);
    const auto before = std::make_tuple(lhc.MVYCH_DO40, lhc.TEZ_PROC, lhc.LHC_IND, lhc.LHC_IND_TV,
                                        lhc.LHC_IND_TO, lhc.ETAT_TVYB, lhc.NOR_PAS);
    lhc.MVYCH_DO40 = HeaderTotals.MVYCH_DO40;
    // A sum that its 32-bit field cannot hold is told, and the field keeps what it held.
    auto store = [&](const char* field, int32_t& into, double sum) {
        if (sum >= INT32_MIN && sum <= INT32_MAX)
            into = static_cast<int32_t>(sum);
        else
            Messages.addLead(compute_messages::HeaderSumDoesNotFit(field, sum, into));
    };
    store("TEZ_PROC", lhc.TEZ_PROC, HeaderTotals.TEZ_PROC);
    store("LHC_IND", lhc.LHC_IND, HeaderTotals.LHC_IND);
    store("LHC_IND_TV", lhc.LHC_IND_TV, HeaderTotals.LHC_IND_TV);
    store("LHC_IND_TO", lhc.LHC_IND_TO, HeaderTotals.LHC_IND_TO);
    store("ETAT_TVYB", lhc.ETAT_TVYB, HeaderTotals.ETAT_TVYB);
    store("NOR_PAS", lhc.NOR_PAS, HeaderTotals.NOR_PAS);
    if (!unit_.SaveLHCHeader(HeaderWrite::ComputedTotals) && unit_.GetDataKind() == DataKindFieldData98)
        stored = before;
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
    // The loader's messages and the run's own go to one box at the end, kind by kind, the run's
    // own first within a kind.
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
        // The next run opens the unit's data afresh: once the cause is gone it completes.
        unit_.ForgetFailedWalk();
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
        unit_.ForgetFailedWalk();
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
    // The header as the walk read it is the current unit's: one another program rewrote since the
    // opening is taken as the opening takes it (its validity repaired and told), so that the run,
    // its record and the views name the unit as a fresh start on the same data does.
    unit_.TellHeaderReadAgain();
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

    if (!unknownSpecies_.empty())
        Messages.add(NoteKind::SpeciesNotCounted, compute_messages::UnknownSpecies(unknownSpecies_));
    if (!groupOutOfRange_.empty())
        Messages.add(NoteKind::SpeciesGroupOutOfRange,
                     compute_messages::SpeciesGroupOutOfRange(groupOutOfRange_));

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
