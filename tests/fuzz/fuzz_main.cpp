// libFuzzer entry of one parser; RUXA_FUZZ_ENTRY names its function in fuzz_inputs.h.

#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ruxa::fuzz::RUXA_FUZZ_ENTRY(data, size);
    return 0;
}
