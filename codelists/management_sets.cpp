#include "codelists/management_sets.h"

#include <unordered_map>

#include "codelists/codelists_messages.h"
#include "codelists/species_tables.h"
#include "codelists/text_helpers.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {

struct MzdRule {
    int32_t oHS;
    const char* LT;
    const char* hDR;
    int32_t p;
    const char* DR;
};

// The built-in rules 1 ... 89.
constexpr MzdRule kBuiltInRules[MzdRowCount] = {
    {13, "0M,0K,0C,0Q,0P,0O,", "", 5, ",BK,DB,DBZ,JR,JD,DBC,BR,"},
    {13, "1M,", "", 15, ",DB,DBZ,BR,HB,LP,LPV,JD,DBC,"},
    {13, "0N,", "", 10, ",BK,BR,DB,DBZ,JD,"},
    {19, "1L,2L,", "", 15, ",LP,LPV,JV,KL,JL,JLV,JLH,HB,BB,BRK,DB,DBZ,TP,ORC,"},
    {19, "1U,", "", 15, ",JL,JLV,JLH,LP,LPV,OL,VR,OS,DB,DBZ,TP,"},
    {19, "3U,", "", 15, ",BK,JV,KL,JL,JLV,JLH,LP,LPV,JD,OL,DB,DBZ,JS,"},
    {21, "1N,2N,1C,2C,3N4,4N4,2M9,2K9,3M9,4M9,", "", 30, ",BK,DB,DBZ,LP,LPV,HB,JD,BR,"},
    {21, "1N,2N,1C,2C,3N4,4N4,2M9,2K9,3M9,4M9,", "DB", 30, ",BK,LP,LPV,HB,BR,JD,DB,DBZ,"},
    {21, "1A,2A,2S9,2B9,2D9,", "", 30, ",BK,DB,DBZ,LP,LPV,JV,KL,HB,JS,JD,BRK,BB,TS,"},
    {21, "1A,2A,2S9,2B9,2D9,", "DB", 30, ",BK,LP,LPV,JV,KL,HB,JS,JL,JLV,JLH,JD,BRK,BB,TS,DB,DBZ,"},
    {23, "1K,2K,1I,2I,2M,3M,4M,1S0,1S1,1S6,2S6,1S7,2S7,2S0,3K0,3K5,3I5,", "", 25,
     ",BK,DB,DBZ,LP,LPV,HB,JD,BR,DG,"},
    {23, "1K,2K,1I,2I,2M,3M,4M,1S0,1S1,1S6,2S6,1S7,2S7,2S0,3K0,3K5,3I5,", "DB", 25,
     ",BK,LP,LPV,HB,JD,DB,DBZ,"},
    {25, "1H,2H,1B,2B,1D,2D,1W,2W,1V,2V,1O,2O,1S,2S,", "", 20,
     ",BK,LP,LPV,HB,JV,KL,JS,JL,JLV,JLH,JD,JDO,TR,BRK,BB,DB,DBZ,"},
    {27, "1P,2P,1Q,2Q,3Q,4Q,3P,5Q,", "", 20, ",BK,DB,DBZ,BR,JD,OS,"},
    {27, "1P,2P,1Q,2Q,3Q,4Q,3P,5Q,", "DB", 20, ",BK,DB,DBZ,BR,JD,OS,"},
    {29, "1T9,", "", 65, ",DB,DBZ,BR,OL,"},
    {29, "1T,", "", 75, ",DB,DBZ,BR,OL,"},
    {29, "1G,", "", 90, ",OL,VR,"},
    {29, "3L,5L,", "", 70, ",JV,KL,OL,"},
    {31, "3C,4C,5C,", "", 30, ",BK,DB,DBZ,LP,LPV,JD,HB,JV,KL,BRK,TR,"},
    {31, "3C,4C,5C,", "BO", 30, ",BK,DB,DBZ,LP,LPV,JD,HB,"},
    {31, "3A3,3A9,4A9,5A9,3W9,3W4,4W4,4W9,", "", 30, ",BK,DB,DBZ,LP,LPV,JV,KL,JS,JL,JLV,JLH,JD,HB,BRK,TR,"},
    {31, "3A6,", "", 80, ",BK,DB,DBZ,LP,LPV,JV,KL,JS,JL,JLV,JLH,JD,HB,BRK,TR,"},
    {35, "3W,4W,5W,", "", 70, ",BK,DB,DBZ,JV,KL,JS,LP,LPV,JD,JL,JLV,JLH,HB,BRK,TR,"},
    {39, "0T,0G,", "", 5, ",DB,DBZ,JD,BR,OS,"},
    {39, "2T,3T,5T,", "", 10, ",DB,DBZ,JD,BR,OS,"},
    {39, "3R,5R,", "", 5, ",BR,"},
    {41, "3N,4N,3K9,4K9,", "", 30, ",BK,JD,LP,LPV,DB,DBZ,DG,"},
    {41, "3N,4N,3K9,4K9,", "BO", 30, ",BK,DB,DBZ,LP,LPV,JD,"},
    {41, "3N,4N,3K9,4K9,", "BK", 30, ",BK,DB,DBZ,JD,LP,LPV,"},
    {41, "3F,4F,3A,4A,3S9,4S9,3B6,3B9,4B9,3D6,3D9,4D9,", "", 30, ",BK,JD,JV,KL,JS,JL,JLV,JLH,LP,LPV,HB,DG,"},
    {41, "3F,4F,3A,4A,3S9,4S9,3B6,3B9,4B9,3D6,3D9,4D9,", "BK", 30, ",BK,JD,JV,KL,JS,JL,JLV,JLH,LP,LPV,HB,"},
    {43, "3K,4K,3I,4I,5M1,5M2,5M3,5M5,5K5,5K6,5I4,", "", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,DG,"},
    {43, "3K,4K,3I,4I,5M1,5M2,5M3,5M5,5K5,5K6,5I4,", "BO", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,"},
    {43, "3K,4K,3I,4I,5M1,5M2,5M3,5M5,5K5,5K6,5I4,", "BK", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,"},
    {45, "3S,4S,3B,4B,3D,4D,3H,4H,", "", 25, ",BK,JD,LP,LPV,JV,KL,JS,JL,JLV,JLH,DB,DBZ,JDO,HB,TR,"},
    {45, "3S,4S,3B,4B,3D,4D,3H,4H,", "BK", 25, ",BK,DB,DBZ,JD,LP,LPV,JV,KL,JS,JL,JLV,JLH,HB,TR,JDO,"},
    {45, "3S,4S,3B,4B,3D,4D,3H,4H,", "DB", 25, ",BK,LP,LPV,JD,JV,KL,JS,JL,JLV,JLH,HB,TR,JDO,DB,DBZ,"},
    {47, "3V,4V,3O,", "", 25, ",BK,JD,DB,DBZ,LP,LPV,JV,KL,JS,JL,JLV,JLH,JDO,HB,"},
    {47, "3V,4V,3O,", "DB", 25, ",BK,LP,LPV,HB,JV,KL,JS,JL,JLV,JLH,JD,DB,DBZ,"},
    {47, "3V,4V,3O,", "BK", 25, ",BK,DB,DBZ,JD,LP,LPV,JV,KL,JS,JL,JLV,JLH,HB,"},
    {47, "4O,4P,", "", 25, ",BK,JD,DB,DBZ,LP,LPV,OS,JDO,"},
    {47, "4O,4P,", "BO", 25, ",BK,DB,DBZ,JD,LP,LPV,BR,OS,"},
    {47, "4O,4P,", "DB", 25, ",BK,JD,LP,LPV,"},
    {51, "5N,6N,5M9,5K9,6K9,", "", 30, ",BK,JD,JV,KL,LP,LPV,DG,"},
    {51, "5N,6N,5M9,5K9,6K9,", "BK", 30, ",BK,JD,JV,KL,LP,LPV,DG,"},
    {51, "5S9,6S9,5B9,6B9,6B6,5D9,5F,6F,5A,6A,", "", 30, ",BK,JD,JV,KL,JS,JL,JLV,JLH,LP,LPV,DG,"},
    {51, "5S9,6S9,5B9,6B9,6B6,5D9,5F,6F,5A,6A,", "BK", 30, ",BK,JD,JV,KL,JS,JL,JLV,JLH,LP,LPV,"},
    {51, "5U,", "", 30, ",BK,JL,JLV,JLH,LP,LPV,JD,JV,KL,JS,"},
    {53, "5K,6K,5I,6I,6M,", "", 25, ",BK,JD,LP,LPV,DG,"},
    {55, "5S,6S,5B,6B,5D,6D,5H,6H,", "", 25, ",BK,JD,JV,KL,JL,JLV,JLH,LP,LPV,JS,JDO,TR,"},
    {55, "5S,6S,5B,6B,5D,6D,5H,6H,", "BK", 25, ",BK,JD,JV,KL,JL,JLV,JLH,LP,LPV,JS,JDO,"},
    {57, "5V,6V,", "", 25, ",BK,JD,JV,KL,JL,JLV,JLH,LP,LPV,JS,JDO,"},
    {57, "5O,6O,5P,6P,6Q,", "", 25, ",BK,JD,JDO,BR,OS,"},
    {59, "2G,3G,4G,3V9,3V8,4V9,4V8,", "", 20, ",BK,JD,DB,DBZ,JV,KL,LP,LPV,OL,OS,"},
    {59, "2G,3G,4G,3V9,3V8,4V9,4V8,", "DB", 20, ",BK,JD,JV,KL,LP,LPV,DB,DBZ,"},
    {59, "5G,6G,", "", 15, ",BK,JD,JV,KL,OL,OS,"},
    {59, "5V9,6V9,5V7,6V7,6V8,", "", 20, ",BK,JD,JV,KL,OL,OS,"},
    {59, "0G9,0G8,", "", 5, ",JD,DB,DBZ,BR,OL,OS,"},
    {59, "4R,", "", 5, ",BR,JD,"},
    {71, "7M9,7K9,7S9,7N,7F,7A,", "", 15, ",BK,JD,JV,KL,JR,"},
    {73, "7M,7K,", "", 15, ",BK,JD,JR,"},
    {75, "7S,7B,", "", 15, ",BK,JD,JR,JV,KL,"},
    {77, "7V,7O,7P,7Q,", "", 10, ",BK,JD,JR,JV,KL,BR,"},
    {77, "8V,8O,8P,", "", 5, ",JD,JR,"},
    {79, "6T,7T,7G,7V9,8V9,", "", 5, ",JD,JR,"},
    {79, "8Q,8T,8G,7R,6R,", "", 5, ",BR,JD,JR,"},
    {1, "0X,", "", 10, ",BK,DB,DBZ,HB,LP,LPV,DBP,BRK,MK,BB,"},
    {1, "0Z,", "", 5, ",BK,BR,DB,DBZ,JD,"},
    {1, "0Y,", "", 5, ",BK,BR,DB,DBZ,JD,"},
    {1, "1X,", "", 90, ",DB,DBZ,DBP,HB,LP,LPV,BB,BRK,MK,BR,JV,KL,JS,JL,JLV,JLH,"},
    {1, "2X,", "", 90, ",BK,DB,DBZ,HB,LP,LPV,JV,KL,JS,JL,JLV,JLH,BRK,MK,BB,TS,"},
    {1, "3X,4X,", "", 80, ",BK,DB,DBZ,LP,LPV,HB,JV,KL,JS,JL,JLV,JLH,JD,BRK,MK,BB,TS,"},
    {1, "1Z,", "", 70, ",DB,DBZ,HB,LP,LPV,BR,BRK,MK,"},
    {1, "2Z,2Y,", "", 60, ",BK,DB,DBZ,LP,LPV,BR,HP,"},
    {1, "3Z,4Z,3Y,4Y,", "", 30, ",BK,DB,DBZ,JD,BR,"},
    {1, "5Z,6Z,5Y,6Y,", "", 30, ",BK,JD,BR,JR,JV,KL,"},
    {1, "7Y,7Z,", "", 10, ",BK,JD,BR,JR,"},
    {1, "8Y,", "", 5, ",BR,JR,"},
    {1, "1J,", "", 95, ",DB,DBZ,JV,KL,HB,LP,LPV,JL,JLV,JLH,BRK,MK,BB,TS,TR,JS,"},
    {1, "3J,", "", 90, ",BK,JV,KL,LP,LPV,DB,DBZ,HB,JS,JL,JLV,JLH,BRK,MK,TS,JD,"},
    {1, "5J,", "", 60, ",BK,JV,KL,JD,JL,JLV,JLH,LP,LPV,JS,"},
    {1, "6L,", "", 70, ",BK,OLS,JV,KL,JS,OL,JD,"},
    {1, "0R,", "", 5, ",BRP,BL,"},
    {1, "0R5,0R6", "", 1, ",BRP,KOS,"},
    {1, "8R,", "", 1, ",BRP,KOS,JR,"},
    {1, "9R,", "", 0, ",BRP,JR,"},
    {2, "8Z,8N,8F,8A,8M,8K,8S,", "", 0, ",BK,JR,BR,JV,KL,"},
    {3, "9K,9Z,9Y,", "", 0, ",JR,"},
};

std::array<strlt_MZD, MzdRowCount>& loadedRules() {
    static std::array<strlt_MZD, MzdRowCount> rules = [] {
        std::array<strlt_MZD, MzdRowCount> r{};
        r[0].LT = MzdEmptyMarker;
        return r;
    }();
    return rules;
}

// The built-in rules as rows, made once.
const std::array<strlt_MZD, MzdRowCount>& builtInRows() {
    static const std::array<strlt_MZD, MzdRowCount> rows = [] {
        std::array<strlt_MZD, MzdRowCount> r{};
        for (int i = 0; i < MzdRowCount; ++i) {
            const MzdRule& b = kBuiltInRules[i];
            r[static_cast<size_t>(i)] = strlt_MZD{b.oHS, b.LT, b.hDR, b.p, b.DR};
        }
        return r;
    }();
    return rows;
}

// The rules in force: the loaded ones unless the marker is set.
const std::array<strlt_MZD, MzdRowCount>& rulesInForce() {
    const auto& loaded = loadedRules();
    return loaded[0].LT == MzdEmptyMarker ? builtInRows() : loaded;
}

// The answers of MzdRuleForForestType by forest type and main species. Only the rules in force
// decide them, so SetMzdMarker and LoadMzdRules (the only writers of the loaded rules) drop them.
struct MzdAnswer {
    std::string species;
    int percent = -1;
};
std::unordered_map<std::string, MzdAnswer>& mzdAnswers() {
    static std::unordered_map<std::string, MzdAnswer> answers;
    return answers;
}
constexpr size_t kMaxMzdAnswers = 4096;

std::string upperAsciiText(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = UpCaseAscii(c);
    return r;
}

// A substring test in which an empty text is contained in nothing.
bool contains(std::string_view text, std::string_view part) {
    return !part.empty() && text.find(part) != std::string_view::npos;
}

} // namespace

bool GetMzdRow(int index, strlt_MZD& row) {
    if (index < 1 || index > MzdRowCount) {
        row = strlt_MZD{};
        return false;
    }
    row = rulesInForce()[static_cast<size_t>(index - 1)];
    return true;
}

void SetMzdMarker() {
    loadedRules()[0].LT = MzdEmptyMarker;
    mzdAnswers().clear();
}

void LoadMzdRules(const std::string& fileName, const std::vector<strlt_MZD>& rows) {
    if (rows.empty()) return;
    mzdAnswers().clear();
    auto& loaded = loadedRules();
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (i >= rows.size()) {
            loaded[i] = strlt_MZD{};
            continue;
        }
        const strlt_MZD& in = rows[i];
        strlt_MZD r;
        r.oHS = in.oHS;
        r.LT = upperCase(RemoveBlanks(in.LT));
        if (!r.LT.empty() && r.LT.back() != ',') r.LT += ',';
        r.hDR = in.hDR;
        r.p = in.p;
        r.DR = upperCase(RemoveBlanks(in.DR));
        if (!r.DR.empty()) {
            if (r.DR.back() != ',') r.DR += ',';
            if (r.DR.front() != ',') r.DR.insert(r.DR.begin(), ',');
        }
        loaded[i] = std::move(r);
    }
    if (rows.size() > static_cast<size_t>(MzdRowCount))
        dialogs().showMessage(
            codelists_messages::RulesCut(fileName, static_cast<int64_t>(rows.size()), MzdRowCount));
}

void LoadMelDrvRules(const std::string& folder, const MzdTableReader& reader) {
    std::string path = joinPath(folder, "MelDRVyhl.DB");
    std::optional<std::vector<strlt_MZD>> rows = reader(path);
    if (!rows) {
        SetMzdMarker();
        return;
    }
    LoadMzdRules(path, *rows);
}

std::optional<std::vector<strlt_MZD>> ReadMzdTable(const std::string& path) {
    if (!db::Table::tableExists("", path)) return std::nullopt;
    db::Table table("", path);
    table.setReadOnly(true);
    table.open();
    std::vector<strlt_MZD> rows;
    for (table.first(); !table.eof(); table.next()) {
        strlt_MZD r;
        r.oHS = static_cast<int32_t>(table.field("oHS").asInteger());
        r.LT = table.field("LT").asString();
        r.hDR = table.field("hDR").asString();
        r.p = static_cast<int32_t>(table.field("p").asInteger());
        r.DR = table.field("DR").asString();
        rows.push_back(std::move(r));
    }
    table.close();
    return rows;
}

void MzdRuleForForestType(std::string_view forestType, std::string_view mainSpecies, std::string& species,
                          int& percent) {
    // The length of the forest type first keeps every pair of texts apart.
    std::string key = std::to_string(forestType.size());
    key.append(1, ':').append(forestType).append(mainSpecies);
    auto& answers = mzdAnswers();
    if (auto it = answers.find(key); it != answers.end()) {
        species = it->second.species;
        percent = it->second.percent;
        return;
    }
    const std::string lt = RemoveBlanks(forestType);
    const std::string group = lt.size() == 3 ? lt.substr(0, 2) + "," : "xx";
    const auto& rules = rulesInForce();
    int candidate[5] = {0, 0, 0, 0, 0};
    for (int i = 1; i <= MzdRowCount; ++i) {
        const strlt_MZD& row = rules[static_cast<size_t>(i - 1)];
        if (contains(row.LT, lt)) {
            if (contains(row.hDR, mainSpecies))
                candidate[1] = i;
            else if (RemoveBlanks(row.hDR).empty())
                candidate[2] = i;
        }
        if (contains(row.LT, group)) {
            if (contains(row.hDR, mainSpecies))
                candidate[3] = i;
            else if (row.hDR.empty())
                candidate[4] = i;
        }
    }
    MzdAnswer answer;
    for (int k = 1; k <= 4; ++k) {
        if (candidate[k] == 0) continue;
        const strlt_MZD& row = rules[static_cast<size_t>(candidate[k] - 1)];
        answer.species = row.DR;
        answer.percent = row.p;
        break;
    }
    species = answer.species;
    percent = answer.percent;
    if (answers.size() >= kMaxMzdAnswers) answers.clear();
    answers.emplace(std::move(key), std::move(answer));
}

bool IsMzdSpecies(std::string_view species, std::string_view forestType, std::string_view mainSpecies) {
    std::string list;
    int percent = 0;
    MzdRuleForForestType(forestType, mainSpecies, list, percent);
    return contains(list, "," + upperAsciiText(RemoveBlanks(species)) + ",");
}

} // namespace ruxa
