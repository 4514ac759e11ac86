#pragma once
// How framework messages travel: as the window message $8064 with wParam 123 through the
// program's message queue, the message object riding as the payload. The world's dispatcher
// (TWorld::HandleAppMessage) takes the object out, lets its receiver handle it and frees it.

#include <cstdint>

#include "platform/message_queue.h"

namespace ruxa {

class TKadexMessage;

constexpr uint32_t kKadexWindowMessage = 0x8064;
constexpr intptr_t kKadexMessageWParam = 123;

// The payload that carries a message object through the queue. It owns the object until the
// dispatcher takes it, so a message that no dispatcher takes is still freed.
// The elements the message names are remembered by their handles: a posted message may be
// handled after its sender, receiver or data element was destroyed, and then reads nil there.
class KadexMessageCarrier : public PostedObject {
public:
    explicit KadexMessageCarrier(TKadexMessage* msg);
    ~KadexMessageCarrier() override;
    // Hands the message over (the caller frees it); the sender and the data element read nil when
    // they were destroyed meanwhile. `receiverGone` tells that the message had a receiver that no
    // longer lives.
    TKadexMessage* Take(bool& receiverGone);

private:
    TKadexMessage* msg_;
    int32_t sender_ = 0, receiver_ = 0, data_ = 0;
};

// The framework message a queued window message carries; nil for any other window message.
KadexMessageCarrier* KadexCarrierOf(PostedMessage& m);

} // namespace ruxa
