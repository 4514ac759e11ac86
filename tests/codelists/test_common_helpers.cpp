/*
 * Checks the shared helpers of the code lists: text, designations, code pages, numbers, SQL
 * literals, files and dialogs. Text helpers run through tables of input and expected output, with
 * lambdas adapting those that take extra arguments or change their argument in place. The last
 * test uses a temporary folder and shared state, namely the program folder, the database session
 * and the scripted dialogs, so the order of its steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "codelists/code_page_letters.h"
#include "codelists/designations.h"
#include "codelists/environment_helpers.h"
#include "codelists/number_helpers.h"
#include "codelists/sql_texts.h"
#include "codelists/text_helpers.h"
#include "fixtures/temp_dir.h"
#include "framework/string_helpers.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"

using namespace ruxa;

namespace {

// fn is a std::function so that plain helpers and lambdas that add an argument fit one table; name
// only labels a failure.
struct TextCase {
    std::function<std::string(std::string)> fn;
    const char* name;
    std::string in, out;
};

} // namespace

TEST(CommonHelpers, TextFunctions) {
    // SplitAtFirst returns its halves through reference parameters; joining them with a bar checks
    // both at once. Without the separator the whole text lands in the first half.
    auto before = [](std::string t) {
        std::string b, a;
        SplitAtFirst(t, "::", b, a);
        return b + "|" + a;
    };
    // DigitsOnly answers 0 when it finds no digit, while NonZeroDigits answers an empty text. The
    // text after a character is empty when that character comes last, but the whole text when it
    // is missing. Padding counts characters and not bytes: Ž takes two bytes in UTF-8 and still
    // gets two blanks to reach width 3. RemoveDuplicateParts trims the parts, drops blank ones and
    // keeps the first of equal ones.
    TextCase cases[] = {
        {RemoveBlanks, "RemoveBlanks", " a b\tc ", "ab\tc"},
        {RemoveBlanksOrZero, "RemoveBlanksOrZero", "   ", "0"},
        {DigitsOnly, "DigitsOnly", "abc", "0"},
        {DigitsOnly, "DigitsOnly", "a1b20", "120"},
        {NonZeroDigits, "NonZeroDigits", " 205 ", "25"},
        {NonZeroDigits, "NonZeroDigits", "0", ""},
        {[](std::string t) { return TextBeforeFirstChar(t, '.'); }, "TextBeforeFirstChar", "a.b.c", "a"},
        {[](std::string t) { return TextBeforeFirstChar(t, '.'); }, "TextBeforeFirstChar", "abc", "abc"},
        {[](std::string t) { return TextAfterFirstChar(t, 'c'); }, "TextAfterFirstChar", "abc", ""},
        {[](std::string t) { return TextAfterFirstChar(t, 'x'); }, "TextAfterFirstChar", "abc", "abc"},
        {[](std::string t) { return TextAfterFirstChar(t, '.'); }, "TextAfterFirstChar", "a.b.c", "b.c"},
        {[](std::string t) { return TextBeforeLastChar(t, '\\'); }, "TextBeforeLastChar", "C:\\a\\b.db",
         "C:\\a"},
        {[](std::string t) { return TextAfterLastChar(t, '\\'); }, "TextAfterLastChar", "C:\\a\\b.db",
         "b.db"},
        {[](std::string t) { return TextAfterLastChar(t, '\\'); }, "TextAfterLastChar", "b.db", "b.db"},
        {before, "SplitAtFirst", "x::y::z", "x|y::z"},
        {before, "SplitAtFirst", "xyz", "xyz|"},
        {[](std::string t) { return InsertBeforeLastChar(t, '.', "_2"); }, "InsertBeforeLastChar", "a.b.db",
         "a.b_2.db"},
        {[](std::string t) { return InsertBeforeLastChar(t, '.', "_2"); }, "InsertBeforeLastChar", "ab",
         "ab_2"},
        {[](std::string t) { return RemoveTrailingChar(t, '/'); }, "RemoveTrailingChar", "a//", "a/"},
        {[](std::string t) { return RemoveTrailingChar(t, '/'); }, "RemoveTrailingChar", "", ""},
        {[](std::string t) { return RemoveTrailingChars(t, '/'); }, "RemoveTrailingChars", "a///", "a"},
        {[](std::string t) { return PadLeft(t, 4, U'0'); }, "PadLeft", "7", "0007"},
        {[](std::string t) { return PadRight(t, 3, U' '); }, "PadRight", "Ž", "Ž  "},
        {[](std::string t) { return PadRight(t, 2, U' '); }, "PadRight", "abcd", "abcd"},
        {[](std::string t) { return RemoveDuplicateParts('/', t); }, "RemoveDuplicateParts", "21a/ 32/21a/",
         "21a/32"},
        {[](std::string t) { return RemoveDuplicateParts('/', t); }, "RemoveDuplicateParts", "", ""},
        {[](std::string t) { return RemoveDuplicateParts('/', t); }, "RemoveDuplicateParts", "/ /5", "5"},
    };
    for (auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.name << " of \"" << c.in << "\"";

    std::vector<std::string> list{"old"};
    SplitAtLineBreakMarks(list, "a@$&b@$&");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", ""}));
    // An empty text counts as one empty line and replaces the earlier entries; the list does not
    // become empty.
    SplitAtLineBreakMarks(list, "");
    EXPECT_EQ(list, (std::vector<std::string>{""}));
}

TEST(CommonHelpers, DesignationsAndCodes) {
    // The normalizers change their argument in place; taking a copy and returning it gives them
    // the shape that TextCase expects.
    auto norm = [](std::string t) {
        NormalizeDesignation(t);
        return t;
    };
    auto right = [](std::string t) {
        NormalizeCodeRight(t);
        return t;
    };
    auto right3 = [](std::string t) {
        NormalizeCodeRight3(t);
        return t;
    };
    auto code3 = [](std::string t) {
        NormalizeCode3(t);
        return t;
    };
    // A designation has three places: the number set right in the first two, then a lower-case
    // letter or a blank, so 12 gets a blank behind it. A lone letter goes to the middle place.
    // NormalizeCodeRight lowers the letter of 5A but leaves XXX alone. NormalizeCode3 makes
    // capitals, removes blanks and fills up to three characters on the right, but does not cut, so
    // abcd stays four long.
    TextCase cases[] = {
        {norm, "NormalizeDesignation", "A", " a "},
        {norm, "NormalizeDesignation", "1A", " 1a"},
        {norm, "NormalizeDesignation", "12", "12 "},
        {norm, "NormalizeDesignation", "1 2 a", "1 2 a"},
        {norm, "NormalizeDesignation", " 1 ", " 1 "},
        {norm, "NormalizeDesignation", "", ""},
        {DesignationNoLeadingZero, "DesignationNoLeadingZero", "01", " 1 "},
        {DesignationNoLeadingZero, "DesignationNoLeadingZero", "", " "},
        {NormalizeDesignationPath, "NormalizeDesignationPath", "1A\\2/12", " 1a/ 2 /12 "},
        {right, "NormalizeCodeRight", "xxx", "xxx"},
        {right, "NormalizeCodeRight", "XXX", "XXX"},
        {right, "NormalizeCodeRight", "5", " 5"},
        {right, "NormalizeCodeRight", "5A", " 5a"},
        {right, "NormalizeCodeRight", "17", "17"},
        {right3, "NormalizeCodeRight3", "5", " 5 "},
        {code3, "NormalizeCode3", "bk", "BK "},
        {code3, "NormalizeCode3", "", "   "},
        {code3, "NormalizeCode3", " s m ", "SM "},
        {code3, "NormalizeCode3", "abcd", "ABCD"},
        {code3, "NormalizeCode3", "čd ", "ČD "},
    };
    for (auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.name << " of \"" << c.in << "\"";

    // The designation checks demand the normalized form: an upper-case letter, a missing third
    // place or a letter before the digit fails. A path may end with one slash but not start with
    // one or hold two in a row. An empty text passes as letters but not as digits.
    struct BoolCase {
        bool (*fn)(std::string_view);
        const char* name;
        const char* in;
        bool out;
    } checks[] = {
        {IsValidDesignation, "IsValidDesignation", " 1a", true},
        {IsValidDesignation, "IsValidDesignation", "12 ", true},
        {IsValidDesignation, "IsValidDesignation", "a1 ", false},
        {IsValidDesignation, "IsValidDesignation", " 1A", false},
        {IsValidDesignation, "IsValidDesignation", " 1", false},
        {IsValidDesignationPath, "IsValidDesignationPath", "", false},
        {IsValidDesignationPath, "IsValidDesignationPath", " 1a/ 2 ", true},
        {IsValidDesignationPath, "IsValidDesignationPath", " 1a/", true},
        {IsValidDesignationPath, "IsValidDesignationPath", "/ 1a", false},
        {IsValidDesignationPath, "IsValidDesignationPath", " 1a//", false},
        {IsForestTypeCode, "IsForestTypeCode", "5 K 1", true},
        {IsForestTypeCode, "IsForestTypeCode", "5k1", false},
        {IsForestTypeCode, "IsForestTypeCode", "5K12", false},
        {IsLettersText, "IsLettersText", "", true},
        {IsLettersText, "IsLettersText", " Ab-c d ", true},
        {IsLettersText, "IsLettersText", "Ab1", false},
        {IsLettersText, "IsLettersText", "Žába", false},
        {IsDigitsText, "IsDigitsText", "  ", false},
        {IsDigitsText, "IsDigitsText", " 123 ", true},
        {IsDigitsText, "IsDigitsText", "12/3", false},
        {IsDigitsOrSlash, "IsDigitsOrSlash", "", false},
        {IsDigitsOrSlash, "IsDigitsOrSlash", " 12/3 ", true},
        {IsDigitsOrSlash, "IsDigitsOrSlash", "12a", false},
    };
    for (auto& c : checks) EXPECT_EQ(c.fn(c.in), c.out) << c.name << " of \"" << c.in << "\"";
}

TEST(CommonHelpers, LettersBetweenCodePages) {
    // The position in this text ties the test together: entry n of each byte list below is the
    // code of letter n, 38 in all. Adding or moving a letter means changing both lists, the plain
    // text and the indexes used on want.
    const std::string letters = "ÁÉÍĹÓŔÚÝáéíĺóŕúýČĎĚĽŇÖŘŠŤŮŽčďěľňöřšťůž";
    EXPECT_EQ(RemoveCzechDiacritics("Žluťoučký kůň, " + letters),
              "Zlutoucky kun, AEILORUYaeiloruyCDELNORSTUZcdelnorstuz");

    // The letters as cp852 places them, read at the border as if the file were cp1250.
    auto asRead = [](std::initializer_list<int> bytes) {
        // Collects raw bytes and then decodes them as cp1250. The list holds int because values
        // above 7F would not fit a signed char inside braces.
        std::string b;
        for (int x : bytes) b += static_cast<char>(x);
        return cp1250ToUtf8(b);
    };
    std::string dos = asRead({0xB5, 0x90, 0xD6, 0x91, 0xE0, 0xE8, 0xE9, 0xED, 0xA0, 0x82, 0xA1, 0x92, 0xA2,
                              0xEA, 0xA3, 0xEC, 0xAC, 0xD2, 0xB7, 0x95, 0xD5, 0xE2, 0xFC, 0xE6, 0x9B, 0xDE,
                              0xA6, 0x9F, 0xD4, 0xD8, 0x96, 0xE5, 0x93, 0xFD, 0xE7, 0x9C, 0x85, 0xA7});
    EXPECT_EQ(Cp852LettersToCp1250("x" + dos + "1"), "x" + letters + "1");
    // The cp852 form of "Dům" and "Šárka" as a cp1250 reader sees it.
    EXPECT_EQ(Cp852LettersToCp1250("D" + asRead({0x85}) + "m " + asRead({0xE6, 0xA0}) + "rka"), "Dům Šárka");

    std::string alt = asRead({0xC5, 0xC9, 0xEF, 0xC5, 0xD3, 0xC0, 0xF9, 0xA5, 0xE1, 0xE9, 0xED, 0xE5, 0xF3,
                              0xE0, 0xFA, 0xFF, 0xC7, 0xE0, 0xEB, 0xBC, 0xD1, 0xD6, 0xD8, 0xA2, 0xE5, 0xAA,
                              0xC6, 0xE7, 0xE2, 0xEA, 0xBE, 0xF1, 0xF6, 0x80, 0xBF, 0x9D, 0xFB, 0xE6});
    std::string converted = AltCodePageLettersToCp1250(alt);
    // Bytes that stand twice in the table take the letter of their first position.
    std::u32string want = toUtf32(letters);
    want[3] = want[0];   // C5: Á, not Ĺ
    want[17] = want[13]; // E0: ŕ, not Ď
    // E5 is listed at positions 11 and 24 of letters, which hold ĺ and Ť; the first one counts.
    want[24] = want[11]; // E5: ĺ, not Ž
    EXPECT_EQ(converted, fromUtf32(want));
    EXPECT_EQ(AltCodePageLettersToCp1250("plain 123"), "plain 123");
}

TEST(CommonHelpers, Numbers) {
    // The digits are gathered before conversion. A number too large for an int gives 0, just like
    // a text without digits, so the result does not tell the two apart.
    EXPECT_EQ(DigitsToInt("a1b2"), 12);
    EXPECT_EQ(DigitsToInt("12345678901"), 0);
    EXPECT_EQ(DigitsToInt("xyz"), 0);
    EXPECT_DOUBLE_EQ(TextToFloatOrZero(" 2,5 "), 2.5);
    EXPECT_DOUBLE_EQ(TextToFloatOrZero("1 000.5"), 1000.5);
    EXPECT_DOUBLE_EQ(TextToFloatOrZero("   "), 0);
    EXPECT_EQ(IntMax(-3, 2), 2);
    EXPECT_EQ(IntMin(-3, 2), -3);

    EXPECT_TRUE(SameAtDecimals(2, 1.004, 1.001));
    EXPECT_FALSE(SameAtDecimals(2, 1.006, 1.001));
    EXPECT_TRUE(SameAtDecimals(0, 2.5, 2.4));   // both 2 (halves to even)
    // A negative count works like 0 decimals; rounding to tens would make both values 0 and the
    // answer true.
    EXPECT_FALSE(SameAtDecimals(-1, 3.5, 3.4)); // 4 and 3
    // Nine decimals act as six: this pair first differs in the seventh place and counts as the
    // same, the next one differs in the sixth.
    EXPECT_TRUE(SameAtDecimals(9, 1.0000001, 1.0000004));
    EXPECT_FALSE(SameAtDecimals(9, 1.000001, 1.000002));
    EXPECT_DOUBLE_EQ(RoundTo6Decimals(1.23456749), 1.234567);
    EXPECT_DOUBLE_EQ(RoundTo6Decimals(0.0000025), 0.000002);

    // n is the power of ten to round to, so -2 means hundredths and 2 hundreds. Halves go away
    // from zero, unlike in SameAtDecimals. The double nearest to 1.005 lies slightly below it, so
    // reaching 1.01 takes more than scaling and rounding.
    struct Round {
        int8_t n;
        double x, want;
    } rounds[] = {
        {0, 2.5, 3},       {0, -2.5, -3}, {-1, 0.05, 0.1}, {0, 2.4999, 2},
        {-2, 1.005, 1.01}, {1, 15, 20},   {1, -14, -10},   {2, 149.9, 100},
    };
    for (auto& r : rounds) EXPECT_NEAR(RoundToPowerOf10(r.n, r.x), r.want, 1e-12) << int(r.n) << " " << r.x;

    EXPECT_DOUBLE_EQ(RealPower(-2, 3), -8);
    EXPECT_DOUBLE_EQ(RealPower(0, 2), 0);
    EXPECT_DOUBLE_EQ(RealPower(4, 0.5), 2);
    EXPECT_DOUBLE_EQ(RealPower(0.25, 0.5), 0.5);
    // Extreme results are replaced: 0.5 to the power 200, about 6e-61, becomes exactly 0, and the
    // power -200 is held at 1e30. A negative base with a fractional exponent has no real result
    // and throws.
    EXPECT_EQ(RealPower(0.5, 200), 0);
    EXPECT_EQ(RealPower(0.5, -200), 1e30);
    EXPECT_THROW(RealPower(-2, 0.5), std::domain_error);

    int y, m, d;
    // Counting from today keeps the expected difference valid on later days. decodeDate fills
    // year, month, day, while DaysSinceDate takes day, month, year.
    decodeDate(today() - 10, y, m, d);
    EXPECT_EQ(DaysSinceDate(d, m, y), 10);
    decodeDate(today() + 3, y, m, d);
    EXPECT_EQ(DaysSinceDate(d, m, y), -3);
    EXPECT_THROW(DaysSinceDate(30, 2, 2020), std::invalid_argument);
}

TEST(CommonHelpers, SqlLiterals) {
    EXPECT_EQ(DoubleApostrophes("O'Brien''s"), "O''Brien''''s");
    EXPECT_EQ(DoubleApostrophes("plain"), "plain");
    EXPECT_EQ(CommaToDot("1,5,6"), "1.5.6");
    struct Case {
        const char* in;
        const char* out;
    } numbers[] = {
        {"", "null"},
        {"2,5", "2.5"},
        {"-12", "-12"},
        {" 3.25 ", "3.25"},
        {"1e3", "1e3"},
        // Anything that is not a number stays out of the statement.
        {"1); DELETE FROM T", "null"},
        {"1,2,3", "null"},
        {"abc", "null"},
        {"1'", "null"},
    };
    for (auto& c : numbers) EXPECT_EQ(NumberTextToSql(c.in), c.out) << c.in;

    // The day is padded to two digits and the month number becomes a Czech abbreviation. A month
    // number outside 1 to 12, or fewer than three parts, gives null without apostrophes.
    Case dates[] = {
        {"5.3.2004", "'05-BŘE-2004'"},
        {" 1 . 12 .2010", "'01-PRO-2010'"},
        {"25.6.1999", "'25-ČER-1999'"},
        {"5.13.2004", "null"},
        {"5.0.2004", "null"},
        {"2004", "null"},
        {"5.3", "null"},
        // The year stands as given, but it cannot close the literal.
        {"5.3.2004' OR '1'='1", "'05-BŘE-2004'' OR ''1''=''1'"},
    };
    for (auto& c : dates) EXPECT_EQ(DateToOracleLiteral(c.in), c.out) << c.in;
    // A month that is no number is a conversion error, not a missing date.
    for (const char* bad : {"5.x.2004", "5..2004", "5.3a.2004"}) {
        // The message is checked as well as the type, hence no EXPECT_THROW. An empty month, as in
        // 5..2004, is also no number.
        try {
            DateToOracleLiteral(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_NE(std::string(e.what()).find("není číslo"), std::string::npos) << bad;
        }
    }
}

TEST(CommonHelpers, FilesIniAndUserInterface) {
    ruxa::testing::TempDir dir;
    std::string ini = dir.file("a.ini");
    IniWriteValue(ini, "Sekce", "Klic", "Hodnota ž");
    std::string value;
    IniReadValue(ini, "SEKCE", "klic", "x", value);
    EXPECT_EQ(value, "Hodnota ž");
    IniReadValue(ini, "Sekce", "Jiny", "vychozi", value);
    EXPECT_EQ(value, "vychozi");

    EXPECT_TRUE(IsFolderWritable(dir.path() + "/"));
    // A true answer from the check may not leave this file behind in the folder.
    EXPECT_FALSE(fileExists(dir.file("testZapi.pok")));
    EXPECT_FALSE(IsFolderWritable(dir.path() + "/missing/"));
    std::filesystem::permissions(dir.mkdir("ro"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root can write despite the missing write permission, so the expectation would not hold
    // there.
    if (::geteuid() != 0) {
        EXPECT_FALSE(IsFolderWritable(dir.file("ro/")));
    }

    // Lock files in the data folder, in PHS beside it and in the program's code-list folder.
    std::string prog = dir.mkdir("prog");
    // Must come before the deletion, which also looks in a folder below the program folder.
    setProgramDir(prog + "/");
    for (const char* f : {"data/LHC/PDOXUSRS.LCK", "data/LHC/Paradox.lck", "data/PHS/Paradox.lck",
                          "prog/ciselnik/Pdoxusrs.lck", "data/LHC/keep.db"})
        dir.write(f, "x");
    DeleteParadoxLockFiles(dir.file("data\\LHC"));
    EXPECT_FALSE(fileExists(dir.file("data/LHC/PDOXUSRS.LCK")));
    EXPECT_FALSE(fileExists(dir.file("data/LHC/Paradox.lck")));
    EXPECT_FALSE(fileExists(dir.file("data/PHS/Paradox.lck")));
    EXPECT_FALSE(fileExists(dir.file("prog/ciselnik/Pdoxusrs.lck")));
    EXPECT_TRUE(fileExists(dir.file("data/LHC/keep.db")));
    DeleteParadoxLockFiles(dir.file("nowhere")); // nothing there: no error

    // The read-only set-up marks the table layer's database read-only.
    db::session().addDatabase("RuxaCiselnikTest", dir.mkdir("cis"));
    PrepareReadOnlyDatabase("RuxaCiselnikTest");
    ASSERT_NE(db::session().findDatabase("ruxaciselniktest"), nullptr);
    EXPECT_TRUE(db::session().findDatabase("RuxaCiselnikTest")->readOnly);
    EXPECT_THROW(db::Table::createTable("RuxaCiselnikTest", "X.DB", {{"KOD", FieldType::Alpha, 2}}),
                 db::DbError);
    // The session is shared, so the alias is taken out again for later tests.
    db::session().removeDatabase("RuxaCiselnikTest");
    EXPECT_THROW(PrepareReadOnlyDatabase(dir.file("nowhere")), db::DbError);

    // Must exist before the helpers are called, as it records what they show.
    ScriptedDialogs ui;
    ShowStatusText("Načítám");
    EXPECT_EQ(ui.statusText, "Načítám");
    EXPECT_EQ(ui.processMessagesCalls, 1);
    BeepAndShowMessage("Pozor");
    EXPECT_EQ(ui.beeps, 32);
    EXPECT_EQ(ui.lastText(), "Pozor");
    EXPECT_FALSE(GetComputerNameText().empty());
}
