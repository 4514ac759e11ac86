#pragma once
// Framework messages: a code, a sender, a receiver and an optional data element.

#include <cstdint>
#include <string>

#include "framework/element.h"
#include "platform/format.h"

namespace ruxa {

class TKadexMessage : public TElement {
    RUXA_CLASS(TKadexMessage)
    TKadexMessage();
    TKadexMessage(int32_t message, TElement* sender, TElement* receiver, TElement* data);
    ~TKadexMessage() override;

    // Delivers the message at once; the dispatcher frees it (the object is gone on return).
    int32_t SendNow();
    // Queues the message; the dispatcher frees it once handled. True when it was queued.
    bool PostNow();
    // A non-zero code first replaces Message; then the message is posted (sent).
    void SetPostIt(int32_t code);
    void SetSendIt(int32_t code);
    // The number of message objects alive now.
    static int32_t LiveCount();

    TElement* Sender = nullptr;
    TElement* Receiver = nullptr;
    int32_t Message = 0;
    TElement* Data = nullptr;
    bool KillData = false; // the message frees Data when it is destroyed
    void ReleaseOwnedParts() override { KillData = false; }
    DateTime Time = 0;
};

class TKadexTextMessage : public TKadexMessage {
    RUXA_CLASS(TKadexTextMessage)
    using TKadexMessage::TKadexMessage;
    std::string Text;
};

} // namespace ruxa
