// Framework messages: posting through the program's queue, sending, the world's dispatcher and
// the progress and warning messages of tools.

#include <gtest/gtest.h>

#include "framework/framework_classes.h"
#include "framework/kadex_message.h"
#include "framework/tools.h"
#include "framework/window_messages.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "platform/message_queue.h"
#include "sample_classes.h"

namespace ruxa {
namespace {

using testing::TProbe;

// A copy of what a message carried, taken because the message itself is freed after handling. The
// element pointers are kept for comparison only; they may outlast their elements and must not be
// followed.
struct Seen {
    int32_t code = 0;
    TElement* sender = nullptr;
    TElement* receiver = nullptr;
    std::string text;
    std::string process;
    int32_t min = 0, max = 0, position = 0;
};

Seen describe(const TKadexMessage& m) {
    Seen s{m.Message, m.Sender, m.Receiver, {}, {}, 0, 0, 0};
    // The casts pick out what the message type offers. For a plain message the text, process name
    // and numbers stay empty or zero.
    if (auto* t = dynamic_cast<const TKadexTextMessage*>(&m)) s.text = t->Text;
    if (auto* p = dynamic_cast<const TProgressMessage*>(&m)) {
        s.process = p->ProcessName;
        s.min = p->MinProgress;
        s.max = p->MaxProgress;
        s.position = p->Progress;
    }
    return s;
}

// Records every message it handles.
class TListener : public TOwnerEntity {
    RUXA_CLASS(TListener)
    void HandleMessage(TKadexMessage*& msg, bool& handled) override {
        // The fields are copied now, as the message no longer exists when the test looks at them.
        seen.push_back(describe(*msg));
        handled = true;
    }
    std::vector<Seen> seen;
};
RUXA_DEFINE_CLASS(TListener, TOwnerEntity, "Tests")
void TListener::DeclareProperties(ClassBuilder&) {}

// A main tool that records what reaches it and then handles it as a technology does.
class TListeningTechnology : public TSeqTechnology {
    RUXA_CLASS(TListeningTechnology)
    void HandleMessage(TKadexMessage*& msg, bool& handled) override {
        // Recording comes first because the base handler gets the message pointer by reference and
        // may change it.
        seen.push_back(describe(*msg));
        TSeqTechnology::HandleMessage(msg, handled);
    }
    // The codes in order of arrival, so one comparison checks both which messages came and their
    // sequence.
    std::vector<int32_t> codes() const {
        std::vector<int32_t> c;
        for (const Seen& s : seen) c.push_back(s.code);
        return c;
    }
    std::vector<Seen> seen;
};
RUXA_DEFINE_CLASS(TListeningTechnology, TSeqTechnology, "Tests")
void TListeningTechnology::DeclareProperties(ClassBuilder&) {}

// The world is a member and lives through the whole test, dispatching whatever the tests drain
// from the queue. The message count is process-wide, so tests compare it with the value taken at
// the end of SetUp and not with zero.
class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        registerFrameworkClasses();
        main = new TListeningTechnology;
        world.SetMainTool(main);
        live = TKadexMessage::LiveCount();
    }
    // The queue is shared by the whole process; a message left by a failed test would otherwise
    // reach the next one. This runs while the world and the main tool still exist.
    void TearDown() override { messageQueue().clear(); }

    ScriptedDialogs dialogs;
    TWorld world;
    TListeningTechnology* main = nullptr;
    int32_t live = 0;
};

TEST_F(Messages, PostedTextMessageReachesItsReceiverWhenDrainedAndIsFreed) {
    TListener receiver;
    TProbe sender;
    sender.PostTextMessage(8, "Soubor nenalezen", &receiver);
    // Until the queue is drained, the waiting message counts as alive.
    EXPECT_EQ(TKadexMessage::LiveCount(), live + 1);
    EXPECT_TRUE(receiver.seen.empty()); // posted, not yet handled

    EXPECT_EQ(messageQueue().drain(), 1u);
    ASSERT_EQ(receiver.seen.size(), 1u);
    EXPECT_EQ(receiver.seen[0].code, 8);
    EXPECT_EQ(receiver.seen[0].text, "Soubor nenalezen");
    EXPECT_EQ(receiver.seen[0].sender, &sender);
    EXPECT_EQ(TKadexMessage::LiveCount(), live);
    // A message that names its receiver does not pass through the main tool.
    EXPECT_TRUE(main->seen.empty());
}

TEST_F(Messages, SentMessageIsHandledAtOnceAndFreed) {
    TListener receiver;
    TProbe data;
    // Sending handles the message before the call returns, so the result is checked without a
    // drain. The data is a local object, which the message must not free.
    EXPECT_EQ(receiver.SendTo(5, &receiver, &data), 0);
    ASSERT_EQ(receiver.seen.size(), 1u);
    EXPECT_EQ(receiver.seen[0].code, 5);
    EXPECT_EQ(messageQueue().pending(), 0u);
    EXPECT_EQ(TKadexMessage::LiveCount(), live);
}

TEST_F(Messages, MessageWithoutReceiverGoesToTheMainTool) {
    TProbe sender;
    sender.PostTo(13, nullptr, nullptr);
    messageQueue().drain();
    ASSERT_EQ(main->seen.size(), 1u);
    EXPECT_EQ(main->seen[0].code, 13);
    EXPECT_EQ(main->seen[0].receiver, main); // the dispatcher names the main tool as receiver
    EXPECT_EQ(TKadexMessage::LiveCount(), live);
}

TEST_F(Messages, PostedMessageOutlivingItsElementsIsSafe) {
    auto* receiver = new TListener;
    auto* sender = new TProbe;
    sender->PostTo(3, receiver, nullptr);
    auto* sender2 = new TProbe;
    sender2->PostTo(4, nullptr, nullptr);
    delete receiver; // gone before the message is handled: the message is dropped
    delete sender2;  // the main tool then sees no sender
    messageQueue().drain();
    // Only the second message arrives. One whose receiver has died is not passed on to the main
    // tool, unlike one posted without a receiver from the start.
    ASSERT_EQ(main->seen.size(), 1u);
    EXPECT_EQ(main->seen[0].code, 4);
    EXPECT_EQ(main->seen[0].sender, nullptr);
    EXPECT_EQ(TKadexMessage::LiveCount(), live);
    // The sender of the dropped message was kept alive until after the drain, so the loss of the
    // receiver is tested alone.
    delete sender;
}

TEST(MessagesWithoutWorld, AreFreedWhenDrained) {
    registerFrameworkClasses();
    // Leftovers from earlier tests would be added to the number that drain returns below.
    messageQueue().clear();
    int32_t live = TKadexMessage::LiveCount();
    {
        TWorld passing; // a world uninstalls its dispatcher when it is destroyed
    }
    TProbe sender;
    sender.PostTo(1, nullptr, nullptr);
    sender.PostTextMessage(8, "x", &sender);
    // Both messages are counted and freed though no world is there to dispatch them, including the
    // one that names a receiver.
    EXPECT_EQ(messageQueue().drain(), 2u);
    EXPECT_EQ(TKadexMessage::LiveCount(), live);
}

TEST_F(Messages, OtherWindowMessagesAreLeftToOtherHandlers) {
    int others = 0;
    // Added after the world's own handler, this one gets only what the world leaves. It captures a
    // local by reference and so must be removed before the test ends.
    int id = messageQueue().addHandler([&](PostedMessage& m) {
        if (m.wParam == kKadexMessageWParam) ADD_FAILURE() << "a framework message got past the world";
        ++others;
        return true;
    });
    messageQueue().post(kKadexWindowMessage, 7, nullptr); // the wrong wParam: no framework message
    TProbe sender;
    sender.PostTo(1, nullptr, nullptr);
    messageQueue().drain();
    messageQueue().removeHandler(id);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(main->seen.size(), 1u);
}

TEST_F(Messages, DataIsFreedOnlyWithKillData) {
    TListener receiver;
    // The counter is static and may hold destructions from other tests.
    TProbe::destroyed = 0;
    auto* kept = new TProbe;
    auto* msg = new TKadexMessage(7, nullptr, &receiver, kept);
    // From here the queue has charge of the message, which is freed after handling, so the pointer
    // is not used again.
    msg->PostNow();
    auto* owned = new TProbe;
    auto* msg2 = new TKadexTextMessage(7, nullptr, &receiver, owned);
    msg2->KillData = true;
    msg2->PostNow();
    messageQueue().drain();
    EXPECT_EQ(receiver.seen.size(), 2u);
    EXPECT_EQ(TProbe::destroyed, 1); // only the data of the KillData message
    delete kept;
}

TEST_F(Messages, PostItAndSendItByProperty) {
    TListener receiver;
    auto* msg = new TKadexMessage(1, nullptr, &receiver, nullptr);
    // Setting the property is the action itself: the text "42" becomes the code in place of 1, and
    // the message is posted.
    msg->SetPropertyAsString("PostIt", "42");
    EXPECT_TRUE(receiver.seen.empty());
    messageQueue().drain();
    auto* msg2 = new TKadexMessage(9, nullptr, &receiver, nullptr);
    msg2->SetPropertyAsInteger("SendIt", 0); // 0 keeps the code
    // The second message is here without another drain, because SendIt handles it during the
    // assignment.
    ASSERT_EQ(receiver.seen.size(), 2u);
    EXPECT_EQ(receiver.seen[0].code, 42);
    EXPECT_EQ(receiver.seen[1].code, 9);
    EXPECT_EQ(TKadexMessage::LiveCount(), live);
}

TEST_F(Messages, ToOwnersEachOwnerIsTheReceiver) {
    TListener a, b;
    auto* child = new TProbe;
    // The child belongs to two owners at once and is left to them to free; the test must not
    // delete it.
    a.SetNextElement(child);
    b.SetNextElement(child);
    child->SendToOwners(20, nullptr);
    child->PostToOwners(21, nullptr);
    messageQueue().drain();
    ASSERT_EQ(a.seen.size(), 2u);
    ASSERT_EQ(b.seen.size(), 2u);
    // Sending is handled at once and posting only at the drain, so in both lists code 20 is at
    // index 0 and code 21 at index 1.
    EXPECT_EQ(a.seen[0].receiver, &a);
    EXPECT_EQ(b.seen[1].receiver, &b);
    EXPECT_EQ(b.seen[1].code, 21);
}

TEST_F(Messages, ProgressMessagesOfATool) {
    TTool tool;
    tool.SetName("nástroj");
    tool.ProgressPosition(1); // before the start: nothing
    tool.StartProgress("Výpočet", 0, 10);
    EXPECT_TRUE(tool.GetInProgress());
    tool.ProgressPosition(5);
    tool.ProgressText("Oddělení 12");
    tool.EndProgress();
    tool.EndProgress(); // only while in progress
    messageQueue().drain();
    // Start, position, text and end give 10, 11, 14 and 13. The position reported before the start
    // and the second end add nothing.
    ASSERT_EQ(main->codes(), (std::vector<int32_t>{10, 11, 14, 13}));
    EXPECT_EQ(main->seen[0].process, "Výpočet");
    EXPECT_EQ(main->seen[0].min, 0);
    EXPECT_EQ(main->seen[0].max, 10);
    EXPECT_EQ(main->seen[1].position, 5);
    EXPECT_EQ(main->seen[2].text, "Oddělení 12");
    EXPECT_EQ(main->seen[3].sender, &tool);
    EXPECT_EQ(dialogs.processMessagesCalls, 2); // once at the start, once at the end
}

TEST_F(Messages, NoProgressAndDestructionInTheMiddleOfARun) {
    {
        TTool quiet;
        quiet.SetNoProgress(true);
        quiet.StartProgress("x", 0, 1);
        quiet.ProgressPosition(1);
        quiet.EndProgress();
    }
    {
        TTool interrupted;
        interrupted.StartProgress("y", 0, 1);
    }
    messageQueue().drain();
    // Both codes come from the interrupted tool, whose destruction during the run posts the
    // closing 13. The quiet tool posts nothing at all.
    EXPECT_EQ(main->codes(), (std::vector<int32_t>{10, 13}));
    EXPECT_EQ(main->seen[1].sender, nullptr); // the tool is gone when its last report arrives
}

TEST_F(Messages, ActivityEndedWhenHighActivityClearsInZeroActivity) {
    TTool tool;
    tool.SetHighActivity(true);
    // Entering gives false while high activity is set and true once it has been cleared.
    EXPECT_FALSE(tool.EnterZeroActivity());
    tool.SetHighActivity(false);
    EXPECT_TRUE(tool.EnterZeroActivity());
    tool.LeaveZeroActivity();
    tool.SetHighActivity(false); // not in zero activity: nothing
    messageQueue().drain();
    // The whole sequence yields a single 30; the last clearing, made after zero activity was left,
    // adds no second one.
    EXPECT_EQ(main->codes(), (std::vector<int32_t>{30}));
}

} // namespace
} // namespace ruxa
