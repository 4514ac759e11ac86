#pragma once
// The connection layer of the SQL plan database and the enterprise database: named connections
// from the alias file (aliases.ini in the per-user data folder, one section per alias with
// Driver, DatabaseName, HostName, Port and UserName; never a password), the login asked through
// a port that the forms set, statements whose every value is a bound parameter, and rows read by
// column name. A connection owns its Qt SQL named connection and removes it when destroyed.
// Failures of the database layer are SqlError with the driver's text.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <QSqlQuery>
#include <QVariant>

namespace ruxa {

class SqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // A failure the driver reported with no text: what() is the program's stand-in for it.
    static SqlError unexplained(const std::string& standIn) {
        SqlError e(standIn);
        e.driverGaveNoText = true;
        return e;
    }
    bool driverGaveNoText = false;
    // what() is the driver's own text (not one of the program's).
    bool byDriver = false;
    // What the driver's error code says: the database locked by another connection (by one of
    // this program's own that holds a transaction whose commit failed, as the transfer window
    // keeps it), or a table the statement names missing (`table`).
    enum class Reason { Other, Locked, LockedByKeptTransaction, NoSuchTable };
    Reason why = Reason::Other;
    std::string table;
};

// One section of the alias file.
struct SqlAlias {
    std::string name;
    std::string driver = "QSQLITE"; // QSQLITE, QPSQL or QODBC
    std::string databaseName;
    std::string hostName;
    int port = 0; // 0: the driver's default
    std::string userName;
};

// aliases.ini in the per-user data folder.
std::string aliasFilePath();
// The alias of that name (sections compared without regard to case). A missing section is the
// SQLite default: the database file "<alias>.sqlite" in the per-user data folder.
SqlAlias readAlias(const std::string& alias, const std::string& file = aliasFilePath());
// Writes the alias's section (no password key exists to write).
void writeAlias(const SqlAlias& alias, const std::string& file = aliasFilePath());

// What the login dialog shows and the user changes. The password lives only as long as the
// entries; nothing writes it anywhere.
struct LoginEntries {
    std::string alias;
    std::string userName;
    std::string password;
};
// The login dialog: false when the user cancelled ("Storno").
using LoginDialog = std::function<bool(LoginEntries&)>;
// Sets the dialog (an empty function restores the stand-in, which asks the password alone
// through dialogs().inputPassword).
void setLoginDialog(LoginDialog dialog);
bool askLogin(LoginEntries& entries);

class SqlConnection;
// Asks the login until a connection to the alias it names (in `aliasFile`) opens, or the login is
// cancelled (nil). A connection that fails is told in one box, the Czech sentence with the reason
// after it, and the login is asked again with the entries kept. The password is wiped at the end.
std::unique_ptr<SqlConnection> connectWithLogin(LoginEntries& entries, const std::string& aliasFile,
                                                const std::string& connectionName = {});

using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

// Whether opening an SQLite alias may make its database file. The program only opens plan
// databases that exist (a mistyped alias must not leave an empty file behind).
enum class SqliteFile { MustExist, MayCreate };

class SqlConnection {
public:
    // Opens a new named connection to the alias with the user and password given; throws
    // SqlError with the driver's text when it cannot connect, and with a text of its own when
    // the SQLite file of the alias does not exist (unless it may be made) or when a connection of
    // the fixed name asked for is already open. Without a fixed name each gets a name of its own.
    static std::unique_ptr<SqlConnection> open(const SqlAlias& alias, const std::string& userName,
                                               const std::string& password,
                                               SqliteFile sqliteFile = SqliteFile::MustExist,
                                               const std::string& connectionName = {});
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    const SqlAlias& alias() const { return alias_; }
    const std::string& userName() const { return userName_; }
    const std::string& connectionName() const { return name_; }
    bool isOpen() const;

    bool inTransaction() const { return inTransaction_; }
    // The transaction stayed open after its commit failed (SQLite), until it ends.
    bool keptAfterFailedCommit() const { return inTransaction_ && commitFailed_; }
    // Starts a transaction unless one is active.
    void beginTransaction();
    // Commits the active transaction, if any. When the commit fails, inTransaction() tells whether
    // the transaction is still open with its work (SQLite while another connection reads) or was
    // ended by the server (PostgreSQL).
    void commit();
    // Rolls the active transaction back, if any.
    void rollback();
    // Reads in one snapshot of the database until endSnapshot(), commit() or rollback(): an open
    // transaction is committed first, then one begins in which every query sees the data as they
    // stood at its first query (REPEATABLE READ on PostgreSQL; SQLite's read transaction keeps
    // writers out by itself; other drivers at the server's own isolation). Nothing while a
    // snapshot is active.
    void beginSnapshot();
    // Ends the snapshot (commits its transaction, which only read); nothing without one.
    void endSnapshot();
    bool inSnapshot() const { return snapshot_; }

    // Prepares and runs a statement with its values bound in order to the "?" placeholders; the
    // query is positioned before its first row.
    QSqlQuery run(const std::string& sql, const std::vector<SqlValue>& values = {});
    // The same with values of any type the driver binds (dates, say); a null QVariant is NULL.
    QSqlQuery runBound(const std::string& sql, const QVariantList& values);

private:
    SqlConnection() = default;
    SqlError failed(QSqlQuery query);
    void statementDone();

    // The queries of statements that failed since the last statement that ran. The driver frees
    // a prepared statement on the server when its query goes; inside a transaction that a failure
    // has aborted it cannot, so the query is kept until the transaction is usable again.
    std::vector<QSqlQuery> failed_;
    SqlAlias alias_;
    std::string userName_;
    std::string name_;
    bool inTransaction_ = false;
    bool snapshot_ = false;
    bool commitFailed_ = false;
};

// A numeric column's value as the driver gives it: NULL, a finite number, or what is no number
// (a text of no number, NaN, an infinity).
struct SqlNumber {
    enum class Kind : uint8_t { Null, Number, NotNumber };
    Kind kind = Kind::Null;
    double value = 0; // a Number's value
};

// The current row of a query, read by column name (case ignored). A missing column throws
// SqlError naming it; NULL reads as 0 and as an empty text.
class SqlRow {
public:
    SqlRow(const QSqlQuery& query, std::string table) : query_(query), table_(std::move(table)) {}
    const std::string& table() const { return table_; }
    bool has(const std::string& column) const;
    SqlNumber number(const std::string& column) const;
    std::string text(const std::string& column) const; // as stored
    int32_t integer(const std::string& column) const;  // a text that is no whole number reads 0
    double decimal(const std::string& column) const;
    int32_t digits(const std::string& column) const; // the text's digits as a number, 0 when none

private:
    int index(const std::string& column) const;
    const QSqlQuery& query_;
    std::string table_;
};

// A query walked forward one row at a time, standing on its current row until moved on; the
// loaders of several compartments continue from where the last one stopped.
class SqlCursor {
public:
    void open(SqlConnection& connection, const std::string& sql, const std::vector<SqlValue>& values);
    void close();
    bool isOpen() const { return open_; }
    bool atEnd() const { return !valid_; }
    void next();
    SqlRow row(const std::string& table) const { return SqlRow(*query_, table); }

private:
    std::optional<QSqlQuery> query_;
    bool open_ = false;
    bool valid_ = false;
};

// Runs "SELECT * FROM <table> WHERE <column> = ? AND ..." with the values bound and calls `each`
// for every row, in the database's order.
void ForEachRow(SqlConnection& connection, const std::string& table, const std::vector<std::string>& columns,
                const std::vector<SqlValue>& values, const std::function<void(const SqlRow&)>& each);

// A key given as text read as the whole number it holds (0 when it holds none), for binding.
int64_t KeyNumber(const std::string& text);

// Builds "SELECT * FROM <table> WHERE a = ? AND b = ?" from the table and column names, which
// are the program's own; the values go as parameters.
std::string selectWhere(const std::string& table, const std::vector<std::string>& columns,
                        const std::string& tail = {});

} // namespace ruxa
