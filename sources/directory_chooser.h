#pragma once
// The folder choice of the forest unit as core code sees it: a port that the Qt chooser window
// sets at start (nothing set: every choice answers "nothing chosen"), and the three ways the
// callers ask for it. Answers: a folder, "ALIAS" (the SQL plan database) or "NicSeNevybralo".

#include <cstdint>
#include <functional>
#include <string>

namespace ruxa {

inline constexpr const char* kNothingChosen = "NicSeNevybralo";
inline constexpr const char* kAliasChosen = "ALIAS";

struct DirectoryChoice {
    bool showNewDirButton = false;
    std::string startDir;
    std::string caption;
    std::string mask;
    bool showAliasButton = false;
    bool showNewDirAndAlias = true; // false: the plain chooser without both buttons
    uint8_t compactMode = 0;        // 1: no list of known sources
};

using DirectoryChooser = std::function<std::string(const DirectoryChoice&)>;
// Sets the chooser window (an empty function restores the stand-in).
void setDirectoryChooser(DirectoryChooser chooser);

std::string ChooseDirectory(bool ShowNewDirButton, const std::string& StartDir, const std::string& Caption,
                            const std::string& Mask, bool ShowAliasButton, uint8_t CompactMode);
// With the mask "*.DB" and no "ALIAS" button.
std::string ChooseTableDirectory(bool ShowNewDirButton, const std::string& StartDir,
                                 const std::string& Caption, uint8_t CompactMode);
// Without the "ALIAS" and "Vytvoř nový adresář" buttons.
std::string ChoosePlainDirectory(const std::string& StartDir, const std::string& Caption,
                                 const std::string& Mask, uint8_t CompactMode);

// Fills a new data folder from the templates PRAZDDATA/ZDROJ and PRAZDDATA/PHS of the program
// folder, asking first when it already holds ODDELENI.DB; a missing PHS folder beside it is made
// and filled from a folder the user chooses.
void CreateSourceFromTemplates(const std::string& Folder);

} // namespace ruxa
