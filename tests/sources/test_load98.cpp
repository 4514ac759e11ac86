// The loader of the 98 structure over generated field-data folders: the walk of a unit with the
// repeated rows, special statuses, letter suffixes, dead-wood and proposal cases compared with a
// golden dump together with the messages it gives; the same tree over other column types; the
// header read, changed and written back; and the loader reached through the forest unit.

#include "field_data_test_support.h"
#include "generators/field_data_generator.h"
#include "sources/field_data98.h"
#include "sources/load98.h"
#include "sources/load98_row.h"
#include "sources/load_messages.h"
#include "sources_test_support.h"

#include "codelists/ciselnik.h"
#include "codelists/forestry_functions.h"
#include "framework/property_access.h"
#include "model/code_list_elements.h"
#include "model/model_settings.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/paradox/paradox.h"
#include "platform/platform_messages.h"
#include "sources/forest_unit.h"
#include "sources/source_reader.h"
#include "support/golden_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ruxa::testing {
namespace {

// Compartment 1 holds the repeated rows and statuses, compartment 2 the storeys and species,
// compartment 3 no sub-compartment.
const char* kUnit =
    R"(lhc LHC_KOD=0123 LHC_NAZ="Zkušební celek" LHP_OD=2020 LHP_DO=2029 LHC_PN_PRO=2020 ETAT=900 ETAT_TO=600 ETAT_TV=300 ETAT_TVYB=5 LHP_NEZDAR=7 LHC_KOD_ID=55 MVYCH_DO40=1.25 Puv_Dat=0
odd 1
  dil a
    por 1 ZVL_STATUS=3 ORG_UROVEN1=0 ORG_UROVEN2=7 ORG_UROVEN3=7 LES_OBL=31
      porpozn "první řádek"
      porpozn "druhý řádek"
      prekryv 10
      prekryv 10
      zvlst 3
      zvlst 5
      zvlst 5
      bzl 5 BZL_P=0.5 BZL_P0=0.5
      bzl 5 BZL_P=0.25
      bzl 5 BZL_P=0.125
      bzl 0
      jp 1 JP_P=0.1
      jp 1 JP_P=0.2
      ost 2 OST_P=0.3
      psk 1 TER_TYP=" 0 " PSK_P=0.0004 PSK_P0=0.1234567 LES_URAD=150000 KU_KOD=123456 EVL_KOD="0$12"
        pspozn "text "
        pspozn skupiny
      psk 2 TER_TYP=01 PSK_P=1.5 LES_URAD=200001 KU_KOD=123456
      psk 1
        etaz 1
    por 2 ZVL_STATUS=3 ORG_UROVEN1=0 ORG_UROVEN2=0 ORG_UROVEN3=0
      zvlst 5
      zvlst 7
    por 1
      psk 9
        etaz 1
          drevina SM
  dil a
    por 3
odd 2
  dil b
    por 1
      psk 1 PSK_P=2
        etaz 1 Rok_zjisteni_zasoby=7 ZAKM_ET=9 PODIL_ET=100
          drevina SM ZAST=40 DR_ZAS_CELK=100 STAV_ZPRAC=3
            poskoz 1 Stupen_poskozeni=2
            poskoz 1 Stupen_poskozeni=3
            poskoz 0 Stupen_poskozeni=0
          drevina SM ZAST=30 DR_ZAS_CELK=100
          drevina DBZ ZAST=20 PROC_SOUS=100
          drevina DBZ ZAST=10
          drevina BKX ZAST=5
          drevina BKX ZAST=5
          drevina JDX ZAST=3
          drevina JDX ZAST=2 PROC_SOUS=100
          navrh 11 N_Zkratka_dreviny=SM N_Objem=10 N_Plocha=0.001
          navrh 11 N_Zkratka_dreviny=SM N_Objem=20 N_Plocha=0.0011
          navrh 10 N_Zkratka_dreviny=DBZ N_Objem=30 N_Plocha=0.5 N_Nalehavost=1 Duvod=2
          navrh 12 N_Zkratka_dreviny=SM N_Plocha=0.25 Pocet_Zasahu=2
          navrh 1 N_Zkratka_dreviny=BK N_Plocha=0.3 N_Procento=100
          navrh 1 N_Zkratka_dreviny=BK N_Plocha=0.1 N_Procento=10
          navrh 11 N_Zkratka_dreviny=SM N_Objem=99 ID=900001
        etaz " 1" Rok_zjisteni_zasoby=8
        etaz 2 Rok_zjisteni_zasoby=75 ZAKM_ET=5
        etaz 3 Rok_zjisteni_zasoby=0
        etaz 4 Rok_zjisteni_zasoby=1998
odd 3
cis CIS_DREV CKOD=SM POPIS_CS="smrk ztepilý" NKOD=1
cis CIS_DREV CKOD=BK POPIS_CS="buk lesní" NKOD=2
)";

class Load98 : public SourcesTest {
protected:
    void TearDown() override {
        std::error_code ec;
        for (const std::string& written : unitRoots) std::filesystem::remove_all(written, ec);
        SourcesTest::TearDown();
    }
    // Written to memory-backed storage where there is one (the writer syncs every table file).
    FieldDataFolders write(const FieldDataSet& set, const std::string& name = "unit") {
        unitRoot = (root / name).string();
        if (std::filesystem::is_directory("/dev/shm"))
            unitRoot = "/dev/shm/ruxa_ld98_" + std::to_string(::getpid()) + "_" + name + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(unitRoot);
        unitRoots.push_back(unitRoot);
        return writeFieldDataSet(set, unitRoot);
    }
    // Every compartment of the module walked, each followed by the messages it gave.
    static std::string walk(TOvr98& m) {
        std::string out;
        db::Table& odd = m.table("TB_ODD");
        for (odd.first(); !odd.eof();) {
            std::unique_ptr<TOddeleni> compartment;
            NactiOddeleni_db98(compartment, m, true);
            dumpElement(*compartment, "", out);
            out += "-- " + std::to_string(loadMessages().count()) + " messages:\n";
            for (const std::string& text : loadMessages().examples()) out += "  " + text + "\n";
            loadMessages().clear();
        }
        return out;
    }
    std::string unitRoot;
    std::vector<std::string> unitRoots; // every set written, removed at the end
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(Load98, TheUnitLoadsAsTheGoldenDumpWithItsMessages) {
    FieldDataFolders f = write(parseFieldDataDescription(kUnit));
    TOvr98 m(f.data, f.programDir);
    const std::string dump = walk(m);
    EXPECT_TRUE(
        matchesGoldenFile(dump, std::string(RUXA_SOURCE_DIR) + "/tests/sources/golden/load98_unit.txt"));
    EXPECT_TRUE(dialogs.texts().empty()); // collected, not shown one by one

    // Hand-worked values beside the dump.
    EXPECT_EQ(FromDebarkedVolume(100, "SM") + 2, [&] {
        m.table("TB_ODD").first();
        m.table("TB_ODD").next();
        std::unique_ptr<TOddeleni> odd;
        NactiOddeleni_db98(odd, m, true);
        auto* group = dynamic_cast<TPorostniSkupina*>(
            odd->DilecJmenem("b")->PorostJmenem("1")->PorostniSkupinaIndexem(0));
        auto* storey = dynamic_cast<TEtaz*>(group->EtazIndexem(0));
        return dynamic_cast<TDrevina*>(storey->DrevinaIndexem(0))->GetDR_ZAS_CEL();
    }());
}

// Each compartment is read from what the tables hold then: a row added to a table that was empty
// is read with the next compartment. Proposal rows that no view's range takes (an ID over 900000,
// kinds 8 and 13) are not read, and give no message. The first compartment is read where the
// opening left TB_ODD, with the proposal ranges the opening set.
TEST_F(Load98, RowsAddedBetweenCompartmentsAreReadAndRowsOutsideTheProposalRangesAreNot) {
    FieldDataFolders f = write(parseFieldDataDescription(R"(lhc LHC_KOD=0123
odd 1
  dil a
    por 1
      psk 1 PSK_P=1
        etaz 1
          drevina SM ZAST=100
          navrh 11 N_Zkratka_dreviny=SM N_Objem=7
          navrh 13 N_Zkratka_dreviny=SM N_Objem=50
          navrh 8 N_Zkratka_dreviny=SM N_Plocha=0.5
          navrh 11 N_Zkratka_dreviny=SM N_Objem=99 N_Plocha=0.5 ID=900001
odd 2
  dil a
    por 1
)"));
    TOvr98 m(f.data, f.programDir);
    db::Table& odd = m.table("TB_ODD");
    std::unique_ptr<TOddeleni> first;
    NactiOddeleni_db98(first, m, true);
    TPorost* stand = first->DilecJmenem("a")->PorostJmenem("1");
    EXPECT_EQ(stand->BezlesiIndexem(0), nullptr);
    auto* storey = dynamic_cast<TEtaz*>(
        dynamic_cast<TPorostniSkupina*>(stand->PorostniSkupinaIndexem(0))->EtazIndexem(0));
    ASSERT_NE(storey, nullptr);
    EXPECT_EQ(storey->TV_P, 0);
    EXPECT_EQ(storey->PRO_P, 0);
    EXPECT_EQ(storey->GetZalesneniMN()->GetCount(), 0);
    auto* species = dynamic_cast<TDrevina*>(storey->DrevinaIndexem(0));
    ASSERT_NE(species, nullptr);
    EXPECT_EQ(species->GetDR_TV(), 7);
    EXPECT_EQ(species->GetDR_TO(), 0);
    EXPECT_EQ(loadMessages().count(), 0u);

    db::Table land(f.data, "BEZLESI.DB");
    land.open();
    land.append();
    land.field("ID").setInteger(100);
    land.field("VAZBA").setInteger(2); // the stand of compartment 2
    land.field("BZL").setString("3");
    land.post();
    std::unique_ptr<TOddeleni> second;
    NactiOddeleni_db98(second, m, true);
    EXPECT_NE(second->DilecJmenem("a")->PorostJmenem("1")->BezlesiIndexem(0), nullptr);
    EXPECT_TRUE(odd.eof());
}

TEST_F(Load98, OtherColumnTypesGiveTheSameTree) {
    FieldDataSet set = parseFieldDataDescription(kUnit);
    FieldDataFolders f = write(set, "a");
    std::string first;
    {
        TOvr98 m(f.data, f.programDir);
        first = walk(m);
    }
    // ODD as a short and then a long integer, the stand-group areas as BCD numbers.
    for (FieldType oddType : {FieldType::Short, FieldType::Long}) {
        FieldDataSet other = set;
        for (auto& [file, t] : other.folders["DATA"]) {
            for (size_t c = 0; c < t.fields.size(); ++c) {
                FieldDef& def = t.fields[c];
                FieldType to = def.type;
                if (file == "ODDELENI.DB" && def.name == "ODD") to = oddType;
                if (file == "PS.DB" && (def.name == "PSK_P" || def.name == "PSK_P0" || def.name == "PSK_V"))
                    to = FieldType::Bcd;
                if (to == def.type) continue;
                FieldDef changed = def;
                changed.type = to;
                changed.size = to == FieldType::Bcd ? 6 : 0; // six decimal places
                for (Record& r : t.records)
                    if (!isNull(r[c])) r[c] = db::convertValue(r[c], changed);
                def = changed;
            }
        }
        loadMessages().clear();
        FieldDataFolders g = write(other, oddType == FieldType::Short ? "short" : "long");
        TOvr98 m(g.data, g.programDir);
        EXPECT_EQ(walk(m), first);
    }
}

TEST_F(Load98, TheHeaderIsWrittenBackWithoutLosingColumns) {
    FieldDataSet set = parseFieldDataDescription(kUnit);
    set.folders["DATA"]["LHC.DB"].encrypted = true; // as the field-data program keeps it
    FieldDataFolders f = write(set);
    const std::string lhcPath = f.data + "/LHC.DB";
    auto storage = db::session().storageFor(lhcPath);
    { TOvr98 upgrade(f.data, f.programDir); } // the first opening brings the tables up to date
    const TableData before = storage->load(lhcPath);
    {
        TOvr98 m(f.data, f.programDir);
        TLHCMoje header;
        Lhc98Columns columns;
        ReadLHCHeaderOvr98(header, m, columns);
        EXPECT_EQ(header.LHC_KOD, 123);
        EXPECT_EQ(header.PUVOD_DAT, "VUN 98");
        EXPECT_EQ(header.GetLHO(), "N");
        EXPECT_EQ(header.LHP_NEZDAR, 7);
        EXPECT_EQ(header.LHC_KOD_ID, 55);
        EXPECT_EQ(header.ETAT_TVYB, 5);
        header.ETAT = 950;
        header.SetLHO("A");
        WriteLHCHeaderOvr98(header, m, columns);
    }
    const TableData after = storage->load(lhcPath);
    EXPECT_TRUE(after.encrypted);
    ASSERT_EQ(after.records.size(), 1u);
    ASSERT_EQ(after.fields.size(), before.fields.size() + 1); // LHO added
    EXPECT_EQ(after.fields.back().name, "LHO");
    for (size_t c = 0; c < before.fields.size(); ++c) {
        const std::string& name = before.fields[c].name;
        const Value expected = name == "ETAT"      ? Value(950.0)
                               : name == "Puv_Dat" ? Value(std::string("VUN 98"))
                                                   : before.records[0][c];
        EXPECT_EQ(db::valueText(after.records[0][c], after.fields[c].type),
                  db::valueText(expected, before.fields[c].type))
            << name;
    }
    EXPECT_EQ(db::valueText(after.records[0].back(), FieldType::Alpha), "A");

    // Read again: the values written come back, LHP_NEZDAR and LHC_KOD_ID kept.
    TOvr98 m(f.data, f.programDir);
    TLHCMoje header;
    Lhc98Columns columns;
    ReadLHCHeaderOvr98(header, m, columns);
    EXPECT_EQ(header.ETAT, 950);
    EXPECT_EQ(header.GetLHO(), "A");
    EXPECT_EQ(header.LHP_NEZDAR, 7);
    EXPECT_EQ(header.LHC_KOD_ID, 55);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(Load98, TheForestUnitWalksTheUnitThroughTheRegisteredLoader) {
    FieldDataFolders f = write(parseFieldDataDescription(kUnit));
    setProgramDir(f.programDir);
    writeText(f.programDir, "qev.ini", "[DATABASE]\r\nDATA=PATH=" + f.data + "\r\n");
    registerFieldData98Loader();
    ASSERT_NE(sourceReaders().find(DataKindFieldData98), nullptr);
    TLesniCelek unit;
    unit.SetDataKind(DataKindFieldData98);
    unit.LoadLHCHeader();
    EXPECT_EQ(unit.GetLHC()->LHC_NAZ, "Zkušební celek");
    EXPECT_EQ(unit.GetCompartmentList(), (std::vector<std::string>{"  1", "  2", "  3"}));
    EXPECT_EQ(walkedCompartments(unit), (std::vector<int>{1, 2, 3}));
    // The messages of each load are shown once, with their count.
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_NE(dialogs.texts()[0].find("Při načítání dat se vyskytlo"), std::string::npos);
}

TEST_F(Load98, CollectedMessagesAreShownOnceWithTheirCount) {
    LoadMessages messages;
    messages.flush();
    EXPECT_TRUE(dialogs.texts().empty());
    messages.add("jediné");
    messages.flush();
    EXPECT_EQ(dialogs.lastText(), "jediné");
    for (int i = 1; i <= 12; ++i) messages.add("hlášení " + std::to_string(i));
    messages.flush();
    const std::string& text = dialogs.lastText();
    EXPECT_EQ(
        text.find(
            "Při načítání dat se vyskytlo 12 hlášení, z každého druhu jsou uvedena první:\nhlášení 1\n"),
        0u);
    EXPECT_EQ(text.find("hlášení 11"), std::string::npos);
    EXPECT_NE(text.find("\n" + sources_messages::KindListedInPart(12, 10)), std::string::npos) << text;
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(Load98, CodeListElementsAreFilledFromThePhsTables) {
    EXPECT_EQ(MezeryNaOddelovac("  1A 2B,3C  X", "$"), "1A$2B,3C$X");
    EXPECT_EQ(ZnakNaOddelovac(',', "1A$2B,3C", "$"), "1A$2B$3C");
    FieldDataFolders f = write(parseFieldDataDescription(
        "phs OLH KOD=1 POPIS=\"Ing. Novák\" CIS_LIC=77 OLH_LIC=66\n"
        "phs TAB_HS CISLO_HS=1 NAZEV_HS=hospodářský OBMYTI=100 OBN_DOBA=20 POD_MEL_DR=5\n"
        "phs MEL_DREV Cislo_HS=1 Mel_dr1=BK Mel_dr2=JD Mel_dr4=DG MZD=20 LT=\"  1A 2B,3C  X\"\n"
        "phs ORGUR1 KOD=3 POPIS=polesí\n"));
    TOvr98 m(f.data, f.programDir);
    TCiselKadex root;
    FillCiselKadexFromOvr98(root, m);
    ASSERT_EQ(root.GetOLHMN()->GetPocetPrvku(), 1);
    auto* manager = dynamic_cast<TOLH*>(root.GetOLHMN()->GetElement(0));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->JMENO, "Ing. Novák");
    EXPECT_EQ(manager->CIS_LIC, "77"); // CIS_LIC before OLH_LIC
    auto* set = dynamic_cast<TCisHs*>(root.GetCisHsMN()->GetElement(0));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->OBMYTI, 100);
    EXPECT_EQ(set->MZD, 5);
    // BK$JD$DG over 1A$2B$3C: one row per species and forest type.
    EXPECT_EQ(root.GetMZDHospSoubMN()->GetPocetPrvku(), 9);
    // No protected area of code 0 in CisSCHU: "Není SCHU" is added.
    ASSERT_EQ(root.GetCisSCHUMN()->GetPocetPrvku(), 1);
    EXPECT_EQ(root.GetCisSCHUMN()->GetElement(0)->GetName().find("Není SCHU") != std::string::npos, true);
    ASSERT_EQ(root.GetOrgUr1MN()->GetPocetPrvku(), 1);
    EXPECT_EQ(dynamic_cast<TOrgUr*>(root.GetOrgUr1MN()->GetElement(0))->Popis, "polesí");
    // The tables are closed again.
    EXPECT_FALSE(m.table("TB_OLH").active());
}

TEST_F(Load98, ATableWithSecondaryIndexFilesGetsNoLhoColumn) {
    FieldDataFolders f = write(parseFieldDataDescription(kUnit));
    writeText(f.data, "LHC.X02", "index");
    TOvr98 m(f.data, f.programDir);
    EXPECT_EQ(loadMessages().examples(),
              std::vector<std::string>{sources_messages::TablesWithSecondaryIndexes("LHC.DB")});
    loadMessages().clear();
    TLHCMoje header;
    Lhc98Columns columns;
    ReadLHCHeaderOvr98(header, m, columns);
    header.ETAT = 1;
    header.SetLHO("A");
    // As at the end of a computation, whose second walk mutes the load's messages.
    loadMessages().hold();
    loadMessages().mute(true);
    WriteLHCHeaderOvr98(header, m, columns);
    WriteLHCHeaderOvr98(header, m, columns);
    EXPECT_FALSE(m.table("TB_LHC").hasField("LHO"));
    EXPECT_EQ(m.table("TB_LHC").field("ETAT").asInteger(), 1);
    // Said once, in the box of the load's messages.
    EXPECT_TRUE(dialogs.texts().empty());
    loadMessages().release("");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{sources_messages::LhoNotAddedForIndexes()});
    EXPECT_TRUE(dialogs.statusText.empty());
}

// A column LHO that the table cannot take is told among the load's messages with its reason, and
// the header row is written all the same.
TEST_F(Load98, AnLhoColumnNotAddedIsToldWithItsReasonAndTheRowIsWritten) {
    FieldDataFolders f = write(parseFieldDataDescription(kUnit));
    const std::string lhcPath = f.data + "/LHC.DB";
    TOvr98 m(f.data, f.programDir);
    loadMessages().clear();
    TLHCMoje header;
    Lhc98Columns columns;
    ReadLHCHeaderOvr98(header, m, columns);
    header.ETAT = 1;
    // The rewrite that adds the column fails at its rename; the row's own write then goes through.
    file_faults::failNth(file_faults::Op::Rename, 1, ENOSPC);
    WriteLHCHeaderOvr98(header, m, columns);
    file_faults::reset();
    const TableData stored = db::session().storageFor(lhcPath)->load(lhcPath);
    EXPECT_LT(stored.fieldIndex("LHO"), 0);
    ASSERT_EQ(stored.records.size(), 1u);
    const int etat = stored.fieldIndex("ETAT");
    ASSERT_GE(etat, 0);
    EXPECT_EQ(db::valueText(stored.records[0][size_t(etat)], stored.fields[size_t(etat)].type), "1");
    EXPECT_EQ(loadMessages().examples(),
              std::vector<std::string>{sources_messages::LhoNotAdded(
                  platform_messages::TableNotWritten(lhcPath, platform_messages::DiskFull()))});
    EXPECT_TRUE(dialogs.texts().empty());
}

// A header row whose write fails is undone in the module's table: neither the table nor the
// module's later close carries the value the file did not take.
TEST_F(Load98, AHeaderWriteThatFailsLeavesTheTableAsItsFileHoldsIt) {
    FieldDataFolders f = write(parseFieldDataDescription(kUnit));
    const std::string lhcPath = f.data + "/LHC.DB";
    auto storedEtat = [&] {
        const TableData stored = db::session().storageFor(lhcPath)->load(lhcPath);
        const int etat = stored.fieldIndex("ETAT");
        EXPECT_EQ(stored.records.size(), 1u);
        return etat < 0 || stored.records.empty()
                   ? std::string("?")
                   : db::valueText(stored.records[0][size_t(etat)], stored.fields[size_t(etat)].type);
    };
    {
        TOvr98 m(f.data, f.programDir);
        loadMessages().clear();
        TLHCMoje header;
        Lhc98Columns columns;
        ReadLHCHeaderOvr98(header, m, columns);
        header.ETAT = 1;
        WriteLHCHeaderOvr98(header, m, columns); // adds LHO and stores 1
        ASSERT_EQ(storedEtat(), "1");
        header.ETAT = 2;
        file_faults::failNth(file_faults::Op::Rename, 1, ENOSPC);
        EXPECT_THROW(WriteLHCHeaderOvr98(header, m, columns), std::exception);
        file_faults::reset();
        EXPECT_EQ(m.table("TB_LHC").field("ETAT").asInteger(), 1);
        EXPECT_EQ(storedEtat(), "1");
    } // the module closes its tables
    EXPECT_EQ(storedEtat(), "1");
}

TEST_F(Load98, AStoreyTableWithoutPodilEtIsReadTheOldWay) {
    FieldDataSet set = parseFieldDataDescription(
        "odd 1\n  dil a\n    por 1\n      psk 1 PSK_P=1\n        etaz 1 ZAKM=7 ZAKM_ET=9 PODIL_ET=40\n"
        "        etaz 2 ZAKM=6 ZAKM_ET=8\nodd 2\n  dil a\n    por 1\n      psk 1 PSK_P=1\n        etaz 1 "
        "ZAKM=5\n");
    dropColumn(set, "ETAZ.DB", "PODIL_ET");
    FieldDataFolders f = write(set);
    TOvr98 m(f.data, f.programDir);
    std::vector<int> zakm;
    for (m.table("TB_ODD").first(); !m.table("TB_ODD").eof();) {
        std::unique_ptr<TOddeleni> odd;
        NactiOddeleni_db98(odd, m, true);
        auto* group = dynamic_cast<TPorostniSkupina*>(
            odd->DilecJmenem("a")->PorostJmenem("1")->PorostniSkupinaIndexem(0));
        for (int i = 0; i < group->GetEtazMN()->GetPocetPrvku(); ++i) {
            auto* storey = dynamic_cast<TEtaz*>(group->EtazIndexem(i));
            zakm.push_back(storey->ZAKM);
            EXPECT_EQ(storey->PODIL_ET, 100); // not read: the model's default
        }
    }
    EXPECT_TRUE(m.StaraEtaz);
    EXPECT_EQ(zakm, (std::vector<int>{7, 6, 5})); // ZAKM, also in the later compartment
    EXPECT_EQ(loadMessages().count(), 0u);
}

TEST_F(Load98, TheCodeListHolderReadsTheModulesTables) {
    FieldDataFolders f = write(parseFieldDataDescription(kUnit));
    TOvr98 m(f.data, f.programDir);
    tciselnik codeLists;
    SetCodeListTablesOvr98(codeLists, m);
    db::Table* species = codeLists.Table(CodeTable::tb_DrevCis);
    ASSERT_NE(species, nullptr);
    EXPECT_EQ(species->recordCount(), 2);
    EXPECT_EQ(species->path(), m.table("tb_DrevCis").path());
    // A table the module does not hold keeps what the holder had.
    EXPECT_FALSE(codeLists.Tried(CodeTable::tb_Biotop));
}

TEST_F(Load98, AWriteBackThatMeetsAMissingColumnStopsAndSaysSoOnce) {
    FieldDataFolders f = write(parseFieldDataDescription(kUnit));
    TOvr98 m(f.data, f.programDir);
    TLHCMoje header;
    Lhc98Columns columns;
    ReadLHCHeaderOvr98(header, m, columns);
    // Another program takes LHC_MAX away between the reading and the writing.
    m.table("TB_LHC").close();
    db::alterColumns("DB_TX98", "LHC.DB", {db::ColumnChange::drop("LHC_MAX")});
    header.ETAT = 5;       // before the missing column: written
    header.LHP_LIC = "L1"; // after it: not written
    WriteLHCHeaderOvr98(header, m, columns);
    WriteLHCHeaderOvr98(header, m, columns);
    db::Table& t = m.table("TB_LHC");
    EXPECT_EQ(t.field("ETAT").asInteger(), 5);
    EXPECT_EQ(t.field("LHP_LIC").asString(), "");
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], "Hlavička LHC se neuložila celá: v tabulce LHC chybí sloupec LHC_MAX.");
}

// The positions a row reader keeps for a table are those of the field list the table holds now:
// the same object reopened over a file with other columns (moved, added, dropped) is read right.
TEST_F(Load98, RowReadsFollowTheColumnsOfTheTableAsReopened) {
    const std::string dir = folder("rows");
    static constexpr const char* kA = "A";
    static constexpr const char* kB = "B";
    static constexpr const char* kC = "C";
    writeTable(dir, "T.DB", {integer("A"), alpha("B")}, {"1", "x"});
    db::Table t(dir, "T.DB");
    t.open();
    t.first();
    load98::Row row{t};
    EXPECT_EQ(row.i(kA), 1);
    EXPECT_EQ(row.s(kB), "x");
    EXPECT_FALSE(row.has(kC));
    EXPECT_THROW(row.s(kC), db::DbError);

    t.close();
    writeTable(dir, "T.DB", {alpha("C"), alpha("B"), integer("A")}, {"new", "y", "2"});
    t.open();
    t.first();
    EXPECT_TRUE(row.has(kC));
    EXPECT_EQ(row.s(kC), "new");
    EXPECT_EQ(load98::Row{t}.s(kB), "y");
    EXPECT_EQ(load98::Row{t}.i(kA), 2);

    t.close();
    EXPECT_FALSE(row.has(kA)); // a closed table has no columns
    writeTable(dir, "T.DB", {alpha("B")}, {"z"});
    t.open();
    t.first();
    EXPECT_FALSE(row.has(kA));
    EXPECT_THROW(row.i(kA), db::DbError);
    EXPECT_EQ(row.s(kB), "z");
}

} // namespace
} // namespace ruxa::testing

namespace ruxa::testing {
namespace {

class Load98Unit : public Load98 {
protected:
    // The unit's folders written, qev.ini pointing at them, and the header loaded through the
    // forest unit's loader.
    FieldDataFolders open(const FieldDataSet& set, TLesniCelek& unit, const std::string& name = "unit") {
        FieldDataFolders f = write(set, name);
        setProgramDir(f.programDir);
        writeText(f.programDir, "qev.ini", "[DATABASE]\r\nDATA=PATH=" + f.data + "\r\n");
        registerFieldData98Loader();
        unit.SetDataKind(DataKindFieldData98);
        unit.LoadLHCHeader();
        return f;
    }
};

// A stand with special status 2 and a clear-cut storey without species or MZD.
const char* kEditionUnit = R"(lhc LHC_KOD=12 LHC_NAZ="Edice"
odd 1
  dil a
    por 1
      zvlst 2
      psk 1 PSK_P=1
        etaz 1 VEK=0 ETAZ_PS=0
)";

TEST_F(Load98Unit, PhsIniSwitchesTheHeadersEditionsAndTheStoreyValuesThatFollowThem) {
    struct Case {
        const char* ini; // a line of phs.ini [ObecneParametry]; empty: none
        bool park, lorvik, bresk, tormanov;
        TZpusobVyplneniPovinnehoMZD mzd;
        bool mustHaveMzd;      // of the clear-cut storey
        const char* fellingOf; // ODVOZ_TEZ of the storey: special status 2 counts only outside Tormanov
    } cases[] = {
        {"", false, false, false, false, dleMitrenky2011, false, "I"},
        {"VerzeProNarodniPark=ANO", true, false, false, false, dleMitrenky2011, false, "I"},
        {"VerzeProLorvik=ano", false, true, false, false, dleMitrenky2011, false, "I"},
        {"VerzeProBresk=ANO", false, false, true, false, dleMitrenky2011, false, "I"},
        {"VerzeProTormanov=ANO", false, false, false, true, dleMitrenky2011, false, "D"},
        {"ZpusobVyplneniPovinnehoMZD=normalne", false, false, false, false, normalne, true, "I"},
        {"ZpusobVyplneniPovinnehoMZD=dleDorvany", false, false, false, false, dleDorvany, true, "I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        ResetModelSettings();
        std::string description = kEditionUnit;
        if (*c.ini) description += std::string("phsini ") + c.ini + "\n";
        FieldDataSet set = parseFieldDataDescription(description);
        // The Lorvik edition reads its technical types from TechnTyp.db.
        set.folders["CISELNIK"]["TechnTyp.db"] = set.folders["CISELNIK"]["CIS_TETY.DB"];
        TLesniCelek unit;
        open(set, unit, "unit" + std::to_string(&c - cases)); // a new module over each
        TLHC* h = unit.GetLHC();
        EXPECT_EQ(h->VerzeProPark1, c.park);
        EXPECT_EQ(h->VerzeProLorvik, c.lorvik);
        EXPECT_EQ(h->VerzeProBresk, c.bresk);
        EXPECT_EQ(h->VerzeProTormanov, c.tormanov);
        EXPECT_EQ(h->ZpusobVyplneniPovinnehoMZD, c.mzd);
        unit.LoadFirstCompartment();
        TOddeleni* compartment = h->GetOddeleni();
        ASSERT_NE(compartment, nullptr);
        auto* group = dynamic_cast<TPorostniSkupina*>(
            compartment->DilecJmenem("a")->PorostJmenem("1")->PorostniSkupinaIndexem(0));
        ASSERT_NE(group, nullptr);
        auto* storey = dynamic_cast<TEtaz*>(group->EtazIndexem(0));
        ASSERT_NE(storey, nullptr);
        storey->SetZAL_DRUH("1");
        EXPECT_EQ(storey->GetMusiBytMZD(), c.mustHaveMzd);
        EXPECT_EQ(storey->GetPropertyAsString("ODVOZ_TEZ"), c.fellingOf);
    }
}

TEST_F(Load98Unit, TheRestartReadsTheHeaderAgain) {
    TLesniCelek unit;
    open(parseFieldDataDescription(kEditionUnit + std::string("phsini VerzeProBresk=ANO\n")), unit);
    TLHC* h = unit.GetLHC();
    h->LHC_NAZ = "v paměti";
    h->VerzeProBresk = false;
    unit.JakBylNacten.clear();
    unit.RestartLoading();
    EXPECT_EQ(h->LHC_NAZ, "Edice");
    EXPECT_TRUE(h->VerzeProBresk);
    EXPECT_EQ(unit.JakBylNacten, "Vun98-Paradox");
    ASSERT_NE(h->GetOddeleni(), nullptr);
    EXPECT_EQ(h->GetOddeleni()->GetODD(), 1);
}

// The stand-category table (PHS folder), the forest-type table (code lists) and the special-status
// table (PHS folder), which the module holds closed.
void addHandedTables(FieldDataSet& set) {
    auto text = [](const char* s) { return Value(std::string(s)); };
    TableData& categories = set.folders["PHS"]["KATEGPOR.DB"];
    categories.fields = {{"ODD", FieldType::Alpha, 4},         {"DIL", FieldType::Alpha, 1},
                         {"POR", FieldType::Alpha, 2},         {"ID", FieldType::Long, 0},
                         {"Kategorie", FieldType::Alpha, 5},   {"Poznamka", FieldType::Alpha, 40},
                         {"Org_Uroven2", FieldType::Alpha, 10}};
    categories.records = {
        {text("1"), text("a"), text("1"), Value(int64_t{1}), text("32a"), text("Pásmo"), text("NPR")}};
    TableData& types = set.folders["CISELNIK"]["PLT_LT.DB"];
    types.fields = {
        {"LT", FieldType::Alpha, 10}, {"PLO", FieldType::Alpha, 10}, {"PLT", FieldType::Alpha, 10}};
    types.records = {{text("5K1"), text("16"), text("L5")}};
    TableData& statuses = set.folders["PHS"]["ZvlStPOR.DB"];
    statuses.fields = {{"ODD", FieldType::Alpha, 4}, {"ZVL_STATUT", FieldType::Alpha, 5}};
    statuses.records = {{text("1"), text("2")}};
}

const char* kStandUnit = R"(odd 1
  dil a
    por 1 LES_OBL=16
      psk 1 LT=5K1 PSK_P=1
)";

TEST_F(Load98Unit, TheThreeClosedCodeListTablesReachTheHolderReadOnlyWhenTheirFilesExist) {
    FieldDataSet set = parseFieldDataDescription(kStandUnit);
    addHandedTables(set);
    TLesniCelek unit;
    open(set, unit);
    tciselnik* lists = unit.GetCiselnik();
    for (CodeTable id : {CodeTable::Tb_PorKtg1, CodeTable::tb_PLT_LT, CodeTable::Tb_PorZvlSt}) {
        db::Table* t = lists->Table(id);
        ASSERT_NE(t, nullptr) << static_cast<int>(id);
        EXPECT_TRUE(t->readOnly());
        EXPECT_EQ(t->recordCount(), 1);
    }
    unit.LoadFirstCompartment();
    TPorost* stand = unit.GetLHC()->GetOddeleni()->DilecJmenem("a")->PorostJmenem("1");
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->GetKategorieVcetnePrekryvu_zTabulkyPorostu(), "32a");
    auto* group = dynamic_cast<TPorostniSkupina*>(stand->PorostniSkupinaIndexem(0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetPLTFromLT(), "L5");
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();

    // Without the files the holder has none of them, and nothing is said.
    TLesniCelek bare;
    open(parseFieldDataDescription(kStandUnit), bare, "bare");
    for (CodeTable id : {CodeTable::Tb_PorKtg1, CodeTable::tb_PLT_LT, CodeTable::Tb_PorZvlSt})
        EXPECT_EQ(bare.GetCiselnik()->Table(id), nullptr) << static_cast<int>(id);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

} // namespace
} // namespace ruxa::testing

namespace ruxa::testing {
namespace {

// A management-set table with secondary index files is left as it is, without SEST_DTO; reading
// the management sets from it changes nothing in it either.
TEST_F(Load98, ManagementSetsAreReadFromATableLeftWithoutSestDto) {
    FieldDataFolders f = write(parseFieldDataDescription(
        "phs TAB_HS CISLO_HS=3 NAZEV_HS=kyselé OBMYTI=110 OBN_DOBA=30 POD_MEL_DR=5\n"));
    writeText(f.phs, "TAB_HS.X02", "index");
    const std::string before = readFile(f.phs + "/TAB_HS.DB");
    TOvr98 m(f.data, f.programDir);
    TCiselKadex root;
    FillCiselKadexFromOvr98(root, m);
    ASSERT_EQ(root.GetCisHsMN()->GetCount(), 1);
    auto* set = dynamic_cast<TCisHs*>(root.GetCisHsMN()->GetElement(0));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->CISLO_HS, 3);
    EXPECT_EQ(set->GetJdeDoSestavDTO(), TCisHs().GetJdeDoSestavDTO());
    EXPECT_TRUE(readFile(f.phs + "/TAB_HS.DB") == before) << "TAB_HS.DB was rewritten";
    EXPECT_FALSE(m.table("TB_HS").active());
    m.table("TB_HS").open();
    EXPECT_FALSE(m.table("TB_HS").hasField("SEST_DTO"));
}

} // namespace
} // namespace ruxa::testing
