#pragma once
// The sample unit that the build writes beside the program: its field-data folders from the
// readable description, in the columns the loaders read today (so opening it changes no table),
// the management-set model files in its PHS folder, and its code lists, which go into the
// program's CISELNIK where that folder lacks them or holds them as an earlier run wrote them
// (recorded in CISELNIK/ukazka_ciselniky.txt); code lists put or changed there by a planner stay.
// Throws on a bad description or a file that cannot be written.

#include <string>

namespace ruxa {

// Writes <programDir>/ukazka anew from the description (the text of samples/ukazka98.txt).
void WriteSampleUnit(const std::string& description, const std::string& programDir);

} // namespace ruxa
