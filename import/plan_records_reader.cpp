#include "import/plan_records_reader.h"

#include <algorithm>
#include <utility>

#include "codelists/number_helpers.h"
#include "codelists/text_helpers.h"
#include "import/import_messages.h"
#include "platform/db/db.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/load_messages.h"

namespace ruxa {

namespace {

namespace msg = import_messages;

// Field lengths in record order; the fields cover positions 1 to 160 without gap or overlap.
constexpr std::array<int, TUnivStareLHP::kFieldCount> kLengths = {
    5, 1, 2, 2, 1, 2, 3, 1, 2, 3, 2, 2, 1, 1, 5, 3, 4, 3, 3, 5, 3, 2, // D1..D22
    3, 3, 4, 2, 2, 2, 1, 4, 3, 5, 2, 2, 2, 2, 1, 2, 4, 5, 3, 4, 2,    // D23..D43
    4, 2, 1, 4, 2, 1, 4, 2, 1, 4, 2, 1, 4, 2, 2, 1, 2, 1, 1, 2, 2, 1, // D44..D65
};
constexpr std::array<int, TUnivStareLHP::kFieldCount> starts() {
    std::array<int, TUnivStareLHP::kFieldCount> s{};
    int at = 1;
    for (int i = 0; i < TUnivStareLHP::kFieldCount; ++i) {
        s[i] = at;
        at += kLengths[i];
    }
    return s;
}
constexpr std::array<int, TUnivStareLHP::kFieldCount> kStarts = starts();
static_assert(kStarts[64] + kLengths[64] - 1 == TUnivStareLHP::kRecordLength,
              "the fields fill 160 positions");
static_assert(kStarts[6] == 14 && kStarts[22] == 57 && kStarts[43] == 115,
              "D7, D23 and D44 start as recorded");

constexpr const char* kUnit = "UnivStareLHP";

// A line holding nothing but blanks (or nothing at all) is no record.
bool blankLine(const std::string& line) {
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\x1a') return false;
    return true;
}

// The lines of a text file; line ends LF or CR LF.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// A line's length without the blanks, CRs and end-of-file marks after its last character.
size_t lengthWithoutTrailingBlanks(const std::string& line) {
    size_t length = line.size();
    while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t' || line[length - 1] == '\r' ||
                          line[length - 1] == '\x1a'))
        --length;
    return length;
}

bool containsDbf(const std::string& name) {
    return upperCase(name).find(".DBF") != std::string::npos;
}

} // namespace

RUXA_DEFINE_CLASS(TUnivStareLHP, TOwnerEntity, kUnit)

namespace {
using FieldGetter = std::string (TUnivStareLHP::*)() const;
template <int... N> void declareFields(ClassBuilder& b, std::integer_sequence<int, N...>) {
    static const std::string names[] = {("D" + std::to_string(N + 1))...};
    (b.String(names[N].c_str(), static_cast<FieldGetter>(&TUnivStareLHP::GetD<N + 1>)).NotStored(), ...);
}
} // namespace

void TUnivStareLHP::DeclareProperties(ClassBuilder& b) {
    declareFields(b, std::make_integer_sequence<int, kFieldCount>{});
}

TUnivStareLHP::TUnivStareLHP() = default;
TUnivStareLHP::~TUnivStareLHP() = default;

int TUnivStareLHP::FieldStart(int n) {
    return n >= 1 && n <= kFieldCount ? kStarts[n - 1] : 0;
}
int TUnivStareLHP::FieldLength(int n) {
    return n >= 1 && n <= kFieldCount ? kLengths[n - 1] : 0;
}

std::string TUnivStareLHP::DescriptionFileName(const std::string& dataFile) {
    // From the file name alone: a dot in a folder name must not cut the path.
    const std::string native = toNativeSeparators(dataFile);
    const std::string folder = extractFileDir(native);
    const std::string name = extractFileName(native);
    const size_t dot = name.find('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string sequence = dot == std::string::npos ? std::string() : name.substr(dot + 1, 2);
    const std::string file = stem + sequence + ".tlh";
    return folder.empty() ? file : joinPath(folder, file);
}

// ---- Opening ----

void TUnivStareLHP::Open() {
    Close();
    end_ = false;
    record_.clear();
    taken_ = 0;
    if (containsDbf(FileName)) {
        table_ = std::make_unique<db::Table>("", FileName);
        try {
            table_->setReadOnly(true);
            table_->open();
            taken_ = table_->eof() ? 0 : 1;
        } catch (const db::DbError&) {
            table_.reset();
            tellCannotOpen();
            end_ = true;
        }
        return;
    }
    descriptionName_ = DescriptionFileName(FileName);
    openDescriptionFile();
    if (!openTextFile()) {
        // One message; the file then reads as one without records.
        tellCannotOpen();
        end_ = true;
        return;
    }
    Next();
}

// Once per file: the walk opens a file to index it and again to load it.
void TUnivStareLHP::tellCannotOpen() {
    if (told_.insert("record:" + FileName).second)
        loadMessages().addLead(msg::CannotOpenRecordFile(FileName));
}

bool TUnivStareLHP::openTextFile() {
    lines_.clear();
    std::optional<std::string> bytes = tryReadFile(resolvePath(FileName).value_or(FileName));
    textOpen_ = bytes.has_value();
    lastLineCut_ = false;
    longLine_ = longLength_ = 0;
    if (textOpen_) {
        lines_ = splitLines(*bytes);
        lastLineCut_ = !bytes->empty() && bytes->back() != '\n';
        for (size_t i = 0; i < lines_.size() && !longLine_; ++i)
            if (const size_t length = lengthWithoutTrailingBlanks(lines_[i]);
                length > static_cast<size_t>(kRecordLength)) {
                longLine_ = i + 1;
                longLength_ = length;
            }
    }
    orderRecords();
    return textOpen_;
}

void TUnivStareLHP::orderRecords() {
    order_.clear();
    compartmentStart_.clear();
    next_ = 0;
    lastLineDropped_ = false;
    // The records in the order of the file, each with its description record: the next one
    // whenever the sub-compartment (the compartment number times 100 plus the letter's code)
    // changes; a record too short to name its letter keeps the one before.
    std::vector<Record> inFile;
    std::vector<int32_t> compartments;
    int key = -1;
    int64_t description = -1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        if (blankLine(line)) continue;
        if (i + 1 == lines_.size() && lastLineCut_ &&
            line.size() < static_cast<size_t>(FieldStart(7) + FieldLength(7) - 1)) {
            lastLineDropped_ = true;
            break;
        }
        const int32_t number =
            DigitsToInt(line.substr(std::min(line.size(), static_cast<size_t>(FieldStart(7) - 1)),
                                    static_cast<size_t>(FieldLength(7))));
        if (line.size() >= static_cast<size_t>(FieldStart(8))) {
            const int k = number * 100 + static_cast<unsigned char>(line[FieldStart(8) - 1]);
            if (k != key) ++description;
            key = k;
        }
        inFile.push_back({i, description});
        compartments.push_back(number);
    }
    // Compartment by compartment, each where it first comes, its records in the order of the file.
    std::map<int32_t, std::vector<size_t>> byCompartment;
    std::vector<int32_t> firstComing;
    for (size_t r = 0; r < inFile.size(); ++r) {
        auto [it, added] = byCompartment.try_emplace(compartments[r]);
        if (added) firstComing.push_back(compartments[r]);
        it->second.push_back(r);
    }
    order_.reserve(inFile.size());
    for (const int32_t number : firstComing) {
        compartmentStart_[number] = order_.size();
        for (const size_t r : byCompartment[number]) order_.push_back(inFile[r]);
    }
}

void TUnivStareLHP::openDescriptionFile() {
    descriptionOpen_ = false;
    hasDescription_ = false;
    shownDescription_ = -1;
    descriptionBytes_.clear();
    std::optional<std::string> found = resolvePath(descriptionName_);
    if (!found) return; // no description file: the stands get no texts
    std::optional<std::string> bytes = tryReadFile(*found);
    if (!bytes) {
        // One message per file; it then counts as absent.
        if (told_.insert("open:" + *found).second)
            loadMessages().addLead(msg::CannotOpenDescriptionFile(descriptionName_));
        return;
    }
    descriptionBytes_ = std::move(*bytes);
    descriptionOpen_ = true;
}

void TUnivStareLHP::First() {
    if (table_) {
        table_->first();
        taken_ = table_->eof() ? 0 : 1;
        return;
    }
    taken_ = 0;
    end_ = false;
    record_.clear();
    const bool wasOpen = descriptionOpen_;
    if (!openTextFile()) {
        tellCannotOpen();
        end_ = true;
        return;
    }
    if (wasOpen) openDescriptionFile();
    Next();
}

void TUnivStareLHP::Close() {
    if (table_) {
        try {
            table_->close();
        } catch (const db::DbError&) {
        }
        table_.reset();
    }
    textOpen_ = false;
    lines_.clear();
    order_.clear();
    compartmentStart_.clear();
    next_ = 0;
    descriptionOpen_ = false;
    hasDescription_ = false;
    descriptionBytes_.clear();
}

// ---- Moving ----

void TUnivStareLHP::Next() {
    if (table_) {
        table_->next();
        if (!table_->eof()) ++taken_;
        return;
    }
    if (!textOpen_) {
        end_ = true;
        return;
    }
    if (next_ >= order_.size()) {
        // A last line too short to be a record is told when the reader comes to the end.
        if (lastLineDropped_) checkRecord(lines_.back(), lines_.size() - 1);
        end_ = true;
        return;
    }
    makeCurrent(next_++);
}

void TUnivStareLHP::makeCurrent(size_t at) {
    const Record& r = order_[at];
    currentLine_ = r.line;
    checkRecord(lines_[r.line], r.line);
    end_ = false;
    record_ = lines_[r.line];
    ++taken_;
    if (!descriptionOpen_) return;
    if (record_.size() < static_cast<size_t>(FieldStart(8))) loadMessages().add(msg::ReaderStepFailed(10));
    if (r.description != shownDescription_) readDescriptionRecord(r.description);
}

bool TUnivStareLHP::SeekCompartment(int32_t number) {
    if (table_ || !textOpen_) return false;
    auto it = compartmentStart_.find(number);
    if (it == compartmentStart_.end()) return false;
    next_ = it->second;
    taken_ = static_cast<long>(next_);
    makeCurrent(next_++);
    return true;
}

std::string TUnivStareLHP::NotWhole() const {
    if (table_ || !textOpen_) return {};
    if (lastLineCut_ && !lines_.empty() && !blankLine(lines_.back())) {
        size_t length = lines_.back().size();
        while (length > 0 && lines_.back()[length - 1] == '\x1a') --length;
        if (length < static_cast<size_t>(kRecordLength)) {
            int fields = 0;
            for (int n = 1; n <= kFieldCount; ++n)
                if (static_cast<size_t>(FieldStart(n) + FieldLength(n) - 1) <= length) ++fields;
            return msg::CutLastRecord(static_cast<int>(lines_.size()), fields, kFieldCount);
        }
    }
    if (longLine_)
        return msg::LineLongerThanRecord(static_cast<int>(longLine_), static_cast<int>(longLength_),
                                         kRecordLength);
    return order_.empty() ? msg::NoRecord() : std::string();
}

long TUnivStareLHP::RecordLine() const {
    if (table_) return table_->recNo();
    return static_cast<long>(currentLine_) + 1;
}

std::string TUnivStareLHP::ShortFileName() const {
    return extractFileName(toNativeSeparators(FileName));
}

bool TUnivStareLHP::checkRecord(const std::string& line, size_t lineIndex) {
    auto file = [this] { return ShortFileName(); };
    const int lineNumber = static_cast<int>(lineIndex) + 1;
    const bool last = lineIndex + 1 == lines_.size();
    size_t length = line.size();
    while (length > 0 && line[length - 1] == '\x1a') --length;
    // A last line without its line end and shorter than a record: the file was cut. A line that
    // does not reach the compartment number (D7) is no record.
    const size_t compartmentEnd = static_cast<size_t>(FieldStart(7) + FieldLength(7) - 1);
    // The cut itself its owner tells (NotWhole).
    const bool cut = last && lastLineCut_ && length < static_cast<size_t>(kRecordLength);
    if (cut && length < compartmentEnd) return false;
    const std::string d7 = line.substr(std::min(line.size(), static_cast<size_t>(FieldStart(7) - 1)),
                                       static_cast<size_t>(FieldLength(7)));
    if (!told_.insert("d7:" + FileName + ":" + std::to_string(lineNumber)).second) return true;
    if (d7.find_first_of("0123456789") == std::string::npos)
        loadMessages().add(
            msg::CompartmentNumberWithoutDigit(file(), lineNumber, decodeText(d7, CodePage::Cp1250)));
    // A sign or a letter beside the digits: the record goes to the compartment of its digits.
    else if (!OnlyDigitsAndBlanks(d7))
        loadMessages().add(
            NoteKind::ValueRefused,
            msg::PlanRecordNotDigits(
                file(), lineNumber,
                msg::ReadAsDigits(msg::PlanRecordFieldEntry(7, "ODD", decodeText(d7, CodePage::Cp1250)),
                                  DigitsToInt(d7))));
    return true;
}

void TUnivStareLHP::readDescriptionRecord(int64_t index) {
    shownDescription_ = index;
    hasDescription_ = false;
    if (index < 0) return; // no sub-compartment named yet
    const size_t at = static_cast<size_t>(index) * kDescriptionRecord;
    if (at + kDescriptionRecord > descriptionBytes_.size()) {
        // Past the last record: no texts for this sub-compartment, and the short file is told once.
        if (told_.insert("short:" + descriptionName_).second)
            loadMessages().add(msg::ShortDescriptionFile(descriptionName_));
        return;
    }
    for (int k = 0; k < kDescriptionLines; ++k) {
        const size_t line = at + static_cast<size_t>(k) * 89;
        size_t length = static_cast<unsigned char>(descriptionBytes_[line]);
        if (length > 88) length = 88;
        description_[static_cast<size_t>(k)] =
            decodeText(descriptionBytes_.substr(line + 1, length), CodePage::Cp1250);
    }
    hasDescription_ = true;
}

long TUnivStareLHP::Position() const {
    if (table_) return table_->recNo() * 2L + (table_->eof() ? 1 : 0);
    return static_cast<long>(next_) * 2L + (end_ ? 1 : 0);
}

bool TUnivStareLHP::Eof() const {
    if (table_) return table_->eof();
    return end_;
}

// ---- Fields ----

std::string TUnivStareLHP::Field(int n) const {
    if (n < 1 || n > kFieldCount) return {};
    if (table_) {
        const std::string name = "D" + std::to_string(n);
        if (!table_->hasField(name)) return {};
        return const_cast<db::Table&>(*table_).field(name).asString();
    }
    const size_t start = static_cast<size_t>(kStarts[n - 1] - 1);
    if (start >= record_.size()) return {};
    return decodeText(record_.substr(start, static_cast<size_t>(kLengths[n - 1])), CodePage::Cp1250);
}

} // namespace ruxa
