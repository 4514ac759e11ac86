/*
 * Carries message objects through the program's queue and settles who frees them. The element
 * methods allocate a message and send or post it; from then on a carrier owns it, until the
 * dispatcher calls Take or the carrier dies with the message inside. The carrier notes the handles
 * of the elements the message names and checks them in Take, since those elements may be destroyed
 * while the message waits.
 */
#include "framework/window_messages.h"

#include <memory>

#include "framework/kadex_message.h"
#include "framework/object_handles.h"

namespace ruxa {

// The handles are taken once, here, while the elements still live. Sender, Receiver and Data must
// therefore be set before the message is sent or posted.
KadexMessageCarrier::KadexMessageCarrier(TKadexMessage* msg) : msg_(msg) {
    if (!msg_) return;
    sender_ = ObjectHandle(msg_->Sender);
    receiver_ = ObjectHandle(msg_->Receiver);
    data_ = ObjectHandle(msg_->Data);
}

// Frees an untaken message by way of Take, so that pointers to destroyed elements are cleared
// before its destructor runs.
KadexMessageCarrier::~KadexMessageCarrier() {
    if (!msg_) return;
    bool gone = false;
    delete Take(gone);
}

TKadexMessage* KadexMessageCarrier::Take(bool& receiverGone) {
    TKadexMessage* msg = msg_;
    // Ends the ownership first: a second Take gives nil, and the destructor does not free the
    // message again.
    msg_ = nullptr;
    receiverGone = false;
    if (!msg) return nullptr;
    // Only elements that still live are handed on; a destroyed data element is not freed again.
    if (sender_ && !ObjectFromHandle(sender_)) msg->Sender = nullptr;
    if (data_ && !ObjectFromHandle(data_)) msg->Data = nullptr;
    // Reported apart from a message that never had a receiver, as both now read nil: the world
    // passes the latter to its main tool but drops the former.
    if (receiver_ && !ObjectFromHandle(receiver_)) {
        msg->Receiver = nullptr;
        receiverGone = true;
    }
    return msg;
}

// The carrier stays owned by the queued message; the caller only borrows it.
KadexMessageCarrier* KadexCarrierOf(PostedMessage& m) {
    if (m.message != kKadexWindowMessage || m.wParam != kKadexMessageWParam) return nullptr;
    return dynamic_cast<KadexMessageCarrier*>(m.payload.get());
}

// ---------------------------------------------------------------------------------------------
// TKadexMessage

int32_t TKadexMessage::SendNow() {
    // The window procedure leaves the result of this message at 0.
    messageQueue().send(kKadexWindowMessage, kKadexMessageWParam,
                        std::make_unique<KadexMessageCarrier>(this));
    // The carrier owned this object and may have freed it by now, so no member may be touched
    // after the send.
    return 0;
}

// The object must come from new, because the carrier deletes it.
bool TKadexMessage::PostNow() {
    messageQueue().post(kKadexWindowMessage, kKadexMessageWParam,
                        std::make_unique<KadexMessageCarrier>(this));
    return true;
}

// Code 0 keeps the present Message and still posts. Afterwards the object belongs to the queue.
void TKadexMessage::SetPostIt(int32_t code) {
    if (code != 0) Message = code;
    PostNow();
}

void TKadexMessage::SetSendIt(int32_t code) {
    if (code != 0) Message = code;
    SendNow();
}

// ---------------------------------------------------------------------------------------------
// Sending and posting from elements

int32_t TElement::SendTo(int32_t code, TElement* receiver, TElement* data) {
    return (new TKadexMessage(code, this, receiver, data))->SendNow();
}

int32_t TElement::PostTo(int32_t code, TElement* receiver, TElement* data) {
    return (new TKadexMessage(code, this, receiver, data))->PostNow() ? 1 : 0;
}

// Each owner gets a message of its own, since each one is freed after handling. A handler may
// remove owners during a send, hence the fresh count in the condition: with three owners and one
// lost at the first send, the loop ends before index 2.
void TElement::SendToOwners(int32_t code, TElement* data) {
    int n = GetOwnersCount();
    for (int i = 0; i < n && i < GetOwnersCount(); ++i)
        if (TElement* owner = GetOwner(i)) (new TKadexMessage(code, this, owner, data))->SendNow();
}

void TElement::PostToOwners(int32_t code, TElement* data) {
    int n = GetOwnersCount();
    for (int i = 0; i < n; ++i)
        if (TElement* owner = GetOwner(i)) (new TKadexMessage(code, this, owner, data))->PostNow();
}

void TElement::PostTextMessage(int32_t code, const std::string& text, TElement* receiver) {
    auto* msg = new TKadexTextMessage(code, this, receiver, nullptr);
    // Set before PostNow, which gives the message away.
    msg->Text = text;
    msg->PostNow();
}

} // namespace ruxa
