#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "codelists/forms/question_dialog_form.h"

using namespace ruxa;

namespace {

void ensureApp() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

} // namespace

TEST(QuestionDialogForm, LayoutAndCaptions) {
    ensureApp();
    TdotazF1 state;
    state.Caption = "Dotaz";
    state.Label1 = "První řádek";
    TdotazF1Form form(state);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Dotaz"));
    EXPECT_EQ(form.size(), QSize(499, 91));
    EXPECT_TRUE(form.font().bold());
    EXPECT_EQ(form.Bevel1->height(), 57);
    EXPECT_EQ(form.Label1->text(), QString::fromUtf8("První řádek"));
    EXPECT_TRUE(form.Label2->text().isEmpty());

    auto buttons = form.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ(form.OKBtn->text(), QString::fromUtf8("Ano"));
    EXPECT_EQ(form.CancelBtn->text(), QString::fromUtf8("Ne"));
    EXPECT_EQ(form.ButAnoVsem->text(), QString::fromUtf8("Ano všem"));
    EXPECT_EQ(form.ButNeVsem->text(), QString::fromUtf8("Ne všem"));
    form.show();
    EXPECT_TRUE(form.OKBtn->isVisible());
    EXPECT_TRUE(form.CancelBtn->isVisible());
    EXPECT_FALSE(form.ButAnoVsem->isVisible()); // hidden unless the caller shows them
    EXPECT_FALSE(form.ButNeVsem->isVisible());
    EXPECT_EQ(form.focusWidget(), form.CancelBtn);
}

TEST(QuestionDialogForm, ButtonsGiveTheirAnswers) {
    ensureApp();
    struct Case {
        int button;
        bool answer, forAll;
    } cases[] = {{0, true, false}, {1, false, false}, {2, true, true}, {3, false, true}, {-1, false, false}};
    for (auto& c : cases) {
        QuestionRequest r;
        r.caption = "Dotaz";
        r.showForAllButtons = true;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TdotazF1Form*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            EXPECT_TRUE(form->ButNeVsem->isVisible());
            QPushButton* b[4] = {form->OKBtn, form->CancelBtn, form->ButAnoVsem, form->ButNeVsem};
            if (c.button < 0)
                form->reject(); // closed by other means
            else
                b[c.button]->click();
        });
        QuestionAnswer a = ShowQuestionForm(r);
        EXPECT_EQ(a.answer, c.answer) << c.button;
        EXPECT_EQ(a.forAll, c.forAll) << c.button;
    }
}
