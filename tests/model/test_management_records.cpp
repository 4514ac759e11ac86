// Management records: their keys, activity codes and texts, and the monthly bark-beetle balance
// of a year, with hand-worked months.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/ciselnik_fixture.h"
#include "fixtures/temp_dir.h"
#include "model/management_records.h"
#include "model_test_classes.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"

namespace ruxa::testing {
namespace {

class ManagementRecords : public ::testing::Test {
protected:
    void SetUp() override { registerModelTestClasses(); }

    TRadekLHEvidence* add(int32_t vykon, int32_t podVykon, int32_t rok, int32_t mesic, int32_t den,
                          double amount) {
        auto* r = new TRadekLHEvidence;
        r->Vykon = vykon;
        r->PodVykon = podVykon;
        r->Rok = rok;
        r->Mesic = mesic;
        r->Den = den;
        r->Mnozstvi = amount;
        records.SetNextElement(r);
        return r;
    }
    // "state/increase/decrease" of the 13 entries.
    static std::string balance(TMesicKurovceMN& months) {
        std::string out;
        for (int i = 0; i < 13; ++i) {
            TMesicKurovce* m = months.MesicIndexem(i);
            out += std::to_string(m->KonecnyStav) + "/" + std::to_string(m->Prirustek) + "/" +
                   std::to_string(m->Ubytek) + " ";
        }
        return out;
    }

    ScriptedDialogs dialogs;
    TRadekLHEvidenceMN records;
};

TEST_F(ManagementRecords, KeysCodesAndReadBackForms) {
    TRadekLHEvidence* r = add(111, 5, 2010, 5, 3, 0);
    r->ODD = 7;
    r->DIL = "A";
    r->POR = "1";
    r->SetPSK("2/1");
    r->RokZadani = 2011;
    r->MesicZadani = 1;
    r->DenZadani = 2;
    r->ZadaniHodina = 13;
    r->ZadaniMinuta = 4;
    r->ZadaniVterina = 59;
    EXPECT_EQ(r->GetPropertyAsInteger("Kod"), 111005);
    EXPECT_EQ(r->GetPropertyAsString("PSK"), " 2 / 1 ");
    EXPECT_EQ(r->GetPropertyAsString("ETAZ"), " 2 "); // no storey of its own: the group's first part
    EXPECT_EQ(r->GetPropertyAsString("OddDilPorPskEt"), "   7A1 2 / 1  2 ");
    EXPECT_EQ(r->GetPropertyAsString("OddDilPorPskEtMinus"), "---7A1 2 / 1  2 ");
    EXPECT_EQ(r->GetPropertyAsString("VykPodvykDat"), "0111"
                                                      "005"
                                                      "02010"
                                                      "005"
                                                      "003");
    EXPECT_EQ(r->GetPropertyAsString("RokMesicVykon"), "020100050111");
    EXPECT_EQ(r->GetPropertyAsString("CasZadani"), "02011001002013004059");
    r->SetETAZ("3");
    EXPECT_EQ(r->GetPropertyAsString("ETAZ"), " 3 ");
    TRadekLHEvidence alone;
    alone.Vykon = 700;
    EXPECT_EQ(alone.GetPropertyAsString("VykPodvykDat"), "0700"
                                                         "000"
                                                         "00000"
                                                         "000"
                                                         "000");
}

TEST_F(ManagementRecords, ActivityTextsComeFromTheSetsTable) {
    TRadekLHEvidence* r = add(111, 5, 2010, 5, 3, 0);
    TRadekLHEvidence outside;
    EXPECT_EQ(outside.GetPropertyAsString("NazevCinnosti"), "");
    EXPECT_EQ(outside.GetPropertyAsString("Srafa"), "");
    EXPECT_EQ(r->GetPropertyAsString("Srafa"), "*");
    EXPECT_EQ(r->GetPropertyAsString("NazevCinnosti"), "*zz1*111005");

    TempDir dir;
    writeTable(
        dir.path(), "Cinnosti.DB",
        {{"Kod", FieldType::Alpha, 8}, {"POPIS", FieldType::Alpha, 40}, {"SRAFA", FieldType::Alpha, 4}}, 1,
        {{std::string("111005"), std::string("Těžba kůrovcová"), std::string("K")}});
    db::Table table(dir.path(), "Cinnosti.DB");
    table.open();
    records.SetActivityTable(&table);
    EXPECT_EQ(r->GetPropertyAsString("NazevCinnosti"), "Těžba kůrovcová");
    EXPECT_EQ(r->GetPropertyAsString("Srafa"), "K");
    r->PodVykon = 6;
    EXPECT_EQ(r->GetPropertyAsString("NazevCinnosti"), "*zz2*111006");
}

TEST_F(ManagementRecords, MonthlyBarkBeetleBalance) {
    const int Y = 2020;
    add(700, 0, Y - 1, 6, 1, 10.4); // start of the year +10
    add(111, 5, Y - 2, 3, 1, 4.5);  // start -4 (4.5 to even)
    add(700, 3, Y, 3, 20, 5);       // after the 15th: April
    add(700, 0, Y, 12, 20, 2);      // December stays December
    add(111, 5, Y, 5, 15, 3.5);     // the 15th itself: May, 4 (to even)
    add(111, 6, Y, 5, 1, 99);       // another sub-activity
    add(500, 0, Y, 5, 1, 99);       // another activity
    add(700, 0, Y + 1, 1, 1, 99);   // a later year
    add(700, 0, Y, 0, 5, 7);        // month 0: entry 0, which the balance does not use
    // start 6; Apr +5 -> 11; May -4 -> 7; Dec +2 -> 9
    TMesicKurovceMN* months = records.KurovecForYear(Y);
    EXPECT_EQ(balance(*months),
              "6/7/0 6/0/0 6/0/0 6/0/0 11/5/0 7/0/4 7/0/0 7/0/0 7/0/0 7/0/0 7/0/0 7/0/0 9/2/0 ");
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(months->MesicIndexem(4)->GetName(), "Kurovec 4");

    // The same year is not computed again; another year is, from the records as they are then.
    add(700, 0, Y, 1, 1, 100);
    EXPECT_EQ(records.KurovecForYear(Y), months);
    EXPECT_EQ(months->MesicIndexem(1)->Prirustek, 0);
    records.KurovecForYear(Y + 1);
    // start: 10 - 4 + 5 + 2 - 4 + 7 + 100 = 116; January 99 more.
    EXPECT_EQ(months->MesicIndexem(0)->KonecnyStav, 116);
    EXPECT_EQ(months->MesicIndexem(1)->KonecnyStav, 215);
}

// A month outside 0 .. 12 has no entry: the record is left out and told once per balance.
TEST_F(ManagementRecords, AMonthOutsideTheYearIsSkippedAndToldOnce) {
    add(700, 0, 2020, 13, 1, 5);
    add(700, 0, 2020, -1, 1, 5);
    add(700, 0, 2020, 2, 1, 3);
    TMesicKurovceMN* months = records.KurovecForYear(2020);
    EXPECT_EQ(months->MesicIndexem(12)->KonecnyStav, 3);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "Záznam hospodářské evidence    0 má chybný měsíc 13. Záznamy s chybným měsícem "
                  "nejsou v bilanci kůrovcového dříví roku 2020 započteny."});
}

} // namespace
} // namespace ruxa::testing
