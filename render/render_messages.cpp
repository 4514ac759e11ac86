#include "render/render_messages.h"

namespace ruxa {

std::string tileMemoryCriticalText() {
    return "TILE... Zoufale kritický stav paměti ... uvolněte místo na swapovacím disku!";
}

std::string tileCountText(int32_t tileCount) {
    return "TILE... Počet dlaždic " + std::to_string(tileCount);
}

} // namespace ruxa
