#pragma once
// The reader of the 160-character plan records: one text file of fixed-width records, one record
// a line, read record by record with its 65 fields D1..D65 as texts; beside it the optional
// description file ".tlh" of the stand texts, read in step with the sub-compartments. A file
// name holding ".DBF" is read as a dBase table with the fields D1..D65 instead.
// Failures are messages collected for the load (loadMessages); the reader then stands at its
// end and stays usable for another file. Record texts are cp1250 on disk and UTF-8 here.

#include <array>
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
    // Whether the data file (or table) could be opened.
    bool IsOpen() const { return textOpen_ || table_ != nullptr; }
    // True while a dBase table is read.
    bool ReadsTable() const { return table_ != nullptr; }

    std::string FileName;

private:
    bool openTextFile();
    void tellCannotOpen();
    void openDescriptionFile();
    void readDescriptionRecord();
    // Tells, once per file, a last line that the file cut short and a record whose compartment
    // number has no digit; false when the line is too short to name its compartment, and so is
    // no record.
    bool checkRecord(const std::string& line, size_t lineIndex);

    std::unique_ptr<db::Table> table_;
    // The text file: its raw lines (cp1250) and the position of the next line to read.
    bool textOpen_ = false;
    std::vector<std::string> lines_;
    bool lastLineCut_ = false; // the file ends without the line end of its last line
    size_t nextLine_ = 0;
    std::string record_; // the current record, raw bytes
    bool end_ = false;
    // The description file.
    std::string descriptionName_;
    bool descriptionOpen_ = false;
    std::string descriptionBytes_;
    size_t nextDescription_ = 0;
    std::array<std::string, kDescriptionLines> description_;
    bool hasDescription_ = false;
    std::set<std::string> told_; // files already reported, with the fault
    int lastKey_ = -1;
    long taken_ = 0; // the records that became current since the first
};

} // namespace ruxa
