#pragma once
// The in-memory file shared by every cursor over one table, and its sorted orders (internal to
// platform/db).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/db.h"
#include "platform/db/order_tree.h"
#include "platform/file_lock.h"

namespace ruxa::db {

struct Table::Order {
    std::vector<int> fields; // empty with `stored`: the stored order
    bool caseInsensitive = false;
    bool stored = false;
    OrderTree rows; // row ids in order

    // The runs of equal values of the first field, for an order whose first field holds numbers
    // only (and Null): the value of each run and its first position. A walk over master-detail
    // links asks for the run of one value again and again; the runs find it by a search over plain
    // numbers instead of a search over the records. They are made for one version of the file,
    // and only after that version has been searched often enough to pay for the scan; a file
    // being changed keeps the logarithmic search.
    struct Runs {
        uint64_t version = 0; // of the file they, or the count of searches, belong to
        size_t searches = 0;  // at that version, before they are made
        bool made = false, usable = false;
        std::vector<double> values;
        std::vector<int> starts;
        // For runs of whole numbers close together (as links by ID are): by value - denseMin, the
        // index of the first run whose value is not less; empty when the values are too far apart.
        std::vector<int> dense;
        double denseMin = 0;
    };
    mutable Runs runs;
};

struct Table::File {
    std::string path; // as located; empty for query results
    std::string name; // for messages
    std::shared_ptr<TableStorage> storage;
    TableData meta;                             // fields, key and header data; records live in `rows`
    RecordStore rows;                           // by row id
    std::vector<std::unique_ptr<Order>> orders; // orders[0]: primary key order or stored order
    uint64_t version = 1;
    bool dirty = false;
    bool readOnlyData = false;
    const TextCollation* collation = nullptr; // of text keys; null: the Czech collation
    std::string readOnlyReason;               // why the storage refuses to write the table
    int users = 0;
    bool exclusive = false;
    std::string key;   // of the table of open files
    std::string stamp; // the storage's stamp of the file as loaded or last written
    // The last save failed with its files left for the next open to put in place: the changes
    // are on disk, and `stamp` is the stamp the file has once they are.
    bool changesKept = false;
    // What the file holds as this program last read or wrote it, so that the changes made since
    // can be undone (revertToStored): the ids below `storedIds` were its records then; `stored`
    // keeps, once each, those of them changed or removed since (`storedAt`: id to its place in
    // `stored`), and `storedOrder` the stored order of a table without a key. A failed write whose
    // files the next open puts in place counts as written.
    size_t storedIds = 0;
    RecordStore stored;
    std::unordered_map<int, int> storedAt;
    std::vector<int> storedOrder;
    bool changedSinceStored = false;
    void keepStored(int row); // before a change of `row` (-1: a new record)
    void markStored();        // memory holds what the file does
    // Undoes every change since the file was last read or written, in every order; false when
    // there was none.
    bool revertToStored();
    // Cursors that have not yet followed a master's move and whose rows depend on this file: they
    // catch up before it changes (beforeChange), as they would have followed before the change.
    std::vector<Table*> staleCursors;
    void beforeChange();

    // Records already in key order (as a keyed table is stored) are not sorted again.
    File(std::string p, std::string n, std::shared_ptr<TableStorage> s, PackedTable data,
         const TextCollation* textOrder = nullptr);

    int keyCount() const { return meta.keyFieldCount; }
    // The position of a field by name, as TableData::fieldIndex finds it (case-insensitive, the
    // first of names that compare equal), through an index of the names. The fields of an open
    // file never change (a table whose columns change is closed and read anew into a new File), so
    // the index is made once, with the file.
    int fieldIndex(std::string_view name) const {
        auto it = fieldByName_.find(name);
        return it == fieldByName_.end() ? -1 : it->second;
    }
    Order& orderFor(const std::vector<int>& fields, bool caseInsensitive);
    // Row comparison within an order: its fields, then the primary key, then the row id.
    int compareRows(const Order& o, int a, int b) const;
    int compareKey(const Order& o, int row, const Value* key, size_t n) const; // the first n fields
    int compareKey(const Order& o, int row, const std::vector<Value>& key) const {
        return compareKey(o, row, key.data(), key.size());
    }
    int lowerBound(const Order& o, const Value* key, size_t n) const;
    int lowerBound(const Order& o, const std::vector<Value>& key) const {
        return lowerBound(o, key.data(), key.size());
    }
    int upperBound(const Order& o, const std::vector<Value>& key) const;
    // Both at once: [lowerBound, max(lowerBound, upperBound)) of one key.
    void equalRange(const Order& o, const std::vector<Value>& key, int& lo, int& hi) const;
    // The positions [lo, hi) where the first field equals `key`, through the order's runs; false
    // when the order has none usable (the caller searches the records).
    bool firstFieldRun(const Order& o, const Value& key, int& lo, int& hi) const;
    int positionOf(const Order& o, int row) const; // -1 when absent; found without comparing rows
    int rowAt(const Order& o, int pos) const { return o.rows.at(size_t(pos)); }

    // Changes, each in logarithmic time in every order; every one checks the primary key first and
    // changes nothing on a violation.
    // insertRow gives the new row's id and, through `at`, its position in `watch`; updateRow tells
    // whether the row's values in the fields of `watch` changed (else it kept its place there).
    int insertRow(Record r, int beforeRow, const Order* watch = nullptr, int* at = nullptr);
    bool updateRow(int row, Record r, const Order* watch = nullptr);
    void eraseRow(int row);
    int checkKey(const Record& r, int self) const; // where r's key goes in key order (-1 unkeyed)
    void requireUniqueKeys() const;                // DbError "Key violation" when two records share a key
    // Before the first change since the file was read or written: DbError when the file cannot be
    // written, so that the change is refused now rather than at the write.
    void refuseUnwritable() const;

    std::vector<int> defaultOrder() const { return orders.front()->rows.ids(); }
    void save(); // writes when dirty

private:
    struct NameHash : TextHashNoCase {
        using is_transparent = void;
    };
    struct NameEqual { // sameText; names are mostly asked for as they are spelt
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b || sameText(a, b); }
    };
    std::unordered_map<std::string, int, NameHash, NameEqual> fieldByName_;
    // lowerBound (upper false) or upperBound (upper true) over the first n fields of `key`.
    int bound(const Order& o, const Value* key, size_t n, bool upper) const;
    void makeRuns(const Order& o) const;
    bool keepsPlace(const Order& o, int row, const Record& r) const; // r leaves o's fields as they are
    void sortInto(Order& o, std::vector<int> ids);
    bool inOrder(const Order& o, const std::vector<int>& ids) const; // as sortInto would put them
};

// Reading and writing a table file under the locks between this program's processes. Loading
// first finishes a group rewrite that a crash interrupted and removes temporaries that killed
// writers left. Saving holds the file's `Changes` lock and its exclusive `Content` lock while it
// writes, and refuses with "Table has been changed by another program" when `expectedStamp` is
// given and the file no longer has it; it returns the new stamp. The records `ids` of `records`
// are written in that order. A failed write whose files stay to be put in place by the next open
// (a folder without hard links) sets `keptStamp` to the stamp the file has then; one that leaves the
// old file in place sets `oldStamp` to its stamp, which the write's own backup link moved.
struct LoadedTable {
    PackedTable data;
    std::string stamp;
};
LoadedTable loadTableFile(TableStorage& storage, const std::string& path);
std::string saveTableFile(TableStorage& storage, const std::string& path, const TableData& schema,
                          const RecordStore& records, const std::vector<int>& ids,
                          const std::string* expectedStamp = nullptr, std::string* keptStamp = nullptr,
                          std::string* oldStamp = nullptr);
std::string saveTableFile(TableStorage& storage, const std::string& path, const TableData& data);
// Deletes the table's files under the same locks (what a crashed writer left goes too).
bool removeTableFile(TableStorage& storage, const std::string& path);
// A failed write's error that says what is on disk: the changes kept for the next open to complete,
// or (`kept` false, a table left open) dropped with the table unless it is closed again.
DbError keptChangesError(const DbError& e, bool kept);

// saveTableFile for a write that no cursor holds: a failure whose changes the next open completes
// says so (keptChangesError).
void writeWholeTable(TableStorage& storage, const std::string& path, const TableData& schema,
                     const RecordStore& records, const std::vector<int>& ids,
                     const std::string* expectedStamp = nullptr);
// Writes a whole table in key order (records already in it are not sorted); DbError "Key
// violation" naming `path` when two records share a key. A failed write whose changes the next
// open completes says so (keptChangesError).
void writeSortedTable(TableStorage& storage, const std::string& path, PackedTable data,
                      const TextCollation* collation, const std::string* expectedStamp = nullptr);
// convertValue(v.value(), def) for the common cases (Null, and numbers into number fields that
// hold them), into `out` without building a Value; false for the others, which go through
// convertValue (and its errors).
bool convertQuickly(const ValueRef& v, const FieldDef& def, Value& out);
// The refusal of a number whose text (`number`) is wider than the Alpha field `def`.
std::string alphaTooNarrow(const std::string& number, const FieldDef& def);
// Whether `v`, given to the BCD field `def` whose cell holds `own`, is the very double the cell
// holds: such a value is kept even where a double of its size does not fit the field, since the
// cell's bytes (which do) are written again.
bool isOwnBcdValue(const Value& v, const ValueRef& own, const FieldDef& def);

// The field names of a ";"-separated list, trimmed, without empty ones.
std::vector<std::string> splitFields(const std::string& list);

// Files open in this process: the shared file of a located path, null when none is open.
std::shared_ptr<Table::File> openFile(const TableStorage* storage, const std::string& path);

} // namespace ruxa::db
