#include "state/state_messages.h"

namespace ruxa::state_messages {

std::string NotComputed() {
    return "Dosud nebyl proveden výpočet !!!";
}

} // namespace ruxa::state_messages
