/*
 * Keeps the program's one settings object and resets it in place.
 */
#include "model/model_settings.h"

namespace ruxa {

ModelSettings& modelSettings() {
    static ModelSettings settings;
    return settings;
}

void ResetModelSettings() {
    modelSettings() = ModelSettings{};
}

} // namespace ruxa
