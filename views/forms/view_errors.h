#pragma once
// Errors of the table layer and the formats inside a view reach the user in the error box, as the
// program's standard handler shows them, and the view goes on.

#include <exception>
#include <functional>

#include "platform/dialogs.h"

namespace ruxa {

inline void reportViewErrors(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        dialogs().messageBox(e.what(), "Chyba", MessageKind::Error, BtnsOk, DialogResult::Ok);
    }
}

} // namespace ruxa
