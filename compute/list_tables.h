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
#include <vector>

#include "platform/table_data.h"

namespace ruxa {

namespace db {
class Table;
}
class FieldLookup;
class TFVypoc;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TEtaz;

// One list table in the working folder.
class ListTableFile {
public:
    ListTableFile(std::string file, std::vector<FieldDef> fields, int keyFieldCount, bool exclusive);
    ~ListTableFile();
    // Deletes the old table, creates it anew and opens it for appending.
    void Create();
    db::Table& Table() { return *table_; }
    // The fields of the open table by name, found once each; made with the table by Create() and
    // dropped with it.
    FieldLookup& Fields() { return *lookup_; }
    bool Open() const { return table_ != nullptr; }
    // Closes it; a keyed table gets its key order, a duplicate key is added to `duplicates`.
    void Finish(std::vector<std::string>& duplicates);
    const std::string& File() const { return file_; }

private:
    std::string file_;
    std::vector<FieldDef> fields_;
    int keyFieldCount_;
    bool exclusive_;
    std::unique_ptr<db::Table> table_;
    std::unique_ptr<FieldLookup> lookup_;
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

// The duplicate keys of the list tables, told once per run.
void ReportListDuplicates(std::vector<std::string>& duplicates);

} // namespace ruxa
