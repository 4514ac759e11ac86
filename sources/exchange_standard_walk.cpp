#include "sources/exchange_standard_walk.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

#include "codelists/environment_helpers.h"
#include "codelists/text_helpers.h"
#include "framework/object_handles.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"
#include "sources/forest_unit.h"
#include "sources/load_messages.h"
#include "sources/progress_window.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {
constexpr const char* kChooseYourself = "Vyber si sam.";
// A reader at its end, when the current compartments are compared: a compartment number must stay
// below it. Records of a higher number are refused by the index and stepped over by the walk.
constexpr int32_t kEnded = 30000;

std::string originOf(int kind) {
    return kind == DataKindExchange1 ? "IS 97" : "IS 98";
}

// The offset of an index entry "  7=1234".
int64_t offsetOf(const std::string& entry) {
    return std::stoll(entry.substr(entry.find('=') + 1));
}

int32_t current(const ExchangeDataFile& r) {
    return r.Konec() ? kEnded : r.CisloOddeleni();
}

// Moves the reader past records whose compartment number is at or above the limit, which the walk
// cannot tell from a reader at its end (they were told when the files were indexed).
void skipOutOfRange(ExchangeDataFile& r) {
    while (!r.Konec() && r.CisloOddeleni() >= kEnded) r.Next();
}
} // namespace

ExchangeStandardLoader::ExchangeStandardLoader(int kind, std::shared_ptr<ExchangeStandardFiles> files)
    : kind_(kind), files_(std::move(files)) {}

ExchangeStandardLoader::~ExchangeStandardLoader() = default;

std::vector<const ExchangeStandardLoader::File*> ExchangeStandardLoader::openedFiles() const {
    std::vector<const File*> out;
    for (const File& f : data_) out.push_back(&f);
    if (lhc_.reader) out.push_back(&lhc_);
    return out;
}

ExchangeStandardLoader::File* ExchangeStandardLoader::file(const char* name) {
    for (File& f : data_)
        if (f.name == name) return &f;
    return nullptr;
}

const std::vector<std::string>& ExchangeStandardLoader::Index(const std::string& fileName) const {
    static const std::vector<std::string> none;
    for (const File& f : data_)
        if (sameText(f.name, fileName)) return f.index;
    return none;
}

// ---- Opening ----

bool ExchangeStandardLoader::open(TLesniCelek& unit) {
    lastError_.clear();
    unitHandle_ = ObjectHandle(&unit);
    freshIndex_ = false;
    data_.clear();
    lhc_ = File{};
    compartments_.clear();
    walkTold_ = false;
    if (unit.AdresarStandardu == kChooseYourself) unit.AdresarStandardu = files_->ChooseDirectory();
    const std::string folder = unit.AdresarStandardu;
    folder_ = folder;
    if (!directoryExists(folder)) {
        dialogs().showMessage(sources_messages::FolderMissing(folder));
        failedUnit_ = unitHandle_;
        unitHandle_ = 0;
        return false;
    }
    failedUnit_ = 0;
    codeListUnread_.reset();
    if (isIS98()) codeListUnread_ = files_->LoadCodeLists(unit, folder);
    const std::string origin = originOf(kind_);
    auto make = [&](const char* name) {
        File f;
        f.name = name;
        f.reader = files_->OpenDataFile(joinPath(folder, name));
        f.importer = files_->CreateImporter(unit, *f.reader, name, origin);
        return f;
    };
    data_.push_back(make("PP.FST"));
    data_.push_back(make("BZL.FST"));
    data_.push_back(make("JP.FST"));
    if (isIS98()) lhc_ = make("LHC.FST");
    return true;
}

bool ExchangeStandardLoader::ensureOpen(TLesniCelek& unit) {
    if (unitHandle_ == ObjectHandle(&unit) && freshIndex_) return true;
    if (!open(unit)) return false;
    buildIndex();
    freshIndex_ = true;
    return true;
}

// ---- The index ----

std::optional<std::string> ExchangeStandardLoader::unreadFile() const {
    const bool duringRun = loadMessages().held();
    for (const File* f : openedFiles()) {
        const std::string path = joinPath(folder_, f->name);
        if (std::string reason = f->reader->OpenFailure(); !reason.empty())
            return sources_messages::DataFileNotRead(path, reason, duringRun);
        if (std::string what = f->reader->NotWhole(); !what.empty())
            return sources_messages::DataFileNotWhole(path, what, duringRun);
    }
    if (const auto& list = codeListUnread_)
        return list->notWhole ? sources_messages::DataFileNotWhole(list->path, list->reason, duringRun)
                              : sources_messages::DataFileNotRead(list->path, list->reason, duringRun);
    return std::nullopt;
}

void ExchangeStandardLoader::forgetWalk(TLesniCelek& unit) {
    if (unitHandle_ != ObjectHandle(&unit)) return;
    unitHandle_ = 0;
    freshIndex_ = false;
    data_.clear();
    lhc_ = File{};
    codeListUnread_.reset();
    compartments_.clear();
    walkTold_ = false;
}

bool ExchangeStandardLoader::endOfData() const {
    if (data_.empty()) return true;
    for (const File& f : data_)
        if (!f.reader->Konec()) return false;
    return true;
}

void ExchangeStandardLoader::buildIndex() {
    // Each file once, of each record only the values up to its ODD kept (the rest is still read
    // value by value, so that a value over a line end does not start a record): the first record
    // of every run of one compartment is noted, and the first run of a compartment is its index
    // entry; the merge reads its later runs with it. A compartment at or above the limit is
    // refused, and one below a compartment met earlier in the same file is told: the file is out
    // of order or a record was cut.
    std::vector<std::optional<int32_t>> lastSeen(data_.size());
    std::vector<std::optional<int32_t>> highest(data_.size());
    // The refused compartments of each file, told in one line once the file is indexed: the line
    // of the first, the first few numbers and how many (a box must not grow with them).
    struct Refused {
        int32_t line = 0;
        std::vector<int32_t> named;
        std::set<int32_t> numbers;
    };
    constexpr size_t kNamed = 5;
    std::vector<Refused> refused(data_.size());
    std::unique_ptr<ProgressWindow> progress = ShowProgressWindow(
        {sources_messages::IndexCaption(), data_.empty() ? 0 : data_[0].reader->GetPocetDatovychRadku()});
    for (File& f : data_) {
        f.index.clear();
        f.runs.clear();
        f.runsOf.clear();
        f.fedRuns.clear();
        f.indexed.clear();
        f.fed.clear();
        f.reader->SetFastScan(true);
        f.reader->Next();
    }
    while (!endOfData()) {
        for (size_t i = 0; i < data_.size(); ++i) {
            File& f = data_[i];
            ExchangeDataFile& r = *f.reader;
            if (r.Konec()) continue;
            const int32_t odd = r.CisloOddeleni();
            if (odd != lastSeen[i]) {
                lastSeen[i] = odd;
                if (odd >= kEnded) {
                    Refused& out = refused[i];
                    if (out.numbers.empty()) out.line = r.LineOfRecord();
                    if (out.numbers.insert(odd).second && out.named.size() < kNamed) out.named.push_back(odd);
                } else {
                    if (highest[i] && odd < *highest[i])
                        loadMessages().add(sources_messages::CompartmentOutOfOrder(f.name, r.LineOfRecord(),
                                                                                   odd, *highest[i]));
                    highest[i] = std::max(highest[i].value_or(odd), odd);
                    if (!f.indexed.count(odd))
                        f.index.push_back(PaddedCompartment(std::to_string(odd)) + "=" +
                                          std::to_string(r.SeekRadku()));
                    f.runs[r.SeekRadku()] = Run{odd, r.LineOfRecord(), r.GetCisloNactenehoRadku()};
                    f.runsOf[odd].push_back(r.SeekRadku());
                }
            }
            if (odd < kEnded) ++f.indexed[odd];
            r.Next();
            // The stand records' reader moves the window on every fiftieth record.
            if (i == 0 && r.GetCisloNactenehoRadku() % 50 == 0)
                progress->SetProgress(r.GetCisloNactenehoRadku());
        }
    }
    for (File& f : data_) f.reader->SetFastScan(false);
    // The header file is read to its end too, to know it whole, and put back before its first
    // record, which the walk reads.
    if (ExchangeDataFile* lhc = lhc_.reader.get()) {
        lhc->Next();
        const int64_t first = lhc->SeekRadku();
        const int32_t line = lhc->LineOfRecord();
        while (!lhc->Konec()) lhc->Next();
        if (lhc->SetFilePosition(first, line)) {
            lhc->SetCisloNactenehoRadku(0);
            lhc->ReadBlock();
        }
    }
    for (size_t i = 0; i < data_.size(); ++i)
        if (const Refused& out = refused[i]; !out.numbers.empty())
            loadMessages().addLead(sources_messages::CompartmentsOutOfRange(
                data_[i].name, out.line, out.named, out.numbers.size(), kEnded));
    progress.reset();
    // The compartments of the three indexes, each once, sorted by their numbers.
    compartments_.clear();
    for (const File& f : data_)
        for (const std::string& line : f.index) compartments_.push_back(line.substr(0, line.find('=')));
    SortCompartmentNumbers(compartments_);
    noteFilesWithRecords();
}

void ExchangeStandardLoader::noteFilesWithRecords() {
    if (recordsUnit_ != unitHandle_ || !sameText(recordsFolder_, folder_)) {
        recordsUnit_ = unitHandle_;
        recordsFolder_ = folder_;
        filesWithRecords_.clear();
    }
    for (const File& f : data_)
        if (!f.index.empty() &&
            std::find(filesWithRecords_.begin(), filesWithRecords_.end(), f.name) == filesWithRecords_.end())
            filesWithRecords_.push_back(f.name);
}

std::vector<std::string> ExchangeStandardLoader::lostFiles() const {
    std::vector<std::string> lost;
    for (const File& f : data_)
        if (f.index.empty() &&
            std::find(filesWithRecords_.begin(), filesWithRecords_.end(), f.name) != filesWithRecords_.end())
            lost.push_back(joinPath(folder_, f.name));
    return lost;
}

void ExchangeStandardLoader::walkEnded(TLesniCelek& unit) {
    // Per file, the compartments of its index of which the walk fed fewer records than the index
    // met (a file changed under the walk), told once per walk at the head of its box: the walk did
    // not read the unit whole, though another file may have loaded the compartment.
    if (walkTold_ || !endOfData()) return;
    walkTold_ = true;
    for (const File& f : data_)
        if (TellCompartmentsNotFed(joinPath(folder_, f.name), f.indexed, f.fed)) unit.WalkIncomplete = true;
}

SourceDataState ExchangeStandardLoader::dataState(TLesniCelek& unit) {
    SourceDataState state;
    if (unitHandle_ != ObjectHandle(&unit)) return state;
    for (const File* f : openedFiles()) {
        const std::string path = joinPath(folder_, f->name);
        state.entries.push_back(DataFileEntry(path));
    }
    return state;
}

int32_t ExchangeStandardLoader::LowestStandardCompartment() const {
    int32_t lowest = kEnded;
    for (const File& f : data_) lowest = std::min(lowest, current(*f.reader));
    return lowest;
}

// ---- Positioning ----

void ExchangeStandardLoader::stepOver(File& f) {
    ExchangeDataFile& r = *f.reader;
    for (;;) {
        skipOutOfRange(r);
        if (r.Konec() || !f.fedRuns.count(r.SeekRadku())) return;
        // A run that was fed with its compartment: up to the next run.
        do r.Next();
        while (!r.Konec() && !f.runs.count(r.SeekRadku()));
    }
}

bool ExchangeStandardLoader::moveToRun(File& f, int64_t offset) {
    ExchangeDataFile& r = *f.reader;
    const Run& run = f.runs.at(offset);
    if (!r.SetFilePosition(offset, run.line)) return false;
    // The walk counts the records from the first one of the file's index, where it began.
    r.SetCisloNactenehoRadku(run.record - f.runs.at(offsetOf(f.index.front())).record);
    r.ReadBlock();
    r.Next();
    return true;
}

ExchangeStandardLoader::Place ExchangeStandardLoader::placeOf(const File& f) {
    const ExchangeDataFile& r = *f.reader;
    return {r.Konec(), r.SeekRadku(), r.LineOfRecord(), r.GetCisloNactenehoRadku()};
}

void ExchangeStandardLoader::moveBack(File& f, const Place& place) {
    ExchangeDataFile& r = *f.reader;
    if (place.ended || !r.SetFilePosition(place.offset, place.line))
        r.SetFilePositionToEnd();
    else
        r.SetCisloNactenehoRadku(place.count - 1);
    r.ReadBlock();
    r.Next();
    stepOver(f);
}

std::unique_ptr<TOddeleni> ExchangeStandardLoader::position(TLesniCelek& unit) {
    // Each reader starts at the first record its index met, the start of its data: the merge then
    // takes the lowest current compartment, so that a compartment the list sorts first (one whose
    // number reads as 0, or one out of order) takes no records of those before it.
    for (File& f : data_) {
        ExchangeDataFile& r = *f.reader;
        const int64_t offset = f.index.empty() ? -1 : offsetOf(f.index.front());
        f.fedRuns.clear();
        bool moved = false;
        if (offset >= 0) {
            auto it = f.runs.find(offset);
            moved = r.SetFilePosition(offset, it == f.runs.end() ? 0 : it->second.line);
            if (moved) r.SetCisloNactenehoRadku(0);
        }
        if (!moved) r.SetFilePositionToEnd();
        r.ReadBlock();
        r.Next();
        stepOver(f);
    }
    if (lhc_.reader) {
        lhc_.reader->Next();
        lhc_.importer->ImportRecord(true);
    }
    if (endOfData()) {
        walkEnded(unit);
        return nullptr;
    }
    return merge(unit, true);
}

// ---- The merge ----

std::unique_ptr<TOddeleni> ExchangeStandardLoader::merge(TLesniCelek& unit, bool showProgress) {
    TLHC* header = unit.GetLHC();
    TOddeleniMN* set = header->GetOddeleniMN();
    TOddeleni* saved = header->GetOddeleni();
    for (File& f : data_) {
        f.importer->SetNevytvaretNoveOddeleni(true);
        stepOver(f);
    }
    if (saved) {
        set->SetElementToRemove(saved);
        set->SetAktualniPrvek(nullptr);
    }
    const int32_t n = LowestStandardCompartment();
    set->SetNovyPrvekVzdy(std::to_string(n));
    auto* compartment = dynamic_cast<TOddeleni*>(set->AktualniPrvek());
    if (compartment) compartment->SetODD(n);
    std::unique_ptr<ProgressWindow> progress;
    if (showProgress)
        progress = ShowProgressWindow(
            {sources_messages::MergeCaption(compartment ? compartment->GetODD() : n), 1000, 200, 200});

    File& pp = data_[0];
    File& bzl = data_[1];
    File& jp = data_[2];
    auto ended = [](File& f) { return f.reader->Konec(); };
    auto odd = [](File& f) { return f.reader->CisloOddeleni(); };
    auto currentOdd = [&]() -> int32_t {
        TOddeleni* c = header->GetOddeleni();
        return c ? c->GetODD() : -1;
    };
    auto joins = [&](int32_t b) {
        TOddeleni* c = header->GetOddeleni();
        return !c || c->Ulozeno || c->GetODD() == b;
    };
    auto values = [](File& f, std::initializer_list<int> slots) {
        std::string t;
        for (int s : slots) t += (t.empty() ? "" : ",") + f.reader->GetValueText(s);
        return t;
    };
    // One record of a file, both passes; the reader then stands on the next record.
    auto feed = [&](File& f, const std::string& text, std::string (*setting)(const std::string&),
                    std::string (*loading)(const std::string&)) {
        ExchangeDataFile& r = *f.reader;
        if (f.runs.count(r.SeekRadku())) f.fedRuns.insert(r.SeekRadku());
        // The number the index knows the record by, whatever the compartment's ODD reads.
        ++f.fed[r.CisloOddeleni()];
        ShowStatusText(setting(text));
        f.importer->ImportRecord(true);
        ShowStatusText(loading(text));
        f.importer->ImportRecord(false);
        r.Next();
    };
    auto feedPP = [&] {
        const std::string t = values(pp, {SlotODD, SlotDIL, SlotPOR, SlotPSK, SlotETAZ, SlotDR_ZKR}) + "\"";
        feed(pp, t, sources_messages::SettingPP, sources_messages::LoadingPP);
    };
    auto feedBZL = [&] {
        const std::string t = values(bzl, {SlotODD, SlotDIL, SlotPOR}) + ",Bezlesi \"" +
                              bzl.reader->GetValueText(SlotBZL) + "\"";
        feed(bzl, t, sources_messages::SettingBZL, sources_messages::LoadingBZL);
    };
    auto feedJP = [&] {
        const std::string t =
            values(jp, {SlotODD, SlotDIL, SlotPOR}) + ",JINY \"" + jp.reader->GetValueText(SlotJP) + "\"";
        feed(jp, t, sources_messages::SettingJP, sources_messages::LoadingJP);
    };
    // The compartment's runs that stand elsewhere in a file not sorted by compartment join it too:
    // each is read from its first record, and the reader goes back to where it stood.
    auto feedOtherRuns = [&](File& f, const std::function<void()>& feedOne) {
        auto runs = f.runsOf.find(n);
        if (runs == f.runsOf.end()) return;
        std::optional<Place> back;
        for (const int64_t offset : runs->second) {
            if (f.fedRuns.count(offset)) continue;
            if (!back) back = placeOf(f);
            if (!moveToRun(f, offset)) break;
            do feedOne();
            while (!ended(f) && odd(f) == n && !f.runs.count(f.reader->SeekRadku()));
        }
        if (back) moveBack(f, *back);
    };

    // Stand records, then non-forest land, then other land; ties go to the stand records.
    if (!ended(pp) && (ended(bzl) || odd(pp) <= odd(bzl)) && (ended(jp) || odd(pp) <= odd(jp))) {
        const int32_t p = odd(pp);
        ShowStatusText(sources_messages::LoadingCompartment(p));
        do {
            feedPP();
            stepOver(pp);
            if (progress && pp.reader->GetCisloNactenehoRadku() % 10 == 0)
                progress->SetProgress(pp.reader->GetCisloNactenehoRadku());
        } while (!ended(pp) && currentOdd() == odd(pp));
    }
    feedOtherRuns(pp, feedPP);
    if (!ended(bzl) && (ended(pp) || odd(bzl) < odd(pp)) && (ended(jp) || odd(bzl) <= odd(jp)) &&
        joins(odd(bzl))) {
        do {
            feedBZL();
            stepOver(bzl);
        } while (!ended(bzl) && currentOdd() == odd(bzl));
    }
    feedOtherRuns(bzl, feedBZL);
    if (!ended(jp) && (ended(pp) || odd(jp) < odd(pp)) && (ended(bzl) || odd(jp) < odd(bzl)) &&
        joins(odd(jp))) {
        do {
            feedJP();
            stepOver(jp);
        } while (!ended(jp) && currentOdd() == odd(jp));
    }
    feedOtherRuns(jp, feedJP);

    auto* loaded = dynamic_cast<TOddeleni*>(set->AktualniPrvek());
    std::unique_ptr<TOddeleni> result;
    if (loaded) {
        set->SetElementToRemove(loaded);
        result.reset(loaded);
    }
    set->SetAktualniPrvek(nullptr);
    if (saved) set->SetNextElement(saved);
    progress.reset();
    if (result) TLesniMnozina::SetFirstCurrentRecursive(result.get());
    walkEnded(unit);
    return result;
}

// ---- The loader's operations ----

// The messages of the files go to the loaders' collection (load_messages.h), which the unit's walk
// shows; the header load leaves them to its caller, which shows them with the other messages of the
// start. Only an opening of the folder for the compartment list shows them itself, as the list can
// be asked for outside a walk.
bool ExchangeStandardLoader::loadHeader(TLesniCelek& unit) {
    if (SourceReader& other = loaderOfKind(unit); &other != this) return other.loadHeader(unit);
    // Once a walk has moved the readers (a computation under way, or one that stopped), the header
    // is read through a reader of its own: the walk keeps its place and its compartment.
    if (unitHandle_ == ObjectHandle(&unit) && !freshIndex_) {
        readHeaderApart(unit);
        return true;
    }
    const bool opened = ensureOpen(unit);
    if (opened) {
        if (std::optional<std::string> unread = unreadFile()) loadMessages().addLead(*unread);
        freshIndex_ = false;
        if (!compartments_.empty()) {
            std::unique_ptr<TOddeleni> first = position(unit);
            if (first) unit.GetLHC()->GetOddeleniMN()->SetNextElement(first.release());
        }
    }
    return opened;
}

void ExchangeStandardLoader::readHeaderApart(TLesniCelek& unit) {
    if (!isIS98()) return; // the 97 standard has no header file
    const char* name = "LHC.FST";
    const std::string path = joinPath(unit.AdresarStandardu, name);
    std::unique_ptr<ExchangeDataFile> reader = files_->OpenDataFile(path);
    if (std::string reason = reader->OpenFailure(); !reason.empty())
        loadMessages().addLead(sources_messages::DataFileNotRead(path, reason, loadMessages().held()));
    std::unique_ptr<ExchangeRecordImporter> importer =
        files_->CreateImporter(unit, *reader, name, originOf(kind_));
    importer->SetNevytvaretNoveOddeleni(true);
    reader->Next();
    importer->ImportRecord(true);
}

std::vector<std::string> ExchangeStandardLoader::compartmentNumbers(TLesniCelek& unit) {
    if (SourceReader& other = loaderOfKind(unit); &other != this) return other.compartmentNumbers(unit);
    // A walk under way keeps its readers: the list is the one of the last opening.
    // A folder that was missing at the last opening gives no list while it is (it was told then).
    if (failedUnit_ == ObjectHandle(&unit) && !directoryExists(unit.AdresarStandardu)) return {};
    const bool mine = unitHandle_ == ObjectHandle(&unit);
    if (!mine || (!freshIndex_ && endOfData())) {
        loadMessages().flush();
        const bool opened = open(unit);
        if (opened) {
            buildIndex();
            freshIndex_ = true;
        }
        loadMessages().flush();
        if (!opened) return {};
    }
    return compartments_;
}

FirstStep ExchangeStandardLoader::loadFirstCompartment(TLesniCelek& unit) {
    if (SourceReader& other = loaderOfKind(unit); &other != this) return other.loadFirstCompartment(unit);
    std::unique_ptr<TOddeleni> first;
    if (!ensureOpen(unit)) return first;
    // A file that is there but does not open or read whole would give a unit without its records,
    // or with a part of them. Told also by a walk whose messages are muted (a computation's second,
    // which opens the files again).
    if (std::optional<std::string> unread = unreadFile()) {
        loadMessages().addLeadNotice(*unread);
        return FirstStep::Refused();
    }
    // The stand records that made the folder a standard folder went: so did the unit.
    if (!resolvePath(joinPath(unit.AdresarStandardu, "PP.FST"))) {
        loadMessages().addLeadNotice(sources_messages::StandRecordsMissing(unit.AdresarStandardu));
        return FirstStep::Refused();
    }
    freshIndex_ = false;
    if (!compartments_.empty()) first = position(unit);
    // A run that finds nothing names the files that held the compartments.
    if (!first) unit.WalkLostFiles = lostFiles();
    return first;
}

std::unique_ptr<TOddeleni> ExchangeStandardLoader::loadNextCompartment(TLesniCelek& unit, bool showProgress) {
    if (unitHandle_ != ObjectHandle(&unit) || endOfData()) return nullptr;
    freshIndex_ = false;
    return merge(unit, showProgress);
}

bool ExchangeStandardLoader::isEndOfData(TLesniCelek& unit) {
    if (unitHandle_ != ObjectHandle(&unit)) return true;
    return endOfData();
}

void registerExchangeStandardLoaders(std::shared_ptr<ExchangeStandardFiles> files) {
    for (int kind : {DataKindExchange1, DataKindExchange2, DataKindExchange3})
        sourceReaders().add(std::make_unique<ExchangeStandardLoader>(kind, files));
}

// ---- Detection ----

namespace {

// Whether the header of an exchange-standard data file names the column: the separators' lines,
// the column count on line 3, the names one a line, the record count. A missing file has no
// columns; nullopt when the file is there and its header does not read (it does not open, it ends
// before its record count, a separator's line is empty, a count holds no digit or is negative,
// there is no column).
std::optional<bool> exchangeFileHasColumn(const std::string& path, const std::string& column) {
    auto resolved = resolvePath(path);
    if (!resolved) return false;
    std::ifstream in(*resolved, std::ios::binary);
    auto readLine = [&](std::string& line) {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    auto readCount = [&](int64_t& n) {
        std::string line;
        if (!readLine(line)) return false;
        const size_t digit = line.find_first_of("0123456789");
        if (digit == std::string::npos || line.find('-') < digit) return false;
        const std::string digits = DigitsOnly(line);
        if (digits.size() > 9) return false;
        n = std::stoll(digits);
        return true;
    };
    std::string line;
    for (int i = 0; i < 2; ++i)
        if (!readLine(line) || line.empty()) return std::nullopt;
    int64_t count = 0, records = 0;
    if (!readCount(count) || count <= 0) return std::nullopt;
    bool found = false;
    for (int64_t i = 0; i < count; ++i) {
        if (!readLine(line)) return std::nullopt;
        found = found || upperCase(trim(line)) == column;
    }
    if (!readCount(records)) return std::nullopt;
    return found;
}

// The first line of a text file, trimmed; nullopt when it cannot be read.
std::optional<std::string> firstLine(const std::string& path) {
    auto resolved = resolvePath(path);
    if (!resolved) return std::nullopt;
    std::ifstream in(*resolved, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    if (!std::getline(in, line) && !in.eof()) return std::nullopt;
    return trim(line);
}

// The kind of a standard folder: IS 97 unless JP.FST names the column POR, then IS 98, of the year
// 2000 when the catalogue's first line says so. A JP.FST whose header does not read settles no
// kind (`settled` false): IS 97 stands until it reads. `tell`: a catalogue that cannot be read is
// told.
int exchangeKindOf(const std::string& dir, bool& settled, bool tell) {
    const std::optional<bool> withStands = exchangeFileHasColumn(joinPath(dir, "JP.FST"), "POR");
    settled = withStands.has_value();
    if (!withStands.value_or(false)) return DataKindExchange1;
    const std::string catalogue = joinPath(dir, "KATALOG.FST");
    const std::optional<std::string> line = firstLine(catalogue);
    // A missing catalogue is no 2000 one: the detection goes on.
    if (!line && tell) dialogs().showMessage(sources_messages::CatalogueUnreadable(catalogue));
    return line && *line == "2000" ? DataKindExchange3 : DataKindExchange2;
}

// PP.FST in the folder: the kind its files tell. The folder is the unit's standard folder.
class ExchangeStandardDetection : public SourceDetection {
public:
    int order() const override { return DetectExchangeStandard; }
    std::optional<int> recognise(DetectedFolder& folder) const override {
        const std::string& dir = folder.dir;
        if (!fileExists(joinPath(dir, "PP.FST"))) return std::nullopt;
        bool settled = true;
        const int kind = exchangeKindOf(dir, settled, true);
        folder.unit.AdresarStandardu = dir;
        folder.unit.StandardKindUnsettled = !settled;
        return kind;
    }
};

} // namespace

SourceReader& ExchangeStandardLoader::loaderOfKind(TLesniCelek& unit) {
    if (!unit.StandardKindUnsettled || !directoryExists(unit.AdresarStandardu)) return *this;
    bool settled = false;
    const int kind = exchangeKindOf(unit.AdresarStandardu, settled, false);
    if (!settled) return *this;
    unit.StandardKindUnsettled = false;
    SourceReader* other = kind == kind_ ? nullptr : sourceReaders().find(kind);
    if (!other) return *this;
    forgetWalk(unit);
    unit.SetDataKind(static_cast<uint8_t>(kind));
    return *other;
}

const SourceDetection* ExchangeStandardLoader::detection() const {
    static const ExchangeStandardDetection detection;
    return &detection;
}

} // namespace ruxa
