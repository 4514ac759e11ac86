/*
 * Passes every folder question through one replaceable function and builds a new data folder from
 * templates. The three choosing functions differ only in the request they fill in; the answer
 * comes back as text, so callers must compare it with the special answers before using it as a
 * path.
 */
#include "sources/directory_chooser.h"

#include <filesystem>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "sources/dataset_helpers.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {
DirectoryChooser& slot() {
    // Created on first use, so the chooser can be set at any point of the start, whatever the
    // order of static initialisation.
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

std::string ChooseTableDirectory(bool ShowNewDirButton, const std::string& StartDir,
                                 const std::string& Caption, uint8_t CompactMode) {
    return ask({ShowNewDirButton, StartDir, Caption, "*.DB", false, true, CompactMode});
}

std::string ChoosePlainDirectory(const std::string& StartDir, const std::string& Caption,
                                 const std::string& Mask, uint8_t CompactMode) {
    return ask({false, StartDir, Caption, Mask, false, false, CompactMode});
}

// ---- A new data folder from the templates ----

void CreateSourceFromTemplates(const std::string& Folder) {
    if (fileExists(joinPath(Folder, "oddeleni.db"))) {
        QuestionRequest ask;
        ask.caption = sources_messages::OverwriteCaption();
        ask.lines[0] = sources_messages::OverwriteLine1(Folder);
        ask.lines[1] = sources_messages::OverwriteLine2();
        // Declining leaves before anything is written, the PHS folder included.
        if (!dialogs().question(ask).answer) return;
    }
    const std::string templates = joinPath(programDir(), "PRAZDDATA");
    // The trailing separator goes first, so that the parent is taken of the folder itself: for
    // "D:/plan/zdroj/" the PHS folder is "D:/plan/PHS". A bare folder name has no parent part and
    // uses the current directory.
    const std::string parent = extractFileDir(excludeTrailingSeparator(toNativeSeparators(Folder)));
    const std::string phs = joinPath(parent.empty() ? "." : parent, "PHS");
    if (!directoryExists(phs)) {
        const std::string chosen =
            ChoosePlainDirectory(joinPath(templates, "PHS"), sources_messages::PhsChooserCaption(), "*.*", 1);
        std::error_code ec;
        std::filesystem::create_directories(phs, ec);
        // The PHS folder has been created even if the user chose nothing; it then stays empty, and
        // a later call finds it and does not ask again.
        if (chosen != kNothingChosen) CopyDirectoryFiles(chosen, phs);
    }
    // Files of the same name are overwritten; others already in the folder stay.
    CopyDirectoryFiles(joinPath(templates, "ZDROJ"), Folder);
}

} // namespace ruxa
