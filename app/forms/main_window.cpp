/*
 * Builds the main window, starts the program up behind it and passes the menu commands on to the
 * program's services. The constructor makes the panel and the menu and then the world; the first
 * show queues FormShow, which runs the start-up and fills the panel from the shared state in
 * glo(). Menu commands run through RunMenuCommand, and the options they change go back into glo()
 * or to the services. Closing is refused during a computation, and otherwise every other visible
 * window has to close first.
 */
#include "app/forms/main_window.h"

#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_messages.h"
#include "app/forms/shell_windows.h"
#include "app/start_up.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "state/result_view_registry.h"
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
    // Both viewers capture this window, so they may be called only while it lives; the destructor
    // takes them back.
    helpViewer() = [this](const std::string& title, const std::string& text) { showHelpText(title, text); };
    currentUnitViewer() = [this] { showCurrentUnit(); };
}

TFRuxaMn::~TFRuxaMn() {
    helpViewer() = nullptr;
    currentUnitViewer() = nullptr;
    // The help window has no parent, so Qt would not delete it with this window. The pointer is
    // still null when no help was shown, and deleting null does nothing.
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

    // Puts a caption in the given row and its read-only edit in the row below, so each field takes
    // two rows. The calls therefore use rows 0, 2 and 4; code and validity share rows 4 and 5 in
    // two columns, which leaves row 6 for the check box.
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
        // The edits only display the unit; without a focus policy neither Tab nor a click puts the
        // cursor in them.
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
    // The clicked signal comes from the user's click and not from setChecked, so FormShow can set
    // the box without running OsnovaClick.
    connect(Osnova, &QCheckBox::clicked, this, command(&TFRuxaMn::OsnovaClick));
}

QMenu* TFRuxaMn::topMenu(const char* caption) {
    return menuBar()->addMenu(QString::fromUtf8(caption));
}

QMenu* TFRuxaMn::subMenu(QMenu* parent, const char* name, const char* caption) {
    QMenu* m = parent->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(name));
    // The action gets the name too, because menuItem searches among actions and would not find a
    // submenu by the name of its QMenu.
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

QAction* TFRuxaMn::item(QMenu* menu, const char* name, const char* caption, void (TFRuxaMn::*handler)()) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    // A null handler leaves the item without a slot here; view passes null and connects its own.
    if (handler) connect(a, &QAction::triggered, this, command(handler));
    return a;
}

// Wraps a member handler into a slot without arguments. The result holds a plain pointer to this
// window; the connections made with it name the window as their context, so Qt drops them when the
// window is destroyed.
std::function<void()> TFRuxaMn::command(void (TFRuxaMn::*handler)()) {
    return [this, handler] { RunMenuCommand([this, handler] { (this->*handler)(); }); };
}

// The key is copied into the slot, so each item keeps its own view whatever the caller does with
// the variable later. The inner lambda runs inside RunMenuCommand, just as the handlers wrapped by
// command do.
QAction* TFRuxaMn::view(QMenu* menu, const char* name, const char* caption, ResultView key) {
    QAction* a = item(menu, name, caption, nullptr);
    connect(a, &QAction::triggered, this, [key] { RunMenuCommand([key] { showResultView(key); }); });
    return a;
}

QAction* TFRuxaMn::separator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    // Separators are named as well, so that menuItem can find them like any other item.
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
    view(m, "Tabulka12", "1. Základní údaje podle kategorií lesa", ResultView::Table1Grid);
    view(m, "Tabulka22", "2. Základní údaje podle kategorií a věkových stupňů", ResultView::Table2Grid);
    QMenu* s = subMenu(m, "Tabulka32", "3. Základní údaje podle dřevin");
    view(s, "SLHP1", "SLHP", ResultView::Table3Grid);
    view(s, "Detail1", "Podrobné", ResultView::Table3DetailGrid);
    view(m, "Tabulka42", "4. Základní údaje dle kategorií lesa a obmýtí", ResultView::Table4Grid);
    view(m, "Tabulka52", "5. Základní údaje podle hospodářských způsobů, kategorií a tvarů lesa",
         ResultView::Table5Grid);
    view(m, "Tabulka62", "6. Výčet zaujatých katastrálních území", ResultView::Table6Grid);
    separator(m, "N5");
    item(m, "Plochovtabulka1", "Plochová tabulka", nullptr);
    separator(m, "N6");
    view(m, "Meldreviny1", "Meliorační dřeviny", ResultView::SoilImprovingGrid);
    s = subMenu(m, "Odchylkytbyobnovn1", "Odchylky těžby obnovní");
    view(s, "Do80let2", "Jen umístěná těžba", ResultView::FellingDeviationsGrid);
    view(s, "Pedpotkemobnovy1", "Včetně neumístěné těžby", ResultView::FellingDeviationsAllGrid);
    view(m, "Zalesnn2", "Zalesnění", ResultView::AfforestationGrid);
    view(m, "Genetickklasifikace2", "Fenotypové třídy", ResultView::PhenotypeClassGrid);
    view(m, "Minimlnrozsahvchovydo40letvpis3", "Minimální rozsah výchovy do 40 let - výpis",
         ResultView::TendingGrid);
    separator(m, "N7");
    QAction* zps = item(m, "ZPS", "Zrušit pracovní soubory", &TFRuxaMn::ZPSClick);
    // Qt flips the check mark of a checkable action before it emits triggered, so ZPSClick already
    // reads the new state.
    zps->setCheckable(true);

    m = topMenu("Sestava");
    view(m, "Tabulka03", "0. Titulní list", ResultView::TitleSheet);
    view(m, "Tabulka13", "1. Základní údaje podle kategorií lesa", ResultView::Table1);
    view(m, "Tabulka23", "2. Základní údaje podle kategorií a věkových stupňů", ResultView::Table2);
    s = subMenu(m, "Tabulka33", "3. Základní údaje podle dřevin");
    view(s, "SLHP", "SLHP", ResultView::Table3);
    view(s, "Podrobn1", "Podrobné", ResultView::Table3Detail);
    view(m, "Tabulka43", "4. Základní údaje dle kategorií lesa a obmýtí", ResultView::Table4);
    view(m, "Tabulka53", "5. Základní údaje podle hospodářských způsobů, kategorií a tvarů lesa",
         ResultView::Table5);
    view(m, "Tabulka63", "6. Výčet zaujatých katastrálních území", ResultView::Table6);
    view(m, "T1", "Těžební ukazatelé", ResultView::FellingIndicators);
    separator(m, "N2");
    s = subMenu(m, "Tabulky_1_5_TU", "Hromadný tisk tabulek 1 - 5 a  těžebních ukazatelů");
    item(s, "DevinySLHP1", "Seznam dřevin SLHP", &TFRuxaMn::DevinySLHP1Click);
    item(s, "Podrobnseznamdevin1", "Podrobný seznam dřevin", &TFRuxaMn::Podrobnseznamdevin1Click);
    separator(m, "N8");
    s = subMenu(m, "Plochovtabulkaplochy1", "Plochová tabulka - plochy");
    s->menuAction()->setVisible(false);
    // This submenu and the next one open the same three views; what differs is AreaTableMode. It
    // is set when the submenu is about to show, which is before one of its items can be picked
    // there: 0 for this one, 1 for the next.
    connect(s, &QMenu::aboutToShow, this, command(&TFRuxaMn::Plochovtabulkaplochy1Click));
    view(s, "levstrana2", "levá strana", ResultView::AreaTableLeftPage);
    view(s, "pravstrana2", "pravá strana", ResultView::AreaTableRightPage);
    view(s, "Sum2", "Sumář", ResultView::AreaTableSummary);
    s = subMenu(m, "Plochovtabulka2", "Plochová tabulka - výměry");
    s->menuAction()->setVisible(false);
    connect(s, &QMenu::aboutToShow, this, command(&TFRuxaMn::Plochovtabulka2Click));
    view(s, "levstrana1", "levá strana", ResultView::AreaTableLeftPage);
    view(s, "pravstrana1", "pravá strana", ResultView::AreaTableRightPage);
    view(s, "Sum1", "Sumář", ResultView::AreaTableSummary);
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
    view(s, "MZDMalo", "Podíl MZD nedodržen", ResultView::SoilImprovingShort);
    view(s, "MZDMoc", "Podíl MZD překročen", ResultView::SoilImprovingExceeded);
    s = subMenu(m, "Odchylkytbyobnovn2", "Odchylky těžby obnovní");
    view(s, "Do80let1", "Jen umístěná těžba", ResultView::FellingDeviations);
    view(s, "Pedpotkemobnovy2", "Včetně neumístěné těžby", ResultView::FellingDeviationsWithUnplaced);
    view(m, "Zalesnn3", "Zalesnění", ResultView::Afforestation);
    view(m, "Holiny1", "     Holiny", ResultView::AfforestationClearings);
    view(m, "Vylepen1", "     Vylepšení", ResultView::AfforestationBeatingUp);
    view(m, "Ztby1", "     Z těžby", ResultView::AfforestationAfterFelling);
    view(m, "Podevinch1", "     Po dřevinách", ResultView::AfforestationBySpecies);
    view(m, "Genetickklasifikace3", "Fenotypové třídy", ResultView::PhenotypeClass);
    view(m, "Minimlnrozsahvchovydo40letvpis2", "Minimální rozsah výchovy do 40 let - výpis",
         ResultView::Tending);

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

// Searches all levels below the menu bar and returns the first match, so object names in the menu
// have to stay unique. FormShow and ZPSClick use the result without a null check: renaming
// "Dokumentword1" or "ZPS" in buildMenu means renaming it there too.
QAction* TFRuxaMn::menuItem(const QString& name) const {
    for (QAction* a : menuBar()->findChildren<QAction*>(name)) return a;
    return nullptr;
}

void TFRuxaMn::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Qt sends a show event each time the window is shown again; the flag, set before the start-up
    // is queued, keeps the start-up to the first one.
    if (shown_) return;
    shown_ = true;
    // The start-up runs from the event loop, once the window is on screen.
    QTimer::singleShot(0, this, [this] {
        // When the start-up says no, exit ends the event loop even if closeEvent refused the
        // close.
        if (!FormShow()) {
            close();
            QCoreApplication::exit(0);
        }
    });
}

bool TFRuxaMn::FormShow() {
    // Must come before the rest: the panel and the check box below show what glo() holds once the
    // start-up has run. When it does not proceed, the window is left as it was built.
    StartUpResult r = RunStartUp(setUpOptions);
    if (!r.proceed) return false;
    ShellState& g = glo();
    // The Word documents can be chosen only when the start-up found Word present.
    menuItem(QStringLiteral("Dokumentword1"))->setEnabled(r.wordPresent);
    showCurrentUnit();
    ECestaData->setText(QString::fromStdString(g.DataDir));
    Osnova->setChecked(g.OsnovaFlag);
    // The options form shows what the set-up read (the 32e box comes from Ruxa.ini).
    if (ShellWindows* w = shellWindows(); w && w->optionsForm) w->optionsForm->loadBoxes();
    return true;
}

// Copies the unit's code, validity and name from glo() into the panel. It runs at the start-up and
// whenever other code calls currentUnitViewer, since the edits do not follow glo() by themselves.
void TFRuxaMn::showCurrentUnit() {
    const ShellState& g = glo();
    ELHCKod->setText(QString::fromStdString(g.CurrentLhcCode));
    ELHPOD->setText(QString::fromStdString(g.CurrentValidFrom));
    ELHCNaz->setText(QString::fromStdString(g.CurrentLhcName));
}

void TFRuxaMn::closeEvent(QCloseEvent* e) {
    // The run would go on unseen with every window gone, and the program end after it.
    if (glo().ComputationRunning) {
        dialogs().showMessage(app_messages::NotClosedDuringComputation());
        e->ignore();
        return;
    }
    // The program's other windows close first, each as its own close does (the transfer window
    // asks how its transaction ends, a changed listing whether to keep it); one that stays open
    // keeps the program.
    std::vector<QPointer<QWidget>> others;
    // The windows are collected before the first is closed, because closing changes the list Qt
    // returns. QPointer turns null when a window is deleted, so one that disappears together with
    // an earlier one is skipped instead of being used after its end.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) others.emplace_back(w);
    // Visibility is asked again here: a window that an earlier close has already hidden is not
    // closed a second time.
    for (const QPointer<QWidget>& w : others)
        if (w && w->isVisible() && !w->close()) {
            // Windows closed before the one that refused stay closed; only the main window and
            // those not yet reached remain.
            e->ignore();
            return;
        }
    // Reached only when no window has refused, so a cancelled close leaves the global form alone.
    if (ShellWindows* w = shellWindows(); w && w->globalForm) w->globalForm->FormClose();
    QMainWindow::closeEvent(e);
    // Closing the main window ends the program, also while views or other windows are open.
    if (e->isAccepted()) QCoreApplication::quit();
}

void TFRuxaMn::showHelpText(const std::string& title, const std::string& text) {
    // The window is made at the first help text and then reused. It has no parent, so it stands as
    // a window of its own and closeEvent finds it among the top-level ones. Closing it merely
    // hides it, so the pointer stays good.
    if (!helpWindow_) {
        auto* view = new QPlainTextEdit;
        view->setReadOnly(true);
        view->resize(600, 500);
        helpWindow_ = view;
    }
    helpWindow_->setWindowTitle(QString::fromStdString(title));
    // The cast holds because this method alone sets helpWindow_, and sets it to a QPlainTextEdit.
    static_cast<QPlainTextEdit*>(helpWindow_)->setPlainText(QString::fromStdString(text));
    // Also brings back a help window the user has closed; raise puts one that is already open in
    // front of the others.
    helpWindow_->show();
    helpWindow_->raise();
}

void TFRuxaMn::Tabulka11Click() {
    RecomputeAll();
}

// Loads the boxes from the settings before the dialog, so that it opens with the current values,
// and again afterwards, so that they show what ApplyOptionsDialogResult left in force. That
// function is called after a cancel too, with false. Without an options form the command does
// nothing.
void TFRuxaMn::Volitelnnastaven1Click() {
    ShellWindows* w = shellWindows();
    if (!w || !w->optionsForm) return;
    TFNastVyp& form = *w->optionsForm;
    form.loadBoxes();
    bool accepted = execModal(form) == QDialog::Accepted;
    ApplyOptionsDialogResult(accepted);
    form.loadBoxes();
}

void TFRuxaMn::ZPSClick() {
    // Only records the choice in glo(); no file is deleted at this point.
    glo().DeleteWorkFilesOnExit = menuItem(QStringLiteral("ZPS"))->isChecked();
}

// Both bulk prints go through PrintAllTables: false takes the SLHP list of species, true the
// detailed one.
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
// Version A gets its mode as an argument, 0 for "plochy" and 1 for "výměry", and leaves
// AreaTableMode in glo() unchanged.
void TFRuxaMn::PlochovtabulkaverzeAplochy1Click() {
    computation().ShowAreaTableA(0);
}
void TFRuxaMn::PlochovtabulkaverzeAvmry1Click() {
    computation().ShowAreaTableA(1);
}

void TFRuxaMn::iskovsestavy1Click() {
    dialogs().showMessage(app_messages::PrintReportsReplaced());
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
// Goes through closeEvent like the window's own close button, so this command too is refused
// during a computation and asks the other windows first.
void TFRuxaMn::Konec1Click() {
    close();
}
// The click arrives after the box has changed, so isChecked gives the new state.
void TFRuxaMn::OsnovaClick() {
    OsnovaChanged(Osnova->isChecked());
}

} // namespace ruxa
