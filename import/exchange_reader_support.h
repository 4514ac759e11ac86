#pragma once
// What the exchange-standard data reader and code-list reader share (exchange_reader.cpp,
// exchange_code_list_reader.cpp).

#include <cstdint>
#include <string>

namespace ruxa {

class TOwnerEntity;
class TStringListElement;

namespace exchange_readers {
// The unit the readers' classes register in.
inline constexpr const char* kUnit = "ImportStandard";
// The reader's list of header names and values, made under `owner` at the first call and found
// again by `handle`.
TStringListElement* headerList(TOwnerEntity& owner, int32_t& handle);
// The start of a text read from a file, as a message quotes it: a long one cut, with "…" behind.
std::string QuotedStart(const std::string& bytes);
} // namespace exchange_readers

} // namespace ruxa
