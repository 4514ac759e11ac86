#pragma once
// Errors of the table layer and the formats inside a view reach the user in the error box, as the
// program's standard handler shows them (a table's error as the Czech sentence that names the
// table and says what to do), and the view goes on.

#include <exception>
#include <functional>

#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "state/shell_state.h"

namespace ruxa {

inline void reportViewError(const std::exception& e) {
    dialogs().messageBox(db::userMessage(e), "Chyba", MessageKind::Error, BtnsOk, DialogResult::Ok);
}

inline void reportViewErrors(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        reportViewError(e);
    }
}

// A view's computed check: when it failed, says "Dosud nebyl proveden výpočet !!!".
inline bool ComputedOrSay(bool computed) {
    if (!computed) ShowNotComputedMessage();
    return computed;
}

} // namespace ruxa
