// The listing window offscreen: lines written by its device, closing during a run, saving and
// opening plain text and our RTF, a foreign RTF refused, find, the code-page tools and abort.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>


#include "fixtures/temp_dir.h"
#include "platform/dialogs.h"
#include "platform/message_queue.h"
#include "platform/rich_text.h"
#include "platform/text.h"
#include "render/forms/listing_window.h"
#include "render/qt/universal_interpret.h"

namespace ruxa {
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
        messageQueue().clear();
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

TEST_F(ListingWindow, ClosingDuringARunIsRefusedAndAsksAboutSavingOnlyWhenChanged) {
    device->BeginDraw();
    device->WriteLn("line");
    EXPECT_FALSE(closeWindow());
    EXPECT_TRUE(form);
    device->EndDraw();
    form->Modified = false;
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_FALSE(form); // the device went with it

    device = new TMemoFormDevice;
    form = device->GetForm();
    device->WriteLn("changed");
    ui.questionAnswers.push_back({false, false});
    EXPECT_TRUE(closeWindow());
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].caption, "Dialog");
    EXPECT_EQ(ui.questions[0].lines[0], "Obsah souboru byl změněn ... uložit?");
    EXPECT_FALSE(form);

    // A device destroyed elsewhere leaves the window open with its text.
    device = new TMemoFormDevice;
    form = device->GetForm();
    device->Write("zůstane");
    delete device;
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Device, nullptr);
    EXPECT_EQ(form->PlainText(), "zůstane");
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
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(startedIn, dir.path());
    EXPECT_EQ(form->PlainText(), "Porost č. 12\nkonec");
    EXPECT_FALSE(form->Modified);
    ASSERT_TRUE(form->LoadFromFile(rtf));
    EXPECT_EQ(form->PlainText(), "Porost č. 12\nkonec");

    std::string foreign = dir.write("cizi.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Hello\\par}");
    EXPECT_FALSE(form->LoadFromFile(foreign));
    EXPECT_EQ(ui.lastText(), "Soubor " + foreign +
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
    form->b_TranslateClick();                               // but every byte is a cp852 letter
    EXPECT_EQ(charLeft(form->PlainText(), 7), "Dřevina");

    // A selection without letters above 128 stays as it is.
    c.setPosition(9);
    c.setPosition(13, QTextCursor::KeepAnchor);
    form->RichEdit->setTextCursor(c);
    form->b_TranslateClick();
    EXPECT_EQ(charLeft(form->PlainText(), 14), "Dřevina: smrk ");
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
