#pragma once
// The list tables of the run: one row per storey or species row that meets a list's condition.
// Each table is created empty before the walk, filled compartment by compartment and finished
// after it. A keyed table gets its primary index at the finish; when two rows have the same key,
// every row is kept, the table is left in key order without a unique index, and the run reports
// the duplicates once.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compute/result_table.h"
#include "platform/table_data.h"

namespace ruxa {

namespace db {
class TableStorage;
}
class TFVypoc;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TEtaz;
class LoadMessages;

// One list table in the working folder. Its rows are held in memory while the walk adds them and
// the table file is written once, at the finish.
class ListTableFile {
public:
    // A field of the row being added; values are converted to the field's type as the table layer
    // converts them (DbError when one cannot be).
    class Cell {
    public:
        void setString(std::string_view s) { owner_->set(index_, Value(std::string(s))); }
        void setInteger(int64_t v) { owner_->set(index_, Value(v)); }
        void setFloat(double v) { owner_->set(index_, Value(v)); }
        void setBoolean(bool v) { owner_->set(index_, Value(v)); }

    private:
        friend class ListTableFile;
        Cell(ListTableFile* owner, int index) : owner_(owner), index_(index) {}
        ListTableFile* owner_;
        int index_;
    };

    ListTableFile(std::string file, std::vector<FieldDef> fields, int keyFieldCount);
    ~ListTableFile();
    // Deletes the old table and creates it anew, empty; rows may be added until Finish().
    void Create();
    bool Open() const { return open_; }
    void append(); // a new row, every field empty
    void post() {} // the row stays as it is
    Cell operator[](std::string_view field);
    // Writes the table; a keyed table gets its key order, a duplicate key is added to `duplicates`.
    void Finish(std::vector<std::string>& duplicates);
    const std::string& File() const { return file_; }

private:
    void set(int index, const Value& v);
    // Replaces the file with `rows` (those `order` lists, in its order, when it is given).
    void write(std::vector<Record> rows, const std::vector<size_t>* order, int keyCount);
    std::string file_;
    std::vector<FieldDef> fields_;
    int keyFieldCount_;
    bool open_ = false;
    std::string path_; // the table file as located after its creation
    TableData schema_; // as the table layer reads the new file (its code page)
    std::vector<Record> rows_;
    FieldPositions positions_;
};

// One species row of TBZalDre.DB.
struct AfforestedSpecies {
    int Kod = 0;
    bool Jehl = false;
    double Hol = 0, Vyl = 0, Tez = 0, Cel = 0;
};

struct ListTableState {
    ListTableState();
    ~ListTableState();
    std::unique_ptr<ListTableFile> Tending, SoilImproving, Felling, FellingUnplaced, Afforestation, Phenotype;
    std::map<std::string, AfforestedSpecies> SpeciesAreas; // by translated abbreviation
    std::vector<std::string> Duplicates;                   // "TBGenKL.DB: key" once per key
};

// The note of a stand-group text after `marker` ("NMD:" or "DTO:") up to the other marker when
// that comes later; empty without the marker.
std::string NoteAfterMarker(const std::string& text, const std::string& marker, const std::string& other);

// The run's list-table state, created on first use.
ListTableState& ListState(TFVypoc& run);

// A whole number written as text (blanks around allowed), 0 when it is none.
int64_t ListNumber(const std::string& text);

// Every storey of the run's current compartment in set order; stands are skipped while the
// cancel flag is set, groups "Neu" (any case) unless `withNeu`.
void ForEachListStorey(TFVypoc& run, bool withNeu,
                       const std::function<void(TDilec&, TPorost&, TPorostniSkupina&, TEtaz&)>& visit);

// The duplicate keys of the list tables, one message among the run's.
void ReportListDuplicates(std::vector<std::string>& duplicates, LoadMessages& messages);

} // namespace ruxa
