#pragma once
// The walk of a computation's two passes over a unit with nothing computed: each pass from the
// first compartment to the end of the data, as the run walks them.

#include <cstddef>

#include "sources/forest_unit.h"

namespace ruxa::bench {

// The unit walked twice; the steps taken, both passes together.
inline size_t walkTwice(TLesniCelek& forest) {
    size_t walked = 0;
    for (int pass = 0; pass < 2; ++pass) {
        bool end = forest.GetCompartmentList().empty();
        forest.RestartLoading();
        while (!end) {
            ++walked;
            end = forest.IsEndOfData();
            forest.LoadNextCompartment(false);
        }
    }
    return walked;
}

} // namespace ruxa::bench
