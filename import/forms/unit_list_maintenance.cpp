// The maintenance commands of the unit-list window: delete, copy and renumber the current unit,
// each one transaction; the apostrophe listing; the part-transfer window of the current unit.
// While a command runs, the window's commands are disabled (its status texts let the window
// process messages).

#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTextEdit>

#include "codelists/question_dialog.h"
#include "import/forms/maintenance_dialogs.h"
#include "import/forms/transfer_window.h"
#include "import/forms/unit_list_window.h"
#include "import/import_messages.h"
#include "platform/dialogs.h"

namespace ruxa {

namespace msg = import_messages;

namespace {

// A copy by value of the row a command was started on. It stays usable after reloadList() has
// destroyed the model, and row lets the command go back to the same place.
struct CurrentRow {
    SqlUnit key;
    std::string name;
    int row = -1;
};

// Gives nothing for an empty grid or a model that is not a query model; with no current cell it
// falls back to the first row.
std::optional<CurrentRow> currentRow(const QTableView* grid) {
    const QAbstractItemModel* model = grid->model();
    auto* list = dynamic_cast<const QSqlQueryModel*>(model);
    if (!list || list->rowCount() == 0) return std::nullopt;
    CurrentRow c;
    c.row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    const QSqlRecord r = list->record(c.row);
    c.key = {r.value(QStringLiteral("LHC_KOD")).toLongLong(),
             r.value(QStringLiteral("LHC_KOD_ID")).toLongLong()};
    c.name = r.value(QStringLiteral("LHC_NAZ")).toString().toStdString();
    return c;
}

std::string text(int64_t n) {
    return std::to_string(n);
}

} // namespace

// Lets pending events through after each text, so a click can arrive in the middle of a command;
// runCommand() therefore keeps a flag and disables the buttons.
void TFU_DTB_LES::commandStatus(const std::string& t) {
    Edit1->setText(QString::fromStdString(t));
    dialogs().processMessages();
}

// Frame of the commands: refuses a nested or unconnected start and turns an SqlError from the work
// into a message. An early return inside the work still passes through the lines that enable the
// buttons again.
template <typename Work> void TFU_DTB_LES::runCommand(Work&& work) {
    if (running_ || !database_->IsConnected()) return;
    running_ = true;
    const std::vector<QPushButton*> buttons{VybCarka,   ZrusLHC,   ZobrazJenLHC,
                                            KopirujLHC, LHCVybery, PrecislujLHC};
    for (QPushButton* b : buttons) b->setEnabled(false);
    try {
        work();
    } catch (const SqlError& e) {
        dialogs().showMessage(msg::CommandRolledBack(e.what()));
    }
    for (QPushButton* b : buttons) b->setEnabled(true);
    running_ = false;
}

// The refused key stays in `key` and is the starting value of the next round. The function
// `exists` chooses whether the refusal speaks of copying or of renumbering.
bool TFU_DTB_LES::askNewKey(SqlConnection& connection, SqlUnit& key,
                            std::string (*exists)(const std::string&, const std::string&)) {
    for (;;) {
        if (!(AskKey ? AskKey(key) : TFVybLHCID::Ask(key, this))) return false;
        if (!UnitExists(connection, key)) return true;
        dialogs().showMessage(exists(text(key.kod), text(key.id)));
    }
}

// Dropping quLHC_ is what forces a fresh query, because OpenLHCList() keeps a model that already
// exists. The row is clamped: asking for row 5 when 5 rows are left selects row 4.
void TFU_DTB_LES::reloadList(int row) {
    GU_LHC->setModel(nullptr);
    quLHC_.reset();
    OpenLHCList();
    // The row count is tested first, since with no rows the upper bound of the clamp would be -1,
    // below its lower bound.
    if (quLHC_ && quLHC_->rowCount() > 0) GU_LHC->selectRow(std::clamp(row, 0, quLHC_->rowCount() - 1));
}

void TFU_DTB_LES::LocateLHC(SqlUnit key) {
    GU_LHC->hide();
    reloadList(0);
    if (quLHC_) {
        std::vector<SqlUnit> keys;
        for (int i = 0; i < quLHC_->rowCount(); ++i) {
            const QSqlRecord r = quLHC_->record(i);
            keys.push_back({r.value(QStringLiteral("LHC_KOD")).toLongLong(),
                            r.value(QStringLiteral("LHC_KOD_ID")).toLongLong()});
        }
        // The keys were gathered in row order, so the index found is the grid row. The qualifier
        // is needed because the member of the same name hides the free function.
        const int row = ruxa::LocateLHC(keys, key);
        if (row >= 0) GU_LHC->selectRow(row);
    }
    GU_LHC->show();
}

void TFU_DTB_LES::Button5Click() {
    const std::optional<CurrentRow> unit = currentRow(GU_LHC);
    if (!unit) return;
    runCommand([&] {
        TdotazF1 ask;
        ask.Label1 = msg::DeleteQuestion(text(unit->key.kod), text(unit->key.id), unit->name);
        ask.Label2 = msg::DeleteQuestionLine2();
        if (!ask.ShowModal()) return;
        auto status = [this](const std::string& t) { commandStatus(t); };
        try {
            DeleteLHC(*database_->connection(), unit->key, unit->name, status);
        } catch (const SqlError&) {
            // The list is read again before the error goes on to runCommand(), which tells it.
            reloadList(unit->row);
            throw;
        }
        commandStatus(msg::StatusRefreshingList());
        // The old index now holds the unit that followed the deleted one; after deleting the last
        // row the clamp selects the one before it.
        reloadList(unit->row);
        commandStatus(msg::StatusUnitDeleted());
    });
}

void TFU_DTB_LES::ButCopyLHCClick() {
    const std::optional<CurrentRow> unit = currentRow(GU_LHC);
    if (!unit) return;
    runCommand([&] {
        // Any target of an earlier copy is destroyed before a new one is made. The new one stays
        // in nova_ after the command, until the next copy or the end of the window.
        nova_.reset();
        nova_ = std::make_unique<SqlPlanDatabase>();
        if (!nova_->ConnectDatabase(database_->connection()->userName(), SqlPlanDatabase::kAlias)) return;
        SqlConnection& target = *nova_->connection();
        SqlUnit key = unit->key;
        if (!askNewKey(target, key, msg::CopyKeyExists)) return;
        RichEdit1->clear();
        RichEdit1->show();
        auto status = [this](const std::string& t) { commandStatus(t); };
        auto report = [this](const std::string& line) { RichEdit1->append(QString::fromStdString(line)); };
        // The list's read transaction ends first: a writer of an SQLite file waits for its readers.
        database_->connection()->commit();
        const CopyCount n = CopyLHC(*database_->connection(), target, unit->key, key, report, status);
        // Rows that could not be inserted come back as a count and not as an exception, so this
        // outcome is told here and the command ends without runCommand()'s message.
        if (n.failed > 0) {
            commandStatus(msg::UnitCopyRolledBack(n.failed));
            dialogs().showMessage(msg::UnitCopyRolledBack(n.failed));
            reloadList(unit->row);
            return;
        }
        commandStatus(msg::StatusUnitCopied());
        LocateLHC(key);
    });
}

void TFU_DTB_LES::Button3Click() {
    const std::optional<CurrentRow> unit = currentRow(GU_LHC);
    if (!unit) return;
    runCommand([&] {
        SqlConnection& c = *database_->connection();
        SqlUnit key = unit->key;
        if (!askNewKey(c, key, msg::RenumberKeyExists)) return;
        try {
            RenumberLHC(c, unit->key, key, [this](const std::string& t) { commandStatus(t); });
        } catch (const SqlError&) {
            reloadList(unit->row);
            throw;
        }
        commandStatus(msg::StatusLocatingRenumbered());
        // The changed key may have moved the unit in the list, so it is looked up by key and not
        // by its old index.
        LocateLHC(key);
        commandStatus(msg::StatusRenumbered());
    });
}

void TFU_DTB_LES::Button4Click() {
    // The same button closes the listing. This way back needs no connection and so stays outside
    // runCommand().
    if (DBGrid1->isVisible()) {
        DBGrid1->hide();
        GU_LHC->show();
        return;
    }
    runCommand([&] {
        GU_LHC->hide();
        RichEdit1->clear();
        RichEdit1->show();
        // Leaves 40 pixels at the side and 80 below: a window of 791 by 520 with the grid at y 300
        // gives 751 by 140.
        DBGrid1->resize(width() - 40, height() - DBGrid1->y() - 80);
        DBGrid1->show();
        ApostropheListing(
            *database_->connection(), [this](const std::string& t) { commandStatus(t); },
            [this](const std::string& line) {
                RichEdit1->append(QString::fromStdString(line));
                // Paints at once, as the listing runs in the window's own thread and would
                // otherwise hold the painting back.
                RichEdit1->repaint();
            });
    });
}

void TFU_DTB_LES::ButLHCVyberyClick() {
    const std::optional<CurrentRow> unit = currentRow(GU_LHC);
    if (!unit) return;
    // The opened window is modeless, so the command ends and the buttons come back while it is
    // still open.
    runCommand([&] { TFDtbVyb::Open(*database_->connection(), unit->key, unit->name); });
}

} // namespace ruxa
