#pragma once
// The in-memory file shared by every cursor over one table, and its sorted orders (internal to
// platform/db).

#include <memory>
#include <string>
#include <vector>

#include "platform/db/db.h"
#include "platform/file_lock.h"

namespace ruxa::db {

struct Table::Order {
    std::vector<int> fields; // empty with `stored`: the stored order
    bool caseInsensitive = false;
    bool stored = false;
    std::vector<int> rows; // row ids in order
};

struct Table::File {
    std::string path; // as located; empty for query results
    std::string name; // for messages
    std::shared_ptr<TableStorage> storage;
    TableData meta; // fields, key and header data; records live in `rows`
    std::vector<Record> rows;
    std::vector<char> alive;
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
    std::unique_ptr<FileLock> changes; // held from the first change until the file is written

    File(std::string p, std::string n, std::shared_ptr<TableStorage> s, TableData data,
         const TextCollation* textOrder = nullptr);

    int keyCount() const { return meta.keyFieldCount; }
    Order& orderFor(const std::vector<int>& fields, bool caseInsensitive);
    // Row comparison within an order: its fields, then the primary key, then the row id.
    int compareRows(const Order& o, int a, int b) const;
    int compareKey(const Order& o, int row, const std::vector<Value>& key) const; // first key.size() fields
    int lowerBound(const Order& o, const std::vector<Value>& key) const;
    int upperBound(const Order& o, const std::vector<Value>& key) const;
    int positionOf(const Order& o, int row) const; // -1 when absent

    // Changes; every one checks the primary key first and changes nothing on a violation.
    int insertRow(Record r, int beforeRow);
    void updateRow(int row, Record r);
    void eraseRow(int row);
    void checkKey(const Record& r, int self) const;
    void holdChanges(); // before the first change: DbError when another process holds the file

    TableData snapshot() const; // records in the default order
    void save();                // writes when dirty
};

// Reading and writing a table file under the locks between this program's processes. Loading
// first finishes a group rewrite that a crash interrupted and removes temporaries that killed
// writers left. Saving holds the file's `Changes` lock (`held` when the caller has it already) and
// its exclusive `Content` lock, and refuses with "Table has been changed by another program" when
// `expectedStamp` is given and the file no longer has it; it returns the new stamp.
struct LoadedTable {
    TableData data;
    std::string stamp;
};
LoadedTable loadTableFile(TableStorage& storage, const std::string& path);
std::string saveTableFile(TableStorage& storage, const std::string& path, const TableData& data,
                          const std::string* expectedStamp = nullptr, const FileLock* held = nullptr);
// Deletes the table's files under the same locks (what a crashed writer left goes too).
bool removeTableFile(TableStorage& storage, const std::string& path);
// A failure of the storage as DbError naming the table (file errors keep their own sentence).
DbError tableError(const std::exception& e, const std::string& path);

// The records ordered by the primary key; DbError "Key violation" naming `name` when two share it.
TableData sortedByKey(TableData data, const std::string& name, const TextCollation* collation = nullptr);
// Files open in this process: the shared file of a located path, null when none is open.
std::shared_ptr<Table::File> openFile(const TableStorage* storage, const std::string& path);

} // namespace ruxa::db
