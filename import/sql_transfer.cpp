// The data side of the window "Výběry": selections of the source unit, copies of their rows into
// a destination unit with the row copier, deletes, and the end of the transaction with the user's
// commit or rollback.

#include "import/sql_transfer.h"

#include <QSqlQuery>

#include "codelists/question_dialog.h"
#include "import/import_messages.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

namespace msg = import_messages;

namespace {

// The placeholders are filled by keyValues() in this order, and the leading blank lets the clause
// follow a table name directly.
const char* kKeyColumns = " WHERE LHC_KOD = ? AND LHC_KOD_ID = ?";

// The columns each kind adds to the unit's key, in order.
std::vector<const char*> itemColumns(SelectionKind kind) {
    // The Stand list is the start of the lists of StandGroup, NonForest and OtherLand. Copy() and
    // OfferDeleteEmptyStand() rely on this when they build a Stand condition from a row of a finer
    // kind. A column added here goes into the SELECT, its ORDER BY and the condition alike.
    switch (kind) {
    case SelectionKind::Compartment:
        return {"ODD", "ODD_ID"};
    case SelectionKind::Stand:
        return {"ODD", "ODD_ID", "DIL", "POR"};
    case SelectionKind::StandGroup:
        return {"ODD", "ODD_ID", "DIL", "POR", "PSK"};
    case SelectionKind::NonForest:
        return {"ODD", "ODD_ID", "DIL", "POR", "BZL", "BZL_ID"};
    case SelectionKind::OtherLand:
        return {"ODD", "ODD_ID", "DIL", "POR", "JP", "JP_ID"};
    case SelectionKind::None:
        break;
    }
    return {};
}

// A compartment has no table of its own here. Like a stand it is read from POROST, just with fewer
// key columns.
const char* itemTable(SelectionKind kind) {
    switch (kind) {
    case SelectionKind::StandGroup:
        return "POROST_SKUP";
    case SelectionKind::NonForest:
        return "BEZLESI";
    case SelectionKind::OtherLand:
        return "JINE_POZ";
    default:
        return "POROST";
    }
}

QVariantList keyValues(SqlUnit unit) {
    return {QVariant::fromValue<qlonglong>(unit.kod), QVariant::fromValue<qlonglong>(unit.id)};
}

// A NULL column comes out as an empty string, so callers can't tell the two apart.
std::string text(const QSqlRecord& row, const char* column) {
    return row.value(QString::fromLatin1(column)).toString().toStdString();
}

// The condition comes without the word WHERE, and its values must be in the order of its
// placeholders.
int64_t count(SqlConnection& connection, const std::string& table, const SqlCondition& condition) {
    QSqlQuery q =
        connection.runBound("SELECT COUNT(*) FROM " + table + " WHERE " + condition.text, condition.values);
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Values are compared by position and as text, so a NULL and an empty string count as equal.
bool sameItem(const QSqlRecord& a, const QSqlRecord& b) {
    if (a.count() != b.count()) return false;
    for (int i = 0; i < a.count(); ++i)
        if (a.value(i).toString() != b.value(i).toString()) return false;
    return true;
}

// The statement of a selection over the unit's rows (two parameters: LHC_KOD, LHC_KOD_ID).
std::string SelectionSql(SelectionKind kind) {
    std::string columns;
    for (const char* c : itemColumns(kind)) columns += (columns.empty() ? "" : ", ") + std::string(c);
    if (columns.empty()) return {};
    // For StandGroup this gives "SELECT ODD, ODD_ID, DIL, POR, PSK FROM POROST_SKUP WHERE LHC_KOD
    // = ? AND LHC_KOD_ID = ? ORDER BY ODD, ODD_ID, DIL, POR, PSK". A compartment needs DISTINCT
    // because several POROST rows can share one ODD and ODD_ID.
    return std::string("SELECT ") + (kind == SelectionKind::Compartment ? "DISTINCT " : "") + columns +
           " FROM " + itemTable(kind) + kKeyColumns + " ORDER BY " + columns;
}
} // namespace

// Text and values grow together, one placeholder for one value. A StandGroup condition ends with
// seven of each: two for the unit and five for the item.
SqlCondition BuildSelectionCondition(SqlUnit unit, SelectionKind kind, const QSqlRecord& row,
                                     const QVariant& oddId) {
    SqlCondition c{"LHC_KOD = ? AND LHC_KOD_ID = ?", keyValues(unit)};
    for (const char* column : itemColumns(kind)) {
        c.text += std::string(" AND ") + column + " = ?";
        const QVariant value = row.value(QString::fromLatin1(column));
        // The given ODD_ID replaces just this one column. The same source row can thus be looked
        // up in a destination where its compartment has another ODD_ID.
        c.values.append(std::string(column) == "ODD_ID" && !oddId.isNull() ? oddId : value);
    }
    return c;
}

// ---- The transfer ----

std::set<std::string>& PartTransfer::openNames() {
    // One set serves all transfers: the constructor with its own connection adds the name, the
    // destructor removes it, and Open() consults it before asking for a login.
    static std::set<std::string> names;
    return names;
}

// The "I" between the numbers keeps units apart: 12 with 3 gives "ORAC12I3", 1 with 23 gives
// "ORAC1I23".
std::string PartTransfer::DatabaseName(SqlUnit unit) {
    return "ORAC" + std::to_string(unit.kod) + "I" + std::to_string(unit.id);
}

std::unique_ptr<PartTransfer> PartTransfer::Open(const SqlConnection& list, SqlUnit source) {
    if (openNames().count(DatabaseName(source))) {
        dialogs().showMessage(msg::CannotConnectUnit());
        return nullptr;
    }
    // The password is not kept anywhere, so the window's own connection asks for it again.
    LoginEntries entries{list.alias().name, list.userName(), ""};
    if (!askLogin(entries)) return nullptr;
    try {
        std::unique_ptr<SqlConnection> own =
            SqlConnection::open(readAlias(entries.alias), entries.userName, entries.password);
        entries.password.assign(entries.password.size(), '\0');
        // The constructor is private, so std::make_unique could not call it.
        return std::unique_ptr<PartTransfer>(new PartTransfer(std::move(own), source));
    } catch (const SqlError& e) {
        entries.password.assign(entries.password.size(), '\0');
        dialogs().showMessage(e.what());
        dialogs().showMessage(msg::CannotConnectUnit());
        return nullptr;
    }
}

// own_ is declared before connection_ and therefore initialised first. With the declarations
// swapped, own_.get() would read a pointer that does not exist yet.
PartTransfer::PartTransfer(std::unique_ptr<SqlConnection> own, SqlUnit source)
    : own_(std::move(own)), connection_(own_.get()), source_(source), name_(DatabaseName(source)) {
    openNames().insert(name_);
    connection_->beginTransaction();
}

// own_ and name_ stay empty, so the destructor neither rolls back nor frees a name. The connection
// is borrowed, and the opener must outlive this object.
PartTransfer::PartTransfer(PartTransfer& opener, SqlUnit destination)
    : connection_(opener.connection_), source_(destination) {}

// The rollback runs in the body, while own_ still exists. Its error is swallowed because an
// exception must not leave a destructor.
PartTransfer::~PartTransfer() {
    if (!name_.empty()) openNames().erase(name_);
    if (own_) {
        try {
            own_->rollback(); // the user's decision was asked when the window closed
        } catch (const SqlError&) {
        }
    }
}

// The sink is optional, and calling an empty std::function would throw.
void PartTransfer::status(const std::string& t) const {
    if (Status) Status(t);
}

// ---- Selection ----

void PartTransfer::OpenSelection(SelectionKind kind) {
    kind_ = kind;
    // Replacing rows_ invalidates every pointer obtained from current() before.
    rows_ = ReadRows(*connection_, SelectionSql(kind), keyValues(source_));
    CurrentRow = rows_.empty() ? -1 : 0;
}

void PartTransfer::RefreshSelection() {
    if (kind_ == SelectionKind::None) return;
    // The row is copied because OpenSelection() below replaces the vector that current() points
    // into.
    const std::optional<QSqlRecord> was = current() ? std::optional<QSqlRecord>(*current()) : std::nullopt;
    const int oldRow = CurrentRow;
    OpenSelection(kind_);
    if (!was) return;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (sameItem(rows_[i], *was)) {
            CurrentRow = static_cast<int>(i);
            return;
        }
    // The old row is gone, so the cursor keeps its position within the new bounds. After deleting
    // index 4 of five rows it lands on 3; after deleting index 2 it stays on 2, the row that
    // followed.
    if (!rows_.empty()) CurrentRow = std::min<int>(std::max(oldRow, 0), static_cast<int>(rows_.size()) - 1);
}

// CurrentRow is public and may hold any number, hence the check on each call. The pointer is valid
// until the selection is opened again.
const QSqlRecord* PartTransfer::current() const {
    if (CurrentRow < 0 || CurrentRow >= static_cast<int>(rows_.size())) return nullptr;
    return &rows_[CurrentRow];
}

// ---- One command: a savepoint, undone whole when a statement fails ----

template <typename Work> auto PartTransfer::asOneCommand(Work&& work) {
    // A savepoint has to lie within a transaction, and EndTransaction() may have ended the
    // previous one.
    connection_->beginTransaction();
    connection_->run("SAVEPOINT ruxa_prikaz");
    try {
        // The result is stored before the release, so the work must return a value; Delete()
        // returns a dummy 0 for this reason.
        auto result = work();
        connection_->run("RELEASE SAVEPOINT ruxa_prikaz");
        return result;
    } catch (...) {
        try {
            // Rolling back to a savepoint leaves the savepoint itself in place, so it is released
            // as well.
            connection_->run("ROLLBACK TO SAVEPOINT ruxa_prikaz");
            connection_->run("RELEASE SAVEPOINT ruxa_prikaz");
        } catch (const SqlError&) {
        }
        // Passes on the error of the work itself; a failure of the undo above is dropped so that
        // it can't hide the cause.
        throw;
    }
}

// ---- Destination ----

bool PartTransfer::ChooseDestinationLHC() {
    // One transaction serves one destination, so the running one is settled first. If it can't be
    // ended, the destination stays as it was.
    if (!EndTransaction()) return false;
    connection_->beginTransaction();
    // The first question offers the source's own key. After a key that does not exist, the dialog
    // gets the user's last entry back, since AskKey changes `key` in place.
    SqlUnit key = source_;
    for (;;) {
        // Cancelling here leaves no destination set, because EndTransaction() has already cleared
        // the former one. An unset AskKey counts as a cancel.
        if (!AskKey || !AskKey(key)) return false;
        if (UnitExists(*connection_, key)) break;
        dialogs().showMessage(msg::DestinationMissing(std::to_string(key.kod), std::to_string(key.id)));
    }
    Destination = key;
    DestinationName = UnitName(*connection_, key);
    return true;
}

bool PartTransfer::AssignODD_ID(const QSqlRecord& row) {
    const std::string odd = text(row, "ODD");
    // The choice is remembered in LOdd and LODD_ID, so further parts of the same compartment are
    // copied without a new question until the transaction state is cleared.
    if (odd == LOdd) return true;
    QVariantList values = keyValues(*Destination);
    values.append(row.value(QStringLiteral("ODD")));
    QSqlQuery q = connection_->runBound(
        "SELECT DISTINCT ODD_ID FROM POROST WHERE LHC_KOD = ? AND LHC_KOD_ID = ? AND ODD = ? ORDER BY ODD_ID",
        values);
    std::vector<std::string> ids;
    while (q.next()) ids.push_back(q.value(0).toString().toStdString());
    // If the destination does not have the compartment yet, nothing is asked and LODD_ID becomes
    // empty, which makes the copy keep the ODD_ID of the source row.
    std::string chosen = ids.empty() ? std::string() : ids.front();
    // Left without "OK": the compartment number stays unassigned, and the next copy asks again.
    if (!ids.empty() && AskOddId && !AskOddId(odd, ids, chosen)) return false;
    LOdd = odd;
    LODD_ID = trim(chosen);
    return true;
}

// No value means that the row's own ODD_ID is kept.
std::optional<int64_t> PartTransfer::oddIdForCopy() const {
    if (LODD_ID.empty()) return std::nullopt;
    return KeyNumber(LODD_ID);
}

bool PartTransfer::ExistsInDestination(SelectionKind kind, const QSqlRecord& row) {
    // The test must use the ODD_ID under which the copy will be written, not the one in the source
    // row.
    const std::optional<int64_t> oddId = oddIdForCopy();
    const SqlCondition c = BuildSelectionCondition(
        *Destination, kind, row, oddId ? QVariant::fromValue<qlonglong>(*oddId) : QVariant());
    return count(*connection_, itemTable(kind == SelectionKind::Compartment ? SelectionKind::Stand : kind),
                 c) > 0;
}

// ---- Copy ----

CopyCount PartTransfer::copyTable(const std::string& table, SelectionKind kind, const QSqlRecord& row) {
    // The kind sets how much is copied: with Compartment the condition takes the table's rows of
    // the whole compartment, with StandGroup those of one group. The rows are in memory before the
    // first insert into the same table.
    const SqlCondition c = BuildSelectionCondition(source_, kind, row);
    const std::vector<QSqlRecord> rows =
        ReadRows(*connection_, "SELECT * FROM " + table + " WHERE " + c.text, c.values);
    return CopyQueryRows(table, CopyMode::Part, Report, *connection_, Status, rows, *Destination,
                         oddIdForCopy());
}

CopyCount PartTransfer::CopyStandGroupTables(SelectionKind kind, const QSqlRecord& row) {
    CopyCount n;
    for (const char* table : {"POROST_SKUP", "PS_V_KU", "ETAZ", "DREV_ZALES", "DREVINA", "SKODY"})
        n += copyTable(table, kind, row);
    return n;
}

// Meant for a compartment or a stand: the condition of a finer kind would name columns such as PSK
// in all of these tables.
CopyCount PartTransfer::CopyStandTables(SelectionKind kind, const QSqlRecord& row) {
    CopyCount n;
    for (const char* table : {"POROST", "BEZLESI", "JINE_POZ", "PREKRYV"}) n += copyTable(table, kind, row);
    n += CopyStandGroupTables(kind, row);
    return n;
}

PartTransfer::Outcome PartTransfer::Copy() {
    if (!Destination && !ChooseDestinationLHC()) return Outcome::Cancelled;
    // Fetched after ChooseDestinationLHC(), because its rollback branch rereads the selection and
    // would leave an earlier pointer dangling.
    const QSqlRecord* item = current();
    if (kind_ == SelectionKind::None || !item) {
        dialogs().showMessage(msg::SelectionError());
        return Outcome::Refused;
    }
    const QSqlRecord row = *item;
    const SelectionKind kind = kind_;
    if (!AssignODD_ID(row)) {
        status(msg::StatusCopyCancelled());
        return Outcome::Cancelled;
    }
    const auto [outcome, n] = asOneCommand([&]() -> std::pair<Outcome, CopyCount> {
        CopyCount copied;
        // A compartment is copied without a test of whether it exists; stands and finer items are
        // tested first.
        if (kind == SelectionKind::Compartment) return {Outcome::Done, CopyStandTables(kind, row)};
        if (kind == SelectionKind::Stand) {
            if (ExistsInDestination(kind, row)) return {Outcome::Refused, copied};
            return {Outcome::Done, CopyStandTables(kind, row)};
        }
        // A finer item needs its stand in the destination. If it is missing, its POROST row alone
        // is copied, without the stand's other parts.
        if (!ExistsInDestination(SelectionKind::Stand, row))
            copied += copyTable("POROST", SelectionKind::Stand, row);
        if (ExistsInDestination(kind, row)) return {Outcome::Refused, copied};
        if (kind == SelectionKind::StandGroup)
            copied += CopyStandGroupTables(kind, row);
        else
            copied += copyTable(itemTable(kind), kind, row);
        return {Outcome::Done, copied};
    });
    FailedRows += n.failed;
    if (outcome == Outcome::Refused) {
        dialogs().showMessage(msg::AlreadyExists(static_cast<int>(kind)));
        return outcome;
    }
    // Rows that could not be inserted are counted without an exception, so the savepoint was
    // released and the inserted rows remain. Failed keeps Move() from deleting the source.
    if (n.failed > 0) {
        if (Report) Report(msg::ReportFailedCount(n.failed));
        status(msg::CopyDone(static_cast<int>(kind)) + " " + msg::ReportFailedCount(n.failed));
        return Outcome::Failed;
    }
    status(msg::CopyDone(static_cast<int>(kind)));
    return Outcome::Done;
}

// ---- Delete ----

void PartTransfer::deleteFrom(const std::string& table, SelectionKind kind, const QSqlRecord& row) {
    status(msg::StatusDeleting(table));
    // Deletes apply to the source unit and take the row's own ODD_ID, not the one chosen for the
    // destination.
    const SqlCondition c = BuildSelectionCondition(source_, kind, row);
    connection_->runBound("DELETE FROM " + table + " WHERE " + c.text, c.values);
}

void PartTransfer::DeleteStandGroupTables(SelectionKind kind, const QSqlRecord& row) {
    for (const char* table : {"POROST_SKUP", "PS_V_KU", "ETAZ", "DREV_ZALES", "DREVINA", "SKODY"})
        deleteFrom(table, kind, row);
    status(" ");
}

void PartTransfer::DeleteSelectionTables(SelectionKind kind, const QSqlRecord& row, bool everything) {
    DeleteStandGroupTables(kind, row);
    // Without `everything` the stand rows, BEZLESI, JINE_POZ and PREKRYV remain, and Delete() then
    // offers to remove stands left empty.
    if (!everything) return;
    for (const char* table : {"BEZLESI", "JINE_POZ", "PREKRYV", "POROST"}) deleteFrom(table, kind, row);
}

void PartTransfer::OfferDeleteEmptyStand(const QSqlRecord& stand) {
    const std::string dil = text(stand, "DIL"), por = text(stand, "POR");
    // When both DIL and POR are empty, the test and the delete below cover the whole compartment.
    const SelectionKind key = dil.empty() && por.empty() ? SelectionKind::Compartment : SelectionKind::Stand;
    const SqlCondition c = BuildSelectionCondition(source_, key, stand);
    // One remaining row in these tables means that the stand is not empty, and nothing is asked.
    // PREKRYV does not count, but it is deleted along with the stand.
    for (const char* table : {"POROST_SKUP", "BEZLESI", "JINE_POZ"})
        if (count(*connection_, table, c) > 0) return;
    TdotazF1 ask;
    ask.Label1 = msg::EmptyStandQuestion(text(stand, "ODD"), dil, por);
    ask.Label2 = msg::EmptyStandQuestionLine2();
    if (!ask.ShowModal()) return;
    for (const char* table : {"POROST", "PREKRYV"})
        connection_->runBound("DELETE FROM " + std::string(table) + " WHERE " + c.text, c.values);
}

void PartTransfer::Delete(bool everything) {
    const QSqlRecord* item = current();
    if (kind_ == SelectionKind::None || !item) {
        dialogs().showMessage(msg::SelectionError());
        return;
    }
    const QSqlRecord row = *item;
    const SelectionKind kind = kind_;
    if (!everything && (kind == SelectionKind::NonForest || kind == SelectionKind::OtherLand)) {
        dialogs().showMessage(msg::NotForestLand(static_cast<int>(kind)));
        return;
    }
    // Set before the work, so EndTransaction() asks the user even when the delete fails and is
    // undone.
    Mazano = true;
    // The questions about empty stands appear inside the savepoint, so a later failure also undoes
    // the deletes already confirmed.
    asOneCommand([&] {
        switch (kind) {
        case SelectionKind::Compartment:
            DeleteSelectionTables(kind, row, everything);
            if (!everything) {
                const SqlCondition c = BuildSelectionCondition(source_, kind, row);
                // The list is read whole before the loop, which deletes from the same table. It
                // selects the four columns that a Stand condition needs.
                for (const QSqlRecord& stand :
                     ReadRows(*connection_,
                              "SELECT DISTINCT ODD, ODD_ID, DIL, POR FROM POROST WHERE " + c.text, c.values))
                    OfferDeleteEmptyStand(stand);
            }
            break;
        case SelectionKind::Stand:
            DeleteSelectionTables(kind, row, everything);
            if (!everything) OfferDeleteEmptyStand(row);
            break;
        case SelectionKind::StandGroup:
            DeleteStandGroupTables(kind, row);
            OfferDeleteEmptyStand(row);
            break;
        default:
            deleteFrom(itemTable(kind), kind, row);
            OfferDeleteEmptyStand(row);
            break;
        }
        return 0;
    });
    RefreshSelection();
    status(msg::DeleteDone(static_cast<int>(kind)));
}

// Copy and delete are two separate savepoints: if the delete fails, the copied rows stay in the
// transaction for the user to commit or roll back.
void PartTransfer::Move() {
    const Outcome copied = Copy();
    if (copied == Outcome::Done) {
        Delete(true);
        return;
    }
    if (copied == Outcome::Failed || (copied == Outcome::Refused && kind_ != SelectionKind::None))
        dialogs().showMessage(msg::MoveNotDeleted());
}

// ---- End of the transaction ----

bool PartTransfer::EndTransaction() {
    if (!connection_->isOpen()) return true;
    if (Destination || Mazano) {
        // Shown before the question, so the user knows of the missing rows when deciding.
        if (FailedRows > 0) dialogs().showMessage(msg::TransferFailedRows(FailedRows));
        // Without an AskCommit port the work is rolled back.
        if (AskCommit && AskCommit()) {
            dialogs().showMessage(msg::CommitWarning());
            if (!commitWork()) return false;
            status(msg::StatusCommitted());
        } else {
            connection_->rollback();
            // The rollback brings deleted rows back, so the selection is read again.
            RefreshSelection();
            status(msg::StatusRolledBack());
        }
    } else {
        connection_->commit();
    }
    // Not reached after a failed commit, so a transaction that survived keeps its destination and
    // its marks.
    clearTransactionState();
    return true;
}

bool PartTransfer::commitWork() {
    try {
        connection_->commit();
        return true;
    } catch (const SqlError& e) {
        // A connection the server ended is the window's to tell.
        if (!connection_->isOpen()) throw;
        const bool kept = connection_->inTransaction();
        // The driver's own text is shown only for errors that come from the driver.
        dialogs().showMessage(msg::CommitFailed(e.byDriver ? e.what() : "", kept));
        if (!kept) {
            // The database ended the transaction and its work with it: a new one begins empty.
            clearTransactionState();
            connection_->beginTransaction();
            RefreshSelection();
        }
        status(msg::StatusCommitFailed());
        return false;
    }
}

// LOdd and LODD_ID go together with the destination, because the chosen ODD_ID is valid in that
// unit alone.
void PartTransfer::clearTransactionState() {
    Destination.reset();
    DestinationName.clear();
    LOdd.clear();
    LODD_ID.clear();
    Mazano = false;
    FailedRows = 0;
}

} // namespace ruxa
