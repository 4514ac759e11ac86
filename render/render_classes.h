#pragma once

namespace ruxa {

// Registers the drawing layer's classes (page and projection, the geometry elements, the memory
// and timer elements) in their order; later calls do nothing.
void registerRenderClasses();

} // namespace ruxa
