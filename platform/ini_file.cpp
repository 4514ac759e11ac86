#include "platform/ini_file.h"

#include "platform/file_lock.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/platform_messages.h"

namespace ruxa {

namespace {
// "[name]" lines; returns the trimmed name.
bool sectionName(const std::string& line, std::string& name) {
    std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = trim(t.substr(1, close - 1));
    return true;
}

bool isComment(const std::string& t) {
    return !t.empty() && t[0] == ';';
}

// "key=value" lines; the key trimmed, the value as stored.
bool keyLine(const std::string& line, std::string& key, std::string& value) {
    std::string t = trimLeft(line);
    if (t.empty() || isComment(t) || t[0] == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = trim(t.substr(0, eq));
    value = t.substr(eq + 1);
    return true;
}

std::string unquote(const std::string& raw) {
    std::string v = trim(raw);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}
} // namespace

IniFile::IniFile(std::string path, CodePage codePage) : path_(std::move(path)), codePage_(codePage) {
    reload();
}

void IniFile::reload() {
    lines_.clear();
    defaultLineEnd_ = "\r\n";
    auto data = tryReadFile(path_);
    if (!data) return;
    // Lines keep their bytes, so that a write changes only the bytes of the line it changes.
    const std::string& bytes = *data;
    size_t start = 0;
    bool firstEnd = true;
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        Line l;
        if (nl == std::string::npos) {
            l.raw = bytes.substr(start);
            start = bytes.size();
        } else {
            size_t end = nl;
            l.lineEnd = "\n";
            if (end > start && bytes[end - 1] == '\r') {
                --end;
                l.lineEnd = "\r\n";
            }
            l.raw = bytes.substr(start, end - start);
            start = nl + 1;
            if (firstEnd) {
                defaultLineEnd_ = l.lineEnd;
                firstEnd = false;
            }
        }
        l.text = decodeText(l.raw, codePage_);
        lines_.push_back(std::move(l));
    }
}

int IniFile::findSection(std::string_view section) const {
    std::string name;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (sectionName(lines_[i].text, name) && sameText(name, section)) return static_cast<int>(i);
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const {
    std::string name;
    size_t i = static_cast<size_t>(sectionLine) + 1;
    while (i < lines_.size() && !sectionName(lines_[i].text, name)) ++i;
    return static_cast<int>(i);
}

int IniFile::findKey(int sectionLine, std::string_view key) const {
    int end = sectionEnd(sectionLine);
    std::string k, v;
    for (int i = sectionLine + 1; i < end; ++i)
        if (keyLine(lines_[i].text, k, v) && sameText(k, key)) return i;
    return -1;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
    int s = findSection(section);
    if (s < 0) return std::string(def);
    int k = findKey(s, key);
    if (k < 0) return std::string(def);
    std::string name, value;
    keyLine(lines_[k].text, name, value);
    return unquote(value);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int def) const {
    std::string v = readString(section, key);
    if (v.empty()) return def;
    auto n = parseInt(v);
    return n ? *n : def;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::readFloat(std::string_view section, std::string_view key, double def) const {
    std::string v = readString(section, key);
    if (v.empty()) return def;
    auto n = parseFloatStrict(v, formatSettings().decimalSeparator);
    return n ? *n : def;
}

bool IniFile::sectionExists(std::string_view section) const {
    return findSection(section) >= 0;
}

bool IniFile::valueExists(std::string_view section, std::string_view key) const {
    int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> out;
    std::string name;
    for (const Line& l : lines_)
        if (sectionName(l.text, name)) {
            bool seen = false;
            for (const auto& o : out) seen = seen || sameText(o, name);
            if (!seen) out.push_back(name);
        }
    return out;
}

std::vector<std::pair<std::string, std::string>> IniFile::sectionValues(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    int s = findSection(section);
    if (s < 0) return out;
    int end = sectionEnd(s);
    std::string k, v;
    for (int i = s + 1; i < end; ++i) {
        if (!keyLine(lines_[i].text, k, v)) continue;
        bool seen = false;
        for (const auto& o : out) seen = seen || sameText(o.first, k);
        if (!seen) out.emplace_back(k, unquote(v));
    }
    return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    for (auto& kv : sectionValues(section)) out.push_back(kv.first);
    return out;
}

namespace {
[[noreturn]] void refuse(const std::string& path, const std::string& what) {
    throw FileError(platform_messages::IniWriteRefused(path, what), path);
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}
} // namespace

std::string IniFile::encodeStrict(std::string_view text) const {
    bool lossless = true;
    std::string bytes = encodeText(text, codePage_, '?', &lossless);
    if (!lossless)
        refuse(path_, platform_messages::IniTextNotEncodable(std::string(text), static_cast<int>(codePage_)));
    return bytes;
}

IniFile::Line IniFile::makeLine(std::string raw) const {
    Line l;
    l.text = decodeText(raw, codePage_);
    l.raw = std::move(raw);
    l.lineEnd = defaultLineEnd_;
    return l;
}

bool IniFile::setValue(std::string_view section, std::string_view key, const std::string& sectionBytes,
                       const std::string& keyBytes, const std::string& valueBytes) {
    int s = findSection(section);
    if (s < 0) {
        if (!lines_.empty() && lines_.back().lineEnd.empty()) lines_.back().lineEnd = defaultLineEnd_;
        lines_.push_back(makeLine("[" + sectionBytes + "]"));
        lines_.push_back(makeLine(keyBytes + "=" + valueBytes));
        return true;
    }
    int k = findKey(s, key);
    if (k >= 0) {
        // Keep the key as spelt in the file and anything before it on the line.
        Line& l = lines_[k];
        std::string raw = l.raw.substr(0, l.raw.find('=') + 1) + valueBytes;
        if (raw == l.raw) return false;
        l.raw = std::move(raw);
        l.text = decodeText(l.raw, codePage_);
        return true;
    }
    int at = sectionEnd(s);
    // After the section's last value, before trailing blank and comment lines.
    while (at > s + 1) {
        std::string t = trim(lines_[at - 1].text);
        if (!t.empty() && !isComment(t)) break;
        --at;
    }
    if (at > 0 && lines_[at - 1].lineEnd.empty()) lines_[at - 1].lineEnd = defaultLineEnd_;
    lines_.insert(lines_.begin() + at, makeLine(keyBytes + "=" + valueBytes));
    return true;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    writeStrings({Entry{std::string(section), std::string(key), std::string(value)}});
}

void IniFile::writeStrings(const std::vector<Entry>& entries) {
    // What would add lines or never read back is refused, before anything is changed.
    struct Encoded {
        std::string section, key, value;
    };
    std::vector<Encoded> encoded;
    for (const Entry& e : entries) {
        if (e.section.find(']') != std::string::npos || hasLineBreak(e.section))
            refuse(path_, platform_messages::IniSectionNameWrong(e.section));
        if (e.key.find('=') != std::string::npos || hasLineBreak(e.key))
            refuse(path_, platform_messages::IniKeyNameWrong(e.key));
        if (hasLineBreak(e.value)) refuse(path_, platform_messages::IniValueWithLineBreak(e.key));
        encoded.push_back({encodeStrict(e.section), encodeStrict(e.key), encodeStrict(e.value)});
    }
    update([&] {
        bool changed = false;
        for (size_t i = 0; i < entries.size(); ++i)
            changed = setValue(entries[i].section, entries[i].key, encoded[i].section, encoded[i].key,
                               encoded[i].value) ||
                      changed;
        return changed;
    });
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::eraseSection(std::string_view section) {
    update([&] {
        int s = findSection(section);
        if (s < 0) return false;
        lines_.erase(lines_.begin() + s, lines_.begin() + sectionEnd(s));
        return true;
    });
}

void IniFile::deleteKeys(std::string_view section, const std::vector<std::string>& keys) {
    update([&] {
        int s = findSection(section);
        if (s < 0) return false;
        bool changed = false;
        // Every copy of a key, so that no later duplicate reads back in its place.
        for (const std::string& key : keys)
            for (int k = findKey(s, key); k >= 0; k = findKey(s, key)) {
                lines_.erase(lines_.begin() + k);
                changed = true;
            }
        const int end = sectionEnd(s);
        bool empty = true;
        for (int i = s + 1; i < end && empty; ++i) empty = trim(lines_[i].text).empty();
        if (changed && empty) lines_.erase(lines_.begin() + s, lines_.begin() + end);
        return changed;
    });
}

void IniFile::deleteKey(std::string_view section, std::string_view key) {
    update([&] {
        int s = findSection(section);
        if (s < 0) return false;
        int k = findKey(s, key);
        if (k < 0) return false;
        lines_.erase(lines_.begin() + k);
        return true;
    });
}

void IniFile::update(const std::function<bool()>& change) {
    // As the Windows call does, the change applies to the file as it is now, not to the copy read
    // before; the lock keeps this program's other processes from writing in between.
    const std::string target = resolvePathForWrite(path_);
    const bool existed = fileExists(target);
    auto lock = FileLock::acquire(target, FileLock::Range::Content, FileLock::Mode::Exclusive,
                                  FileLock::waitLimit(), FileKind::File, true);
    if (!lock) throw FileError(platform_messages::IniFileBusy(target), target);
    // The lock creates a missing file; an empty one that nothing was written to goes again.
    auto dropCreated = [&] {
        auto now = tryReadFile(target);
        if (!existed && now && now->empty()) deleteFileIfExists(target);
    };
    removeLeftoverTemporaries({target}); // of writers killed while they held the lock
    reload();
    if (!change()) {
        dropCreated();
        return;
    }
    std::string bytes;
    for (const Line& l : lines_) {
        bytes += l.raw;
        bytes += l.lineEnd;
    }
    try {
        writeFileAtomic(target, bytes);
    } catch (...) {
        dropCreated();
        reload(); // the object keeps the file's state
        throw;
    }
}

} // namespace ruxa
