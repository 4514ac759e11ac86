#pragma once
// The texts that the drawing layer posts or shows.

#include <cstdint>
#include <string>

namespace ruxa {

// Code 8 from a tile device when the memory budget cannot be met.
std::string tileMemoryCriticalText();
// Code 47 from a tile device once its tiles are sized.
std::string tileCountText(int32_t tileCount);

} // namespace ruxa
