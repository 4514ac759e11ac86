#pragma once
// The parts of local SQL that its files share: a statement's tokens and the tables it names, the
// tables as read for a statement, the field types as SQL writes them, and the in-memory SQLite copy
// a statement runs in.

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table_file.h"

namespace ruxa::db::sql {

// ---- tokens ----------------------------------------------------------------------------------

enum class Tok { Word, String, Quoted, Punct };

struct Token {
    Tok kind;
    std::string text;  // word as written, string/quoted contents unescaped, punctuation character
    size_t begin, end; // span in the statement
};

std::vector<Token> tokenize(std::string_view sql);
bool isWord(const Token& t, std::string_view w);
bool isPunct(const Token& t, char c);

// ---- table references ------------------------------------------------------------------------

struct TableRef {
    size_t begin, end; // span replaced in the statement
    std::string name;  // as written (path or name)
    bool hasAlias = false;
    int slot = 0; // SQLite table t<slot>
};

struct Statement {
    std::string sql;
    std::vector<Token> tokens;
    std::vector<TableRef> refs;
};

// Fills `refs` with the tables the tokens name: after FROM (a list), UPDATE, JOIN, INTO and ALTER
// TABLE, not inside a function call.
void collectRefs(Statement& st);
// A name in double quotes, as SQLite reads an identifier.
std::string quoteIdent(std::string_view s);

// ---- the tables of a statement ---------------------------------------------------------------

// A table named in a statement: the records of the file as open in this process, else as loaded
// for the statement.
struct Source {
    std::string path;
    std::shared_ptr<TableStorage> storage;
    std::shared_ptr<Table::File> open; // the shared file of open cursors, or null
    PackedTable loaded;                // when not open
    std::string stamp;                 // as read; empty for a table open here

    const TableData& schema() const { return open ? open->meta : loaded.schema; }
    const RecordStore& records() const { return open ? open->rows : loaded.records; }
    std::vector<int> ids() const { // in the table's default order
        if (open) return open->defaultOrder();
        std::vector<int> out;
        out.reserve(loaded.records.size());
        for (size_t id = 0; id < loaded.records.idCount(); ++id)
            if (loaded.records.alive(int(id))) out.push_back(int(id));
        return out;
    }
    void drop() { loaded.records = RecordStore(); } // the records once SQLite holds them
};

Source loadSource(std::string_view databaseName, const std::string& name);
void requireWritable(std::string_view databaseName, const Source& s);
void writeBack(Source& s, PackedTable data);

// ---- types -----------------------------------------------------------------------------------

std::string sqlType(const FieldDef& f);
// A type as written in a statement or as declared in the SQLite copy.
std::optional<FieldDef> typeFromSql(std::string decl);

constexpr const char* kOneStatement = "Only one SQL statement can be run at a time";

// ---- SQLite ----------------------------------------------------------------------------------

struct SqliteDb {
    sqlite3* db = nullptr;
    SqliteDb() {
        if (sqlite3_open(":memory:", &db) != SQLITE_OK)
            throw DbError("Cannot start the local SQL engine", std::string());
        // Text compares as the keys do: by the Czech collation, distinct texts never equal.
        sqlite3_create_collation(db, "RUXA", SQLITE_UTF8, nullptr,
                                 [](void*, int na, const void* a, int nb, const void* b) {
                                     ValueRef x, y;
                                     x.kind = y.kind = ValueRef::Kind::Text;
                                     x.s = std::string_view(static_cast<const char*>(a), size_t(na));
                                     y.s = std::string_view(static_cast<const char*>(b), size_t(nb));
                                     return compareValueRefs(x, y, false);
                                 });
        // No rollback journal: a failed statement discards this copy anyway, and an UPDATE need not
        // keep a second copy of the pages it changes.
        sqlite3_exec(db, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    }
    ~SqliteDb() { sqlite3_close(db); }
    void exec(const std::string& sql, const std::string& table) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "SQL error";
            sqlite3_free(err);
            throw DbError(msg, table);
        }
    }
};

// One statement; text after it (another statement) is refused before anything runs.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    Stmt(SqliteDb& db, const std::string& sql, const std::string& table) {
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db.db, sql.c_str(), static_cast<int>(sql.size()), &st, &tail) != SQLITE_OK)
            throw DbError(sqlite3_errmsg(db.db), table);
        if (!st || std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos)
            throw DbError(kOneStatement, table);
    }
    ~Stmt() { sqlite3_finalize(st); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
};

// What SQLite cannot hold of a table's cells: a NaN, which it stores as NULL, so a statement that
// reads a field holding one is refused rather than taking it for a blank; a Timestamp's with the
// cursor's error, as it cannot be read as a date (unreadable: the error, empty for a field
// without one).
struct Unstorable {
    std::string path;
    const std::vector<FieldDef>* fields = nullptr;
    std::vector<std::string> unreadable; // by field
};

// The statement's own text prepared with every field it reads checked: one that holds a cell that
// cannot be read is refused before the statement runs (unstorable[slot] of table "t<slot>").
std::unique_ptr<Stmt> prepareChecked(SqliteDb& db, const std::string& sql, const std::string& table,
                                     const std::vector<Unstorable>& unstorable);
void loadInto(SqliteDb& db, int slot, const Source& source, const std::string& table,
              Unstorable* unstorable = nullptr);
Value columnValue(sqlite3_stmt* st, int c);

} // namespace ruxa::db::sql
