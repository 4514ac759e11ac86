// The platform's shared state: posted messages not yet dispatched and the number and date formats.

#include "platform/format.h"
#include "platform/message_queue.h"
#include "support/shared_state.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added = addStateReset(StateLayer::Platform, [] {
    messageQueue().clear();
    formatSettings() = FormatSettings{};
});

} // namespace
} // namespace ruxa::test
