#pragma once
// Errors of the table layer and the formats inside a view reach the user in the error box, as the
// program's standard handler shows them, and the view goes on.

#include <exception>
#include <functional>

#include "platform/dialogs.h"
#include "state/shell_state.h"

namespace ruxa {

inline void reportViewErrors(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        dialogs().messageBox(e.what(), "Chyba", MessageKind::Error, BtnsOk, DialogResult::Ok);
    }
}

// A view's computed check: when it failed, says "Dosud nebyl proveden výpočet !!!".
inline bool ComputedOrSay(bool computed) {
    if (!computed) ShowNotComputedMessage();
    return computed;
}

} // namespace ruxa
