#include "codelists/management_sets.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "codelists/codelists_messages.h"
#include "codelists/common_helpers.h"
#include "codelists/species_tables.h"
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

// ---------------------------------------------------------------------------------------------
// PHS.POM

namespace {

// Box characters of code page 852.
constexpr unsigned char kBar = 179;        // │
constexpr unsigned char kCornerLow = 192;  // └
constexpr unsigned char kTeeLeft = 195;    // ├
constexpr unsigned char kTeeDown = 194;    // ┬
constexpr unsigned char kHorizontal = 196; // ─
constexpr unsigned char kCross = 197;      // ┼
constexpr unsigned char kTeeRight = 180;   // ┤
constexpr unsigned char kCornerHigh = 191; // ┐
constexpr unsigned char kCornerTop = 218;  // ┌

std::string repeat(unsigned char c, int n) {
    return std::string(static_cast<size_t>(n), static_cast<char>(c));
}

std::string separatorLine1() {
    std::string s =
        std::string(1, char(kTeeLeft)) + repeat(kHorizontal, 5) + char(kCross) + repeat(kHorizontal, 7);
    for (int i = 0; i < 42; ++i) s += char(kCross) + repeat(kHorizontal, 4);
    return s + char(kTeeRight);
}

std::string separatorLine2() {
    static const char order[] = "+v+vvv+vvv+vvv+vv+v+v"; // + ┼, v ┬
    std::string s = std::string(1, char(kTeeLeft)) + repeat(kHorizontal, 11);
    for (const char* p = order; *p; ++p) s += char(*p == '+' ? kCross : kTeeDown) + repeat(kHorizontal, 4);
    return s + char(kTeeRight);
}

std::string separatorLine3() {
    return std::string(1, char(kCornerTop)) + repeat(kHorizontal, 2) + char(kTeeDown) +
           repeat(kHorizontal, 29) + char(kTeeDown) + repeat(kHorizontal, 134) + char(kCornerHigh);
}

unsigned char upper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Reads the file byte by byte as the format is laid out; every step past its end or past the
// limits of the data objects stops with PhsFormatError naming the file.
class PhsReader {
public:
    PhsReader(std::string path, std::string data) : path_(std::move(path)), data_(std::move(data)) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw PhsFormatError(codelists_messages::PhsFormatWrong(path_, what));
    }

    unsigned char readChar() {
        if (pos_ >= data_.size()) fail(codelists_messages::PhsEndInsideTable(table_));
        return static_cast<unsigned char>(data_[pos_++]);
    }
    unsigned char readUpper() { return upper(readChar()); }

    // The rest of the current line; at the end of the file nothing.
    void skipLine() {
        while (pos_ < data_.size()) {
            char c = data_[pos_++];
            if (c == '\n') return;
            if (c == '\r') {
                if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
                return;
            }
        }
    }

    // Reads whole lines until one equals the separator line that starts a table.
    void seekLine(const std::string& line, int table) {
        table_ = table;
        while (pos_ < data_.size()) {
            size_t start = pos_;
            size_t end = data_.find_first_of("\r\n", start);
            if (end == std::string::npos) end = data_.size();
            bool equal = data_.compare(start, end - start, line) == 0;
            pos_ = end;
            skipLine();
            if (equal) return;
        }
        fail(codelists_messages::PhsTableStartMissing(table));
    }

    int64_t number(const std::string& digits, const std::string& what) const {
        std::optional<int64_t> v = digits.empty() ? std::nullopt : parseInt64(digits);
        if (!v || *v > INT32_MAX || *v < INT32_MIN)
            fail(codelists_messages::PhsBadNumber(cp852ToUtf8(digits), what));
        return *v;
    }
    uint8_t byteNumber(const std::string& digits, const std::string& what) const {
        int64_t v = number(digits, what);
        if (v < 0 || v > 255) fail(codelists_messages::PhsNumberNotByte(v, what));
        return static_cast<uint8_t>(v);
    }

private:
    std::string path_;
    std::string data_;
    size_t pos_ = 0;
    int table_ = 1;
};

void readSets(PhsReader& r, PhsTables& t) {
    r.seekLine(separatorLine1(), 1);
    t.sets.entries.fill(PhsNoSet);
    t.sets.entries[0] = 0;
    int n = 0;
    typ_vv::Pair last;
    unsigned char ch = r.readUpper();
    while (ch != kCornerLow) {
        std::string digits;
        do {
            ch = r.readUpper();
            if (isDigit(ch)) digits += char(ch);
        } while (ch != kBar);
        if (digits.empty()) {
            r.skipLine();
            ch = r.readUpper();
            continue;
        }
        if (n == PhsMaxSets) r.fail(codelists_messages::PhsTooManySets(PhsMaxSets));
        ++n;
        t.sets.entries[n] = static_cast<int32_t>(r.number(digits, codelists_messages::PhsWhatSetInTable1()));
        digits.clear();
        do {
            ch = r.readUpper();
            if (isDigit(ch)) digits += char(ch);
        } while (ch != kBar);
        if (!digits.empty())
            t.vt.values[n] =
                static_cast<int32_t>(r.number(digits, codelists_messages::PhsWhatValueInTable1()));
        int k = 0;
        for (;;) {
            std::string text;
            do {
                ch = r.readUpper();
                if ((ch >= 48 && ch <= 90) || ch == 13)
                    text += char(ch);
                else if (ch == '\n' && text.empty())
                    text += '\r'; // a line end without a carriage return
            } while (ch != kBar && ch != kCornerLow);
            if (!text.empty() && text[0] == '\r') break;
            if (++k > PhsMaxPairs)
                r.fail(codelists_messages::PhsTooManyPairs(PhsMaxPairs, t.sets.entries[n]));
            if (!text.empty()) {
                last.letter = static_cast<char>(text[0] + 32);
                last.value = r.byteNumber(text.substr(1), codelists_messages::PhsWhatPairInTable1());
            }
            t.vv.rows[n][k] = last;
            if (ch == kCornerLow) break;
        }
    }
    t.setCount = n;
}

void readColumnCodes(PhsReader& r, PhsTables& t) {
    r.seekLine(separatorLine2(), 2);
    for (auto& e : t.columns.entries) e = typ_polsloup::Entry{};
    int n4 = 0, n3 = 0, n2 = 0;
    unsigned char ch = r.readChar();
    for (;;) {
        do ch = r.readChar();
        while (ch != kBar);
        int c = 0;
        bool tableEnd = false;
        for (;;) {
            std::string text;
            bool lineEnd = false;
            do {
                ch = r.readUpper();
                if (ch == '\r' || ch == '\n')
                    lineEnd = true;
                else if (ch != ' ' && ch != kBar && ch != kTeeLeft)
                    text += char(ch);
            } while (ch != kBar && ch != kTeeLeft);
            if (lineEnd) {
                tableEnd = ch == kTeeLeft;
                break;
            }
            ++c;
            if (text.size() < 2 || text.size() > 4) continue;
            if (n4 + n3 + n2 == PhsMaxColumnCodes)
                r.fail(codelists_messages::PhsTooManyColumnCodes(PhsMaxColumnCodes));
            if (c > 255) r.fail(codelists_messages::PhsTooManyColumns());
            int at; // 1-based position of the new entry
            if (text.size() == 4)
                at = ++n4;
            else if (text.size() == 3)
                at = n4 + ++n3;
            else
                at = n4 + n3 + ++n2;
            auto& e = t.columns.entries;
            std::move_backward(e.begin() + at, e.begin() + n4 + n3 + n2, e.begin() + n4 + n3 + n2 + 1);
            e[at] = typ_polsloup::Entry{cp852ToUtf8(text), static_cast<uint8_t>(c)};
        }
        if (tableEnd) break;
    }
}

void readMatrix(PhsReader& r, PhsTables& t) {
    for (auto& row : t.matrix.rows) row.fill(0);
    r.skipLine();
    unsigned char ch = r.readChar();
    uint8_t last = 0;
    while (ch != kCornerLow) {
        std::string digits;
        do {
            ch = r.readChar();
            if (isDigit(ch)) digits += char(ch);
        } while (ch != kBar);
        int64_t row = r.number(digits, codelists_messages::PhsWhatRowInTable3());
        if (row < 1 || row > PhsMatrixRows) r.fail(codelists_messages::PhsRowOutOfRange(row, PhsMatrixRows));
        int column = 0;
        for (;;) {
            digits.clear();
            do {
                ch = r.readChar();
                if (isDigit(ch)) digits += char(ch);
            } while (ch != kBar && ch != kTeeLeft && ch != kCornerLow);
            if (ch != kBar) break;
            if (!digits.empty()) {
                int64_t v = r.number(digits, codelists_messages::PhsWhatSetInTable3());
                last = 0;
                for (int i = 1; i <= t.setCount; ++i)
                    if (t.sets.entries[i] == v) {
                        last = static_cast<uint8_t>(i);
                        break;
                    }
                if (last == 0) dialogs().showMessage(codelists_messages::SetNotListed(v));
            }
            if (column == PhsMatrixColumns)
                r.fail(codelists_messages::PhsTooManyMatrixColumns(PhsMatrixColumns, row));
            t.matrix.rows[row][column++] = last;
        }
        if (ch == kTeeLeft) {
            r.skipLine();
            ch = r.readChar();
        }
    }
}

// The parts of a cell separated by blanks or commas.
std::vector<std::string> cellParts(const std::string& text) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (c == ' ' || c == ',') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

void readSpeciesRows(PhsReader& r, PhsTables& t) {
    for (auto& e : t.speciesList) e = PhsSpeciesEntry{};
    int m = 0;
    for (auto& row : t.speciesRows.rows) row.fill(0);
    r.seekLine(separatorLine3(), 4);
    unsigned char ch = r.readUpper();
    uint8_t rowNumber = 0;
    while (ch != kCornerLow) {
        std::vector<PhsSpeciesEntry> codes;
        std::vector<int> indexes;
        do {
            std::string cell1, cell2, cell3;
            do {
                ch = r.readUpper();
                if (ch != ' ' && ch != kBar) cell1 += char(ch);
            } while (ch != kBar);
            do {
                ch = r.readChar();
                if (ch != kBar) cell2 += char(ch);
            } while (ch != kBar);
            do {
                ch = r.readUpper();
                if (ch != kBar) cell3 += char(ch);
            } while (ch != kBar);
            do ch = r.readUpper();
            while (ch != kBar && ch != kTeeLeft && ch != kCornerLow);

            if (!cell1.empty()) rowNumber = r.byteNumber(cell1, codelists_messages::PhsWhatRowInTable4());
            for (const std::string& part : cellParts(cell2)) {
                std::string code = part, qualifier;
                size_t colon = part.find(':');
                if (colon != std::string::npos) {
                    code = part.substr(0, colon);
                    qualifier = part.substr(colon + 1);
                }
                if (code.empty()) continue;
                PhsSpeciesEntry e;
                e.code = charLeft(cp852ToUtf8(code), 3);
                e.qualifier = qualifier.empty() ? " " : charLeft(cp852ToUtf8(qualifier), 2);
                codes.push_back(e);
            }
            for (std::string part : cellParts(cell3)) {
                if (part.size() == 2) part += ' ';
                indexes.push_back(SpeciesIndexOf(part));
            }
        } while (ch == kBar);

        for (const PhsSpeciesEntry& code : codes) {
            int entry = 0;
            for (int k = 1; k <= m; ++k)
                if (t.speciesList[k].code == code.code && t.speciesList[k].qualifier == code.qualifier) {
                    entry = k;
                    break;
                }
            if (entry == 0) {
                if (m == PhsMaxSpeciesEntries)
                    r.fail(codelists_messages::PhsTooManySpeciesEntries(PhsMaxSpeciesEntries));
                entry = ++m;
                t.speciesList[entry] = code;
            }
            for (int index : indexes) {
                if (index < 1 || index > PhsMaxSpeciesIndex)
                    r.fail(codelists_messages::PhsSpeciesIndexOutOfRange());
                t.speciesRows.rows[entry][index] = rowNumber;
            }
        }
        if (ch == kCornerLow) break;
        r.skipLine();
        ch = r.readUpper();
    }
    t.speciesCount = m;
}

} // namespace

void LoadPhsTables(const std::string& folder, PhsTables& tables) {
    std::string path = joinPath(folder, "PHS.POM");
    std::optional<std::string> resolved = resolvePath(path);
    if (!resolved) throw FileError(codelists_messages::PhsFileNotFound(path), path);
    PhsReader reader(*resolved, readFile(*resolved));
    auto t = std::make_unique<PhsTables>();
    readSets(reader, *t);
    readColumnCodes(reader, *t);
    readMatrix(reader, *t);
    readSpeciesRows(reader, *t);
    tables = *t;
}

// ---------------------------------------------------------------------------------------------

DbIdTable::DbIdTable(db::Table& table, std::string componentName)
    : table_(table), name_(std::move(componentName)) {}

IdTable::State DbIdTable::state() const {
    switch (table_.state()) {
    case db::TableState::Inactive:
        return State::Inactive;
    case db::TableState::Browse:
        return State::Browse;
    case db::TableState::Edit:
        return State::Edit;
    case db::TableState::Insert:
        return State::Insert;
    }
    return State::Inactive;
}

void DbIdTable::open() {
    table_.open();
}

void DbIdTable::setRange(const std::string& field, const std::string& value) {
    table_.setIndexFieldNames(field);
    table_.setRange({value}, {value});
}

bool DbIdTable::isEmpty() const {
    return table_.isEmpty();
}

void DbIdTable::insert() {
    table_.insert();
}

void DbIdTable::edit() {
    table_.edit();
}

void DbIdTable::post() {
    table_.post();
}

void DbIdTable::flush() {
    table_.flush();
}

int DbIdTable::fieldAsInteger(const std::string& field) const {
    return static_cast<int>(table_.field(field).asInteger());
}

void DbIdTable::setField(const std::string& field, int value) {
    table_.field(field).setInteger(value);
}

void DbIdTable::setField(const std::string& field, const std::string& value) {
    table_.field(field).setString(value);
}

namespace {
// Posts a table in edit or insert state.
void PostIfEditing(IdTable& table) {
    if (table.state() == IdTable::State::Edit || table.state() == IdTable::State::Insert) table.post();
}
} // namespace

void AssignNextTableId(IdTable& counterTable, IdTable& table, const std::string& name) {
    if (counterTable.state() == IdTable::State::Inactive) counterTable.open();
    counterTable.setRange("TABULKA", name);
    if (counterTable.isEmpty()) {
        counterTable.insert();
        counterTable.setField("TABULKA", name);
        PostIfEditing(table);
        counterTable.setField("ID", 0);
        counterTable.post();
    }
    int newId = counterTable.fieldAsInteger("ID") + 1;
    counterTable.edit();
    counterTable.setField("ID", newId);
    counterTable.post();
    counterTable.flush();
    if (table.state() != IdTable::State::Insert) table.edit();
    table.setField("ID", newId);
    table.post();
    table.flush();
    if (table.isEmpty())
        dialogs().showMessage(codelists_messages::NoRowsAfterAddingId(table.componentName()));
    else
        table.edit();
}

} // namespace ruxa
