#pragma once
// The tagged value streams through which elements write and read themselves (component streams
// of model files). The model-file writer and reader supply the implementations.

#include <cstdint>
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
};

class TReader {
public:
    virtual ~TReader() = default;
    virtual std::string ReadString() = 0;
    virtual int32_t ReadInteger() = 0;
    virtual void ReadListBegin() = 0;
    virtual void ReadListEnd() = 0;
    virtual bool EndOfList() = 0;
};

} // namespace ruxa
