#pragma once
// The reader of the 160-character plan records: one text file of fixed-width records, one record
// a line, read record by record with its 65 fields D1..D65 as texts; beside it the optional
// description file ".tlh" of the stand texts, read in step with the sub-compartments. A file
// name holding ".DBF" is read as a dBase table with the fields D1..D65 instead.
// A text file's records are given compartment by compartment, in the order in which each
// compartment first comes: the records of a compartment that comes again further on (1, 2, 1)
// follow its first ones, so that it loads once; each keeps the description record it has in the
// order of the file. A dBase table is read in its own order.
// Failures are messages collected for the load (loadMessages); the reader then stands at its
// end and stays usable for another file. Record texts are cp1250 on disk and UTF-8 here.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/element.h"

namespace ruxa {

namespace db {
class Table;
}

class TUnivStareLHP : public TOwnerEntity {
    RUXA_CLASS(TUnivStareLHP)
    TUnivStareLHP();
    ~TUnivStareLHP() override;

    static constexpr int kFieldCount = 65;
    static constexpr int kRecordLength = 160;
    static constexpr int kDescriptionLines = 9;
    static constexpr int kDescriptionRecord = 801; // nine texts of a length byte and 88 characters

    // Opens the file named by FileName (a data file or a dBase table) and reads the first record.
    void Open();
    // Back to the first record, re-reading the data file and the description file from the start.
    void First();
    // The next record; at the end of the file the end flag is set and the last record stays.
    void Next();
    // The end of the data: the end flag, or the table's end.
    bool Eof() const;
    // Closes the data file and the description file (the forest unit does after indexing).
    void Close();
    // Moves to the first record of the compartment (the number of D7) in a text file; false when
    // it has none there (or a table is read), the reader then unmoved.
    bool SeekCompartment(int32_t number);

    // Field n (1..65) of the current record; empty outside 1..65.
    std::string Field(int n) const;
    template <int N> std::string GetD() const { return Field(N); }
    // Start (1-based) and length of field n in a record line.
    static int FieldStart(int n);
    static int FieldLength(int n);

    // The description file's name for a data file: beside it, the file name's part before its
    // first dot, the two characters after that dot, ".tlh".
    static std::string DescriptionFileName(const std::string& dataFile);
    // The description record of the current sub-compartment (nil when the file is absent or has
    // no record for it).
    const std::array<std::string, kDescriptionLines>* CurrentDescription() const {
        return hasDescription_ ? &description_ : nullptr;
    }
    // A number that grows with every step of Next (for the loaders' progress check).
    long Position() const;
    // The records before the current one since the first (all of them at the end).
    long RecordsPassed() const { return taken_ - (Eof() ? 0 : 1); }
    // The line of the current record in its file (1-based; a table's record number); the file's
    // name without its folder.
    long RecordLine() const;
    std::string ShortFileName() const;
    // Whether the data file (or table) could be opened.
    bool IsOpen() const { return textOpen_ || table_ != nullptr; }
    // What is wrong with a text file that opened and does not read whole: it holds no record, its
    // last line ends short of a record without its line end, or a line holds more than a record
    // (a line end lost: the records after it on the line would not be read); empty otherwise.
    std::string NotWhole() const;
    // True while a dBase table is read.
    bool ReadsTable() const { return table_ != nullptr; }

    std::string FileName;

private:
    bool openTextFile();
    void tellCannotOpen();
    void openDescriptionFile();
    void readDescriptionRecord(int64_t index);
    // Tells, once per file, a record whose compartment number has no digit; false when the line is
    // a last one cut too short to name its compartment, and so is no record.
    bool checkRecord(const std::string& line, size_t lineIndex);
    // The records of the text file in the order given (lines, with their description records),
    // and where each compartment's records begin in it.
    void orderRecords();
    void makeCurrent(size_t at);

    std::unique_ptr<db::Table> table_;
    // The text file: its raw lines (cp1250) and the position of the next line to read.
    bool textOpen_ = false;
    std::vector<std::string> lines_;
    bool lastLineCut_ = false;     // the file ends without the line end of its last line
    bool lastLineDropped_ = false; // ... and is too short to be a record
    size_t longLine_ = 0;          // the first line longer than a record (from 1), 0: none
    size_t longLength_ = 0;        // ... its length without trailing blanks
    struct Record {
        size_t line;
        int64_t description; // the index of its description record, -1 before the first
    };
    std::vector<Record> order_;
    std::map<int32_t, size_t> compartmentStart_;
    size_t next_ = 0;        // the place in order_ of the next record
    size_t currentLine_ = 0; // the line index of the current record
    std::string record_;     // the current record, raw bytes
    bool end_ = false;
    // The description file.
    std::string descriptionName_;
    bool descriptionOpen_ = false;
    std::string descriptionBytes_;
    std::array<std::string, kDescriptionLines> description_;
    bool hasDescription_ = false;
    int64_t shownDescription_ = -1; // the description record in description_
    std::set<std::string> told_;    // files already reported, with the fault
    long taken_ = 0;                // the records that became current since the first
};

} // namespace ruxa
