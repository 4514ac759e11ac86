/*
 * Supplies the two Czech texts between which ShowNotComputedMessage chooses, depending on whether
 * a computation is running.
 */
#include "state/state_messages.h"

namespace ruxa::state_messages {

std::string NotComputed() {
    return "Dosud nebyl proveden výpočet !!!";
}

std::string ComputationRunning() {
    return "Probíhá výpočet, výsledné tabulky se teprve počítají. Zobrazit a tisknout je lze až po jeho "
           "skončení.";
}

} // namespace ruxa::state_messages
