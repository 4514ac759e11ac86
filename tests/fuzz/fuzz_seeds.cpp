// Writes a starting corpus for every fuzz target: fuzz_seeds <folder>.

#include <cstdio>

#include "fuzz_inputs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    ruxa::fuzz::writeSeeds(argv[1]);
    return 0;
}
