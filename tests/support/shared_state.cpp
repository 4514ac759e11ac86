/*
 * Gathers the reset functions in one process-wide list and runs them sorted by layer.
 */
#include "support/shared_state.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ruxa::test {
namespace {

std::vector<std::pair<StateLayer, StateReset>>& resets() {
    // Built on the first call, so other files' static initialisers can add to it in any order.
    static std::vector<std::pair<StateLayer, StateReset>> list;
    return list;
}

} // namespace

bool addStateReset(StateLayer layer, StateReset reset) {
    resets().emplace_back(layer, reset);
    return true;
}

void resetSharedState() {
    std::vector<std::pair<StateLayer, StateReset>> ordered = resets();
    // Stable, so resets of the same layer run in the order they were added.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : ordered) entry.second();
}

} // namespace ruxa::test
