#include "framework/string_helpers.h"

#include <cstdint>

#include "platform/files.h"
#include "platform/format.h"

namespace ruxa {

std::string ApplicationDir() {
    return programDir();
}

bool IsRelativePath(std::string_view name) {
    if (name.find(':') != std::string_view::npos) return false;
    if (name.size() >= 2 && (name[0] == '\\' || name[0] == '/') && (name[1] == '\\' || name[1] == '/'))
        return false;
    if (!name.empty() && name[0] == '/') return false;
    return true;
}

std::string ResolveAppPath(std::string_view name) {
    if (name.empty()) return ApplicationDir();
    if (IsRelativePath(name)) return ApplicationDir() + std::string(name);
    return std::string(name);
}

std::string WindowsDir() {
    std::string dir = excludeTrailingSeparator(programDir());
    return dir.size() > 100 ? dir.substr(0, 100) : dir;
}

int ParseLeadingInt(std::string_view s, size_t* consumed, bool* anyDigit) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    int base = readRadixPrefix(s, i);
    int64_t v = 0;
    bool digits = false;
    while (i < s.size()) {
        int d = digitValue(s[i], base);
        if (d < 0) break;
        int64_t next = v * base + d;
        if (next > (base == 16 ? int64_t(UINT32_MAX) : int64_t(INT32_MAX) + (neg ? 1 : 0))) break;
        v = next;
        digits = true;
        ++i;
    }
    if (consumed) *consumed = i;
    if (anyDigit) *anyDigit = digits;
    if (!digits) return 0;
    int64_t r = neg ? -v : v;
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(r)));
}

int ParseIntOrZero(std::string_view text) {
    if (text.empty()) return 0;
    return ParseLeadingInt(text);
}

bool IsWholeInteger(std::string_view text) {
    size_t used = 0;
    bool any = false;
    ParseLeadingInt(text, &used, &any);
    return any && used == text.size();
}

bool TryParseFloatAnySep(std::string_view text, double& value) {
    // The whole text counts: a long form of a number ("000...07") is that number, and one with
    // anything after its digits is none.
    std::string t(text);
    char sep = formatSettings().decimalSeparator;
    if (auto v = parseFloatStrict(t, sep)) {
        value = *v;
        return true;
    }
    SwapDecimalChar(t, '.', ',');
    if (auto v = parseFloatStrict(t, sep)) {
        value = *v;
        return true;
    }
    return false;
}

bool IsFloatText(std::string_view text) {
    double v;
    return TryParseFloatAnySep(text, v);
}

double ParseFloatAnySep(std::string_view text) {
    double v = 0;
    return TryParseFloatAnySep(text, v) ? v : 0.0;
}

std::string BoolToText(bool value) {
    return value ? "TRUE" : "FALSE";
}

bool ParseBoolLetter(std::string_view text) {
    return !text.empty() && (text[0] == 'T' || text[0] == 't');
}

void EnsureClassPrefix(std::string& name, std::string& result) {
    if (!name.empty() && name[0] != 'T' && name[0] != 't') name = "T" + name;
    result = name;
}

std::string EnsureClassPrefix(std::string_view name) {
    std::string n(name), r;
    EnsureClassPrefix(n, r);
    return r;
}

void SwapDecimalChar(std::string& text, char a, char b) {
    for (char& c : text) {
        if (c == a) {
            c = b;
            return;
        }
        if (c == b) {
            c = a;
            return;
        }
    }
}

void IncludeBackslash(std::string& path, std::string& result) {
    if (path.empty()) {
        result = "\\";
        return;
    }
    // A path written with "/" (this system's paths) gets "/"; Windows paths get "\".
    bool slashStyle = path.find('/') != std::string::npos && path.find('\\') == std::string::npos;
    char last = path.back();
    if (last != '\\' && last != '/') path.push_back(slashStyle ? '/' : '\\');
    result = path;
}

std::string TrimBlanks(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\0')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\0')) --e;
    return std::string(text.substr(b, e - b));
}

std::string FormatFixed(int width, int decimals, double value) {
    return Format("%*.*f", {int64_t(width), int64_t(decimals), value});
}

bool SplitNameValue(std::string_view text, std::string& name, std::string& value) {
    return SplitAtChar(text, '=', name, value);
}

bool SplitAtChar(std::string_view text, char ch, std::string& head, std::string& tail) {
    head.clear();
    tail.clear();
    size_t p = text.find(ch);
    if (p == std::string_view::npos) {
        head = TrimBlanks(text);
        return false;
    }
    head = TrimBlanks(text.substr(0, p));
    tail = TrimBlanks(text.substr(p + 1));
    return true;
}

void ScanToken(std::string_view text, const DelimiterSet& delimiters, int from, std::string& token,
               int& nextPos, char& delimiter) {
    token.clear();
    nextPos = from;
    delimiter = '\0';
    if (text.empty()) return;
    int n = static_cast<int>(text.size());
    int pos = from < 1 ? 1 : from;
    while (pos <= n && !delimiters.contains(text[pos - 1])) ++pos;
    delimiter = pos <= n ? text[pos - 1] : '\0';
    if (from >= 1 && pos > from) token = std::string(text.substr(from - 1, pos - from));
    nextPos = pos + 1;
}

void ScanTokenTrimmed(std::string_view text, const DelimiterSet& delimiters, int from, std::string& token,
                      int& nextPos, char& delimiter) {
    ScanToken(text, delimiters, from, token, nextPos, delimiter);
    token = TrimBlanks(token);
}

} // namespace ruxa
