/*
 * Three small modal dialogs that ask for a new unit key, for the end of a transaction and for an
 * ODD_ID. The static Ask of each makes its dialog on the stack, runs it and reads the answer from
 * it afterwards. The two that take numbers pass their edits through ParseUnitKey on OK and stay
 * open while it refuses them. The caller's value is overwritten only after an accepted answer.
 */
#include "import/forms/maintenance_dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "import/import_messages.h"
#include "platform/dialogs.h"
#include "platform/forms/dialog_keys.h"

namespace ruxa {

namespace msg = import_messages;

namespace {
// Takes the string as UTF-8, which the Czech letters need.
QString u(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

TFVybLHCID::TFVybLHCID(QWidget* parent) : OkFlagDialog(parent) {
    setObjectName(QStringLiteral("FVybLHCID"));
    setWindowTitle(QStringLiteral("Zadej LHC"));
    resize(544, 184);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("LHC_KOD :"), this), 0, 0);
    ELHC_KOD = new QLineEdit(this);
    ELHC_KOD->setObjectName(QStringLiteral("ELHC_KOD"));
    ELHC_KOD->setFrame(false);
    grid->addWidget(ELHC_KOD, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("LHC_KOD_ID :"), this), 1, 0);
    ELHC_KOD_ID = new QLineEdit(this);
    ELHC_KOD_ID->setObjectName(QStringLiteral("ELHC_KOD_ID"));
    ELHC_KOD_ID->setFrame(false);
    grid->addWidget(ELHC_KOD_ID, 1, 1);
    ButOK = new QPushButton(QStringLiteral("OK"), this);
    ButStorno = new QPushButton(QStringLiteral("Storno"), this);
    grid->addWidget(ButOK, 2, 0);
    grid->addWidget(ButStorno, 2, 1);
    connect(ButOK, &QPushButton::clicked, this, &TFVybLHCID::ButOKClick);
    connect(ButStorno, &QPushButton::clicked, this, [this] { leave(); });
    setDialogKeys(this, ButOK);
}

void TFVybLHCID::ButOKClick() {
    std::string kod = ELHC_KOD->text().toStdString(), id = ELHC_KOD_ID->text().toStdString();
    const std::optional<SqlUnit> key = ParseUnitKey(kod, id);
    // ParseUnitKey changes both strings in place; they go back before the result is looked at, so
    // the edits show the trimmed text even when the key is refused.
    ELHC_KOD->setText(u(kod));
    ELHC_KOD_ID->setText(u(id));
    if (!key) {
        dialogs().showMessage(msg::KeyInvalid());
        return;
    }
    // Stored before the dialog closes, because Ask reads Key() once exec() has returned.
    key_ = *key;
    confirm();
}

bool TFVybLHCID::Ask(SqlUnit& key, QWidget* parent) {
    TFVybLHCID dialog(parent);
    dialog.ELHC_KOD->setText(QString::number(key.kod));
    dialog.ELHC_KOD_ID->setText(QString::number(key.id));
    dialog.exec();
    // Leaves the caller's `key` as it was.
    if (!dialog.OK) return false;
    key = dialog.Key();
    return true;
}

TFUkonTrans::TFUkonTrans(QWidget* parent) : OkFlagDialog(parent) {
    setObjectName(QStringLiteral("FUkonTrans"));
    setWindowTitle(QStringLiteral("Ukončení transakce"));
    resize(544, 184);
    auto* layout = new QVBoxLayout(this);
    ButAno = new QPushButton(QStringLiteral("ANO - provést definitivně změny"), this);
    ButNe = new QPushButton(QStringLiteral("NE - žádná ze změn nebude provedena"), this);
    layout->addWidget(ButAno);
    layout->addWidget(ButNe);
    connect(ButAno, &QPushButton::clicked, this, [this] { confirm(); });
    connect(ButNe, &QPushButton::clicked, this, [this] { leave(); });
    setDialogKeys(this, ButAno);
}

bool TFUkonTrans::Ask(QWidget* parent) {
    TFUkonTrans dialog(parent);
    dialog.exec();
    return dialog.OK;
}

TFVyODDID::TFVyODDID(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FVyODDID"));
    setWindowTitle(QStringLiteral("Výběr ODD_ID"));
    resize(189, 412);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Byla nalezena oddělění :"), this));
    LODD = new QLabel(this);
    layout->addWidget(LODD);
    layout->addWidget(new QLabel(QStringLiteral("s níže uvedenými  ID:"), this));
    Grid = new QListWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    layout->addWidget(Grid, 1);
    layout->addWidget(new QLabel(QStringLiteral("Nové nahrávat s ODD_ID:"), this));
    EODD_IDNove = new QLineEdit(this);
    EODD_IDNove->setObjectName(QStringLiteral("EODD_IDNove"));
    layout->addWidget(EODD_IDNove);
    ButOK = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(ButOK);
    connect(ButOK, &QPushButton::clicked, this, &TFVyODDID::ButOKClick);
    setDialogKeys(this, ButOK);
}

void TFVyODDID::ButOKClick() {
    // ParseUnitKey judges a pair, but there is only one number here: the constant "0" passes as
    // the other half, so the result depends on `id` alone.
    std::string id = EODD_IDNove->text().toStdString(), zero = "0";
    if (!ParseUnitKey(id, zero)) {
        dialogs().showMessage(msg::KeyInvalid());
        return;
    }
    // Ask returns the text of the edit, not a parsed number, so the trimmed form has to be put
    // back first: " 12 " reaches the caller as "12".
    EODD_IDNove->setText(u(id));
    accept();
}

bool TFVyODDID::Ask(const std::string& odd, const std::vector<std::string>& ids, std::string& chosen,
                    QWidget* parent) {
    TFVyODDID dialog(parent);
    dialog.LODD->setText(u(odd));
    // The list only shows what was found; the answer is read from the edit, which starts with
    // `chosen`.
    for (const std::string& id : ids) dialog.Grid->addItem(u(id));
    dialog.EODD_IDNove->setText(u(chosen));
    if (dialog.exec() != QDialog::Accepted) return false;
    chosen = dialog.EODD_IDNove->text().toStdString();
    return true;
}

} // namespace ruxa
