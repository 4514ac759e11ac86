#pragma once
// String and path helpers shared by the framework, the expression and script languages and the
// forest code. Their edge behaviour defines how texts typed by users or stored in files are read.
// Positions are counted from 1 (byte positions of the UTF-8 text; delimiters are ASCII).

#include <bitset>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ruxa {

// A text that should be a number and is not (the conversion error of the number readers).
struct EConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A set of delimiter characters from blank (32) to DEL (127); other characters never delimit.
class DelimiterSet {
public:
    DelimiterSet() = default;
    DelimiterSet(std::string_view chars) {
        for (char c : chars) add(c);
    }
    void add(char c) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 32 && u <= 127) bits_.set(u - 32);
    }
    bool contains(char c) const {
        unsigned char u = static_cast<unsigned char>(c);
        return u >= 32 && u <= 127 && bits_.test(u - 32);
    }

private:
    std::bitset<96> bits_;
};

// The folder of the running program, ending in a separator.
std::string ApplicationDir();
// False when Name contains ":" or begins with two separators ("\\" or "//") or, on this system,
// with "/" (an absolute path here); True otherwise, also for the empty name and a single "\".
bool IsRelativePath(std::string_view name);
// The program folder for an empty name; the folder followed by Name when it is relative; Name otherwise.
std::string ResolveAppPath(std::string_view name);
// The system folder (the folder that holds system-wide settings); no trailing separator.
std::string WindowsDir();

int ParseIntOrZero(std::string_view text);
// Reads the leading integer (blanks, sign, decimal or $/x/0x hexadecimal digits, stops at the first
// character that does not fit or at a 32-bit overflow); `consumed` is the number of bytes read.
int ParseLeadingInt(std::string_view text, size_t* consumed = nullptr, bool* anyDigit = nullptr);
// True when the text consumed entirely by ParseLeadingInt (with at least one digit).
bool IsWholeInteger(std::string_view text);
bool IsFloatText(std::string_view text);
double ParseFloatAnySep(std::string_view text);
bool TryParseFloatAnySep(std::string_view text, double& value);

std::string BoolToText(bool value);
bool ParseBoolLetter(std::string_view text);
void EnsureClassPrefix(std::string& name, std::string& result);
std::string EnsureClassPrefix(std::string_view name);
void SwapDecimalChar(std::string& text, char a, char b);
void IncludeBackslash(std::string& path, std::string& result);
std::string TrimBlanks(std::string_view text);
std::string FormatFixed(int width, int decimals, double value);
bool SplitNameValue(std::string_view text, std::string& name, std::string& value);
bool SplitAtChar(std::string_view text, char ch, std::string& head, std::string& tail);
void ScanToken(std::string_view text, const DelimiterSet& delimiters, int from, std::string& token,
               int& nextPos, char& delimiter);
void ScanTokenTrimmed(std::string_view text, const DelimiterSet& delimiters, int from, std::string& token,
                      int& nextPos, char& delimiter);

} // namespace ruxa
