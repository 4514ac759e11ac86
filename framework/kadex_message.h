#pragma once
// Framework messages: a code, a sender, a receiver and an optional data element.

#include <cstdint>
#include <string>

#include "framework/element.h"
#include "platform/format.h"

namespace ruxa {

class TKadexMessage : public TElement {
    RUXA_CLASS(TKadexMessage)
    TKadexMessage() = default;
    TKadexMessage(int32_t message, TElement* sender, TElement* receiver, TElement* data);
    ~TKadexMessage() override;

    TElement* Sender = nullptr;
    TElement* Receiver = nullptr;
    int32_t Message = 0;
    TElement* Data = nullptr;
    bool KillData = false; // the message frees Data when it is destroyed
    DateTime Time = 0;
};

class TKadexTextMessage : public TKadexMessage {
    RUXA_CLASS(TKadexTextMessage)
    using TKadexMessage::TKadexMessage;
    std::string Text;
};

} // namespace ruxa
