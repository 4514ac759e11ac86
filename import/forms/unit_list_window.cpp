/*
 * Builds the plain grid of units and, on top of it, the window with the maintenance buttons, and
 * hands both to the loaders as unit choosers. ShowUnits() runs a statement into quLHC_ and puts
 * that model on the grid; CurrentKey() later reads the key out of the same model, so a chooser
 * must ask for it while the window object still exists. The larger window connects and fills its
 * list when it is shown, on a database it either owns or borrows. The model reads through that
 * connection and therefore has to go before it.
 */
#include "import/forms/unit_list_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include "import/import_messages.h"
#include "import/sql_enterprise.h"
#include "import/sql_loaders.h"
#include "platform/dialogs.h"
#include "sources/forms/small_dialogs.h"

namespace ruxa {

namespace {
// The parent owns the button and the row only places it. The caption is read as UTF-8 for its
// Czech letters, while the object name is plain ASCII.
QPushButton* button(QWidget* parent, QHBoxLayout* row, const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // No button is the window's default: Enter in the list starts no command.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}
} // namespace

UnitListDialog::UnitListDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Seznam LHC"));
    resize(791, 520);
    layout_ = new QVBoxLayout(this);
    GU_LHC = new QTableView(this);
    GU_LHC->setObjectName(QStringLiteral("GU_LHC"));
    GU_LHC->setSelectionBehavior(QAbstractItemView::SelectRows);
    GU_LHC->setSelectionMode(QAbstractItemView::SingleSelection);
    GU_LHC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont cells = GU_LHC->font();
    cells.setPixelSize(9);
    GU_LHC->setFont(cells);
    QFont titles = cells;
    titles.setPixelSize(7);
    GU_LHC->horizontalHeader()->setFont(titles);
    layout_->addWidget(GU_LHC, 1);
}

// The members are destroyed before the child widgets, so the grid has to let go of the model here
// first.
UnitListDialog::~UnitListDialog() {
    CloseUnits();
}

// The old list goes before the new query runs, so a failure leaves the grid empty and quLHC_ null.
bool UnitListDialog::ShowUnits(SqlConnection& connection, const char* sql) {
    CloseUnits();
    quLHC_ = std::make_unique<QSqlQueryModel>();
    // The second argument keeps Qt from opening the connection by itself; a closed one then shows
    // up as a query error below.
    QSqlDatabase db = QSqlDatabase::database(QString::fromStdString(connection.connectionName()), false);
    quLHC_->setQuery(QSqlQuery(QString::fromLatin1(sql), db));
    if (quLHC_->lastError().isValid()) {
        dialogs().showMessage(import_messages::UnitListFailed(quLHC_->lastError().text().toStdString()));
        quLHC_.reset();
        return false;
    }
    while (quLHC_->canFetchMore()) quLHC_->fetchMore();
    // By now all rows are loaded. Qt reads them in blocks when the driver cannot tell the size of
    // a result, and rowCount() would count just the loaded ones.
    GU_LHC->setModel(quLHC_.get());
    if (quLHC_->rowCount() > 0) GU_LHC->selectRow(0);
    return true;
}

// The view is detached before its model is destroyed. Calling this with the list already closed
// does no harm to either.
void UnitListDialog::CloseUnits() {
    GU_LHC->setModel(nullptr);
    quLHC_.reset();
}

// The column names are parameters because the two databases name the second key column
// differently: LHC_KOD_ID in one, LHC_ID in the other.
std::optional<SqlUnitKey> UnitListDialog::CurrentKey(const char* codeColumn, const char* idColumn) const {
    if (!quLHC_ || quLHC_->rowCount() == 0) return std::nullopt;
    const int row = GU_LHC->currentIndex().isValid() ? GU_LHC->currentIndex().row() : 0;
    QSqlRecord record = quLHC_->record(row);
    return SqlUnitKey{record.value(QString::fromLatin1(codeColumn)).toString().toStdString(),
                      record.value(QString::fromLatin1(idColumn)).toString().toStdString()};
}

// Creates the database first and passes it on as if it were shared; the body then takes ownership,
// so that the destructor ends it with the window.
TFU_DTB_LES::TFU_DTB_LES(QWidget* parent) : TFU_DTB_LES(*new SqlPlanDatabase, parent) {
    owned_.reset(database_);
}

// Leaves owned_ empty, which is what makes the destructor spare a borrowed database.
TFU_DTB_LES::TFU_DTB_LES(SqlPlanDatabase& shared, QWidget* parent)
    : UnitListDialog(parent), database_(&shared) {
    setObjectName(QStringLiteral("FU_DTB_LES"));
    auto* buttons = new QHBoxLayout;
    VybCarka = button(this, buttons, "VybČárka", "VybCarka");
    ZrusLHC = button(this, buttons, "Zrus LHC", "ZrusLHC");
    ZobrazJenLHC = button(this, buttons, "Zobraz jen LHC", "ZobrazJenLHC");
    KopirujLHC = button(this, buttons, "Kopíruj LHC", "KopirujLHC");
    LHCVybery = button(this, buttons, "LHC výběry", "LHCVybery");
    PrecislujLHC = button(this, buttons, "Přečísluj  LHC ", "PrecislujLHC");
    buttons->addStretch();
    layout_->insertLayout(0, buttons);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    layout_->addWidget(Edit1);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->hide();
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->hide();
    layout_->addWidget(RichEdit1);
    layout_->addWidget(DBGrid1);

    connect(ZobrazJenLHC, &QPushButton::clicked, this, [this] { OpenLHCList(); });
    connect(ZrusLHC, &QPushButton::clicked, this, &TFU_DTB_LES::Button5Click);
    connect(KopirujLHC, &QPushButton::clicked, this, &TFU_DTB_LES::ButCopyLHCClick);
    connect(PrecislujLHC, &QPushButton::clicked, this, &TFU_DTB_LES::Button3Click);
    connect(VybCarka, &QPushButton::clicked, this, &TFU_DTB_LES::Button4Click);
    connect(LHCVybery, &QPushButton::clicked, this, &TFU_DTB_LES::ButLHCVyberyClick);
}

TFU_DTB_LES::~TFU_DTB_LES() {
    // The list's query has to end before the database under it is disconnected; the base
    // destructor would do this too late.
    CloseUnits();
    nova_.reset();
    database_->Status = nullptr; // the status line goes with the window
    owned_.reset();              // its own commits and disconnects, with its status texts
}

// An existing model is kept and not queried again. Callers that need fresh rows reset quLHC_
// first, as reloadList() does.
bool TFU_DTB_LES::OpenLHCList() {
    // Taken before the list is filled, because ShowUnits() makes the first row current.
    const int remembered = GU_LHC->currentIndex().isValid() ? GU_LHC->currentIndex().row() : -1;
    if (!database_->OpenLHCList()) return false;
    if (!quLHC_ && !ShowUnits(*database_->connection(), SqlPlanDatabase::kUnitListSql)) return false;
    if (isVisible()) {
        GU_LHC->resize(width() - 40, height() - GU_LHC->y() - 80);
        const int row = remembered >= 0 ? remembered : 0;
        // Keeps the remembered place within the list: row 7 with 5 rows left becomes row 4.
        if (quLHC_->rowCount() > 0) GU_LHC->selectRow(std::min(row, quLHC_->rowCount() - 1));
        database_->status(import_messages::StatusListReady());
    }
    return true;
}

std::optional<SqlUnitKey> TFU_DTB_LES::CurrentUnit() const {
    return CurrentKey("LHC_KOD", "LHC_KOD_ID");
}

void TFU_DTB_LES::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Set before the list opens, so that the texts of connecting already reach the status line. A
    // shown event comes when the widget counts as visible, hence OpenLHCList() also sizes the
    // grid.
    database_->Status = [this](const std::string& text) { Edit1->setText(QString::fromStdString(text)); };
    OpenLHCList();
}

void registerSqlForms() {
    // The entries go both ways: they fill the dialog and take back what was typed, also when it
    // was cancelled. The returned OK flag alone tells whether to go on.
    setLoginDialog([](LoginEntries& entries) {
        TFVybBase login;
        login.EAlias->setText(QString::fromStdString(entries.alias));
        login.EUserName->setText(QString::fromStdString(entries.userName));
        login.EPassword->setText(QString::fromStdString(entries.password));
        login.exec();
        entries.alias = login.EAlias->text().toStdString();
        entries.userName = login.EUserName->text().toStdString();
        entries.password = login.EPassword->text().toStdString();
        return login.OK;
    });
    // The window borrows the loader's database. However it is closed, its current row is the
    // answer, and an empty list gives nothing.
    setSqlUnitChooser([](SqlPlanDatabase& database) -> std::optional<SqlUnitKey> {
        TFU_DTB_LES window(database);
        window.exec();
        return window.CurrentUnit();
    });
    setEnterpriseUnitChooser([](SqlConnection& connection) -> std::optional<SqlUnitKey> {
        UnitListDialog window;
        // A failed statement was already told by ShowUnits(), so the chooser ends without showing
        // an empty window.
        if (!window.ShowUnits(connection, kEnterpriseUnitListSql)) return std::nullopt;
        window.exec();
        return window.CurrentKey("LHC_KOD", "LHC_ID");
    });
}

} // namespace ruxa
