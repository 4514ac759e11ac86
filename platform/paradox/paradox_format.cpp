/*
 * Converts between field values and the bytes of a Paradox record, and puts values and keys in
 * order. encodeValue picks an integer, double or BCD helper by field type, and decodeValue runs
 * the inverse helper once it has ruled out a blank field. Zero bytes stand for Null in both
 * directions, so encoding a Null writes nothing and the integer range check keeps out the one
 * number that would look blank. The comparison functions all end in compareParadoxRefs, which
 * leaves the order of text to a TextCollation. No state is kept between calls.
 */
#include "platform/paradox/paradox_format.h"

#include "platform/paradox/language_drivers.h"
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace ruxa {

ParadoxError::ParadoxError(const std::string& filePath, const std::string& problem, int systemError)
    : std::runtime_error("Paradox table \"" + filePath + "\": " + problem), path(filePath), problem(problem),
      systemError(systemError) {}

ParadoxError::ParadoxError(const std::string& filePath, Damage damage, const std::string& problem,
                           int codePage)
    : ParadoxError(filePath, problem) {
    // The parameters hide the members of the same name, so the assignments need this->.
    this->damage = damage;
    this->codePage = codePage;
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
    // Reached only for a value that is none of the enumerators above. 0 is no type code, and
    // modelType rejects it.
    return 0;
}

// On false `out` keeps its old value, so the result must be tested before `out` is used.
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

// For blob types `size` is the leader, the part of the data kept in the record, and 10 more bytes
// follow it: a leader of 10 takes 20 bytes. Memo types need a leader of at least 1, the other blob
// types may have none. For Bcd `size` is the number of decimals and does not change the width.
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

// Accepts a decimal comma and ignores whatever follows the number, so "12,5 kg" gives 12.5. Text
// that does not start with a number gives 0.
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

// Fractions are rounded with halves away from zero: 2.5 gives 3 and -2.5 gives -3. Text takes the
// same path, so "0,4" in a Logical field becomes 0 and is stored as false.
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

// Writes the most significant byte first, so 0x8005 with width 2 becomes 80 05. The sign bit is
// not touched here; putInteger and putDouble prepare it beforehand.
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
    // With width 2 the limit is 32767 and the accepted range is -32767 to 32767, since -32768
    // would be stored as 00 00.
    const int64_t limit = int64_t((1ull << (8 * width - 1)) - 1);
    // This always throws. The int64_t return type only lets the call stand in a return statement.
    auto refuse = [&](const std::string& shown) -> int64_t {
        throw std::range_error(shown + " does not fit field " + f.name);
    };
    if (v.kind == ValueRef::Kind::Int || v.kind == ValueRef::Kind::Bool) {
        // The offset is taken from the limits instead of being added to v.i, so an extreme 64-bit
        // value cannot overflow before it is refused. For a date the highest accepted day is
        // 2147483647 - 693594 = 2146790053.
        if (v.i < -limit - offset || v.i > limit - offset) return refuse(std::to_string(v.i));
        return v.i + offset;
    }
    const double d = v.kind == ValueRef::Kind::Double ? v.d : toDouble(v);
    const double whole = std::round(d) + double(offset);
    // The negated form also refuses NaN, which fails both comparisons. The cast to int64_t below
    // is reached only by values in range, where it is well defined.
    if (!(whole >= double(-limit) && whole <= double(limit))) {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", d);
        return refuse(text);
    }
    return int64_t(whole);
}

// With width 4, 0 is stored as 80 00 00 00, 1 as 80 00 00 01 and -1 as 7F FF FF FF. A stored zero
// is thus distinct from a blank field, and plain byte order is number order.
void putInteger(uint8_t* dst, int64_t value, int width) {
    // Width 8 has its own mask because shifting a 64-bit value by 64 is undefined.
    uint64_t bits = uint64_t(value) & (width == 8 ? ~0ull : ((1ull << (8 * width)) - 1));
    bits ^= 1ull << (8 * width - 1);
    putFlipped(dst, bits, width);
}

// Undoes putInteger. With width 2 the bytes 7F FF become 0xFFFF after the flip, and the sign
// extension turns that into -1 instead of 65535.
int64_t getInteger(const uint8_t* src, int width) {
    uint64_t bits = getBig(src, width) ^ (1ull << (8 * width - 1));
    if (width < 8 && (bits >> (8 * width - 1)) & 1) bits |= ~0ull << (8 * width); // sign-extend
    return int64_t(bits);
}

// Negative numbers are inverted whole because a larger magnitude must sort lower: 1.0 begins with
// BF F0 and -1.0 with 40 0F. Zero is stored as 80 followed by zero bytes, so it is not taken for a
// blank.
void putDouble(uint8_t* dst, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    if (bits >> 63)
        bits = ~bits; // negative: all bits inverted
    else
        bits |= 1ull << 63; // positive: sign bit set
    putFlipped(dst, bits, 8);
}

// The test is the reverse of the one in putDouble: in the file a set top bit marks a positive
// number.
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
    // The value is rounded to the field's decimals here. 1.5 with 2 decimals gives "1.50" and the
    // digits 150; the point is dropped, since the first byte records where it belongs. A number
    // too long for the buffer, such as 1e300, is refused below.
    int n = std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value));
    if (n < 0 || size_t(n) >= sizeof text) return false;
    std::string digits;
    for (const char* p = text; *p; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    // Only significant digits count towards the 32. With 32 decimals, 0.5 prints as 33 digits, but
    // the first is a zero that can be dropped.
    const size_t lead = digits.find_first_not_of('0');
    if (lead != std::string::npos && digits.size() - lead > 32) return false;
    if (digits.size() > 32) digits.erase(0, digits.size() - 32); // leading zeros only
    digits.insert(0, 32 - digits.size(), '0');
    // A negative value that rounds to zero is written as positive, so -0.001 with 2 decimals gives
    // the same bytes as 0.
    bool negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
    // With 2 decimals the first byte is C2 for positive and 42 for negative numbers. Bit 6 keeps a
    // negative number from passing for a blank in decodeValue. The digits of -1.5 end in FE AF,
    // the inverted form of 01 50.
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
    // The 6-bit count can reach 63, while only 32 digits exist. Without the cap, 32 - decimals
    // would go negative and substr would throw.
    if (decimals > 32) decimals = 32;
    std::string digits;
    for (int i = 0; i < 16; ++i) {
        int hi = src[1 + i] >> 4, lo = src[1 + i] & 15;
        if (negative) {
            hi = 15 - hi;
            lo = 15 - lo;
        }
        // A nibble above 9 is no digit; it is read as 9 so that the text stays a number strtod can
        // parse.
        digits.push_back(char('0' + (hi > 9 ? 9 : hi)));
        digits.push_back(char('0' + (lo > 9 ? 9 : lo)));
    }
    std::string text =
        (negative ? "-" : "") + digits.substr(0, 32 - decimals) + "." + digits.substr(32 - decimals);
    return std::strtod(text.c_str(), nullptr);
}

// Unlike ==, this tells 0.0 from -0.0 and matches a NaN with an identical one.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Text and bytes are described by their length only, so the message does not carry their content.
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

// All 17 bytes must match, so a cell whose first byte records a different number of decimals than
// f.size fails as well, even if its digits would survive.
bool bcdRoundTrips(const uint8_t* src, const FieldDef& f) {
    uint8_t again[kBcdWidth];
    return putBcd(again, getBcd(src), f.size) && std::memcmp(again, src, kBcdWidth) == 0;
}

// Text longer than an Alpha field is cut to the width without an error, whereas digits and bytes
// that do not fit are refused. A value kind that the Alpha or Bytes case does not handle, such as
// a Bool in an Alpha field, writes nothing and leaves the field blank.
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
                // The conversion comes before the cut: cutting the UTF-8 text at `room` bytes
                // could split a character and drop others that still fit.
                std::string text = encodeText(v.s, codePage);
                std::memcpy(dst, text.data(), std::min(text.size(), room));
            }
        } else if (v.kind == ValueRef::Kind::Double || v.kind == ValueRef::Kind::Int) {
            // A whole number's digits, all of them or none.
            constexpr double wide = 9.2e18;
            // toInt calls llround, whose result is defined only within the 64-bit range, and
            // 9.2e18 lies just below its end. The negated comparison refuses NaN too.
            if (v.kind == ValueRef::Kind::Double && !(std::fabs(v.d) < wide)) refuseValue(v, f);
            char digits[24];
            auto end = std::to_chars(digits, digits + sizeof digits, toInt(v)).ptr;
            // A cut number would be a different number: 12345 in a field of width 4 is refused and
            // not stored as 1234.
            if (size_t(end - digits) > room) refuseValue(v, f);
            std::memcpy(dst, digits, size_t(end - digits));
        }
        break;
    }
    case FieldType::Bytes:
        if (v.kind == ValueRef::Kind::Bytes) {
            if (v.s.size() > size_t(width)) refuseValue(v, f);
            // A shorter value keeps the zero bytes already in `dst` behind it, and decodeValue
            // later returns those as part of the value.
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
        // Stored as milliseconds from the file's epoch. Rounding to a whole number removes the
        // noise of a day fraction that a double cannot hold exactly.
        putDouble(dst, std::round((toDouble(v) + double(kDateDelta)) * kMsPerDay));
        break;
    case FieldType::Logical:
        // Bit 7 marks the field as filled, so false is 80 and true is 81, while a blank stays 00.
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
        // Text ends at the first zero byte. A field that starts with a zero byte but has others
        // later gets here and gives empty text, not Null.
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

} // namespace paradox_detail

using namespace paradox_detail;

// Tells whether encoding would be refused, not whether the value is kept exactly: 1.239 with 2
// decimals passes, although it would be stored as 1.24.
bool bcdHolds(double value, int decimals) {
    uint8_t bytes[kBcdWidth];
    return decimals >= 0 && decimals <= 32 && putBcd(bytes, value, decimals);
}

int compareParadoxValues(const Value& a, const Value& b, FieldType type, int sortOrder) {
    return compareParadoxValues(a, b, type, collationOf(findLanguageDriver(sortOrder, {}, 0), 0));
}

int compareParadoxValues(const Value& a, const Value& b, FieldType type, const TextCollation& collation) {
    return compareParadoxRefs(ValueRef::of(a), ValueRef::of(b), type, collation);
}

int compareParadoxRefs(const ValueRef& a, const ValueRef& b, FieldType type, const TextCollation& collation) {
    bool na = a.isNull(), nb = b.isNull();
    // Null sorts before every value and two Nulls are equal, which agrees with the zero bytes of a
    // blank field.
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    // A value of another kind than the field expects counts as an empty string here.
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
        // string_view compares chars as unsigned bytes, so 0x80 sorts after 0x7F, and a prefix
        // sorts before the longer value.
        int c = viewOf(a, ValueRef::Kind::Bytes).compare(viewOf(b, ValueRef::Kind::Bytes));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default: {
        // If only x is NaN the subtraction below gives 0 - 1 = -1, and if both are it gives 0, so
        // NaN still has a consistent place in a sort.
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
    // The first key field that differs decides. A table with keyFieldCount 0 makes any two records
    // equal, and a count above the number of fields is cut to the fields there are.
    for (int i = 0; i < table.keyFieldCount && i < int(table.fields.size()); ++i) {
        // These stand in for the cells that a record shorter than the key does not have.
        Value na, nb;
        const Value& va = i < int(a.size()) ? a[size_t(i)] : na;
        const Value& vb = i < int(b.size()) ? b[size_t(i)] : nb;
        int c = compareParadoxValues(va, vb, table.fields[size_t(i)].type, collation);
        if (c) return c;
    }
    return 0;
}

} // namespace ruxa
