/*
 * Exercises the Qt shell of the program through its real windows: menu, options, progress, print
 * notice, version box, question dialogs, help text, start-up and shutdown. The fixture builds a
 * fresh set of windows for each of its tests, and ScriptedDialogs records the message boxes so
 * that a test can compare the whole list of texts. Much state is shared beyond the windows, such
 * as glo(), the registered services and views, and the Qt application itself, so tests that hand
 * out pointers to local objects take them back before they end. Where a call blocks in its own
 * event loop, a timer set beforehand plays the user from inside that loop.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <QPointer>

#include <functional>
#include <stdexcept>

#include "app/app_messages.h"
#include "app/forms/main_window.h"
#include "app/forms/qt_application.h"
#include "app/forms/qt_dialogs.h"
#include "app/forms/shell_forms.h"
#include "app/forms/shell_windows.h"
#include "app/start_up.h"
#include "app_test_support.h"
#include "codelists/forms/question_dialog_form.h"
#include "forms_application.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "render/forms/ano_ne_dialog.h"
#include "state/forms/print_notice.h"
#include "state/result_view_registry.h"
#include "state/services.h"

namespace ruxa {
namespace {

using test::ShellSandbox;

using testing::application;

// The members are destroyed after TearDown has run, so the windows go first, while the sandbox and
// the scripted dialogs still exist for anything the windows do as they close.
class Forms : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs a QApplication before the first widget is built, so this call has to stay ahead
        // of the creation of the windows.
        application();
        windows = CreateShellWindows();
    }
    void TearDown() override { windows.reset(); }
    TFRuxaMn& main() { return *windows->mainWindow; }

    ShellSandbox box;
    ScriptedDialogs dialogs;
    std::unique_ptr<ShellWindows> windows;
};

// One menu item as the tests compare it. Both flags default to true, so the expected table spells
// out just the exceptions: {"Sestava", "N9", "-", false} is a separator that is hidden but
// enabled.
struct MenuRow {
    std::string parent, name, caption;
    bool visible = true, enabled = true;
    bool operator==(const MenuRow&) const = default;
};
// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// MenuRow. It adds "hidden" and "disabled" only for a flag that is false, which keeps the
// departures visible in a failure message.
void PrintTo(const MenuRow& r, std::ostream* os) {
    *os << r.parent << " / " << r.name << " \"" << r.caption << "\"" << (r.visible ? "" : " hidden")
        << (r.enabled ? "" : " disabled");
}

// Lists a menu depth first: an item's row comes before the rows of its submenu. Tabulka32 is thus
// followed by SLHP1 and Detail1, both with parent "Tabulka32", and then by Tabulka42. Rows
// directly in a top-level menu carry that menu's caption as parent, deeper ones the object name of
// the owning item.
void walk(QMenu* menu, const std::string& parent, std::vector<MenuRow>& rows) {
    for (QAction* a : menu->actions()) {
        std::string caption = a->isSeparator() ? "-" : a->text().toStdString();
        // Qt reports hidden actions as disabled: read the item's own state while it is shown.
        bool visible = a->isVisible();
        // The visibility is saved before this and put back right after the reading; otherwise each
        // row would count as visible and the walk would leave hidden items showing.
        a->setVisible(true);
        bool enabled = a->isEnabled();
        a->setVisible(visible);
        rows.push_back({parent, a->objectName().toStdString(), caption, visible, enabled});
        // Hidden submenus are entered too, which is why the expected table lists the three items
        // below the hidden Plochovtabulkaplochy1 as visible themselves.
        if (a->menu()) walk(a->menu(), a->objectName().toStdString(), rows);
    }
}

TEST_F(Forms, WindowsAreCreatedInOrder) {
    std::vector<std::string> names;
    for (const AppComponent& c : applicationComponents().items()) names.push_back(c.className);
    EXPECT_EQ(names, (std::vector<std::string>{"TFRuxaMn", "TFRuxaGlo", "TFHlaska1", "TFRuxaVer", "TFSestRTF",
                                               "TFNastVyp", "TFWordOle", "TFPloRep2"}));
    EXPECT_EQ(main().windowTitle().toStdString(), "LHP - Ruxa");
    EXPECT_EQ(windows->optionsForm->windowTitle().toStdString(), "Volitelná nastavení výpočtu");
    // The class name is given in lower case on purpose: the lookup has to find TFWordOle whatever
    // the case.
    EXPECT_TRUE(FormOfClassExists("tfwordole"));
}

// The small windows have their designed client size, or more where the fonts need it: no caption
// or button is squeezed below the room it needs.
TEST_F(Forms, SmallWindowsShowAllTheirContents) {
    // The notice frees itself when closed, so it lives on the heap. Here it is merely hidden and
    // therefore deleted by hand at the end; the QPointer would read as null if it had gone
    // earlier, and deleting null does nothing.
    QPointer<TFHlTisk> notice = new TFHlTisk;
    struct Case {
        QWidget* window;
        int width, height;
    } cases[] = {{windows->optionsForm, 341, 144},
                 {windows->progressWindow, 381, 106},
                 {windows->versionBox, 287, 83},
                 {notice, 248, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        c.window->show();
        // Lets the pending layout and resize events take effect, so that the sizes below are the
        // final ones.
        QApplication::processEvents();
        EXPECT_GE(c.window->width(), c.width);
        EXPECT_GE(c.window->height(), c.height);
        for (QWidget* child : c.window->findChildren<QWidget*>()) {
            if (child->isHidden()) continue;
            // A widget with no minimum of its own reports -1 by -1, which any size satisfies, so
            // plain containers pass without a special case.
            QSize need = child->minimumSizeHint();
            EXPECT_GE(child->width(), need.width()) << child->objectName().toStdString();
            EXPECT_GE(child->height(), need.height()) << child->objectName().toStdString();
            // findChildren also returns nested widgets, whose positions are relative to their own
            // parents. Mapping the corner into the window makes the rectangle comparable with the
            // window's.
            QRect area(child->mapTo(c.window, QPoint(0, 0)), child->size());
            EXPECT_TRUE(c.window->rect().contains(area)) << child->objectName().toStdString();
        }
        c.window->hide();
    }
    delete notice;
}

TEST_F(Forms, MainMenuHasEveryItem) {
    // The rows stand in the order in which walk() yields them, so a new item must be entered at
    // its place in the menu and not at the end of the table.
    const std::vector<MenuRow> expected = {
        {"Výpočet", "Tabulka11", "Výpočet pro všechny sestavy"},
        {"Výpočet", "Volitelnnastaven1", "Volitelná nastavení"},
        {"Databáze", "Tabulka12", "1. Základní údaje podle kategorií lesa"},
        {"Databáze", "Tabulka22", "2. Základní údaje podle kategorií a věkových stupňů"},
        {"Databáze", "Tabulka32", "3. Základní údaje podle dřevin"},
        {"Tabulka32", "SLHP1", "SLHP"},
        {"Tabulka32", "Detail1", "Podrobné"},
        {"Databáze", "Tabulka42", "4. Základní údaje dle kategorií lesa a obmýtí"},
        {"Databáze", "Tabulka52", "5. Základní údaje podle hospodářských způsobů, kategorií a tvarů lesa"},
        {"Databáze", "Tabulka62", "6. Výčet zaujatých katastrálních území"},
        {"Databáze", "N5", "-"},
        {"Databáze", "Plochovtabulka1", "Plochová tabulka"},
        {"Databáze", "N6", "-"},
        {"Databáze", "Meldreviny1", "Meliorační dřeviny"},
        {"Databáze", "Odchylkytbyobnovn1", "Odchylky těžby obnovní"},
        {"Odchylkytbyobnovn1", "Do80let2", "Jen umístěná těžba"},
        {"Odchylkytbyobnovn1", "Pedpotkemobnovy1", "Včetně neumístěné těžby"},
        {"Databáze", "Zalesnn2", "Zalesnění"},
        {"Databáze", "Genetickklasifikace2", "Fenotypové třídy"},
        {"Databáze", "Minimlnrozsahvchovydo40letvpis3", "Minimální rozsah výchovy do 40 let - výpis"},
        {"Databáze", "N7", "-"},
        {"Databáze", "ZPS", "Zrušit pracovní soubory"},
        {"Sestava", "Tabulka03", "0. Titulní list"},
        {"Sestava", "Tabulka13", "1. Základní údaje podle kategorií lesa"},
        {"Sestava", "Tabulka23", "2. Základní údaje podle kategorií a věkových stupňů"},
        {"Sestava", "Tabulka33", "3. Základní údaje podle dřevin"},
        {"Tabulka33", "SLHP", "SLHP"},
        {"Tabulka33", "Podrobn1", "Podrobné"},
        {"Sestava", "Tabulka43", "4. Základní údaje dle kategorií lesa a obmýtí"},
        {"Sestava", "Tabulka53", "5. Základní údaje podle hospodářských způsobů, kategorií a tvarů lesa"},
        {"Sestava", "Tabulka63", "6. Výčet zaujatých katastrálních území"},
        {"Sestava", "T1", "Těžební ukazatelé"},
        {"Sestava", "N2", "-"},
        {"Sestava", "Tabulky_1_5_TU", "Hromadný tisk tabulek 1 - 5 a  těžebních ukazatelů"},
        {"Tabulky_1_5_TU", "DevinySLHP1", "Seznam dřevin SLHP"},
        {"Tabulky_1_5_TU", "Podrobnseznamdevin1", "Podrobný seznam dřevin"},
        {"Sestava", "N8", "-"},
        {"Sestava", "Plochovtabulkaplochy1", "Plochová tabulka - plochy", false},
        {"Plochovtabulkaplochy1", "levstrana2", "levá strana"},
        {"Plochovtabulkaplochy1", "pravstrana2", "pravá strana"},
        {"Plochovtabulkaplochy1", "Sum2", "Sumář"},
        {"Sestava", "Plochovtabulka2", "Plochová tabulka - výměry", false},
        {"Plochovtabulka2", "levstrana1", "levá strana"},
        {"Plochovtabulka2", "pravstrana1", "pravá strana"},
        {"Plochovtabulka2", "Sum1", "Sumář"},
        {"Sestava", "PlochovtabulkaverzeAplochy1", "Plochová tabulka - verze A - plochy", false},
        {"Sestava", "PlochovtabulkaverzeAvmry1", "Plochová tabulka - verze A - výměry", false},
        {"Sestava", "N9", "-", false},
        {"Sestava", "iskovsestavy1", "Tiskové sestavy", false, false},
        {"Sestava", "Meliorandeviny1", "Meliorační dřeviny"},
        {"Meliorandeviny1", "MZDMalo", "Podíl MZD nedodržen"},
        {"Meliorandeviny1", "MZDMoc", "Podíl MZD překročen"},
        {"Sestava", "Odchylkytbyobnovn2", "Odchylky těžby obnovní"},
        {"Odchylkytbyobnovn2", "Do80let1", "Jen umístěná těžba"},
        {"Odchylkytbyobnovn2", "Pedpotkemobnovy2", "Včetně neumístěné těžby"},
        {"Sestava", "Zalesnn3", "Zalesnění"},
        {"Sestava", "Holiny1", "     Holiny"},
        {"Sestava", "Vylepen1", "     Vylepšení"},
        {"Sestava", "Ztby1", "     Z těžby"},
        {"Sestava", "Podevinch1", "     Po dřevinách"},
        {"Sestava", "Genetickklasifikace3", "Fenotypové třídy"},
        {"Sestava", "Minimlnrozsahvchovydo40letvpis2", "Minimální rozsah výchovy do 40 let - výpis"},
        {"Výstupy", "Dokumentword1", "Dokumenty Word"},
        {"Výstupy", "Nastaven91", "Nastavení"},
        {"Nápověda", "Obsah1", "Obsah"},
        {"Nápověda", "Verze1", "Verze"},
        {"Další aplikace", "Tebnprocenta1", "Těžební procenta"},
        {"Konec", "Konec1", "Konec"},
    };
    std::vector<MenuRow> rows;
    for (QAction* top : main().menuBar()->actions()) walk(top->menu(), top->text().toStdString(), rows);
    // A fatal check, because the loop below indexes both lists with one counter and would run past
    // the end of a shorter expected list.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i;

    // Opening a hidden area-table submenu chooses areas or acreages.
    Q_EMIT main().menuItem("Plochovtabulkaplochy1")->menu()->aboutToShow();
    EXPECT_EQ(glo().AreaTableMode, 0);
    Q_EMIT main().menuItem("Plochovtabulka2")->menu()->aboutToShow();
    EXPECT_EQ(glo().AreaTableMode, 1);

    // "Zrušit pracovní soubory" flips its check mark and the flag.
    QAction* zps = main().menuItem("ZPS");
    EXPECT_FALSE(zps->isChecked());
    zps->trigger();
    EXPECT_TRUE(zps->isChecked());
    EXPECT_TRUE(glo().DeleteWorkFilesOnExit);
    // The second trigger shows that the command toggles the flag and does not merely set it.
    zps->trigger();
    EXPECT_FALSE(glo().DeleteWorkFilesOnExit);

    // Without registered views every view answers as for tables not computed.
    main().menuItem("Tabulka13")->trigger();
    // The whole list is compared, so this also proves that none of the commands triggered above
    // showed a box.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Dosud nebyl proveden výpočet !!!"});
}

// An error that escapes a command of the main menu is told in a box, and the window goes on taking
// commands: from an item's handler (a standard exception or another) and from a view item.
TEST_F(Forms, AnErrorEscapingAMenuCommandIsToldAndTheWindowGoesOn) {
    // Throws whatever the current case puts into `fail`, from inside the computation that the menu
    // item starts.
    struct FailingComputation : ComputationServices {
        std::function<void()> fail;
        void RunComputation() override { fail(); }
        void ShowAreaTableA(int) override {}
    } computation;
    setComputationServices(&computation);
    registerResultView(ResultView::Table1, {.show = [] { throw std::runtime_error("pohled selhal"); }});
    struct Case {
        const char* item;
        std::function<void()> fail;
        std::string told;
    };
    // The second case throws an int, which carries no message, so the general text is expected.
    // The third goes through the registered view and leaves `fail` empty: if RunComputation were
    // reached after all, the empty function would throw std::bad_function_call and the text would
    // not match.
    const std::vector<Case> cases = {
        {"Tabulka11", [] { throw std::runtime_error("porucha"); }, app_messages::CommandFailed("porucha")},
        {"Tabulka11", [] { throw 7; }, app_messages::CommandFailedUnknown()},
        {"Tabulka13", nullptr, app_messages::CommandFailed("pohled selhal")},
    };
    for (const Case& c : cases) {
        // Without this the boxes of earlier cases would still be in the list, and the comparison
        // with a single text would fail from the second case on.
        dialogs.events.clear();
        computation.fail = c.fail;
        main().menuItem(c.item)->trigger();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.told}) << c.item;
    }
    // The registered object is local to this test, so the registration is withdrawn before it goes
    // out of scope.
    setComputationServices(nullptr);
    clearResultViews();
}

TEST_F(Forms, EveryTopLevelMenuIsVisible) {
    // Shown without running the event loop: the start-up is not wanted here.
    main().show();
    QMenuBar* bar = main().menuBar();
    EXPECT_GE(main().centralWidget()->width(), 441);
    ASSERT_EQ(bar->actions().size(), 7);
    for (QAction* top : bar->actions()) {
        // The rectangle is in the menu bar's own coordinates and can be compared with the bar's
        // rect() without mapping.
        QRect r = bar->actionGeometry(top);
        EXPECT_FALSE(r.isEmpty()) << top->text().toStdString();
        EXPECT_TRUE(bar->rect().contains(r)) << top->text().toStdString();
    }
    for (QToolButton* b : bar->findChildren<QToolButton*>()) EXPECT_FALSE(b->isVisible()); // no chevron
    main().hide();
}

TEST_F(Forms, QuestionsShowTheQuestionDialogsOwnForm) {
    QtDialogs qt;
    QuestionRequest r;
    r.caption = "Dotaz na změnu .";
    r.lines[0] = "První řádek";
    r.lines[2] = "Třetí řádek";
    // The two settings together ask for the yes-to-all button without its no-to-all counterpart,
    // which the visibility checks below tell apart.
    r.showForAllButtons = true;
    r.showNoToAll = false;
    r.focusButton = 0;
    bool seen = false;
    // question() blocks until the dialog is closed, so the user's part is queued first. The timer
    // fires once the dialog's own event loop runs, when the form is the active modal widget.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* form = qobject_cast<TdotazF1Form*>(modal);
        if (!form) {
            if (modal) modal->close(); // some other box: end it, the test fails below
            return;
        }
        // Set only when the right form came up. Without it, the early return above would skip the
        // checks in this callback and leave no trace that they did not run.
        seen = true;
        EXPECT_EQ(form->windowTitle().toStdString(), "Dotaz na změnu .");
        EXPECT_EQ(form->size(), QSize(499, 91));
        // An empty text leaves its line blank: the third text stays on the third line.
        EXPECT_EQ(form->Label1->text().toStdString(), "První řádek");
        EXPECT_TRUE(form->Label2->text().isEmpty());
        EXPECT_EQ(form->Label3->text().toStdString(), "Třetí řádek");
        EXPECT_EQ(form->Label3->y(), 40);
        EXPECT_TRUE(form->ButAnoVsem->isVisible());
        EXPECT_FALSE(form->ButNeVsem->isVisible());
        // Ends the modal loop, so that question() returns; the answer is then both a yes and one
        // for all.
        form->ButAnoVsem->click();
    });
    QuestionAnswer a = qt.question(r);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(a.answer);
    EXPECT_TRUE(a.forAll);
}

TEST_F(Forms, YesNoQuestionsShowTheListingWindowsOwnForm) {
    QtDialogs qt;
    for (bool yes : {true, false}) {
        // Starts empty in each pass and is filled only from the expected form, so the comparison
        // after the call also shows that this form appeared.
        std::string memo;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* form = qobject_cast<TAnoNeDialog*>(modal);
            if (!form) {
                if (modal) modal->close(); // some other box: end it, the test fails below
                return;
            }
            memo = form->Memo->toPlainText().toStdString();
            EXPECT_EQ(form->windowTitle().toStdString(), "Dialog");
            EXPECT_EQ(form->size(), QSize(310, 175));
            (yes ? form->BitBtn1 : form->BitBtn2)->click();
        });
        EXPECT_EQ(qt.askYesNo("Obsah souboru byl změněn ... uložit?"), yes);
        // The question begins on the second line of the memo, hence the leading line break.
        EXPECT_EQ(memo, "\nObsah souboru byl změněn ... uložit?");
    }
}

TEST_F(Forms, WorldApplicationPropertiesAreTheQtApplications) {
    QtApplicationObject qtApplication;
    TWorld world;
    // What the Qt application holds reads through the world's property names ...
    QGuiApplication::setApplicationDisplayName(QStringLiteral("LHP - Ruxa"));
    EXPECT_EQ(world.GetPropertyAsString("ApplicTitle"), "LHP - Ruxa");
    EXPECT_EQ(world.GetPropertyAsString("ApplicShowHint"), "True");
    // Before anything is written, the pause has to be the style's own delay; the write of 1234
    // further down must then change what the style itself reports.
    EXPECT_EQ(world.GetPropertyAsInteger("ApplicHintPause"),
              QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
    // ... and what is written there reaches it.
    EXPECT_TRUE(world.SetPropertyAsString("ApplicTitle", "Ruxa - zkouška"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), "Ruxa - zkouška");
    EXPECT_TRUE(world.SetPropertyAsString("ApplicHelpFile", "/opt/ruxa/Ruxa.txt"));
    EXPECT_EQ(applicationObject().helpFile(), "/opt/ruxa/Ruxa.txt");
    EXPECT_TRUE(world.SetPropertyAsString("ApplicHint", "Nápověda"));
    EXPECT_EQ(world.GetPropertyAsString("ApplicHint"), "Nápověda");
    EXPECT_TRUE(world.SetPropertyAsInteger("ApplicHintColor", 0x0000FF)); // red, as 0x00BBGGRR
    // QColor takes red first while the property keeps red in the lowest byte. Passing 0x0000FF on
    // unconverted would give blue, so this check catches a missing swap.
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 0, 0));
    EXPECT_EQ(world.GetPropertyAsInteger("ApplicHintColor"), 0x0000FF);
    EXPECT_TRUE(world.SetPropertyAsInteger("ApplicHintPause", 1234));
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1234);

    // With hints off no tool tip shows.
    QLabel label(QStringLiteral("x"));
    label.setToolTip(QStringLiteral("tip"));
    label.show();
    // With false first, no tip from the other pass can be showing when its absence is checked, and
    // the loop ends with hints switched on again.
    for (bool show : {false, true}) {
        EXPECT_TRUE(world.SetPropertyAsBoolean("ApplicShowHint", show));
        QToolTip::hideText();
        // Sent straight to the label in place of a resting mouse, so the test need not wait for
        // the hint pause.
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), label.mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(&label, &help);
        EXPECT_EQ(QToolTip::isVisible(), show) << show;
    }
    QToolTip::hideText();
    // The display name belongs to the whole process, so it is cleared for the tests that follow.
    QGuiApplication::setApplicationDisplayName(QString());
}

TEST_F(Forms, OptionsReturnRestoresTheFourBoxes) {
    TFNastVyp& form = *windows->optionsForm;
    DebarkedVolumeMode() = true;
    glo().SaveXls = glo().SaveRtf = glo().SeparateDeadWood = true;
    QPushButton* leaveWith = form.BitBtn2;
    // Takes the place of running the dialog modally: it unticks four boxes, ticks the fifth and
    // leaves by the button in `leaveWith`. That variable is captured by reference, so changing it
    // later makes the same hook leave by the other button.
    main().execModal = [&](QDialog& d) {
        form.CBOdkor->setChecked(false);
        form.CBDoRTF->setChecked(false);
        form.CBDoExceku->setChecked(false);
        form.CBSouse->setChecked(false);
        form.CB32eInd->setChecked(true);
        leaveWith->click();
        return d.result();
    };
    EXPECT_EQ(form.BitBtn2->text().toStdString(), "&Návrat");
    main().menuItem("Volitelnnastaven1")->trigger();
    EXPECT_TRUE(form.CBOdkor->isChecked());
    EXPECT_TRUE(form.CBDoRTF->isChecked());
    EXPECT_TRUE(form.CBDoExceku->isChecked());
    EXPECT_TRUE(form.CBSouse->isChecked());
    EXPECT_TRUE(form.CB32eInd->isChecked()); // kept: the computation reads it as left
    EXPECT_TRUE(glo().Options.CB32eInd);
    EXPECT_TRUE(DebarkedVolumeMode());

    // The same changes are now confirmed, so the boxes stay unticked and the flags follow them.
    leaveWith = form.BitBtn1;
    main().menuItem("Volitelnnastaven1")->trigger();
    EXPECT_FALSE(form.CBOdkor->isChecked());
    EXPECT_FALSE(DebarkedVolumeMode());
    EXPECT_FALSE(glo().SaveRtf);
    EXPECT_FALSE(glo().SeparateDeadWood);
}

TEST_F(Forms, ProgressWindowCancel) {
    TFHlaska1& w = *windows->progressWindow;
    // Set beforehand so that the next check proves that showing the window clears a request left
    // from an earlier run.
    glo().CancelRequested = true;
    w.show();
    EXPECT_FALSE(glo().CancelRequested);
    w.Edit1->setText("Probíhá výpočet");
    EXPECT_FALSE(w.LSKurou->isVisible());
    w.BitBtn1->click();
    EXPECT_TRUE(glo().CancelRequested);
    w.close();
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    // Closing empties the text but keeps the request, so it can still be read after the window is
    // gone.
    EXPECT_TRUE(glo().CancelRequested);
}

TEST_F(Forms, PrintNoticeFreesItselfWhenClosed) {
    QPointer<TFHlTisk> notice = new TFHlTisk;
    notice->show();
    EXPECT_TRUE(FormOfClassExists("TFHlTisk"));
    notice->close();
    // An object deleted with deleteLater() waits for a DeferredDelete event. No event loop runs
    // here, so the event is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(notice.isNull());
    EXPECT_FALSE(FormOfClassExists("TFHlTisk"));
}

TEST_F(Forms, EventLoopDrainsPostedMessages) {
    installMessageQueueWakeup();
    int seen = 0;
    // The increment must come before the value is used: for the first message ++seen gives 1 and
    // the handler returns true, whereas seen++ would give 0 and return false.
    int id = messageQueue().addHandler([&](PostedMessage& m) { return m.message == 0x8064 && ++seen; });
    messageQueue().post(0x8064, 123, nullptr);
    messageQueue().post(0x8064, 123, nullptr);
    // Posting only queues the messages; the handler runs when the Qt event loop is woken, and one
    // round of events has to deliver both.
    EXPECT_EQ(seen, 0);
    QApplication::processEvents();
    EXPECT_EQ(seen, 2);
    // The handler refers to the local counter, so it is removed before the test returns.
    messageQueue().removeHandler(id);
    messageQueue().setWakeup(nullptr);
}

// The help text beside the program is the one the help menu shows, and it has a section for every
// menu of the main window; the items of the command menus are named as the menu names them (the
// view menus Databáze and Sestava are described by their lists).
TEST_F(Forms, TheHelpTextBesideTheProgramDescribesEveryMenu) {
    const std::string programDir = std::string(RUXA_PROGRAM_DIR) + "/";
    const std::optional<std::string> text = tryReadFile(programDir + "Ruxa.txt");
    // A fatal check, since the text is dereferenced from here on.
    ASSERT_TRUE(text) << programDir;
    EXPECT_EQ(*text, readFile(std::string(RUXA_SOURCE_DIR) + "/app/forms/Ruxa.txt"));
    glo().ProgramDir = programDir;
    std::string shown;
    // Catches the text instead of opening a viewer.
    helpViewer() = [&](const std::string&, const std::string& t) { shown = t; };
    main().menuItem(QStringLiteral("Obsah1"))->trigger();
    EXPECT_EQ(shown, *text);
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());

    // Runs of blanks and line ends count as one blank.
    auto words = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != ' ' && c != '\n' && c != '\r')
                out += c;
            else if (!out.empty() && out.back() != ' ')
                out += ' ';
        // Leading blanks are not copied at all, so at most one trailing blank is left to trim: " a
        // \r\n b " becomes "a b". Tabs are kept as they are.
        return trim(out);
    };
    const std::string help = words(*text);
    std::vector<std::string> missing;
    for (QAction* top : main().menuBar()->actions()) {
        const std::string menu = top->text().toStdString();
        if (help.find("Nabídka " + menu) == std::string::npos) missing.push_back("Nabídka " + menu);
        // For these two menus only the heading is required. In the others, each visible item
        // directly in the menu must appear as its caption followed by a colon.
        if (menu == "Databáze" || menu == "Sestava") continue;
        for (QAction* a : top->menu()->actions())
            if (a->isVisible() && !a->isSeparator() &&
                help.find(words(a->text().toStdString()) + ":") == std::string::npos)
                missing.push_back(a->text().toStdString());
    }
    EXPECT_EQ(missing, std::vector<std::string>{});

    // The viewer wraps the lines itself: a paragraph or a list item stands on one line, so a line
    // that follows a text line is a list item or a heading's underline.
    std::vector<std::string> broken;
    std::string previous;
    for (const std::string& line : splitString(*text, '\n')) {
        // A line made up solely of dashes and equals signs. A list item such as "- text" does not
        // qualify because of its blank.
        const bool underline = !line.empty() && line.find_first_not_of("-=") == std::string::npos;
        if (!previous.empty() && !line.empty() && line.rfind("- ", 0) != 0 && !underline)
            broken.push_back(line);
        // Forgetting the underline lets text follow it directly. "Heading", "=====", "Text"
        // passes, while "one half", "other half" reports the second line as broken.
        previous = underline ? std::string() : line;
    }
    EXPECT_EQ(broken, std::vector<std::string>{});
}

TEST_F(Forms, VersionBoxShowsTheVersionText) {
    // The box was already built in SetUp, so this text reaches the label only if it is read after
    // construction.
    glo().VersionText = "1.0.0.1";
    windows->versionBox->show();
    EXPECT_EQ(windows->versionBox->Label2->text().toStdString(), "1.0.0.1");
    windows->versionBox->BitBtn1->click();
    EXPECT_FALSE(windows->versionBox->isVisible());
}

TEST_F(Forms, ClosingTheMainWindowEndsTheProgram) {
    // Another window stays open; the run still ends with the main window.
    windows->versionBox->show();
    // A guard against hanging: its exit code 1 differs from the 0 of a normal end, so the check of
    // exec() fails instead of the test blocking.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(10000); // only reached when the run does not end
    // Queued because a request to quit has no effect before the event loop has started.
    QTimer::singleShot(0, &main(), [this] { main().menuItem("Konec1")->trigger(); });
    EXPECT_EQ(QApplication::exec(), 0);
    stuck.stop();
    windows->versionBox->hide();
}

TEST_F(Forms, StartUpWithoutUsableSourceEnds) {
    main().show();
    // The start-up runs from the event loop after the window is shown. With no source set up in
    // the sandbox it tells so in one box and the window goes away.
    QApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nebyla vybrána žádná databáze."});
    EXPECT_FALSE(main().isVisible());
}

// A forest unit with a fixed kind and header, enough for the start to fill the panel. The calls
// that load or detect data do nothing.
class OneUnit : public ForestUnitServices {
public:
    void DetectDataSource(bool, const std::string&, bool, bool) override {}
    int GetDataKind() const override { return DataKindFieldData98; }
    LhcHeaderFields GetLHC() override { return {604, "Horní Les", "1.1.2015", "31.12.2024", "A"}; }
    void SetLHO(const std::string& v) override { lho = v; }
    void SetCodeListTablesOvr98() override {}
    std::string GetPHSNazev() override { return {}; }
    void LoadPhsFiles(const std::string&) override {}
    void FillCiselKadexFromOvr98() override {}
    void LoadLHCHeader() override {}
    // Static because the units are made by the factory and held by the shell; the test can read
    // the last value without reaching the object.
    static inline std::string lho;
};

class WordPresent : public DocumentExportServices {
public:
    bool DetectWord() override { return true; }
    void WriteDocuments() override {}
    void ShowWordSettings() override {}
};

TEST_F(Forms, StartUpFillsThePanel) {
    box.mkdir("prog/Ciselnik");
    box.write("prog/qev.ini", "[Database]\r\nData=" + box.root + "/d\r\n");
    box.write("d/Tabulky/Ruxa.ini", "[Vypoctene LHC]\r\nEtat_32e=induktivni\r\n");
    setForestUnitFactory([] { return std::make_unique<OneUnit>(); });
    for (bool word : {false, true}) {
        // Lives for one pass only, so the registration is cleared at the end of the pass. The pass
        // without Word registers no service at all.
        WordPresent present;
        setDocumentExportServices(word ? &present : nullptr);
        // Drops the unit of the previous pass, so that each start begins without one.
        glo().ForestUnit.reset();
        ASSERT_TRUE(main().FormShow());
        EXPECT_EQ(main().menuItem("Dokumentword1")->isEnabled(), word);
        EXPECT_TRUE(main().menuItem("Nastaven91")->isEnabled());
        setDocumentExportServices(nullptr);
    }
    EXPECT_EQ(main().ELHCKod->text().toStdString(), "604");
    EXPECT_EQ(main().ELHCNaz->text().toStdString(), "Horní Les");
    // The panel shows only the year of the header's start date: "1.1.2015" becomes "2015".
    EXPECT_EQ(main().ELHPOD->text().toStdString(), "2015");
    // The data path from qev.ini appears in upper case, so the folder "/d" reads "/D".
    EXPECT_EQ(main().ECestaData->text().toStdString(), upperCase(box.root) + "/D");
    EXPECT_TRUE(main().Osnova->isChecked());
    EXPECT_TRUE(windows->optionsForm->CB32eInd->isChecked());
    main().Osnova->click();
    EXPECT_FALSE(glo().OsnovaFlag);
    // Unticking the box also reaches the unit, which is told "N".
    EXPECT_EQ(OneUnit::lho, "N");
    EXPECT_TRUE(dialogs.texts().empty());
}

// A password prompt masks what is typed and starts empty.
TEST(QtDialogsPort, PasswordsAreTypedIntoAMaskedField) {
    application();
    QtDialogs port;
    for (bool password : {true, false}) {
        QLineEdit::EchoMode echo = QLineEdit::Password;
        // A value the dialog cannot offer in either pass, so a comparison below fails if no dialog
        // was found.
        QString shown = "?";
        QTimer poll;
        // The prompt blocks its caller, so a repeating timer looks for the visible dialog from
        // within the prompt's own event loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* input = qobject_cast<QInputDialog*>(w);
                if (!input || !input->isVisible()) continue;
                // Stopped before the dialog is touched, so the timer does not act on it twice. The
                // mode and the offered text are read before the new text overwrites them.
                poll.stop();
                echo = input->textEchoMode();
                shown = input->textValue();
                input->setTextValue("tajne");
                input->accept();
            }
        });
        poll.start(5);
        // Not empty on purpose: the plain prompt must offer this earlier value, while the password
        // prompt must start blank and not reveal it.
        std::string value = "predchozi";
        bool ok = password ? port.inputPassword("Db", "Heslo:", value) : port.inputText("Db", "Text:", value);
        EXPECT_TRUE(ok);
        EXPECT_EQ(value, "tajne");
        EXPECT_EQ(echo, password ? QLineEdit::Password : QLineEdit::Normal);
        EXPECT_EQ(shown, password ? "" : "predchozi");
    }
}

} // namespace
} // namespace ruxa
