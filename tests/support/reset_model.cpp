// The forest model's shared state: its settings and the switches of the flat record view.

#include "model/model_settings.h"
#include "model/record_view.h"
#include "support/shared_state.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added = addStateReset(StateLayer::Model, [] {
    ResetModelSettings();
    TLHCPrezCele::ResetSwitches();
});

} // namespace
} // namespace ruxa::test
