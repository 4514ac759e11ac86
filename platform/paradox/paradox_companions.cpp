// The companion files of a Paradox table (its index and memo file) and the header of graphic blobs.

#include "platform/paradox/paradox_format.h"

#include <filesystem>

#include "platform/files.h"
#include "platform/text.h"

namespace ruxa::paradox_detail {

// The letter case follows the first letter after the dot alone, so "x.Db" gets the upper-case
// extension, as does a path without one. If nothing is found the composed name is still returned,
// so a caller can name the absent file.
std::string companionFile(const std::string& dbPath, const char* upperExt, bool* exists) {
    std::filesystem::path p(dbPath);
    std::string ext = p.extension().string();
    bool lower = ext.size() > 1 && ext[1] >= 'a' && ext[1] <= 'z';
    p.replace_extension(lower ? lowerAscii(upperExt) : std::string(upperExt));
    auto found = resolvePath(p.string());
    if (exists) *exists = found.has_value();
    return found ? *found : p.string();
}

void stripGraphicHeader(const uint8_t*& data, uint32_t& length) {
    // Length is tested first because getU32 reads bytes 4 to 7.
    if (length >= kGraphicHeader && getU32(data + 4) == length - kGraphicHeader) {
        data += kGraphicHeader;
        length -= kGraphicHeader;
    }
}

std::string withGraphicHeader(const std::string& image) {
    uint8_t h[kGraphicHeader] = {1, 0, 0, 1};
    putU32(h + 4, uint32_t(image.size()));
    return std::string(reinterpret_cast<const char*>(h), kGraphicHeader) + image;
}

} // namespace ruxa::paradox_detail
