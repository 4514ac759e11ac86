#include "app/forms/shell_forms.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings.h"
#include "platform/forms/dialog_keys.h"
#include "state/components.h"
#include "state/shell_state.h"

namespace ruxa {

TFRuxaGlo::TFRuxaGlo() : entry_("TFRuxaGlo", this) {
    RuxaGloFormCreate();
}

TFRuxaGlo::~TFRuxaGlo() {
    RuxaGloFormDestroy();
}

TFHlaska1::TFHlaska1() : entry_("TFHlaska1", this) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QFrame* panel = makePanel(this);
    auto* layout = new QVBoxLayout(panel);

    Label1 = new QLabel(QStringLiteral("Načítání dat prostřednictvím KADEX modelu"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setItalic(true);
    Label1->setFont(f);
    layout->addWidget(Label1);

    Gauge1 = new QProgressBar(panel);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: blue; }"));
    layout->addWidget(Gauge1);

    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    layout->addWidget(Edit1);

    auto* bottom = new QHBoxLayout;
    LSKurou = new QLabel(QStringLiteral("Zásoby a těžby se počítají s kůrou !"), panel);
    LSKurou->setObjectName(QStringLiteral("LSKurou"));
    LSKurou->setStyleSheet(QStringLiteral("color: maroon; text-decoration: underline;"));
    LSKurou->hide();
    bottom->addWidget(LSKurou);
    bottom->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Zruš"), panel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    bottom->addWidget(BitBtn1);
    layout->addLayout(bottom);

    connect(BitBtn1, &QPushButton::clicked, this, [] { glo().CancelRequested = true; });
    setClientSize(this, 381, 106);
}

void TFHlaska1::showEvent(QShowEvent* e) {
    glo().CancelRequested = false;
    QWidget::showEvent(e);
}

void TFHlaska1::closeEvent(QCloseEvent* e) {
    Edit1->clear();
    QWidget::closeEvent(e);
}

TFRuxaVer::TFRuxaVer() : entry_("TFRuxaVer", this) {
    setWindowTitle(QStringLiteral("Ruxa"));
    QFrame* panel = makePanel(this);
    auto* layout = new QHBoxLayout(panel);
    Label2 = new QLabel(panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label2, 1);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), panel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    setDialogKeys(this, BitBtn1);
    layout->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    setClientSize(this, 287, 83);
}

void TFRuxaVer::showEvent(QShowEvent* e) {
    Label2->setText(QString::fromStdString(glo().VersionText));
    QDialog::showEvent(e);
}

TFNastVyp::TFNastVyp() : entry_("TFNastVyp", this) {
    setWindowTitle(QStringLiteral("Volitelná nastavení výpočtu"));
    auto* layout = new QVBoxLayout(this);
    auto box = [&](const char* name, const char* caption, bool OptionsBoxes::*flag) {
        auto* cb = new QCheckBox(QString::fromUtf8(caption), this);
        cb->setObjectName(QString::fromLatin1(name));
        layout->addWidget(cb);
        // The shell's option boxes follow the form's boxes at once: the computation reads them there.
        connect(cb, &QCheckBox::toggled, this, [flag](bool on) { glo().Options.*flag = on; });
        return cb;
    };
    CBOdkor = box("CBOdkor", "Počítat s odkorněnými zásobami a těžbami", &OptionsBoxes::CBOdkor);
    CBDoRTF = box("CBDoRTF", " Výsledné sestavy ukládat do dokumentů RTF", &OptionsBoxes::CBDoRTF);
    CBDoExceku =
        box("CBDoExceku", "Výsledné tabulky ukládat do excelovského souboru XLS", &OptionsBoxes::CBDoExceku);
    CB32eInd = box("CB32eInd", "U subkategorie 32e počítat induktivní etát", &OptionsBoxes::CB32eInd);
    CBSouse = box("CBSouse", "Vyčlenit souše", &OptionsBoxes::CBSouse);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Návrat"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setDialogKeys(this, BitBtn1);
    loadBoxes();
    setClientSize(this, 341, 144);
}

void TFNastVyp::loadBoxes() {
    const OptionsBoxes& o = glo().Options;
    CBOdkor->setChecked(o.CBOdkor);
    CBDoRTF->setChecked(o.CBDoRTF);
    CBDoExceku->setChecked(o.CBDoExceku);
    CB32eInd->setChecked(o.CB32eInd);
    CBSouse->setChecked(o.CBSouse);
}

} // namespace ruxa
