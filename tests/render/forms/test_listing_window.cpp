// The listing window offscreen: lines written by its device, closing during a run, saving and
// opening plain text and our RTF, a foreign RTF refused, find, the code-page tools, abort, runs
// after the window closed, and the yes/no dialog.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include "fixtures/temp_dir.h"
#include "platform/dialogs.h"
#include "platform/message_queue.h"
#include "platform/rich_text.h"
#include "platform/text.h"
#include "render/forms/ano_ne_dialog.h"
#include "render/forms/listing_window.h"
#include "render/qt/universal_interpret.h"

namespace ruxa {

// Writes the name of each element it is given as a line on its device and counts the elements
// it was given without a device. Writing the element named BreakAt asks Run for a break; after
// each element, Then is called with its name.
class TListInterpret : public TInterpret {
    RUXA_CLASS(TListInterpret)
    void Execute() override {
        TElement* e = GetInput();
        if (TDevice* d = GetDevice())
            d->WriteLn(e->GetName());
        else
            ++withoutDevice;
        if (Run && e->GetName() == BreakAt) Run->SetBreakWork(true);
        if (Then) Then(e->GetName());
    }
    int withoutDevice = 0;
    std::string BreakAt;
    TTool* Run = nullptr;
    std::function<void(const std::string&)> Then;
};

RUXA_DEFINE_CLASS(TListInterpret, TInterpret, "tests")
void TListInterpret::DeclareProperties(ClassBuilder&) {}

namespace {

class ListingWindow : public ::testing::Test {
protected:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        device = new TMemoFormDevice;
        form = device->GetForm();
        ASSERT_TRUE(form);
    }
    void TearDown() override {
        if (form) {
            form->Modified = false;
            form->Busy = false;
            form->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Closes the window and lets Qt free it.
    bool closeWindow() {
        bool closed = form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }
    ScriptedDialogs ui;
    testing::TempDir dir;
    TMemoFormDevice* device = nullptr;
    QPointer<TStdtxtForm> form;
};

TEST_F(ListingWindow, TheDeviceWritesTextAndLinesInColour) {
    EXPECT_EQ(device->GetWidth(), 508);
    device->SetCaption("Výpis porostů");
    EXPECT_EQ(device->GetCaption(), "Výpis porostů");
    device->Write("a");
    device->Write("b");
    device->WriteLn("c");
    device->Write("d");
    EXPECT_EQ(form->PlainText(), "abc\nd");

    device->SetTextColor(0x0000FF);
    device->WriteLn("");
    device->WriteLn("red");
    EXPECT_EQ(device->GetTextColor(), 0x0000FF);
    RichDocument doc = form->Document();
    ASSERT_EQ(doc.paragraphs.size(), 4u);
    EXPECT_EQ(doc.paragraphs[0].runs.at(0).color, 0);
    EXPECT_EQ(doc.paragraphs[1].Text(), "d");
    EXPECT_EQ(doc.paragraphs[1].runs.at(0).color, 0x0000FF);
    EXPECT_EQ(doc.paragraphs[2].runs.at(0).color, 0x0000FF);

    device->Clear();
    EXPECT_EQ(form->PlainText(), "");
    EXPECT_EQ(form->CurrentLine, "");
}

// The yes/no questions asked through the port.
std::vector<std::string> yesNoQuestions(const ScriptedDialogs& ui) {
    std::vector<std::string> asked;
    for (const ScriptedDialogs::Event& e : ui.events)
        if (e.kind == "yesno") asked.push_back(e.text);
    return asked;
}

TEST_F(ListingWindow, ClosingDuringARunIsRefusedAndAsksAboutSavingOnlyWhenChanged) {
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    device->BeginDraw();
    device->WriteLn("line");
    EXPECT_FALSE(closeWindow());
    // The window no longer stays on top but is still on the screen, abort button and all.
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Abort->isVisible());
    device->EndDraw();
    form->Modified = false;
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(yesNoQuestions(ui).empty());
    EXPECT_FALSE(form); // the device went with it

    device = new TMemoFormDevice;
    form = device->GetForm();
    device->WriteLn("changed");
    ui.yesNoAnswers.push_back(false);
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(yesNoQuestions(ui), std::vector<std::string>{"Obsah souboru byl změněn ... uložit?"});
    EXPECT_TRUE(ui.questions.empty()); // not the four-button question form
    EXPECT_FALSE(form);

    // A device destroyed elsewhere leaves the window open with its text.
    device = new TMemoFormDevice;
    form = device->GetForm();
    device->Write("zůstane");
    delete device;
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Device, nullptr);
    EXPECT_EQ(form->PlainText(), "zůstane");

    // So does one destroyed in the middle of a drawing; the window can then be closed.
    device = new TMemoFormDevice;
    form = device->GetForm();
    device->BeginDraw();
    delete device;
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->Busy);
    form->Modified = false;
    EXPECT_TRUE(closeWindow());
    EXPECT_FALSE(form);
}

TEST_F(ListingWindow, SavesAsTextOrRtfAndOpensBothButNoForeignRtf) {
    device->WriteLn("Porost č. 12");
    device->Write("konec");
    std::string txt = dir.file("vypis.TXT");
    std::string rtf = dir.file("vypis.rtf");
    ASSERT_TRUE(form->SaveToFile(txt));
    EXPECT_FALSE(form->Modified);
    EXPECT_EQ(testing::slurp(txt), "Porost \xE8. 12\r\nkonec");
    ASSERT_TRUE(form->SaveToFile(rtf));
    RichDocument saved;
    ASSERT_TRUE(ReadOwnRtf(testing::slurp(rtf), saved));
    EXPECT_EQ(saved.PlainText(), "Porost č. 12\nkonec\n");
    // A later write continues the current line.
    device->Write(" spisu");
    EXPECT_EQ(form->PlainText(), "Porost č. 12\nkonec spisu");

    // Opening asks about the changed text first (no), then loads; the chooser starts in the
    // folder of the last file.
    std::string startedIn;
    form->openFileChooser = [&](const std::string& folder) {
        startedIn = folder;
        return txt;
    };
    form->OpenExecute();
    EXPECT_EQ(yesNoQuestions(ui).size(), 1u);
    EXPECT_EQ(startedIn, dir.path());
    EXPECT_EQ(form->PlainText(), "Porost č. 12\nkonec");
    EXPECT_FALSE(form->Modified);
    ASSERT_TRUE(form->LoadFromFile(rtf));
    EXPECT_EQ(form->PlainText(), "Porost č. 12\nkonec");

    std::string foreign =
        dir.write("cizi.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Hello\\par}");
    EXPECT_FALSE(form->LoadFromFile(foreign));
    EXPECT_EQ(ui.lastText(),
              "Soubor " + foreign +
                  " není RTF soubor tohoto programu; otevřít lze jen výpisy, které program sám uložil.");
    EXPECT_EQ(form->PlainText(), "Porost č. 12\nkonec");

    // Saving through the dialog: the chosen type decides the extension.
    form->saveFileChooser = [&](const std::string&, int& filterIndex) {
        filterIndex = 1;
        return dir.file("dialog.rtf");
    };
    form->SaveExecute();
    EXPECT_TRUE(LooksLikeRtf(testing::slurp(dir.file("dialog.rtf"))));
}

TEST_F(ListingWindow, FindsTextAndTellsWhenItIsMissing) {
    device->WriteLn("první porost");
    device->WriteLn("druhý Porost");
    QTextCursor c = form->RichEdit->textCursor();
    c.setPosition(0);
    form->RichEdit->setTextCursor(c);
    EXPECT_TRUE(form->FindDialogFind("POROST"));
    EXPECT_EQ(form->RichEdit->textCursor().selectedText(), "porost");
    EXPECT_TRUE(form->FindDialogFind("porost"));
    EXPECT_EQ(form->RichEdit->textCursor().selectionStart(), 19);
    // line/column - position/length of the caret, which ends the selection
    EXPECT_EQ(form->statusBar()->currentMessage().toStdString(), "1/12 - 25/27");
    EXPECT_FALSE(form->FindDialogFind("porost"));
    EXPECT_EQ(ui.lastText(), "Text porost Nenalezen !");
}

TEST_F(ListingWindow, TheCodePageToolsGuessAndTurnCp852IntoCp1250) {
    // A DOS file opened as text shows its cp852 bytes as cp1250 letters.
    std::string path = dir.write("dos.txt", encodeText("Dřevina: smrk ztepilý\r\nčeština", CodePage::Cp852));
    ASSERT_TRUE(form->LoadFromFile(path));
    form->ToolButton6Click();
    form->b_cpClick();
    EXPECT_EQ(form->ed_cp->text().toStdString(), "Latin 2");

    QTextCursor c = form->RichEdit->textCursor();
    c.setPosition(0);
    c.setPosition(6, QTextCursor::KeepAnchor); // "Dřevin"
    form->RichEdit->setTextCursor(c);
    form->cb_cp->setChecked(true);
    form->b_cpClick();
    EXPECT_EQ(form->ed_cp->text().toStdString(), "několik"); // ř alone fits two lists
    form->b_TranslateClick();                                // but every byte is a cp852 letter
    EXPECT_EQ(charLeft(form->PlainText(), 7), "Dřevina");

    // A selection without letters above 128 stays as it is.
    c.setPosition(9);
    c.setPosition(13, QTextCursor::KeepAnchor);
    form->RichEdit->setTextCursor(c);
    form->b_TranslateClick();
    EXPECT_EQ(charLeft(form->PlainText(), 14), "Dřevina: smrk ");
}

TEST_F(ListingWindow, TheCp852ToolConvertsASelectionOverSeveralLinesInPlace) {
    std::string path = dir.write("dos.txt", encodeText("Dřevina: smrk\r\nčeština\r\nkonec", CodePage::Cp852));
    ASSERT_TRUE(form->LoadFromFile(path));
    QTextCursor c = form->RichEdit->textCursor();
    c.setPosition(0);
    c.setPosition(21, QTextCursor::KeepAnchor); // the first two lines, their line break between
    form->RichEdit->setTextCursor(c);
    form->cb_cp->setChecked(true);
    form->b_cpClick();
    EXPECT_EQ(form->ed_cp->text().toStdString(), "Latin 2");
    form->b_TranslateClick();
    EXPECT_EQ(form->PlainText(), "Dřevina: smrk\nčeština\nkonec");
    EXPECT_EQ(form->RichEdit->document()->blockCount(), 3);
}

TEST_F(ListingWindow, ARunAfterTheWindowClosedReachesNoFreedDevice) {
    TOwnerEntity root;
    auto* run = new TUniversalInterpret;
    root.SetNextElement(run);
    auto* script = new TInterpretScript;
    auto* node = new TISClass;
    node->SetElementClass(TNameElement::StaticClass());
    auto* lister = new TListInterpret;
    lister->Run = run;
    lister->BreakAt = "b";
    node->SetInterpret(lister);
    script->SetNextClass(node);
    run->SetScript(script);
    auto* list = new TOwnerEntity;
    for (const char* name : {"a", "b", "c"}) {
        auto* e = new TNameElement;
        e->SetName(name);
        list->SetNextElement(e);
    }
    root.SetNextElement(list);
    run->SetInput(list);

    // The first run breaks at "b": the script's interpret still holds the device after it.
    run->SetDevice(device);
    device->BeginDraw();
    run->Execute();
    device->EndDraw();
    EXPECT_TRUE(run->RunBroken());
    EXPECT_EQ(form->PlainText(), "a\nb\n ");
    EXPECT_EQ(lister->GetDevice(), device);

    // Closing the window frees the device: neither interpret holds it any more, and runs, tiled
    // or not, and a redraw go on without it.
    ASSERT_TRUE(closeWindow());
    EXPECT_FALSE(form);
    EXPECT_EQ(run->GetDevice(), nullptr);
    EXPECT_EQ(lister->GetDevice(), nullptr);
    lister->BreakAt.clear();
    run->Execute();
    run->Tile = true;
    run->Execute();
    auto* redraw = new TKadexMessage(34, nullptr, run, nullptr);
    bool handled = false;
    run->HandleMessage(redraw, handled);
    delete redraw;
    EXPECT_TRUE(handled);
    EXPECT_EQ(lister->withoutDevice, 9);

    // A new window takes the next run.
    device = new TMemoFormDevice;
    form = device->GetForm();
    run->SetDevice(device);
    run->Tile = false;
    run->Execute();
    EXPECT_EQ(form->PlainText(), "a\nb\nc\n ");

    // Two redraws do not keep the window busy, so it can be closed while they walk: code 34
    // naming an element, and code 35 of an element's area when that does not begin a drawing.
    // The device freed with the window is neither ended nor unclipped after the walk.
    auto* area = new TRectEntity;
    root.SetNextElement(area);
    lister->Then = [&](const std::string& name) {
        if (name != "b" || !form) return;
        form->Modified = false;
        EXPECT_TRUE(closeWindow());
    };
    run->NoResetReviewByELement = true;
    for (int32_t code : {34, 35}) {
        if (!form) {
            device = new TMemoFormDevice;
            form = device->GetForm();
            run->SetDevice(device);
        }
        auto* msg = new TKadexMessage(code, nullptr, run, code == 34 ? static_cast<TElement*>(list) : area);
        bool handled = false;
        run->HandleMessage(msg, handled);
        delete msg;
        EXPECT_TRUE(handled) << code;
        EXPECT_FALSE(form) << code;
        EXPECT_EQ(run->GetDevice(), nullptr) << code;
    }
    lister->Then = nullptr;
    run->SetDevice(nullptr);
    messageQueue().clear();
}

// The device freed from the last turn of the message loop in the window's close (as the run
// that drew on it may free it there) is freed once, and the window closes.
TEST_F(ListingWindow, ADeviceFreedInTheLastTurnOfTheCloseIsFreedOnce) {
    ui.onProcessMessages = [&] {
        if (form && form->Closing && device) delete std::exchange(device, nullptr);
    };
    EXPECT_TRUE(closeWindow());
    ui.onProcessMessages = nullptr;
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(form);
}

TEST_F(ListingWindow, TheYesNoDialogIsItsOwnSmallFormWithABoldMemo) {
    TAnoNeDialog dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Dialog");
    EXPECT_EQ(dialog.size(), QSize(310, 175));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(dialog.Memo->font().bold());
    EXPECT_EQ(dialog.Memo->font().pixelSize(), 13);
    EXPECT_EQ(dialog.Memo->palette().color(QPalette::Base), dialog.palette().color(QPalette::Button));
    EXPECT_TRUE(dialog.Bevel->frameShape() == QFrame::Box);
    EXPECT_EQ(dialog.BitBtn1->text().toStdString(), "&Ano");
    EXPECT_EQ(dialog.BitBtn2->text().toStdString(), "&Ne");
    // One empty line first, the question below it.
    dialog.AddLine("Obsah souboru byl změněn ... uložit?");
    EXPECT_EQ(dialog.Memo->toPlainText().toStdString(), "\nObsah souboru byl změněn ... uložit?");

    // Shown modally: "&Ano" answers yes, "&Ne" and Escape no.
    struct Case {
        const char* name;
        bool expected;
    };
    for (const Case& c : {Case{"Ano", true}, Case{"Ne", false}, Case{"Escape", false}}) {
        std::string shown;
        QTimer::singleShot(0, [&] {
            auto* modal = qobject_cast<TAnoNeDialog*>(QApplication::activeModalWidget());
            if (!modal) {
                if (QWidget* other = QApplication::activeModalWidget()) other->close();
                return;
            }
            shown = modal->Memo->toPlainText().toStdString();
            if (std::string(c.name) == "Ano")
                modal->BitBtn1->click();
            else if (std::string(c.name) == "Ne")
                modal->BitBtn2->click();
            else
                modal->reject();
        });
        EXPECT_EQ(ShowAnoNeDialog("Uložit?"), c.expected) << c.name;
        EXPECT_EQ(shown, "\nUložit?") << c.name;
    }
}

TEST_F(ListingWindow, AbortBreaksTheRunThatWritesIntoTheWindow) {
    TOwnerEntity root;
    auto* run = new TUniversalInterpret;
    root.SetNextElement(run);
    run->SetDevice(device);
    form->AbortExecute();
    EXPECT_TRUE(run->GetBreakWork());
    EXPECT_EQ(form->PlainText(), "***** Přerušeno uživatelem !!!!!! *****\n  \n ");
    run->SetDevice(nullptr);
    delete device;
}

} // namespace
} // namespace ruxa
