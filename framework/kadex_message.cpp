#include "framework/kadex_message.h"

#include "framework/object_handles.h"
#include "platform/dialogs.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Messages";
}

RUXA_DEFINE_CLASS(TKadexMessage, TElement, kUnit)

void TKadexMessage::DeclareProperties(ClassBuilder& b) {
    b.Object("Sender", &TKadexMessage::Sender);
    b.Object("Receiver", &TKadexMessage::Receiver);
    b.Integer("Message", &TKadexMessage::Message);
    b.Object("Data", &TKadexMessage::Data);
    b.Bool("KillData", &TKadexMessage::KillData);
    b.Float("Time", &TKadexMessage::Time);
}

TKadexMessage::TKadexMessage(int32_t message, TElement* sender, TElement* receiver, TElement* data)
    : Sender(sender), Receiver(receiver), Message(message), Data(data), Time(now()) {}

TKadexMessage::~TKadexMessage() {
    if (KillData && Data) {
        TElement* data = Data;
        Data = nullptr;
        delete data;
    }
}

RUXA_DEFINE_CLASS(TKadexTextMessage, TKadexMessage, kUnit)

void TKadexTextMessage::DeclareProperties(ClassBuilder& b) {
    b.String("Text", &TKadexTextMessage::Text);
}

// Message operations of every element. Delivery of sent and posted messages belongs to the world's
// dispatcher; until one is installed they reach no handler.

void TElement::HandleMessage(TKadexMessage*&, bool&) {}

void TElement::DispatchToOwners(TKadexMessage*& msg, bool& handled) {
    int n = GetOwnersCount();
    for (int i = 0; i < n && i < GetOwnersCount(); ++i) {
        TElement* owner = GetOwner(i);
        if (!owner) continue;
        try {
            owner->HandleMessage(msg, handled);
        } catch (...) {
            dialogs().messageBox(std::to_string(msg ? msg->Message : 0), "", MessageKind::Error, BtnsOk);
        }
        if (handled) break;
    }
    handled = true;
}

int32_t TElement::SendTo(int32_t, TElement*, TElement*) {
    return 0;
}
int32_t TElement::PostTo(int32_t, TElement*, TElement*) {
    return 0;
}
void TElement::SendToOwners(int32_t, TElement*) {}
void TElement::PostToOwners(int32_t, TElement*) {}
void TElement::PostTextMessage(int32_t, const std::string&, TElement*) {}

// Dotted paths are answered by the path reader of the expression language.
std::string TElement::GetPathValue(std::string_view) {
    return {};
}
std::vector<std::string> TElement::GetPathValues(std::string_view) {
    return {};
}
TElement* TElement::GetPathElement(std::string_view) {
    return nullptr;
}

} // namespace ruxa
