#include "sources/directory_chooser.h"

namespace ruxa {

namespace {
DirectoryChooser& slot() {
    static DirectoryChooser chooser;
    return chooser;
}
std::string ask(const DirectoryChoice& choice) {
    return slot() ? slot()(choice) : std::string(kNothingChosen);
}
} // namespace

void setDirectoryChooser(DirectoryChooser chooser) {
    slot() = std::move(chooser);
}

std::string ChooseDirectory(bool ShowNewDirButton, const std::string& StartDir, const std::string& Caption,
                            const std::string& Mask, bool ShowAliasButton, uint8_t CompactMode) {
    return ask({ShowNewDirButton, StartDir, Caption, Mask, ShowAliasButton, true, CompactMode});
}

std::string ChooseTableDirectory(bool ShowNewDirButton, const std::string& StartDir, const std::string& Caption,
                                 uint8_t CompactMode) {
    return ask({ShowNewDirButton, StartDir, Caption, "*.DB", false, true, CompactMode});
}

std::string ChoosePlainDirectory(const std::string& StartDir, const std::string& Caption, const std::string& Mask,
                                 uint8_t CompactMode) {
    return ask({false, StartDir, Caption, Mask, false, false, CompactMode});
}

} // namespace ruxa
