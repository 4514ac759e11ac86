// Local SQL: the rows of the named tables are streamed into an in-memory SQLite database, the
// statement runs there with its table names replaced, and of a changed table the cells that the
// statement assigned are read back; the table is written through its storage with every other cell
// as it was. ALTER TABLE and the column calls (alterColumns) are
// applied to the records directly, one record at a time (SQLite allows one clause per statement).

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

#include "platform/db/local_sql_parts.h"
#include "platform/db/table_file.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ruxa::db {

using namespace sql;

namespace {

// ---- statements ------------------------------------------------------------------------------

Statement parse(std::string_view sql) {
    Statement st;
    st.sql = trim(sql);
    while (!st.sql.empty() && st.sql.back() == ';') st.sql = trimRight(st.sql.substr(0, st.sql.size() - 1));
    st.tokens = tokenize(st.sql);
    if (st.tokens.empty()) throw DbError("Empty SQL statement", std::string());
    for (const Token& t : st.tokens)
        if (isPunct(t, ';')) throw DbError(kOneStatement, std::string());
    collectRefs(st);
    return st;
}

std::string refNames(const Statement& st) {
    std::string out;
    for (const auto& r : st.refs) out += (out.empty() ? "" : ", ") + r.name;
    return out;
}

// The statement text with every table reference replaced by its SQLite table, and the texts of
// `inserts` put in at their places in the statement (none lies within a table reference).
std::string rewrite(const Statement& st, std::vector<std::pair<size_t, std::string>> inserts = {}) {
    std::stable_sort(inserts.begin(), inserts.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::string out;
    size_t at = 0, next = 0;
    auto copyTo = [&](size_t to) {
        for (; next < inserts.size() && inserts[next].first <= to; ++next) {
            if (inserts[next].first < at) continue;
            out += st.sql.substr(at, inserts[next].first - at);
            at = inserts[next].first;
            out += inserts[next].second;
        }
        out += st.sql.substr(at, to - at);
        at = to;
    };
    for (const TableRef& r : st.refs) {
        copyTo(r.begin);
        out += "\"t" + std::to_string(r.slot) + "\"";
        if (!r.hasAlias) {
            std::string base = extractFileName(toNativeSeparators(r.name));
            base = changeFileExt(base, "");
            out += " AS " + quoteIdent(base);
        }
        at = r.end;
    }
    copyTo(st.sql.size());
    return out;
}

// A value that an UPDATE's SET gives one field ("name = value", or one of the list "(a, b) =
// (x, y)"): the field as written and the span of the value in the statement. The fields of a list
// given by a sub-select are not among them.
struct Assignment {
    std::string field;
    size_t begin, end;
};

std::vector<Assignment> setAssignments(const Statement& st) {
    const auto& t = st.tokens;
    std::vector<Assignment> out;
    size_t i = 0;
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (isPunct(t[i], '(')) ++depth;
        if (isPunct(t[i], ')')) --depth;
        if (depth == 0 && isWord(t[i], "SET")) break;
    }
    auto isName = [&](size_t k) {
        return k < t.size() && (t[k].kind == Tok::Word || t[k].kind == Tok::Quoted);
    };
    // The end of the value that starts at `from`: the first of `stops` outside parentheses.
    auto valueEnd = [&](size_t from, bool inList) {
        int level = 0;
        size_t j = from;
        for (; j < t.size(); ++j) {
            if (isPunct(t[j], '(')) ++level;
            if (isPunct(t[j], ')') && level-- == 0) break;
            if (level == 0 &&
                (isPunct(t[j], ',') ||
                 (!inList && (isWord(t[j], "FROM") || isWord(t[j], "WHERE") || isWord(t[j], "RETURNING") ||
                              isWord(t[j], "ORDER") || isWord(t[j], "LIMIT")))))
                break;
        }
        return j;
    };
    for (++i; i < t.size();) {
        size_t j;
        if (isName(i) && i + 2 < t.size() && isPunct(t[i + 1], '=')) {
            j = valueEnd(i + 2, false);
            if (j == i + 2) break;
            out.push_back({t[i].text, t[i + 2].begin, t[j - 1].end});
        } else if (isPunct(t[i], '(')) {
            std::vector<std::string> names;
            size_t k = i + 1;
            while (isName(k)) {
                names.push_back(t[k++].text);
                if (k < t.size() && isPunct(t[k], ',')) ++k;
            }
            if (names.empty() || k + 2 >= t.size() || !isPunct(t[k], ')') || !isPunct(t[k + 1], '=')) break;
            k += 2;
            if (isPunct(t[k], '(') && k + 1 < t.size() && !isWord(t[k + 1], "SELECT") &&
                !isWord(t[k + 1], "VALUES") && !isWord(t[k + 1], "WITH")) {
                // The values one by one, up to the list's closing parenthesis.
                size_t v = k + 1;
                for (const std::string& name : names) {
                    const size_t end = valueEnd(v, true);
                    if (end == v || end >= t.size()) break;
                    out.push_back({name, t[v].begin, t[end - 1].end});
                    v = end + 1;
                    if (isPunct(t[end], ')')) break;
                }
            }
            j = valueEnd(k, false);
        } else {
            break;
        }
        if (j >= t.size() || !isPunct(t[j], ',')) break;
        i = j + 1;
    }
    return out;
}

// Writes the table with the fields of `schema`: field f takes the old field from[f] (-1: Null),
// converted to its new type where convert[f] is set. The records are packed anew one by one; the
// old ones go as they are copied. Nothing is written when a value cannot be converted.
void rewriteFields(Source& src, TableData schema, const std::vector<int>& from,
                   const std::vector<bool>& convert) {
    PackedTable out;
    out.schema = std::move(schema);
    // The BCD digits as read go with their fields where the field stays as it was (the records
    // keep their ids).
    out.schema.bcdDigits.clear();
    for (const auto& [at, bytes] : src.schema().bcdDigits)
        for (size_t f = 0; f < from.size(); ++f)
            if (from[f] == at.second && !convert[f] && out.schema.fields[f].type == FieldType::Bcd &&
                out.schema.fields[f].size == src.schema().fields[size_t(at.second)].size)
                out.schema.bcdDigits.emplace(std::make_pair(at.first, int(f)), bytes);
    if (std::find(convert.begin(), convert.end(), true) != convert.end()) {
        // Conversions may fail: they are all checked before the records are touched.
        for (size_t id = 0; id < src.loaded.records.idCount(); ++id) {
            if (!src.loaded.records.alive(int(id))) continue;
            for (size_t f = 0; f < from.size(); ++f) {
                if (!convert[f] || from[f] < 0) continue;
                try {
                    convertValue(src.loaded.records.value(int(id), size_t(from[f])), out.schema.fields[f]);
                } catch (const std::invalid_argument& e) {
                    throw DbError(std::string(e.what()) + " (" + out.schema.fields[f].name + ")", src.path);
                }
            }
        }
    }
    RecordStore& records = src.loaded.records;
    std::vector<ValueRef> values(src.loaded.schema.fields.size());
    records.rebuild(out.schema.fields.size(), [&](int id, RecordStore::Builder& row) {
        records.forEach(id, [&](size_t f, const ValueRef& v) { values[f] = v; });
        for (size_t f = 0; f < from.size(); ++f) {
            if (from[f] < 0)
                row.null();
            else if (convert[f])
                row.value(convertValue(values[size_t(from[f])].value(), out.schema.fields[f]));
            else
                row.value(values[size_t(from[f])]);
        }
    });
    out.records = std::move(records);
    writeBack(src, std::move(out));
}

void alterTable(std::string_view databaseName, Statement& st) {
    const auto& t = st.tokens;
    if (st.refs.size() != 1) throw DbError("ALTER TABLE names no table", std::string());
    size_t i = 0;
    while (i < t.size() && t[i].begin < st.refs[0].end) ++i;
    Source src = loadSource(databaseName, st.refs[0].name);
    requireWritable(databaseName, src);
    TableData data = src.schema();
    // Where each field of the new table comes from (-1: added, Null).
    std::vector<int> from(data.fields.size());
    for (size_t f = 0; f < from.size(); ++f) from[f] = static_cast<int>(f);
    auto fieldName = [&](size_t& j) {
        if (j >= t.size() || (t[j].kind != Tok::Word && t[j].kind != Tok::Quoted))
            throw DbError("Field name expected in ALTER TABLE", src.path);
        return t[j++].text;
    };
    bool any = false;
    while (i < t.size()) {
        if (any) {
            if (!isPunct(t[i], ','))
                throw DbError("',' expected in ALTER TABLE near '" + t[i].text + "'", src.path);
            ++i;
        }
        if (i >= t.size()) throw DbError("Clause expected in ALTER TABLE", src.path);
        bool add = isWord(t[i], "ADD");
        if (!add && !isWord(t[i], "DROP")) throw DbError("ADD or DROP expected in ALTER TABLE", src.path);
        ++i;
        if (i < t.size() && isWord(t[i], "COLUMN")) ++i;
        std::string name = fieldName(i);
        int existing = data.fieldIndex(name);
        if (add) {
            if (existing >= 0) throw DbError("Field " + name + " already exists", src.path);
            if (i >= t.size() || t[i].kind != Tok::Word)
                throw DbError("Type expected for field " + name, src.path);
            size_t typeBegin = t[i].begin, typeEnd = t[i].end;
            ++i;
            if (i < t.size() && isPunct(t[i], '(')) {
                while (i < t.size() && !isPunct(t[i], ')')) ++i;
                if (i >= t.size()) throw DbError("')' expected in ALTER TABLE", src.path);
                typeEnd = t[i++].end;
            }
            auto def = typeFromSql(st.sql.substr(typeBegin, typeEnd - typeBegin));
            if (!def)
                throw DbError("Unknown field type " + st.sql.substr(typeBegin, typeEnd - typeBegin),
                              src.path);
            def->name = name;
            data.fields.push_back(*def);
            from.push_back(-1);
        } else {
            if (existing < 0) throw DbError("Field " + name + " not found", src.path);
            if (data.fields.size() == 1) throw DbError("A table needs at least one field", src.path);
            data.fields.erase(data.fields.begin() + existing);
            from.erase(from.begin() + existing);
            if (existing < data.keyFieldCount) data.keyFieldCount = existing;
        }
        any = true;
    }
    if (!any) throw DbError("ALTER TABLE without a clause", src.path);
    rewriteFields(src, std::move(data), from, std::vector<bool>(from.size(), false));
}

// 16 random hexadecimal digits.
std::string randomHex() {
    std::random_device random;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string out;
    for (int i = 0; i < 16; ++i) out.push_back("0123456789abcdef"[digit(random)]);
    return out;
}

// A name of SQLite's row number that no field of the table takes.
std::string rowNumberName(const std::vector<FieldDef>& fields, const std::string& table) {
    for (const char* name : {"rowid", "_rowid_", "oid"})
        if (std::none_of(fields.begin(), fields.end(),
                         [&](const FieldDef& f) { return sameText(f.name, name); }))
            return name;
    throw DbError("The fields of the table hide SQLite's row number", table);
}

// The rows go into SQLite, the statement runs there, and only the cells it assigned come back:
// triggers note each row and field that the statement sets, every other cell keeps its bytes as
// the table holds them (SQLite stores a NaN as NULL and would change other values' types).
void updateTable(std::string_view databaseName, Statement& st) {
    if (st.refs.empty()) throw DbError("UPDATE names no table", std::string());
    std::vector<Source> sources;
    for (auto& r : st.refs) {
        r.slot = static_cast<int>(sources.size());
        sources.push_back(loadSource(databaseName, r.name));
    }
    Source& target = sources.front();
    requireWritable(databaseName, target);
    const std::vector<FieldDef> fields = target.schema().fields;
    // What the statement assigned, as the triggers note it: the fields, and the rows by their row
    // number in SQLite before and after (1: the first in the table's order).
    // A number given to an Alpha field that its text does not fit (SQLite would store the text,
    // which the field cuts) is told by the field's trigger, which knows the row.
    struct Noted {
        std::vector<bool> fields;
        std::vector<std::pair<int64_t, int64_t>> rows;
        const std::vector<FieldDef>* defs;
        std::vector<std::string> tooWide; // by field: the number of the row being assigned
        std::string refusal;
    } noted{
        std::vector<bool>(fields.size(), false), {}, &fields, std::vector<std::string>(fields.size()), {}};
    std::vector<int> assignedFields;
    // The values of the assigned fields converted to their types: record k for noted.rows[k]
    // (ordered by the number after), and the order of those by the number before when it differs.
    RecordStore assigned;
    std::vector<int> byBefore;
    {
        // Every table but the target goes as soon as SQLite holds it, SQLite's copy before the
        // table is written.
        SqliteDb db;
        std::vector<Unstorable> unstorable(sources.size());
        for (size_t i = 0; i < sources.size(); ++i) {
            loadInto(db, static_cast<int>(i), sources[i], sources[i].path, &unstorable[i]);
            if (i > 0) sources[i].drop();
        }
        const std::string rid = rowNumberName(fields, target.path);
        // Under a name that the statement's text cannot know, so cannot call.
        const std::string note = "ruxa_note_" + randomHex();
        sqlite3_create_function(
            db.db, note.c_str(), 3, SQLITE_UTF8, &noted,
            [](sqlite3_context* context, int, sqlite3_value** args) {
                auto& n = *static_cast<Noted*>(sqlite3_user_data(context));
                const int64_t before = sqlite3_value_int64(args[0]);
                const auto field = size_t(sqlite3_value_int64(args[2]));
                if (field < n.fields.size()) n.fields[field] = true;
                // The triggers of one row run one after another.
                if (n.rows.empty() || n.rows.back().first != before)
                    n.rows.emplace_back(before, sqlite3_value_int64(args[1]));
                if (field < n.tooWide.size() && !n.tooWide[field].empty()) {
                    const FieldDef& def = (*n.defs)[field];
                    if (n.refusal.empty())
                        n.refusal = alphaTooNarrow(n.tooWide[field], def) + " (row " +
                                    std::to_string(before) + ", field " + def.name + ")";
                    n.tooWide[field].clear();
                }
                sqlite3_result_null(context);
            },
            nullptr, nullptr);
        // The values given to Alpha fields pass through a check of numbers on their way.
        const std::string alpha = "ruxa_alpha_" + randomHex();
        sqlite3_create_function(
            db.db, alpha.c_str(), 2, SQLITE_UTF8, &noted,
            [](sqlite3_context* context, int, sqlite3_value** args) {
                auto& n = *static_cast<Noted*>(sqlite3_user_data(context));
                const auto field = size_t(sqlite3_value_int64(args[1]));
                const int type = sqlite3_value_type(args[0]);
                if (field < n.tooWide.size() && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) {
                    // The text SQLite stores for the number in the text column (its own, which can
                    // be wider than the engine's: "1.0e+15"), read from a copy so that the value
                    // passed on stays a number.
                    sqlite3_value* copy = sqlite3_value_dup(args[0]);
                    const unsigned char* stored = copy ? sqlite3_value_text(copy) : nullptr;
                    const std::string text = stored ? reinterpret_cast<const char*>(stored) : "";
                    sqlite3_value_free(copy);
                    if (!stored || charLength(text) > size_t((*n.defs)[field].size)) n.tooWide[field] = text;
                }
                sqlite3_result_value(context, args[0]);
            },
            nullptr, nullptr);
        std::vector<std::pair<size_t, std::string>> checks;
        for (const Assignment& a : setAssignments(st)) {
            const auto f = std::find_if(fields.begin(), fields.end(),
                                        [&](const FieldDef& d) { return sameText(d.name, a.field); });
            if (f == fields.end() || f->type != FieldType::Alpha || f->size <= 0) continue;
            checks.emplace_back(a.begin, alpha + "(");
            checks.emplace_back(a.end, ", " + std::to_string(f - fields.begin()) + ")");
        }
        for (size_t c = 0; c < fields.size(); ++c)
            db.exec("CREATE TRIGGER \"ruxa_set" + std::to_string(c) + "\" AFTER UPDATE OF " +
                        quoteIdent(fields[c].name) + " ON \"t0\" BEGIN SELECT " + note + "(old." + rid +
                        ", new." + rid + ", " + std::to_string(c) + "); END",
                    target.path);
        {
            // Prepared and stepped alone: a text holding a second statement is refused, never run.
            auto update = prepareChecked(db, rewrite(st, std::move(checks)), target.path, unstorable);
            if (sqlite3_step(update->st) != SQLITE_DONE) throw DbError(sqlite3_errmsg(db.db), target.path);
        }
        if (!noted.refusal.empty()) throw DbError(noted.refusal, target.path);
        for (size_t c = 0; c < fields.size(); ++c)
            if (noted.fields[c]) assignedFields.push_back(int(c));
        // The assigned rows in SQLite's order (by the number after), read in one pass.
        auto& rows = noted.rows;
        std::sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        assigned = RecordStore(assignedFields.size());
        RecordStore::Builder values;
        Stmt scan(db, "SELECT " + rid + ", * FROM \"t0\" ORDER BY " + rid, target.path);
        size_t next = 0;
        std::vector<int> order; // the records by row number, once a value needs its own cell
        int rc = SQLITE_DONE;
        while (next < rows.size() && (rc = sqlite3_step(scan.st)) == SQLITE_ROW) {
            if (sqlite3_column_int64(scan.st, 0) != rows[next].second) continue;
            const int64_t before = rows[next++].first;
            values.clear();
            for (int c : assignedFields) {
                Value v = columnValue(scan.st, c + 1);
                try {
                    values.value(convertValue(v, fields[size_t(c)]));
                } catch (const std::invalid_argument& e) {
                    // A cell given back its own value (SET B = B) keeps it.
                    if (order.empty()) order = target.ids();
                    if (isOwnBcdValue(v, target.loaded.records.ref(order[size_t(before - 1)], size_t(c)),
                                      fields[size_t(c)])) {
                        values.value(v);
                        continue;
                    }
                    throw DbError(std::string(e.what()) + " (row " + std::to_string(before) + ", field " +
                                      fields[size_t(c)].name + ")",
                                  target.path);
                }
            }
            assigned.add(values);
        }
        if (next < rows.size())
            throw DbError(rc == SQLITE_DONE ? "UPDATE lost a row" : sqlite3_errmsg(db.db), target.path);
        if (!std::is_sorted(rows.begin(), rows.end())) {
            byBefore.resize(rows.size());
            std::iota(byBefore.begin(), byBefore.end(), 0);
            std::sort(byBefore.begin(), byBefore.end(),
                      [&](int x, int y) { return rows[size_t(x)] < rows[size_t(y)]; });
        }
    }
    // A statement that assigns no row leaves the file as it is, its update time too.
    if (noted.rows.empty()) return;
    // SQLite's copy is gone: its memory goes back to the system before the table file is made.
    malloc_trim(0);
    PackedTable out;
    out.schema = target.schema();
    RecordStore& records = target.loaded.records;
    std::vector<ValueRef> values(fields.size()), set(assignedFields.size());
    // The records come in the table's order, as they went into SQLite: the n-th has row number n.
    int64_t number = 0;
    size_t next = 0; // of the assigned rows by the number before
    records.rebuild(fields.size(), [&](int id, RecordStore::Builder& row) {
        records.forEach(id, [&](size_t f, const ValueRef& v) { values[f] = v; });
        ++number;
        const size_t k = next < noted.rows.size() ? (byBefore.empty() ? next : size_t(byBefore[next])) : 0;
        if (next < noted.rows.size() && noted.rows[k].first == number) {
            ++next;
            assigned.forEach(int(k), [&](size_t f, const ValueRef& v) { set[f] = v; });
            for (size_t i = 0; i < assignedFields.size(); ++i) values[size_t(assignedFields[i])] = set[i];
        }
        for (const ValueRef& v : values) row.value(v);
    });
    out.records = std::move(records);
    writeBack(target, std::move(out));
}

std::unique_ptr<Table> selectQuery(std::string_view databaseName, Statement& st) {
    std::vector<Source> sources;
    for (auto& r : st.refs) {
        r.slot = static_cast<int>(sources.size());
        sources.push_back(loadSource(databaseName, r.name));
    }
    SqliteDb db;
    std::vector<Unstorable> unstorable(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        loadInto(db, static_cast<int>(i), sources[i], sources[i].path, &unstorable[i]);
        sources[i].drop();
    }
    std::string names = refNames(st);
    auto prepared = prepareChecked(db, rewrite(st), names, unstorable);
    Stmt& sel = *prepared;
    const int n = sqlite3_column_count(sel.st);
    TableData data;
    std::vector<bool> declared(n, false);
    for (int c = 0; c < n; ++c) {
        FieldDef f;
        f.name = sqlite3_column_name(sel.st, c);
        const char* decl = sqlite3_column_decltype(sel.st, c);
        if (auto d = decl ? typeFromSql(decl) : std::nullopt) {
            f.type = d->type;
            f.size = d->size;
            declared[c] = true;
        }
        data.fields.push_back(f);
    }
    int rc;
    while ((rc = sqlite3_step(sel.st)) == SQLITE_ROW) {
        Record r;
        for (int c = 0; c < n; ++c) r.push_back(columnValue(sel.st, c));
        data.records.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) throw DbError(sqlite3_errmsg(db.db), names);
    // Computed columns take their type from their values.
    for (int c = 0; c < n; ++c) {
        if (declared[c]) {
            for (Record& r : data.records) {
                try {
                    r[c] = convertValue(r[c], data.fields[c]);
                } catch (const std::invalid_argument&) {
                }
            }
            continue;
        }
        bool real = false, text = false, blob = false, integer = false;
        size_t width = 1;
        for (const Record& r : data.records) {
            const Value& v = r[c];
            if (std::holds_alternative<double>(v))
                real = true;
            else if (std::holds_alternative<int64_t>(v))
                integer = true;
            else if (auto s = std::get_if<std::string>(&v)) {
                text = true;
                width = std::max(width, charLength(*s));
            } else if (std::holds_alternative<Bytes>(v))
                blob = true;
        }
        FieldDef& f = data.fields[c];
        if (text) {
            f.type = width > 255 ? FieldType::Memo : FieldType::Alpha;
            f.size = width > 255 ? 0 : static_cast<int>(width);
            for (Record& r : data.records)
                if (!isNull(r[c]) && !std::holds_alternative<std::string>(r[c]))
                    r[c] = valueText(r[c], FieldType::Number);
        } else if (blob) {
            f.type = FieldType::Blob;
        } else if (integer && !real) {
            f.type = FieldType::Long;
        } else {
            f.type = FieldType::Number;
            for (Record& r : data.records)
                if (auto i = std::get_if<int64_t>(&r[c])) r[c] = static_cast<double>(*i);
        }
    }
    return Table::fromData(std::move(data), names);
}

} // namespace

ColumnChange ColumnChange::add(FieldDef field) {
    ColumnChange c;
    c.kind = Kind::Add;
    c.name = field.name;
    c.field = std::move(field);
    return c;
}
ColumnChange ColumnChange::drop(std::string name) {
    ColumnChange c;
    c.kind = Kind::Drop;
    c.name = std::move(name);
    return c;
}
ColumnChange ColumnChange::widen(std::string name, int size) {
    ColumnChange c;
    c.kind = Kind::Widen;
    c.name = std::move(name);
    c.field.size = size;
    return c;
}
ColumnChange ColumnChange::copy(std::string fromColumn, std::string toColumn) {
    ColumnChange c;
    c.kind = Kind::Copy;
    c.name = std::move(toColumn);
    c.from = std::move(fromColumn);
    return c;
}

void alterColumns(std::string_view databaseName, std::string_view tableName,
                  const std::vector<ColumnChange>& changes) {
    Source src = loadSource(databaseName, std::string(tableName));
    requireWritable(databaseName, src);
    TableData data = src.schema();
    std::vector<int> from(data.fields.size());
    for (size_t f = 0; f < from.size(); ++f) from[f] = static_cast<int>(f);
    std::vector<bool> convert(from.size(), false);
    auto existing = [&](const std::string& name) {
        int i = data.fieldIndex(name);
        if (i < 0) throw DbError("Field " + name + " not found", src.path);
        return i;
    };
    for (const ColumnChange& c : changes) {
        switch (c.kind) {
        case ColumnChange::Kind::Add: {
            if (c.name.empty()) throw DbError("Field name expected", src.path);
            if (data.fieldIndex(c.name) >= 0) throw DbError("Field " + c.name + " already exists", src.path);
            if (c.field.type == FieldType::Alpha && (c.field.size < 1 || c.field.size > 255))
                throw DbError("Invalid width of field " + c.name, src.path);
            FieldDef def = c.field;
            def.name = c.name;
            data.fields.push_back(def);
            from.push_back(-1);
            convert.push_back(false);
            break;
        }
        case ColumnChange::Kind::Drop: {
            int i = existing(c.name);
            if (data.fields.size() == 1) throw DbError("A table needs at least one field", src.path);
            data.fields.erase(data.fields.begin() + i);
            from.erase(from.begin() + i);
            convert.erase(convert.begin() + i);
            if (i < data.keyFieldCount) data.keyFieldCount = i;
            break;
        }
        case ColumnChange::Kind::Widen: {
            FieldDef& def = data.fields[size_t(existing(c.name))];
            if (def.type != FieldType::Alpha)
                throw DbError("Field " + c.name + " is not a text field", src.path);
            if (c.field.size < def.size || c.field.size > 255)
                throw DbError("Invalid width of field " + c.name, src.path);
            def.size = c.field.size; // every value fits the wider field as it is
            break;
        }
        case ColumnChange::Kind::Copy: {
            const int source = existing(c.from), target = existing(c.name);
            if (target < data.keyFieldCount) throw DbError("Field " + c.name + " is a key field", src.path);
            from[size_t(target)] = from[size_t(source)];
            const FieldDef& a = data.fields[size_t(source)];
            const FieldDef& b = data.fields[size_t(target)];
            convert[size_t(target)] = convert[size_t(source)] || a.type != b.type || a.size > b.size;
            break;
        }
        }
    }
    rewriteFields(src, std::move(data), from, convert);
}

std::string joinSqlLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

void execSql(std::string_view databaseName, std::string_view sql) {
    Statement st = parse(sql);
    const Token& head = st.tokens.front();
    if (isWord(head, "ALTER")) {
        if (st.tokens.size() < 2 || !isWord(st.tokens[1], "TABLE"))
            throw DbError("Unsupported ALTER statement", std::string());
        alterTable(databaseName, st);
    } else if (isWord(head, "UPDATE")) {
        updateTable(databaseName, st);
    } else if (isWord(head, "SELECT")) {
        selectQuery(databaseName, st);
    } else {
        throw DbError("Unsupported SQL statement " + head.text, refNames(st));
    }
}

std::unique_ptr<Table> openQuery(std::string_view databaseName, std::string_view sql) {
    Statement st = parse(sql);
    if (!isWord(st.tokens.front(), "SELECT")) throw DbError("Only SELECT gives a result table", refNames(st));
    return selectQuery(databaseName, st);
}

} // namespace ruxa::db
