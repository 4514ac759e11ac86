#include <gtest/gtest.h>

#include "codelists/question_dialog.h"
#include "platform/dialogs.h"

using namespace ruxa;

TEST(QuestionDialog, EachAnswerGivesItsPairOfResults) {
    struct Case {
        QuestionAnswer scripted;
        bool answer, forAll;
    } cases[] = {
        {{true, false}, true, false},   // Ano
        {{false, false}, false, false}, // Ne, or the window closed otherwise
        {{true, true}, true, true},     // Ano všem
        {{false, true}, false, true},   // Ne všem
    };
    for (auto& c : cases) {
        ScriptedDialogs ui;
        ui.questionAnswers.push_back(c.scripted);
        TdotazF1 d;
        d.Caption = "Dotaz";
        d.Label1 = "Přepsat porost 1a?";
        d.Label3 = "Pokračovat?";
        d.ButAnoVsemVisible = d.ButNeVsemVisible = true;
        d.Answer = d.ForAll = true; // the form resets both when shown
        EXPECT_EQ(d.ShowModal(), c.answer);
        EXPECT_EQ(d.Answer, c.answer);
        EXPECT_EQ(d.ForAll, c.forAll);
        ASSERT_EQ(ui.questions.size(), 1u);
        const QuestionRequest& q = ui.questions[0];
        EXPECT_EQ(q.caption, "Dotaz");
        EXPECT_EQ(q.lines[0], "Přepsat porost 1a?");
        EXPECT_EQ(q.lines[1], "");
        EXPECT_EQ(q.lines[2], "Pokračovat?");
        EXPECT_TRUE(q.showForAllButtons);
        EXPECT_EQ(q.focusButton, 1);           // "Ne" has the focus
        EXPECT_EQ(ui.processMessagesCalls, 1); // closing lets the message loop run once
    }
}

TEST(QuestionDialog, ForAllAnswersNeedTheirButtons) {
    ScriptedDialogs ui;
    ui.questionAnswers.push_back({true, true});
    TdotazF1 d;
    EXPECT_TRUE(d.ShowModal());
    EXPECT_FALSE(d.ForAll);
    EXPECT_FALSE(ui.questions[0].showForAllButtons);

    // No scripted answer: the window was closed by other means.
    EXPECT_FALSE(d.ShowModal());
    EXPECT_FALSE(d.ForAll);

    // "Ano všem" without "Ne všem".
    d.ButAnoVsemVisible = true;
    d.ShowModal();
    EXPECT_TRUE(ui.questions.back().showForAllButtons);
    EXPECT_TRUE(ui.questions.back().showYesToAll);
    EXPECT_FALSE(ui.questions.back().showNoToAll);
}
