// Writing a table anew: the .DB with packed data blocks, the primary index of a keyed table and
// the blob file. All files are built in memory and then replaced together.

#include "platform/paradox/paradox_format.h"

#include "platform/file_rewrite.h"
#include "platform/paradox/language_drivers.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <numeric>

namespace ruxa {

using namespace paradox_detail;

namespace {

// Fake in-memory addresses for the header's pointer fields (the engine rebuilds them on open).
constexpr uint32_t kFakeBase = 0x00400000;

bool isLevel4Type(FieldType t) {
    switch (t) {
    case FieldType::Alpha:
    case FieldType::Date:
    case FieldType::Short:
    case FieldType::Currency:
    case FieldType::Number:
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        return true;
    default:
        return false;
    }
}

struct Plan {
    std::vector<int> widths;
    int recordSize = 0;
    int versionId = 0;
    int tableNameLen = 79;
    int blockSize = 0;
    int sortOrder = 0;
    int codePage = 1250;
    uint32_t encryption = 0;
    bool hasBlobFields = false;
};

// Lays out a block file: `rows` of `rowSize` bytes packed into blocks chained in order.
struct Blocks {
    std::vector<uint8_t> data;
    std::vector<int> firstRow; // per block (0-based block index)
    std::vector<int> rowCount;
};

Blocks packBlocks(const std::vector<uint8_t>& rows, size_t rowSize, size_t rowCount, size_t blockSize,
                  int firstNumber) {
    Blocks out;
    size_t perBlock = (blockSize - kBlockHeader) / rowSize;
    size_t blocks = (rowCount + perBlock - 1) / perBlock;
    out.data.assign(blocks * blockSize, 0);
    for (size_t b = 0; b < blocks; ++b) {
        uint8_t* blk = out.data.data() + b * blockSize;
        size_t first = b * perBlock, n = std::min(perBlock, rowCount - first);
        putU16(blk, b + 1 < blocks ? uint32_t(firstNumber + int(b) + 1) : 0);
        putU16(blk + 2, b > 0 ? uint32_t(firstNumber + int(b) - 1) : 0);
        putU16(blk + 4, uint32_t(int((n - 1) * rowSize)));
        std::memcpy(blk + kBlockHeader, rows.data() + first * rowSize, n * rowSize);
        out.firstRow.push_back(int(first));
        out.rowCount.push_back(int(n));
    }
    return out;
}

// The first field whose name an earlier field has (compared as sameText does: code point by code
// point, in upper case); SIZE_MAX when the names differ. Sorting the folded names finds it without
// comparing every pair.
size_t firstRepeatedName(const std::vector<FieldDef>& fields) {
    // Each name folded to the UTF-8 of its upper-case code points (short names stay allocation-free).
    std::vector<std::pair<std::string, size_t>> folded(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& name = fields[i].name;
        std::string& out = folded[i].first;
        auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
        if (std::all_of(name.begin(), name.end(), ascii))
            for (char c : name) appendUtf8(out, upperChar(char32_t(c)));
        else
            for (char32_t c : toUtf32(name)) appendUtf8(out, upperChar(c));
        folded[i].second = i;
    }
    std::sort(folded.begin(), folded.end());
    size_t first = SIZE_MAX;
    for (size_t i = 1; i < folded.size(); ++i)
        if (folded[i].first == folded[i - 1].first) first = std::min(first, folded[i].second);
    return first;
}

// The bytes of the .DB being made. They are kept from one write to the next, so that the pages of
// a large table are not mapped and cleared by the system anew for every file written; a buffer
// grown past kKeptBuffer is given back after the write.
constexpr size_t kKeptBuffer = size_t(64) << 20;
std::vector<uint8_t>& dbBuffer() {
    thread_local std::vector<uint8_t> buffer;
    return buffer;
}

void putShortFlipped(uint8_t* p, uint32_t v) {
    v = (v & 0xFFFF) ^ 0x8000;
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

} // namespace

void writeParadoxTable(const std::string& dbPath, const TableData& data, const ParadoxOptions& options) {
    PackedTable packed = packTable(data);
    std::vector<int> ids(packed.records.idCount());
    std::iota(ids.begin(), ids.end(), 0);
    writeParadoxPacked(dbPath, packed.schema, packed.records, ids, options);
}

void writeParadoxPacked(const std::string& dbPath, const TableData& data, const RecordStore& records,
                        const std::vector<int>& ids, const ParadoxOptions& options) {
    Plan plan;
    plan.codePage = data.codePage ? data.codePage : 1250;
    if (!isSupportedCodePage(plan.codePage))
        throw ParadoxError(dbPath, "code page " + std::to_string(plan.codePage) + " is not supported");
    // The language driver: the one asked for when it belongs to the code page (or is the byte
    // order, which serves any), else the one the code page has.
    const LanguageDriver* driver =
        options.sortOrder >= 0 ? findLanguageDriver(options.sortOrder, {}, plan.codePage) : nullptr;
    if (!driver || (driver->codePage != plan.codePage && driver->collation))
        driver = &languageDriverForCodePage(plan.codePage);
    plan.sortOrder = driver->sortOrder;

    const size_t nf = data.fields.size();
    if (nf < 1 || nf > 255) throw ParadoxError(dbPath, "a table needs 1 to 255 fields");
    if (data.keyFieldCount < 0 || size_t(data.keyFieldCount) > nf)
        throw ParadoxError(dbPath, "impossible key field count");
    const size_t repeated = firstRepeatedName(data.fields);
    bool level4 = true;
    std::vector<std::string> names;
    for (size_t i = 0; i < nf; ++i) {
        const FieldDef& fd = data.fields[i];
        int w = fieldWidth(fd);
        if (w < 0)
            throw ParadoxError(dbPath,
                               "field \"" + fd.name + "\" has an impossible size " + std::to_string(fd.size));
        if (fd.name.empty() || charLength(fd.name) > 25)
            throw ParadoxError(dbPath, "field name \"" + fd.name + "\" must have 1 to 25 characters");
        if (i == repeated) throw ParadoxError(dbPath, "field \"" + fd.name + "\" is defined twice");
        if (int(i) < data.keyFieldCount && isBlobType(fd.type))
            throw ParadoxError(dbPath, "memo field \"" + fd.name + "\" cannot be part of the key");
        plan.widths.push_back(w);
        plan.recordSize += w;
        level4 = level4 && isLevel4Type(fd.type);
        plan.hasBlobFields = plan.hasBlobFields || isBlobType(fd.type);
        names.push_back(encodeText(fd.name, plan.codePage));
    }
    int level = options.level ? options.level : (level4 ? 4 : 5);
    if (level == 4 && !level4) throw ParadoxError(dbPath, "the field types need table level 5");
    if (level != 4 && level != 5 && level != 7)
        throw ParadoxError(dbPath, "table level " + std::to_string(level) + " cannot be written");
    if (data.encrypted) {
        plan.encryption = paradoxPasswordChecksum(options.password);
        if (plan.encryption == 0) throw ParadoxError(dbPath, "an encrypted table needs a session password");
    }

    // Records in key order; records that are in it already are not sorted.
    const size_t nr = ids.size();
    std::vector<int> order;
    const std::vector<int>* rows = &ids;
    if (data.keyFieldCount > 0) {
        const TextCollation& keyOrder = collationOf(driver, plan.codePage);
        auto compare = [&](int a, int b) {
            for (int i = 0; i < data.keyFieldCount; ++i)
                if (int c = compareParadoxRefs(records.ref(a, size_t(i)), records.ref(b, size_t(i)),
                                               data.fields[size_t(i)].type, keyOrder))
                    return c;
            return 0;
        };
        auto less = [&](int a, int b) { return compare(a, b) < 0; };
        // Records in strictly rising key order (the usual case) need neither sorting nor the search
        // for a repeated key; the first pair out of that order leaves both to the steps below.
        size_t rising = 1;
        while (rising < nr && compare(ids[rising - 1], ids[rising]) < 0) ++rising;
        size_t checkFrom = rising; // pairs before it are known to differ
        auto repeatedKey = [&](int id) {
            size_t at = size_t(std::find(ids.begin(), ids.end(), id) - ids.begin());
            return ParadoxError(dbPath,
                                "two records have the same key (record " + std::to_string(at + 1) + ")");
        };
        if (rising < nr && !std::is_sorted(ids.begin() + std::ptrdiff_t(rising - 1), ids.end(), less)) {
            // The sort sees each record's key values decoded once, not at every comparison; it
            // orders positions in `ids` as it would order the ids themselves.
            const size_t kc = size_t(data.keyFieldCount);
            std::vector<ValueRef> keys(nr * kc);
            for (size_t r = 0; r < nr; ++r)
                for (size_t i = 0; i < kc; ++i) keys[r * kc + i] = records.ref(ids[r], i);
            auto compareAt = [&](uint32_t a, uint32_t b) {
                for (size_t i = 0; i < kc; ++i)
                    if (int c = compareParadoxRefs(keys[a * kc + i], keys[b * kc + i], data.fields[i].type,
                                                   keyOrder))
                        return c;
                return 0;
            };
            std::vector<uint32_t> pos(nr);
            std::iota(pos.begin(), pos.end(), 0u);
            std::stable_sort(pos.begin(), pos.end(),
                             [&](uint32_t a, uint32_t b) { return compareAt(a, b) < 0; });
            order.resize(nr);
            for (size_t r = 0; r < nr; ++r) order[r] = ids[pos[r]];
            rows = &order;
            for (size_t i = 1; i < nr; ++i)
                if (compareAt(pos[i - 1], pos[i]) == 0) throw repeatedKey(order[i]);
            checkFrom = nr;
        }
        for (size_t i = checkFrom; i < nr; ++i)
            if (compare(ids[i - 1], ids[i]) == 0) throw repeatedKey(ids[i]);
    }

    // Block size: the smallest that holds a record, keeps block numbers in 16 bits and takes a key
    // at most three times (so that every index block holds at least three entries). Records or
    // keys too long for the 4 KB blocks of levels 4 and 5 make a level-7 table with larger blocks.
    size_t keySize = 0;
    for (int i = 0; i < data.keyFieldCount; ++i) keySize += size_t(plan.widths[size_t(i)]);
    auto fits = [&](size_t bs) {
        if (size_t(plan.recordSize) + kBlockHeader > bs || 3 * keySize > bs) return false;
        size_t per = (bs - kBlockHeader) / size_t(plan.recordSize);
        return (nr + per - 1) / per <= 0xFFFF;
    };
    auto choose = [&](std::initializer_list<int> sizes) {
        for (int m : sizes)
            if (fits(size_t(m) * 0x400)) return m * 0x400;
        return 0;
    };
    plan.blockSize = level == 7 ? choose({2, 4, 8, 16, 32}) : choose({2, 4});
    if (!plan.blockSize && !options.level) {
        level = 7;
        plan.blockSize = choose({16, 32});
    }
    if (!plan.blockSize)
        throw ParadoxError(dbPath, "the records are too long or too many for a Paradox table");
    plan.versionId = level == 4 ? 0x09 : (level == 5 ? 0x0B : 0x0C);
    plan.tableNameLen = level == 7 ? 261 : 79;

    // The blob file, filled as the records are encoded.
    std::vector<uint8_t> mb;
    int autoInc = 0;
    auto startBlobs = [&] {
        autoInc = 0;
        mb.clear();
        if (!plan.hasBlobFields) return;
        mb.assign(kMbChunk, 0);
        putU16(mb.data() + 1, 1);
        putU16(mb.data() + 3, 1);
        putU16(mb.data() + 0x0B, 0x1000);
        putU16(mb.data() + 0x0D, 0x1000);
        mb[0x10] = 0x10;
        putU16(mb.data() + 0x11, 0x40);
        putU16(mb.data() + 0x13, 0x800);
    };
    // One record's bytes; memos and blobs longer than their leader go to the blob file.
    std::vector<ValueRef> refs(nf);
    auto encodeRecord = [&](uint8_t* dst, int id, size_t position) {
        std::fill(refs.begin(), refs.end(), ValueRef{});
        records.forEach(id, [&](size_t i, const ValueRef& v) {
            if (i < nf) refs[i] = v;
        });
        for (size_t i = 0; i < nf; ++i) {
            const FieldDef& fd = data.fields[i];
            const ValueRef& ref = refs[i];
            int w = plan.widths[i];
            if (!isBlobType(fd.type)) {
                try {
                    std::string_view kept;
                    if (fd.type == FieldType::Bcd && ref.kind == ValueRef::Kind::Double &&
                        !data.bcdDigits.empty())
                        if (auto at = data.bcdDigits.find({id, int(i)}); at != data.bcdDigits.end())
                            kept = at->second;
                    encodeValue(dst, fd, w, ref, plan.codePage, kept);
                } catch (const std::range_error& e) {
                    throw ParadoxError(dbPath, std::string(e.what()) + " (record " +
                                                   std::to_string(position + 1) + ")");
                }
                if (fd.type == FieldType::AutoInc && ref.kind == ValueRef::Kind::Int)
                    autoInc = int(std::max<int64_t>(autoInc, ref.i));
            } else if (!ref.isNull()) {
                Value v = ref.value();
                std::string bytes;
                if (auto s = std::get_if<std::string>(&v))
                    bytes = fd.type == FieldType::Memo ? encodeText(*s, plan.codePage) : *s;
                else if (auto b = std::get_if<Bytes>(&v))
                    bytes.assign(b->begin(), b->end());
                if (fd.type == FieldType::Graphic && !bytes.empty()) bytes = withGraphicHeader(bytes);
                size_t leader = size_t(fd.size);
                if (!bytes.empty()) {
                    std::memcpy(dst, bytes.data(), std::min(leader, bytes.size()));
                    uint32_t offset = 0;
                    if (bytes.size() > leader) {
                        size_t chunks = (bytes.size() + 9 + kMbChunk - 1) / kMbChunk;
                        if (chunks > 0xFFFF || mb.size() + chunks * kMbChunk > 0xFFFFF000u)
                            throw ParadoxError(dbPath, "a memo or the memo file is too large");
                        offset = uint32_t(mb.size()) | 0xFF;
                        size_t at = mb.size();
                        mb.resize(at + chunks * kMbChunk, 0);
                        mb[at] = 2;
                        putU16(mb.data() + at + 1, uint32_t(chunks));
                        putU32(mb.data() + at + 3, uint32_t(bytes.size()));
                        putU16(mb.data() + at + 7, 1);
                        std::memcpy(mb.data() + at + 9, bytes.data(), bytes.size());
                    }
                    putU32(dst + leader, offset);
                    putU32(dst + leader + 4, uint32_t(bytes.size()));
                    putU16(dst + leader + 8, offset ? 1 : 0);
                }
            }
            dst += w;
        }
    };

    const size_t perBlock = (size_t(plan.blockSize) - kBlockHeader) / size_t(plan.recordSize);
    const size_t fileBlocks = (nr + perBlock - 1) / perBlock;
    const bool keyed = data.keyFieldCount > 0;
    std::string tableName = encodeText(std::filesystem::path(dbPath).filename().string(), plan.codePage);
    if (tableName.size() >= size_t(plan.tableNameLen)) tableName.resize(size_t(plan.tableNameLen) - 1);
    const char* sortName = driver->id;

    std::vector<uint8_t> tail; // field list onwards, from 0x78
    size_t sumNames = 0;
    for (size_t i = 0; i < nf; ++i) {
        const FieldDef& fd = data.fields[i];
        int stored = (fd.type == FieldType::Bcd) ? fd.size : plan.widths[i];
        tail.push_back(typeCode(fd.type));
        tail.push_back(uint8_t(stored));
    }
    auto push32 = [&](std::vector<uint8_t>& v, uint32_t x) {
        uint8_t b[4];
        putU32(b, x);
        v.insert(v.end(), b, b + 4);
    };
    push32(tail, kFakeBase + 0x78 + uint32_t(nf) * 6 + 4);
    uint32_t namesAt = kFakeBase + 0x78 + uint32_t(nf) * 6 + 4 + uint32_t(plan.tableNameLen);
    for (size_t i = 0; i < nf; ++i) {
        push32(tail, namesAt + uint32_t(sumNames));
        sumNames += names[i].size() + 1;
    }
    tail.insert(tail.end(), tableName.begin(), tableName.end());
    tail.resize(tail.size() + size_t(plan.tableNameLen) - tableName.size(), 0);
    for (const std::string& n : names) {
        tail.insert(tail.end(), n.begin(), n.end());
        tail.push_back(0);
    }
    for (size_t i = 0; i < nf; ++i) {
        tail.push_back(uint8_t(i + 1));
        tail.push_back(uint8_t((i + 1) >> 8));
    }
    tail.insert(tail.end(), sortName, sortName + std::strlen(sortName));
    tail.push_back(0);

    size_t contentEnd = 0x78 + tail.size();
    size_t headerSize = std::max<size_t>(0x800, (contentEnd + 0x7FF) & ~size_t(0x7FF));
    if (headerSize > 0xF800) throw ParadoxError(dbPath, "the field names do not fit a table header");
    // Fills the header's `headerSize` bytes, which hold zeros.
    auto makeHeader = [&](uint8_t* h, int autoIncrement) {
        putU16(h + oRecordSize, uint32_t(plan.recordSize));
        putU16(h + oHeaderSize, uint32_t(headerSize));
        h[oFileType] = keyed ? 0 : 2;
        h[oMaxTableSize] = uint8_t(plan.blockSize / 0x400);
        putU32(h + oNumRecords, uint32_t(nr));
        putU16(h + oNextBlock, uint32_t(fileBlocks));
        putU16(h + oFileBlocks, uint32_t(fileBlocks));
        putU16(h + oFirstBlock, fileBlocks ? 1 : 0);
        putU16(h + oLastBlock, uint32_t(fileBlocks));
        if (keyed) putU32(h + oPrimaryIndexWorkspace, kFakeBase - 0x100);
        putU16(h + oNumFields, uint32_t(nf));
        putU16(h + oKeyFields, uint32_t(data.keyFieldCount));
        putU32(h + oEncryption1, kEncryptionMoved);
        h[oSortOrder] = uint8_t(plan.sortOrder);
        h[oChangeCount1] = 2;
        h[oChangeCount2] = 1;
        putU32(h + oTableNamePtrPtr, kFakeBase + 0x78 + uint32_t(nf) * 2);
        putU32(h + oFieldInfoPtr, kFakeBase + 0x78);
        h[oFileVersion] = uint8_t(plan.versionId);
        putU16(h + oMaxBlocks, uint32_t(fileBlocks));
        h[oUnknown3E] = 0x1F;
        h[oUnknown3E + 1] = 0x0F;
        putU32(h + oAutoInc, uint32_t(autoIncrement));
        putU16(h + oRealHeaderSize, uint32_t(contentEnd));
        h[oUnknown56] = 0x20;
        putU16(h + oFileVerId3, 0x0100 | uint32_t(plan.versionId));
        putU16(h + oFileVerId4, 0x0100 | uint32_t(plan.versionId));
        putU32(h + oEncryption2, plan.encryption);
        putU32(h + oFileUpdateTime, uint32_t(std::time(nullptr)));
        putU16(h + oHiFieldId, uint32_t(nf + 1));
        putU16(h + oHiFieldIdInfo, uint32_t(0x20 + nf * 6 + 4 + size_t(plan.tableNameLen) + sumNames));
        putU16(h + oDosCodePage, uint32_t(plan.codePage));
        h[oUnknown6C] = 1;
        h[oUnknown6C + 1] = 1;
        putU16(h + oUnknown6E,
               uint32_t(0x18 + nf * 8 + 4 + size_t(plan.tableNameLen) + sumNames + std::strlen(sortName)));
        std::memcpy(h + 0x78, tail.data(), tail.size());
    };

    // Data blocks, packed and chained in order, encoded straight into the bytes of the .DB.
    std::vector<uint8_t> firstKeys(keyed ? fileBlocks * keySize : 0); // first key of every data block
    std::vector<int> blockRows(fileBlocks);
    auto makeDb = [&](std::vector<uint8_t>& db) {
        startBlobs();
        db.clear();
        db.reserve(size_t(headerSize) + fileBlocks * size_t(plan.blockSize));
        db.resize(size_t(headerSize)); // the header follows once the blocks are made
        for (size_t b = 0; b < fileBlocks; ++b) {
            size_t at = db.size();
            db.resize(at + size_t(plan.blockSize), 0);
            uint8_t* blk = db.data() + at;
            size_t first = b * perBlock, n = std::min(perBlock, nr - first);
            putU16(blk, b + 1 < fileBlocks ? uint32_t(b + 2) : 0);
            putU16(blk + 2, b > 0 ? uint32_t(b) : 0);
            putU16(blk + 4, uint32_t(int((n - 1) * size_t(plan.recordSize))));
            for (size_t r = 0; r < n; ++r)
                encodeRecord(blk + kBlockHeader + r * size_t(plan.recordSize), (*rows)[first + r], first + r);
            if (keyed) std::memcpy(firstKeys.data() + b * keySize, blk + kBlockHeader, keySize);
            blockRows[b] = int(n);
            if (plan.encryption)
                encryptDbBlock(blk, size_t(plan.blockSize), plan.encryption, uint32_t(b + 1));
        }
        makeHeader(db.data(), autoInc);
    };

    // .PX: one level-1 entry per data block, upper levels until one block holds the root.
    std::vector<uint8_t> px;
    auto makeIndex = [&] {
        if (keyed) {
            size_t entrySize = keySize + 6;
            // Blocks per level from the leaves up; the root gets block 1, each level below follows,
            // the leaves come last, and all blocks form one chain in that order.
            const size_t bs = size_t(plan.blockSize);
            const size_t perBlock = (bs - kBlockHeader) / entrySize;
            std::vector<size_t> levelBlocks{std::max<size_t>(1, (fileBlocks + perBlock - 1) / perBlock)};
            while (levelBlocks.back() > 1)
                levelBlocks.push_back((levelBlocks.back() + perBlock - 1) / perBlock);
            const int levels = int(levelBlocks.size());
            std::vector<int> firstNumber(levelBlocks.size());
            int next = 1;
            for (int lv = levels - 1; lv >= 0; --lv) {
                firstNumber[size_t(lv)] = next;
                next += int(levelBlocks[size_t(lv)]);
            }

            std::vector<std::vector<uint8_t>> levelData(levelBlocks.size());
            std::vector<uint8_t> entries(fileBlocks * entrySize, 0); // level 1: one entry per data block
            std::vector<uint32_t> counts(blockRows.begin(), blockRows.end());
            for (size_t b = 0; b < fileBlocks; ++b) {
                uint8_t* e = entries.data() + b * entrySize;
                std::memcpy(e, firstKeys.data() + b * keySize, keySize);
                putShortFlipped(e + keySize, uint32_t(b + 1));
                putShortFlipped(e + keySize + 2, uint32_t(blockRows[b]));
                putShortFlipped(e + keySize + 4, 0);
            }
            size_t entryCount = fileBlocks, totalEntries = 0;
            for (int lv = 0; lv < levels; ++lv) {
                totalEntries += entryCount;
                if (entryCount == 0) { // an empty keyed table still has an empty root block
                    levelData[0].assign(bs, 0);
                    putU16(levelData[0].data() + 4, uint32_t(-int(entrySize)));
                    break;
                }
                Blocks packed = packBlocks(entries, entrySize, entryCount, bs, firstNumber[size_t(lv)]);
                levelData[size_t(lv)] = std::move(packed.data);
                if (lv + 1 == levels) break;
                size_t made = packed.rowCount.size();
                std::vector<uint8_t> up(made * entrySize, 0);
                std::vector<uint32_t> upCounts(made, 0);
                for (size_t b = 0; b < made; ++b) {
                    uint8_t* e = up.data() + b * entrySize;
                    std::memcpy(e, entries.data() + size_t(packed.firstRow[b]) * entrySize, keySize);
                    for (int k = 0; k < packed.rowCount[b]; ++k)
                        upCounts[b] += counts[size_t(packed.firstRow[b] + k)];
                    putShortFlipped(e + keySize, uint32_t(firstNumber[size_t(lv)] + int(b)));
                    putShortFlipped(e + keySize + 2, std::min<uint32_t>(upCounts[b], 0xFFFF));
                    putShortFlipped(e + keySize + 4, 0);
                }
                entries = std::move(up);
                counts = std::move(upCounts);
                entryCount = made;
            }
            std::vector<uint8_t> pxBlocks;
            for (int lv = levels - 1; lv >= 0; --lv)
                pxBlocks.insert(pxBlocks.end(), levelData[size_t(lv)].begin(), levelData[size_t(lv)].end());
            const size_t chained = pxBlocks.size() / bs;
            for (size_t b = 0; b < chained; ++b) {
                putU16(pxBlocks.data() + b * bs, b + 1 < chained ? uint32_t(b + 2) : 0);
                putU16(pxBlocks.data() + b * bs + 2, uint32_t(b));
            }
            const int root = 1;
            size_t pxFileBlocks = pxBlocks.size() / size_t(plan.blockSize);
            if (pxFileBlocks > 0xFFFF) throw ParadoxError(dbPath, "the primary index is too large");
            px.assign(0x800, 0);
            uint8_t* x = px.data();
            putU16(x + oRecordSize, uint32_t(entrySize));
            putU16(x + oHeaderSize, 0x800);
            x[oFileType] = 1;
            x[oMaxTableSize] = uint8_t(plan.blockSize / 0x400);
            putU32(x + oNumRecords, uint32_t(totalEntries));
            putU16(x + oNextBlock, uint32_t(pxFileBlocks));
            putU16(x + oFileBlocks, uint32_t(pxFileBlocks));
            putU16(x + oFirstBlock, 1);
            putU16(x + oLastBlock, uint32_t(pxFileBlocks));
            putU16(x + oIndexRoot, uint32_t(root));
            x[oIndexLevels] = uint8_t(levels);
            putU16(x + oNumFields, uint32_t(data.keyFieldCount));
            x[oSortOrder] = uint8_t(plan.sortOrder);
            x[oFileVersion] = uint8_t(plan.versionId);
            putU16(x + oMaxBlocks, uint32_t(pxFileBlocks));
            putU32(x + oFieldInfoPtr, kFakeBase + 0x58);
            size_t p = 0x58;
            for (int i = 0; i < data.keyFieldCount; ++i) {
                const FieldDef& fd = data.fields[size_t(i)];
                x[p++] = typeCode(fd.type);
                x[p++] = uint8_t(fd.type == FieldType::Bcd ? fd.size : plan.widths[size_t(i)]);
            }
            putU32(x + p, kFakeBase + uint32_t(p) + 4);
            p += 4;
            std::memcpy(x + p, tableName.data(), tableName.size());
            px.insert(px.end(), pxBlocks.begin(), pxBlocks.end());
        }
    };

    // An existing index or blob file is replaced under its own name, whatever its letter case.
    bool pxExists = false, mbExists = false;
    std::string pxPath = companionFile(dbPath, ".PX", &pxExists);
    std::string mbPath = companionFile(dbPath, ".MB", &mbExists);
    std::vector<uint8_t>& db = dbBuffer();
    struct GiveBack {
        std::vector<uint8_t>& v;
        ~GiveBack() {
            if (v.capacity() > kKeptBuffer) std::vector<uint8_t>().swap(v);
        }
    } giveBack{db};
    makeDb(db);
    makeIndex();
    if (plan.encryption && !mb.empty()) encryptMbData(mb.data(), mb.size(), plan.encryption);
    auto bytes = [](const std::vector<uint8_t>& v) {
        return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
    };
    // The index and blob file of the old table go when the new one has none; a file that neither
    // exists nor is written is left out of the group, which would only look for it once more.
    std::vector<FileReplacement> files{{dbPath, bytes(db)}};
    if (keyed)
        files.push_back({pxPath, bytes(px)});
    else if (pxExists)
        files.push_back({pxPath, std::nullopt});
    if (plan.hasBlobFields)
        files.push_back({mbPath, bytes(mb)});
    else if (mbExists)
        files.push_back({mbPath, std::nullopt});
    // FileError names the table and the system's reason.
    replaceFileGroup(files, FileKind::Table);
}

} // namespace ruxa
