// The loader of the 97 structure over generated folders of that structure: a unit with repeated
// rows, letter suffixes, dead wood, proposals and other land compared with a golden dump together
// with its messages; the same unit after the repairs of its tables; the header; the code lists;
// and the loader reached through the forest unit.

#include "field_data_test_support.h"
#include "sources/field_data97.h"
#include "sources/load97.h"
#include "sources/load98.h"
#include "sources/load_messages.h"
#include "sources_test_support.h"

#include "codelists/ciselnik.h"
#include "model/model_settings.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/directory_chooser.h"
#include "sources/forest_unit.h"
#include "sources/source_reader.h"
#include "sources/sources_messages.h"
#include "support/golden_file.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace ruxa::testing {
namespace {

// Compartment 1 holds the repeated rows, the species and proposals and the other land; compartment
// 2 has no sub-compartment, so its other land goes to the "-" stand.
const char* kUnit97 = R"(lhc LHC_KOD=0456 LHC_NAZ="Celek 97" LHP_OD=1997 LHP_DO=2006 ETAT_TO=500 ETAT_TV=200
odd 1
  dil a
    por 1 ZVL_STATUS=3 ORG_UROVEN1=0 ORG_UROVEN2=7 MAJ_KOD=1500 MAJ_DRUH=2 LES_OBL=31 OLH=12 KAT_SPEC=4
      porpozn "první řádek"
      porpozn "druhý řádek"
      prekryv 10
      prekryv 10
      bzl 5 BZL_P=0.5 BZL_P0=0.5 Vyuziti=LO
      bzl 5 BZL_P=0.25
      bzl 5 BZL_P=0.125
      bzl 0
      psk 1 TER_TYP=0 PSK_P=0.1234567 PSK_P0=0.1234567 LES_URAD=150000 KU_KOD=123456 LT=5k1
        pspozn "text první"
        pspozn "text druhý"
        etaz 1 VEK=40 Rok_zjisteni_zasoby=7 ETAZ_PP=0.3333333 MZD=20
          drevina SM ZAST=40 DR_ZAS_CELK=100
            poskoz 1 Stupen_poskozeni=2
            poskoz 1 Stupen_poskozeni=3
            poskoz 0 Stupen_poskozeni=0
          drevina SM ZAST=30 DR_ZAS_CELK=50
          drevina DBZ ZAST=20 PROC_SOUS=100
          drevina DBZ ZAST=10
          drevina BK ZAST=5
          navrh 11 N_Zkratka_dreviny=SM N_Objem=10 N_Plocha=0.25 Pocet_Zasahu=1 N_Procento=15 N_ObjemHa=40 ZpZadTV=2
          navrh 11 N_Zkratka_dreviny=SM N_Objem=20
          navrh 10 N_Zkratka_dreviny=SM N_Objem=30 N_Plocha=0.5 N_Nalehavost=1 Duvod=2 ZpZadTV=1
          navrh 12 N_Zkratka_dreviny=SM N_Plocha=0.125 Pocet_Zasahu=2
          navrh 1 N_Zkratka_dreviny=BK N_Plocha=0.3 N_Procento=100 ZpZadTV=3
          navrh 1 N_Zkratka_dreviny=BK N_Plocha=0.1
        etaz 1
      psk 1
    por 1
  dil a
    por 2
  dil b
    por 1
  jp 4 JP_P=0.2 LES_URAD=150000 KU_KOD=654321 Vyuziti=PA Kategorie="10/20"
  jp 4 JP_P=0.1
  ost 5 OST_P=0.1 Vyuziti=OP
  ost 5 OST_P=0.3
odd 2
  jp 6 JP_P=0.4
cis CIS_DREV CKOD=SM POPIS_CS="smrk ztepilý" NKOD=1
)";

class Load97 : public SourcesTest {
protected:
    void TearDown() override {
        std::error_code ec;
        for (const std::string& r : roots) std::filesystem::remove_all(r, ec);
        SourcesTest::TearDown();
    }
    // Written to memory-backed storage where there is one (the writer syncs every table file).
    FieldDataFolders write(const FieldDataSet& set, const std::string& name = "unit") {
        std::string at = (root / name).string();
        if (std::filesystem::is_directory("/dev/shm"))
            at = "/dev/shm/ruxa_ld97_" + std::to_string(::getpid()) + "_" + name + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(at);
        roots.push_back(at);
        return writeFieldDataSet(set, at);
    }
    static FieldDataSet set97(const std::string& description) {
        return parseFieldDataDescription(description, FieldDataStructure::V97);
    }
    // Every compartment of the module walked, each followed by the messages it gave.
    static std::string walk(TOvr& m) {
        std::string out;
        db::Table& odd = m.table("TB_ODD");
        for (odd.first(); !odd.eof(); odd.next()) {
            std::unique_ptr<TOddeleni> compartment;
            NactiOddeleni_db(compartment, m, false);
            dumpElement(*compartment, "", out);
            out += "-- " + std::to_string(loadMessages().count()) + " messages:\n";
            for (const std::string& text : loadMessages().examples()) out += "  " + text + "\n";
            loadMessages().clear();
        }
        return out;
    }
    std::vector<std::string> roots;
};

std::string replaced(std::string s, const std::vector<std::string>& parts) {
    for (const std::string& p : parts) s = replaceAll(s, p, "");
    return s;
}

TEST_F(Load97, TheUnitLoadsAsTheGoldenDumpWithItsMessages) {
    FieldDataFolders f = write(set97(kUnit97));
    TOvr m(f.data, f.programDir);
    const std::string dump = walk(m);
    EXPECT_TRUE(
        matchesGoldenFile(dump, std::string(RUXA_SOURCE_DIR) + "/tests/sources/golden/load97_unit.txt"));
    EXPECT_TRUE(dialogs.texts().empty()); // collected, not shown one by one

    // Hand-worked values beside the dump.
    m.table("TB_ODD").first();
    std::unique_ptr<TOddeleni> odd;
    NactiOddeleni_db(odd, m, false);
    TDilec* dilec = odd->DilecJmenem("a");
    ASSERT_NE(dilec, nullptr);
    auto* stand = dynamic_cast<TPorost*>(dilec->PorostJmenem("1"));
    ASSERT_NE(stand, nullptr);
    auto* group = dynamic_cast<TPorostniSkupina*>(stand->PorostniSkupinaIndexem(0));
    EXPECT_DOUBLE_EQ(group->Plocha0, 0.1234567); // not rounded
    EXPECT_EQ(group->LLES_URAD, 150000);         // no ORP code in the 97 structure
    EXPECT_EQ(group->PSK_TEXT, "text první");    // the first text row only
    auto* storey = dynamic_cast<TEtaz*>(group->EtazIndexem(0));
    EXPECT_EQ(storey->Rok_zjisteni_zasoby, 7);
    auto* spruce = dynamic_cast<TDrevina*>(storey->DrevinaIndexem(0));
    EXPECT_EQ(spruce->GetDR_TV(), 10); // the first tending row of its code
    EXPECT_EQ(spruce->GetDR_ZAS_CEL(), 100);
    // Other land of the compartment hangs on the first stand of the first sub-compartment.
    EXPECT_EQ(stand->GetJinyPozemekMN()->GetPocetPrvku(), 2);
    EXPECT_EQ(stand->GetOstatniMN()->GetPocetPrvku(), 1);
}

TEST_F(Load97, TheRepairedTablesLoadTheSameTreeWithTheirMessages) {
    // The same unit without the values of the repaired columns, once with the columns and once
    // without them, repaired at the opening.
    const std::string plain = replaced(kUnit97, {" Vyuziti=LO", " Vyuziti=PA", " Kategorie=\"10/20\""});
    FieldDataFolders f = write(set97(plain), "plain");
    std::string expected;
    {
        TOvr m(f.data, f.programDir);
        expected = walk(m);
    }
    FieldDataSet set = set97(plain);
    dropColumn(set, "BEZLESI.DB", "Vyuziti");
    dropColumn(set, "JINE_POZ.DB", "Vyuziti");
    dropColumn(set, "JINE_POZ.DB", "Kategorie");
    FieldDataFolders g = write(set, "repaired");
    TOvr m(g.data, g.programDir);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{sources_messages::FillNonForestUse97(),
                                                         sources_messages::FillOtherLandUse97(),
                                                         sources_messages::FillOtherLandCategory97()}));
    EXPECT_EQ(walk(m), expected);
}

TEST_F(Load97, TheHeaderAndItsEtatRule) {
    struct Case {
        const char* lhc;
        bool dropEtatTv;
        int32_t to, tv;
        const char* origin;
        const char* validity = ""; // read as the start reads it: dates
    } cases[] = {
        {"lhc LHC_KOD=0456 LHC_NAZ=Celek LHP_OD=1.1.1997 LHP_DO=31.12.2006 ETAT_TO=500 ETAT_TV=200", false,
         500, 200, "VUN 97", "1.1.1997-31.12.2006"},
        {"lhc LHC_KOD=0456 ETAT_TO=500 Puv_Dat=0", true, -1, -1, "VUN 97", "-"},
        {"lhc LHC_KOD=0456 ETAT_TO=500 ETAT_TV=200 Puv_Dat=\"LHP 160\"", false, 500, 200, "LHP 160", "-"},
    };
    int n = 0;
    for (const Case& c : cases) {
        FieldDataSet set = set97(std::string(c.lhc) + "\nodd 1\n");
        if (c.dropEtatTv) dropColumn(set, "LHC.DB", "ETAT_TV");
        FieldDataFolders f = write(set, "h" + std::to_string(n++));
        TOvr m(f.data, f.programDir);
        TLHCMoje header;
        ReadLHCHeaderOvr(header, m);
        EXPECT_EQ(header.LHC_KOD, 456) << c.lhc;
        EXPECT_EQ(header.ETAT_TO, c.to) << c.lhc;
        EXPECT_EQ(header.ETAT_TV, c.tv) << c.lhc;
        EXPECT_EQ(header.PUVOD_DAT, c.origin) << c.lhc;
        EXPECT_EQ(header.LHP_OD + "-" + header.LHP_DO, c.validity) << c.lhc;
    }
    // A missing column other than the two stops the reading.
    FieldDataSet set = set97("lhc LHC_KOD=1\n");
    dropColumn(set, "LHC.DB", "LHC_NAZ");
    FieldDataFolders f = write(set, "bad");
    TOvr m(f.data, f.programDir);
    TLHCMoje header;
    EXPECT_THROW(ReadLHCHeaderOvr(header, m), db::DbError);
}

TEST_F(Load97, TheCodeListHolderReadsTheModulesTables) {
    FieldDataFolders f = write(set97(kUnit97));
    TOvr m(f.data, f.programDir);
    tciselnik codeLists;
    SetCodeListTablesOvr(codeLists, m);
    db::Table* species = codeLists.Table(CodeTable::tb_DrevCis);
    ASSERT_NE(species, nullptr);
    EXPECT_EQ(species->recordCount(), 1);
    // Both forest-region lists read the one table of the 97 structure.
    ASSERT_NE(codeLists.Table(CodeTable::tb_LeOb99), nullptr);
    EXPECT_EQ(codeLists.Table(CodeTable::tb_LeOb99)->path(), m.table("Tb_leob").path());
    EXPECT_EQ(codeLists.Table(CodeTable::tb_LeOb98)->path(), m.table("Tb_leob").path());
    EXPECT_FALSE(codeLists.Tried(CodeTable::Tb_PorPO)); // no work tables in the 97 structure
}

TEST_F(Load97, TheForestUnitWalksTheUnitThroughTheRegisteredLoader) {
    FieldDataFolders f = write(set97(kUnit97));
    setProgramDir(f.programDir);
    writeText(f.programDir, "qev.ini", "[DATABASE]\r\nDATA=PATH=" + f.data + "\r\n");
    // Without MANAGER=NE the module asks for the data folder, once for the whole walk.
    int asked = 0;
    setDirectoryChooser([&](const DirectoryChoice&) {
        ++asked;
        return f.data;
    });
    struct Restore {
        ~Restore() { setDirectoryChooser({}); }
    } restore;
    registerFieldData97Loader();
    ASSERT_NE(sourceReaders().find(DataKindFieldData97), nullptr);
    TLesniCelek unit;
    unit.SetDataKind(DataKindFieldData97);
    unit.LoadLHCHeader();
    EXPECT_EQ(unit.GetLHC()->LHC_NAZ, "Celek 97");
    EXPECT_EQ(unit.GetLHC()->PUVOD_DAT, "VUN 97");
    EXPECT_EQ(unit.GetCompartmentList(), (std::vector<std::string>{"  1", "  2"}));
    EXPECT_EQ(walkedCompartments(unit), (std::vector<int>{1, 2}));
    EXPECT_EQ(unit.GetLHC()->GetOddeleni()->GetDataKind(), DataKindFieldData97);
    EXPECT_EQ(asked, 1);
    // The messages of the first compartment are shown once, with their count.
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find("Při načítání dat se vyskytlo"), std::string::npos);
}

} // namespace
} // namespace ruxa::testing
