#include "codelists/phs_file.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "codelists/codelists_messages.h"
#include "codelists/species_tables.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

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

} // namespace ruxa
