/*
 * Puts the device tool, the interpret classes and the text-file device into the Kadex class
 * registry through one entry point, guarded by a function-local flag.
 */
#include "render/qt/render_qt_classes.h"

#include "framework/kadex_classes.h"
#include "render/qt/devices.h"
#include "render/qt/interprets.h"
#include "render/qt/text_file_device.h"
#include "render/qt/universal_interpret.h"

namespace ruxa {

void registerRenderQtClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterKadexClass(TDeviceTool::StaticClass());
    registerInterpretClasses();
    registerUniversalInterpretClasses();
    RegisterKadexClass(TTextFileDevice::StaticClass());
}

} // namespace ruxa
