// The tagged value encoding: integer widths, string tags, extended floats, reading old files.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "fixtures/temp_dir.h"
#include "framework/framework_classes.h"
#include "framework/model_file_format.h"
#include "framework/model_file_writer.h"

namespace ruxa {
namespace {

std::string hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string bytesOf(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

TEST(ModelFileFormat, IntegersTakeTheShortestTag) {
    struct Case {
        int32_t value;
        const char* bytes;
    } cases[] = {
        {0, "02 00"},
        {127, "02 7F"},
        {-128, "02 80"},
        {128, "03 80 00"},
        {-129, "03 7F FF"},
        {32767, "03 FF 7F"},
        {-32768, "03 00 80"},
        {32768, "04 00 80 00 00"},
        {-32769, "04 FF 7F FF FF"},
        {INT32_MIN, "04 00 00 00 80"},
    };
    for (const Case& c : cases) {
        ValueWriter w;
        w.WriteInteger(c.value);
        EXPECT_EQ(hex(w.Bytes()), c.bytes) << c.value;
        ValueReader r(w.Bytes());
        EXPECT_EQ(r.ReadInteger(), c.value);
        EXPECT_EQ(r.Position(), w.Bytes().size());
    }
}

TEST(ModelFileFormat, StringsAreShortLongOrUtf8) {
    std::string ascii255(255, 'x'), ascii256(256, 'y'), ascii300(300, 'a');
    std::string czechLong;
    for (int i = 0; i < 40; ++i) czechLong += "Načítání ";
    struct Case {
        std::string text;
        std::string head; // tag and length
    } cases[] = {
        {"", bytesOf({0x06, 0x00})},
        {"abc", bytesOf({0x06, 0x03})},
        {ascii255, bytesOf({0x06, 0xFF})},
        {ascii256, bytesOf({0x0C, 0x00, 0x01, 0x00, 0x00})},
        {ascii300, bytesOf({0x0C, 0x2C, 0x01, 0x00, 0x00})},
        {"Načítání", bytesOf({0x14, 0x0C, 0x00, 0x00, 0x00})}, // 8 characters, 12 bytes
        {"ž", bytesOf({0x14, 0x02, 0x00, 0x00, 0x00})},
        {czechLong, bytesOf({0x14, 0x08, 0x02, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        ValueWriter w;
        w.WriteString(c.text);
        EXPECT_EQ(hex(w.Bytes()), hex(c.head + c.text)) << c.text.substr(0, 20);
        ValueReader r(w.Bytes());
        EXPECT_EQ(r.ReadString(), c.text);
    }
}

TEST(ModelFileFormat, OldShortStringsInCp1250AreDecoded) {
    // "Žluťoučký" as the Windows program wrote it: tag 06 with cp1250 bytes.
    std::string file = bytesOf({0x06, 0x09, 0x8E, 'l', 'u', 0x9D, 'o', 'u', 0xE8, 'k', 0xFD});
    ValueReader r(file);
    EXPECT_EQ(r.ReadString(), "Žluťoučký");
    // A char value of a cp1250 letter is a one-character string, read back as the same byte.
    ValueWriter w;
    w.WriteChar(0x9E); // ž
    EXPECT_EQ(hex(w.Bytes()), "14 02 00 00 00 C5 BE");
    ValueReader rc(w.Bytes());
    EXPECT_EQ(rc.ReadChar(), 0x9E);
}

TEST(ModelFileFormat, ExtendedFloatsAreEncodedByHand) {
    struct Case {
        double value;
        const char* bytes;
    } cases[] = {
        {1.0, "00 00 00 00 00 00 00 80 FF 3F"},
        {-2.5, "00 00 00 00 00 00 00 A0 00 C0"},
        {0.1, "00 D0 CC CC CC CC CC CC FB 3F"},
        {1.5, "00 00 00 00 00 00 00 C0 FF 3F"},
        {0.0, "00 00 00 00 00 00 00 00 00 00"},
        {-0.0, "00 00 00 00 00 00 00 00 00 80"},
        {std::numeric_limits<double>::infinity(), "00 00 00 00 00 00 00 80 FF 7F"},
        {std::numeric_limits<double>::denorm_min(), "00 00 00 00 00 00 00 80 CD 3B"},
        {std::numeric_limits<double>::max(), "00 F8 FF FF FF FF FF FF FE 43"},
    };
    for (const Case& c : cases) {
        ValueWriter w;
        w.WriteFloat(c.value);
        EXPECT_EQ(hex(w.Bytes()), std::string("05 ") + c.bytes) << c.value;
        ValueReader r(w.Bytes());
        double back = r.ReadFloat();
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(c.value)) << c.value;
    }
    // Every double survives the round trip, subnormals and NaN included.
    for (double v : {3.141592653589793, -1e-310, 2.2250738585072014e-308, 1e300, -7.0e-5, 123456789.125}) {
        unsigned char ext[10];
        encodeExtended(v, ext);
        EXPECT_EQ(decodeExtended(ext), v);
    }
    unsigned char nan[10];
    encodeExtended(std::numeric_limits<double>::quiet_NaN(), nan);
    EXPECT_TRUE(std::isnan(decodeExtended(nan)));
}

TEST(ModelFileFormat, ExtendedValuesBeyondADoubleAreRounded) {
    struct Case {
        std::initializer_list<int> bytes;
        double value;
    } cases[] = {
        // 0.1 as an 80-bit number rounds to the double 0.1.
        {{0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}, 0.1},
        // A halfway mantissa rounds to even: 1 + 2^-53 gives 1.
        {{0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x3F}, 1.0},
        // 2^16000 overflows to infinity, 2^-16000 underflows to 0.
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x7F, 0x7E},
         std::numeric_limits<double>::infinity()},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x7F, 0x01}, 0.0},
        // An unnormal with the integer bit clear: 0.5 * 2^0.
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xFF, 0x3F}, 0.5},
        // 2^-1074 * 1.5 rounds to even (2 * 2^-1074).
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xCD, 0x3B},
         2 * std::numeric_limits<double>::denorm_min()},
    };
    for (const Case& c : cases) {
        std::string b = bytesOf(c.bytes);
        EXPECT_EQ(decodeExtended(reinterpret_cast<const unsigned char*>(b.data())), c.value) << hex(b);
    }
}

TEST(ModelFileFormat, ReaderRefusesBadTagsAndTheEndOfData) {
    EXPECT_THROW(ValueReader(bytesOf({0x06})).ReadInteger(), EReadError);       // a string, not an integer
    EXPECT_THROW(ValueReader(bytesOf({0x03, 0x01})).ReadInteger(), EReadError); // cut short
    EXPECT_THROW(ValueReader("").ReadListBegin(), EReadError);
    EXPECT_THROW(ValueReader(bytesOf({0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'})).ReadString(), EReadError);
    EXPECT_THROW(ValueReader(bytesOf({0x05, 0, 0, 0})).ReadFloat(), EReadError);
}

TEST(ModelFileFormat, OnePlainElementGivesThe112BytesOfTheFormat) {
    registerFrameworkClasses();
    testing::TempDir dir;
    TElement element;
    TSave save(dir.file("one.kdx"));
    save.SetInput(&element);
    save.Execute();
    std::string expected = "KDX0" + bytesOf({0x06, 0x07}) + "MOREVIK" + bytesOf({0x06, 0x09}) + "1.01 BETA" +
                           bytesOf({0x06, 0x0A}) + "No comment" + bytesOf({0x01});
    expected += bytesOf({0x02, 0xFF, 0x06, 0x08}) + "TElement" + bytesOf({0x02, 0x00, 0x01});
    expected += bytesOf({0x06, 0x02}) + "ID" + bytesOf({0x02, 0x01});
    expected += bytesOf({0x06, 0x04}) + "Name" + bytesOf({0x02, 0x0A});
    expected += bytesOf({0x06, 0x0B}) + "OwnersCount" + bytesOf({0x02, 0x01});
    expected += bytesOf({0x06, 0x04}) + "Size" + bytesOf({0x02, 0x01});
    expected += bytesOf({0x06, 0x09}) + "WholeSize" + bytesOf({0x02, 0x01, 0x00});
    expected += bytesOf({0x02, 0x00, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00});
    expected += bytesOf({0x00});
    ASSERT_EQ(expected.size(), 112u);
    std::string written = testing::slurp(dir.file("one.kdx"));
    EXPECT_EQ(hex(written), hex(expected));
    EXPECT_EQ(element.ID, 0);
    EXPECT_TRUE(save.PostedTexts().empty());

    // Without Input the file holds the list end alone.
    TSave empty(dir.file("empty.kdx"));
    empty.Execute();
    EXPECT_EQ(hex(testing::slurp(dir.file("empty.kdx"))), "00");
}

} // namespace
} // namespace ruxa
