// The exchange-standard data reader (the code-list reader stands in exchange_code_list_reader.cpp).
// It reads its file through one 40,000-byte buffer, character by character from memory; its owner
// may move the file to a byte offset (a record's start noted by the index) and read one block from
// there. Values are bytes as stored.

#include "import/exchange_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "codelists/code_page_letters.h"
#include "codelists/text_helpers.h"
#include "framework/object_handles.h"
#include "framework/string_helpers.h"
#include "framework/string_lists.h"
#include "framework/typed_values.h"
#include "import/exchange_reader_support.h"
#include "import/import_messages.h"
#include "model/forest_set.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "sources/directory_chooser.h"
#include "sources/load_messages.h"
#include "sources/source_paths.h"

namespace ruxa {

using exchange_readers::headerList;
using exchange_readers::kUnit;
using exchange_readers::QuotedStart;

namespace {
constexpr const char* kListName = "NosicHlavicka";
// The end-of-text mark (Ctrl-Z) that DOS programs wrote behind the last line.
constexpr char kEndOfText = '\x1A';

// A count line of a data file's header: its digits taken in order. No count is read when the line
// holds no digit or they do not fit an integer, and a minus sign before the digits makes it
// negative.
enum class Count { Read, NoNumber, Negative, TooLarge };
Count headerCount(const std::string& line, int32_t& n) {
    const size_t digit = line.find_first_of("0123456789");
    if (digit == std::string::npos) return Count::NoNumber;
    if (line.find('-') < digit) return Count::Negative;
    const std::optional<int32_t> v = parseInt(DigitsOnly(line));
    if (!v) return Count::TooLarge;
    n = *v;
    return Count::Read;
}

// Why a data file that is there gives no records, as a phrase; empty for a missing file, one that
// does not open (the system's reason tells) and a read header.
std::string headerFaultReason(const TPrenasecZeStandarduData& reader) {
    namespace msg = import_messages;
    const std::string line = QuotedStart(reader.FaultyCountLine());
    switch (reader.HeaderFault()) {
    case ExchangeHeaderFault::None:
    case ExchangeHeaderFault::Missing:
    case ExchangeHeaderFault::Unreadable: // the system's reason (OpenFailure)
        return {};
    case ExchangeHeaderFault::Cut:
        return msg::HeaderUnreadable();
    case ExchangeHeaderFault::NoColumns:
        return msg::ColumnCountNotPositive(line);
    case ExchangeHeaderFault::ColumnCountNegative:
        return msg::ColumnCountNegative(line);
    case ExchangeHeaderFault::ColumnCountTooLarge:
        return msg::ColumnCountTooLarge(line);
    case ExchangeHeaderFault::TooManyColumns:
        return msg::TooManyColumns(reader.AnnouncedColumns(), kExchangeMaxColumns);
    case ExchangeHeaderFault::ColumnsBeyondFile:
        return msg::ColumnsBeyondFile(reader.AnnouncedColumns());
    case ExchangeHeaderFault::RecordCountUnreadable:
        return msg::RecordCountNotInteger(line);
    case ExchangeHeaderFault::RecordCountTooLarge:
        return msg::RecordCountTooLarge(line);
    case ExchangeHeaderFault::RecordCountNegative:
        return msg::RecordCountNegative(line);
    }
    return {};
}
} // namespace

TStringListElement* exchange_readers::headerList(TOwnerEntity& owner, int32_t& handle) {
    if (handle)
        if (auto* l = dynamic_cast<TStringListElement*>(ObjectFromHandle(handle))) return l;
    auto* list = new TStringListElement;
    list->SetName(kListName);
    owner.SetNextElement(list);
    handle = ObjectHandle(list);
    return list;
}

std::string exchange_readers::QuotedStart(const std::string& bytes) {
    return import_messages::StartOfValue(cp1250ToUtf8(bytes));
}

std::string ExchangeLettersToUtf8(const std::string& bytes) {
    return Cp852LettersToCp1250(cp1250ToUtf8(bytes));
}

ExchangeInteger ReadExchangeInteger(std::string_view s, int32_t& out) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i >= s.size()) return ExchangeInteger::NotInteger;
    // Every character is looked at, so that a long text with a letter is no integer; the value
    // stops growing once it cannot fit.
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return ExchangeInteger::NotInteger;
        if (v <= int64_t(INT32_MAX) + 1) v = v * 10 + (s[i] - '0');
    }
    v = neg ? -v : v;
    if (v > INT32_MAX || v < INT32_MIN) return ExchangeInteger::OutOfRange;
    out = static_cast<int32_t>(v);
    return ExchangeInteger::Integer;
}

bool ParseExchangeInteger(std::string_view s, int32_t& out) {
    return ReadExchangeInteger(s, out) == ExchangeInteger::Integer;
}

const std::array<const char*, kExchangeKnownColumns> kExchangeColumnNames = {
    "LHC_KOD",    "LHC_NAZ",    "LHP_OD",     "LHP_DO",     "ETAT_TV",   "ETAT_TO",     "ETAT",
    "ODD",        "DIL",        "POR",        "SDR_POR",    "MAJ_KOD",   "MAJ_NAZ",     "MAJ_DRUH",
    "ORG_UROVEN", "KATEGORIE",  "KAT_SPEC",   "PAS_OHR",    "LES_OBL",   "ZVL_STATUT",  "OLH",
    "POR_TEXT",   "PSK",        "PSK_P0",     "PSK_V",      "PSK_P",     "KVAL_P",      "KU_KOD",
    "KU_NAZ",     "LES_URAD",   "SLT",        "LT",         "TER_TYP",   "PRIB_VZD",    "HOSP_ZP",
    "DAN",        "PSK_TEXT",   "ETAZ",       "ETAZ_PS",    "ETAZ_PP",   "HS",          "OBMYTI",
    "OBN_DOBA",   "POC_OBNOVY", "MZD",        "VEK",        "ZAKM",      "M_Z_ZASOBY",  "HOSP_TV",
    "PRO_P",      "PRO_NAL",    "PRO_POC",    "TV_P",       "TV_NAL",    "TV_POC",      "TO_P",
    "TO_NAL",     "TO_DUVOD",   "ZAL_DRUH",   "ZAL_P",      "ZAL_DR",    "ZAL_DR_P",    "DR_ZKR",
    "DR_KOD",     "DR_PUVOD",   "ZAST",       "VYSKA",      "TLOUSTKA",  "BON_A",       "BON_R",
    "GEN_KLAS",   "VYB_STR",    "DR_ZAS_HA",  "DR_ZAS_CEL", "DR_KVAL",   "IMISE",       "HMOT",
    "DR_TV",      "DR_TO",      "POSKOZ_D",   "POSKOZ_R",   "PROC_SOUS", "BZL",         "BZL_P0",
    "BZL_V",      "BZL_P",      "BZL_VYUZ",   "JP",         "JP_PUPFL",  "JP_P0",       "JP_V",
    "JP_P",       "DRUH_POZ",   "JP_VYUZ",    "JP_DRUH",    "BZL_DRUH",  "DR_TVYB",     "TO_ZPUSOB",
    "TVYB_P",     "TVYB_NAL",   "ETAT_TVYB",  "LHP_Z_OD",   "LHP_Z_DO",  "LHP_Z_TAX",   "LHP_TAX",
    "TEZ_PROC",   "NOR_PAS",    "LHC_PN_PRO", "LHC_IND",    "LHC_MAX",   "KAT_PAR_KOD", "PROC_HS",
    "LHC_LIC",    "LHP_Z_LIC",  "M_TEZ_PROC", "ODVOZ_TEZ",  "OLH_LIC",   "MVYCH_DO40",  "DR_ZAS_TAB",
};

// ---- The data reader ----

RUXA_DEFINE_CLASS(TPrenasecZeStandarduData, TOwnerEntity, kUnit)

void TPrenasecZeStandarduData::DeclareProperties(ClassBuilder& b) {
    using T = TPrenasecZeStandarduData;
    b.String("OddelovacPropert", &T::GetOddelovacPropert).NotStored();
    b.String("OddelovacMeziNasobnymiHodnotami", &T::GetOddelovacMeziNasobnymiHodnotami).NotStored();
    b.Integer("PocetHodnotHlavicky", &T::PocetHodnotHlavicky).NotStored();
    b.Integer("PocetDatovychRadku", &T::PocetDatovychRadku).NotStored();
    b.Integer("CisloNactenehoRadku", &T::CisloNactenehoRadku).NotStored();
    b.Object("NosicHlavicka", &T::GetNosicHlavicka).NotStored();
    b.String("CtenyStr", &T::CtenyStr).NotStored();
    b.Integer("SeekRadku", &T::GetSeekRadku32).NotStored();
    b.Bool("cistJenPoODD", &T::cistJenPoODD).NotStored();
    b.Bool("konecJenDleRadku", &T::konecJenDleRadku).NotStored();
    b.Bool("Konec", &T::Konec).NotStored();
    b.Integer("CisloOddeleni", &T::CisloOddeleni).NotStored();
}

TPrenasecZeStandarduData::TPrenasecZeStandarduData() {
    slots_.fill(-1);
}

TPrenasecZeStandarduData::TPrenasecZeStandarduData(const std::string& fileName) : TPrenasecZeStandarduData() {
    openFile(fileName);
}

TPrenasecZeStandarduData::~TPrenasecZeStandarduData() {
    if (file_) std::fclose(file_);
}

TStringListElement* TPrenasecZeStandarduData::GetNosicHlavicka() {
    return headerList(*this, list_);
}

void TPrenasecZeStandarduData::openFile(const std::string& fileName) {
    fileName_ = fileName;
    SetName(extractFileName(toNativeSeparators(fileName)));
    PocetHodnotHlavicky = 0;
    PocetDatovychRadku = -1;
    fault_ = ExchangeHeaderFault::Missing;
    auto resolved = resolvePath(fileName);
    if (!resolved) return;
    fault_ = ExchangeHeaderFault::Unreadable;
    file_ = openFileForRead(*resolved, openError_);
    if (!file_) return;
    struct stat st {};
    if (fstat(fileno(file_), &st) != 0) {
        openError_ = errno;
        std::fclose(file_);
        file_ = nullptr;
        return;
    }
    fileSize_ = static_cast<int64_t>(st.st_size);
    buffer_.resize(kExchangeBlockSize);
    errno = 0;
    ReadBlock();
    if (std::ferror(file_)) { // a folder of the name, or a read that failed
        openError_ = errno ? errno : EIO;
        return;
    }
    // While the header is read only the end of the file ends it.
    PocetDatovychRadku = INT32_MAX;
    readingHeader_ = true;
    headerRead_ = readHeader();
    readingHeader_ = false;
    if (!headerRead_) {
        PocetHodnotHlavicky = 0;
        PocetDatovychRadku = -1;
    }
}

bool TPrenasecZeStandarduData::readHeader() {
    // A header cut short (or without its separators) leaves the reader without columns; so does
    // one without columns, whose records would consume no byte, and one whose record count cannot
    // be read.
    fault_ = ExchangeHeaderFault::Cut;
    std::string line1, line2, line3;
    ReadLine(line1);
    if (line1.empty()) return false;
    ReadLine(line2);
    if (line2.empty() || Konec()) return false;
    separator_ = line1[0];
    multiSeparator_ = line2[0];
    ReadLine(line3);
    int32_t n = 0;
    const Count columns = headerCount(line3, n);
    faultyLine_ = line3;
    announcedColumns_ = n;
    // A count above the bound is refused before anything is kept of the columns, however many
    // names follow.
    if (columns == Count::Read && n > kExchangeMaxColumns) {
        fault_ = ExchangeHeaderFault::TooManyColumns;
        return false;
    }
    if (columns != Count::Read || n <= 0) {
        fault_ = columns == Count::Negative   ? ExchangeHeaderFault::ColumnCountNegative
                 : columns == Count::TooLarge ? ExchangeHeaderFault::ColumnCountTooLarge
                                              : ExchangeHeaderFault::NoColumns;
        return false;
    }
    // Each column name takes a line of its own, CR LF at least: a count that the rest of the file
    // cannot hold is refused before the names are read.
    if (int64_t{n} * 2 > fileSize_ - ReadPosition()) {
        fault_ = ExchangeHeaderFault::ColumnsBeyondFile;
        return false;
    }
    std::vector<std::string> names;
    for (int32_t i = 0; i < n; ++i) {
        if (Konec()) return false;
        std::string name;
        ReadLine(name);
        names.push_back(upperCase(cp1250ToUtf8(name)));
    }
    if (Konec()) return false;
    std::string count;
    ReadLine(count);
    CtenyStr = count;
    int32_t records = 0;
    if (const Count read = headerCount(count, records); read != Count::Read) {
        fault_ = read == Count::Negative   ? ExchangeHeaderFault::RecordCountNegative
                 : read == Count::TooLarge ? ExchangeHeaderFault::RecordCountTooLarge
                                           : ExchangeHeaderFault::RecordCountUnreadable;
        faultyLine_ = count;
        return false;
    }
    TStringListElement* list = GetNosicHlavicka();
    for (const std::string& name : names) items_.push_back(list->AddNameValue(name, ""));
    values_.assign(names.size(), std::string());
    PocetHodnotHlavicky = n;
    PocetDatovychRadku = records;
    fault_ = ExchangeHeaderFault::None;
    for (int s = 0; s < kExchangeKnownColumns; ++s)
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == kExchangeColumnNames[static_cast<size_t>(s)]) {
                slots_[static_cast<size_t>(s)] = static_cast<int32_t>(i);
                break;
            }
    oddColumn_ = slots_[7];
    CisloNactenehoRadku = 0;
    return true;
}

std::string TPrenasecZeStandarduData::OpenFailure() const {
    return fault_ == ExchangeHeaderFault::Unreadable ? systemErrorReason(openError_) : std::string();
}

void TPrenasecZeStandarduData::ReadBlock() {
    blockStart_ = filePos_;
    bufferIndex_ = 0;
    blockCount_ = 0;
    if (!file_) return;
    if (fseeko(file_, static_cast<off_t>(filePos_), SEEK_SET) != 0) return;
    blockCount_ = static_cast<int32_t>(std::fread(buffer_.data(), 1, buffer_.size(), file_));
    filePos_ += blockCount_;
}

bool TPrenasecZeStandarduData::SetFilePosition(int64_t offset, int32_t line) {
    if (!file_) return false;
    filePos_ = offset;
    line_ = line > 0 ? line : 1;
    return true;
}

void TPrenasecZeStandarduData::SetFilePositionToEnd() {
    filePos_ = fileSize_;
}

char TPrenasecZeStandarduData::ReadChar() {
    if (bufferIndex_ >= blockCount_ && blockCount_ == kExchangeBlockSize) ReadBlock();
    if (bufferIndex_ >= blockCount_) {
        ++bufferIndex_; // past the end: the read position goes on growing
        return ' ';
    }
    const char c = buffer_[static_cast<size_t>(bufferIndex_++)];
    if (c == '\n') ++line_;
    return c;
}

bool TPrenasecZeStandarduData::Konec() const {
    // Without columns a record would consume nothing: whatever the owner set, there is none.
    if (!headerRead_ && !readingHeader_) return true;
    if (CisloNactenehoRadku > PocetDatovychRadku) return true;
    // The record count alone would run on past a file that holds fewer records than it
    // announces; the end of the file ends the data in both modes.
    return ReadPosition() > fileSize_;
}

void TPrenasecZeStandarduData::ReadLine(std::string& text) {
    text.clear();
    while (!Konec()) {
        const char c = ReadChar();
        if (ReadPosition() > fileSize_) break;
        if (c == '\r') {
            const char next = ReadChar();
            if (next == '\n') break;
            continue; // a CR without its LF goes with the character behind it
        }
        text.push_back(c);
    }
    CtenyStr = text;
}

bool TPrenasecZeStandarduData::dataFollows() {
    // Read aside: every block is read from its own position, so the file's place does not matter.
    std::vector<char> chunk(4096);
    for (int64_t at = ReadPosition(); file_ && at < fileSize_;) {
        if (fseeko(file_, static_cast<off_t>(at), SEEK_SET) != 0) return false;
        const size_t got = std::fread(chunk.data(), 1, chunk.size(), file_);
        if (got == 0) return false;
        for (size_t i = 0; i < got; ++i)
            if (chunk[i] != '\r' && chunk[i] != '\n' && chunk[i] != kEndOfText) return true;
        at += static_cast<int64_t>(got);
    }
    return false;
}

void TPrenasecZeStandarduData::Next() {
    seekRadku_ = ReadPosition();
    recordLine_ = line_;
    ++CisloNactenehoRadku;
    if (Konec()) {
        endOfRecords({});
        // The header's record count ends the data: records behind it are told, once per reader.
        if (!toldBeyondCount_ && headerRead_ && CisloNactenehoRadku == PocetDatovychRadku + 1 &&
            ReadPosition() <= fileSize_ && dataFollows()) {
            toldBeyondCount_ = true;
            loadMessages().addLead(import_messages::RecordsBeyondCount(shortName(), PocetDatovychRadku));
        }
        return;
    }
    const int32_t n = static_cast<int32_t>(values_.size());
    bool any = false; // something other than line ends and end-of-text marks was read
    // The fast scan keeps only the values up to ODD; the later ones are still read by the value
    // rules (a value may run over a line end), so that the next record starts where it does.
    const int32_t kept = cistJenPoODD && oddColumn_ >= 0 ? oddColumn_ : n - 1;
    std::string skipped;
    for (int32_t i = 0; i < n; ++i) {
        std::string& v = i <= kept ? values_[static_cast<size_t>(i)] : skipped;
        v.clear();
        bool byCR = false;
        bool byEnd = false;
        bool tooLong = false; // the value goes on past the longest that is kept
        const int32_t valueLine = line_;
        for (;;) {
            if (bufferIndex_ >= blockCount_ && blockCount_ == kExchangeBlockSize) ReadBlock();
            if (bufferIndex_ >= blockCount_) {
                byEnd = true;
                break;
            }
            const char c = buffer_[static_cast<size_t>(bufferIndex_++)];
            if (c == separator_) {
                any = true;
                break;
            }
            if (c == '\r') {
                if (i == n - 1) {
                    any = byCR = true;
                    break;
                }
                continue;
            }
            if (c == '\n') {
                ++line_;
                continue;
            }
            if (c != kEndOfText) any = true;
            // Of a longer value the first characters are kept and the rest up to its separator
            // is passed over, so that the later values keep their columns.
            if (v.size() < static_cast<size_t>(kExchangeMaxValue))
                v.push_back(c);
            else
                tooLong = true;
        }
        if (byEnd) {
            if (!any) {
                // Only line ends (and the end-of-text mark that DOS editors leave) before the end
                // of the file: there is no further record, though the header may announce more.
                const int32_t held = CisloNactenehoRadku - 1;
                endOfRecords(held < PocetDatovychRadku
                                 ? import_messages::FewerRecordsThanAnnounced(held, PocetDatovychRadku)
                                 : std::string());
                ++bufferIndex_;
                return;
            }
            // The file ends inside the record: before its last value the record is cut, inside
            // it (or just behind the separator before it) it may be.
            if (i < n - 1)
                endWithUnusedRecord(import_messages::CutLastRecord(recordLine_, i + (v.empty() ? 0 : 1), n));
            else
                endWithUnusedRecord(import_messages::LastRecordWithoutLineEnd(recordLine_));
            return;
        }
        if (tooLong && toldLong_.insert({seekRadku_, i}).second)
            loadMessages().add(NoteKind::ValueCut,
                               import_messages::ValueTooLong(shortName(), valueLine,
                                                             cp1250ToUtf8(GetNosicHlavicka()->GetItemName(i)),
                                                             kExchangeMaxValue));
        if (i <= kept) items_[static_cast<size_t>(i)]->SetAsString(v);
        if (byCR) {
            if (atEndOfFile()) break;
            ReadChar(); // the LF behind the CR
            return;
        }
    }
    // A record whose last value its separator ends is whole only when its line end follows: at
    // the end of the file (end-of-text marks aside) it may be cut like any other, and a value
    // behind it on its line is one the header has no column for.
    if (atEndOfFile() || (buffer_[static_cast<size_t>(bufferIndex_)] == kEndOfText && !dataFollows())) {
        endWithUnusedRecord(import_messages::LastRecordWithoutLineEnd(recordLine_));
        return;
    }
    const char behind = buffer_[static_cast<size_t>(bufferIndex_)];
    if (behind != '\r' && behind != '\n' && behind != kEndOfText)
        endWithUnusedRecord(import_messages::MoreValuesThanColumns(recordLine_, n));
}

bool TPrenasecZeStandarduData::atEndOfFile() {
    if (bufferIndex_ >= blockCount_ && blockCount_ == kExchangeBlockSize) ReadBlock();
    return bufferIndex_ >= blockCount_;
}

void TPrenasecZeStandarduData::endOfRecords(const std::string& what) {
    // The index comes to the end first, and the walk reads the same records again.
    if (endMet_) return;
    endMet_ = true;
    notWhole_ = what;
}

std::string TPrenasecZeStandarduData::NotWhole() const {
    if (fault_ == ExchangeHeaderFault::Cut && fileSize_ == 0) return import_messages::FileEmpty();
    if (std::string header = headerFaultReason(*this); !header.empty()) return header;
    return notWhole_;
}

void TPrenasecZeStandarduData::endWithUnusedRecord(const std::string& what) {
    endOfRecords(what);
    // Past the end, so that the reader is at its end and the record is not used.
    SetFilePositionToEnd();
    ReadBlock();
    ++bufferIndex_;
}

std::string TPrenasecZeStandarduData::shortName() const {
    return extractFileName(toNativeSeparators(fileName_));
}

int32_t TPrenasecZeStandarduData::CisloOddeleni() const {
    if (Konec()) return 32000;
    std::string v;
    GetValue(7, v);
    int32_t n = 0;
    return ParseExchangeInteger(v, n) ? n : 0;
}

void TPrenasecZeStandarduData::GetValue(int slot, std::string& text) const {
    text.clear();
    if (slot < 0 || slot >= kExchangeKnownColumns) return;
    const int32_t i = slots_[static_cast<size_t>(slot)];
    if (i >= 0) text = values_[static_cast<size_t>(i)];
}

std::string TPrenasecZeStandarduData::GetValueText(int slot) const {
    std::string v;
    GetValue(slot, v);
    return cp1250ToUtf8(v);
}

std::string LoadStandardOwners(const std::string& fileName, TLesniMnozina& owners) {
    TPrenasecZeStandarduData reader(fileName);
    if (std::string reason = reader.OpenFailure(); !reason.empty()) return reason;
    const int32_t n = reader.PocetHodnotHlavicky;
    TStringListElement* list = reader.GetNosicHlavicka();
    while (!reader.Konec()) {
        reader.Next();
        if (reader.Konec()) break;
        owners.SetNovyPrvekVzdy(std::to_string(reader.CisloNactenehoRadku));
        TElement* e = owners.AktualniPrvek();
        if (!e) continue;
        for (int32_t i = 0; i < n; ++i) {
            const std::string name = list->GetItemName(i) + "_C";
            if (e->HasProperty(name)) e->SetPropertyAsString(name, ExchangeLettersToUtf8(reader.ValueAt(i)));
        }
    }
    if (std::string what = reader.NotWhole(); !what.empty()) throw EConvertError(what);
    return {};
}

void ChooseStandardDirectory(std::string& directory) {
    // qev.ini of the program (or of the user, where the program keeps it).
    const std::string iniPath = qevIniPathForRead();
    std::string start;
    {
        IniFile ini(iniPath);
        start = ini.readString("DATABASE", "IS_HUL", "C:\\");
    }
    if (!directoryExists(start)) start = "C:\\";
    const std::string chosen =
        ChoosePlainDirectory(localStartFolder(start), import_messages::ExchangeFolderPrompt(), "*.FST", 0);
    if (chosen.empty() || chosen == kNothingChosen) {
        directory = kNothingChosen;
        return;
    }
    directory = chosen;
    IniFile ini(qevIniPathForWrite());
    ini.writeString("DATABASE", "IS_HUL", directory);
}

} // namespace ruxa
