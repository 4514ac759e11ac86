// Reading .DB, .MB and .PX files. Every count, size and block number taken from a file is checked
// against the file's length before it is used, so a damaged file gives a ParadoxError, never a crash
// or an endless loop.

#include "platform/paradox/paradox_format.h"

#include "platform/files.h"
#include "platform/paradox/language_drivers.h"
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace ruxa {

using namespace paradox_detail;

namespace {

// The limit is tested before each read and a chunk is kept whole, so the result can exceed a limit
// that is not a multiple of 65536. The header readers pass 0x10000, which is exactly one full
// buffer.
std::vector<uint8_t> loadFile(const std::string& path, const std::string& what, size_t limit = SIZE_MAX) {
    int error = 0;
    // The unique_ptr closes the file on every way out, including the throws below.
    std::unique_ptr<FILE, int (*)(FILE*)> f(openFileForRead(path, error), &std::fclose);
    if (!f) throw ParadoxError(path, what + " cannot be opened", error);
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while (data.size() < limit && (n = std::fread(buf, 1, sizeof buf, f.get())) > 0)
        data.insert(data.end(), buf, buf + n);
    // fread returns 0 both at the end of the file and on failure; only ferror tells a short file
    // from one that could not be read.
    if (std::ferror(f.get())) throw ParadoxError(path, what + " cannot be read", errno);
    return data;
}

// The header as parseLayout has checked it. widths[i] belongs to fields[i], and the widths add up
// to recordSize, plus 6 bytes in an index. Later code divides by recordSize and blockSize without
// testing them, because parseLayout lets neither be 0.
struct Layout {
    int fileType = 0;
    int recordSize = 0;
    int headerSize = 0;
    int blockSize = 0;
    int64_t numRecords = 0;
    int fileBlocks = 0;
    int firstBlock = 0;
    int versionId = 0;
    int level = 0;
    int sortOrder = 0;
    int codePage = 1250;
    // The key for decrypting blocks, which is also the checksum a password must produce; 0 means
    // the file is not encrypted.
    uint32_t encryption = 0;
    int indexRoot = 0;
    int indexLevels = 0;
    int autoInc = 0;
    std::string sortOrderName;
    const LanguageDriver* driver = nullptr;
    std::vector<FieldDef> fields;
    std::vector<int> widths;
    int keyFields = 0;
};

// Condenses the version byte, which parseLayout limits to 3 to 15, into a table level: 5 to 9 give
// 4, 10 and 11 give 5, and 12 and above give 7.
int levelOf(int versionId) {
    if (versionId <= 3) return 3;
    if (versionId == 4) return 3; // 3.5 tables have the level-3 layout
    if (versionId <= 9) return 4;
    if (versionId <= 11) return 5;
    return 7;
}

// Takes the header in the order in which its parts depend on each other: fixed fields, their
// ranges, the field list, the names, and last the code page needed to decode those names. `f` may
// be only the first 64 KB of a table, which is enough because the header size is a 16-bit number.
Layout parseLayout(const std::vector<uint8_t>& f, const std::string& path, bool indexFile,
                   const ParadoxOptions& options) {
    // The fixed fields read next all end below 0x58. The two that lie further on, at oEncryption2
    // and oDosCodePage, are read only after the 0x78 check.
    if (f.size() < 0x58)
        throw ParadoxError(path, ParadoxError::Damage::Truncated,
                           "the file is truncated (no complete header)");
    const uint8_t* h = f.data();
    Layout L;
    L.recordSize = getU16(h + oRecordSize);
    L.headerSize = getU16(h + oHeaderSize);
    L.fileType = h[oFileType];
    int maxTableSize = h[oMaxTableSize];
    uint32_t numRecords = getU32(h + oNumRecords);
    L.fileBlocks = getU16(h + oFileBlocks);
    L.firstBlock = getU16(h + oFirstBlock);
    L.indexRoot = getU16(h + oIndexRoot);
    L.indexLevels = h[oIndexLevels];
    int numFields = getU16(h + oNumFields);
    L.keyFields = getU16(h + oKeyFields);
    uint32_t enc1 = getU32(h + oEncryption1);
    L.sortOrder = h[oSortOrder];
    L.versionId = h[oFileVersion];
    L.autoInc = int(getU32(h + oAutoInc));

    if (indexFile ? L.fileType != 1 : (L.fileType != 0 && L.fileType != 2))
        throw ParadoxError(path, ParadoxError::Damage::NotATable,
                           indexFile ? "the file is not a primary index" : "the file is not a Paradox table");
    if (L.versionId < 3 || L.versionId > 15)
        throw ParadoxError(path, ParadoxError::Damage::Header,
                           "unknown table level " + std::to_string(L.versionId));
    // The code counts units of 1024 bytes, so 4 means blocks of 4096 bytes and the largest block
    // is 32768. Refusing 0 also protects the divisions by blockSize.
    if (maxTableSize < 1 || maxTableSize > 32)
        throw ParadoxError(path, ParadoxError::Damage::Header,
                           "impossible block size code " + std::to_string(maxTableSize));
    if (L.headerSize < 0x58 || size_t(L.headerSize) > f.size())
        throw ParadoxError(path, ParadoxError::Damage::Truncated,
                           "the file is truncated (header of " + std::to_string(L.headerSize) + " bytes)");
    // Record counts are found by dividing by this size, so 0 must not get through.
    if (L.recordSize == 0) throw ParadoxError(path, ParadoxError::Damage::Header, "impossible record size 0");
    if (numFields < 1 || numFields > 255)
        throw ParadoxError(path, ParadoxError::Damage::Header,
                           "impossible field count " + std::to_string(numFields));
    if (!indexFile && L.keyFields > numFields)
        throw ParadoxError(path, ParadoxError::Damage::Header, "impossible key field count");
    if (numRecords > 0x7FFFFFFF)
        throw ParadoxError(path, ParadoxError::Damage::Header, "impossible record count");
    L.numRecords = numRecords;
    L.level = levelOf(L.versionId);
    L.blockSize = maxTableSize * 0x400;

    // Tables from version 5 on have a longer fixed header, which moves the field list from 0x58 to
    // 0x78. Index files keep the short one whatever their version.
    bool dataHeader = !indexFile && L.versionId >= 5;
    if (dataHeader && L.headerSize < 0x78)
        throw ParadoxError(path, ParadoxError::Damage::Truncated,
                           "the file is truncated (header of " + std::to_string(L.headerSize) + " bytes)");
    // In the longer header the marker kEncryptionMoved says that the key is at oEncryption2.
    // Elsewhere the marker counts as no encryption, since there is no second place to look.
    L.encryption = enc1;
    if (dataHeader && enc1 == kEncryptionMoved)
        L.encryption = getU32(h + oEncryption2);
    else if (enc1 == kEncryptionMoved)
        L.encryption = 0;

    size_t pos = dataHeader ? 0x78 : 0x58;
    if (pos + size_t(numFields) * 2 > size_t(L.headerSize))
        throw ParadoxError(path, ParadoxError::Damage::Header, "the field list exceeds the header");
    int total = 0;
    for (int i = 0; i < numFields; ++i) {
        uint8_t code = h[pos + 2 * size_t(i)];
        int fsize = h[pos + 2 * size_t(i) + 1];
        FieldDef fd;
        if (!modelType(code, fd.type))
            throw ParadoxError(path, ParadoxError::Damage::Header,
                               "unknown type code " + std::to_string(code) + " of field " +
                                   std::to_string(i + 1));
        // The size byte is the width for Alpha and Bytes and the number of decimals for Bcd. For
        // blob types it is the width including the 10 bytes after the leader, so 20 means a leader
        // of 10.
        if (fd.type == FieldType::Alpha || fd.type == FieldType::Bytes || fd.type == FieldType::Bcd)
            fd.size = fsize;
        else if (isBlobType(fd.type))
            fd.size = fsize - 10;
        int width = fieldWidth(fd);
        // Types of fixed width must state that width, for example 4 for a Long. Bcd is exempt
        // because its byte holds the decimals while the width stays 17.
        if (width < 0 || (fd.type != FieldType::Bcd && width != fsize))
            throw ParadoxError(path, ParadoxError::Damage::Header,
                               "impossible size " + std::to_string(fsize) + " of field " +
                                   std::to_string(i + 1));
        total += width;
        L.fields.push_back(fd);
        L.widths.push_back(width);
    }
    // Offsets into a record are sums of these widths, so equality here keeps field reads within
    // the record. An index record has 6 bytes after its key, and readParadoxIndex takes a block
    // number and a count from the first 4.
    if (total + (indexFile ? 6 : 0) != L.recordSize)
        throw ParadoxError(path, ParadoxError::Damage::Header, "the record size does not match the fields");
    // Guarantees room for at least one record in a block, so the per-block capacity computed later
    // is never 0.
    if (size_t(L.recordSize) + kBlockHeader > size_t(L.blockSize))
        throw ParadoxError(path, ParadoxError::Damage::Header, "the record does not fit a block");

    // The names stay as raw bytes for now, because the code page is settled only after the
    // sort-order name behind them has been read.
    std::vector<std::string> rawNames;
    if (!indexFile) {
        size_t tableNameLen = L.versionId >= 12 ? 261 : 79;
        // With 3 fields and a version below 12 this skips 6 + 4 + 12 + 79 = 101 bytes. If that
        // leads past the header, the loop below stops at once and throws before it reads a byte.
        pos += size_t(numFields) * 2 + 4 + size_t(numFields) * 4 + tableNameLen;
        for (int i = 0; i < numFields; ++i) {
            size_t end = pos;
            while (end < size_t(L.headerSize) && h[end]) ++end;
            if (end >= size_t(L.headerSize))
                throw ParadoxError(path, ParadoxError::Damage::Header, "the field names exceed the header");
            rawNames.emplace_back(reinterpret_cast<const char*>(h + pos), end - pos);
            pos = end + 1;
        }
        // The sort-order name follows the field numbers (and, in encrypted tables, one byte per field).
        for (size_t skip : {size_t(numFields) * 2, size_t(numFields) * 3}) {
            // Both possible places are tried, and the first run of 1 to 16 printable ASCII
            // characters ended by a zero byte is taken. If neither fits, the name stays empty and
            // the driver is sought without it.
            size_t p = pos + skip, end = p;
            while (end < size_t(L.headerSize) && h[end] >= 0x20 && h[end] < 0x7F) ++end;
            if (end > p && end < size_t(L.headerSize) && h[end] == 0 && end - p <= 16) {
                L.sortOrderName.assign(reinterpret_cast<const char*>(h + p), end - p);
                break;
            }
        }
    }

    // Code page: the caller's choice for this table, else the header's, else that of the language
    // driver the sort order names (level-3 headers have no code page), else the fallback.
    int headerCp = dataHeader ? normalizeParadoxCodePage(getU16(h + oDosCodePage)) : 0;
    L.driver = findLanguageDriver(L.sortOrder, L.sortOrderName, headerCp);
    int cp = options.codePage;
    if (!cp && headerCp && isSupportedCodePage(headerCp)) cp = headerCp;
    if (!cp && L.driver && isSupportedCodePage(L.driver->codePage)) cp = L.driver->codePage;
    // The fallback applies only when neither the header nor a driver names a code page. It does
    // not replace a page that is named but not supported.
    if (!cp && !L.driver && !headerCp) cp = options.fallbackCodePage;
    // Picks up a page that was passed over above as unsupported, so that the error below can
    // report its number.
    if (!cp) cp = headerCp ? headerCp : (L.driver ? L.driver->codePage : 0);
    if (!isSupportedCodePage(cp))
        throw ParadoxError(path, ParadoxError::Damage::CodePage,
                           "code page " + std::to_string(cp) + " is not supported", cp);
    L.codePage = cp;
    // Index files have no names to decode, so rawNames is empty for them and their fields stay
    // unnamed.
    for (size_t i = 0; i < rawNames.size(); ++i) L.fields[i].name = decodeText(rawNames[i], cp);
    return L;
}

// Must run before blocks are decrypted, since a wrong key is noticed only here. For a table
// without encryption the password is ignored. readParadoxInfo does not call this, so the schema of
// an encrypted table can be read without its password.
void checkPassword(const Layout& L, const std::string& path, const ParadoxOptions& options) {
    if (L.encryption != 0 && paradoxPasswordChecksum(options.password) != L.encryption)
        throw ParadoxError(path, ParadoxError::Damage::Encrypted,
                           "the table is encrypted and the session password does not open it");
}

// The data blocks of a table file, read from the file a window of consecutive blocks at a time
// (blocks in chain order are mostly consecutive), so that a table is never held whole as bytes.
class BlockReader {
public:
    // Keeps a reference to the Layout, which must therefore outlive the reader.
    BlockReader(const std::string& path, const Layout& L) : path_(path), L_(L) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw ParadoxError(path, "the table cannot be opened", errno);
        struct stat st;
        if (::fstat(fd_, &st) != 0) {
            // errno is saved because close may overwrite it. The close is explicit because the
            // destructor does not run for an object whose constructor throws.
            const int error = errno;
            ::close(fd_);
            throw ParadoxError(path, "the table cannot be read", error);
        }
        size_ = size_t(st.st_size);
        // A window holds about 1 MB: 256 blocks of 4096 bytes, or 32 of the largest size.
        perWindow_ = std::max<size_t>(1, (size_t(1) << 20) / size_t(L.blockSize));
    }
    ~BlockReader() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;
    size_t fileSize() const { return size_; }
    // Block n (1-based), which the caller has checked to lie within the file.
    const uint8_t* block(int n) {
        // The pointer returned is valid only until a later call moves the window. At the start
        // count_ is 0, so the first call always loads.
        if (n < first_ || n >= first_ + int(count_)) {
            // Counts the blocks from n to the end of the file: of 10 blocks, n = 8 leaves 3. The
            // value is unsigned, so an n past the end would wrap to a huge number, which is why
            // callers check it first.
            size_t available = (size_ - size_t(L_.headerSize)) / size_t(L_.blockSize) - size_t(n - 1);
            count_ = std::min(perWindow_, available);
            window_.resize(count_ * size_t(L_.blockSize));
            off_t at = off_t(L_.headerSize) + off_t(n - 1) * off_t(L_.blockSize);
            size_t done = 0;
            // pread may deliver less than was asked, so it is repeated until the window is full. A
            // result of 0 means the file ended early, for instance because it shrank after fstat,
            // and is reported with system error 0.
            while (done < window_.size()) {
                ssize_t got = ::pread(fd_, window_.data() + done, window_.size() - done, at + off_t(done));
                if (got <= 0) throw ParadoxError(path_, "the table cannot be read", got < 0 ? errno : 0);
                done += size_t(got);
            }
            // Set only once the window is filled, so that first_ names the block at its start.
            first_ = n;
        }
        return window_.data() + size_t(n - first_) * size_t(L_.blockSize);
    }

private:
    std::string path_;
    const Layout& L_;
    int fd_ = -1;
    size_t size_ = 0, perWindow_ = 1, count_ = 0;
    int first_ = 0;
    std::vector<uint8_t> window_;
};

// Calls visit(blockNumber, blockBytes, recordCount) for each data block in chain order.
void walkBlocks(BlockReader& blocks, const Layout& L, const std::string& path,
                const std::function<void(int, const uint8_t*, size_t)>& visit) {
    // Counts whole blocks only; a partial one at the end is ignored. With fileBlocks at most this
    // number and each block number at most fileBlocks, the precondition of BlockReader::block
    // holds.
    size_t physical = (blocks.fileSize() - size_t(L.headerSize)) / size_t(L.blockSize);
    if (size_t(L.fileBlocks) > physical)
        throw ParadoxError(path, ParadoxError::Damage::Truncated,
                           "the file is truncated (" + std::to_string(L.fileBlocks) + " blocks named, " +
                               std::to_string(physical) + " present)");
    // Blocks of 4096 bytes and records of 100 give (4096 - 6) / 100 = 40 records.
    size_t perBlock = (size_t(L.blockSize) - kBlockHeader) / size_t(L.recordSize);
    // This is only an upper bound. The records visited are those the blocks themselves state, and
    // their sum is not compared with the header's count.
    if (uint64_t(L.numRecords) > uint64_t(L.fileBlocks) * perBlock)
        throw ParadoxError(path, ParadoxError::Damage::Records,
                           "impossible record count " + std::to_string(L.numRecords));
    // For a table without blocks the check above has already forced the record count to be 0.
    if (L.fileBlocks == 0) return;
    if (L.firstBlock < 1 || L.firstBlock > L.fileBlocks)
        throw ParadoxError(path, ParadoxError::Damage::Records,
                           "impossible first block " + std::to_string(L.firstBlock));
    // Block numbers start at 1, hence the extra element. Since no block may come twice, the walk
    // ends after at most fileBlocks steps.
    std::vector<bool> seen(size_t(L.fileBlocks) + 1, false);
    std::vector<uint8_t> plain(size_t(L.blockSize));
    int block = L.firstBlock;
    while (block != 0) {
        if (block < 0 || block > L.fileBlocks)
            throw ParadoxError(path, ParadoxError::Damage::Records,
                               "impossible block number " + std::to_string(block));
        if (seen[size_t(block)])
            throw ParadoxError(path, ParadoxError::Damage::Records,
                               "the block chain returns to block " + std::to_string(block));
        seen[size_t(block)] = true;
        const uint8_t* raw = blocks.block(block);
        const uint8_t* b = raw;
        // Decrypts a copy, so the window keeps the bytes as read and a block could be fetched from
        // it again. The block number is part of the key and must be the one the block is stored
        // under.
        if (L.encryption) {
            std::memcpy(plain.data(), raw, plain.size());
            decryptDbBlock(plain.data(), plain.size(), L.encryption, uint32_t(block));
            b = plain.data();
        }
        // The word at offset 4 is the distance of the last record from the first. With records of
        // 100 bytes, 0 means one record, 300 means four, and a negative value means an empty
        // block.
        int add = getI16(b + 4);
        size_t count = add < 0 ? 0 : size_t(add / L.recordSize) + 1;
        // Without this limit a damaged block would send visit beyond the end of its bytes.
        if (count > perBlock)
            throw ParadoxError(path, ParadoxError::Damage::Records,
                               "impossible record count in block " + std::to_string(block));
        visit(block, b, count);
        // The first word names the next block, and 0 ends the chain. It is taken from the
        // decrypted bytes, so it cannot be read ahead of the decryption.
        block = getU16(b);
    }
}

// Text of the table's code page to UTF-8 through a table of the 256 byte values, made once per
// read from the code page's own conversion.
class TextDecoder {
public:
    explicit TextDecoder(int codePage) {
        for (int b = 0; b < 256; ++b) {
            char c = char(b);
            std::string u = b < 0x80 ? std::string(1, c) : decodeText(std::string_view(&c, 1), codePage);
            // UTF-8 needs at most 4 bytes for one character, and the cap keeps the copy within its
            // slot of bytes_.
            len_[b] = uint8_t(std::min<size_t>(u.size(), 4));
            std::memcpy(bytes_[b], u.data(), len_[b]);
        }
    }
    // The text of n bytes, in `scratch` unless it is plain ASCII (then in place).
    std::string_view decode(const uint8_t* p, size_t n, std::string& scratch) const {
        // The view returned points into the record or into `scratch`, so it must be used before
        // either changes. The leading ASCII run is copied in one go and only the rest goes through
        // the table: under code page 1250 the byte E9 becomes C3 A9.
        size_t i = 0;
        while (i < n && p[i] < 0x80) ++i;
        if (i == n) return std::string_view(reinterpret_cast<const char*>(p), n);
        scratch.assign(reinterpret_cast<const char*>(p), i);
        for (; i < n; ++i) scratch.append(bytes_[p[i]], len_[p[i]]);
        return scratch;
    }

private:
    uint8_t len_[256];
    char bytes_[256][4];
};

// Filled by loadBlob at the first blob that needs it, so a table whose memos all fit in their
// leaders does not load the memo file.
struct BlobFile {
    std::string path;
    bool loaded = false;
    std::vector<uint8_t> data;
};

// Checks that the place named by `offset` holds a blob of exactly `length` bytes and returns a
// pointer into mb.data, valid as long as that vector is unchanged. A record and its blob must
// agree on the length; otherwise the read fails instead of returning foreign bytes.
const uint8_t* loadBlob(BlobFile& mb, const std::string& dbPath, uint32_t encryption, uint32_t offset,
                        uint32_t length) {
    if (!mb.loaded) {
        mb.path = companionFile(dbPath, ".MB");
        // Tested before opening so that a missing file is reported as MemoMissing and not as a
        // general failure to open.
        if (!std::filesystem::exists(mb.path))
            throw ParadoxError(mb.path, ParadoxError::Damage::MemoMissing,
                               "the memo file of the table is missing");
        mb.data = loadFile(mb.path, "the memo file");
        // Only whole chunks of 256 bytes are decrypted: of 1000 bytes, the first 768.
        if (encryption) decryptMbData(mb.data.data(), mb.data.size() & ~size_t(255), encryption);
        mb.loaded = true;
    }
    const std::vector<uint8_t>& d = mb.data;
    // The low byte is an index and the rest a position that is a multiple of 256: 0x12FF means the
    // block at 0x1200 with index 0xFF.
    size_t index = offset & 0xFF, base = offset & ~uint32_t(0xFF);
    if (base + 9 > d.size())
        throw ParadoxError(mb.path, ParadoxError::Damage::Memo, "a memo lies beyond the end of the file");
    uint8_t type = d[base];
    // Index 0xFF marks a block that holds a single blob: type at 0, length at 3 and data from 9.
    // Any other index selects an entry of a block shared by several small blobs.
    if (index == 0xFF) {
        if (type != 2)
            throw ParadoxError(mb.path, ParadoxError::Damage::Memo,
                               "a memo points to a block of type " + std::to_string(type));
        if (getU32(d.data() + base + 3) != length)
            throw ParadoxError(mb.path, ParadoxError::Damage::Memo,
                               "a memo has a length different from its record");
        // The sum is made in 64 bits, so a huge length cannot wrap round and pass the test.
        if (uint64_t(base) + 9 + length > d.size())
            throw ParadoxError(mb.path, ParadoxError::Damage::Memo, "a memo lies beyond the end of the file");
        return d.data() + base + 9;
    }
    if (type != 3 || index >= 64)
        throw ParadoxError(mb.path, ParadoxError::Damage::Memo, "a memo points to an impossible place");
    // The entries of a shared block are 5 bytes each and start at 12, so index 2 is at 22 and the
    // last one, 63, at 327.
    size_t entry = base + 12 + 5 * index;
    if (entry + 5 > d.size())
        throw ParadoxError(mb.path, ParadoxError::Damage::Memo, "a memo lies beyond the end of the file");
    // The start is counted in units of 16 bytes from the block's beginning: 21 means offset 336,
    // the first multiple of 16 behind the entries.
    size_t start = base + size_t(d[entry]) * 16;
    // The length is stored as a number of 16-byte pieces and the bytes used in the last one: 3
    // pieces with a rest of 5 make 2 * 16 + 5 = 37. A full last piece has a rest of 16, not 0.
    size_t chunks = d[entry + 1], rest = d[entry + 4];
    if (chunks == 0 || rest == 0 || rest > 16 || (chunks - 1) * 16 + rest != length)
        throw ParadoxError(mb.path, ParadoxError::Damage::Memo,
                           "a memo has a length different from its record");
    // A shared block is 4096 bytes long, so a blob that crosses its end would run into the next
    // block even while still inside the file.
    if (start + length > base + kMbChunk || start + length > d.size())
        throw ParadoxError(mb.path, ParadoxError::Damage::Memo, "a memo lies beyond its block");
    return d.data() + start;
}

// Adds one row to `out` per record, in the order of the block chain, and puts into `schema` the
// original bytes of those BCD cells that a double cannot reproduce.
void readRecords(BlockReader& blocks, const Layout& L, const std::string& path, const ParadoxOptions& options,
                 ParadoxReadNotes* notes, RecordStore& out, TableData& schema) {
    BlobFile mb;
    size_t nf = L.fields.size();
    bool readBlobs = options.readBlobs;
    // A caller that passes notes gets a missing memo file reported there, and every blob field
    // reads as Null, even one whose data lies in the record. Without notes, loadBlob throws at the
    // first blob that needs the file.
    if (readBlobs && notes &&
        std::any_of(L.fields.begin(), L.fields.end(), [](const FieldDef& d) { return isBlobType(d.type); })) {
        std::string mbPath = companionFile(path, ".MB");
        if (!std::filesystem::exists(mbPath)) {
            notes->missingBlobFile = mbPath;
            readBlobs = false;
        }
    }
    // The offset of each field within a record, worked out once because it is the same for all
    // records.
    std::vector<size_t> offsets(nf);
    size_t off = 0;
    for (size_t i = 0; i < nf; ++i) {
        offsets[i] = off;
        off += size_t(L.widths[i]);
    }
    // The header's count is checked against the blocks only while walking them; reserve no more
    // than the file can hold.
    size_t capacity = (blocks.fileSize() - size_t(L.headerSize)) / size_t(L.blockSize) *
                      ((size_t(L.blockSize) - kBlockHeader) / size_t(L.recordSize));
    out.reserve(std::min(size_t(L.numRecords), capacity));
    TextDecoder text(L.codePage);
    std::string scratch;
    RecordStore::Builder row;
    walkBlocks(blocks, L, path, [&](int, const uint8_t* b, size_t count) {
        for (size_t r = 0; r < count; ++r) {
            const uint8_t* rec = b + kBlockHeader + r * size_t(L.recordSize);
            row.clear();
            for (size_t i = 0; i < nf; ++i) {
                const FieldDef& fd = L.fields[i];
                const uint8_t* p = rec + offsets[i];
                size_t width = size_t(L.widths[i]);
                if (fd.type == FieldType::Alpha) {
                    // Blank (all zero) is Null; the text ends at the first zero byte.
                    size_t n = 0;
                    while (n < width && p[n]) ++n;
                    // A zero first byte alone is not enough for Null: if other bytes follow it,
                    // the field is empty text, as in decodeValue.
                    if (n == 0 && std::all_of(p, p + width, [](uint8_t c) { return c == 0; }))
                        row.null();
                    else
                        row.text(text.decode(p, n, scratch));
                    continue;
                }
                if (!isBlobType(fd.type)) {
                    // Kept BCD bytes are filed under out.idCount() and the field number. The row
                    // is added only after its last field, so that count does not include it yet.
                    // encodeValue can later be given the bytes as keptBcd.
                    Value v = decodeValue(p, fd, L.widths[i], L.codePage);
                    // Kept by the cell: two cells that differ only beyond the double's digits
                    // read as one double.
                    if (fd.type == FieldType::Bcd && std::holds_alternative<double>(v) &&
                        !bcdRoundTrips(p, fd))
                        schema.bcdDigits.emplace(std::make_pair(int(out.idCount()), int(i)),
                                                 std::string(reinterpret_cast<const char*>(p), kBcdWidth));
                    row.value(v);
                    continue;
                }
                // Behind the leader come the blob's place in the memo file and its length, 4 bytes
                // each; the last 2 of the 10 bytes are not used here.
                size_t leader = size_t(fd.size);
                uint32_t blobOffset = getU32(p + leader), length = getU32(p + leader + 4);
                // A length of 0 gives Null, so an empty memo and a blank one read the same.
                if (length == 0 || !readBlobs) {
                    row.null();
                    continue;
                }
                const uint8_t* src;
                // Place 0 means that all the data is in the leader: with a leader of 10, a memo of
                // 7 bytes is taken straight from the record. With any other place the whole blob
                // comes from the memo file and the leader is not used.
                if (blobOffset == 0) {
                    if (length > leader)
                        throw ParadoxError(path, ParadoxError::Damage::Memo,
                                           "a memo is longer than its leader and has no memo file place");
                    src = p;
                } else {
                    src = loadBlob(mb, path, L.encryption, blobOffset, length);
                }
                if (fd.type == FieldType::Graphic) stripGraphicHeader(src, length);
                // Only plain memos are decoded to text. A FormattedMemo stays bytes, like the
                // binary types.
                if (fd.type == FieldType::Memo)
                    row.text(
                        decodeText(std::string_view(reinterpret_cast<const char*>(src), length), L.codePage));
                else
                    row.bytes(std::string_view(reinterpret_cast<const char*>(src), length));
            }
            out.add(row);
        }
    });
}

TableData schemaOf(const Layout& L) {
    TableData t;
    t.fields = L.fields;
    // Only file type 0 reports key fields; type 2 gives 0 even if its header holds a count.
    t.keyFieldCount = L.fileType == 0 ? L.keyFields : 0;
    t.codePage = L.codePage;
    t.encrypted = L.encryption != 0;
    // This is the condensed level from levelOf, not the version byte of the header.
    t.fileVersion = L.level;
    return t;
}

} // namespace

// Reads the header alone, so recordCount is what the header claims, not checked against the
// blocks. An encrypted table needs no password here.
ParadoxInfo readParadoxInfo(const std::string& dbPath, const ParadoxOptions& options) {
    std::vector<uint8_t> f = loadFile(dbPath, "the table", 0x10000); // a header is at most 64 KB
    Layout L = parseLayout(f, dbPath, false, options);
    ParadoxInfo info;
    info.schema = schemaOf(L);
    info.recordCount = L.numRecords;
    info.recordSize = L.recordSize;
    info.blockSize = L.blockSize;
    info.sortOrder = L.sortOrder;
    info.sortOrderName = L.sortOrderName;
    info.driver = L.driver;
    info.autoIncrement = L.autoInc;
    return info;
}

const TextCollation& paradoxCollation(const ParadoxInfo& info) {
    return collationOf(info.driver, info.schema.codePage);
}

// The header is parsed and the password checked before BlockReader opens the file again for its
// blocks. The sort-order notes are set before the records are read, so they are filled in even
// when a damaged block makes the read throw.
PackedTable readParadoxPacked(const std::string& dbPath, const ParadoxOptions& options,
                              ParadoxReadNotes* notes) {
    std::vector<uint8_t> header = loadFile(dbPath, "the table", 0x10000); // a header is at most 64 KB
    Layout L = parseLayout(header, dbPath, false, options);
    checkPassword(L, dbPath, options);
    PackedTable t;
    t.schema = schemaOf(L);
    if (notes) {
        notes->unknownSortOrder = L.driver == nullptr;
        notes->sortOrder = L.sortOrder;
    }
    t.records = RecordStore(L.fields.size());
    // Refers to L, which is declared earlier and so is destroyed later.
    BlockReader blocks(dbPath, L);
    readRecords(blocks, L, dbPath, options, notes, t.records, t.schema);
    return t;
}

TableData readParadoxTable(const std::string& dbPath, const ParadoxOptions& options,
                           ParadoxReadNotes* notes) {
    return unpackTable(readParadoxPacked(dbPath, options, notes));
}

// Walks the index tree level by level from the root, so entries come out with the top level first
// and, within a level, in the order in which the level above refers to their blocks. Key texts are
// decoded with the caller's code page, not with the one found in the index header.
ParadoxIndex readParadoxIndex(const std::string& pxPath, const std::vector<FieldDef>& keyFields, int codePage,
                              const ParadoxOptions& options) {
    std::vector<uint8_t> f = loadFile(pxPath, "the index");
    Layout L = parseLayout(f, pxPath, true, options);
    // Only the number of fields is compared; the keys are decoded with the types and widths that
    // the index states itself.
    if (L.fields.size() != keyFields.size())
        throw ParadoxError(pxPath, ParadoxError::Damage::Index, "the index does not match the table's key");
    if (L.encryption) checkPassword(L, pxPath, options);
    size_t physical = (f.size() - size_t(L.headerSize)) / size_t(L.blockSize);
    // Ensures that every block up to fileBlocks lies within `f`, which the pointer arithmetic in
    // the loop relies on.
    if (size_t(L.fileBlocks) > physical)
        throw ParadoxError(pxPath, ParadoxError::Damage::Truncated, "the file is truncated");
    if (L.indexLevels < 1 || L.indexLevels > 16 || L.indexRoot < 1 || L.indexRoot > L.fileBlocks)
        throw ParadoxError(pxPath, ParadoxError::Damage::Index, "impossible index root or depth");
    size_t perBlock = (size_t(L.blockSize) - kBlockHeader) / size_t(L.recordSize);

    ParadoxIndex index;
    index.levels = L.indexLevels;
    index.rootBlock = L.indexRoot;
    // Shared by all levels, so each block is read at most once and a cycle between levels is
    // caught.
    std::vector<bool> seen(size_t(L.fileBlocks) + 1, false);
    std::vector<int> current{L.indexRoot};
    std::vector<uint8_t> plain(size_t(L.blockSize));
    for (int level = L.indexLevels; level >= 1; --level) {
        std::vector<int> next;
        for (int block : current) {
            if (block < 1 || block > L.fileBlocks)
                throw ParadoxError(pxPath, ParadoxError::Damage::Index,
                                   "impossible block number " + std::to_string(block));
            if (seen[size_t(block)])
                throw ParadoxError(pxPath, ParadoxError::Damage::Index,
                                   "the index refers to block " + std::to_string(block) + " twice");
            seen[size_t(block)] = true;
            // Unlike table data, the index is in memory as a whole, so the block is addressed in
            // `f` directly.
            const uint8_t* b = f.data() + size_t(L.headerSize) + size_t(block - 1) * size_t(L.blockSize);
            if (L.encryption) {
                std::memcpy(plain.data(), b, plain.size());
                decryptDbBlock(plain.data(), plain.size(), L.encryption, uint32_t(block));
                b = plain.data();
            }
            // Same rule as in walkBlocks: the offset of the last entry, negative for an empty
            // block.
            int add = getI16(b + 4);
            size_t count = add < 0 ? 0 : size_t(add / L.recordSize) + 1;
            if (count > perBlock)
                throw ParadoxError(pxPath, ParadoxError::Damage::Index,
                                   "impossible entry count in block " + std::to_string(block));
            for (size_t r = 0; r < count; ++r) {
                const uint8_t* rec = b + kBlockHeader + r * size_t(L.recordSize);
                ParadoxIndexEntry e;
                e.level = level;
                e.pxBlock = block;
                size_t off = 0;
                for (size_t i = 0; i < keyFields.size(); ++i) {
                    e.key.push_back(decodeValue(rec + off, L.fields[i], L.widths[i], codePage));
                    off += size_t(L.widths[i]);
                }
                // Both words are big-endian with the top bit flipped, like the Short fields of a
                // record: 80 05 means 5. Without the XOR it would read as 32773.
                e.block = int((uint32_t(rec[off]) << 8 | rec[off + 1]) ^ 0x8000u);
                e.count = int((uint32_t(rec[off + 2]) << 8 | rec[off + 3]) ^ 0x8000u);
                // Level 1 is the lowest, so its block numbers are only reported and not followed
                // in this file.
                if (level > 1) next.push_back(e.block);
                index.entries.push_back(std::move(e));
            }
        }
        current = std::move(next);
    }
    return index;
}

} // namespace ruxa
