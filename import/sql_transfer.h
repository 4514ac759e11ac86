#pragma once
// Transfer of compartment parts between units of the SQL plan database: the data side of the
// window "Výběry". A transfer works in one connection of its own (or, for the control window, in
// the connection of the window that opened it) and holds one transaction that the user commits or
// rolls back at its end. Each command (copy, move, delete) runs inside a savepoint of its own and
// is undone whole when one of its statements fails. Conditions are built from the program's
// column names only; every value, the user's typed ODD_ID among them, is a bound parameter.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QSqlRecord>

#include "import/sql_maintenance.h"

namespace ruxa {

enum class SelectionKind {
    None = 0,
    Compartment = 1,
    Stand = 2,
    StandGroup = 3,
    NonForest = 4,
    OtherLand = 5
};

// A condition over the program's own column names with its values to bind.
struct SqlCondition {
    std::string text; // "LHC_KOD = ? AND LHC_KOD_ID = ? AND ..."
    QVariantList values;
};
// The item of `row` in the unit `unit` with the ODD_ID given (a null QVariant: the row's own).
SqlCondition BuildSelectionCondition(SqlUnit unit, SelectionKind kind, const QSqlRecord& row,
                                     const QVariant& oddId = {});

class PartTransfer {
public:
    // The name of the unit's own database connection: "ORAC" + LHC_KOD + "I" + LHC_KOD_ID.
    static std::string DatabaseName(SqlUnit unit);
    // A transfer of the unit in a connection of its own, with the login asked (alias and user of
    // `list` offered). Nil, after "Nelze připojit databázi. …", when a transfer of the unit is open
    // already or the connection fails; nil without a message when the login is cancelled.
    static std::unique_ptr<PartTransfer> Open(const SqlConnection& list, SqlUnit source);
    // The control transfer of `destination`, inside the opener's connection and transaction.
    PartTransfer(PartTransfer& opener, SqlUnit destination);
    ~PartTransfer();
    PartTransfer(const PartTransfer&) = delete;
    PartTransfer& operator=(const PartTransfer&) = delete;

    SqlConnection& connection() { return *connection_; }
    SqlUnit Source() const { return source_; }

    // ---- Ports the window sets (tests script them) ----
    // TFVybLHCID: the key, prefilled; false on "Storno".
    std::function<bool(SqlUnit&)> AskKey;
    // TFVyODDID: the ODD_IDs found for the compartment number; `chosen` starts as the first. False
    // when the dialog was left without "OK" (Escape): the copy is cancelled.
    std::function<bool(const std::string& odd, const std::vector<std::string>& ids, std::string& chosen)>
        AskOddId;
    // TFUkonTrans: true for "ANO - provést definitivně změny".
    std::function<bool()> AskCommit;
    SqlTextSink Status, Report;

    // ---- Selection ----
    void OpenSelection(SelectionKind kind);
    // Reopens the selection and returns to the same row when it still exists.
    void RefreshSelection();
    const std::vector<QSqlRecord>& Rows() const { return rows_; }
    SelectionKind Kind() const { return kind_; }
    int CurrentRow = -1;

    // ---- State shown by the window ----
    std::optional<SqlUnit> Destination;
    std::string DestinationName;
    std::string LOdd, LODD_ID;
    bool Mazano = false;
    int FailedRows = 0; // rows of this transaction's copies that could not be inserted

    // ---- Commands ----
    bool ChooseDestinationLHC();
    enum class Outcome { Done, Failed, Refused, Cancelled };
    Outcome Copy();
    // Everything, or forest land only ("Smaž por.půdu").
    void Delete(bool everything);
    // The copy, and the delete with everything only when the copy went through whole.
    void Move();
    // Commits or rolls back as the user answers when the transaction holds work (a destination
    // chosen or something deleted), else commits. False, told, when the commit failed on a
    // connection still open: nothing was written, and the transaction stays with its work when
    // the database kept it. Throws SqlError when the connection is gone.
    bool EndTransaction();

private:
    PartTransfer(std::unique_ptr<SqlConnection> own, SqlUnit source);
    template <typename Work> auto asOneCommand(Work&& work);
    const QSqlRecord* current() const;
    bool AssignODD_ID(const QSqlRecord& row);
    bool commitWork();
    void clearTransactionState();
    std::optional<int64_t> oddIdForCopy() const;
    bool ExistsInDestination(SelectionKind kind, const QSqlRecord& row);
    CopyCount copyTable(const std::string& table, SelectionKind kind, const QSqlRecord& row);
    CopyCount CopyStandTables(SelectionKind kind, const QSqlRecord& row);
    CopyCount CopyStandGroupTables(SelectionKind kind, const QSqlRecord& row);
    void deleteFrom(const std::string& table, SelectionKind kind, const QSqlRecord& row);
    void DeleteStandGroupTables(SelectionKind kind, const QSqlRecord& row);
    void DeleteSelectionTables(SelectionKind kind, const QSqlRecord& row, bool everything);
    void OfferDeleteEmptyStand(const QSqlRecord& row);
    void status(const std::string& text) const;

    static std::set<std::string>& openNames();
    std::unique_ptr<SqlConnection> own_;
    SqlConnection* connection_ = nullptr;
    SqlUnit source_;
    std::string name_;
    SelectionKind kind_ = SelectionKind::None;
    std::vector<QSqlRecord> rows_;
};

} // namespace ruxa
