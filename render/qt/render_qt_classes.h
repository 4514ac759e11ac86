#pragma once

namespace ruxa {

// Registers the classes of the painting devices (the device tool); later calls do nothing.
void registerRenderQtClasses();

} // namespace ruxa
