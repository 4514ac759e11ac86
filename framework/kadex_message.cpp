/*
 * Counts live message objects, frees the data a message owns, and offers a message to an element's
 * owners one after another until one marks it handled. Both constructors and the destructor keep
 * the shared counter behind LiveCount.
 */
#include "framework/kadex_message.h"

#include "framework/object_handles.h"
#include "platform/dialogs.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Messages";
int32_t g_liveMessages = 0;
} // namespace

RUXA_DEFINE_CLASS(TKadexMessage, TElement, kUnit)

void TKadexMessage::DeclareProperties(ClassBuilder& b) {
    b.Object("Sender", &TKadexMessage::Sender);
    b.Object("Receiver", &TKadexMessage::Receiver);
    b.Integer("Message", &TKadexMessage::Message);
    b.Object("Data", &TKadexMessage::Data);
    b.Bool("KillData", &TKadexMessage::KillData);
    b.Float("Time", &TKadexMessage::Time);
    // Setters only: assigning either one acts on the message, so there is no value to read back or
    // store.
    b.Integer("PostIt", nullptr, &TKadexMessage::SetPostIt).NotStored();
    b.Integer("SendIt", nullptr, &TKadexMessage::SetSendIt).NotStored();
}

TKadexMessage::TKadexMessage() {
    ++g_liveMessages;
}

TKadexMessage::TKadexMessage(int32_t message, TElement* sender, TElement* receiver, TElement* data)
    : Sender(sender), Receiver(receiver), Message(message), Data(data), Time(now()) {
    ++g_liveMessages;
}

int32_t TKadexMessage::LiveCount() {
    return g_liveMessages;
}

TKadexMessage::~TKadexMessage() {
    --g_liveMessages;
    if (KillData && Data) {
        TElement* data = Data;
        // Cleared first, so code run by the data's destructor finds no pointer to it here.
        Data = nullptr;
        delete data;
    }
}

RUXA_DEFINE_CLASS(TKadexTextMessage, TKadexMessage, kUnit)

void TKadexTextMessage::DeclareProperties(ClassBuilder& b) {
    b.String("Text", &TKadexTextMessage::Text);
}

// Message operations of every element.

void TElement::HandleMessage(TKadexMessage*&, bool&) {}

void TElement::DispatchToOwners(TKadexMessage*& msg, bool& handled) {
    int n = GetOwnersCount();
    // The count is read again each round because a handler may remove owners; the loop still stops
    // at the original count.
    for (int i = 0; i < n && i < GetOwnersCount(); ++i) {
        TElement* owner = GetOwner(i);
        if (!owner) continue;
        try {
            owner->HandleMessage(msg, handled);
        } catch (...) {
            // A failing owner does not end the round unless it had already set handled. The
            // handler may have nulled msg, hence the 0.
            dialogs().messageBox(std::to_string(msg ? msg->Message : 0), "", MessageKind::Error, BtnsOk);
        }
        if (handled) break;
    }
    // Set even when no owner took the message.
    handled = true;
}

// Sending, posting and dotted paths: framework/window_messages.cpp and framework/element_paths.cpp.

} // namespace ruxa
