/*
 * Turns a .DBF file into a TableData in one pass. The raw header is checked against the file's
 * size first, then shapelib opens the file and the code page is settled. The field list becomes
 * FieldDefs and, at the same indexes, one-letter codes that tell fieldValue how to parse. Each
 * record not marked deleted is cut into trimmed strings by offset and width and converted.
 * NumberOutOfRange becomes a DbaseError in the record loop, where field and record are known.
 */
#include "platform/dbase/dbase_reader.h"

#include <shapefil.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

// The base is initialized before the member, so the message copies p before it is moved away.
DbaseError::DbaseError(const std::string& message, std::string p)
    : std::runtime_error(message + ": " + p), path(std::move(p)) {}

namespace {
// Code page of a dBase language driver id; 0 for none or an unknown one.
int codePageOfLanguageDriver(int id) {
    switch (id) {
    case 0x01:
        return 437;
    case 0x02:
        return 850;
    case 0x03:
        return 1252;
    case 0x57:
        return 1252;
    case 0x58:
        return 1252;
    case 0x59:
        return 1252;
    case 0x64:
        return 852;
    case 0x65:
        return 866;
    case 0x66:
        return 865;
    case 0x67:
        return 861;
    case 0x68:
        return 895;
    case 0x69:
        return 620;
    case 0x6A:
        return 737;
    case 0x6B:
        return 857;
    case 0xC8:
        return 1250;
    case 0xC9:
        return 1251;
    case 0xCA:
        return 1254;
    case 0xCB:
        return 1253;
    default:
        return 0;
    }
}

// Reads n little-endian bytes from the highest down; n is at most 4 to fit an unsigned. Bytes 0x41
// 0x01 give 0x01, then 0x0141, which is 321.
unsigned readLe(const unsigned char* p, int n) {
    unsigned v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The header's promises checked against the file before shapelib reads it.
void checkFileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DbaseError("Cannot open the dBase file", path);
    unsigned char h[32];
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (in.gcount() < 32) throw DbaseError("The dBase file has no complete header", path);
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(path, ec);
    if (ec) throw DbaseError("Cannot read the dBase file", path);
    // Widened to 64 bits, so that the largest count times the largest record length cannot
    // overflow below.
    uint64_t records = readLe(h + 4, 4);
    uint64_t headerLength = readLe(h + 8, 2);
    uint64_t recordLength = readLe(h + 10, 2);
    // 32 fixed bytes and the byte that ends the field list make 33; a record has at least its
    // deletion flag.
    if (headerLength < 33 || recordLength < 1) throw DbaseError("The dBase file has a damaged header", path);
    // A header of 97 bytes and 10 records of 20 need 297 bytes; extra bytes at the end are
    // accepted.
    if (size < headerLength + records * recordLength)
        throw DbaseError("The dBase file is shorter than its header says", path);
}

std::string rightTrimmed(const char* p, int n) {
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
    return std::string(p, static_cast<size_t>(n));
}

// A number that no field of its type can hold (infinite, not a number, or a whole number outside
// 32 bits): the caller names the field and the record.
struct NumberOutOfRange {};

Value parseNumberField(const std::string& raw, bool integral) {
    std::string t = trim(raw);
    // A field full of asterisks is how dBase marks a number too wide for it, so it counts as
    // blank.
    if (t.empty() || t.find_first_not_of('*') == std::string::npos) return Null{};
    for (char& c : t)
        if (c == ',') c = '.';
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    if (end == t.c_str()) return Null{};
    if (!std::isfinite(d)) throw NumberOutOfRange{};
    if (integral) {
        // Truncated before the range check: 2147483647.9 passes as 2147483647, and -3.7 gives -3.
        d = std::trunc(d);
        if (d < INT32_MIN || d > INT32_MAX) throw NumberOutOfRange{};
        return static_cast<int64_t>(d);
    }
    return d;
}

Value fieldValue(char type, const std::string& text, int cp) {
    Value v;
    switch (type) {
    case 'C':
        if (!text.empty()) v = decodeText(text, cp);
        break;
    case 'I':
        v = parseNumberField(text, true);
        break;
    case 'N':
    case 'F':
        v = parseNumberField(text, false);
        break;
    case 'L': {
        char c = text.empty() ? ' ' : text[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
            v = true;
        else if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
            v = false;
        break;
    }
    case 'D': {
        std::string t = trim(text);
        // Only eight digits are cut up: 20240315 gives 2024, 3 and 15. Anything else, or a date
        // encodeDate refuses, stays null.
        if (t.size() == 8 && t.find_first_not_of("0123456789") == std::string::npos) {
            auto d = encodeDate(std::atoi(t.substr(0, 4).c_str()), std::atoi(t.substr(4, 2).c_str()),
                                std::atoi(t.substr(6, 2).c_str()));
            if (d) v = static_cast<int64_t>(*d);
        }
        break;
    }
    default:
        break;
    }
    return v;
}

struct DbfCloser {
    void operator()(DBFInfo* h) const { DBFClose(h); }
};

} // namespace

TableData readDbaseTable(const std::string& path, int defaultCodePage) {
    checkFileSize(path);
    std::unique_ptr<DBFInfo, DbfCloser> h(DBFOpen(path.c_str(), "rb"));
    if (!h) throw DbaseError("Cannot open the dBase file", path);

    TableData data;
    int cp = codePageOfLanguageDriver(h->iLanguageDriver);
    if (cp == 0 || !isSupportedCodePage(cp)) cp = defaultCodePage;
    data.codePage = cp;

    const int fieldCount = DBFGetFieldCount(h.get());
    const int recordLength = h->nRecordLength;
    std::vector<char> types;
    for (int i = 0; i < fieldCount; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(h.get(), i, name, &width, &decimals);
        // The record loop reads each field straight from the record buffer, so a field ending past
        // the record would read outside it.
        if (h->panFieldOffset[i] + h->panFieldSize[i] > recordLength)
            throw DbaseError("The dBase file has a damaged field list", path);
        char type = DBFGetNativeFieldType(h.get(), i);
        FieldDef def;
        def.name = decodeText(name, cp);
        switch (type) {
        case 'C':
            def.type = FieldType::Alpha;
            def.size = width;
            break;
        case 'N':
            if (decimals == 0 && width <= 9) {
                def.type = FieldType::Long;
                type = 'I';
            } else
                def.type = FieldType::Number;
            break;
        case 'F':
            def.type = FieldType::Number;
            break;
        case 'L':
            def.type = FieldType::Logical;
            break;
        case 'D':
            def.type = FieldType::Date;
            break;
        default:
            def.type = FieldType::Memo;
            type = '?';
            break;
        }
        types.push_back(type);
        data.fields.push_back(def);
    }

    const int records = DBFGetRecordCount(h.get());
    for (int r = 0; r < records; ++r) {
        // raw points into shapelib's buffer for the current record, so the values are copied out
        // before the next read.
        const char* raw = DBFReadTuple(h.get(), r);
        if (!raw) throw DbaseError("Cannot read a record of the dBase file", path);
        // Byte 0 is the deletion flag; field offsets already count it, so the first field starts
        // at 1.
        if (raw[0] == '*') continue;
        Record rec;
        rec.reserve(fieldCount);
        for (int i = 0; i < fieldCount; ++i) {
            try {
                rec.push_back(
                    fieldValue(types[i], rightTrimmed(raw + h->panFieldOffset[i], h->panFieldSize[i]), cp));
            } catch (const NumberOutOfRange&) {
                // Numbered from 1 in file order, deleted records included.
                throw DbaseError("The number in field " + data.fields[static_cast<size_t>(i)].name +
                                     " of record " + std::to_string(r + 1) + " is out of range",
                                 path);
            }
        }
        data.records.push_back(std::move(rec));
    }
    return data;
}

} // namespace ruxa
