// libFuzzer entry: any bytes as a model file (or component stream) must be read or refused with
// EBadStream or EReadError, never crash or hang. Start from tests/fixtures/model_files/.
//
// Leaks are not reported: an element that only a property refers to (a copy of an element outside
// the written tree) belongs to no one once read, as the format has it, and freeing the root leaves
// it. What a failed read made is freed; the tests check that under the sanitizers.

#include <cstdint>
#include <string>

#include "framework/framework_classes.h"
#include "framework/model_file_format.h"
#include "framework/model_file_reader.h"
#include "platform/message_queue.h"

extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (ruxa::registerFrameworkClasses(), true);
    (void)ready;
    ruxa::TLoad loader("fuzz.kdx");
    try {
        loader.LoadFromBytes(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const ruxa::EBadStream&) {
    } catch (const ruxa::EReadError&) {
    }
    delete loader.GetOutput();
    ruxa::messageQueue().clear();
    return 0;
}
