// Every input a fuzzer once found (tests/fixtures/fuzz/<parser>/) goes through its parser again:
// each must be read or refused with the parser's own error. The sanitizer build runs it too.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_inputs.h"

namespace ruxa::fuzz {
namespace {

namespace fs = std::filesystem;

struct Parser {
    const char* folder;
    Entry entry;
};

const Parser kParsers[] = {
    {"paradox_index", paradoxIndex},
    {"paradox_memo", paradoxMemo},
    {"paradox_table", paradoxTable},
    {"model_file", modelFile},
    {"dbase", dbaseTable},
    {"expression", expressionText},
    {"ini", iniFile},
    {"phs", phsFile},
    {"local_sql", localSql},
    {"exchange", exchangeFolder},
    {"plan_records", planRecords},
};

TEST(FuzzFinds, EveryStoredInputIsReadOrRefused) {
    const fs::path root = fs::path(RUXA_SOURCE_DIR) / "tests/fixtures/fuzz";
    int seen = 0;
    for (const Parser& p : kParsers) {
        const fs::path dir = root / p.folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& file : fs::directory_iterator(dir)) {
            if (!file.is_regular_file() || file.path().filename() == "README") continue;
            SCOPED_TRACE(file.path().string());
            std::ifstream in(file.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            p.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++seen;
        }
    }
    EXPECT_GT(seen, 0);
}

// Every entry gets a starting corpus, and no seed is empty: a folder's seed holds its first file
// (the stand records, the first record file), which the walk reads.
TEST(FuzzSeeds, EveryEntryHasSeedsThatHoldData) {
    const fs::path dir = fs::temp_directory_path() / ("ruxa-seeds-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    writeSeeds(dir.string());
    for (const Parser& p : kParsers) {
        SCOPED_TRACE(p.folder);
        int seeds = 0;
        if (fs::is_directory(dir / p.folder))
            for (const auto& file : fs::directory_iterator(dir / p.folder)) {
                SCOPED_TRACE(file.path().filename().string());
                std::ifstream in(file.path(), std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
                const bool folder = p.entry == exchangeFolder || p.entry == planRecords;
                EXPECT_FALSE(bytes.substr(0, folder ? bytes.find(kFileMarker) : std::string::npos).empty());
                ++seeds;
            }
        EXPECT_GT(seeds, 0);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace ruxa::fuzz
