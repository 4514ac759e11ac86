#pragma once
// Internal layout of the Paradox files shared by the reader and the writer: the header, the field
// types and the record values (paradox_format.cpp), the encryption (paradox_encryption.cpp), the
// companion files and the graphic header (paradox_companions.cpp).

#include "platform/paradox/paradox.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ruxa::paradox_detail {

// Field type codes of the header's field list.
enum : uint8_t {
    kAlpha = 0x01,
    kDate = 0x02,
    kShort = 0x03,
    kLong = 0x04,
    kCurrency = 0x05,
    kNumber = 0x06,
    kLogical = 0x09,
    kMemo = 0x0C,
    kBlob = 0x0D,
    kFmtMemo = 0x0E,
    kOle = 0x0F,
    kGraphic = 0x10,
    kTime = 0x14,
    kTimestamp = 0x15,
    kAutoInc = 0x16,
    kBcd = 0x17,
    kBytes = 0x18,
};

// Header offsets.
enum : size_t {
    oRecordSize = 0x00,
    oHeaderSize = 0x02,
    oFileType = 0x04,
    oMaxTableSize = 0x05,
    oNumRecords = 0x06,
    oNextBlock = 0x0A,
    oFileBlocks = 0x0C,
    oFirstBlock = 0x0E,
    oLastBlock = 0x10,
    oUnknown12 = 0x12,
    oPrimaryIndexWorkspace = 0x16,
    oIndexRoot = 0x1E,
    oIndexLevels = 0x20,
    oNumFields = 0x21,
    oKeyFields = 0x23,
    oEncryption1 = 0x25,
    oSortOrder = 0x29,
    oChangeCount1 = 0x2D,
    oChangeCount2 = 0x2E,
    oTableNamePtrPtr = 0x30,
    oFieldInfoPtr = 0x34,
    oFileVersion = 0x39,
    oMaxBlocks = 0x3A,
    oUnknown3E = 0x3E,
    oAutoInc = 0x49,
    oRealHeaderSize = 0x51,
    oUnknown56 = 0x56,
    oFileVerId3 = 0x58,
    oFileVerId4 = 0x5A,
    oEncryption2 = 0x5C,
    oFileUpdateTime = 0x60,
    oHiFieldId = 0x64,
    oHiFieldIdInfo = 0x66,
    oDosCodePage = 0x6A,
    oUnknown6C = 0x6C,
    oUnknown6E = 0x6E,
};
inline constexpr uint32_t kEncryptionMoved = 0xFF00FF00u; // encryption1 of level-4+ tables
inline constexpr size_t kBlockHeader = 6;
inline constexpr size_t kMbChunk = 4096;

inline uint16_t getU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
inline int16_t getI16(const uint8_t* p) {
    return int16_t(getU16(p));
}
inline uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void putU16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void putU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Days between 1.1.0001 (day 1 of the file's dates) and our day 0 (30.12.1899).
inline constexpr int64_t kDateDelta = 693594;
inline constexpr double kMsPerDay = 86400000.0;

// Field type code <-> model type, and the record width of a field.
uint8_t typeCode(FieldType t);
bool modelType(uint8_t code, FieldType& out);
int fieldWidth(const FieldDef& f); // bytes in the record; -1 when the size is impossible
bool isBlobType(FieldType t);

// Record data: big-endian numbers with the sign bit flipped so that bytes sort like values.
// `dst` holds `width` zero bytes (a blank field), which a Null value leaves as they are. A value
// that the field's bytes cannot hold (an integer, date or time out of range, a BCD value not
// finite or of too many digits, too many bytes, a number's digits wider than an Alpha field)
// throws std::range_error. `keptBcd`, the bytes a BCD cell was read from, is written again when
// the value still reads as it.
void encodeValue(uint8_t* dst, const FieldDef& f, int width, const ValueRef& v, int codePage,
                 std::string_view keptBcd = {});
// Whether the writer gives a BCD cell (not blank) of field `f` its bytes again from the double it
// reads as; false for digits beyond a double's precision.
inline constexpr size_t kBcdWidth = 17;
bool bcdRoundTrips(const uint8_t* src, const FieldDef& f);
// Decodes a fixed-size value (not blobs); Alpha text is decoded from the code page.
Value decodeValue(const uint8_t* src, const FieldDef& f, int width, int codePage);

// Encryption of data blocks (256-byte chunks keyed by the password checksum and the block number)
// and of the blob file (keyed by the checksum alone).
void decryptDbBlock(uint8_t* block, size_t size, uint32_t key, uint32_t blockNumber);
void encryptDbBlock(uint8_t* block, size_t size, uint32_t key, uint32_t blockNumber);
void decryptMbData(uint8_t* data, size_t size, uint32_t key);
void encryptMbData(uint8_t* data, size_t size, uint32_t key);

// The index or memo file of a table: the existing one found case-insensitively, else the name with
// the extension in the letter case of the table's own ("x.db" -> "x.mb", "X.DB" -> "X.MB").
// `exists`, when given, says which of the two it is.
std::string companionFile(const std::string& dbPath, const char* upperExt, bool* exists = nullptr);

// Graphic fields hold an 8-byte header before the image: a count and a kind (1 and 0x0100, as 16-bit
// words) and the image length. The header is stripped when its length matches the blob; blobs
// without one are taken as they stand.
inline constexpr uint32_t kGraphicHeader = 8;
void stripGraphicHeader(const uint8_t*& data, uint32_t& length);
std::string withGraphicHeader(const std::string& image);

} // namespace ruxa::paradox_detail
