// Every input a fuzzer once found (tests/fixtures/fuzz/<parser>/) goes through its parser again:
// each must be read or refused with the parser's own error. The sanitizer build runs it too.

#include <gtest/gtest.h>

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

} // namespace
} // namespace ruxa::fuzz
