// The walk over the compartments of a forest unit: the compartment list, the restart at the first
// compartment, the step to the next, the end test, the check of each storey's species shares and
// the owner transformation after each step.
// Every kind walks through its loader; the plan records' loader (plan_records_walk.cpp) gives
// the unit its compartment list with the first step.

#include <algorithm>

#include "codelists/environment_helpers.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "sources/forest_unit.h"
#include "sources/load_messages.h"
#include "sources/source_reader.h"
#include "sources/sources_messages.h"

namespace ruxa {

// ---- The compartment list ----

const std::vector<std::string>& TLesniCelek::GetCompartmentList() {
    // The cache file of the list is used only for a unit linked to a unit-list item, which this
    // program never links: the list is built from the source.
    if (!listBuilt_) buildCompartmentList();
    return compartmentList_;
}

void TLesniCelek::RebuildCompartmentList() {
    listBuilt_ = false;
    compartmentList_.clear();
    GetCompartmentList();
}

const std::vector<std::string>& TLesniCelek::SetCompartmentListOfWalk(std::vector<std::string> list) {
    compartmentList_ = std::move(list);
    return compartmentList_;
}

void TLesniCelek::buildCompartmentList() {
    compartmentList_.clear();
    listBuilt_ = true;
    const int k = StoredDataKind();
    switch (k) {
    case DataKindPlanRecords:
    case DataKindExchange1:
    case DataKindExchange2:
    case DataKindExchange3:
        // Filled by the record index (the first step of the walk) or the exchange-standard index.
        if (k == DataKindPlanRecords) return;
        break;
    case DataKindNeverProduced:
    case DataKindNone:
        dialogs().showMessage(sources_messages::NoCompartmentList());
        return;
    default:
        break;
    }
    SourceReader* reader = ReaderOrTell();
    if (!reader) return;
    // Sorted, then each number once (a search of the list for every number grew with the square
    // of the unit's size).
    for (const std::string& number : reader->compartmentNumbers(*this))
        compartmentList_.push_back(PaddedCompartment(number));
    SortCompartmentNumbers(compartmentList_);
}

// ---- The walk ----

namespace {
// A storey whose species' shares sum above 100 % counts their areas more than once: told with the
// storey, whatever loader read it.
// The class tests are the registry's, a comparison each, on the element's class asked once: the
// walk meets every element of the unit.
void tellSharesAboveHundred(TElement* element) {
    static const ClassRef entityClass = TEntity::StaticClass(), storeyClass = TEtaz::StaticClass(),
                          rowsClass = TDrevinaMN::StaticClass(), rowClass = TDrevina::StaticClass();
    if (!element) return;
    const ClassRef cls = element->ClassType();
    if (!cls->InheritsFrom(entityClass)) return;
    const auto& entity = static_cast<const TEntity&>(*element);
    if (cls->InheritsFrom(storeyClass)) {
        // The species set as loaded, without making one where the storey has none.
        int64_t sum = 0;
        for (const TElement* set : entity.Elements())
            if (set && set->InheritsFrom(rowsClass))
                for (const TElement* e : static_cast<const TEntity*>(set)->Elements())
                    if (e && e->InheritsFrom(rowClass)) sum += static_cast<const TDrevina*>(e)->ZAST;
        if (sum > 100)
            loadMessages().add(NoteKind::SpeciesSharesAboveHundred,
                               sources_messages::SpeciesSharesAboveHundred(
                                   static_cast<const TEtaz&>(*element).GetCeleOznaceni(), sum));
        return;
    }
    for (TElement* child : entity.Elements()) tellSharesAboveHundred(child);
}
} // namespace

void TLesniCelek::dropCurrentCompartment() {
    // The set is cleared, its name kept as the one replaced.
    TOddeleniMN* set = GetLHC()->GetOddeleniMN();
    if (TElement* held = set->AktualniPrvek()) {
        replacedCompartment_ = set->GetJmenoAktualnihoPrvku();
        set->FreeElement(held);
        set->SetAktualniPrvek(nullptr);
    }
}

void TLesniCelek::addCompartment(std::unique_ptr<TOddeleni> compartment) {
    if (!compartment) return;
    TOddeleniMN* set = GetLHC()->GetOddeleniMN();
    // The set's own record of the replaced element ends holding the new one's name (the add makes
    // the element current twice): the walk keeps the name of the one it replaces (the first step
    // took it when it cleared the set).
    if (set->AktualniPrvek()) replacedCompartment_ = set->GetJmenoAktualnihoPrvku();
    const int32_t number = compartment->GetODD();
    set->SetNextElement(compartment.release());
    switch (StoredDataKind()) {
    case DataKindFieldData97:
        ShowStatusText(sources_messages::CompartmentLoaded(97, number));
        break;
    case DataKindFieldData98:
    case DataKindAliasDatabase:
    case DataKindEnterpriseOracle:
        ShowStatusText(sources_messages::CompartmentLoaded(98, number));
        break;
    default:
        break;
    }
}

void TLesniCelek::afterStep(bool first) {
    TOddeleni* current = GetLHC()->GetOddeleni();
    if (!current) return;
    TOddeleni::ApplyOwnerTransformation(current, *GetTransforDleMajiteleMN());
    if (!first) TLesniMnozina::SetFirstCurrentRecursive(current);
}

void TLesniCelek::RestartLoading() {
    RebuildCompartmentList();
    LoadFirstCompartment();
}

void TLesniCelek::LoadFirstCompartment() {
    const int k = StoredDataKind();
    if (k == DataKindNeverProduced || k == DataKindNone) return;
    SourceReader* reader = ReaderOrTell();
    if (!reader) return;
    WalkRefused = false;
    walkForgotten_ = false;
    WalkLostFiles.clear();
    WalkIncomplete = false;
    // A first step that gives nothing leaves no compartment current, not the last one of the walk
    // before.
    dropCurrentCompartment();
    // The field-data structures read the header again before their first compartment.
    const bool fieldData = k == DataKindFieldData97 || k == DataKindFieldData98;
    if (fieldData) LoadLHCHeader();
    // The walk shows the loaders' messages: what an interrupted walk left, then what the first
    // step told; after that at the walk's last step.
    loadMessages().flush();
    // A header that does not load (its box said why) refuses the walk, as a module that cannot be
    // made does: a unit is not walked under a code and validity that are not its own.
    if (fieldData && !HeaderLoaded) {
        WalkRefused = true;
        return;
    }
    FirstStep first = reader->loadFirstCompartment(*this);
    // A refused walk keeps nothing of its attempt (a database loader that lost its connection in
    // the step refuses the walk too).
    WalkRefused = WalkRefused || first.refused;
    if (WalkRefused) ForgetFailedWalk();
    tellSharesAboveHundred(first.compartment.get());
    loadMessages().flush();
    addCompartment(std::move(first.compartment));
    afterStep(true);
}

void TLesniCelek::LoadNextCompartment(bool ShowProgress) {
    const int k = StoredDataKind();
    if (k == DataKindNeverProduced || k == DataKindNone) return;
    if (IsEndOfData()) return;
    SourceReader* reader = Reader();
    if (!reader) return;
    std::unique_ptr<TOddeleni> next = reader->loadNextCompartment(*this, ShowProgress);
    tellSharesAboveHundred(next.get());
    if (reader->isEndOfData(*this)) loadMessages().flush();
    // A step that gives nothing leaves no compartment current either: a walker would take the one
    // before for the next.
    if (!next) {
        dropCurrentCompartment();
        return;
    }
    addCompartment(std::move(next));
    afterStep(false);
}

void TLesniCelek::ReadDataAfresh() {
    if (SourceReader* reader = Reader()) reader->readAfresh(*this);
}

std::optional<SourceDataState::Entry> TLesniCelek::KeepDataState() {
    SourceReader* reader = Reader();
    keptData_ = reader ? reader->dataState(*this) : SourceDataState{};
    for (const SourceDataState::Entry& e : keptData_.entries)
        if (!e.unreadable.empty()) return e;
    return std::nullopt;
}

std::optional<SourceDataState::Entry> TLesniCelek::ChangedData() {
    SourceReader* reader = Reader();
    return FirstDataChange(keptData_, reader ? reader->dataState(*this) : SourceDataState{});
}

void TLesniCelek::ForgetFailedWalk() {
    // Once per walk: a walk refused at its first step was forgotten there.
    if (walkForgotten_) return;
    walkForgotten_ = true;
    if (SourceReader* reader = Reader()) reader->forgetWalk(*this);
}

void TLesniCelek::EndSnapshot() {
    OneSnapshot = false;
    if (SourceReader* reader = Reader()) reader->endSnapshot(*this);
}

bool TLesniCelek::IsEndOfData() {
    const int k = StoredDataKind();
    if (k == DataKindNeverProduced || k == DataKindNone) return true;
    SourceReader* reader = Reader();
    if (!reader) return true;
    // The SQL and Oracle databases too go on while their query has rows.
    return reader->isEndOfData(*this);
}

} // namespace ruxa
