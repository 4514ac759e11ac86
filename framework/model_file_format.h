#pragma once
// The tagged value encoding of model files and component streams: one tag byte, then the value.
// Integers take the shortest of three widths, floats are 80-bit extended numbers, strings are
// ASCII (short or long) or UTF-8. ValueWriter builds a file in memory; ValueReader reads one from
// memory and throws EReadError on a bad tag or at the end of the data.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/component_stream.h"

namespace ruxa {

enum ValueTag : uint8_t {
    vaNull = 0x00, // end of list
    vaList = 0x01, // list begin
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05,
    vaString = 0x06,  // 1-byte length, ASCII
    vaLString = 0x0C, // 4-byte length, ASCII
    vaUTF8String = 0x14,
};

inline constexpr std::string_view kModelFileMagic = "KDX0";
inline constexpr std::string_view kComponentStreamSignature = "TPF0";

struct EReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// 80-bit IEEE extended numbers, little-endian, converted by hand (no long double): a double
// always fits; reading rounds the 64-bit mantissa to the nearest double, halves to even.
void encodeExtended(double value, unsigned char out[10]);
double decodeExtended(const unsigned char in[10]);

class ValueWriter : public TWriter {
public:
    void WriteString(std::string_view value) override;
    void WriteInteger(int32_t value) override;
    void WriteListBegin() override { buf_.push_back(char(vaList)); }
    void WriteListEnd() override { buf_.push_back(char(vaNull)); }
    void WriteFloat(double value) override;
    // A character of the program's code page (cp1250) as a string of one character.
    void WriteChar(unsigned char value);
    void WriteRaw(std::string_view bytes) { buf_.append(bytes); }
    void WriteRaw(const void* bytes, size_t n) override { buf_.append(static_cast<const char*>(bytes), n); }
    const std::string& Bytes() const { return buf_; }
    void Reserve(size_t n) { buf_.reserve(n); }

private:
    std::string buf_;
};

class ValueReader : public TReader {
public:
    explicit ValueReader(std::string_view data, size_t position = 0) : data_(data), pos_(position) {}
    // Tags 06 and 0C holding bytes outside ASCII come from older files in cp1250 and are decoded.
    std::string ReadString() override;
    int32_t ReadInteger() override;
    void ReadListBegin() override;
    void ReadListEnd() override;
    bool EndOfList() override { return PeekTag() == vaNull; }
    // An extended number (an integer value is accepted too).
    double ReadFloat() override;
    // A string of one character, as a byte of the program's code page.
    unsigned char ReadChar();
    std::string_view ReadRaw(size_t n);
    void ReadRaw(void* out, size_t n) override;
    uint8_t PeekTag() const;
    size_t Position() const { return pos_; }
    size_t Size() const { return data_.size(); }

private:
    uint8_t readByte();
    uint32_t readU32();
    [[noreturn]] void badValue(uint8_t tag) const;
    std::string_view data_;
    size_t pos_;
};

// True while a model file or component stream is being read. Setters that act on disk (renaming
// files, writing attributes, file times or ini values) only store their values then.
bool ReadingModelFile();
class ModelFileReadingScope {
public:
    ModelFileReadingScope();
    ~ModelFileReadingScope();
    ModelFileReadingScope(const ModelFileReadingScope&) = delete;
    ModelFileReadingScope& operator=(const ModelFileReadingScope&) = delete;
};

} // namespace ruxa
