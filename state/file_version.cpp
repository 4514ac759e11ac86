/*
 * Answers version queries from constants compiled into the program; the named file itself is not
 * parsed. SetFileName decides whether the name leads to the running executable and records the
 * outcome in held_ and error_. The numeric getters, Language and InfoString test both fields and
 * give zero or an empty string unless the match succeeded. Setting another name replaces the
 * earlier outcome.
 */
#include "state/file_version.h"

#include <filesystem>

#include "platform/files.h"
#include "platform/text.h"
#include "state/version_data.h"

namespace ruxa {

namespace fs = std::filesystem;

namespace {
// Compares the files themselves, not the spelling of their paths, so a link to the executable
// matches too. An unresolved name or a file system error counts as no match.
bool isRunningProgram(const std::string& name) {
    if (name.empty()) return false;
    auto resolved = resolvePath(name);
    if (!resolved) return false;
    std::error_code ec;
    return fs::equivalent(*resolved, runningExecutable(), ec) && !ec;
}
} // namespace

std::string runningExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

// Starts in the error state, so a getter called before SetFileName answers zero or empty.
TFileVersion::TFileVersion() : error_("Empty FileName") {}

void TFileVersion::SetFileName(const std::string& name) {
    fileName_ = name;
    // Cleared before the test, so that the early return leaves no match from an earlier name.
    held_ = false;
    if (!isRunningProgram(name)) {
        error_ = "InfoSize=0";
        return;
    }
    held_ = true;
    error_.clear();
}

uint16_t TFileVersion::MajorVersion() const {
    return held_ && error_.empty() ? version_data::MajorVersion : 0;
}
uint16_t TFileVersion::MinorVersion() const {
    return held_ && error_.empty() ? version_data::MinorVersion : 0;
}
uint16_t TFileVersion::Release() const {
    return held_ && error_.empty() ? version_data::Release : 0;
}
uint16_t TFileVersion::Build() const {
    return held_ && error_.empty() ? version_data::Build : 0;
}
uint32_t TFileVersion::FileFlagsMask() const {
    return held_ && error_.empty() ? version_data::FileFlagsMask : 0;
}
uint32_t TFileVersion::FileFlags() const {
    return held_ && error_.empty() ? version_data::FileFlags : 0;
}

std::string TFileVersion::Language() const {
    if (!error_.empty() || !held_) return {};
    std::string name = version_data::LanguageName;
    // The limit is exclusive: a name of 49 characters is returned, one of 50 gives an empty
    // string.
    return charLength(name) < 50 ? name : std::string();
}

std::string TFileVersion::InfoString(const std::string& Name) const {
    if (!error_.empty() || !held_) return {};
    static const std::pair<const char*, const char*> values[] = {
        {"CompanyName", version_data::CompanyName},
        {"FileDescription", version_data::FileDescription},
        {"FileVersion", version_data::FileVersion},
        {"InternalName", version_data::InternalName},
        {"LegalCopyright", version_data::LegalCopyright},
        {"OriginalFilename", version_data::OriginalFilename},
        {"ProductName", version_data::ProductName},
        {"ProductVersion", version_data::ProductVersion},
    };
    for (const auto& [key, value] : values) {
        if (!sameText(key, Name)) continue;
        if (*value == '\0') return "No " + Name;
        return value;
    }
    return {};
}

} // namespace ruxa
