#include "app/forms/main_window.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "app/forms/shell_windows.h"
#include "app/start_up.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "state/services.h"
#include "state/shell_state.h"

namespace ruxa {

TFRuxaMn::TFRuxaMn() : entry_("TFRuxaMn", this) {
    setWindowTitle(QStringLiteral("LHP - Ruxa"));
    buildPanel();
    buildMenu();
    // Qt's menu bar hides the menus that do not fit behind an extension button, where the menu bar
    // of the original platform wraps onto a second row: the window grows just enough to show every
    // top-level menu.
    setMinimumWidth(std::max(minimumSizeHint().width(), menuBar()->sizeHint().width()));
    CreateGlobalWorld();
    helpViewer() = [this](const std::string& title, const std::string& text) { showHelpText(title, text); };
}

TFRuxaMn::~TFRuxaMn() {
    helpViewer() = nullptr;
    delete helpWindow_;
}

void TFRuxaMn::buildPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setMinimumSize(441, 142);
    setCentralWidget(panel);
    auto* grid = new QGridLayout(panel);

    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(12);
    labelFont.setItalic(true);
    labelFont.setUnderline(true);
    QFont editFont(QStringLiteral("Arial"));
    editFont.setPixelSize(13);
    editFont.setBold(true);

    auto field = [&](int row, int col, int span, const char* caption, const char* name) {
        auto* label = new QLabel(QString::fromUtf8(caption), panel);
        label->setFont(labelFont);
        label->setStyleSheet(QStringLiteral("color: green;"));
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setFrame(false);
        edit->setFont(editFont);
        edit->setStyleSheet(QStringLiteral("background: transparent;"));
        edit->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(label, row, col, 1, span);
        grid->addWidget(edit, row + 1, col, 1, span);
        return edit;
    };
    ECestaData = field(0, 0, 2, "Adresář s daty:", "ECestaData");
    ELHCNaz = field(2, 0, 2, "Název:", "ELHCNaz");
    ELHCKod = field(4, 0, 1, "Kód:", "ELHCKod");
    ELHPOD = field(4, 1, 1, "Platnost:", "ELHPOD");

    Osnova = new QCheckBox(QStringLiteral("Osnova"), panel);
    Osnova->setObjectName(QStringLiteral("Osnova"));
    grid->addWidget(Osnova, 6, 1, Qt::AlignRight | Qt::AlignBottom);
    connect(Osnova, &QCheckBox::clicked, this, &TFRuxaMn::OsnovaClick);
}

QMenu* TFRuxaMn::topMenu(const char* caption) {
    return menuBar()->addMenu(QString::fromUtf8(caption));
}

QMenu* TFRuxaMn::subMenu(QMenu* parent, const char* name, const char* caption) {
    QMenu* m = parent->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

QAction* TFRuxaMn::item(QMenu* menu, const char* name, const char* caption, void (TFRuxaMn::*handler)()) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    if (handler) connect(a, &QAction::triggered, this, handler);
    return a;
}

QAction* TFRuxaMn::separator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void TFRuxaMn::buildMenu() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    // Captions may carry "&" only where a mnemonic is meant; none of these do.
    QMenu* m = topMenu("Výpočet");
    item(m, "Tabulka11", "Výpočet pro všechny sestavy", &TFRuxaMn::Tabulka11Click);
    item(m, "Volitelnnastaven1", "Volitelná nastavení", &TFRuxaMn::Volitelnnastaven1Click);

    m = topMenu("Databáze");
    item(m, "Tabulka12", "1. Základní údaje podle kategorií lesa", &TFRuxaMn::Tabulka12Click);
    item(m, "Tabulka22", "2. Základní údaje podle kategorií a věkových stupňů", &TFRuxaMn::Tabulka22Click);
    QMenu* s = subMenu(m, "Tabulka32", "3. Základní údaje podle dřevin");
    item(s, "SLHP1", "SLHP", &TFRuxaMn::SLHP1Click);
    item(s, "Detail1", "Podrobné", &TFRuxaMn::Detail1Click);
    item(m, "Tabulka42", "4. Základní údaje dle kategorií lesa a obmýtí", &TFRuxaMn::Tabulka42Click);
    item(m, "Tabulka52", "5. Základní údaje podle hospodářských způsobů, kategorií a tvarů lesa",
         &TFRuxaMn::Tabulka52Click);
    item(m, "Tabulka62", "6. Výčet zaujatých katastrálních území", &TFRuxaMn::Tabulka62Click);
    separator(m, "N5");
    item(m, "Plochovtabulka1", "Plochová tabulka", nullptr);
    separator(m, "N6");
    item(m, "Meldreviny1", "Meliorační dřeviny", &TFRuxaMn::Meldreviny1Click);
    s = subMenu(m, "Odchylkytbyobnovn1", "Odchylky těžby obnovní");
    item(s, "Do80let2", "Jen umístěná těžba", &TFRuxaMn::Odchylkytbyobnovn1Click);
    item(s, "Pedpotkemobnovy1", "Včetně neumístěné těžby", &TFRuxaMn::Pedpotkemobnovy1Click);
    item(m, "Zalesnn2", "Zalesnění", &TFRuxaMn::Zalesnn2Click);
    item(m, "Genetickklasifikace2", "Fenotypové třídy", &TFRuxaMn::Genetickklasifikace2Click);
    item(m, "Minimlnrozsahvchovydo40letvpis3", "Minimální rozsah výchovy do 40 let - výpis",
         &TFRuxaMn::Minimlnrozsahvchovydo40letvpis3Click);
    separator(m, "N7");
    QAction* zps = item(m, "ZPS", "Zrušit pracovní soubory", &TFRuxaMn::ZPSClick);
    zps->setCheckable(true);

    m = topMenu("Sestava");
    item(m, "Tabulka03", "0. Titulní list", &TFRuxaMn::Tabulka03Click);
    item(m, "Tabulka13", "1. Základní údaje podle kategorií lesa", &TFRuxaMn::Tabulka13Click);
    item(m, "Tabulka23", "2. Základní údaje podle kategorií a věkových stupňů", &TFRuxaMn::Tabulka23Click);
    s = subMenu(m, "Tabulka33", "3. Základní údaje podle dřevin");
    item(s, "SLHP", "SLHP", &TFRuxaMn::SLHP2Click);
    item(s, "Podrobn1", "Podrobné", &TFRuxaMn::Detail2Click);
    item(m, "Tabulka43", "4. Základní údaje dle kategorií lesa a obmýtí", &TFRuxaMn::Tabulka43Click);
    item(m, "Tabulka53", "5. Základní údaje podle hospodářských způsobů, kategorií a tvarů lesa",
         &TFRuxaMn::Tabulka53Click);
    item(m, "Tabulka63", "6. Výčet zaujatých katastrálních území", &TFRuxaMn::Tabulka63Click);
    item(m, "T1", "Těžební ukazatelé", &TFRuxaMn::T1Click);
    separator(m, "N2");
    s = subMenu(m, "Tabulky_1_5_TU", "Hromadný tisk tabulek 1 - 5 a  těžebních ukazatelů");
    item(s, "DevinySLHP1", "Seznam dřevin SLHP", &TFRuxaMn::DevinySLHP1Click);
    item(s, "Podrobnseznamdevin1", "Podrobný seznam dřevin", &TFRuxaMn::Podrobnseznamdevin1Click);
    separator(m, "N8");
    s = subMenu(m, "Plochovtabulkaplochy1", "Plochová tabulka - plochy");
    s->menuAction()->setVisible(false);
    connect(s, &QMenu::aboutToShow, this, &TFRuxaMn::Plochovtabulkaplochy1Click);
    item(s, "levstrana2", "levá strana", &TFRuxaMn::levstrana1Click);
    item(s, "pravstrana2", "pravá strana", &TFRuxaMn::pravstrana1Click);
    item(s, "Sum2", "Sumář", &TFRuxaMn::Sum1Click);
    s = subMenu(m, "Plochovtabulka2", "Plochová tabulka - výměry");
    s->menuAction()->setVisible(false);
    connect(s, &QMenu::aboutToShow, this, &TFRuxaMn::Plochovtabulka2Click);
    item(s, "levstrana1", "levá strana", &TFRuxaMn::levstrana1Click);
    item(s, "pravstrana1", "pravá strana", &TFRuxaMn::pravstrana1Click);
    item(s, "Sum1", "Sumář", &TFRuxaMn::Sum1Click);
    item(m, "PlochovtabulkaverzeAplochy1", "Plochová tabulka - verze A - plochy",
         &TFRuxaMn::PlochovtabulkaverzeAplochy1Click)
        ->setVisible(false);
    item(m, "PlochovtabulkaverzeAvmry1", "Plochová tabulka - verze A - výměry",
         &TFRuxaMn::PlochovtabulkaverzeAvmry1Click)
        ->setVisible(false);
    separator(m, "N9")->setVisible(false);
    QAction* print = item(m, "iskovsestavy1", "Tiskové sestavy", &TFRuxaMn::iskovsestavy1Click);
    print->setVisible(false);
    print->setEnabled(false);
    s = subMenu(m, "Meliorandeviny1", "Meliorační dřeviny");
    item(s, "MZDMalo", "Podíl MZD nedodržen", &TFRuxaMn::MZDMaloClick);
    item(s, "MZDMoc", "Podíl MZD překročen", &TFRuxaMn::MZDMocClick);
    s = subMenu(m, "Odchylkytbyobnovn2", "Odchylky těžby obnovní");
    item(s, "Do80let1", "Jen umístěná těžba", &TFRuxaMn::Odchylkytbyobnovn2Click);
    item(s, "Pedpotkemobnovy2", "Včetně neumístěné těžby", &TFRuxaMn::Pedpotkemobnovy2Click);
    item(m, "Zalesnn3", "Zalesnění", &TFRuxaMn::Zalesnn3Click);
    item(m, "Holiny1", "     Holiny", &TFRuxaMn::Holiny1Click);
    item(m, "Vylepen1", "     Vylepšení", &TFRuxaMn::Vylepen1Click);
    item(m, "Ztby1", "     Z těžby", &TFRuxaMn::Ztby1Click);
    item(m, "Podevinch1", "     Po dřevinách", &TFRuxaMn::Podevinch1Click);
    item(m, "Genetickklasifikace3", "Fenotypové třídy", &TFRuxaMn::Genetickklasifikace3Click);
    item(m, "Minimlnrozsahvchovydo40letvpis2", "Minimální rozsah výchovy do 40 let - výpis",
         &TFRuxaMn::VychSestClick);

    m = topMenu("Výstupy");
    item(m, "Dokumentword1", "Dokumenty Word", &TFRuxaMn::Dokumentword1Click);
    item(m, "Nastaven91", "Nastavení", &TFRuxaMn::Nastaven91Click);

    m = topMenu("Nápověda");
    item(m, "Obsah1", "Obsah", &TFRuxaMn::N1Click);
    item(m, "Verze1", "Verze", &TFRuxaMn::Verze1Click);

    m = topMenu("Další aplikace");
    item(m, "Tebnprocenta1", "Těžební procenta", &TFRuxaMn::Tebnprocenta1Click);

    m = topMenu("Konec");
    item(m, "Konec1", "Konec", &TFRuxaMn::Konec1Click);
}

QAction* TFRuxaMn::menuItem(const QString& name) const {
    for (QAction* a : menuBar()->findChildren<QAction*>(name)) return a;
    return nullptr;
}

void TFRuxaMn::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (shown_) return;
    shown_ = true;
    // The start-up runs from the event loop, once the window is on screen.
    QTimer::singleShot(0, this, [this] {
        if (!FormShow()) {
            close();
            QCoreApplication::exit(0);
        }
    });
}

bool TFRuxaMn::FormShow() {
    StartUpResult r = RunStartUp(setUpOptions);
    if (!r.proceed) return false;
    ShellState& g = glo();
    menuItem(QStringLiteral("Dokumentword1"))->setEnabled(r.wordPresent);
    ELHCKod->setText(QString::fromStdString(g.CurrentLhcCode));
    ELHPOD->setText(QString::fromStdString(g.CurrentValidFrom));
    ELHCNaz->setText(QString::fromStdString(g.CurrentLhcName));
    ECestaData->setText(QString::fromStdString(g.DataDir));
    Osnova->setChecked(g.OsnovaFlag);
    // The options form shows what the set-up read (the 32e box comes from Ruxa.ini).
    if (ShellWindows* w = shellWindows(); w && w->optionsForm) w->optionsForm->loadBoxes();
    return true;
}

void TFRuxaMn::closeEvent(QCloseEvent* e) {
    if (ShellWindows* w = shellWindows(); w && w->globalForm) w->globalForm->FormClose();
    QMainWindow::closeEvent(e);
    // Closing the main window ends the program, also while views or other windows are open.
    if (e->isAccepted()) QCoreApplication::quit();
}

void TFRuxaMn::showHelpText(const std::string& title, const std::string& text) {
    if (!helpWindow_) {
        auto* view = new QPlainTextEdit;
        view->setReadOnly(true);
        view->resize(600, 500);
        helpWindow_ = view;
    }
    helpWindow_->setWindowTitle(QString::fromStdString(title));
    static_cast<QPlainTextEdit*>(helpWindow_)->setPlainText(QString::fromStdString(text));
    helpWindow_->show();
    helpWindow_->raise();
}

void TFRuxaMn::Tabulka11Click() {
    RecomputeAll();
}

void TFRuxaMn::Volitelnnastaven1Click() {
    ShellWindows* w = shellWindows();
    if (!w || !w->optionsForm) return;
    TFNastVyp& form = *w->optionsForm;
    form.loadBoxes();
    bool accepted = execModal(form) == QDialog::Accepted;
    ApplyOptionsDialogResult(accepted);
    form.loadBoxes();
}

void TFRuxaMn::Tabulka12Click() {
    resultViews().ShowTable1Grid();
}
void TFRuxaMn::Tabulka22Click() {
    resultViews().ShowTable2Grid();
}
void TFRuxaMn::SLHP1Click() {
    resultViews().ShowTable3Grid(false);
}
void TFRuxaMn::Detail1Click() {
    resultViews().ShowTable3Grid(true);
}
void TFRuxaMn::Tabulka42Click() {
    resultViews().ShowTable4Grid();
}
void TFRuxaMn::Tabulka52Click() {
    resultViews().ShowTable5Grid();
}
void TFRuxaMn::Tabulka62Click() {
    resultViews().ShowTable6Grid();
}
void TFRuxaMn::Meldreviny1Click() {
    resultViews().ShowSoilImprovingGrid();
}
void TFRuxaMn::Odchylkytbyobnovn1Click() {
    resultViews().ShowFellingDeviationsGrid();
}
void TFRuxaMn::Pedpotkemobnovy1Click() {
    resultViews().ShowFellingDeviationsAllGrid();
}
void TFRuxaMn::Zalesnn2Click() {
    resultViews().ShowAfforestationGrid();
}
void TFRuxaMn::Genetickklasifikace2Click() {
    resultViews().ShowPhenotypeClassGrid();
}
void TFRuxaMn::Minimlnrozsahvchovydo40letvpis3Click() {
    resultViews().ShowTendingGrid();
}

void TFRuxaMn::ZPSClick() {
    glo().DeleteWorkFilesOnExit = menuItem(QStringLiteral("ZPS"))->isChecked();
}

void TFRuxaMn::Tabulka03Click() {
    resultViews().ShowTitleSheet();
}
void TFRuxaMn::Tabulka13Click() {
    resultViews().ShowTable1();
}
void TFRuxaMn::Tabulka23Click() {
    resultViews().ShowTable2();
}
void TFRuxaMn::SLHP2Click() {
    resultViews().ShowTable3(false);
}
void TFRuxaMn::Detail2Click() {
    resultViews().ShowTable3(true);
}
void TFRuxaMn::Tabulka43Click() {
    resultViews().ShowTable4();
}
void TFRuxaMn::Tabulka53Click() {
    resultViews().ShowTable5();
}
void TFRuxaMn::Tabulka63Click() {
    resultViews().ShowTable6Report();
}
void TFRuxaMn::T1Click() {
    resultViews().ShowFellingIndicators();
}
void TFRuxaMn::DevinySLHP1Click() {
    PrintAllTables(false);
}
void TFRuxaMn::Podrobnseznamdevin1Click() {
    PrintAllTables(true);
}
void TFRuxaMn::Plochovtabulkaplochy1Click() {
    glo().AreaTableMode = 0;
}
void TFRuxaMn::Plochovtabulka2Click() {
    glo().AreaTableMode = 1;
}
void TFRuxaMn::levstrana1Click() {
    resultViews().OpenAreaTableLeftPage();
}
void TFRuxaMn::pravstrana1Click() {
    resultViews().OpenAreaTableRightPage();
}
void TFRuxaMn::Sum1Click() {
    resultViews().OpenAreaTableSummary();
}
void TFRuxaMn::PlochovtabulkaverzeAplochy1Click() {
    computation().ShowAreaTableA(0);
}
void TFRuxaMn::PlochovtabulkaverzeAvmry1Click() {
    computation().ShowAreaTableA(1);
}

void TFRuxaMn::iskovsestavy1Click() {
    dialogs().showMessage(
        "Tiskové sestavy byly nahrazeny dokumenty Word a soubory RTF, které najdete v adresáři "
        "Tabulky v adresáři s daty.");
}

void TFRuxaMn::MZDMaloClick() {
    resultViews().ShowSoilImprovingReport(false);
}
void TFRuxaMn::MZDMocClick() {
    resultViews().ShowSoilImprovingReport(true);
}
void TFRuxaMn::Odchylkytbyobnovn2Click() {
    resultViews().ShowFellingDeviationsReport(false);
}
void TFRuxaMn::Pedpotkemobnovy2Click() {
    resultViews().ShowFellingDeviationsReport(true);
}
void TFRuxaMn::Zalesnn3Click() {
    resultViews().ShowAfforestationReport(0);
}
void TFRuxaMn::Holiny1Click() {
    resultViews().ShowAfforestationReport(1);
}
void TFRuxaMn::Vylepen1Click() {
    resultViews().ShowAfforestationReport(2);
}
void TFRuxaMn::Ztby1Click() {
    resultViews().ShowAfforestationReport(3);
}
void TFRuxaMn::Podevinch1Click() {
    resultViews().ShowAfforestationBySpeciesReport();
}
void TFRuxaMn::Genetickklasifikace3Click() {
    resultViews().ShowPhenotypeClassReport();
}
void TFRuxaMn::VychSestClick() {
    resultViews().ShowTendingReport();
}
void TFRuxaMn::Dokumentword1Click() {
    documentExport().WriteDocuments();
}
void TFRuxaMn::Nastaven91Click() {
    documentExport().ShowWordSettings();
}
void TFRuxaMn::N1Click() {
    ShowHelpContents();
}
void TFRuxaMn::Verze1Click() {
    RunInformationPanel();
}
void TFRuxaMn::Tebnprocenta1Click() {
    RunFellingPercentProgram();
}
void TFRuxaMn::Konec1Click() {
    close();
}
void TFRuxaMn::OsnovaClick() {
    OsnovaChanged(Osnova->isChecked());
}

} // namespace ruxa
