#include "import/sql_connection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <optional>
#include <set>

#include "codelists/number_helpers.h"
#include "import/import_messages.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace ruxa {

namespace {

LoginDialog& loginDialog() {
    static LoginDialog dialog;
    return dialog;
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The table of a driver's "no such table" (SQLite) or "relation ... does not exist" (PostgreSQL).
std::optional<std::string> missingTableOf(const QSqlError& e) {
    const std::string code = e.nativeErrorCode().toStdString(), text = e.databaseText().toStdString();
    if (const size_t at = text.find("no such table: "); at != std::string::npos && code == "1")
        return trim(text.substr(at + 15));
    if (code == "42P01") {
        const size_t from = text.find('"'), to = text.find('"', from + 1);
        if (from != std::string::npos && to != std::string::npos) return text.substr(from + 1, to - from - 1);
    }
    return std::nullopt;
}

SqlError driverError(const QSqlError& e) {
    std::string text = trim(e.text().toStdString());
    if (text.empty()) return SqlError::unexplained(import_messages::UnknownDatabaseError());
    SqlError error(text);
    error.byDriver = true;
    // SQLITE_BUSY and SQLITE_LOCKED with their extended codes; PostgreSQL's lock_not_available.
    bool number = false;
    const int code = e.nativeErrorCode().toInt(&number);
    if ((number && ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)) ||
        e.nativeErrorCode() == QLatin1String("55P03"))
        error.why = SqlError::Reason::Locked;
    else if (std::optional<std::string> table = missingTableOf(e)) {
        error.why = SqlError::Reason::NoSuchTable;
        error.table = *table;
    }
    return error;
}

// The program's open connections, to tell a lock that one of them holds.
std::set<const SqlConnection*>& liveConnections() {
    static std::set<const SqlConnection*> connections;
    return connections;
}

// Whether the driver's transaction is still open after a COMMIT that failed. SQLite keeps it (a
// reader that holds the database keeps a writer's COMMIT out, and it can be committed later);
// PostgreSQL ends a transaction whose COMMIT failed, and so is taken every other driver.
bool transactionLeftOpen(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return false;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    return connection && sqlite3_get_autocommit(connection) == 0;
}

} // namespace

std::string aliasFilePath() {
    return joinPath(userDataDir(), "aliases.ini");
}

SqlAlias readAlias(const std::string& alias, const std::string& file) {
    SqlAlias a;
    a.name = alias;
    IniFile ini(file);
    if (!ini.sectionExists(alias)) {
        a.databaseName = joinPath(userDataDir(), alias + ".sqlite");
        return a;
    }
    a.driver = trim(ini.readString(alias, "Driver", "QSQLITE"));
    if (a.driver.empty()) a.driver = "QSQLITE";
    a.databaseName = ini.readString(alias, "DatabaseName");
    a.hostName = ini.readString(alias, "HostName");
    a.port = ini.readInteger(alias, "Port", 0);
    a.userName = ini.readString(alias, "UserName");
    return a;
}

void writeAlias(const SqlAlias& alias, const std::string& file) {
    IniFile ini(file);
    ini.writeString(alias.name, "Driver", alias.driver);
    ini.writeString(alias.name, "DatabaseName", alias.databaseName);
    ini.writeString(alias.name, "HostName", alias.hostName);
    ini.writeInteger(alias.name, "Port", alias.port);
    ini.writeString(alias.name, "UserName", alias.userName);
}

void setLoginDialog(LoginDialog dialog) {
    loginDialog() = std::move(dialog);
}

bool askLogin(LoginEntries& entries) {
    if (loginDialog()) return loginDialog()(entries);
    return dialogs().inputPassword(import_messages::LoginCaption(),
                                   import_messages::PasswordPrompt(entries.userName), entries.password);
}

std::unique_ptr<SqlConnection> connectWithLogin(LoginEntries& entries, const std::string& aliasFile,
                                                const std::string& connectionName) {
    std::unique_ptr<SqlConnection> connection;
    while (!connection && askLogin(entries)) {
        try {
            connection = SqlConnection::open(readAlias(entries.alias, aliasFile), entries.userName,
                                             entries.password, SqliteFile::MustExist, connectionName);
        } catch (const SqlError& e) {
            dialogs().showMessage(import_messages::ConnectFailed(e.what(), e.byDriver));
        }
    }
    entries.password.assign(entries.password.size(), '\0');
    return connection;
}

// ---- The connection ----

std::unique_ptr<SqlConnection> SqlConnection::open(const SqlAlias& alias, const std::string& userName,
                                                   const std::string& password, SqliteFile sqliteFile,
                                                   const std::string& connectionName) {
    static std::atomic<int> counter{0};
    // Qt would drop the open connection of that name for the new one.
    if (!connectionName.empty() && QSqlDatabase::contains(qs(connectionName)))
        throw SqlError(import_messages::ConnectionInUse(connectionName));
    std::unique_ptr<SqlConnection> c(new SqlConnection);
    c->alias_ = alias;
    c->userName_ = userName;
    c->name_ = connectionName.empty() ? "ruxa-sql-" + std::to_string(++counter) : connectionName;
    // The driver as Qt spells it: the alias file is read without letter case, its driver name too.
    for (const QString& installed : QSqlDatabase::drivers())
        if (sameText(installed.toStdString(), alias.driver)) c->alias_.driver = installed.toStdString();
    if (!QSqlDatabase::isDriverAvailable(qs(c->alias_.driver)))
        throw SqlError(import_messages::DriverMissing(alias.driver));
    // The SQLite driver makes a missing file, and a plan database without its tables is no use.
    // The file is found as every stored path is (any letter case, backslashes), and opened as found.
    std::string databaseName = alias.databaseName;
    if (c->alias_.driver == "QSQLITE" && sqliteFile == SqliteFile::MustExist) {
        const std::optional<std::string> found = resolvePath(alias.databaseName);
        if (!found || !fileExists(*found))
            throw SqlError(import_messages::DatabaseFileMissing(alias.databaseName));
        databaseName = *found;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(qs(c->alias_.driver), qs(c->name_));
        db.setDatabaseName(qs(databaseName));
        if (!alias.hostName.empty()) db.setHostName(qs(alias.hostName));
        if (alias.port > 0) db.setPort(alias.port);
        if (!db.open(qs(userName), qs(password))) {
            SqlError error = driverError(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(qs(c->name_));
            c->name_.clear();
            throw error;
        }
    }
    liveConnections().insert(c.get());
    return c;
}

SqlConnection::~SqlConnection() {
    liveConnections().erase(this);
    if (name_.empty()) return;
    failed_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(qs(name_), false);
        if (db.isOpen()) {
            if (inTransaction_) db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(qs(name_));
}

bool SqlConnection::isOpen() const {
    return !name_.empty() && QSqlDatabase::database(qs(name_), false).isOpen();
}

void SqlConnection::beginTransaction() {
    if (inTransaction_) return;
    QSqlDatabase db = QSqlDatabase::database(qs(name_), false);
    if (!db.transaction()) throw driverError(db.lastError());
    inTransaction_ = true;
    commitFailed_ = false;
}

void SqlConnection::commit() {
    if (!inTransaction_) return;
    inTransaction_ = snapshot_ = false;
    QSqlDatabase db = QSqlDatabase::database(qs(name_), false);
    const bool ok = db.commit();
    failed_.clear();
    commitFailed_ = !ok;
    if (ok) return;
    const SqlError error = driverError(db.lastError());
    inTransaction_ = transactionLeftOpen(db);
    throw error;
}

void SqlConnection::rollback() {
    if (!inTransaction_) return;
    inTransaction_ = snapshot_ = false;
    QSqlDatabase db = QSqlDatabase::database(qs(name_), false);
    const bool ok = db.rollback();
    failed_.clear();
    if (!ok) throw driverError(db.lastError());
}

void SqlConnection::beginSnapshot() {
    if (snapshot_) return;
    commit();
    beginTransaction();
    // The first statement of the transaction: PostgreSQL takes the snapshot at the next query.
    if (alias_.driver == "QPSQL") run("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    snapshot_ = true;
}

void SqlConnection::endSnapshot() {
    if (snapshot_) commit();
}

// Keeps the query of a failed statement (see failed_) and gives the driver's error: a lock that
// another connection of this program holds with a transaction its failed commit kept is told so.
SqlError SqlConnection::failed(QSqlQuery query) {
    SqlError error = driverError(query.lastError());
    if (error.why == SqlError::Reason::Locked)
        for (const SqlConnection* other : liveConnections())
            if (other != this && other->keptAfterFailedCommit() && other->alias_.driver == alias_.driver &&
                other->alias_.databaseName == alias_.databaseName &&
                other->alias_.hostName == alias_.hostName)
                error.why = SqlError::Reason::LockedByKeptTransaction;
    failed_.push_back(std::move(query));
    return error;
}

// A statement ran, so the transaction is usable (a rollback to a savepoint, say): the kept
// queries can go now.
void SqlConnection::statementDone() {
    failed_.clear();
}

QSqlQuery SqlConnection::runBound(const std::string& sql, const QVariantList& values) {
    QSqlQuery q(QSqlDatabase::database(qs(name_), false));
    if (!q.prepare(qs(sql))) throw failed(std::move(q));
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw failed(std::move(q));
    statementDone();
    return q;
}

QSqlQuery SqlConnection::run(const std::string& sql, const std::vector<SqlValue>& values) {
    // Not forward-only: the PostgreSQL driver then streams rows one by one and loses them when the
    // loaders run their child queries on the same connection.
    QSqlQuery q(QSqlDatabase::database(qs(name_), false));
    // A statement without values runs as it is: some servers cannot prepare statements such as DDL.
    if (values.empty()) {
        if (!q.exec(qs(sql))) throw failed(std::move(q));
        statementDone();
        return q;
    }
    if (!q.prepare(qs(sql))) throw failed(std::move(q));
    for (const SqlValue& v : values) {
        if (std::holds_alternative<int64_t>(v))
            q.addBindValue(QVariant::fromValue<qlonglong>(std::get<int64_t>(v)));
        else if (std::holds_alternative<double>(v))
            q.addBindValue(std::get<double>(v));
        else if (std::holds_alternative<std::string>(v))
            q.addBindValue(qs(std::get<std::string>(v)));
        else
            q.addBindValue(QVariant());
    }
    if (!q.exec()) throw failed(std::move(q));
    statementDone();
    return q;
}

// ---- Rows ----

int SqlRow::index(const std::string& column) const {
    int i = query_.record().indexOf(qs(column));
    if (i < 0) throw SqlError(import_messages::FieldNotFound(table_, column));
    return i;
}

bool SqlRow::has(const std::string& column) const {
    return query_.record().indexOf(qs(column)) >= 0;
}

std::string SqlRow::text(const std::string& column) const {
    QVariant v = query_.value(index(column));
    return v.isNull() ? std::string() : v.toString().toStdString();
}

SqlNumber SqlRow::number(const std::string& column) const {
    const QVariant v = query_.value(index(column));
    if (v.isNull()) return {};
    bool ok = false;
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        d = v.toDouble(&ok);
        break;
    default: {
        // A text: a whole number as it stands, else a decimal one.
        const qlonglong n = v.toLongLong(&ok);
        d = ok ? static_cast<double>(n) : v.toDouble(&ok);
    }
    }
    if (!ok || !std::isfinite(d)) return {SqlNumber::Kind::NotNumber, 0};
    return {SqlNumber::Kind::Number, d};
}

int32_t SqlRow::integer(const std::string& column) const {
    QVariant v = query_.value(index(column));
    if (v.isNull()) return 0;
    bool ok = false;
    qlonglong n = v.toLongLong(&ok);
    if (!ok) {
        double d = v.toDouble(&ok);
        if (!ok || d != d || d > 2147483647.0 || d < -2147483648.0) return 0;
        n = static_cast<qlonglong>(d);
    }
    if (n > INT32_MAX || n < INT32_MIN) return 0;
    return static_cast<int32_t>(n);
}

double SqlRow::decimal(const std::string& column) const {
    QVariant v = query_.value(index(column));
    if (v.isNull()) return 0;
    bool ok = false;
    double d = v.toDouble(&ok);
    return ok ? d : 0;
}

int32_t SqlRow::digits(const std::string& column) const {
    return DigitsToInt(text(column));
}

void SqlCursor::open(SqlConnection& connection, const std::string& sql, const std::vector<SqlValue>& values) {
    close();
    query_.emplace(connection.run(sql, values));
    open_ = true;
    valid_ = query_->next();
}

void SqlCursor::close() {
    query_.reset();
    open_ = valid_ = false;
}

void SqlCursor::next() {
    if (valid_) valid_ = query_->next();
}

void ForEachRow(SqlConnection& connection, const std::string& table, const std::vector<std::string>& columns,
                const std::vector<SqlValue>& values, const std::function<void(const SqlRow&)>& each) {
    QSqlQuery q = connection.run(selectWhere(table, columns), values);
    while (q.next()) each(SqlRow(q, table));
}

int64_t KeyNumber(const std::string& text) {
    const std::string t = trim(text);
    try {
        size_t used = 0;
        long long n = std::stoll(t, &used);
        return used == t.size() ? n : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::string selectWhere(const std::string& table, const std::vector<std::string>& columns,
                        const std::string& tail) {
    std::string sql = "SELECT * FROM " + table;
    for (size_t i = 0; i < columns.size(); ++i) sql += (i == 0 ? " WHERE " : " AND ") + columns[i] + " = ?";
    if (!tail.empty()) sql += " " + tail;
    return sql;
}

} // namespace ruxa
