// Paradox reader and writer: cross-checks with pxlib in both directions, memos, encryption, the
// primary index, key order, and damaged files.

#include "fixtures/paradox_level3.h"
#include "platform/paradox/language_drivers.h"
#include "platform/paradox/paradox.h"
#include "platform/text.h"

#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

// pxlib keeps the buffers of a read primary index after the document is deleted; under the leak
// checker of the sanitizer build those are its own, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpx.so\n";
}

namespace fs = std::filesystem;
using namespace ruxa;

namespace {

class Paradox : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ruxa_paradox_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

std::vector<uint8_t> slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
void spill(const std::string& p, const std::vector<uint8_t>& d) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(d.data()), std::streamsize(d.size()));
}

const char* kCzech = "Žluťoučký kůň úpěl ďábelské ódy";

// ---- pxlib helpers ------------------------------------------------------------------------------

void quiet(pxdoc_t*, int, const char*, void*) {}

struct PxField {
    const char* name;
    char type;
    int len;
    int dc = 0;
};

// Offsets of fields in a pxlib record.
std::vector<int> offsetsOf(const std::vector<PxField>& f) {
    std::vector<int> o;
    int at = 0;
    for (const auto& x : f) {
        o.push_back(at);
        at += x.len;
    }
    return o;
}

pxdoc_t* pxCreate(const std::string& file, const std::vector<PxField>& fields, int keys,
                  const char* password) {
    pxdoc_t* p = PX_new2(quiet, nullptr, nullptr, nullptr);
    pxfield_t* pf = static_cast<pxfield_t*>(p->malloc(p, sizeof(pxfield_t) * fields.size(), "fields"));
    for (size_t i = 0; i < fields.size(); ++i) {
        pf[i].px_fname = PX_strdup(p, fields[i].name);
        pf[i].px_ftype = fields[i].type;
        pf[i].px_flen = fields[i].len;
        pf[i].px_fdc = fields[i].dc;
    }
    EXPECT_EQ(0, PX_create_file(p, pf, int(fields.size()), file.c_str(),
                                keys ? pxfFileTypIndexDB : pxfFileTypNonIndexDB));
    if (keys) PX_set_value(p, "numprimkeys", float(keys));
    PX_set_value(p, "codepage", 1250);
    PX_set_parameter(p, "inputencoding", "UTF-8");
    PX_set_parameter(p, "targetencoding", "CP1250");
    if (password) PX_set_parameter(p, "password", password);
    return p;
}

pxdoc_t* pxOpen(const std::string& file) {
    pxdoc_t* p = PX_new2(quiet, nullptr, nullptr, nullptr);
    if (PX_open_file(p, file.c_str()) < 0) {
        PX_delete(p);
        return nullptr;
    }
    PX_set_parameter(p, "targetencoding", "UTF-8");
    return p;
}

// The table of every simple field type both sides handle, with rows that include blanks.
const std::vector<PxField> kAllTypes = {
    {"NAZEV", pxfAlpha, 40},   {"POCET", pxfShort, 2},    {"KOD", pxfLong, 4},
    {"PLOCHA", pxfNumber, 8},  {"CENA", pxfCurrency, 8},  {"DATUM", pxfDate, 4},
    {"PLATNY", pxfLogical, 1}, {"CAS", pxfTime, 4},       {"OKAMZIK", pxfTimestamp, 8},
    {"PORADI", pxfAutoInc, 4}, {"CASTKA", pxfBCD, 17, 2}, {"BAJTY", pxfBytes, 3},
};

TableData allTypesModel() {
    TableData t;
    t.fields = {{"NAZEV", FieldType::Alpha, 40},      {"POCET", FieldType::Short, 0},
                {"KOD", FieldType::Long, 0},          {"PLOCHA", FieldType::Number, 0},
                {"CENA", FieldType::Currency, 0},     {"DATUM", FieldType::Date, 0},
                {"PLATNY", FieldType::Logical, 0},    {"CAS", FieldType::Time, 0},
                {"OKAMZIK", FieldType::Timestamp, 0}, {"PORADI", FieldType::AutoInc, 0},
                {"CASTKA", FieldType::Bcd, 2},        {"BAJTY", FieldType::Bytes, 3}};
    t.records = {
        {std::string(kCzech), int64_t(-7), int64_t(-100000), -1.25, 1234.5, int64_t(36525), true,
         int64_t(45296789), 36525.5, int64_t(1), 12.34, Bytes{1, 2, 3}},
        {std::string("B"), int64_t(32767), int64_t(2147483647), 0.0, -0.01, int64_t(1), false, int64_t(1),
         -1.75, int64_t(2), -5.5, Bytes{0xFF, 0, 7}},
        {Null{}, Null{}, Null{}, Null{}, Null{}, Null{}, Null{}, Null{}, Null{}, Null{}, Null{}, Null{}},
    };
    return t;
}

// Day number (ours) -> pxlib's date value: days since 1.1.4713 BC are what pxlib's helpers use, but
// the field stores days since 1.1.0001, the same value our reader converts.
constexpr int64_t kDateDelta = 693594;

void pxPutRow(pxdoc_t* p, const std::vector<PxField>& f, const Record& r) {
    std::vector<char> buf(size_t(PX_get_recordsize(p)), 0);
    std::vector<int> off = offsetsOf(f);
    for (size_t i = 0; i < f.size(); ++i) {
        const Value& v = r[i];
        if (isNull(v)) continue;
        char* d = buf.data() + off[i];
        switch (f[i].type) {
        case pxfAlpha:
            PX_put_data_alpha(p, d, f[i].len, const_cast<char*>(std::get<std::string>(v).c_str()));
            break;
        case pxfShort:
            PX_put_data_short(p, d, 2, short(std::get<int64_t>(v)));
            break;
        case pxfLong:
        case pxfAutoInc:
        case pxfTime:
            PX_put_data_long(p, d, 4, int(std::get<int64_t>(v)));
            break;
        case pxfDate:
            PX_put_data_long(p, d, 4, int(std::get<int64_t>(v) + kDateDelta));
            break;
        case pxfNumber:
        case pxfCurrency:
            PX_put_data_double(p, d, 8, std::get<double>(v));
            break;
        case pxfTimestamp:
            PX_put_data_double(p, d, 8, (std::get<double>(v) + double(kDateDelta)) * 86400000.0);
            break;
        case pxfLogical:
            PX_put_data_byte(p, d, 1, std::get<bool>(v) ? 1 : 0);
            break;
        case pxfBCD: {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f", std::get<double>(v));
            PX_put_data_bcd(p, d, f[i].dc, text);
            break;
        }
        case pxfBytes: {
            const Bytes& b = std::get<Bytes>(v);
            PX_put_data_bytes(p, d, f[i].len, reinterpret_cast<char*>(const_cast<uint8_t*>(b.data())));
            break;
        }
        }
    }
    ASSERT_GE(PX_put_record(p, buf.data()), 0);
}

// Reads record `n` with pxlib into our value model.
Record pxGetRow(pxdoc_t* p, const std::vector<PxField>& f, int n) {
    std::vector<char> buf(size_t(PX_get_recordsize(p)), 0);
    EXPECT_NE(nullptr, PX_get_record(p, n, buf.data()));
    std::vector<int> off = offsetsOf(f);
    Record r;
    for (size_t i = 0; i < f.size(); ++i) {
        char* d = buf.data() + off[i];
        Value v;
        switch (f[i].type) {
        case pxfAlpha: {
            char* s = nullptr;
            if (PX_get_data_alpha(p, d, f[i].len, &s) > 0 && s) {
                v = std::string(s);
                p->free(p, s);
            }
            break;
        }
        case pxfShort: {
            short x;
            if (PX_get_data_short(p, d, 2, &x) > 0) v = int64_t(x);
            break;
        }
        case pxfLong:
        case pxfAutoInc:
        case pxfTime: {
            long x;
            if (PX_get_data_long(p, d, 4, &x) > 0) v = int64_t(x);
            break;
        }
        case pxfDate: {
            long x;
            if (PX_get_data_long(p, d, 4, &x) > 0) v = int64_t(x) - kDateDelta;
            break;
        }
        case pxfNumber:
        case pxfCurrency: {
            double x;
            if (PX_get_data_double(p, d, 8, &x) > 0) v = x;
            break;
        }
        case pxfTimestamp: {
            double x;
            if (PX_get_data_double(p, d, 8, &x) > 0) v = x / 86400000.0 - double(kDateDelta);
            break;
        }
        case pxfLogical: {
            char x;
            if (PX_get_data_byte(p, d, 1, &x) > 0) v = x != 0;
            break;
        }
        case pxfBCD: {
            char* s = nullptr;
            if (PX_get_data_bcd(p, reinterpret_cast<unsigned char*>(d), f[i].dc, &s) > 0 && s) {
                v = std::strtod(s, nullptr);
                p->free(p, s);
            }
            break;
        }
        case pxfBytes: {
            char* s = nullptr;
            if (PX_get_data_bytes(p, d, f[i].len, &s) > 0 && s) {
                v = Bytes(s, s + f[i].len);
                p->free(p, s);
            }
            break;
        }
        }
        r.push_back(v);
    }
    return r;
}

void expectSameRecord(const Record& want, const Record& got, const std::vector<FieldDef>& fields,
                      size_t row) {
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(row) + " field " + fields[i].name);
        if (auto w = std::get_if<double>(&want[i]); w && std::holds_alternative<double>(got[i]))
            EXPECT_NEAR(*w, std::get<double>(got[i]), 1e-6);
        else
            EXPECT_EQ(want[i], got[i]);
    }
}

} // namespace

// ---- cross-checks with pxlib ----------------------------------------------------------------------

TEST_F(Paradox, ReadsEveryFieldTypeThatPxlibWrites) {
    TableData want = allTypesModel();
    for (const char* password : {static_cast<const char*>(nullptr), "Qz"}) {
        SCOPED_TRACE(password ? "encrypted" : "plain");
        std::string file = path(password ? "SIFRA.DB" : "TYPY.DB");
        pxdoc_t* p = pxCreate(file, kAllTypes, 0, password);
        for (const Record& r : want.records) pxPutRow(p, kAllTypes, r);
        PX_close(p);
        PX_delete(p);

        TableData got = readParadoxTable(file);
        EXPECT_EQ(password != nullptr, got.encrypted);
        EXPECT_EQ(1250, got.codePage);
        ASSERT_EQ(want.fields.size(), got.fields.size());
        for (size_t i = 0; i < want.fields.size(); ++i) {
            EXPECT_EQ(want.fields[i].name, got.fields[i].name);
            EXPECT_EQ(want.fields[i].type, got.fields[i].type);
            EXPECT_EQ(want.fields[i].size, got.fields[i].size);
        }
        ASSERT_EQ(want.records.size(), got.records.size());
        for (size_t r = 0; r < want.records.size(); ++r)
            expectSameRecord(want.records[r], got.records[r], want.fields, r);
        if (password) {
            ParadoxOptions wrong;
            wrong.password = "Qx";
            EXPECT_THROW(readParadoxTable(file, wrong), ParadoxError);
        }
    }
}

TEST_F(Paradox, PxlibReadsWhatWeWrite) {
    TableData data = allTypesModel();
    for (int variant = 0; variant < 3; ++variant) {
        bool encrypted = variant == 1;
        ParadoxOptions options;
        options.level = variant == 2 ? 7 : 0;
        SCOPED_TRACE(variant);
        data.encrypted = encrypted;
        std::string file = path(encrypted ? "SIFRA.DB" : "TYPY.DB");
        writeParadoxTable(file, data, options);
        EXPECT_EQ(variant == 2 ? 7 : 5, readParadoxInfo(file).schema.fileVersion);
        pxdoc_t* p = pxOpen(file);
        ASSERT_NE(nullptr, p);
        ASSERT_EQ(int(data.records.size()), PX_get_num_records(p));
        ASSERT_EQ(int(data.fields.size()), PX_get_num_fields(p));
        EXPECT_EQ(encrypted ? paradoxPasswordChecksum("Qz") : 0u, uint32_t(p->px_head->px_encryption));
        EXPECT_EQ(1250, p->px_head->px_doscodepage);
        for (int n = 0; n < int(data.records.size()); ++n) {
            Record got = pxGetRow(p, kAllTypes, n);
            Record want = data.records[size_t(n)];
            // pxlib does not recognise blank numbers; our blanks are checked by our reader instead.
            for (size_t i = 0; i < want.size(); ++i)
                if (isNull(want[i])) got[i] = Null{};
            expectSameRecord(want, got, data.fields, size_t(n));
        }
        EXPECT_EQ(data.records, readParadoxTable(file).records);
        PX_close(p);
        PX_delete(p);
    }
}

TEST_F(Paradox, RecordsOrKeysTooLongForFourKilobyteBlocksMakeALevelSevenTable) {
    struct Case {
        int textFields; // A255 fields after the Long key
        int keyFields;  // the key: the Long and keyFields - 1 of the texts
        int level, blockSize;
    };
    const std::vector<Case> cases = {
        {15, 1, 5, 4096},  // 3829 bytes: still a level-5 table
        {20, 1, 7, 16384}, // 5104 bytes
        {60, 1, 7, 16384}, // 15304 bytes
        {9, 4, 5, 4096},   // a key of 769 bytes is too long for 2 KB blocks
        {9, 7, 7, 16384},  // and one of 1534 bytes for 4 KB blocks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textFields * 100 + c.keyFields);
        TableData data;
        data.fields = {{"ID", FieldType::Long, 0}};
        std::vector<PxField> pf = {{"ID", pxfLong, 4}};
        std::vector<std::string> names;
        for (int i = 0; i < c.textFields; ++i) names.push_back("T" + std::to_string(i));
        for (int i = 0; i < c.textFields; ++i) {
            data.fields.push_back({names[size_t(i)], FieldType::Alpha, 255});
            pf.push_back({names[size_t(i)].c_str(), pxfAlpha, 255});
        }
        data.keyFieldCount = c.keyFields;
        for (int r = 0; r < 40; ++r) {
            Record rec{int64_t(40 - r)};
            for (int i = 0; i < c.textFields; ++i) rec.push_back(std::string(kCzech) + std::to_string(i));
            data.records.push_back(rec);
        }
        std::string file = path("PS.DB");
        writeParadoxTable(file, data);
        ParadoxInfo info = readParadoxInfo(file);
        EXPECT_EQ(c.level, info.schema.fileVersion);
        EXPECT_EQ(c.blockSize, info.blockSize);
        TableData got = readParadoxTable(file);
        ASSERT_EQ(40u, got.records.size());
        EXPECT_EQ(int64_t(1), std::get<int64_t>(got.records[0][0]));
        std::vector<FieldDef> keys(data.fields.begin(), data.fields.begin() + c.keyFields);
        EXPECT_FALSE(readParadoxIndex(path("PS.PX"), keys, 1250).entries.empty());
        pxdoc_t* p = pxOpen(file);
        ASSERT_NE(nullptr, p);
        ASSERT_EQ(40, PX_get_num_records(p));
        expectSameRecord(got.records[39], pxGetRow(p, pf, 39), data.fields, 39);
        PX_close(p);
        PX_delete(p);
    }
}

TEST_F(Paradox, ReadsLevelThreeAndFourTablesInCodePage852) {
    // A level-4 table of code page 852 as our writer makes it, and the same table rebuilt with the
    // level-3 header (no code page field: the sort order "czech" names code page 852).
    TableData data;
    data.codePage = 852;
    data.fields = {{"NAZEV", FieldType::Alpha, 40}, {"N", FieldType::Short, 0}, {"X", FieldType::Number, 0}};
    data.records = {{std::string(kCzech), int64_t(5), 2.5}, {Null{}, int64_t(-1), Null{}}};
    std::string file4 = path("DOS4.DB");
    writeParadoxTable(file4, data);
    ParadoxInfo info = readParadoxInfo(file4);
    EXPECT_EQ(4, info.schema.fileVersion);
    EXPECT_EQ(paradox_sort::Czech852, info.sortOrder);
    EXPECT_EQ(data.records, readParadoxTable(file4).records);

    std::string file3 = path("DOS3.DB");
    fs::copy_file(file4, file3);
    ruxa::testing::rewriteAsLevelThree(file3, paradox_sort::Czech852, true);
    TableData got = readParadoxTable(file3);
    EXPECT_EQ(3, got.fileVersion);
    EXPECT_EQ(852, got.codePage);
    EXPECT_EQ("NAZEV", got.fields[0].name);
    EXPECT_EQ(data.records, got.records);
}

TEST_F(Paradox, KeyedTableInKeyOrderWithAnIndexBothSidesRead) {
    // Enough records for a two-level index; input in reverse order with a composite key.
    TableData data;
    data.keyFieldCount = 2;
    data.fields = {
        {"ODD", FieldType::Long, 0}, {"PSK", FieldType::Alpha, 6}, {"PLOCHA", FieldType::Number, 0}};
    const int n = 30000;
    for (int i = n - 1; i >= 0; --i)
        data.records.push_back({int64_t(i / 3), std::string(1, char('a' + i % 3)) + "č", double(i) / 4});
    std::string file = path("TABULKA1.DB");
    writeParadoxTable(file, data);

    TableData got = readParadoxTable(file);
    EXPECT_EQ(2, got.keyFieldCount);
    ASSERT_EQ(size_t(n), got.records.size());
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(int64_t(i / 3), std::get<int64_t>(got.records[size_t(i)][0])) << i;
        ASSERT_EQ(double(i) / 4, std::get<double>(got.records[size_t(i)][2])) << i;
    }

    ParadoxInfo info = readParadoxInfo(file);
    EXPECT_EQ("anczech", info.sortOrderName);
    std::vector<FieldDef> keys(data.fields.begin(), data.fields.begin() + 2);
    ParadoxIndex index = readParadoxIndex(path("TABULKA1.PX"), keys, 1250);
    EXPECT_EQ(2, index.levels);
    int leafRecords = 0, leaves = 0, recordAt = 0;
    for (const auto& e : index.entries) {
        if (e.level != 1) continue;
        ++leaves;
        EXPECT_EQ(leaves, e.block);
        EXPECT_EQ(got.records[size_t(recordAt)][0], e.key[0]);
        EXPECT_EQ(got.records[size_t(recordAt)][1], e.key[1]);
        recordAt += e.count;
        leafRecords += e.count;
    }
    EXPECT_EQ(n, leafRecords);

    // pxlib takes the index and reads the same records through it.
    pxdoc_t* p = pxOpen(file);
    ASSERT_NE(nullptr, p);
    pxdoc_t* pi = pxOpen(path("TABULKA1.PX"));
    ASSERT_NE(nullptr, pi);
    ASSERT_EQ(0, PX_read_primary_index(pi));
    ASSERT_EQ(0, PX_add_primary_index(p, pi));
    int pxLeaves = 0, pxCount = 0;
    const pxpindex_t* entries = static_cast<const pxpindex_t*>(pi->px_data);
    for (int i = 0; i < pi->px_head->px_numrecords; ++i)
        if (entries[i].level == 1) {
            ++pxLeaves;
            pxCount += entries[i].numrecords;
        }
    EXPECT_EQ(leaves, pxLeaves);
    EXPECT_EQ(n, pxCount);
    std::vector<PxField> pf = {{"ODD", pxfLong, 4}, {"PSK", pxfAlpha, 6}, {"PLOCHA", pxfNumber, 8}};
    for (int i : {0, 1, 4999, n - 1})
        expectSameRecord(got.records[size_t(i)], pxGetRow(p, pf, i), data.fields, size_t(i));
    PX_close(p);
    PX_delete(p);
    PX_close(pi);
    PX_delete(pi);

    // An unkeyed rewrite removes the stale index.
    data.keyFieldCount = 0;
    writeParadoxTable(file, data);
    EXPECT_FALSE(fs::exists(path("TABULKA1.PX")));
}

TEST_F(Paradox, ReadsAKeyedTableAndIndexThatPxlibWrites) {
    std::vector<PxField> pf = {{"KOD", pxfShort, 2}, {"POPIS", pxfAlpha, 30}};
    std::string file = path("CISELNIK.DB");
    pxdoc_t* p = pxCreate(file, pf, 1, nullptr);
    for (int i = 0; i < 500; ++i) pxPutRow(p, pf, {int64_t(i), std::string("Položka ") + std::to_string(i)});
    pxdoc_t* pi = PX_new2(quiet, nullptr, nullptr, nullptr);
    ASSERT_EQ(0, PX_create_file(pi, nullptr, 0, path("CISELNIK.PX").c_str(), pxfFileTypPrimIndex));
    ASSERT_EQ(0, PX_write_primary_index(p, pi));
    PX_close(pi);
    PX_delete(pi);
    PX_close(p);
    PX_delete(p);

    TableData got = readParadoxTable(file);
    EXPECT_EQ(1, got.keyFieldCount);
    ASSERT_EQ(500u, got.records.size());
    EXPECT_EQ(Value(std::string("Položka 499")), got.records[499][1]);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(Value(int64_t(i)), got.records[size_t(i)][0]);
    // pxlib's own .PX holds no key fields (six-byte entries), so it is not a reference for ours.
}

// ---- memos, blobs, encryption, atomic rewrite -----------------------------------------------------

TEST_F(Paradox, MemosAndBlobsRoundTrip) {
    TableData data;
    data.fields = {{"ID", FieldType::Long, 0},
                   {"POZNAMKA", FieldType::Memo, 10},
                   {"DATA", FieldType::Blob, 0},
                   {"TEXT", FieldType::FormattedMemo, 1}};
    std::string longText;
    for (int i = 0; i < 900; ++i) longText += kCzech;
    Bytes big(10000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
    data.records = {
        {int64_t(1), std::string("krátká"), Bytes{1, 2, 3}, Bytes{'x'}},
        {int64_t(2), longText, big, Null{}},
        {int64_t(3), Null{}, Null{}, Bytes{'r', 't', 'f', '!'}},
    };
    for (bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        data.encrypted = encrypted;
        std::string file = path("POZN.DB");
        writeParadoxTable(file, data);
        EXPECT_TRUE(fs::exists(path("POZN.MB")));
        TableData got = readParadoxTable(file);
        ASSERT_EQ(data.records.size(), got.records.size());
        for (size_t r = 0; r < data.records.size(); ++r) EXPECT_EQ(data.records[r], got.records[r]) << r;
        ParadoxOptions noBlobs;
        noBlobs.readBlobs = false;
        EXPECT_TRUE(isNull(readParadoxTable(file, noBlobs).records[1][1]));
    }
}

TEST_F(Paradox, FailedRewriteLeavesTheOldTable) {
    TableData data;
    data.keyFieldCount = 1;
    data.fields = {{"KOD", FieldType::Alpha, 5}, {"N", FieldType::Short, 0}};
    data.records = {{std::string("A"), int64_t(1)}, {std::string("B"), int64_t(2)}};
    std::string file = path("STARA.DB");
    writeParadoxTable(file, data);
    TableData bad = data;
    bad.records.push_back({std::string("A"), int64_t(3)}); // duplicate key
    EXPECT_THROW(writeParadoxTable(file, bad), ParadoxError);
    TableData bad2 = data;
    bad2.fields[0].size = 300;
    EXPECT_THROW(writeParadoxTable(file, bad2), ParadoxError);
    TableData got = readParadoxTable(file);
    ASSERT_EQ(2u, got.records.size());
    EXPECT_EQ(Value(int64_t(2)), got.records[1][1]);
    EXPECT_TRUE(fs::exists(path("STARA.PX")));
}

// ---- key order ------------------------------------------------------------------------------------

TEST(ParadoxKeys, OrderAsTheEngineKeepsIt) {
    struct Case {
        Value a, b;
        FieldType type;
        int sortOrder;
        int expected;
    };
    const Case cases[] = {
        {Null{}, int64_t(-5), FieldType::Long, paradox_sort::AnsiCzech, -1},
        {int64_t(9), int64_t(10), FieldType::Long, paradox_sort::AnsiCzech, -1},
        {-2.5, -3.0, FieldType::Number, paradox_sort::AnsiCzech, 1},
        {false, true, FieldType::Logical, paradox_sort::AnsiCzech, -1},
        {std::string("cz"), std::string("ča"), FieldType::Alpha, paradox_sort::AnsiCzech, -1},
        {std::string("hz"), std::string("cha"), FieldType::Alpha, paradox_sort::AnsiCzech, -1},
        {std::string("B"), std::string("a"), FieldType::Alpha, paradox_sort::Ascii, -1},
        {std::string("abc"), std::string("abc"), FieldType::Alpha, paradox_sort::Ascii, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, compareParadoxValues(c.a, c.b, c.type, c.sortOrder));
        EXPECT_EQ(-c.expected, compareParadoxValues(c.b, c.a, c.type, c.sortOrder));
    }
}

// ---- damaged files --------------------------------------------------------------------------------

TEST_F(Paradox, DamagedFilesGiveAnErrorNamingTheFile) {
    TableData data;
    data.fields = {{"ID", FieldType::Long, 0}, {"POZNAMKA", FieldType::Memo, 5}};
    for (int i = 0; i < 200; ++i)
        data.records.push_back({int64_t(i), std::string(i % 50 == 0 ? 100 : 3, 'x')});
    std::string good = path("DOBRA.DB");
    writeParadoxTable(good, data);
    const std::vector<uint8_t> db = slurp(good), mb = slurp(path("DOBRA.MB"));
    auto u16 = [](std::vector<uint8_t>& d, size_t at, unsigned v) {
        d[at] = uint8_t(v);
        d[at + 1] = uint8_t(v >> 8);
    };

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>& db, std::vector<uint8_t>& mb)> damage;
        bool mbNamed = false;
    };
    const Case cases[] = {
        {"empty file", [](auto& d, auto&) { d.clear(); }},
        {"truncated header", [](auto& d, auto&) { d.resize(0x40); }},
        {"truncated in the header's field list", [](auto& d, auto&) { d.resize(0x100); }},
        {"truncated data block", [](auto& d, auto&) { d.resize(d.size() - 100); }},
        {"block count beyond the file", [&](auto& d, auto&) { u16(d, 0x0C, 0xFFFF); }},
        {"impossible record count",
         [](auto& d, auto&) {
             d[0x06] = 0xFF;
             d[0x07] = 0xFF;
             d[0x08] = 0xFF;
         }},
        {"first block zero with records", [&](auto& d, auto&) { u16(d, 0x0E, 0); }},
        {"block chain loop", [&](auto& d, auto&) { u16(d, 0x800, 1); }},
        {"next block out of range", [&](auto& d, auto&) { u16(d, 0x800, 999); }},
        {"impossible records in a block", [&](auto& d, auto&) { u16(d, 0x804, 0x7FF0); }},
        {"unknown field type", [](auto& d, auto&) { d[0x78] = 0x77; }},
        {"record size mismatch", [](auto& d, auto&) { d[0x00] ^= 1; }},
        {"block size code", [](auto& d, auto&) { d[0x05] = 0; }},
        {"header size beyond the file", [&](auto& d, auto&) { u16(d, 0x02, 0xF000); }},
        {"field names without end",
         [](auto& d, auto&) {
             for (size_t i = 0x78 + 4 * 2 + 4 + 8 + 79; i < 0x800; ++i) d[i] = 'x';
         }},
        {"missing memo file", [](auto&, auto& m) { m.clear(); }, true},
        {"memo file truncated", [](auto&, auto& m) { m.resize(5000); }, true},
        {"memo points to a wrong block type", [](auto&, auto& m) { m[0x1000] = 4; }, true},
        {"memo length differs", [](auto&, auto& m) { m[0x1003] ^= 0x40; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> d = db, m = mb;
        c.damage(d, m);
        std::string file = path("VADNA.DB");
        spill(file, d);
        fs::remove(path("VADNA.MB"));
        if (!m.empty()) spill(path("VADNA.MB"), m);
        try {
            readParadoxTable(file);
            ADD_FAILURE() << "no error";
        } catch (const ParadoxError& e) {
            std::string named = c.mbNamed ? "VADNA.MB" : "VADNA.DB";
            EXPECT_NE(std::string::npos, std::string(e.what()).find(named)) << e.what();
            EXPECT_NE(std::string::npos, e.path.find(named));
        }
    }
    EXPECT_THROW(readParadoxTable(path("CHYBI.DB")), ParadoxError);
}

// Inputs the fuzzer found once; each must give a clean error.
TEST(ParadoxFuzzCases, StoredBadFilesGiveErrors) {
    fs::path dir = RUXA_PARADOX_FIXTURES;
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".DB") continue;
        SCOPED_TRACE(entry.path().string());
        ++seen;
        try {
            readParadoxTable(entry.path().string());
        } catch (const ParadoxError&) {
        }
    }
    EXPECT_GT(seen, 0);
}

// ---- code pages, language drivers, graphics, blank BCD ----------------------------------------------

namespace {

// The characters of `sample` that code page `cp` holds.
std::string representable(const std::string& sample, int cp) {
    std::string out;
    for (char32_t c : toUtf32(sample)) {
        std::string u;
        appendUtf8(u, c);
        bool lossless = false;
        encodeText(u, cp, '?', &lossless);
        if (lossless) out += u;
    }
    return out;
}

} // namespace

TEST_F(Paradox, TablesInEveryCodePageReadBackAsWritten) {
    const std::string sample =
        "Žluťoučký kůň ÄÖÜäöüß Привет Ελλάδα ğışİ שלום ÆØÅæøå ÇçÑñ âêî สวัสดี ąęłż ﺑﻛﺍﺏﺕ °±¢£";
    for (int cp : {437, 737, 850,  852,  857,  860,  861,  862,  863,  864,  865,   866,  869,
                   874, 895, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 28591, 28592}) {
        SCOPED_TRACE(cp);
        std::string text = representable(sample, cp);
        std::u32string chars = toUtf32(text);
        ASSERT_GT(std::count_if(chars.begin(), chars.end(), [](char32_t c) { return c >= 0x80; }), 5) << text;
        TableData data;
        data.codePage = cp;
        data.keyFieldCount = 1;
        std::string name = charLeft(representable("Název Имя Όνομα", cp), 10);
        data.fields = {{"KOD", FieldType::Alpha, 120}, {name, FieldType::Memo, 8}};
        data.records = {{text, text + text}, {std::string("a"), Null{}}};
        std::string file = path("KP.DB");
        writeParadoxTable(file, data);
        TableData got = readParadoxTable(file);
        EXPECT_EQ(cp, got.codePage);
        EXPECT_EQ(name, got.fields[1].name);
        ASSERT_EQ(2u, got.records.size());
        std::vector<Record> want = data.records;
        if (compareParadoxKeys(want[0], want[1], got, readParadoxInfo(file).sortOrder) > 0)
            std::swap(want[0], want[1]);
        EXPECT_EQ(want, got.records);
    }
}

TEST_F(Paradox, LevelThreeHeadersTakeTheCodePageOfTheirLanguageDriver) {
    struct Case {
        int sortOrder;
        int codePage; // of the driver; 0 for an unknown byte
        const char* id;
    };
    const Case cases[] = {
        {0x00, 437, "ascii"},   {0xB7, 437, "intl"},      {0x54, 850, "intl850"},  {0x0D, 852, "czech"},
        {0x84, 852, "czechw"},  {0xE2, 895, "cskamen"},   {0x59, 895, "cskamenw"}, {0x5B, 28592, "il2czw"},
        {0x8F, 852, "polish"},  {0xC0, 866, "cyrr"},      {0x4A, 737, "grcp437"},  {0xC6, 857, "turk"},
        {0x7D, 862, "hebrew"},  {0xD0, 861, "iceland"},   {0xE6, 865, "nordan40"}, {0x82, 865, "nordan"},
        {0xF0, 437, "swedfin"}, {0xB1, 852, "hun852dc"},  {0xFC, 852, "slovene"},  {0xDC, 1250, "anczech"},
        {0xD5, 1254, "ANTURK"}, {0x0E, 1253, "angreek1"}, {0x01, 0, ""},           {0x77, 0, ""},
    };
    const std::string sample = "Žluťoučký Привет Ελλάδα ğış שלום ÆØÅ Ää";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sortOrder);
        int cp = c.codePage ? c.codePage : 852;
        TableData data;
        data.codePage = cp;
        data.fields = {{"NAZEV", FieldType::Alpha, 60}};
        data.records = {{representable(sample, cp)}};
        std::string file4 = path("T4.DB"), file3 = path("T3.DB");
        writeParadoxTable(file4, data);
        fs::copy_file(file4, file3, fs::copy_options::overwrite_existing);
        ruxa::testing::rewriteAsLevelThree(file3, c.sortOrder);
        ParadoxReadNotes notes;
        TableData got = readParadoxTable(file3, {}, &notes);
        EXPECT_EQ(3, got.fileVersion);
        EXPECT_EQ(cp, got.codePage);
        EXPECT_EQ(data.records, got.records);
        EXPECT_EQ(c.codePage == 0, notes.unknownSortOrder);
        ParadoxInfo info = readParadoxInfo(file3);
        EXPECT_EQ(c.id, std::string(info.driver ? info.driver->id : ""));
    }
    // An unknown byte takes the caller's fallback; a code page set for the table beats the header.
    TableData data;
    data.codePage = 1251;
    data.fields = {{"NAZEV", FieldType::Alpha, 20}};
    data.records = {{std::string("Привет")}};
    writeParadoxTable(path("T4.DB"), data);
    fs::copy_file(path("T4.DB"), path("T3.DB"), fs::copy_options::overwrite_existing);
    ruxa::testing::rewriteAsLevelThree(path("T3.DB"), 0x77);
    ParadoxOptions options;
    options.fallbackCodePage = 1251;
    EXPECT_EQ(data.records, readParadoxTable(path("T3.DB"), options).records);
    options.fallbackCodePage = 852;
    options.codePage = 1251;
    EXPECT_EQ(data.records, readParadoxTable(path("T3.DB"), options).records);
    EXPECT_EQ(1251, readParadoxInfo(path("T3.DB"), options).schema.codePage);
    // The sort-order name decides over the byte; a header's 867 is the Kamenický page.
    fs::copy_file(path("T4.DB"), path("T3.DB"), fs::copy_options::overwrite_existing);
    ruxa::testing::rewriteAsLevelThree(path("T3.DB"), 0x77, true);
    EXPECT_STREQ("ancyrr", readParadoxInfo(path("T3.DB")).driver->id);
    std::vector<uint8_t> db = slurp(path("T4.DB"));
    db[0x6A] = uint8_t(867 & 0xFF);
    db[0x6B] = uint8_t(867 >> 8);
    spill(path("T4.DB"), db);
    EXPECT_EQ(895, readParadoxInfo(path("T4.DB")).schema.codePage);
}

TEST_F(Paradox, KeysOfEachDriverInItsOwnOrder) {
    // The file order of keyed tables written for these drivers (the writer sorts as the reader
    // expects the engine to have sorted).
    struct Case {
        int codePage;
        int sortOrder;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {1250, paradox_sort::AnsiCzech, {"ca", "d", "hz", "cha", "i"}}, // ch after h
        {852, paradox_sort::Czech852, {"ca", "d", "hz", "cha", "i"}},
        {850, paradox_sort::Intl850, {"ca", "cha", "d", "hz", "i"}}, // c, h as two letters
        {1252, paradox_sort::AnsiIntl, {"ca", "cha", "d", "hz", "i"}},
        {852, paradox_sort::Ascii, {"b", "é", "á", "ž", "Č"}},  // cp852 bytes 62 82 A0 A7 AC
        {1250, paradox_sort::Ascii, {"b", "ž", "Č", "á", "é"}}, // cp1250 bytes 62 9E C8 E1 E9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.codePage) + "/" + std::to_string(c.sortOrder));
        TableData data;
        data.codePage = c.codePage;
        data.keyFieldCount = 1;
        data.fields = {{"KOD", FieldType::Alpha, 10}};
        for (auto it = c.order.rbegin(); it != c.order.rend(); ++it) data.records.push_back({*it});
        ParadoxOptions options;
        options.sortOrder = c.sortOrder;
        writeParadoxTable(path("K.DB"), data, options);
        EXPECT_EQ(c.sortOrder, readParadoxInfo(path("K.DB")).sortOrder);
        std::vector<std::string> got;
        for (const Record& r : readParadoxTable(path("K.DB")).records)
            got.push_back(std::get<std::string>(r[0]));
        EXPECT_EQ(c.order, got);
    }
}

TEST_F(Paradox, GraphicsCarryTheEngineHeaderInTheMemoFile) {
    Bytes image(3000);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 13 + 1);
    image[0] = 'B';
    image[1] = 'M';
    TableData data;
    data.fields = {
        {"ID", FieldType::Short, 0}, {"OBRAZ", FieldType::Graphic, 0}, {"DATA", FieldType::Blob, 0}};
    data.records = {{int64_t(1), image, image}, {int64_t(2), Null{}, Bytes{1, 2}}};
    writeParadoxTable(path("G.DB"), data);
    EXPECT_EQ(data.records, readParadoxTable(path("G.DB")).records);
    // In the memo file the graphic's block holds 01 00 00 01, the image length and the image; the
    // plain blob holds its bytes alone.
    std::vector<uint8_t> mb = slurp(path("G.MB"));
    auto find = [&](const std::vector<uint8_t>& needle) {
        return std::search(mb.begin(), mb.end(), needle.begin(), needle.end()) - mb.begin();
    };
    std::vector<uint8_t> header = {1, 0, 0, 1, uint8_t(3000 & 0xFF), uint8_t(3000 >> 8), 0, 0};
    std::vector<uint8_t> withHeader = header;
    withHeader.insert(withHeader.end(), image.begin(), image.begin() + 16);
    ptrdiff_t at = find(withHeader);
    ASSERT_LT(at, ptrdiff_t(mb.size()));
    EXPECT_EQ(3008u, uint32_t(mb[size_t(at) - 6] | (mb[size_t(at) - 5] << 8))); // the block's length field
    std::vector<uint8_t> start(image.begin(), image.begin() + 16);
    auto blob = std::search(mb.begin() + at + 8 + 16, mb.end(), start.begin(), start.end()); // the blob, bare
    ASSERT_NE(mb.end(), blob);
    EXPECT_NE(std::vector<uint8_t>(blob - 8, blob), header);

    // A blob block as the engine writes a graphic, turned into a graphic field by hand, reads as the
    // image; a graphic whose first bytes are no such header keeps them.
    Bytes engine(header.begin(), header.end());
    engine.insert(engine.end(), image.begin(), image.end());
    Bytes bare = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 7};
    TableData blobs;
    blobs.fields = {{"OBRAZ", FieldType::Blob, 0}};
    blobs.records = {{engine}, {bare}};
    writeParadoxTable(path("H.DB"), blobs);
    std::vector<uint8_t> db = slurp(path("H.DB"));
    ASSERT_EQ(0x0D, db[0x78]);
    db[0x78] = 0x10; // the field type: graphic
    spill(path("H.DB"), db);
    TableData got = readParadoxTable(path("H.DB"));
    ASSERT_EQ(FieldType::Graphic, got.fields[0].type);
    EXPECT_EQ(Value(image), got.records[0][0]);
    EXPECT_EQ(Value(bare), got.records[1][0]);
}

TEST_F(Paradox, BlankBcdIsNullWhateverItsDecimalsByte) {
    TableData data;
    data.fields = {{"ID", FieldType::Short, 0}, {"CASTKA", FieldType::Bcd, 2}};
    data.records = {{int64_t(1), Null{}}, {int64_t(2), -0.25}, {int64_t(3), 0.0}};
    writeParadoxTable(path("BCD.DB"), data);
    std::vector<uint8_t> db = slurp(path("BCD.DB"));
    const size_t first = 0x800 + 6 + 2; // the BCD of record 1: after the block header and the Short
    ASSERT_EQ(0, db[first]);
    db[first] = 0x02; // only the count of decimals, as the engine leaves a blank field
    db[first + 16] = 0x11;
    spill(path("BCD.DB"), db);
    TableData got = readParadoxTable(path("BCD.DB"));
    EXPECT_TRUE(isNull(got.records[0][1]));
    EXPECT_EQ(Value(-0.25), got.records[1][1]);
    EXPECT_EQ(Value(0.0), got.records[2][1]);
}

TEST_F(Paradox, AMissingMemoFileIsNamedAsTheTableSpellsIt) {
    TableData data;
    data.fields = {{"ID", FieldType::Long, 0}, {"POZNAMKA", FieldType::Memo, 5}};
    data.records = {{int64_t(1), std::string(50, 'x')}, {int64_t(2), std::string("ab")}};
    writeParadoxTable(path("mala.db"), data);
    ASSERT_TRUE(fs::exists(path("mala.mb")));
    fs::remove(path("mala.mb"));
    try {
        readParadoxTable(path("mala.db"));
        ADD_FAILURE() << "no error";
    } catch (const ParadoxError& e) {
        EXPECT_EQ(path("mala.mb"), e.path);
    }
    ParadoxReadNotes notes;
    TableData got = readParadoxTable(path("mala.db"), {}, &notes);
    EXPECT_EQ(path("mala.mb"), notes.missingBlobFile);
    EXPECT_EQ((std::vector<Record>{{int64_t(1), Null{}}, {int64_t(2), Null{}}}), got.records);
}
