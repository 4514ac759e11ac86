// The walk over the compartments of a forest unit: the compartment list, the restart at the first
// compartment, the step to the next, the end test, and the owner transformation after each step.
// The 160-character records are walked here over the loader's record cursor, with the index of
// the file in which each compartment begins; the other kinds walk through their loader.

#include <algorithm>

#include "codelists/common_helpers.h"
#include "framework/string_lists.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/forest_unit.h"
#include "sources/source_reader.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {
constexpr const char* kIndexElementName = "SeznamLHP160_elem";

std::string pad2(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

std::string compartmentOfRecord(const std::string& d7) {
    return PaddedCompartment(std::to_string(DigitsToInt(d7)));
}

// The value of an index entry "  7=01" named with the padded compartment; empty when none.
std::string indexValue(const std::vector<std::string>& index, const std::string& name) {
    for (const std::string& line : index) {
        size_t eq = line.find('=');
        if (eq != std::string::npos && line.compare(0, eq, name) == 0) return line.substr(eq + 1);
    }
    return {};
}
} // namespace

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

void TLesniCelek::buildCompartmentList() {
    compartmentList_.clear();
    listBuilt_ = true;
    const int k = StoredDataKind();
    switch (k) {
    case DataKindPlanRecords:
    case DataKindExchange1:
    case DataKindExchange2:
    case DataKindExchange3:
        // Filled by the record index or the exchange-standard index.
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
    std::sort(compartmentList_.begin(), compartmentList_.end());
    compartmentList_.erase(std::unique(compartmentList_.begin(), compartmentList_.end()),
                           compartmentList_.end());
}

// ---- The walk ----

void TLesniCelek::addCompartment(std::unique_ptr<TOddeleni> compartment) {
    if (!compartment) return;
    TOddeleniMN* set = GetLHC()->GetOddeleniMN();
    // The set's own record of the replaced element ends holding the new one's name (the add makes
    // the element current twice): the walk keeps the name of the one it replaces.
    replacedCompartment_ = set->GetJmenoAktualnihoPrvku();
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
    // The field-data structures read the header again before their first compartment.
    if (k == DataKindFieldData97 || k == DataKindFieldData98) LoadLHCHeader();
    if (k == DataKindPlanRecords)
        loadFirstCompartmentLHP160();
    else
        addCompartment(reader->loadFirstCompartment(*this));
    afterStep(true);
}

void TLesniCelek::LoadNextCompartment(bool ShowProgress) {
    const int k = StoredDataKind();
    if (k == DataKindNeverProduced || k == DataKindNone) return;
    if (IsEndOfData()) return;
    SourceReader* reader = Reader();
    if (!reader) return;
    std::unique_ptr<TOddeleni> next =
        k == DataKindPlanRecords ? loadLHP160Compartment() : reader->loadNextCompartment(*this, ShowProgress);
    if (!next) return;
    addCompartment(std::move(next));
    afterStep(false);
}

bool TLesniCelek::IsEndOfData() {
    const int k = StoredDataKind();
    if (k == DataKindNeverProduced || k == DataKindNone) return true;
    SourceReader* reader = Reader();
    if (!reader) return true;
    if (k == DataKindPlanRecords) return !cursor_ || (cursor_->eof() && isLastLHP160File());
    // The SQL and Oracle databases too go on while their query has rows.
    return reader->isEndOfData(*this);
}

// ---- The 160-character records ----

std::vector<std::string> TLesniCelek::recordFiles() const {
    std::vector<std::string> files;
    const int unitCode = recordFilesCode();
    for (const std::string& name : listFolder(adresarObecnychDatLHP, "*.*V")) {
        int code = 0, number = 0;
        // The detection's rule: a name part of digits whose value is the unit code, written with
        // leading zeros or not.
        if (ParseLHP160FileName(name, code, number) && code == unitCode) files.push_back(name);
    }
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        int ca, na, cb, nb;
        ParseLHP160FileName(a, ca, na);
        ParseLHP160FileName(b, cb, nb);
        return na != nb ? na < nb : a < b;
    });
    return files;
}

int TLesniCelek::lowestLHP160FileNumber() const {
    int lowest = 1000;
    for (const std::string& name : recordFiles()) {
        int code, number;
        ParseLHP160FileName(name, code, number);
        lowest = std::min(lowest, number);
    }
    return lowest;
}

int TLesniCelek::highestLHP160FileNumber() const {
    int highest = -1;
    for (const std::string& name : recordFiles()) {
        int code, number;
        ParseLHP160FileName(name, code, number);
        highest = std::max(highest, number);
    }
    return highest;
}

int TLesniCelek::recordFilesCode() const {
    // The header read from the first record may give the unit another code than the file names:
    // the walk keeps to the files it indexed.
    return recordFilesCode_ >= 0 ? recordFilesCode_ : const_cast<TLesniCelek*>(this)->GetLHC()->LHC_KOD;
}

std::string TLesniCelek::recordFilePath(const std::string& sequence) const {
    const int wanted = DigitsToInt(sequence);
    for (const std::string& name : recordFiles()) {
        int code, number;
        ParseLHP160FileName(name, code, number);
        if (number == wanted) return joinPath(adresarObecnychDatLHP, name);
    }
    return joinPath(adresarObecnychDatLHP, std::to_string(recordFilesCode()) + "." + pad2(wanted) + "V");
}

bool TLesniCelek::openRecordFile(const std::string& path) {
    if (!cursor_) return false;
    cursor_->close();
    cursorFile_ = path;
    if (!cursor_->open(path)) return false;
    cursor_->first();
    return true;
}

std::string TLesniCelek::nextLHP160FileName() const {
    int code = 0, n = 0;
    const std::string current = extractFileName(toNativeSeparators(cursorFile_));
    if (!ParseLHP160FileName(current, code, n)) return {};
    const std::string following = current.substr(0, current.find('.')) + "." + pad2(n + 1) + "V";
    if (fileExists(joinPath(adresarObecnychDatLHP, following))) return following;
    if (n == highestLHP160FileNumber()) return {};
    for (const std::string& name : recordFiles()) { // in ascending order of their numbers
        int c, m;
        ParseLHP160FileName(name, c, m);
        if (m > n) return name;
    }
    return {};
}

bool TLesniCelek::isLastLHP160File() const {
    int code = 0, n = 0;
    if (!ParseLHP160FileName(extractFileName(toNativeSeparators(cursorFile_)), code, n)) return false;
    return n == highestLHP160FileNumber();
}

void TLesniCelek::buildLHP160Index() {
    lhp160Index_.clear();
    for (const std::string& name : recordFiles()) {
        int code, number;
        ParseLHP160FileName(name, code, number);
        const std::string ext = name.substr(name.find('.') + 1);
        const std::string sequence = ext.substr(0, ext.size() - 1);
        if (!openRecordFile(joinPath(adresarObecnychDatLHP, name))) continue;
        std::string previous;
        while (!cursor_->eof()) {
            std::string compartment = compartmentOfRecord(cursor_->compartmentField());
            if (compartment != previous) {
                AddUniqueString(compartmentList_, compartment);
                AddUniqueNameValue(lhp160Index_, compartment, sequence);
                previous = compartment;
            }
            cursor_->next();
        }
        cursor_->close();
    }
    std::sort(compartmentList_.begin(), compartmentList_.end());
    std::stable_sort(
        lhp160Index_.begin(), lhp160Index_.end(),
        [](const std::string& a, const std::string& b) { return a.substr(0, 3) < b.substr(0, 3); });
    // A copy of the index as a child element; the copy of an earlier build is replaced.
    if (TElement* old = ElementByName(kIndexElementName)) FreeElement(old);
    std::unique_ptr<TStringListElement> copy = StringListToElement(&lhp160Index_);
    copy->SetName(kIndexElementName);
    SetNextElement(copy.release());
}

void TLesniCelek::loadFirstCompartmentLHP160() {
    auto* reader = dynamic_cast<PlanRecordReader*>(Reader());
    if (!reader) return;
    TLHC* header = GetLHC();
    JakBylNacten = "LHP160";
    header->VerzeProPark1 = header->VerzeProLorvik = header->VerzeProBresk = header->VerzeProTormanov = false;
    cursor_ = reader->createCursor();
    if (!cursor_) return;
    // The code of the file names, unless the unit code is still the one the last header gave.
    if (recordFilesCode_ < 0 || header->LHC_KOD != headerCode_) recordFilesCode_ = header->LHC_KOD;
    compartmentList_.clear();
    buildLHP160Index();
    if (!openRecordFile(recordFilePath(pad2(lowestLHP160FileNumber())))) return;
    if (!cursor_->eof()) cursor_->readHeader(*header);
    headerCode_ = header->LHC_KOD;
    if (compartmentList_.empty()) return;
    addCompartment(loadLHP160CompartmentByNumber(DigitsToInt(compartmentList_.front())));
}

std::unique_ptr<TOddeleni> TLesniCelek::loadLHP160CompartmentByNumber(int number) {
    const std::string sequence = indexValue(lhp160Index_, PaddedCompartment(std::to_string(number)));
    if (sequence.empty()) return nullptr;
    if (!openRecordFile(recordFilePath(sequence))) return nullptr;
    while (!cursor_->eof() && DigitsToInt(cursor_->compartmentField()) != number) cursor_->next();
    // A file that the index names but that lacks the compartment gives none.
    if (cursor_->eof()) return nullptr;
    return loadLHP160Compartment();
}

std::unique_ptr<TOddeleni> TLesniCelek::loadLHP160Compartment() {
    if (!cursor_) return nullptr;
    if (cursor_->eof()) {
        const std::string next = nextLHP160FileName();
        if (next.empty() || !openRecordFile(joinPath(adresarObecnychDatLHP, next))) return nullptr;
        if (cursor_->eof()) return nullptr;
    }
    std::unique_ptr<TOddeleni> compartment = cursor_->readCompartment();
    // The map-block stand groups, for a unit linked to a unit-list item.
    if (compartment && mapLink_) {
        const std::string block = BlockFolderOfCompartment(compartment->GetODD());
        if (!block.empty()) {
            const std::string table = joinPath(block, "DET.BLK", "P0110.DBF");
            try {
                cursor_->mergeMapBlockGroups(table, *compartment);
            } catch (const std::exception& e) {
                dialogs().showMessage(sources_messages::MapBlockGroupsFailed(table, e.what()));
            }
        }
    }
    return compartment;
}

} // namespace ruxa
