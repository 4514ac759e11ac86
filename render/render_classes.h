#pragma once

namespace ruxa {

// Registers the drawing layer's classes (page and projection, then the geometry elements) in
// their order; later calls do nothing.
void registerRenderClasses();

} // namespace ruxa
