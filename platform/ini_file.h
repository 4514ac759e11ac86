#pragma once
// Ini files with Windows private-profile semantics: sections and keys compared case-insensitively,
// the first of duplicate keys wins, no escapes, one pair of surrounding quotes stripped, text in
// cp1250. A write re-reads the file under a lock between this program's processes, changes only
// the bytes of the lines it changes, and rewrites the file atomically. Text that the file's code
// page cannot hold, and names or values that would add lines or never read back, are refused.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace ruxa {

class IniFile {
public:
    // Reads the file if it exists (a missing file reads as empty). The path is resolved
    // case-insensitively.
    explicit IniFile(std::string path, CodePage codePage = CodePage::Cp1250);

    const std::string& fileName() const { return path_; }

    std::string readString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    int readInteger(std::string_view section, std::string_view key, int def) const;
    bool readBool(std::string_view section, std::string_view key, bool def) const;
    double readFloat(std::string_view section, std::string_view key, double def) const;
    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    // "key=value" lines of a section, as ReadSectionValues gives them (first of duplicates only).
    std::vector<std::pair<std::string, std::string>> sectionValues(std::string_view section) const;

    // Writes go to the file at once (as WritePrivateProfileString does), applied to the file as it
    // is then. Throw FileError on failure (a read-only file, a value holding CR or LF, a section
    // holding "]", a key holding "=", text the code page lacks); the file then stays as it was.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    // Several values in one rewrite of the file, in their order: all of them are written, or on a
    // failure none.
    struct Entry {
        std::string section, key, value;
    };
    void writeStrings(const std::vector<Entry>& entries);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void eraseSection(std::string_view section);
    void deleteKey(std::string_view section, std::string_view key);
    // Several keys of a section removed, with every duplicate, in one rewrite (none when none of
    // them is there); a section left with blank lines only goes too.
    void deleteKeys(std::string_view section, const std::vector<std::string>& keys);
    // Re-reads the file from disk.
    void reload();

private:
    struct Line {
        std::string raw;     // the bytes in the file, without the line end
        std::string text;    // raw decoded to UTF-8
        std::string lineEnd; // "\r\n", "\n" or "" (last line)
    };
    int findSection(std::string_view section) const;          // index of the header line, -1
    int findKey(int sectionLine, std::string_view key) const; // index of the key line, -1
    int sectionEnd(int sectionLine) const;                    // index after the last line of a section
    // Sets one value in lines_ (names and value already checked and encoded); false: it was so.
    bool setValue(std::string_view section, std::string_view key, const std::string& sectionBytes,
                  const std::string& keyBytes, const std::string& valueBytes);
    // Re-reads the file under its lock, applies `change` (false: nothing changed) and writes it.
    void update(const std::function<bool()>& change);
    std::string encodeStrict(std::string_view text) const; // refuses characters the code page lacks
    Line makeLine(std::string raw) const;

    std::string path_;
    CodePage codePage_;
    std::vector<Line> lines_;
    std::string defaultLineEnd_ = "\r\n";
};

} // namespace ruxa
