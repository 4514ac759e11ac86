#pragma once
// The readers of the exchange-standard files (".FST"): the buffered reader of the data files
// (PP, BZL, JP, LHC, Maj), whose header names the columns, and the reader of the code-list files;
// the loaders of a code-list file and of the owners file into code-list sets, and the choice of the
// standard folder. The readers keep the bytes of the file as they stand (the importer converts);
// the column names are cp1250 read and upper-cased. A missing or unreadable file, a cut header, a
// header without columns or with more than kExchangeMaxColumns, or with a record count that cannot
// be read gives a reader without columns that is at its end: no reader throws, except the
// code-list reader on a count line that is no number, a header without columns or with more than
// kExchangeMaxColumns, or one that ends before its columns (EConvertError). A last record that
// the file ends without its CR LF is not used, and the reader says so, with a header that does not
// read and fewer records than announced, as the file not read whole (NotWhole): its owner tells it.
// What else the readers tell goes to the loaders' collection (loadMessages).

#include <array>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/element.h"
#include "sources/exchange_standard_walk.h"

namespace ruxa {

class TStringListElement;
class TStringElement;
class TLesniMnozina;

inline constexpr int kExchangeKnownColumns = 119;
inline constexpr int kExchangeMaxValue = 2000;
inline constexpr int kExchangeBlockSize = 40000;
// The most columns a data file may announce: the standard knows 119, and each column costs the
// reader memory before a record is read.
inline constexpr int32_t kExchangeMaxColumns = 1000;
// An integer as the standard writes it: leading blanks, an optional sign, digits to the end;
// false for any other text and for a number that does not fit.
bool ParseExchangeInteger(std::string_view text, int32_t& value);
// The same telling the two apart: a text of that form whose number does not fit is out of range.
enum class ExchangeInteger { Integer, NotInteger, OutOfRange };
ExchangeInteger ReadExchangeInteger(std::string_view text, int32_t& value);
// A text of the standard's files (cp852 bytes read as cp1250) as UTF-8 with its Czech letters in place.
std::string ExchangeLettersToUtf8(const std::string& bytes);
// The names of the known column slots, by slot number.
extern const std::array<const char*, kExchangeKnownColumns> kExchangeColumnNames;

// Why a data file's header gave no columns.
enum class ExchangeHeaderFault {
    None,
    Missing,               // no such file
    Unreadable,            // the file cannot be opened or read
    Cut,                   // empty, cut short, or its lines do not end with CR LF
    NoColumns,             // the column count is 0, or holds no digit
    ColumnCountNegative,   // a minus sign stands before the column count's digits
    ColumnCountTooLarge,   // the column count's digits do not fit an integer
    TooManyColumns,        // the column count is above kExchangeMaxColumns
    ColumnsBeyondFile,     // the rest of the file cannot hold as many column names
    RecordCountUnreadable, // the record count holds no digit
    RecordCountTooLarge,   // the record count's digits do not fit an integer
    RecordCountNegative    // a minus sign stands before the record count's digits
};

class TPrenasecZeStandarduData : public TOwnerEntity, public ExchangeDataFile {
    RUXA_CLASS(TPrenasecZeStandarduData)
    TPrenasecZeStandarduData();
    explicit TPrenasecZeStandarduData(const std::string& fileName);
    ~TPrenasecZeStandarduData() override;

    // The header's list of columns: one item per column, named upper-cased, holding its value in
    // the current record. A child of the reader, made on first use.
    TStringListElement* GetNosicHlavicka();

    void Next() override;
    bool Konec() const override;
    int32_t CisloOddeleni() const override;
    int64_t SeekRadku() const override { return seekRadku_; }
    int32_t GetSeekRadku32() const { return static_cast<int32_t>(seekRadku_); } // the published form
    int32_t LineOfRecord() const override { return recordLine_; }
    int32_t GetCisloNactenehoRadku() const override { return CisloNactenehoRadku; }
    void SetCisloNactenehoRadku(int32_t value) override { CisloNactenehoRadku = value; }
    int32_t GetPocetDatovychRadku() const override { return PocetDatovychRadku; }
    void SetFastScan(bool on) override { cistJenPoODD = konecJenDleRadku = on; }
    bool SetFilePosition(int64_t offset, int32_t line) override;
    void SetFilePositionToEnd() override;
    void ReadBlock() override;
    std::string GetValueText(int slot) const override;

    // The value of a known column (raw bytes); empty when the file lacks it.
    void GetValue(int slot, std::string& text) const;
    const std::string& ValueAt(int column) const { return values_[static_cast<size_t>(column)]; }
    int32_t SlotIndex(int slot) const { return slots_[static_cast<size_t>(slot)]; }
    // A header line (without its CR LF), and one character (a blank past the end of the file).
    void ReadLine(std::string& text);
    char ReadChar();
    int64_t ReadPosition() const { return blockStart_ + bufferIndex_; }
    int64_t FileSize() const { return fileSize_; }
    const std::string& FileName() const { return fileName_; }
    // The file was opened and its header read; else why not, with the count line that failed.
    bool HeaderRead() const { return headerRead_; }
    ExchangeHeaderFault HeaderFault() const { return fault_; }
    std::string NotWhole() const override;
    std::string OpenFailure() const override;
    const std::string& FaultyCountLine() const { return faultyLine_; }
    int64_t AnnouncedColumns() const { return announcedColumns_; }

    std::string GetOddelovacPropert() const { return std::string(1, separator_); }
    std::string GetOddelovacMeziNasobnymiHodnotami() const { return std::string(1, multiSeparator_); }

    int32_t PocetHodnotHlavicky = 0;
    int32_t PocetDatovychRadku = -1;
    int32_t CisloNactenehoRadku = 0;
    std::string CtenyStr;
    bool cistJenPoODD = false;
    bool konecJenDleRadku = false;

private:
    void openFile(const std::string& fileName);
    bool readHeader();
    // Whether anything but line ends and end-of-text marks follows the read position.
    bool dataFollows();
    // Whether the read position is at the end of the file (the next block read when due).
    bool atEndOfFile();
    // Notes why the record being read is not used (the file is not whole) and puts the reader at
    // its end.
    void endWithUnusedRecord(const std::string& what);
    // The reader comes to the end of its records: the first time, what is wrong with them (empty
    // when nothing is) is kept for NotWhole.
    void endOfRecords(const std::string& what);
    std::string shortName() const; // the file's name without its folder

    std::string fileName_;
    std::FILE* file_ = nullptr;
    int openError_ = 0; // why the file did not open or read
    int64_t fileSize_ = 0;
    int64_t filePos_ = 0; // where the next block is read from
    std::vector<char> buffer_;
    int64_t blockStart_ = 0;
    int32_t bufferIndex_ = 0;
    int32_t blockCount_ = 0;
    int64_t seekRadku_ = 0;
    int32_t line_ = 1; // the line of the read position
    int32_t recordLine_ = 0;
    char separator_ = ';';
    char multiSeparator_ = '$';
    int32_t oddColumn_ = -1;
    bool headerRead_ = false;
    bool readingHeader_ = false;
    bool toldBeyondCount_ = false;
    bool endMet_ = false;                            // the reader came to the end of its records once
    std::string notWhole_;                           // what was wrong with the records then
    std::set<std::pair<int64_t, int32_t>> toldLong_; // the values told too long: record offset, column
    int64_t announcedColumns_ = 0;
    ExchangeHeaderFault fault_ = ExchangeHeaderFault::Missing;
    std::string faultyLine_;
    std::array<int32_t, kExchangeKnownColumns> slots_{};
    std::vector<std::string> values_;
    std::vector<TStringElement*> items_; // held by the header list
    int32_t list_ = 0;                   // handle of the header list
};

class TPrenasecZeStandarduCiselnik : public TOwnerEntity {
    RUXA_CLASS(TPrenasecZeStandarduCiselnik)
    TPrenasecZeStandarduCiselnik();
    // Throws EConvertError when a count line is no number, or the column count is not from 1 to
    // kExchangeMaxColumns, or the header ends before its column names.
    explicit TPrenasecZeStandarduCiselnik(const std::string& fileName);

    TStringListElement* GetNosicHlavicka();
    void Next();
    bool GetKonec() const { return CisloNactenehoRadku > PocetDatovychRadku || ended_; }
    // The system's reason when the file is there and could not be opened or read; empty when it
    // was read or is missing.
    const std::string& OpenFailure() const { return openFailure_; }
    // What is wrong with a file that opened and did not read whole: it is empty, or it ended before
    // the records its header announces (known once the reader came to its end); empty otherwise.
    std::string NotWhole() const;

    std::string JmenoCiselniku;
    std::string OddelovacPropert;
    int32_t PocetHodnotHlavicky = 0;
    int32_t PocetDatovychRadku = -1;
    int32_t CisloNactenehoRadku = 0;
    std::string CtenyStr;
    std::string CtenyChar;

private:
    bool readLine(std::string& line);
    bool get(char& c);

    std::string text_;
    size_t pos_ = 0;
    std::string file_;   // the file's name without its folder
    int32_t line_ = 1;   // the line at `counted_`
    size_t counted_ = 0; // the place in the text up to which the lines were counted
    bool opened_ = false;
    bool ended_ = false; // the file ended inside the data
    int32_t list_ = 0;
    std::string openFailure_;
};

// Fills the set with one element per record of a code-list file, named by the record's number;
// each column sets the like-named property (cp852 letters). A missing file adds nothing; one that is
// there and does not open adds nothing either and gives the system's reason (else empty). One that
// is empty, whose header does not read or that ends before the records its header announces throws
// EConvertError with what is wrong.
std::string LoadStandardCodeList(const std::string& fileName, TLesniMnozina& set);
// The same over a data file for the owners: column X sets the property X + "_C". A file that does
// not open gives the reason; one that does not read whole (NotWhole) throws EConvertError with what
// is wrong.
std::string LoadStandardOwners(const std::string& fileName, TLesniMnozina& owners);
// Asks for the standard folder, starting at qev.ini [DATABASE] IS_HUL, and writes the choice
// back; "NicSeNevybralo" when nothing was chosen.
void ChooseStandardDirectory(std::string& directory);

} // namespace ruxa
