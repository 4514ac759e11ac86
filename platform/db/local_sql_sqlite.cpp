// Local SQL's SQLite copy: the field types as SQL declares them, the in-memory database, its
// statements, and the tables' records loaded into it.

#include <algorithm>
#include <cmath>

#include "platform/db/local_sql_parts.h"
#include "platform/text.h"

namespace ruxa::db::sql {

// ---- types -----------------------------------------------------------------------------------

std::string sqlType(const FieldDef& f) {
    // Each spelling does two jobs: typeFromSql must read it back to the same type, and SQLite
    // derives the column's affinity from the words in it. That is why "MONEY REAL" carries REAL
    // and "MEMO TEXT" carries TEXT, while DATE, TIME, TIMESTAMP and BOOLEAN match no such word and
    // get NUMERIC affinity.
    switch (f.type) {
    case FieldType::Alpha:
        return "CHAR(" + std::to_string(f.size) + ")";
    case FieldType::Date:
        return "DATE";
    case FieldType::Short:
        return "SMALLINT";
    case FieldType::Long:
        return "INTEGER";
    case FieldType::Currency:
        return "MONEY REAL";
    case FieldType::Number:
        return "FLOAT";
    case FieldType::Logical:
        return "BOOLEAN";
    case FieldType::Memo:
        return "MEMO TEXT";
    case FieldType::Blob:
        return "BLOB";
    case FieldType::FormattedMemo:
        return "FMTMEMO TEXT";
    case FieldType::Ole:
        return "OLE BLOB";
    case FieldType::Graphic:
        return "GRAPHIC BLOB";
    case FieldType::Time:
        return "TIME";
    case FieldType::Timestamp:
        return "TIMESTAMP";
    case FieldType::AutoInc:
        return "AUTOINC INTEGER";
    case FieldType::Bcd:
        return "BCD REAL";
    case FieldType::Bytes:
        return "BYTES_BLOB(" + std::to_string(f.size) + ")";
    }
    return "BLOB";
}

// Accepts both the spellings sqlType produces and common SQL synonyms; an unknown name gives
// nullopt. Only type and size are filled in, so the caller has to supply the field's name.
std::optional<FieldDef> typeFromSql(std::string decl) {
    decl = upperAscii(trim(decl));
    std::string base = decl;
    // -1 marks a type written without a size, which keeps it apart from a written 0.
    int size = -1;
    if (auto p = decl.find('('); p != std::string::npos) {
        base = trim(decl.substr(0, p));
        // Only the first number counts: "DECIMAL(10,2)" gives base "DECIMAL" and size 10, the
        // scale is dropped, and Number then ignores the size as well.
        auto q = decl.find_first_of(",)", p);
        auto n = parseInt(decl.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1));
        if (!n || *n < 0) return std::nullopt;
        size = *n;
    }
    // The two-word names below are compared literally, so "MONEY  REAL" with two spaces has to
    // become "MONEY REAL" first.
    base = replaceAll(base, "  ", " ");
    FieldDef f;
    if (base == "CHAR" || base == "VARCHAR" || base == "CHARACTER") {
        f.type = FieldType::Alpha;
        // A bare CHAR is one character long; CHAR(0) and CHAR(256) are refused.
        f.size = size < 0 ? 1 : size;
        if (f.size < 1 || f.size > 255) return std::nullopt;
    } else if (base == "SMALLINT")
        f.type = FieldType::Short;
    else if (base == "INTEGER" || base == "INT")
        f.type = FieldType::Long;
    else if (base == "AUTOINC INTEGER" || base == "AUTOINC")
        f.type = FieldType::AutoInc;
    else if (base == "FLOAT" || base == "DOUBLE" || base == "REAL" || base == "NUMERIC" || base == "DECIMAL")
        f.type = FieldType::Number;
    else if (base == "MONEY REAL" || base == "MONEY")
        f.type = FieldType::Currency;
    else if (base == "BCD REAL")
        f.type = FieldType::Bcd;
    else if (base == "DATE")
        f.type = FieldType::Date;
    else if (base == "TIME")
        f.type = FieldType::Time;
    else if (base == "TIMESTAMP")
        f.type = FieldType::Timestamp;
    else if (base == "BOOLEAN")
        f.type = FieldType::Logical;
    else if (base == "MEMO TEXT" || base == "MEMO")
        f.type = FieldType::Memo;
    else if (base == "FMTMEMO TEXT")
        f.type = FieldType::FormattedMemo;
    else if (base == "BLOB")
        f.type = FieldType::Blob;
    else if (base == "OLE BLOB")
        f.type = FieldType::Ole;
    else if (base == "GRAPHIC BLOB")
        f.type = FieldType::Graphic;
    else if (base == "BYTES_BLOB") {
        f.type = FieldType::Bytes;
        // Unlike CHAR, a missing or zero size becomes 1 here instead of being refused.
        f.size = std::max(size, 1);
    } else
        return std::nullopt;
    return f;
}

// ---- SQLite ----------------------------------------------------------------------------------

std::unique_ptr<Stmt> prepareChecked(SqliteDb& db, const std::string& sql, const std::string& table,
                                     const std::vector<Unstorable>& unstorable) {
    // Carries the result out of the authorizer callback, which has to be a plain function pointer
    // and so reaches this state only through its void* argument.
    struct Check {
        const std::vector<Unstorable>& tables;
        const Unstorable* table = nullptr;
        std::string message;
    } check{unstorable, nullptr, {}};
    auto authorize = [](void* p, int action, const char* tableName, const char* column, const char*,
                        const char*) {
        auto& c = *static_cast<Check*>(p);
        // SQLite reports a read for the columns a statement refers to while compiling it. Once one
        // unreadable field is found the rest are let through, so the first message is the one
        // reported.
        if (action != SQLITE_READ || !tableName || !column || tableName[0] != 't' || !c.message.empty())
            return SQLITE_OK;
        // Table "t3" belongs to entry 3 of the vector; a name without a valid slot number is not
        // one of the loaded tables and passes.
        auto slot = parseInt(tableName + 1);
        if (!slot || *slot < 0 || size_t(*slot) >= c.tables.size()) return SQLITE_OK;
        const Unstorable& u = c.tables[size_t(*slot)];
        for (size_t f = 0; f < u.unreadable.size(); ++f)
            if (!u.unreadable[f].empty() && sameText((*u.fields)[f].name, column)) {
                c.message = u.unreadable[f];
                c.table = &u;
                break;
            }
        // Allowed even when a field was just found unreadable: a denial would make the prepare
        // fail with SQLite's own wording, whereas the recorded message is thrown after
        // compilation.
        return SQLITE_OK;
    };
    sqlite3_set_authorizer(db.db, authorize, &check);
    std::unique_ptr<Stmt> st;
    try {
        st = std::make_unique<Stmt>(db, sql, table);
    } catch (...) {
        // The connection outlives this call but `check` does not, so the callback must be removed
        // on the failure path too.
        sqlite3_set_authorizer(db.db, nullptr, nullptr);
        throw;
    }
    sqlite3_set_authorizer(db.db, nullptr, nullptr);
    // Errors of the statement itself, such as bad syntax or a second statement, have already been
    // thrown by Stmt and take precedence. Throwing here finalizes `st` without a step having run.
    if (!check.message.empty()) throw DbError(check.message, check.table->path);
    return st;
}

// Creates table t<slot> and copies the records in, in the order of source.ids(). For
// prepareChecked to find it, `unstorable` must be the element at index `slot` of the vector passed
// there.
void loadInto(SqliteDb& db, int slot, const Source& source, const std::string& table,
              Unstorable* unstorable) {
    const TableData& data = source.schema();
    const RecordStore& records = source.records();
    if (unstorable) {
        unstorable->path = source.path;
        // Points into the source's schema, so the source must stay alive and in place while this
        // is used; Source::drop clears only the records.
        unstorable->fields = &data.fields;
        unstorable->unreadable.assign(data.fields.size(), std::string());
    }
    std::string create = "CREATE TABLE \"t" + std::to_string(slot) + "\" (";
    std::string insert = "INSERT INTO \"t" + std::to_string(slot) + "\" VALUES (";
    for (size_t i = 0; i < data.fields.size(); ++i) {
        const FieldDef& f = data.fields[i];
        create += (i ? ", " : "") + quoteIdent(f.name) + " " + sqlType(f);
        // Declared on the column, the collation becomes the default for comparisons and sorting;
        // otherwise SQLite would compare these texts byte by byte.
        if (f.type == FieldType::Alpha || f.type == FieldType::Memo || f.type == FieldType::FormattedMemo)
            create += " COLLATE RUXA";
        insert += i ? ", ?" : "?";
    }
    db.exec(create + ")", table);
    // Without an explicit transaction every INSERT would be committed on its own.
    db.exec("BEGIN", table);
    Stmt ins(db, insert + ")", table);
    // The values are bound in place: each row is stepped before the next is bound.
    for (int id : source.ids()) {
        // A reset keeps the earlier bindings, so the row is right only if forEach supplies a value
        // for every field, nulls included.
        sqlite3_reset(ins.st);
        records.forEach(id, [&](size_t i, const ValueRef& v) {
            // SQLite numbers parameters from 1, so field 0 binds to parameter 1.
            int k = static_cast<int>(i) + 1;
            switch (v.kind) {
            case ValueRef::Kind::Null:
                sqlite3_bind_null(ins.st, k);
                break;
            case ValueRef::Kind::Bool:
            case ValueRef::Kind::Int:
                sqlite3_bind_int64(ins.st, k, v.i);
                break;
            case ValueRef::Kind::Double:
                if (std::isnan(v.d) && unstorable && unstorable->unreadable[i].empty()) {
                    if (data.fields[i].type == FieldType::Timestamp) {
                        try {
                            // Called only for the exception it throws, whose text becomes the
                            // field's message; the returned text is not used.
                            valueText(v.d, FieldType::Timestamp);
                        } catch (const std::exception& e) {
                            unstorable->unreadable[i] =
                                std::string(e.what()) + " (field " + data.fields[i].name + ")";
                        }
                    } else {
                        // SQLite would take it for a blank cell.
                        unstorable->unreadable[i] =
                            "A NaN cannot be read by SQL (field " + data.fields[i].name + ")";
                    }
                }
                // A NaN is bound as well and ends up as NULL, so the row still loads and
                // statements that do not read this field can run.
                sqlite3_bind_double(ins.st, k, v.d);
                break;
            case ValueRef::Kind::Text:
                // SQLITE_STATIC makes SQLite use the record's bytes without copying them, so they
                // must stay unchanged until the step below.
                sqlite3_bind_text(ins.st, k, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
                break;
            case ValueRef::Kind::Bytes:
                sqlite3_bind_blob(ins.st, k, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
                break;
            }
        });
        // The exception leaves the transaction open, so the copy should not be used after a
        // failure.
        if (sqlite3_step(ins.st) != SQLITE_DONE) throw DbError(sqlite3_errmsg(db.db), table);
    }
    db.exec("COMMIT", table);
}

// Goes by the storage class of the value in the current row, not the declared type. A whole double
// in a NUMERIC column such as TIMESTAMP is stored as an integer, for example 5.0 as 5, and comes
// back as int64_t.
Value columnValue(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return static_cast<int64_t>(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, c);
    case SQLITE_TEXT: {
        // The text is fetched before its byte count, as the fetch may convert the value, and is
        // copied because SQLite's pointer does not survive the next step.
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, c)));
    }
    case SQLITE_BLOB: {
        // An empty blob yields a null pointer with length 0, which makes an empty Bytes, distinct
        // from Null.
        const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st, c));
        return Bytes(p, p + sqlite3_column_bytes(st, c));
    }
    default:
        return Null{};
    }
}
} // namespace ruxa::db::sql
