#include "render/qt/render_qt_classes.h"

#include "framework/kadex_classes.h"
#include "render/qt/devices.h"

namespace ruxa {

void registerRenderQtClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterKadexClass(TDeviceTool::StaticClass());
}

} // namespace ruxa
