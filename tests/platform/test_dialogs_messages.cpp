#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/message_queue.h"

using namespace ruxa;

TEST(Dialogs, ScriptedRecordsAndAnswers) {
    {
        ScriptedDialogs d;
        d.boxAnswers = {DialogResult::No};
        d.questionAnswers = {{true, true}};
        dialogs().showMessage("Nebyla vybrána žádná databáze.");
        EXPECT_EQ(dialogs().messageBox("Smazat?", "Dotaz", MessageKind::Confirmation, BtnsYesNo),
                  DialogResult::No);
        EXPECT_EQ(
            dialogs().messageBox("Znovu?", "Dotaz", MessageKind::Confirmation, BtnsYesNo, DialogResult::Yes),
            DialogResult::Yes); // script exhausted: the default button
        QuestionRequest q;
        q.caption = "Dotaz";
        q.lines[0] = "první";
        auto a = dialogs().question(q);
        EXPECT_TRUE(a.answer && a.forAll);
        EXPECT_FALSE(dialogs().question(q).answer);
        dialogs().beep();
        dialogs().beep();
        dialogs().processMessages();
        EXPECT_EQ(d.texts(),
                  (std::vector<std::string>{"Nebyla vybrána žádná databáze.", "Smazat?", "Znovu?"}));
        EXPECT_EQ(d.beeps, 2);
        EXPECT_EQ(d.processMessagesCalls, 1);
        EXPECT_EQ(d.questions.size(), 2u);
    }
    // After the scripted port is gone the silent default answers.
    EXPECT_EQ(dialogs().messageBox("x", "y", MessageKind::Warning, BtnsOk), DialogResult::None);
}

namespace {
int liveObjects = 0;
struct Counted : PostedObject {
    int value;
    explicit Counted(int v) : value(v) { ++liveObjects; }
    ~Counted() override { --liveObjects; }
};
} // namespace

TEST(MessageQueue, PostedMessagesAreDeliveredInOrderAndFreed) {
    MessageQueue q;
    std::vector<int> seen;
    int wakeups = 0;
    q.setWakeup([&] { ++wakeups; });
    int id = q.addHandler([&](PostedMessage& m) {
        if (m.message != 0x8064) return false;
        seen.push_back(static_cast<Counted*>(m.payload.get())->value);
        if (m.wParam == 1) q.post(0x8064, 0, std::make_unique<Counted>(99)); // posted while draining
        return true;
    });
    q.post(0x8064, 1, std::make_unique<Counted>(1));
    q.post(0x8064, 0, std::make_unique<Counted>(2));
    q.post(0x1234, 0, std::make_unique<Counted>(3)); // nobody handles it: freed all the same
    EXPECT_EQ(wakeups, 1);
    EXPECT_EQ(liveObjects, 3);
    EXPECT_EQ(q.drain(), 4u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 99}));
    EXPECT_EQ(liveObjects, 0);
    EXPECT_TRUE(q.send(0x8064, 0, std::make_unique<Counted>(5)));
    EXPECT_EQ(seen.back(), 5);
    q.removeHandler(id);
    EXPECT_FALSE(q.send(0x8064, 0, std::make_unique<Counted>(6)));
    EXPECT_EQ(liveObjects, 0);
}
