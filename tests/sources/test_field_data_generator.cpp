// The field-data folder generator: what a description becomes (IDs, links, ID.DB, phs.ini), its
// errors, and every written table read back by pxlib equal to the description.

#include "fixtures/pxlib_reader.h"
#include "fixtures/temp_dir.h"
#include "generators/field_data_generator.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

// LeakSanitizer looks this hook up by its unmangled name, so it needs C linkage and has to stay
// outside the unnamed namespace. The returned line hides leak reports whose call stack passes
// through libpx.so; leaks elsewhere still fail the run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpx.so\n";
}

using namespace ruxa;
using namespace ruxa::testing;

namespace {

// Deeper indentation puts a row under the nearest shallower row of its master kind. The tests
// below count on the row order: a new row in the middle shifts the IDs and links they expect.
const char* kUnit = R"(# a small unit
lhc LHC_KOD=0123 LHC_NAZ="Zkušební celek" LHP_OD=2020 LHP_DO=2029 LHC_PN_PRO=2020
odd 1
  dil a
    por 1 KATEGORIE=10
      psk 1 LT=5K1 PSK_P=2.5
        etaz 1 PODIL_ET=100 VEK=50
          drevina SM ZAST=70
            poskoz 3 Stupen_poskozeni=2
          drevina BK ZAST=30
          navrh 11 N_Zkratka_dreviny=SM ID=900001
          navrh 10 N_Zkratka_dreviny=BK
      psk 2
        etaz 2 PODIL_ET=40
          drevina JD
      bzl 1 BZL_VYUZ="lesní cesta"
  dil b
odd 2
cis CIS_DREV CKOD=SM POPIS_CS="smrk ztepilý" NKOD=1
phs OLH KOD=1 POPIS="Ing. Novák"
phsini VerzeProNarodniPark="a n o" ZpusobVyplneniPovinnehoMZD="dleMitrenky2011 "
)";

// Uses at() so that a missing folder or table throws instead of being added empty. The reference
// points into s, so s must outlive it; don't pass a temporary.
const TableData& table(const FieldDataSet& s, const std::string& folder, const std::string& file) {
    return s.folders.at(folder).at(file);
}
// The row and the column are both bounds-checked. A negative field index would become a huge
// size_t and throw here too, so a mistyped column name can't read a neighbouring value.
Value at(const TableData& t, size_t row, const std::string& column) {
    return t.records.at(row).at(size_t(t.fieldIndex(column)));
}

TEST(FieldDataGenerator, DescriptionGivesRowsWithIdsAndLinks) {
    FieldDataSet s = parseFieldDataDescription(kUnit);
    // IDs count per table from 1; VAZBA is the master's ID.
    const TableData& odd = table(s, "DATA", "ODDELENI.DB");
    // ASSERT rather than EXPECT, because the row reads below make sense only with the right number
    // of rows.
    ASSERT_EQ(2u, odd.records.size());
    EXPECT_EQ(Value(std::string("1")), at(odd, 0, "ODD"));
    EXPECT_EQ(Value(int64_t(2)), at(odd, 1, "ID"));
    const TableData& dil = table(s, "DATA", "DILEC.DB");
    ASSERT_EQ(2u, dil.records.size());
    EXPECT_EQ(Value(int64_t(1)), at(dil, 1, "VAZBA")); // dil b under odd 1
    const TableData& ps = table(s, "DATA", "PS.DB");
    ASSERT_EQ(2u, ps.records.size());
    EXPECT_EQ(Value(2.5), at(ps, 0, "PSK_P"));
    // Both psk rows sit under the same por, so the second keeps link 1 although its own ID is 2.
    EXPECT_EQ(Value(int64_t(1)), at(ps, 1, "VAZBA"));
    const TableData& dr = table(s, "DATA", "DREVINA.DB");
    ASSERT_EQ(3u, dr.records.size());
    EXPECT_EQ(Value(int64_t(2)), at(dr, 2, "VAZBA")); // JD in storey 2 (stand group 2)
    // Read by position: field 1 is the link, and SM is the first drevina row, so the link is 1.
    EXPECT_EQ(Value(int64_t(1)), table(s, "DATA", "POSKOZ.DB").records.at(0).at(1)); // under SM
    const TableData& navrh = table(s, "DATA", "NAVRH.DB");
    ASSERT_EQ(2u, navrh.records.size());
    // Rows keep the order of the description, so the row with the ID given by hand comes first and
    // the one numbered after it second.
    EXPECT_EQ(Value(int64_t(900001)), at(navrh, 0, "ID"));
    EXPECT_EQ(Value(int64_t(900002)), at(navrh, 1, "ID")); // counting goes on from a given ID
    EXPECT_EQ(Value(int64_t(10)), at(navrh, 1, "N_Druh_vykonu"));
    EXPECT_EQ(Value(std::string("lesní cesta")), at(table(s, "DATA", "BEZLESI.DB"), 0, "BZL_VYUZ"));
    EXPECT_TRUE(isNull(at(odd, 0, "ODD_br"))); // colour companions exist, Null unless given
    // ID.DB holds the last ID of every table with rows.
    std::map<std::string, double> last;
    // Each row pairs a table name with its last ID. The IDs are stored as doubles here, unlike the
    // int64 ID columns, and std::get throws if the type differs.
    for (const Record& r : table(s, "DATA", "ID.DB").records)
        last[std::get<std::string>(r[0])] = std::get<double>(r[1]);
    EXPECT_EQ(2.0, last["ODDELENI"]);
    EXPECT_EQ(900002.0, last["NAVRH"]);
    EXPECT_EQ(1.0, last["LHC"]);
    // count() is used because operator[] would insert a 0.0 entry and hide whether the table was
    // left out.
    EXPECT_EQ(0u, last.count("OST_POZ"));
    EXPECT_EQ(Value(std::string("smrk ztepilý")), at(table(s, "CISELNIK", "CIS_DREV.DB"), 0, "POPIS_CS"));
    EXPECT_EQ(Value(std::string("Ing. Novák")), at(table(s, "PHS", "OLH.DB"), 0, "POPIS"));
    ASSERT_EQ(2u, s.phsIni.size());
    EXPECT_EQ("dleMitrenky2011 ", s.phsIni[1].second); // blanks inside quotes are kept
}

TEST(FieldDataGenerator, BadDescriptionsNameTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"odd 1\nlesik 2", "line 2: unknown kind lesik"},
        {"odd 1 NIC=3", "line 1: no column NIC"},
        {"dil a", "line 1: dil needs a master row of kind odd"},
        {"odd 1\n  dil a\n  psk 1", "line 3: psk needs a master row of kind por"},
        {"odd 1\n dil a\n  por 1\n   psk 1 PSK_P=hodně", "line 4:"},
        {"cis NENI Kod=1", "line 1: unknown table NENI"},
        {"lhc LHC_NAZ=\"bez konce", "line 1: unclosed quote"},
        // A text column keeps only its width: the value is refused, not cut to another one.
        {"odd 2080", "line 1: value 2080 is longer than column ODD:A3"},
        {"odd 1\n dil ab", "line 2: value ab is longer than column DIL:A1"},
        {"cis CIS_DREV CKOD=SMŘK", "line 1: value SMŘK is longer than column CKOD:A3"},
    };
    for (const auto& c : cases) {
        try {
            parseFieldDataDescription(c.text);
            ADD_FAILURE() << c.text;
        } catch (const std::invalid_argument& e) {
            // find() must return 0, meaning the message starts with the expected text. An
            // exception of another type isn't caught here and fails the test.
            EXPECT_EQ(0u, std::string(e.what()).find(c.message)) << e.what();
        }
    }
}

TEST(FieldDataGenerator, WrittenFoldersReadBackByPxlibEqualTheDescription) {
    TempDir dir;
    FieldDataSet s = parseFieldDataDescription(kUnit);
    FieldDataFolders f = writeFieldDataSet(s, dir.path());
    EXPECT_EQ(dir.path() + "/DATA/PHS", f.phs);
    size_t tables = 0;
    for (const auto& [folder, files] : s.folders) {
        // A folder name other than DATA or PHS falls through to the code list folder, so a new
        // folder kind needs its own branch here.
        const std::string& where = folder == "DATA" ? f.data : folder == "PHS" ? f.phs : f.ciselnik;
        for (const auto& [file, want] : files) {
            SCOPED_TRACE(folder + "/" + file);
            TableData got = readWithPxlib(where + "/" + file);
            // Stops the test on a mismatch, since the loop below indexes both field lists with the
            // same i.
            ASSERT_EQ(want.fields.size(), got.fields.size());
            for (size_t i = 0; i < want.fields.size(); ++i) {
                EXPECT_EQ(want.fields[i].name, got.fields[i].name);
                EXPECT_EQ(want.fields[i].type, got.fields[i].type) << want.fields[i].name;
                EXPECT_EQ(want.fields[i].size, got.fields[i].size) << want.fields[i].name;
            }
            EXPECT_EQ(want.keyFieldCount, got.keyFieldCount);
            // Keyed tables are stored in key order; the description's rows are already in it
            // except where an ID was given by hand.
            std::vector<Record> wantRows = want.records, gotRows = got.records;
            // Orders by the first field alone, even where the key has more fields. The stable sort
            // leaves rows with an equal first field in description order.
            auto byKey = [](const Record& a, const Record& b) {
                return db::compareValues(a[0], b[0], false) < 0;
            };
            if (want.keyFieldCount > 0) std::stable_sort(wantRows.begin(), wantRows.end(), byKey);
            EXPECT_EQ(wantRows, gotRows);
            ++tables;
        }
    }
    // Guards against a loop that compared almost nothing. The description fills far fewer than 50
    // tables, so the count also shows that tables without rows are written and read back.
    EXPECT_GT(tables, 50u);
    // Binary mode keeps the \r\n line ends as they are on disk, so the comparison covers them too.
    std::ifstream ini(f.phs + "/phs.ini", std::ios::binary);
    std::stringstream text;
    text << ini.rdbuf();
    // Only the value with a trailing blank is written in quotes; "a n o", with blanks just inside
    // it, is written bare.
    EXPECT_EQ("[ObecneParametry]\r\nVerzeProNarodniPark=a n "
              "o\r\nZpusobVyplneniPovinnehoMZD=\"dleMitrenky2011 \"\r\n",
              text.str());
}

// The accepting side of the width limit: 999 fits A3 where 2080 is refused. ŘŽČ takes six bytes in
// UTF-8, so a check that counted bytes would refuse it.
TEST(FieldDataGenerator, ATextAsWideAsItsColumnIsKeptWhole) {
    // Widths count characters: three Czech letters fill an A3 column.
    FieldDataSet s = parseFieldDataDescription("odd 999\n dil z\ncis CIS_DREV CKOD=ŘŽČ");
    EXPECT_EQ(Value(std::string("999")), table(s, "DATA", "ODDELENI.DB").records.at(0).at(1));
    EXPECT_EQ(Value(std::string("ŘŽČ")), table(s, "CISELNIK", "CIS_DREV.DB").records.at(0).at(0));
}

TEST(FieldDataGenerator, ASyntheticUnitBeyondTheCompartmentColumnIsRefused) {
    try {
        parseFieldDataDescription(syntheticUnitDescription(7, 1000));
        ADD_FAILURE() << "a unit of 1,000 compartments was written";
    } catch (const std::invalid_argument& e) {
        // Searched for anywhere in the message, because the line number in front depends on how
        // many lines the generator puts before compartment 1000.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("value 1000 is longer than column ODD:A3"))
            << e.what();
    }
}

TEST(FieldDataGenerator, SyntheticUnitHasTheAskedShape) {
    std::string text = syntheticUnitDescription(7, 3);
    // The same arguments must give identical text, so a unit can be reproduced; changing only the
    // first argument must change the text.
    EXPECT_EQ(text, syntheticUnitDescription(7, 3));
    EXPECT_NE(text, syntheticUnitDescription(8, 3));
    FieldDataSet s = parseFieldDataDescription(text);
    EXPECT_EQ(3u, table(s, "DATA", "ODDELENI.DB").records.size());
    EXPECT_EQ(6u, table(s, "DATA", "DILEC.DB").records.size());
    // 3 compartments of 2 sub-compartments with 5 stand groups each give 30 rows.
    EXPECT_EQ(30u, table(s, "DATA", "PS.DB").records.size());
    size_t storeys = table(s, "DATA", "ETAZ.DB").records.size();
    // The number of storeys varies with the first argument, so only its range is checked: one or
    // two for each of the 30 stand groups on average. The species rows are then exactly twice the
    // storeys.
    EXPECT_GE(storeys, 30u);
    EXPECT_LE(storeys, 60u);
    EXPECT_EQ(2 * storeys, table(s, "DATA", "DREVINA.DB").records.size());
    EXPECT_EQ(8u, table(s, "CISELNIK", "CIS_DREV.DB").records.size());

    // Larger compartments: five sub-compartments of five stand groups each.
    FieldDataSet larger = parseFieldDataDescription(syntheticUnitDescription(7, 3, 5));
    EXPECT_EQ(3u, table(larger, "DATA", "ODDELENI.DB").records.size());
    EXPECT_EQ(15u, table(larger, "DATA", "DILEC.DB").records.size());
    // The third argument raises the sub-compartments from 2 to 5 and leaves the stand groups at
    // five in each: 3 × 5 × 5 = 75.
    EXPECT_EQ(75u, table(larger, "DATA", "PS.DB").records.size());
}

} // namespace
