#pragma once
// Record files of 160 characters built from their fields, description files, the dBase variant
// of the same records, and the loaded compartments as a readable dump compared with a golden file.

#include <gtest/gtest.h>
#include <shapefil.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fixtures/plan_record_files.h"
#include "framework/property_access.h"
#include "import/plan_records.h"
#include "import/plan_records_loaders.h"
#include "import/plan_records_reader.h"
#include "model/unit_levels.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/load98.h"
#include "sources/load_messages.h"
#include "sources/sources_test_support.h"
#include "support/element_dump.h"
#include "support/golden_file.h"

namespace ruxa::testing {

using Fields = PlanRecordFields;

// A record line: each text at its field's columns, the rest blanks; 160 characters.
inline std::string record(const Fields& fields) {
    for (const auto& [n, text] : fields)
        EXPECT_LE(text.size(), static_cast<size_t>(TUnivStareLHP::FieldLength(n))) << "D" << n << " " << text;
    return planRecordLine(fields);
}

inline std::string joinRecords(const std::vector<Fields>& records) {
    std::string text;
    for (const Fields& f : records) text += record(f) + "\r\n";
    return text;
}

// A description file: one record of nine lines per sub-compartment (cp1250).
inline std::string descriptionFile(const std::vector<std::vector<std::string>>& records) {
    return planDescriptionFile(records);
}

// The same records as a dBase table with the text fields D1..D65 at their widths.
inline std::string writeRecordTable(const std::string& path, const std::vector<Fields>& records) {
    DBFHandle h = DBFCreateEx(path.c_str(), "LDID/200");
    EXPECT_NE(h, nullptr);
    for (int n = 1; n <= TUnivStareLHP::kFieldCount; ++n)
        DBFAddField(h, ("D" + std::to_string(n)).c_str(), FTString, TUnivStareLHP::FieldLength(n), 0);
    int row = 0;
    for (const Fields& f : records) {
        const std::string line = record(f);
        for (int n = 1; n <= TUnivStareLHP::kFieldCount; ++n)
            DBFWriteStringAttribute(h, row, n - 1,
                                    line.substr(static_cast<size_t>(TUnivStareLHP::FieldStart(n) - 1),
                                                static_cast<size_t>(TUnivStareLHP::FieldLength(n)))
                                        .c_str());
        ++row;
    }
    DBFClose(h);
    return resolvePath(path).value_or(path);
}

// Every compartment of a record file, loaded straight from the reader, as dumps.
inline std::string loadAll(TUnivStareLHP& reader) {
    std::string out;
    reader.Open();
    reader.First();
    while (!reader.Eof()) {
        std::unique_ptr<TOddeleni> c = NactiOddeleni_LHP(reader);
        out += dumpLoaded(*c);
    }
    return out;
}

// What the reader and the loaders told since the last call, the lines that lead the box first: they
// collect it for one box per load, which only the unit's walk shows.
inline std::vector<std::string> told() {
    std::vector<std::string> texts = loadMessages().leads();
    texts.insert(texts.end(), loadMessages().examples().begin(), loadMessages().examples().end());
    loadMessages().clear();
    return texts;
}

// Compares a dump with tests/fixtures/import/<name> (RUXA_UPDATE_GOLDEN=1 rewrites the file).
inline void expectGolden(const std::string& dump, const std::string& name) {
    EXPECT_TRUE(matchesGoldenFile(dump, std::string(RUXA_SOURCE_DIR) + "/tests/fixtures/import/" + name));
}

} // namespace ruxa::testing
