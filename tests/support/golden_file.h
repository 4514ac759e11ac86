#pragma once
// Golden files: a test's result compared with the file committed for it. With RUXA_UPDATE_GOLDEN=1
// in the environment the file is first rewritten with the result (its folders made), so that a
// deliberate change of a dump is one run and a reviewed diff.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "platform/file_rewrite.h"
#include "platform/files.h"

namespace ruxa::testing {

// Success when `actual` equals the file's bytes; else the file's name and the first line that
// differs. Use as EXPECT_TRUE(matchesGoldenFile(dump, path)).
inline ::testing::AssertionResult matchesGoldenFile(const std::string& actual, const std::string& path) {
    if (const char* update = std::getenv("RUXA_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeFileAtomic(path, actual);
    }
    const std::optional<std::string> golden = tryReadFile(path);
    if (!golden)
        return ::testing::AssertionFailure()
               << "no golden file " << path << " (RUXA_UPDATE_GOLDEN=1 writes it)";
    const std::string& expected = *golden;
    if (expected == actual) return ::testing::AssertionSuccess();
    std::istringstream e(expected), a(actual);
    std::string le, la;
    int line = 1;
    for (;; ++line) {
        const bool he = static_cast<bool>(std::getline(e, le)), ha = static_cast<bool>(std::getline(a, la));
        if (!he && !ha) break; // the same lines, different line ends at the very end
        if (he != ha || le != la)
            return ::testing::AssertionFailure()
                   << path << " differs at line " << line << "\nexpected: " << (he ? le : "<end>")
                   << "\nactual:   " << (ha ? la : "<end>") << "\n(RUXA_UPDATE_GOLDEN=1 rewrites it)";
    }
    return ::testing::AssertionFailure()
           << path << " differs in its last line end (RUXA_UPDATE_GOLDEN=1 rewrites it)";
}

} // namespace ruxa::testing
