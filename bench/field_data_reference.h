#pragma once
// The yardstick of the field-data benchmarks: every table file of a unit's three folders read
// whole through the table layer's storage, its fastest path to the records. Gives the number of
// records read.

#include <filesystem>
#include <string>

#include "generators/field_data_generator.h"
#include "platform/db/db.h"
#include "platform/text.h"

namespace ruxa::bench {

inline size_t readFieldDataTableFiles(const testing::FieldDataFolders& f) {
    size_t rows = 0;
    for (const std::string& dir : {f.data, f.phs, f.ciselnik})
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            std::string p = e.path().string();
            if (upperAscii(e.path().extension().string()) != ".DB") continue;
            rows += db::session().storageFor(p)->loadPacked(p).records.size();
        }
    return rows;
}

} // namespace ruxa::bench
