/*
 * Writes and reads the tagged values of a model file: a tag byte, then a little-endian number or a
 * length and its bytes. ValueWriter appends to a buffer, choosing the shortest form that fits;
 * ValueReader moves a position through its data and throws EReadError on a wrong tag or an early
 * end. Floating-point values pass through a pair of converters between double and the ten-byte
 * extended format. A separate depth counter, raised and lowered by scope objects, tells other code
 * that a model file is being read.
 */
#include "framework/model_file_format.h"

#include <bit>
#include <cstring>

#include "framework/framework_messages.h"
#include "platform/text.h"

namespace ruxa {

namespace {
// A counter rather than a flag, so an inner scope that ends does not hide an outer one still
// reading.
int g_readingDepth = 0;

bool isAscii(std::string_view s) {
    // Unsigned matters: where char is signed, bytes from 0x80 up would be negative and pass the
    // test.
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Emits the lowest bytes first: 0x1234 in two bytes becomes 34 12.
void putLE(std::string& buf, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) buf.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Extended numbers: sign bit, 15-bit exponent biased by 16383, 64-bit mantissa with an explicit
// integer bit.

void encodeExtended(double value, unsigned char out[10]) {
    uint64_t bits = std::bit_cast<uint64_t>(value);
    uint16_t sign = (bits >> 63) ? 0x8000 : 0;
    int exp = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t frac = bits & ((uint64_t(1) << 52) - 1);
    uint64_t mant = 0;
    uint16_t e = 0;
    if (exp == 0x7FF) { // infinity, NaN
        e = 0x7FFF;
        mant = (uint64_t(1) << 63) | (frac << 11);
    } else if (exp == 0) {
        if (frac != 0) { // a subnormal double is a normal extended number
            // Shifts the highest set bit up to bit 63 and lowers the exponent to match. The
            // smallest double, 2^-1074, has frac 1 and lz 63, giving e = 15309, which is 16383 -
            // 1074.
            int lz = std::countl_zero(frac);
            mant = frac << lz;
            e = static_cast<uint16_t>(16383 + 63 - 1074 - lz);
        }
    } else {
        // The 52 fraction bits move up by 11 to sit just below the explicit integer bit. For 1.0,
        // mant is 2^63 and e is 16383, so the bytes are seven zeros, 80, FF, 3F.
        mant = (uint64_t(1) << 63) | (frac << 11);
        e = static_cast<uint16_t>(exp - 1023 + 16383);
    }
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(mant >> (8 * i));
    uint16_t top = sign | e;
    out[8] = static_cast<unsigned char>(top & 0xFF);
    out[9] = static_cast<unsigned char>(top >> 8);
}

double decodeExtended(const unsigned char in[10]) {
    uint64_t mant = 0;
    for (int i = 0; i < 8; ++i) mant |= uint64_t(in[i]) << (8 * i);
    uint16_t top = static_cast<uint16_t>(in[8] | (in[9] << 8));
    uint64_t sign = uint64_t(top >> 15) << 63;
    int e = top & 0x7FFF;
    if (e == 0x7FFF) {
        // The integer bit is ignored here; any other set bit means NaN, whose payload is not kept.
        if ((mant & ~(uint64_t(1) << 63)) == 0) return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52));
        return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52) | (uint64_t(1) << 51)); // quiet NaN
    }
    if (mant == 0) return std::bit_cast<double>(sign);
    if (e == 0) e = 1; // extended subnormals share the smallest exponent
    // Normalising first also handles mantissas whose integer bit is clear.
    int lz = std::countl_zero(mant);
    mant <<= lz;
    int x = e - 16383 - lz; // value = 1.f * 2^x
    if (x > 1023) return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52));
    if (x >= -1022) {
        uint64_t q = mant >> 11;
        uint64_t rem = mant & 0x7FF;
        // 53 bits are kept and 11 dropped; 0x400 is exactly half, and a tie goes to the even q.
        if (rem > 0x400 || (rem == 0x400 && (q & 1))) ++q;
        // Rounding carried into a 54th bit, so the mantissa is halved and the exponent raised,
        // which can overflow to infinity.
        if (q == (uint64_t(1) << 53)) {
            q >>= 1;
            ++x;
            if (x > 1023) return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52));
        }
        return std::bit_cast<double>(sign | (uint64_t(x + 1023) << 52) | (q & ((uint64_t(1) << 52) - 1)));
    }
    // A subnormal double: f * 2^-1074 = mant * 2^(x - 63).
    int sh = -(x + 1011);
    // At this shift the value is below 2^-1076, less than half the smallest double, so it rounds
    // to zero.
    if (sh >= 66) return std::bit_cast<double>(sign);
    __extension__ using u128 = unsigned __int128;
    // The shift can reach 65, and shifting a 64-bit value by 64 or more is undefined, hence the
    // 128-bit arithmetic.
    u128 m = mant;
    u128 q = m >> sh;
    u128 rem = m - (q << sh);
    u128 half = u128(1) << (sh - 1);
    if (rem > half || (rem == half && (q & 1))) ++q;
    return std::bit_cast<double>(sign | static_cast<uint64_t>(q)); // 2^52 becomes the smallest normal
}

// ---------------------------------------------------------------------------------------------
// ValueWriter

void ValueWriter::WriteInteger(int32_t v) {
    // The ranges are signed: 127 takes one byte, while 200 needs vaInt16 and is written as C8 00.
    if (v >= -128 && v <= 127) {
        buf_.push_back(char(vaInt8));
        putLE(buf_, static_cast<uint8_t>(v), 1);
    } else if (v >= -32768 && v <= 32767) {
        buf_.push_back(char(vaInt16));
        putLE(buf_, static_cast<uint16_t>(v), 2);
    } else {
        buf_.push_back(char(vaInt32));
        putLE(buf_, static_cast<uint32_t>(v), 4);
    }
}

// Lengths count bytes, not characters. Text beyond ASCII gets the UTF-8 tag whatever its length,
// so the reader can tell it from code page 1250 bytes.
void ValueWriter::WriteString(std::string_view s) {
    if (!isAscii(s)) {
        buf_.push_back(char(vaUTF8String));
        putLE(buf_, s.size(), 4);
    } else if (s.size() <= 255) {
        buf_.push_back(char(vaString));
        putLE(buf_, s.size(), 1);
    } else {
        buf_.push_back(char(vaLString));
        putLE(buf_, s.size(), 4);
    }
    buf_.append(s);
}

void ValueWriter::WriteFloat(double v) {
    unsigned char ext[10];
    encodeExtended(v, ext);
    buf_.push_back(char(vaExtended));
    buf_.append(reinterpret_cast<const char*>(ext), 10);
}

void ValueWriter::WriteChar(unsigned char c) {
    WriteString(cp1250CharText(c));
}

// ---------------------------------------------------------------------------------------------
// ValueReader

void ValueReader::badValue(uint8_t tag) const {
    throw EReadError(framework_messages::BadValueTag(tag, pos_ - 1));
}

uint8_t ValueReader::PeekTag() const {
    if (pos_ >= data_.size()) throw EReadError(framework_messages::UnexpectedEnd(pos_));
    return static_cast<uint8_t>(data_[pos_]);
}

uint8_t ValueReader::readByte() {
    uint8_t b = PeekTag();
    ++pos_;
    return b;
}

std::string_view ValueReader::ReadRaw(size_t n) {
    // Comparing with the bytes left avoids the overflow that pos_ + n could have. A failure moves
    // to the end, so a later read of even one byte fails too.
    if (n > data_.size() - pos_) {
        pos_ = data_.size();
        throw EReadError(framework_messages::UnexpectedEnd(pos_));
    }
    std::string_view v = data_.substr(pos_, n);
    pos_ += n;
    return v;
}

void ValueReader::ReadRaw(void* out, size_t n) {
    std::string_view v = ReadRaw(n);
    // With nothing to copy, out may be null, which memcpy does not allow.
    if (n) std::memcpy(out, v.data(), n);
}

uint32_t ValueReader::readU32() {
    std::string_view b = ReadRaw(4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(static_cast<unsigned char>(b[static_cast<size_t>(i)])) << (8 * i);
    return v;
}

int32_t ValueReader::ReadInteger() {
    uint8_t tag = readByte();
    switch (tag) {
    case vaInt8:
        return static_cast<int8_t>(ReadRaw(1)[0]);
    case vaInt16: {
        std::string_view b = ReadRaw(2);
        return static_cast<int16_t>(
            uint16_t(static_cast<unsigned char>(b[0]) | (static_cast<unsigned char>(b[1]) << 8)));
    }
    case vaInt32:
        return static_cast<int32_t>(readU32());
    default:
        badValue(tag);
    }
}

std::string ValueReader::ReadString() {
    uint8_t tag = readByte();
    size_t n;
    switch (tag) {
    case vaString:
        // Unsigned, so a length of 200 is not taken as negative.
        n = static_cast<unsigned char>(ReadRaw(1)[0]);
        break;
    case vaLString:
    case vaUTF8String:
        n = readU32();
        break;
    default:
        badValue(tag);
    }
    std::string_view bytes = ReadRaw(n);
    // ASCII bytes are the same in both encodings. Others stay UTF-8 only if so tagged and valid;
    // the rest are converted from code page 1250, so a vaString byte E9 becomes C3 A9.
    if (isAscii(bytes)) return std::string(bytes);
    if (tag == vaUTF8String && isValidUtf8(bytes)) return std::string(bytes);
    return cp1250ToUtf8(bytes);
}

void ValueReader::ReadListBegin() {
    uint8_t tag = readByte();
    if (tag != vaList) badValue(tag);
}

void ValueReader::ReadListEnd() {
    uint8_t tag = readByte();
    if (tag != vaNull) badValue(tag);
}

double ValueReader::ReadFloat() {
    // Only peeks, because ReadInteger must read the tag itself; a whole number stored as an
    // integer is thus accepted as a float.
    if (PeekTag() != vaExtended) return ReadInteger();
    ++pos_;
    std::string_view b = ReadRaw(10);
    return decodeExtended(reinterpret_cast<const unsigned char*>(b.data()));
}

unsigned char ValueReader::ReadChar() {
    return cp1250CharOf(ReadString());
}

// ---------------------------------------------------------------------------------------------

bool ReadingModelFile() {
    return g_readingDepth > 0;
}
ModelFileReadingScope::ModelFileReadingScope() {
    ++g_readingDepth;
}
// Runs during exception unwinding too, so a failed read does not leave the depth raised.
ModelFileReadingScope::~ModelFileReadingScope() {
    --g_readingDepth;
}

} // namespace ruxa
