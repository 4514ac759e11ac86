// The platform's shared state: posted messages not yet dispatched, the number and date formats and
// the program folder that a test set.

#include "platform/files.h"
#include "platform/format.h"
#include "platform/message_queue.h"
#include "support/shared_state.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added = addStateReset(StateLayer::Platform, [] {
    messageQueue().clear();
    formatSettings() = FormatSettings{};
    setProgramDir("");
});

} // namespace
} // namespace ruxa::test
