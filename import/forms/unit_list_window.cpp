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
#include "import/sql_loaders.h"
#include "platform/dialogs.h"
#include "sources/forms/small_dialogs.h"

namespace ruxa {

namespace {
QPushButton* button(QWidget* parent, QHBoxLayout* row, const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}
} // namespace

TFU_DTB_LES::TFU_DTB_LES(QWidget* parent) : QDialog(parent), database_(std::make_unique<SqlPlanDatabase>()) {
    setObjectName(QStringLiteral("FU_DTB_LES"));
    setWindowTitle(QStringLiteral("Seznam LHC"));
    resize(791, 520);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    VybCarka = button(this, buttons, "VybČárka", "VybCarka");
    ZrusLHC = button(this, buttons, "Zrus LHC", "ZrusLHC");
    ZobrazJenLHC = button(this, buttons, "Zobraz jen LHC", "ZobrazJenLHC");
    KopirujLHC = button(this, buttons, "Kopíruj LHC", "KopirujLHC");
    LHCVybery = button(this, buttons, "LHC výběry", "LHCVybery");
    PrecislujLHC = button(this, buttons, "Přečísluj  LHC ", "PrecislujLHC");
    buttons->addStretch();
    layout->addLayout(buttons);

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
    layout->addWidget(GU_LHC, 1);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    layout->addWidget(Edit1);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->hide();
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->hide();
    layout->addWidget(RichEdit1);
    layout->addWidget(DBGrid1);

    connect(ZobrazJenLHC, &QPushButton::clicked, this, [this] { OpenLHCList(); });
    connect(ZrusLHC, &QPushButton::clicked, this, &TFU_DTB_LES::Button5Click);
    connect(KopirujLHC, &QPushButton::clicked, this, &TFU_DTB_LES::ButCopyLHCClick);
    connect(PrecislujLHC, &QPushButton::clicked, this, &TFU_DTB_LES::Button3Click);
    connect(VybCarka, &QPushButton::clicked, this, &TFU_DTB_LES::Button4Click);
    connect(LHCVybery, &QPushButton::clicked, this, &TFU_DTB_LES::ButLHCVyberyClick);
}

TFU_DTB_LES::~TFU_DTB_LES() {
    GU_LHC->setModel(nullptr);
    quLHC_.reset();
    nova_.reset();
    database_.reset(); // commits and disconnects, with its status texts
}

bool TFU_DTB_LES::OpenLHCList() {
    const int remembered = GU_LHC->currentIndex().isValid() ? GU_LHC->currentIndex().row() : -1;
    if (!database_->OpenLHCList()) return false;
    if (!quLHC_) {
        quLHC_ = std::make_unique<QSqlQueryModel>();
        QSqlDatabase db =
            QSqlDatabase::database(QString::fromStdString(database_->connection()->connectionName()), false);
        quLHC_->setQuery(QSqlQuery(QString::fromLatin1(SqlPlanDatabase::kUnitListSql), db));
        if (quLHC_->lastError().isValid()) {
            dialogs().showMessage(import_messages::UnitListFailed(quLHC_->lastError().text().toStdString()));
            quLHC_.reset();
            return false;
        }
        while (quLHC_->canFetchMore()) quLHC_->fetchMore();
        GU_LHC->setModel(quLHC_.get());
    }
    if (isVisible()) {
        GU_LHC->resize(width() - 40, height() - GU_LHC->y() - 80);
        const int row = remembered >= 0 ? remembered : 0;
        if (quLHC_->rowCount() > 0) GU_LHC->selectRow(std::min(row, quLHC_->rowCount() - 1));
        database_->status(import_messages::StatusListReady());
    }
    return true;
}

std::optional<SqlUnitKey> TFU_DTB_LES::CurrentUnit() const {
    if (!quLHC_ || quLHC_->rowCount() == 0) return std::nullopt;
    const int row = GU_LHC->currentIndex().isValid() ? GU_LHC->currentIndex().row() : 0;
    QSqlRecord record = quLHC_->record(row);
    return SqlUnitKey{record.value(QStringLiteral("LHC_KOD")).toString().toStdString(),
                      record.value(QStringLiteral("LHC_KOD_ID")).toString().toStdString()};
}

void TFU_DTB_LES::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    database_->Status = [this](const std::string& text) { Edit1->setText(QString::fromStdString(text)); };
    OpenLHCList();
}

void registerSqlForms() {
    registerSqlLoaders();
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
    setSqlUnitChooser([]() -> std::optional<SqlUnitKey> {
        TFU_DTB_LES window;
        window.exec();
        return window.CurrentUnit();
    });
}

} // namespace ruxa
