#pragma once
// The tagged value streams through which elements write and read themselves (component streams
// of model files). The model-file writer and reader supply the implementations.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ruxa {

class TWriter {
public:
    virtual ~TWriter() = default;
    virtual void WriteString(std::string_view value) = 0;
    virtual void WriteInteger(int32_t value) = 0;
    virtual void WriteListBegin() = 0;
    virtual void WriteListEnd() = 0;
    // A floating-point value (an 80-bit extended number in model files and component streams).
    // A stream that carries no floats or raw bytes keeps these defaults, which refuse them.
    virtual void WriteFloat(double) { throw std::logic_error("stream holds no floats"); }
    // Bytes as they stand, without a tag.
    virtual void WriteRaw(const void*, size_t) { throw std::logic_error("stream holds no raw bytes"); }
};

class TReader {
public:
    virtual ~TReader() = default;
    virtual std::string ReadString() = 0;
    virtual int32_t ReadInteger() = 0;
    virtual void ReadListBegin() = 0;
    virtual void ReadListEnd() = 0;
    virtual bool EndOfList() = 0;
    virtual double ReadFloat() { throw std::logic_error("stream holds no floats"); }
    // Exactly n untagged bytes into out.
    virtual void ReadRaw(void*, size_t) { throw std::logic_error("stream holds no raw bytes"); }
};

} // namespace ruxa
