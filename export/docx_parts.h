// What the document layer's two halves share: the name of a package's main part and the bytes
// of an XML tree as a part holds them. Internal to export/.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace ruxa {

inline constexpr const char* kMainPart = "word/document.xml";

// The tree's bytes, with its XML declaration only where the tree has one.
std::string xmlBytes(const pugi::xml_document& d);

} // namespace ruxa
