// Whole-unit commands of the SQL plan database and the row copier. Every command is one
// transaction; each insert of a copy runs inside a savepoint, because on PostgreSQL one failed
// statement would otherwise abort the whole transaction, and the ODD_ID -1 retry and the count of
// failed rows need it to go on.

#include "import/sql_maintenance.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTime>

#include "import/import_messages.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

namespace msg = import_messages;

namespace {

// An empty sink is allowed and drops the text, which lets CopyLHC pass `{}` as the report of the
// LHC row.
void say(const SqlTextSink& sink, const std::string& text) {
    if (sink) sink(text);
}

// The order, kod before id, has to match the two question marks of kUnitCondition, because the
// values are bound by position.
QVariantList keyValues(SqlUnit unit) {
    return {QVariant::fromValue<qlonglong>(unit.kod), QVariant::fromValue<qlonglong>(unit.id)};
}

// The leading space lets it be appended straight after a table name or a SET list. A statement
// with question marks of its own before this point has to bind their values first.
const char* kUnitCondition = " WHERE LHC_KOD = ? AND LHC_KOD_ID = ?";

// Column names cannot be bound as values, so they go into the INSERT text unquoted and have to
// pass this test first. Allowed are 1 to 63 ASCII letters, digits and underscores with no digit in
// front: "ODD_ID" passes, while "2A", "A B" and an empty name do not.
bool plainIdentifier(const std::string& name) {
    if (name.empty() || name.size() > 63) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

// The value bound for one source field; false when its type cannot be copied.
bool boundValue(const QSqlField& field, const QVariant& value, QVariant& out) {
    const int type = field.metaType().id();
    switch (type) {
    case QMetaType::QString:
        // A null is bound as an empty QVariant, which reaches the database as NULL; without the
        // test, toString() would turn it into an empty text and the numeric cases below would turn
        // theirs into 0.
        out = value.isNull() ? QVariant() : QVariant(value.toString());
        return true;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // The integer widths listed above are all bound as one 64-bit type, so a column may differ
        // in width between source and target.
        out = value.isNull() ? QVariant() : QVariant::fromValue<qlonglong>(value.toLongLong());
        return true;
    case QMetaType::Float:
    case QMetaType::Double:
        out = value.isNull() ? QVariant() : QVariant(value.toDouble());
        return true;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        out = value.isNull() ? QVariant() : value;
        return true;
    default:
        // A type not listed, a byte array for example, makes InsertRowCopy give up the whole row
        // rather than insert it with a column left out.
        return false;
    }
}

// Runs one insert inside a savepoint; the driver's text of a failure in `error`.
bool insertInSavepoint(SqlConnection& target, const std::string& sql, const QVariantList& values,
                       std::string& error) {
    // The savepoint exists only inside an open transaction, so the caller must have begun one.
    target.run("SAVEPOINT ruxa_radek");
    try {
        target.runBound(sql, values);
        target.run("RELEASE SAVEPOINT ruxa_radek");
        return true;
    } catch (const SqlError& e) {
        error = e.what();
        // Rolling back to a savepoint undoes the failed insert but keeps the savepoint itself,
        // hence the RELEASE after it; otherwise each failed row would leave one more behind. An
        // SqlError from these two statements is not caught here and ends the caller's transaction.
        target.run("ROLLBACK TO SAVEPOINT ruxa_radek");
        target.run("RELEASE SAVEPOINT ruxa_radek");
        return false;
    }
}

// Runs `work` as one transaction of the connection (an open one is committed first); a failure
// rolls back and is thrown on.
template <typename Work> void inOneTransaction(SqlConnection& connection, Work&& work) {
    // Committing first makes earlier work on the connection permanent, so a rollback below undoes
    // only what `work` did.
    connection.commit();
    connection.beginTransaction();
    try {
        work();
    } catch (...) {
        // A rollback that fails as well, say on a lost connection, is swallowed so that the caller
        // gets the first error, the one that tells the cause.
        try {
            connection.rollback();
        } catch (const SqlError&) {
        }
        throw;
    }
    connection.commit();
}

} // namespace

// The order is the exact reverse of CopyOrder: what is copied first is deleted last. LHC is not in
// the list, because DeleteLHC removes that row itself after these tables. A table added here has
// to be added to CopyOrder too, or a copied unit lacks its rows.
const std::vector<std::string>& DeleteOrder() {
    static const std::vector<std::string> tables{"SKODY",   "DREVINA",     "DREV_ZALES", "ETAZ",
                                                 "PS_V_KU", "POROST_SKUP", "PREKRYV",    "JINE_POZ",
                                                 "BEZLESI", "POROST",      "MAJETEK"};
    return tables;
}

namespace {

// CopyLHC inserts the LHC row before it goes through these tables, so the unit's row is there
// before any row that carries its key.
const std::vector<std::string>& CopyOrder() {
    static const std::vector<std::string> tables{"MAJETEK",    "POROST",      "BEZLESI", "JINE_POZ",
                                                 "PREKRYV",    "POROST_SKUP", "PS_V_KU", "ETAZ",
                                                 "DREV_ZALES", "DREVINA",     "SKODY"};
    return tables;
}
} // namespace

// Built once from DeleteOrder with LHC added at the end, so a table added there is renumbered as
// well.
const std::vector<std::string>& RenumberOrder() {
    static const std::vector<std::string> tables = [] {
        std::vector<std::string> t = DeleteOrder();
        t.emplace_back("LHC");
        return t;
    }();
    return tables;
}

// Both arguments are trimmed in place, so the caller sees the cleaned texts even when the result
// is empty. Both must be whole numbers: " 12 " gives 12, while "12a" or an empty text gives
// nothing.
std::optional<SqlUnit> ParseUnitKey(std::string& kod, std::string& id) {
    kod = trim(kod);
    id = trim(id);
    auto number = [](const std::string& t) -> std::optional<int64_t> {
        if (t.empty()) return std::nullopt;
        try {
            size_t used = 0;
            const long long n = std::stoll(t, &used);
            // stoll stops at the first character that is no digit, so for "12a" `used` is 2
            // against a size of 3 and the text is refused. A number beyond 64 bits throws and ends
            // in the catch with the same result.
            if (used != t.size()) return std::nullopt;
            return n;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    const std::optional<int64_t> k = number(kod), i = number(id);
    if (!k || !i) return std::nullopt;
    return SqlUnit{*k, *i};
}

bool UnitExists(SqlConnection& connection, SqlUnit unit) {
    QSqlQuery q =
        connection.runBound(std::string("SELECT COUNT(*) FROM LHC") + kUnitCondition, keyValues(unit));
    return q.next() && q.value(0).toLongLong() > 0;
}

// An empty text comes back for a missing unit as well as for one with no name, so UnitExists is
// the one to ask whether the unit is there.
std::string UnitName(SqlConnection& connection, SqlUnit unit) {
    QSqlQuery q =
        connection.runBound(std::string("SELECT LHC_NAZ FROM LHC") + kUnitCondition, keyValues(unit));
    return q.next() ? q.value(0).toString().toStdString() : std::string();
}

// The rows are all held in memory and the query is finished before returning, so no cursor is open
// on `source` while CopyQueryRows writes, even if both ends use one connection.
std::vector<QSqlRecord> ReadRows(SqlConnection& connection, const std::string& sql,
                                 const QVariantList& values) {
    QSqlQuery q = connection.runBound(sql, values);
    std::vector<QSqlRecord> rows;
    while (q.next()) rows.push_back(q.record());
    q.finish();
    return rows;
}

namespace {
// Inserts one row into `table` of `target` with its columns named: LHC_KOD and LHC_KOD_ID get
// the new key, ODD_ID the given one when there is one, every other column its own value. Each
// attempt runs inside a savepoint, so a failed statement leaves the transaction usable. In the
// part mode a failed row is tried once more with ODD_ID -1 (unless that was the ODD_ID). A
// failure goes to `report` (when given) with a beep; false when the row is not inserted.
bool InsertRowCopy(CopyMode mode, const SqlTextSink& report, SqlConnection& target, const std::string& table,
                   SqlUnit newKey, const std::optional<int64_t>& oddId, const QSqlRecord& row) {
    std::string columns, marks;
    QVariantList values;
    // Stays -1 when the row has no ODD_ID column, which also rules out the retry below.
    int oddIdIndex = -1;
    for (int i = 0; i < row.count(); ++i) {
        const QSqlField field = row.field(i);
        const std::string name = field.name().toStdString();
        if (!plainIdentifier(name)) {
            dialogs().showMessage(msg::UnsafeColumnName(table, name));
            return false;
        }
        // Only the comparison uses upper case, since drivers differ in the case they report; the
        // INSERT keeps the name as the source gave it.
        const std::string upper = upperAscii(name);
        QVariant value;
        if (upper == "LHC_KOD") {
            value = QVariant::fromValue<qlonglong>(newKey.kod);
        } else if (upper == "LHC_KOD_ID") {
            value = QVariant::fromValue<qlonglong>(newKey.id);
        } else if (upper == "ODD_ID") {
            oddIdIndex = static_cast<int>(values.size());
            // A given ODD_ID replaces even a null one. Without it the row keeps its own, and a
            // null stays null instead of becoming 0.
            value = oddId
                        ? QVariant::fromValue<qlonglong>(*oddId)
                        : (row.value(i).isNull() ? QVariant()
                                                 : QVariant::fromValue<qlonglong>(row.value(i).toLongLong()));
        } else if (!boundValue(field, row.value(i), value)) {
            // As with a refused column name, the row is given up before any statement runs, and
            // the caller counts it as failed.
            dialogs().showMessage(msg::UnsupportedField(name, field.metaType().id()));
            return false;
        }
        columns += (columns.empty() ? "" : ", ") + name;
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(value);
    }
    const std::string sql = "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
    std::string error;
    if (insertInSavepoint(target, sql, values, error)) return true;
    say(report, msg::ReportStatementFailed(sql));
    say(report, "  " + error);
    bool inserted = false;
    // A row that already went in with -1 would only fail again in the same way, so it is not
    // retried.
    const bool wasMinusOne =
        oddIdIndex >= 0 && !values[oddIdIndex].isNull() && values[oddIdIndex].toLongLong() == -1;
    if (mode == CopyMode::Part && oddIdIndex >= 0 && !wasMinusOne) {
        say(report, msg::ReportRetryMinusOne());
        // Only the bound value changes; the statement text is the same, so the retry reuses `sql`.
        values[oddIdIndex] = QVariant::fromValue<qlonglong>(-1);
        inserted = insertInSavepoint(target, sql, values, error);
        if (!inserted) {
            say(report, msg::ReportStatementFailed(sql));
            say(report, "  " + error);
        }
    }
    // The beep marks the failed first attempt, so it sounds also when the retry got the row in and
    // true is returned.
    dialogs().beep(0);
    return inserted;
}
} // namespace

// Nothing is committed here: the rows stay in the open transaction, and the caller decides whether
// they are kept.
CopyCount CopyQueryRows(const std::string& table, CopyMode mode, const SqlTextSink& report,
                        SqlConnection& target, const SqlTextSink& status, const std::vector<QSqlRecord>& rows,
                        SqlUnit newKey, const std::optional<int64_t>& oddId) {
    if (mode == CopyMode::WholeUnit) say(report, msg::ReportCopyStarts(table));
    say(status, msg::StatusOpeningTable(table));
    say(status, msg::StatusFirstRow(table));
    target.beginTransaction();
    CopyCount count;
    int n = 0;
    for (const QSqlRecord& row : rows) {
        // Counts rows tried, not rows inserted, so the status number goes on rising past failed
        // ones.
        ++n;
        if (InsertRowCopy(mode, report, target, table, newKey, oddId, row))
            ++count.copied;
        else
            ++count.failed;
        say(status, msg::StatusCopyingRows(table, n));
    }
    say(status, msg::StatusClosingTable(table));
    if (mode == CopyMode::WholeUnit) say(report, msg::ReportCopyDone(table));
    return count;
}

namespace {
// The unit's rows of one table from `source` copied under the new key into `target`.
CopyCount CopyLHCTable(const std::string& table, SqlUnit newKey, SqlUnit oldKey, SqlConnection& target,
                       SqlConnection& source, const SqlTextSink& report, const SqlTextSink& status) {
    say(status, msg::StatusQueryCleared(table));
    const std::string sql = "SELECT * FROM " + table + kUnitCondition;
    say(status, msg::StatusQueryAdded(table));
    say(status, msg::StatusBeforeCopyQuery(table));
    const std::vector<QSqlRecord> rows = ReadRows(source, sql, keyValues(oldKey));
    return CopyQueryRows(table, CopyMode::WholeUnit, report, target, status, rows, newKey, std::nullopt);
}
} // namespace

// The copy is all or nothing. A failed row does not stop it, so that the report can list every
// failed row of the tables, but a single one rolls everything back. With 500 rows inserted and 1
// failed, the result says 500 copied and 1 failed while the target keeps none; callers must look
// at `failed` first.
CopyCount CopyLHC(SqlConnection& source, SqlConnection& target, SqlUnit oldKey, SqlUnit newKey,
                  const SqlTextSink& report, const SqlTextSink& status) {
    CopyCount count;
    target.commit();
    target.beginTransaction();
    try {
        say(status, msg::StatusCopyingUnitRow());
        const std::vector<QSqlRecord> unitRow =
            ReadRows(source, std::string("SELECT * FROM LHC") + kUnitCondition, keyValues(oldKey));
        for (const QSqlRecord& row : unitRow) {
            // The empty sink keeps a failure of this row out of the report; it still counts as
            // failed and so undoes the copy.
            if (InsertRowCopy(CopyMode::WholeUnit, {}, target, "LHC", newKey, std::nullopt, row))
                ++count.copied;
            else
                ++count.failed;
        }
        for (const std::string& table : CopyOrder()) {
            say(status, msg::StatusCopyingTable(table));
            count += CopyLHCTable(table, newKey, oldKey, target, source, report, status);
        }
    } catch (...) {
        try {
            target.rollback();
        } catch (const SqlError&) {
        }
        throw;
    }
    if (count.failed > 0) {
        say(report, msg::ReportFailedCount(count.failed));
        target.rollback();
    } else {
        target.commit();
    }
    return count;
}

// `name` serves only the status texts; the rows are chosen by the key alone. A failure at any
// table brings back the rows already deleted from the tables before it.
void DeleteLHC(SqlConnection& connection, SqlUnit unit, const std::string& name, const SqlTextSink& status) {
    const std::string kod = std::to_string(unit.kod), id = std::to_string(unit.id);
    inOneTransaction(connection, [&] {
        for (const std::string& table : DeleteOrder()) {
            say(status, msg::StatusDeletingRows(kod, id, name, table));
            connection.runBound("DELETE FROM " + table + kUnitCondition, keyValues(unit));
        }
        say(status, msg::StatusRowsDeleted());
        say(status, msg::StatusDeletingUnitRow());
        connection.runBound(std::string("DELETE FROM LHC") + kUnitCondition, keyValues(unit));
    });
}

namespace {
// The key of the unit's rows of one table rewritten (inside the caller's transaction).
void RenumberLHCTable(const std::string& table, SqlUnit newKey, const SqlTextSink& status,
                      SqlConnection& connection, SqlUnit oldKey) {
    say(status, msg::StatusRenumberingTable(table));
    QVariantList values = keyValues(newKey);
    // The new key fills the SET list and the old one the condition, in that order. Renumbering
    // 100/0 to 200/1 binds 200, 1, 100, 0; swapped, the update would look for rows of the new key.
    values.append(keyValues(oldKey));
    connection.runBound("UPDATE " + table + " SET LHC_KOD = ?, LHC_KOD_ID = ?" + kUnitCondition, values);
}
} // namespace

// One transaction covers all the tables, so a failure halfway does not leave a unit split between
// two keys. Whether `newKey` is already taken is not asked here.
void RenumberLHC(SqlConnection& connection, SqlUnit oldKey, SqlUnit newKey, const SqlTextSink& status) {
    inOneTransaction(connection, [&] {
        for (const std::string& table : RenumberOrder())
            RenumberLHCTable(table, newKey, status, connection, oldKey);
    });
}

namespace {
// One line of the apostrophe listing: a condition term selecting one stand group, with the
// apostrophes inside DIL, POR and PSK doubled.
std::string ApostropheLine(const std::string& lhcKod, const std::string& odd, const std::string& dil,
                           const std::string& por, const std::string& psk) {
    // Doubling is how SQL writes an apostrophe inside a text: 1'a becomes '1''a'.
    auto quoted = [](const std::string& text) {
        std::string out = "'";
        for (char c : text) {
            if (c == '\'') out += '\'';
            out += c;
        }
        return out + "'";
    };
    // The leading "or" lets lines be strung together in one condition. LHC_KOD and ODD stand
    // without quotes as numbers, for example: or (LHC_KOD=100123 and ODD=5 and DIL='A' and POR='b'
    // and PSK='1').
    return "or (LHC_KOD=" + lhcKod + " and ODD=" + odd + " and DIL=" + quoted(dil) +
           " and POR=" + quoted(por) + " and PSK=" + quoted(psk) + ")";
}
} // namespace

void ApostropheListing(SqlConnection& connection, const SqlTextSink& status, const SqlTextSink& report) {
    // Goes through LHC_KOD in steps of 100, which keeps each result small and the status moving.
    // The upper bound is exclusive, so ranges do not overlap: the first is 100000 to 100099, the
    // last 1000000 to 1000099.
    for (long long i = 1000; i <= 10000; ++i) {
        const long long from = i * 100, to = i * 100 + 100;
        say(status, msg::StatusListingRange(from, to));
        QSqlQuery q = connection.runBound(
            "SELECT LHC_KOD, LHC_KOD_ID, ODD, DIL, POR, PSK, PSK_P, PSK_TEXT FROM POROST_SKUP "
            "WHERE LHC_KOD_ID = 0 AND LHC_KOD >= ? AND LHC_KOD < ?",
            {QVariant::fromValue<qlonglong>(from), QVariant::fromValue<qlonglong>(to)});
        while (q.next()) {
            // The indexes follow the SELECT list, so a change there has to be carried over here; 7
            // is PSK_TEXT.
            if (q.value(7).toString().contains(QLatin1Char('\'')))
                say(report,
                    ApostropheLine(q.value(0).toString().toStdString(), q.value(2).toString().toStdString(),
                                   q.value(3).toString().toStdString(), q.value(4).toString().toStdString(),
                                   q.value(5).toString().toStdString()));
        }
    }
}

// Expects the list sorted by kod, then id, and gives the first entry not before `wanted`, or the
// last one when all come before it. In (1,0), (2,1), (2,5), (3,0) a search for (2,3) skips to
// index 1 by kod, then to 2 by id. The entry found need not be the wanted unit; -1 means only an
// empty list.
int LocateLHC(const std::vector<SqlUnit>& list, SqlUnit wanted) {
    if (list.empty()) return -1;
    size_t i = 0;
    while (i + 1 < list.size() && list[i].kod < wanted.kod) ++i;
    while (i + 1 < list.size() && list[i].kod == wanted.kod && list[i].id < wanted.id) ++i;
    return static_cast<int>(i);
}

} // namespace ruxa
