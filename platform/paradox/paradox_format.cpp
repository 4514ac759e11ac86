#include "platform/paradox/paradox_format.h"

#include "platform/files.h"
#include "platform/paradox/language_drivers.h"
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace ruxa {

ParadoxError::ParadoxError(const std::string& filePath, const std::string& problem)
    : std::runtime_error("Paradox table \"" + filePath + "\": " + problem), path(filePath), problem(problem) {
}

namespace paradox_detail {

uint8_t typeCode(FieldType t) {
    switch (t) {
    case FieldType::Alpha:
        return kAlpha;
    case FieldType::Date:
        return kDate;
    case FieldType::Short:
        return kShort;
    case FieldType::Long:
        return kLong;
    case FieldType::Currency:
        return kCurrency;
    case FieldType::Number:
        return kNumber;
    case FieldType::Logical:
        return kLogical;
    case FieldType::Memo:
        return kMemo;
    case FieldType::Blob:
        return kBlob;
    case FieldType::FormattedMemo:
        return kFmtMemo;
    case FieldType::Ole:
        return kOle;
    case FieldType::Graphic:
        return kGraphic;
    case FieldType::Time:
        return kTime;
    case FieldType::Timestamp:
        return kTimestamp;
    case FieldType::AutoInc:
        return kAutoInc;
    case FieldType::Bcd:
        return kBcd;
    case FieldType::Bytes:
        return kBytes;
    }
    return 0;
}

bool modelType(uint8_t code, FieldType& out) {
    switch (code) {
    case kAlpha:
        out = FieldType::Alpha;
        return true;
    case kDate:
        out = FieldType::Date;
        return true;
    case kShort:
        out = FieldType::Short;
        return true;
    case kLong:
        out = FieldType::Long;
        return true;
    case kCurrency:
        out = FieldType::Currency;
        return true;
    case kNumber:
        out = FieldType::Number;
        return true;
    case kLogical:
        out = FieldType::Logical;
        return true;
    case kMemo:
        out = FieldType::Memo;
        return true;
    case kBlob:
        out = FieldType::Blob;
        return true;
    case kFmtMemo:
        out = FieldType::FormattedMemo;
        return true;
    case kOle:
        out = FieldType::Ole;
        return true;
    case kGraphic:
        out = FieldType::Graphic;
        return true;
    case kTime:
        out = FieldType::Time;
        return true;
    case kTimestamp:
        out = FieldType::Timestamp;
        return true;
    case kAutoInc:
        out = FieldType::AutoInc;
        return true;
    case kBcd:
        out = FieldType::Bcd;
        return true;
    case kBytes:
        out = FieldType::Bytes;
        return true;
    default:
        return false;
    }
}

bool isBlobType(FieldType t) {
    return t == FieldType::Memo || t == FieldType::Blob || t == FieldType::FormattedMemo ||
           t == FieldType::Ole || t == FieldType::Graphic;
}

int fieldWidth(const FieldDef& f) {
    switch (f.type) {
    case FieldType::Alpha:
    case FieldType::Bytes:
        return (f.size >= 1 && f.size <= 255) ? f.size : -1;
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::Time:
    case FieldType::AutoInc:
        return 4;
    case FieldType::Short:
        return 2;
    case FieldType::Currency:
    case FieldType::Number:
    case FieldType::Timestamp:
        return 8;
    case FieldType::Logical:
        return 1;
    case FieldType::Bcd:
        return (f.size >= 0 && f.size <= 32) ? 17 : -1;
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        return (f.size >= 1 && f.size <= 240) ? f.size + 10 : -1;
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic:
        return (f.size >= 0 && f.size <= 240) ? f.size + 10 : -1;
    }
    return -1;
}

namespace {

bool allZero(const uint8_t* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

double parseLoose(const std::string& s) {
    std::string t = s;
    for (char& c : t)
        if (c == ',') c = '.';
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    return (end == t.c_str()) ? 0.0 : d;
}

// Numbers of the values a number field is given: text as the user typed it, bytes as 0.
double toDouble(const ValueRef& v) {
    switch (v.kind) {
    case ValueRef::Kind::Double:
        return v.d;
    case ValueRef::Kind::Int:
    case ValueRef::Kind::Bool:
        return double(v.i);
    case ValueRef::Kind::Text:
        return parseLoose(std::string(v.s));
    default:
        return 0.0;
    }
}

int64_t toInt(const ValueRef& v) {
    switch (v.kind) {
    case ValueRef::Kind::Int:
    case ValueRef::Kind::Bool:
        return v.i;
    case ValueRef::Kind::Double:
        return int64_t(std::llround(v.d));
    case ValueRef::Kind::Text:
        return int64_t(std::llround(parseLoose(std::string(v.s))));
    default:
        return 0;
    }
}

void putFlipped(uint8_t* dst, uint64_t bits, int width) {
    for (int i = 0; i < width; ++i) dst[i] = uint8_t(bits >> (8 * (width - 1 - i)));
}

uint64_t getBig(const uint8_t* src, int width) {
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v = (v << 8) | src[i];
    return v;
}

// The integer that field `f` stores for `v`, plus `offset` (a date's file epoch), checked against
// the field's `width` bytes: the lowest value of the width has the bytes of a blank field, and
// wider values would be cut. Throws std::range_error naming the value and the field.
int64_t encodableInteger(const ValueRef& v, const FieldDef& f, int64_t offset, int width) {
    const int64_t limit = int64_t((1ull << (8 * width - 1)) - 1);
    auto refuse = [&](const std::string& shown) -> int64_t {
        throw std::range_error(shown + " does not fit field " + f.name);
    };
    if (v.kind == ValueRef::Kind::Int || v.kind == ValueRef::Kind::Bool) {
        if (v.i < -limit - offset || v.i > limit - offset) return refuse(std::to_string(v.i));
        return v.i + offset;
    }
    const double d = v.kind == ValueRef::Kind::Double ? v.d : toDouble(v);
    const double whole = std::round(d) + double(offset);
    if (!(whole >= double(-limit) && whole <= double(limit))) {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", d);
        return refuse(text);
    }
    return int64_t(whole);
}

void putInteger(uint8_t* dst, int64_t value, int width) {
    uint64_t bits = uint64_t(value) & (width == 8 ? ~0ull : ((1ull << (8 * width)) - 1));
    bits ^= 1ull << (8 * width - 1);
    putFlipped(dst, bits, width);
}

int64_t getInteger(const uint8_t* src, int width) {
    uint64_t bits = getBig(src, width) ^ (1ull << (8 * width - 1));
    if (width < 8 && (bits >> (8 * width - 1)) & 1) bits |= ~0ull << (8 * width); // sign-extend
    return int64_t(bits);
}

void putDouble(uint8_t* dst, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    if (bits >> 63)
        bits = ~bits; // negative: all bits inverted
    else
        bits |= 1ull << 63; // positive: sign bit set
    putFlipped(dst, bits, 8);
}

double getDouble(const uint8_t* src) {
    uint64_t bits = getBig(src, 8);
    if (bits >> 63)
        bits &= ~(1ull << 63);
    else
        bits = ~bits;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// BCD: first byte holds the sign (bit 7 set for positive), a set bit 6 and the count of decimals;
// 32 digit nibbles follow, right-aligned, inverted for negative numbers. False (nothing written)
// for a value that is not finite or has more digits than the field holds.
bool putBcd(uint8_t* dst, double value, int decimals) {
    if (!std::isfinite(value)) return false;
    char text[96];
    int n = std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value));
    if (n < 0 || size_t(n) >= sizeof text) return false;
    std::string digits;
    for (const char* p = text; *p; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    const size_t lead = digits.find_first_not_of('0');
    if (lead != std::string::npos && digits.size() - lead > 32) return false;
    if (digits.size() > 32) digits.erase(0, digits.size() - 32); // leading zeros only
    digits.insert(0, 32 - digits.size(), '0');
    bool negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
    dst[0] = uint8_t((negative ? 0x00 : 0x80) | 0x40 | (decimals & 0x3F));
    for (int i = 0; i < 16; ++i) {
        int hi = digits[2 * i] - '0', lo = digits[2 * i + 1] - '0';
        if (negative) {
            hi = 15 - hi;
            lo = 15 - lo;
        }
        dst[1 + i] = uint8_t((hi << 4) | lo);
    }
    return true;
}

double getBcd(const uint8_t* src) {
    bool negative = !(src[0] & 0x80);
    int decimals = src[0] & 0x3F;
    if (decimals > 32) decimals = 32;
    std::string digits;
    for (int i = 0; i < 16; ++i) {
        int hi = src[1 + i] >> 4, lo = src[1 + i] & 15;
        if (negative) {
            hi = 15 - hi;
            lo = 15 - lo;
        }
        digits.push_back(char('0' + (hi > 9 ? 9 : hi)));
        digits.push_back(char('0' + (lo > 9 ? 9 : lo)));
    }
    std::string text =
        (negative ? "-" : "") + digits.substr(0, 32 - decimals) + "." + digits.substr(32 - decimals);
    return std::strtod(text.c_str(), nullptr);
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

[[noreturn]] void refuseValue(const ValueRef& v, const FieldDef& f) {
    std::string shown;
    if (v.kind == ValueRef::Kind::Double) {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", v.d);
        shown = text;
    } else if (v.kind == ValueRef::Kind::Int || v.kind == ValueRef::Kind::Bool) {
        shown = std::to_string(v.i);
    } else {
        shown = "a value of " + std::to_string(v.s.size()) + " bytes";
    }
    throw std::range_error(shown + " does not fit field " + f.name);
}

} // namespace

bool bcdRoundTrips(const uint8_t* src, const FieldDef& f) {
    uint8_t again[kBcdWidth];
    return putBcd(again, getBcd(src), f.size) && std::memcmp(again, src, kBcdWidth) == 0;
}

void encodeValue(uint8_t* dst, const FieldDef& f, int width, const ValueRef& v, int codePage,
                 std::string_view keptBcd) {
    if (v.isNull()) return;
    switch (f.type) {
    case FieldType::Alpha: {
        const size_t room = size_t(width);
        if (v.kind == ValueRef::Kind::Text) {
            // Each character takes one byte of the code page and ASCII stays as it is, so text
            // whose first `room` bytes are ASCII is copied as it stands.
            const size_t n = std::min(v.s.size(), room);
            bool ascii = true;
            for (size_t i = 0; i < n && ascii; ++i) ascii = static_cast<unsigned char>(v.s[i]) < 0x80;
            if (ascii) {
                std::memcpy(dst, v.s.data(), n);
            } else {
                std::string text = encodeText(v.s, codePage);
                std::memcpy(dst, text.data(), std::min(text.size(), room));
            }
        } else if (v.kind == ValueRef::Kind::Double || v.kind == ValueRef::Kind::Int) {
            // A whole number's digits, all of them or none.
            constexpr double wide = 9.2e18;
            if (v.kind == ValueRef::Kind::Double && !(std::fabs(v.d) < wide)) refuseValue(v, f);
            char digits[24];
            auto end = std::to_chars(digits, digits + sizeof digits, toInt(v)).ptr;
            if (size_t(end - digits) > room) refuseValue(v, f);
            std::memcpy(dst, digits, size_t(end - digits));
        }
        break;
    }
    case FieldType::Bytes:
        if (v.kind == ValueRef::Kind::Bytes) {
            if (v.s.size() > size_t(width)) refuseValue(v, f);
            std::memcpy(dst, v.s.data(), v.s.size());
        }
        break;
    case FieldType::Date:
        putInteger(dst, encodableInteger(v, f, kDateDelta, 4), 4);
        break;
    case FieldType::Short:
        putInteger(dst, encodableInteger(v, f, 0, 2), 2);
        break;
    case FieldType::Long:
    case FieldType::AutoInc:
    case FieldType::Time:
        putInteger(dst, encodableInteger(v, f, 0, 4), 4);
        break;
    case FieldType::Currency:
    case FieldType::Number:
        putDouble(dst, toDouble(v));
        break;
    case FieldType::Timestamp:
        putDouble(dst, std::round((toDouble(v) + double(kDateDelta)) * kMsPerDay));
        break;
    case FieldType::Logical:
        dst[0] = uint8_t(0x80 | (toInt(v) != 0 ? 1 : 0));
        break;
    case FieldType::Bcd: {
        const double d = toDouble(v);
        // A value still as read keeps the digits it was read from, beyond a double's precision.
        if (keptBcd.size() == kBcdWidth &&
            sameBits(getBcd(reinterpret_cast<const uint8_t*>(keptBcd.data())), d))
            std::memcpy(dst, keptBcd.data(), kBcdWidth);
        else if (!putBcd(dst, d, f.size))
            refuseValue(v, f);
        break;
    }
    default:
        break; // blobs are written by the writer itself
    }
}

Value decodeValue(const uint8_t* src, const FieldDef& f, int width, int codePage) {
    // A BCD field is blank when its first byte has neither the sign bit nor the value bit, whatever
    // the decimals and digits hold.
    if (f.type == FieldType::Bcd && !(src[0] & 0xC0)) return Null{};
    if (allZero(src, width)) return Null{};
    switch (f.type) {
    case FieldType::Alpha: {
        int n = 0;
        while (n < width && src[n]) ++n;
        return decodeText(std::string_view(reinterpret_cast<const char*>(src), size_t(n)), codePage);
    }
    case FieldType::Bytes:
        return Bytes(src, src + width);
    case FieldType::Date:
        return getInteger(src, 4) - kDateDelta;
    case FieldType::Short:
        return getInteger(src, 2);
    case FieldType::Long:
    case FieldType::AutoInc:
    case FieldType::Time:
        return getInteger(src, 4);
    case FieldType::Currency:
    case FieldType::Number:
        return getDouble(src);
    case FieldType::Timestamp:
        return getDouble(src) / kMsPerDay - double(kDateDelta);
    case FieldType::Logical:
        return (src[0] & 0x7F) != 0;
    case FieldType::Bcd:
        return getBcd(src);
    default:
        return Null{};
    }
}

// ---- encryption ----------------------------------------------------------------------------------

namespace {

// The three constant tables of the format's block cipher: two mixing tables and a permutation.
const uint8_t kMixA[256] = {
    0xB2, 0xA5, 0x0C, 0xDD, 0x38, 0xFE, 0xCB, 0x5B, 0x0C, 0x23, 0xEC, 0x6A, 0x95, 0x3E, 0xD5, 0x2D,
    0x2C, 0xF7, 0x2D, 0x30, 0xEA, 0x15, 0x98, 0xB4, 0x5F, 0x82, 0xD3, 0xAF, 0xF4, 0x4C, 0x84, 0x16,
    0x74, 0x17, 0x05, 0x11, 0xAC, 0xDB, 0x43, 0x91, 0x9C, 0x77, 0xA0, 0x38, 0xBE, 0xD6, 0x8F, 0x25,
    0xB1, 0xEE, 0x6D, 0x80, 0x37, 0x14, 0xA9, 0x7A, 0x57, 0x38, 0x6C, 0x2F, 0xA6, 0x4F, 0x7C, 0x38,
    0x71, 0xD4, 0x0B, 0x51, 0xF6, 0xB9, 0x45, 0x21, 0x1D, 0x6C, 0x4D, 0x87, 0x6E, 0xA7, 0xE7, 0x21,
    0x0D, 0x85, 0xF4, 0xCE, 0x3A, 0x81, 0x6A, 0x3E, 0xD7, 0x32, 0xA4, 0x23, 0xAC, 0xE9, 0x01, 0x91,
    0xB0, 0xED, 0xC7, 0x46, 0x12, 0xAC, 0x15, 0x3D, 0xFF, 0x1B, 0x7B, 0x3B, 0xBA, 0xEE, 0x2C, 0x2C,
    0x68, 0xA6, 0x62, 0x60, 0xED, 0x5B, 0x84, 0x33, 0x61, 0x62, 0x39, 0x79, 0xD4, 0xD2, 0xEB, 0x60,
    0xB8, 0x25, 0x1D, 0xDB, 0xFF, 0x3A, 0x21, 0x9A, 0xB0, 0xC3, 0xF7, 0x63, 0x52, 0xF5, 0x22, 0x94,
    0xF9, 0xB4, 0xB7, 0xBE, 0x9F, 0x54, 0x3B, 0xCE, 0xE1, 0x3C, 0x73, 0xCB, 0xEA, 0x2D, 0x45, 0x00,
    0x9D, 0xC2, 0x78, 0xE7, 0x96, 0x0F, 0x14, 0x3A, 0xA4, 0xDC, 0x01, 0x64, 0x8D, 0xD6, 0x59, 0x4E,
    0x39, 0x0F, 0x15, 0x7D, 0xF0, 0x8C, 0x8A, 0xC5, 0x78, 0x03, 0x4A, 0xE8, 0xFB, 0xEF, 0x18, 0xB4,
    0x52, 0x31, 0x79, 0xD0, 0x8E, 0xAA, 0xC3, 0xC6, 0xCE, 0xED, 0xE9, 0x42, 0x5A, 0xD6, 0x2D, 0x06,
    0xC7, 0x9A, 0xB1, 0x38, 0x62, 0xD9, 0x7E, 0x61, 0x74, 0xD2, 0x46, 0xDE, 0xCB, 0x2B, 0x0C, 0x59,
    0x0B, 0x64, 0x9D, 0x1C, 0x4F, 0xB2, 0x06, 0x91, 0x9B, 0x63, 0xB5, 0xB2, 0xA9, 0xFD, 0xAD, 0x5A,
    0x38, 0xF9, 0x13, 0x6E, 0x9D, 0x2D, 0x4B, 0x02, 0xF9, 0x13, 0x6F, 0x50, 0xCB, 0x21, 0x09, 0xFA};
const uint8_t kMixB[256] = {
    0x61, 0xA7, 0x79, 0x02, 0x37, 0x34, 0x6F, 0x81, 0x01, 0xC2, 0xB2, 0xB3, 0xD6, 0x4D, 0x3E, 0x03,
    0x06, 0x60, 0x98, 0x44, 0x46, 0x68, 0x1C, 0xEB, 0x10, 0x4A, 0x5B, 0xAE, 0x22, 0x48, 0x24, 0x42,
    0x9F, 0x55, 0x90, 0xC1, 0x7D, 0x2F, 0x6C, 0x41, 0x4E, 0x82, 0x56, 0xD8, 0x1E, 0x32, 0x28, 0xC6,
    0xED, 0xBC, 0x3C, 0x3A, 0xE9, 0x87, 0x3B, 0x8F, 0x86, 0x08, 0xA3, 0xFB, 0xA4, 0x62, 0x99, 0xFF,
    0x59, 0xB9, 0xDE, 0x2D, 0x58, 0x93, 0x1B, 0xB1, 0x76, 0x2B, 0xAA, 0xD9, 0x2A, 0xAC, 0xCA, 0xF9,
    0xE0, 0xB7, 0x05, 0x11, 0x77, 0xA9, 0x8E, 0xEF, 0xB5, 0xBB, 0x26, 0xEA, 0x8D, 0x18, 0x9B, 0xFE,
    0xC7, 0xF8, 0x5A, 0x83, 0xFD, 0x2E, 0x6B, 0x84, 0x33, 0xFA, 0x69, 0xD4, 0x74, 0xBF, 0xCB, 0xC4,
    0x19, 0x96, 0x3F, 0xE5, 0x25, 0xF2, 0xA5, 0xD5, 0x95, 0xF3, 0xA0, 0x39, 0xDC, 0xE4, 0xA1, 0x7F,
    0x7B, 0x49, 0x7A, 0xF1, 0xEE, 0xF7, 0x75, 0x09, 0x91, 0x67, 0x97, 0x38, 0xD3, 0x89, 0x47, 0x31,
    0x1F, 0x2C, 0x0E, 0xCE, 0x20, 0xCC, 0x9C, 0x23, 0x17, 0x92, 0x0F, 0xF4, 0x13, 0x64, 0x71, 0xC8,
    0xCD, 0x3D, 0xB4, 0xCF, 0xE1, 0x50, 0x52, 0xAF, 0x6D, 0x27, 0xB6, 0x94, 0x30, 0x04, 0x8C, 0x53,
    0x4B, 0xD2, 0x4F, 0x21, 0x29, 0x6A, 0x1A, 0xEC, 0x5C, 0x7E, 0x51, 0x9A, 0x0D, 0x85, 0xE6, 0x1D,
    0xC5, 0x88, 0xA8, 0xDD, 0x9E, 0xF6, 0x5F, 0xDA, 0xBD, 0x6E, 0x9D, 0x54, 0xDB, 0x5E, 0xC0, 0x80,
    0x5D, 0xB8, 0x40, 0x63, 0x15, 0x12, 0xA2, 0x0C, 0x07, 0xAD, 0x70, 0x14, 0x72, 0x16, 0xD0, 0xA6,
    0x65, 0x35, 0xBA, 0xE7, 0xAB, 0xFC, 0xC3, 0xC9, 0xBE, 0x0B, 0xB0, 0xF5, 0x45, 0xE2, 0x4C, 0x73,
    0x0A, 0x36, 0x78, 0x43, 0x8B, 0x8A, 0xF0, 0x66, 0xD1, 0x00, 0xDF, 0x7C, 0xE3, 0xE8, 0x57, 0xD7};
const uint8_t kPerm[256] = {
    0xF9, 0x08, 0x03, 0x0F, 0xAD, 0x52, 0x10, 0xD8, 0x39, 0x87, 0xF0, 0xE9, 0xD7, 0xBC, 0x92, 0x9A,
    0x18, 0x53, 0xD5, 0x9C, 0xDB, 0xD4, 0xDD, 0x98, 0x5D, 0x70, 0xB6, 0x46, 0x16, 0xBF, 0x2C, 0x90,
    0x94, 0xB3, 0x1C, 0x97, 0x1E, 0x74, 0x5A, 0xA9, 0x2E, 0xB4, 0x4C, 0x49, 0x91, 0x43, 0x65, 0x25,
    0xAC, 0x8F, 0x2D, 0x68, 0x05, 0xE1, 0xF1, 0x04, 0x8B, 0x7B, 0x33, 0x36, 0x32, 0xA1, 0x0E, 0x72,
    0xD2, 0x27, 0x1F, 0xF3, 0x13, 0xEC, 0x14, 0x8E, 0x1D, 0x81, 0x19, 0xB0, 0xEE, 0x0D, 0x28, 0xB2,
    0xA5, 0xBA, 0xA6, 0xAF, 0xCB, 0x21, 0x2A, 0xFE, 0x44, 0x40, 0x62, 0x1A, 0xB8, 0xD0, 0xCD, 0xC6,
    0x11, 0x00, 0x3D, 0xD3, 0x9D, 0xE0, 0xF7, 0x89, 0x15, 0x6A, 0xB5, 0x66, 0x26, 0xA8, 0xC9, 0x06,
    0xDA, 0x9E, 0xDC, 0xEF, 0x6C, 0x86, 0x48, 0x54, 0xF2, 0x02, 0x82, 0x80, 0xFB, 0x24, 0xB9, 0x7F,
    0xCF, 0x07, 0x29, 0x63, 0x67, 0xBD, 0x38, 0x35, 0xC1, 0x8D, 0xF5, 0xF4, 0xAE, 0x5C, 0x56, 0x37,
    0x22, 0x88, 0x99, 0x45, 0xAB, 0x78, 0x71, 0x8A, 0x12, 0x3E, 0xBB, 0x5E, 0x96, 0xCA, 0xC4, 0x20,
    0x7A, 0x7E, 0xD6, 0x3A, 0x3C, 0x76, 0xDF, 0x01, 0xC2, 0x55, 0x4A, 0xE4, 0x4D, 0xD9, 0x1B, 0xA7,
    0xEA, 0x47, 0x0A, 0x0B, 0xA2, 0x58, 0xAA, 0x51, 0xD1, 0x41, 0xE2, 0x59, 0x31, 0xC8, 0xE8, 0x6D,
    0xCE, 0x23, 0x09, 0xE6, 0x6F, 0xC0, 0x2F, 0x60, 0x9F, 0xE7, 0x4E, 0x6E, 0x95, 0xA0, 0x93, 0xA3,
    0xDE, 0xF8, 0xB1, 0x8C, 0x6B, 0x77, 0x0C, 0xFF, 0x2B, 0x4B, 0xC7, 0xCC, 0x7C, 0xC3, 0x42, 0xFA,
    0x50, 0xA4, 0xED, 0xFC, 0x7D, 0x73, 0xBE, 0xE3, 0xFD, 0x34, 0x5B, 0x17, 0xB7, 0x30, 0x84, 0x57,
    0xF6, 0x83, 0x75, 0x79, 0x9B, 0xEB, 0xC5, 0x85, 0x61, 0x4F, 0x69, 0x3B, 0xE5, 0x64, 0x5F, 0x3F};

// One 256-byte chunk: byte x moves to position perm[x] - d and is mixed with three table bytes
// chosen by a, b and c.
void scramble(uint8_t* chunk, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    uint8_t out[256];
    for (int x = 0; x < 256; ++x) {
        uint8_t y = uint8_t(kPerm[x] - d);
        out[y] = chunk[x] ^ kMixA[uint8_t(x + a)] ^ kMixB[uint8_t(y + b)] ^ kPerm[uint8_t(y + c)];
    }
    std::memcpy(chunk, out, 256);
}

void unscramble(uint8_t* chunk, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    uint8_t out[256];
    for (int x = 0; x < 256; ++x) {
        uint8_t y = uint8_t(kPerm[x] - d);
        out[x] = chunk[y] ^ kMixA[uint8_t(x + a)] ^ kMixB[uint8_t(y + b)] ^ kPerm[uint8_t(y + c)];
    }
    std::memcpy(chunk, out, 256);
}

} // namespace

void decryptDbBlock(uint8_t* block, size_t size, uint32_t key, uint32_t blockNumber) {
    for (size_t chunk = 0; chunk < size / 256; ++chunk)
        unscramble(block + chunk * 256, uint8_t(key), uint8_t(key >> 8), uint8_t(chunk),
                   uint8_t(blockNumber));
}
void encryptDbBlock(uint8_t* block, size_t size, uint32_t key, uint32_t blockNumber) {
    for (size_t chunk = 0; chunk < size / 256; ++chunk)
        scramble(block + chunk * 256, uint8_t(key), uint8_t(key >> 8), uint8_t(chunk), uint8_t(blockNumber));
}
void decryptMbData(uint8_t* data, size_t size, uint32_t key) {
    uint8_t a = uint8_t(key), b = uint8_t(key >> 8);
    for (size_t chunk = 0; chunk < size / 256; ++chunk)
        unscramble(data + chunk * 256, a, b, uint8_t(a + 1), uint8_t(b + 1));
}
void encryptMbData(uint8_t* data, size_t size, uint32_t key) {
    uint8_t a = uint8_t(key), b = uint8_t(key >> 8);
    for (size_t chunk = 0; chunk < size / 256; ++chunk)
        scramble(data + chunk * 256, a, b, uint8_t(a + 1), uint8_t(b + 1));
}

// ---- companion files and graphic headers ---------------------------------------------------------

std::string companionFile(const std::string& dbPath, const char* upperExt, bool* exists) {
    std::filesystem::path p(dbPath);
    std::string ext = p.extension().string();
    bool lower = ext.size() > 1 && ext[1] >= 'a' && ext[1] <= 'z';
    p.replace_extension(lower ? lowerAscii(upperExt) : std::string(upperExt));
    auto found = resolvePath(p.string());
    if (exists) *exists = found.has_value();
    return found ? *found : p.string();
}

void stripGraphicHeader(const uint8_t*& data, uint32_t& length) {
    if (length >= kGraphicHeader && getU32(data + 4) == length - kGraphicHeader) {
        data += kGraphicHeader;
        length -= kGraphicHeader;
    }
}

std::string withGraphicHeader(const std::string& image) {
    uint8_t h[kGraphicHeader] = {1, 0, 0, 1};
    putU32(h + 4, uint32_t(image.size()));
    return std::string(reinterpret_cast<const char*>(h), kGraphicHeader) + image;
}

} // namespace paradox_detail

using namespace paradox_detail;

bool bcdHolds(double value, int decimals) {
    uint8_t bytes[kBcdWidth];
    return decimals >= 0 && decimals <= 32 && putBcd(bytes, value, decimals);
}

uint32_t paradoxPasswordChecksum(const std::string& password) {
    if (password.empty()) return 0;
    size_t len = std::min<size_t>(password.size(), 255);
    const uint8_t* pw = reinterpret_cast<const uint8_t*>(password.data());
    uint8_t buf[256];
    for (size_t i = 0; i < 256; ++i) buf[i] = pw[i % len];
    scramble(buf, buf[0], buf[1], buf[2], buf[3]);
    uint32_t low = uint32_t(buf[0]) | (uint32_t(buf[1]) << 8);
    std::memcpy(buf, pw, len);
    for (size_t i = len; i < 256; ++i) buf[i] = uint8_t(kMixA[buf[i - len]] ^ uint8_t(i));
    scramble(buf, buf[0], buf[20], buf[40], buf[255]);
    uint32_t even = 0, odd = 0;
    for (size_t i = 0; i < 256; i += 2) {
        even ^= buf[i];
        odd ^= buf[i + 1];
    }
    uint32_t high = (odd << 8) | even;
    if (high == 0) high = 1;
    return (high << 16) | low;
}

int compareParadoxValues(const Value& a, const Value& b, FieldType type, int sortOrder) {
    return compareParadoxValues(a, b, type, collationOf(findLanguageDriver(sortOrder, {}, 0), 0));
}

int compareParadoxValues(const Value& a, const Value& b, FieldType type, const TextCollation& collation) {
    return compareParadoxRefs(ValueRef::of(a), ValueRef::of(b), type, collation);
}

int compareParadoxRefs(const ValueRef& a, const ValueRef& b, FieldType type, const TextCollation& collation) {
    bool na = a.isNull(), nb = b.isNull();
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    auto viewOf = [](const ValueRef& v, ValueRef::Kind kind) {
        return v.kind == kind ? v.s : std::string_view();
    };
    switch (type) {
    case FieldType::Alpha: {
        return collation.compare(viewOf(a, ValueRef::Kind::Text), viewOf(b, ValueRef::Kind::Text));
    }
    case FieldType::Bytes:
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic: {
        int c = viewOf(a, ValueRef::Kind::Bytes).compare(viewOf(b, ValueRef::Kind::Bytes));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default: {
        double x = toDouble(a), y = toDouble(b);
        // NaN, which no comparison orders, comes before every other number, as in the table layer.
        if (std::isnan(x) || std::isnan(y)) return std::isnan(y) - std::isnan(x);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
}

int compareParadoxKeys(const Record& a, const Record& b, const TableData& table, int sortOrder) {
    return compareParadoxKeys(a, b, table,
                              collationOf(findLanguageDriver(sortOrder, {}, table.codePage), table.codePage));
}

int compareParadoxKeys(const Record& a, const Record& b, const TableData& table,
                       const TextCollation& collation) {
    for (int i = 0; i < table.keyFieldCount && i < int(table.fields.size()); ++i) {
        Value na, nb;
        const Value& va = i < int(a.size()) ? a[size_t(i)] : na;
        const Value& vb = i < int(b.size()) ? b[size_t(i)] : nb;
        int c = compareParadoxValues(va, vb, table.fields[size_t(i)].type, collation);
        if (c) return c;
    }
    return 0;
}

} // namespace ruxa
