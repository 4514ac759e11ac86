/*
 * Builds exchange-standard files as byte strings and writes them to a folder. Two formatters turn
 * rows of UTF-8 values into the data-file and the code-list layout; writeSyntheticExchangeUnit
 * collects a whole unit's rows, formats them as data files and hands the bytes to writeBytes. Rows
 * match columns by position alone, so a row must follow the order of its column list. Values are
 * joined without quoting, so one that contains ";" reads as two.
 */
#include "generators/exchange_file_generator.h"

#include <cstdio>
#include <fstream>
#include <random>

#include "platform/files.h"
#include "platform/text.h"

namespace ruxa::testing {

std::string exchangeDataFile(const std::vector<std::string>& columns, const std::vector<ExchangeRow>& rows) {
    std::string out = ";oddelovac\r\n$nasobne\r\n" + std::to_string(columns.size()) + "\r\n";
    for (const std::string& c : columns) out += c + "\r\n";
    out += std::to_string(rows.size()) + "\r\n";
    for (const ExchangeRow& r : rows) {
        std::string line;
        // The separator stands only between values: {"1", "", "3"} becomes "1;;3", so an empty
        // value keeps its place.
        for (size_t i = 0; i < r.size(); ++i) line += (i ? ";" : "") + r[i];
        out += utf8ToCp852(line) + "\r\n";
    }
    return out;
}

std::string exchangeCodeList(const std::string& name, const std::vector<std::string>& columns,
                             const std::vector<ExchangeRow>& rows) {
    // The separator line follows the column names here, where a data file starts with it. The
    // code-list reader takes the lines in just this order, so a moved line would be read as
    // another field.
    std::string out = name + "\r\n" + std::to_string(columns.size()) + "\r\n";
    for (const std::string& c : columns) out += c + "\r\n";
    out += ";\r\n" + std::to_string(rows.size()) + "\r\n";
    for (const ExchangeRow& r : rows) {
        std::string line;
        for (size_t i = 0; i < r.size(); ++i) line += (i ? ";" : "") + r[i];
        out += utf8ToCp852(line) + "\r\n";
    }
    return out;
}

void writeBytes(const std::string& dir, const std::string& name, const std::string& bytes) {
    // Binary mode keeps CR LF as given; text mode on Windows would write a second CR before each
    // LF.
    std::ofstream(joinPath(dir, name), std::ios::binary) << bytes;
}

namespace {
// The columns of the synthetic unit's files.
const std::vector<std::string>& syntheticPPColumns() {
    // The order is that of the values pushed into pp below, so change both together. ODD, DIL,
    // POR, PSK, ETAZ and DR_ZKR run from the outermost level inwards, because the importer opens
    // each level under the current one.
    static const std::vector<std::string> c = {
        "LHC_KOD", "ODD",       "DIL",        "POR",      "KATEGORIE", "MAJ_KOD",  "MAJ_DRUH",
        "PSK",     "PSK_P0",    "PSK_P",      "KU_KOD",   "LT",        "PSK_TEXT", "ETAZ",
        "ETAZ_PS", "HS",        "OBMYTI",     "VEK",      "ZAKM",      "TV_P",     "TO_P",
        "ZAL_DR",  "ZAL_DR_P",  "ZAL_P",      "DR_ZKR",   "ZAST",      "VYSKA",    "TLOUSTKA",
        "BON_R",   "DR_ZAS_HA", "DR_ZAS_CEL", "POSKOZ_D", "POSKOZ_R"};
    return c;
}
} // namespace

void writeSyntheticExchangeUnit(const std::string& dir, unsigned seed, int compartments,
                                int subCompartments) {
    std::mt19937 rnd(seed);
    // Gives 0 to n - 1; n is the divisor and must be above 0.
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    const char* species[] = {"SM", "BK", "BO", "DB", "MD", "JD", "BR", "LP"};
    std::vector<ExchangeRow> pp, bzl, jp;
    for (int odd = 1; odd <= compartments; ++odd) {
        const std::string o = std::to_string(odd);
        for (int g = 0; g < 5 * subCompartments; ++g) {
            // g numbers the stands of a compartment, five to a sub-compartment: g = 7 gives "b" (7
            // / 5 = 1) and stand "3" (1 + 7 % 5).
            const std::string dil(1, static_cast<char>('a' + g / 5));
            const std::string por = std::to_string(1 + g % 5);
            const std::string psk = std::to_string(1 + g % 2);
            // With the default two sub-compartments, ten stands make 15 storeys and so 30 PP rows
            // per compartment.
            const int storeys = g % 2 ? 2 : 1;
            char area[16];
            std::snprintf(area, sizeof area, "%d.%02d", 9 + pick(3), pick(100));
            for (int e = 1; e <= storeys; ++e)
                for (int s = 0, first = -1; s < 2; ++s) {
                    // Ages run from 10 to 129; the height and diameter below follow by integer
                    // division, 7 to 30 and 7 to 37.
                    const int age = 10 + pick(120);
                    // The storey's two species differ: a species again in its storey is left out.
                    int kind = pick(8);
                    // Takes the next species, wrapping from 7 to 0; on the first pass first is -1,
                    // which no pick equals.
                    if (kind == first) kind = (kind + 1) % 8;
                    first = kind;
                    // Only the storey's first species carries the multi-value fields; the shares
                    // 60 and 40 make up 100.
                    pp.push_back({"123",
                                  o,
                                  dil,
                                  por,
                                  "10",
                                  "1",
                                  "1",
                                  psk,
                                  area,
                                  area,
                                  "600001",
                                  "5K1",
                                  "Smrková tyčovina",
                                  std::to_string(e),
                                  e == 1 ? "0.7" : "0.3",
                                  "133",
                                  "100",
                                  std::to_string(age),
                                  "9",
                                  "0.5",
                                  "0",
                                  s ? "" : "SM$BK",
                                  s ? "" : "60$40",
                                  s ? "" : "0.4$0.3",
                                  species[kind],
                                  std::to_string(s ? 40 : 60),
                                  std::to_string(5 + age / 5),
                                  std::to_string(5 + age / 4),
                                  "28",
                                  std::to_string(100 + pick(300)),
                                  std::to_string(500 + pick(3000)),
                                  s ? "" : "1$3",
                                  s ? "" : "2$4"});
                }
        }
        bzl.push_back({"123", o, "a", "1", "1", "0.30", "0.30", "Cesta", "600001"});
        // Stand 1 of sub-compartment b exists only with subCompartments of at least 2.
        jp.push_back({"123", o, "b", "1", "1", "0.20", "0.20", "Louka", "600001", "1"});
    }
    writeBytes(dir, "PP.FST", exchangeDataFile(syntheticPPColumns(), pp));
    writeBytes(dir, "BZL.FST",
               exchangeDataFile(
                   {"LHC_KOD", "ODD", "DIL", "POR", "BZL", "BZL_P0", "BZL_P", "BZL_DRUH", "KU_KOD"}, bzl));
    writeBytes(
        dir, "JP.FST",
        exchangeDataFile(
            {"LHC_KOD", "ODD", "DIL", "POR", "JP", "JP_P0", "JP_P", "JP_DRUH", "KU_KOD", "JP_PUPFL"}, jp));
    writeBytes(dir, "LHC.FST",
               exchangeDataFile({"LHC_KOD", "LHC_NAZ", "LHP_OD", "LHP_DO", "ETAT_TV", "ETAT_TO"},
                                {{"123", "Syntetický celek", "1.1.2020", "31.12.2029", "1500", "52000"}}));
    writeBytes(dir, "KATALOG.FST", "1998\r\n");
}

} // namespace ruxa::testing
