#pragma once
// The texts that the drawing layer posts or shows, and its yes/no question.

#include <cstdint>
#include <string>

namespace ruxa::render_messages {

// Code 8 from a tile device when the memory budget cannot be met.
std::string TileMemoryCriticalText();
// Code 47 from a tile device once its tiles are sized.
std::string TileCountText(int32_t tileCount);

// The break that ends a rendering run.
std::string BreakInterpretText();
// The progress of a tiled run: its name, its first text and the text of tile n of count.
std::string TileProgressName();
std::string TileProgressStartText();
std::string TileProgressText(int32_t n, int32_t count);

// The listing window.
std::string ListingModifiedQuestion();
std::string ListingTextNotFoundText(const std::string& text);
std::string ListingAbortedLine();
std::string ListingForeignRtfText(const std::string& fileName);
std::string ListingCannotReadText(const std::string& fileName);

// The modal question with the buttons "Ano" and "Ne" (through the dialogs port); true for Ano.
bool AskYesNo(const std::string& question);

// The text-file device: a file that cannot be written.
std::string TextFileErrorText(const std::string& fileName);

// An element's area not computed because a point of its boundary is missing.
std::string AreaNotComputed();

// A direction-bits text that is not hexadecimal.
std::string BadHexNumber(const std::string& text);

} // namespace ruxa::render_messages
