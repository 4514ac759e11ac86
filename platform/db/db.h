#pragma once
// The table layer that the data modules, the computation and the views use in place of a
// database engine: databases (aliases naming folders), table cursors with key orders, ranges,
// master-detail links and editing, and local SQL over table files through SQLite.
//
// Tables are held in memory while open, as packed records with every order a counted tree, so
// that moving to a position, finding a key, and each edit, insert and delete take logarithmic
// time. A file opened by several Table objects is loaded once and shared, so every cursor sees the
// others' changes at once. Changes reach the file (through its TableStorage, atomically) on
// Table::flush() or when the last Table over the file closes; appending many rows therefore costs
// one write. ALTER TABLE and UPDATE write at once.
// Between processes of this program, a file being written is never read half-way, and the first
// change to an open file locks it against the changes of other processes until it is written
// ("Table is busy" after FileLock::waitLimit(); "Table has been changed by another program" when
// another process wrote it since it was read).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/format.h"
#include "platform/table_data.h"
#include "platform/text.h"

namespace ruxa::db {

// Every failure of the table layer. `table` names the table or file (as the caller gave it or as
// found on disk); callers turn the error into their own messages.
struct DbError : std::runtime_error {
    // What went wrong, as far as the user is told what to do about it.
    enum class Fault {
        Other,            // the engine's own text, in `reason`
        KeyViolation,     // a record with the same key is in the table
        Busy,             // another grid or program holds the table
        ChangedElsewhere, // another program wrote the table since it was read
        Unreadable,       // the file is damaged or is no table
        Missing,          // the table file does not exist
        Stated,           // `what()` is already the user's sentence
    };
    std::string table;
    std::string reason; // the message without the table's name
    Fault fault = Fault::Other;
    std::string onDisk;      // what a failed write left on disk, when it says (a Czech sentence)
    std::string writeReason; // why the file could not be written, without its name; else empty
    std::string readReason;  // why the system did not open or read the file, without its name; else empty
    DbError(const std::string& message, std::string tableName, Fault kind = Fault::Other);
    // An error of a reader whose message already names the file: it stands as it is; `problem`
    // is the message without the file.
    static DbError naming(const std::string& message, std::string file, Fault kind = Fault::Other,
                          std::string problem = {});
};

// The Czech sentence that tells the user what failed with which table (by its file name) and what
// to do; the engine's own text stays at most as a detail. Any other exception gives its text.
std::string userMessage(const std::exception& e);
// A write that the system refused (DbError::writeReason) as the sentence that names the table by
// its file name with why; any other failure as userMessage gives it.
std::string writeFailureMessage(const std::exception& e);
// The same without what to do in a window that edits the table (a table held or changed by another
// program, damaged or missing): for a write that no window asked for, whose caller says what to do.
std::string writeFailureCause(const std::exception& e);

// A storage's stamp without its change time: what stands for the file while the layer's own rename
// of it is still to come (a write kept for the next open) or after its own backup link moved it.
std::string withoutChangeTime(const std::string& stamp);
// Whether the file now stamped `now` is the one stamped `kept`.
bool stampHolds(const std::string& kept, const std::string& now);

// Where a table's contents live. Paths are those of the table file (with its extension).
class TableStorage {
public:
    virtual ~TableStorage() = default;
    virtual TableData load(const std::string& path) = 0;
    virtual void save(const std::string& path, const TableData& data) = 0;
    // The same in the packed form the table layer holds; a storage that reads or writes records
    // one by one overrides these to spare the copy of the whole table. `ids` are the records of
    // `records` to write, in the order to write them.
    virtual PackedTable loadPacked(const std::string& path) { return packTable(load(path)); }
    virtual void savePacked(const std::string& path, const TableData& schema, const RecordStore& records,
                            const std::vector<int>& ids);
    // The existing table file for `path` (found case-insensitively), nullopt when there is none.
    virtual std::optional<std::string> locate(const std::string& path);
    // The path under which a new table is created.
    virtual std::string pathForCreate(const std::string& path);
    // Deletes the table file and its companion files; false when nothing existed.
    virtual bool remove(const std::string& path);
    virtual bool writable() const { return true; }
    // Files on disk, locked between this program's processes while read and written.
    virtual bool onDisk() const { return true; }
    // What identifies the present state of the table file (device, inode, size, modification and
    // change time); empty when there is none. A file whose stamp changed while it was open was
    // replaced or written by another program.
    virtual std::string stamp(const std::string& path);
    // How the table's keys order text (the Czech collation unless the table names another).
    virtual const TextCollation& collation(const std::string& path) {
        (void)path;
        return TextCollation::czech();
    }
    // Why the table at `path` must not be written (a Czech message), empty when it may be. A table
    // read without part of its data is refused, so that a rewrite cannot lose it.
    virtual std::string writeRefusal(const std::string& path) {
        (void)path;
        return {};
    }
};

// Tables held in memory by path (case-insensitive); tests and temporary tables.
class MemoryStorage : public TableStorage {
public:
    TableData load(const std::string& path) override;
    void save(const std::string& path, const TableData& data) override;
    std::optional<std::string> locate(const std::string& path) override;
    std::string pathForCreate(const std::string& path) override { return path; }
    bool remove(const std::string& path) override;
    std::string stamp(const std::string& path) override { return locate(path) ? "M" : ""; }
    bool onDisk() const override { return false; }
    size_t saveCount() const { return saves_; } // how many times save() ran

private:
    std::map<std::string, TableData> tables_; // key: upper-cased path
    size_t saves_ = 0;
};

// dBase files through the dBase reader: read-only; text decoded by the file's language driver,
// `defaultCodePage` when the file names none.
class DbaseStorage : public TableStorage {
public:
    explicit DbaseStorage(int defaultCodePage = 1250) : defaultCodePage_(defaultCodePage) {}
    TableData load(const std::string& path) override;
    void save(const std::string& path, const TableData& data) override;
    bool writable() const override { return false; }

private:
    int defaultCodePage_;
};

// A database: an alias naming a folder of tables.
struct Database {
    std::string name;
    std::string folder;
    bool readOnly = false;
    int codePage = 0; // of its tables whose header names no known code page; 0: the session's
};

// The code page of Paradox tables whose header names neither a code page nor a known language
// driver, unless the session or an alias sets another: the Czech DOS page.
inline constexpr int kDefaultTableCodePage = 852;

// The process-wide state of the table layer: the aliases, the session passwords of protected
// tables (never logged), and the storage used for each file extension (".DB", ".DBF").
class Session {
public:
    // Replaces an alias of that name. An alias with an empty folder stays unset: opening a table
    // through it fails (DbError) instead of reaching the process's current folder.
    void addDatabase(const std::string& alias, const std::string& folder, bool readOnly = false,
                     int codePage = 0);
    void removeDatabase(std::string_view alias);
    const Database* findDatabase(std::string_view alias) const; // case-insensitive
    void addPassword(const std::string& password);
    void removePassword(std::string_view password);
    void clearPasswords();
    const std::vector<std::string>& passwords() const { return passwords_; }
    // Code pages of tables. The session's (and an alias's) serves tables whose header names neither
    // a code page nor a known language driver; one set for a table (0 removes it) is that table's
    // whatever its header says. Both are taken when the table is next read.
    void setCodePage(int codePage) { codePage_ = codePage; }
    int codePage() const { return codePage_; }
    void setTableCodePage(std::string_view databaseName, std::string_view tableName, int codePage);
    int tableCodePage(std::string_view path) const; // 0 when none is set for the table
    int
    fallbackCodePage(std::string_view path) const; // of the alias whose folder holds it, else the session's
    // Storage by extension (with the dot, case-insensitive); ".DB" is also used for names without
    // a storage of their own.
    void setStorage(const std::string& extension, std::shared_ptr<TableStorage> storage);
    std::shared_ptr<TableStorage> storageFor(std::string_view path) const; // throws DbError
    // Folder and read-only flag for a database name: an alias, else the name taken as a folder.
    Database resolveDatabase(std::string_view databaseName) const;
    // Full path of a table: `tableName` (a path, or relative to the database's folder), with ".DB"
    // added when it has no extension. Throws DbError for an alias without a folder.
    std::string tablePath(std::string_view databaseName, std::string_view tableName) const;

private:
    std::vector<Database> databases_;
    std::vector<std::string> passwords_;
    std::vector<std::pair<std::string, std::shared_ptr<TableStorage>>> storages_;
    int codePage_ = kDefaultTableCodePage;
    std::map<std::string, int> tableCodePages_; // key: the table's full path, upper-cased
};
Session& session();

// Secondary index orders, kept in memory and defined by field lists.
struct IndexDef {
    std::string name;
    std::string fields; // "ODD;DIL;POR;ID"
    bool caseInsensitive = false;
};

enum class TableState { Inactive, Browse, Edit, Insert };
using Bookmark = int64_t;

class Table;

// A field of the current record of an open table. Reading with no current record gives Null.
class Field {
public:
    Field(Table* table, int index) : table_(table), index_(index) {}
    const FieldDef& def() const;
    const std::string& name() const { return def().name; }
    FieldType type() const { return def().type; }
    int index() const { return index_; }

    Value value() const;
    // The reads of text and numbers: inline for the value kind a field mostly holds.
    inline bool isNull() const;
    inline std::string asString() const; // text as the engine gave it: FloatToStr, "d.m.yyyy", "True"/"False"
    inline int64_t asInteger() const;    // numbers rounded halves to even; text parsed; Null 0
    inline double asFloat() const;       // text parsed with the decimal comma or point; Null 0
    bool asBoolean() const;

    void setValue(const Value& v); // converted to the field's type; throws DbError when it cannot be
    void setString(std::string_view s);
    void setInteger(int64_t v);
    void setFloat(double v);
    void setBoolean(bool v);

private:
    // The other kinds of value.
    std::string textOf(const ValueRef& r) const; // throws DbError for a damaged date or time
    int64_t integerOf(const ValueRef& r) const;
    double floatOf(const ValueRef& r) const;

    Table* table_;
    int index_;
};

// A cursor over a table file (or over the result of a SELECT).
class Table {
public:
    Table();
    Table(std::string databaseName, std::string tableName);
    ~Table(); // closes; errors of the last write are lost, call close() first. After a close()
              // that failed, the destructor drops the changes instead of writing them.
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Settings taken at open().
    void setDatabaseName(std::string name) { databaseName_ = std::move(name); }
    void setTableName(std::string name) { tableName_ = std::move(name); }
    const std::string& databaseName() const { return databaseName_; }
    const std::string& tableName() const { return tableName_; }
    void setExclusive(bool on) { exclusive_ = on; }
    void setReadOnly(bool on) { readOnly_ = on; }
    bool readOnly() const;

    void open();  // throws DbError (missing file, busy, unreadable)
    void close(); // posts a pending edit, writes the file when this was the last user
    void flush(); // writes pending changes of the file now
    // Undoes every change to the file that no write has stored, by any cursor over it, so that its
    // records are those of the file as this program last read or wrote it (changes that a failed
    // write left for the next open to put in place count as stored): after a failed write, no
    // later one carries what the user was told was not stored. A pending edit of this cursor is
    // cancelled; cursors stay on their records where those remain. False when nothing was undone.
    bool revertToFile();
    bool active() const { return file_ != nullptr; }
    std::string path() const; // the file as found on disk (empty for a query result)
    // The file on disk is no longer the one this program last read or wrote (another program
    // changed, replaced or removed it, or its state cannot be read); false when closed.
    bool changedOnDisk() const;
    // Grows with every record added, changed or removed in the file, by any cursor; 0 when closed.
    uint64_t fileVersion() const;

    // Structure.
    const std::vector<FieldDef>& fieldDefs() const { return *fieldDefs_; } // none while closed
    int fieldCount() const { return static_cast<int>(fieldDefs().size()); }
    int fieldIndex(std::string_view name) const; // -1 when absent
    bool hasField(std::string_view name) const { return fieldIndex(name) >= 0; }
    Field field(std::string_view name); // throws DbError naming the field and the table
    Field fieldAt(int index);
    int keyFieldCount() const; // primary key: the first N fields

    // Index orders. The primary key order is the default for keyed tables, the stored order for
    // the others. Secondary indexes are defined by name and selected by name or by a field list.
    void addIndex(const IndexDef& def);
    void setIndexName(const std::string& name);         // "" for the primary order
    void setIndexFieldNames(const std::string& fields); // "VAZBA;N_Druh_vykonu;ID"; "" for primary
    std::vector<std::string> indexFields() const;       // fields of the current order

    // Navigation.
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const {
        refresh();
        return eof_;
    }
    bool bof() const {
        refresh();
        return bof_;
    }
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const;
    int recNo() const;         // 1-based position in the current order and range, 0 when none
    Bookmark bookmark() const; // -1 when there is no current record
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b); // throws DbError when the record is gone or outside the range

    // Keys over the current order. A key may give fewer values than the order has fields (a partial
    // key); values are converted to the field types.
    bool findKey(const std::vector<Value>& key);     // exact match; the cursor stays when none matches
    void findNearest(const std::vector<Value>& key); // first record >= key, the last one when none
    void setRange(const std::vector<Value>& start, const std::vector<Value>& end); // both ends inclusive
    void cancelRange();

    // Master-detail: this table shows only the records whose first index fields equal the master's
    // current values of `fields` (";"-separated) and follows the master as it moves; a move of the
    // master also cancels a range set on the detail. Details of a closed master are empty.
    void setMasterSource(Table* master);
    void setMasterFields(const std::string& fields);
    Table* masterSource() const { return master_; }

    // Editing. Moving the cursor posts a pending edit or insert.
    void append();
    void insert(); // before the current record in the stored order
    void edit();
    void post(); // throws DbError on a key violation; the edit stays pending
    void cancel();
    void deleteRecord();
    TableState state() const;

    // Creates an empty table from field definitions; the first `keyFieldCount` fields form the
    // primary key. An existing table of that name is replaced.
    static void createTable(std::string_view databaseName, std::string_view tableName,
                            const std::vector<FieldDef>& fields, int keyFieldCount = 0);
    // The same with the key given by field names, which must be the leading fields.
    static void createTable(std::string_view databaseName, std::string_view tableName,
                            const std::vector<FieldDef>& fields, const std::string& keyFields);
    // Deletes the table's files; false when there was none.
    static bool deleteTable(std::string_view databaseName, std::string_view tableName);
    static bool tableExists(std::string_view databaseName, std::string_view tableName);
    // Gives an existing table a primary key over its leading fields and orders its records by it;
    // throws DbError when two records have the same key (the table stays as it was).
    static void addPrimaryIndex(std::string_view databaseName, std::string_view tableName,
                                const std::string& keyFields);

    // Replaces the records of an existing table that is not open by those of `data` (which holds
    // its fields), in their order, under the locks of any save; the writer orders them by the
    // primary key where they are not in its order.
    static void writeTable(std::string_view databaseName, std::string_view tableName, TableData data);

    // A read-only table over data in memory (results of SELECT).
    static std::unique_ptr<Table> fromData(TableData data, std::string name);

    struct File;  // the shared in-memory file
    struct Order; // one sorted order of a file

private:
    friend class Field;
    void requireActive() const;
    void requireEditable();
    void attach(std::shared_ptr<File> file);
    void release();        // detaches without writing
    void syncView() const; // follows changes other cursors made
    void computeRange() const;
    void moveTo(int pos);
    void repositionOn(int rowId, int knownPos = -1); // knownPos: its position in the order when known
    void checkBrowse();                              // posts a pending edit before a move
    void notifyDetails();
    // `deferred`: catching up with a move the master made earlier (in the browse state then).
    void masterMoved(bool deferred = false);
    void followLink(bool deferred); // the link key of the master's current row; no move
    // Lazy re-ranging: a master's move only marks its details (and theirs) stale; a stale table
    // catches up with it when it is next used, or before any file it depends on changes (its own,
    // its master's), so that it shows what it would have shown had it followed at once.
    void refresh() const {
        if (stale_) const_cast<Table*>(this)->catchUp();
    }
    void catchUp();
    bool canDefer() const; // following later gives what following now gives (no pending edit, no error)
    void markStale();
    void unregisterStale();
    bool linkSafe() const;  // the master link cannot fail for any value of the master's fields
    int currentRow() const; // -1 when there is no current record
    Value readField(int index) const;
    ValueRef readRef(int index) const {
        return refAt(index);
    } // valid until the file changes or the cursor moves
    // The same seen in place (valid until the next read or move). A value of the current row that
    // was decoded already is given without a call: a reader reads field after field of one row.
    const ValueRef& refAt(int index) const {
        if (state_ == TableState::Browse && !stale_ && rowValuesRow_ == curRow_ &&
            rowValuesVersion_ == seenVersion_ && *fileVersion_ == seenVersion_ &&
            static_cast<size_t>(index) < rowDecoded_)
            return rowValues_[static_cast<size_t>(index)];
        return decodeRef(index);
    }
    const ValueRef& decodeRef(int index) const; // refAt for a value not decoded yet
    void forgetRow() const { // the decoded values and the leaf seen belong to no file (open, close)
        rowValuesRow_ = -1;
        rowDecoded_ = 0;
        leafOrder_ = nullptr;
    }
    int rowAtPos(int pos) const; // the row at position pos of the order, through the leaf seen last
    void writeField(int index, Value v);
    // A value of field `index` that cannot be read or written: the message names the field and
    // the table.
    DbError fieldError(int index, const std::string& message) const;
    // The key converted to the types of the order's fields, into `out` (whose storage is reused).
    void coerceKey(const std::vector<Value>& key, std::vector<Value>& out) const;
    void dropUserRange(); // keeps the storage of its keys for the next range

    std::string databaseName_, tableName_;
    bool exclusive_ = false, readOnly_ = false, dbReadOnly_ = false;
    bool closeFailed_ = false; // the last close() could not write the file
    std::shared_ptr<File> file_;
    std::vector<IndexDef> indexDefs_;
    std::vector<int> orderFields_;
    std::string pendingIndexName_, pendingIndexFields_;
    Order* order_ = nullptr;

    // The view: positions [lo_, hi_) of the order; pos_ in the view, -1 when empty.
    mutable int lo_ = 0, hi_ = 0, pos_ = -1, curRow_ = -1;
    mutable uint64_t seenVersion_ = 0;
    bool eof_ = true, bof_ = true;
    std::optional<std::pair<std::vector<Value>, std::vector<Value>>> userRange_;
    std::pair<std::vector<Value>, std::vector<Value>> rangeStorage_; // of the previous range, reused
    std::vector<Value> keyStorage2_;                                 // of the keys of findKey, findNearest
    // The values the master link requires, when hasLinkKey_ (the storage stays for the next key:
    // a walk moves masters often).
    std::vector<Value> linkKey_;
    bool hasLinkKey_ = false;
    bool linkEmpty_ = false; // master inactive or empty: nothing to show

    Table* master_ = nullptr;
    std::vector<std::string> masterFields_;
    std::vector<Table*> details_;
    bool stale_ = false;                     // a master moved since this table last followed
    File* staleMasterFile_ = nullptr;        // the master's file this stale table is registered in
    size_t staleAt_ = 0, staleMasterAt_ = 0; // where it stands in the two lists of stale cursors
    // Whether the master link can fail (-1 not known), and the master's link fields: invalidated
    // when the master, its fields, this table's order or either file changes (open, close).
    mutable int linkCheck_ = -1;
    mutable std::vector<int> linkFieldIndex_;

    TableState state_ = TableState::Inactive;
    Record buffer_;
    // The values of the current record as decoded once for the version of the file: a record is
    // read field after field, and finding a field in a packed record means passing those before it.
    // The first `rowDecoded_` are decoded; `rowNext_` is where the next one lies in the record.
    mutable std::vector<ValueRef> rowValues_;
    mutable size_t rowDecoded_ = 0;
    mutable const uint8_t* rowNext_ = nullptr;
    mutable int rowValuesRow_ = -1;
    mutable uint64_t rowValuesVersion_ = 0;
    // The leaf of the order that the cursor read its last row from, for the file's version then.
    mutable const Order* leafOrder_ = nullptr;
    mutable const int* leafIds_ = nullptr;
    mutable size_t leafFirst_ = 0, leafCount_ = 0;
    mutable uint64_t leafVersion_ = 0;
    mutable ValueRef bufferRef_;            // a value of the record being edited, as refAt gives it
    const uint64_t* fileVersion_ = nullptr; // the version of file_ (set while open)
    inline static const std::vector<FieldDef> noFields_{};
    const std::vector<FieldDef>* fieldDefs_ = &noFields_; // of file_
    int editRow_ = -1;
    int insertBeforeRow_ = -1;
};

inline bool Field::isNull() const {
    return table_->refAt(index_).isNull();
}
inline std::string Field::asString() const {
    const ValueRef& r = table_->refAt(index_);
    if (r.kind == ValueRef::Kind::Text) return std::string(r.s);
    if (r.kind == ValueRef::Kind::Null) return {};
    return textOf(r);
}
inline int64_t Field::asInteger() const {
    const ValueRef& r = table_->refAt(index_);
    if (r.kind == ValueRef::Kind::Int) return r.i;
    if (r.kind == ValueRef::Kind::Null) return 0;
    return integerOf(r);
}
inline double Field::asFloat() const {
    const ValueRef& r = table_->refAt(index_);
    if (r.kind == ValueRef::Kind::Double) return r.d;
    if (r.kind == ValueRef::Kind::Int) return static_cast<double>(r.i);
    if (r.kind == ValueRef::Kind::Null) return 0;
    return floatOf(r);
}

// Local SQL over table files. Tables are named relative to the database (`TABULKA2`,
// "TABULKA6.DB") or by a quoted path ('C:\x\PS.db', "/data/PS.DB"). Statements are SQLite's
// language with these engine forms accepted: quoted file paths and names with extensions as
// table names, several ADD and DROP clauses in one ALTER TABLE, and CHAR(n) for Alpha n.
// `sql` may hold several lines. A failing statement leaves every table as it was.
void execSql(std::string_view databaseName, std::string_view sql);                     // ALTER TABLE, UPDATE
std::unique_ptr<Table> openQuery(std::string_view databaseName, std::string_view sql); // SELECT
std::string joinSqlLines(const std::vector<std::string>& lines);

// Column changes made by calls on one table, never through statement text: the table is read, the
// changes are applied in order, and the records are written once with the new fields through the
// table's storage (its password, encryption, code page, language driver and primary key kept, every
// other value as it was). Any failing change writes nothing. The table must not be open.
struct ColumnChange {
    enum class Kind { Add, Drop, Widen, Copy };
    Kind kind = Kind::Add;
    std::string name; // the column added, dropped, widened or copied into
    FieldDef field;   // Add: the new column's type and width; Widen: the new width
    std::string from; // Copy: the column whose values are copied (converted to the type of `name`)

    static ColumnChange add(FieldDef field); // at the end, Null in every record
    static ColumnChange drop(std::string name);
    static ColumnChange widen(std::string name, int size); // a text column, in place
    static ColumnChange copy(std::string fromColumn, std::string toColumn);
};
void alterColumns(std::string_view databaseName, std::string_view tableName,
                  const std::vector<ColumnChange>& changes);

// What a crashed or killed writer of the table file at `path` left, as opening the table tidies
// it: an interrupted rewrite is finished and its temporaries go. For writers that replace a table
// file without opening it; a read-only folder or table is left as it stands.
void tidyAfterCrash(const std::string& path);

// Bytes a field's value takes in the engine's record buffer (text: width + 1, blobs 0).
int fieldDataSize(const FieldDef& def);

// Helpers over values, shared with the readers and writers.
std::string valueText(const Value& v, FieldType type);   // the engine's text form
Value convertValue(const Value& v, const FieldDef& def); // to the field's type; throws std::invalid_argument
// What convertValue throws for an integer its field is too narrow for: the integer, and the
// widest value of either sign the field holds.
struct IntegerFieldRangeError : std::invalid_argument {
    IntegerFieldRangeError(const std::string& message, int64_t v, int64_t widest)
        : std::invalid_argument(message), value(v), limit(widest) {}
    int64_t value;
    int64_t limit;
};
// Key order: Null (and empty text) first, numbers and dates numerically, text by the table's
// collation (the Czech one when null; case-insensitive when asked). Distinct texts never compare
// equal unless `caseInsensitive`.
int compareValues(const Value& a, const Value& b, bool caseInsensitive,
                  const TextCollation* collation = nullptr);
// The same comparison over values seen in place; it allocates nothing.
int compareValueRefs(const ValueRef& a, const ValueRef& b, bool caseInsensitive,
                     const TextCollation* collation = nullptr);

} // namespace ruxa::db
