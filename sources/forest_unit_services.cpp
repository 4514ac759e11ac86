/*
 * Keeps the program's one forest-unit factory in a function-local static, built on first use,
 * empty until set.
 */
#include "sources/forest_unit_services.h"

namespace ruxa {

namespace {
ForestUnitFactory& factorySlot() {
    static ForestUnitFactory f;
    return f;
}
} // namespace

void setForestUnitFactory(ForestUnitFactory factory) {
    factorySlot() = std::move(factory);
}
const ForestUnitFactory& forestUnitFactory() {
    return factorySlot();
}

} // namespace ruxa
