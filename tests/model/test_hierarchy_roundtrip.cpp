// Every class of the unit hierarchy that model files name, written and read back alone and in the
// trees that such classes form; classes that are not registered are refused.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/temp_dir.h"
#include "framework/kadex_classes.h"
#include "model/code_list_elements.h"
#include "model/element_files.h"
#include "model/forest_entries.h"
#include "model/management_records.h"
#include "model/model_settings.h"
#include "model/multi_valued_codes.h"
#include "model/owner_register.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "model_test_classes.h"
#include "model_test_support.h"
#include "platform/dialogs.h"

namespace ruxa::testing {
namespace {

// Gives every stored property a value of its kind that differs from the other properties and
// from the writer's skip values (0, empty, False; code setters normalise theirs).
void fill(TElement& e, int seed) {
    for (const PropInfo* p : e.ClassType()->props) {
        if (p->name == "Name" || !p->isStoredOn(e) || !p->canWrite() || !p->canRead()) continue;
        // The sharing lock of a set's file is no part of these classes (and would take a lock).
        if (p->name == "PouzeCteni" || p->name == "KontrolovatSdileni" || p->name == "AdresaKdxu") continue;
        const int n = p->index + seed;
        switch (p->kind) {
        case TypeKind::tkInteger:
            p->access->setOrd(e, n);
            break;
        case TypeKind::tkFloat:
            p->access->setFloat(e, n + 0.25);
            break;
        case TypeKind::tkEnumeration:
            p->access->setOrd(e, 1);
            break;
        case TypeKind::tkLString:
            p->access->setStr(e, "t" + std::to_string(n));
            break;
        default:
            break;
        }
    }
}

class HierarchyRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { registerModelTestClasses(); }

    // The dump of the tree read back from a file holding the root's children.
    std::string roundTrip(TLesniMnozina& root) {
        EXPECT_TRUE(SaveSetWithBackups(root, dir.file("strom.KDX"), 0));
        std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("strom.KDX"), true);
        EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
        return loaded ? dumpTree(*loaded) : std::string();
    }

    // Each class made by name, every stored property given a value, alone in a root, read back.
    void eachClassAlone(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            SCOPED_TRACE(name);
            ClassRef cls = FindKadexClass(name);
            ASSERT_NE(cls, nullptr);
            TLesniMnozina root;
            TElement* element = cls->Create();
            fill(*element, 3);
            dialogs.events.clear(); // fill's texts that setters refuse
            if (auto* rule = dynamic_cast<TDrKtgPhs*>(element))
                // The protection columns take numbers only.
                for (const char* column : {"EVLphs", "POphs", "CHKOphs", "CHKO_Zphs", "NPphs", "NP_Zphs",
                                           "NPPphs", "NPRphs", "PPphs", "PRphs", "SCHUphs"})
                    rule->SetPropertyAsString(column, "1" + std::to_string(cls->PropertyIndexOf(column)));
            root.SetNextElement(element);
            const std::string written = dumpTree(root);
            EXPECT_EQ(roundTrip(root), written);
        }
    }

    ScriptedDialogs dialogs;
    TempDir dir;
};

TEST_F(HierarchyRoundTrip, EveryRegisteredClassAlone) {
    eachClassAlone({"TEtaz", "TDrevina", "TDrevinaMN", "TPoskozeni", "TZalesneniMN", "TZalesneni",
                    "TPorostniSkupinaMoje", "TZvlSt", "TKategorie1", "TDilecMoje", "TPorostMoje",
                    "TOddeleniMoje", "TLHCMoje", "TBezlesi", "TJinyPozemek", "TOstatni"});
}

TEST_F(HierarchyRoundTrip, AStoreyWithItsSpeciesAndAfforestationRows) {
    // Rows are given their codes before they are added, so each set's last-current name stays what
    // the reader's adds make it.
    TLesniMnozina root;
    auto* storey = new TEtaz;
    fill(*storey, 1);
    root.SetNextElement(storey);
    for (int seed : {10, 20}) {
        auto* species = new TDrevina;
        fill(*species, seed);
        species->SetName(species->StoredDR_ZKR());
        storey->GetDrevinaMN()->SetNextElement(species);
    }
    auto* row = new TZalesneni;
    fill(*row, 30);
    row->SetName(row->GetZAL_DR());
    storey->GetZalesneniMN()->SetNextElement(row);
    const std::string written = dumpTree(root);
    // The picture of what matters: species rows named by their normalised codes.
    EXPECT_NE(
        written.find("    TDrevinaMN \"TDrevinaMN\" Puvodni_oznaceni= RId=0 Vazba=0 BylEditovan=False "
                     "JmenoStarehoPrvku=T54 "
                     "PredponaName=DREV NechavatJenJedenPrvek=False AdresaKdxu= KontrolovatSdileni=False "
                     "PouzeCteni=False\n      TDrevina \"DREV T44\" Puvodni_oznaceni=t23 RId=24 Vazba=25 "
                     "BylEditovan=True KontrolaP0110=36 JeNactenCely=True DR_ZKR=T44 ZAST=45"),
        std::string::npos)
        << written;
    EXPECT_EQ(roundTrip(root), written);

    std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("strom.KDX"), true);
    auto* read = dynamic_cast<TEtaz*>(loaded->GetElement(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetDrevinaMN()->GetCount(), 2);
    EXPECT_EQ(read->GetZalesneniMN()->GetCount(), 1);
    EXPECT_EQ(read->CountOfClass(TDrevinaMN::StaticClass()), 1);
}

// A stored False whose class starts True is written, not skipped as the format's empty value.
TEST_F(HierarchyRoundTrip, AFalseWhoseClassStartsTrueComesBackFalse) {
    TLesniMnozina root;
    auto* row = new TDrevina;
    ASSERT_TRUE(row->JeNactenCely);
    row->JeNactenCely = false;
    root.SetNextElement(row);
    roundTrip(root);
    std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("strom.KDX"), true);
    auto* read = dynamic_cast<TDrevina*>(loaded->GetElement(0));
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->JeNactenCely);
}

// The code lists held as elements, decisions, the unit list, query columns and management records.
TEST_F(HierarchyRoundTrip, EveryRegisteredCodeListAndRecordClassAlone) {
    eachClassAlone({"Tmajetky",
                    "TmajetkyMN",
                    "TMajPoPorostech",
                    "TMajPoPorostechMN",
                    "TTransforDleMajiteleMN",
                    "TTransforDleMajitele",
                    "THospSoubPhsMN",
                    "THospSoubPhs",
                    "TLesTypPhsMN",
                    "TLesTypPhs",
                    "TDrKtgPhsMN",
                    "TDrKtgPhs",
                    "TSpecPodHSPhsMN",
                    "TSpecPodHSPhs",
                    "TProbirkaPhsMN",
                    "TProbirkaPhs",
                    "TCisHsMN",
                    "TCisHs",
                    "TVybTextMN",
                    "TVybText",
                    "TPoznNmdDto",
                    "TOLH",
                    "TOLHMN",
                    "TRadekRozhodnuti",
                    "TRadekRozhodnutiMN",
                    "TObdelniky",
                    "TObdelnikyMN",
                    "TpolozkaSeznamuCelkuMN",
                    "TpolozkaSeznamuCelku",
                    "TAdresarRastru",
                    "TAdresarRastruMN",
                    "TKolonkaDotazu",
                    "TKolonkaDotazuMN",
                    "TRadekLHEvidence",
                    "TRadekLHEvidenceMN"});
}

// An owner's stand shared by its own list and a manager list stays one element; the three text
// sets of a note element are read back in place of the ones it makes.
TEST_F(HierarchyRoundTrip, AnOwnerWithAManagedStandAndANoteWithItsTextSets) {
    TLesniMnozina root;
    auto* owner = new Tmajetky;
    owner->MAJ_KOD_C = "5";
    root.SetNextElement(owner);
    auto* stand = new TMajPoPorostech;
    stand->ODD = 12;
    stand->DIL = "A";
    stand->POR = "b";
    owner->GetMajPoPorostechMN()->SetNextElement(stand);
    owner->SetPropertyAsString("NamePorostuOLH2", "12Ab");
    auto* note = new TPoznNmdDto;
    root.SetNextElement(note);
    auto* text = new TVybText;
    text->VybTxt = "první";
    static_cast<TVybTextMN*>(note->GetElement(1))->SetNextElement(text);
    const std::string written = dumpTree(root);
    EXPECT_EQ(roundTrip(root), written);

    std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("strom.KDX"), true);
    auto* read = dynamic_cast<Tmajetky*>(loaded->GetElement(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetNamePorostu(), " 12Ab");
    EXPECT_EQ(read->GetNamePorostuOLH2(), " 12Ab");
    EXPECT_EQ(read->ManagerList(2)->GetElement(0), read->GetMajPoPorostechMN()->GetElement(0));
    auto* readNote = dynamic_cast<TPoznNmdDto*>(loaded->GetElement(1));
    ASSERT_NE(readNote, nullptr);
    EXPECT_EQ(readNote->GetCount(), 3);
}

TEST_F(HierarchyRoundTrip, VolumesAreStoredOverBarkWhileTheDebarkedSwitchIsOn) {
    TLesniMnozina root;
    auto* row = new TDrevina;
    row->SetDR_ZKR("SM");
    row->DR_ZAS_CEL = 100;
    root.SetNextElement(row);
    DebarkedVolumeMode() = true;
    roundTrip(root); // written with the switch on, read with it off
    DebarkedVolumeMode() = false;
    std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("strom.KDX"), true);
    auto* read = dynamic_cast<TDrevina*>(loaded->GetElement(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->DR_ZAS_CEL, 100); // not the 91 read under bark
}

// Stand-ins of the same name lengths as two classes that are not registered: a file written with
// them is patched to name those classes (writing a real one would register it).
class TPorosX : public TObecnyLesniPrvek {
    RUXA_CLASS(TPorosX)
};
class TDilecMX : public TLesniMnozina {
    RUXA_CLASS(TDilecMX)
};
RUXA_DEFINE_CLASS(TPorosX, TObecnyLesniPrvek, "ModelTests")
void TPorosX::DeclareProperties(ClassBuilder&) {}
RUXA_DEFINE_CLASS(TDilecMX, TLesniMnozina, "ModelTests")
void TDilecMX::DeclareProperties(ClassBuilder&) {}

// The reader makes no element of a class that is not registered: it reads a plain owner entity in
// its place (after its warning), which the set then refuses.
TEST_F(HierarchyRoundTrip, AFileNamingAnUnregisteredClassGivesNoElementOfIt) {
    const std::vector<std::pair<TElement*, std::pair<std::string, std::string>>> cases = {
        {new TPorosX, {"TPorosX", "TPorost"}}, {new TDilecMX, {"TDilecMX", "TDilecMN"}}};
    for (const auto& [element, names] : cases) {
        SCOPED_TRACE(names.second);
        TLesniMnozina root;
        root.SetNextElement(element);
        ASSERT_TRUE(SaveSetWithBackups(root, dir.file("cizi.KDX"), 0));
        std::string bytes;
        {
            std::ifstream in(dir.file("cizi.KDX"), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        for (size_t at = bytes.find(names.first); at != std::string::npos; at = bytes.find(names.first, at))
            bytes.replace(at, names.first.size(), names.second);
        dir.write("cizi.KDX", bytes);
        std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("cizi.KDX"), true);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetCount(), 0) << loaded->GetElement(0)->ClassName();
        EXPECT_EQ(dialogs.lastText(), "Prvek \"TOwnerEntity\" neni typem pro mnozinu \"TLesniMnozina\"");
        EXPECT_EQ(FindKadexClass(names.second), nullptr);
    }
    EXPECT_NE(FindKadexClass("TPorostMoje"), nullptr);
    EXPECT_NE(FindKadexClass("TLHCMoje"), nullptr);
}

// The levels of one unit, each the first element of its owner's set, found through the set
// getters (which must take the sets read from a file).
struct Levels {
    TLHC* unit = nullptr;
    TOddeleni* compartment = nullptr;
    TDilec* subCompartment = nullptr;
    TPorost* stand = nullptr;
    TPorostniSkupina* group = nullptr;
    TEtaz* storey = nullptr;
    TDrevina* species = nullptr;
    TBezlesi* nonForest = nullptr;

    explicit Levels(TElement* root) {
        unit = dynamic_cast<TLHC*>(root);
        if (!unit) return;
        compartment = ElementAs<TOddeleni>(unit->GetOddeleniMN()->GetElement(0));
        subCompartment = compartment ? ElementAs<TDilec>(compartment->DilecIndexem(0)) : nullptr;
        stand = subCompartment ? ElementAs<TPorost>(subCompartment->PorostIndexem(0)) : nullptr;
        group = stand ? ElementAs<TPorostniSkupina>(stand->PorostniSkupinaIndexem(0)) : nullptr;
        nonForest = stand ? ElementAs<TBezlesi>(stand->BezlesiIndexem(0)) : nullptr;
        storey = group ? ElementAs<TEtaz>(group->EtazIndexem(0)) : nullptr;
        species = storey ? ElementAs<TDrevina>(storey->DrevinaIndexem(0)) : nullptr;
    }
    // The level by its name in the table below.
    TElement* named(const std::string& level) const {
        const std::pair<const char*, TElement*> levels[] = {
            {"unit", unit},       {"compartment", compartment},  {"sub-compartment", subCompartment},
            {"stand", stand},     {"stand group", group},        {"storey", storey},
            {"species", species}, {"non-forest land", nonForest}};
        for (const auto& [name, element] : levels)
            if (level == name) return element;
        return nullptr;
    }
};

// Every level of a unit saved to a model file and loaded again reads the values of its sets as
// before: the loaded sets are taken, none is made beside them. (Last in the file: writing the
// tree registers the classes that the test above needs unregistered.)
TEST_F(HierarchyRoundTrip, EveryLevelReadsItsSetsAfterALoad) {
    TLesniMnozina root;
    auto* unit = new TLHCMoje;
    root.SetNextElement(unit);
    TPorostniSkupina* group = CurrentStandGroupOfUnit(*unit);
    group->SetPSK("1");
    group->SetPlocha(2.5);
    group->GetEVL_KODmn()->AddNumber("1234");
    for (const char* code : {"1", "2"}) {
        group->GetEtazMN()->SetNovyPrvek(code);
        auto* storey = static_cast<TEtaz*>(group->GetEtazMN()->AktualniPrvek());
        storey->SetETAZ(code);
        storey->ETAZ_PP = code[0] == '1' ? 1.5 : 1.0;
        storey->ZAKM = 7;
        storey->GetDrevinaMN()->SetNovyPrvek("SM");
        auto* species = static_cast<TDrevina*>(storey->GetDrevinaMN()->AktualniPrvek());
        species->SetDR_ZKR("SM");
        species->ZAST = 100;
        species->DR_ZAS_CEL = code[0] == '1' ? 300 : 120;
        species->PROC_SOUS = 10;
        species->GetPoskozeniMN()->SetNovyPrvek("26");
        static_cast<TPoskozeni*>(species->GetPoskozeniMN()->AktualniPrvek())->SetPOSKOZ_D(26);
    }
    TPorost* stand = CurrentStandOfUnit(*unit);
    stand->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("32a/10");
    stand->GetZvlStMN()->SetNovaZvlStVcetnePrekryvu("5");
    stand->GetSmazanyKategorie1MN()->SetNovyPrvek("21c"); // an entry waiting for deletion
    stand->GetBezlesiMN()->SetNovyPrvek("3");
    auto* nonForest = static_cast<TBezlesi*>(stand->GetBezlesiMN()->AktualniPrvek());
    nonForest->SetKod(3);
    nonForest->SetPlocha(0.4);

    struct Value {
        const char* level;
        const char* name;
        const char* worked; // the value before the save, worked by hand
    };
    const std::vector<Value> values = {
        {"unit", "ZasobaCelkem", "420"},          {"unit", "SouseCelkem", "42"},
        {"compartment", "PlochaPUPFL", "2,9"},    {"sub-compartment", "PlochaPUPFL", "2,9"},
        {"stand", "HlavniZVL_STATUT", "5"},       {"stand", "HlavniKATEGORIE", nullptr},
        {"stand", "MaSmazany", "True"},           {"stand", "TezbyCelkem", "0"},
        {"stand group", "PSKzEtazi3", " 2 / 1 "}, {"stand group", "PSK_PzEtaz_PP", "2,5"},
        {"stand group", "EVL_KOD", nullptr},      {"storey", "Etaz_ZAS_CELK", "300"},
        {"storey", "ZastoupeniDrevin", "100"},    {"species", "Poskozeni_Ciselne_Prelamane", nullptr},
        {"non-forest land", "BZL_P", "0,4"},
    };
    const Levels before(unit);
    std::vector<std::string> written;
    for (const Value& v : values) {
        SCOPED_TRACE(std::string(v.level) + " " + v.name);
        TElement* e = before.named(v.level);
        ASSERT_NE(e, nullptr);
        written.push_back(e->GetPropertyAsString(v.name));
        if (v.worked) EXPECT_EQ(written.back(), v.worked);
    }

    roundTrip(root);
    std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("strom.KDX"), true);
    ASSERT_NE(loaded, nullptr);
    const Levels after(loaded->GetElement(0));
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(std::string(values[i].level) + " " + values[i].name);
        TElement* e = after.named(values[i].level);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetPropertyAsString(values[i].name), written[i]);
    }
    EXPECT_EQ(after.compartment->GetDilecMN()->GetCount(), 1);
    EXPECT_EQ(after.group->GetEtazMN()->GetCount(), 2);
    EXPECT_EQ(after.group->GetEVL_KODmn()->GetDollarList(), before.group->GetEVL_KODmn()->GetDollarList());
    EXPECT_EQ(after.species->GetPoskozeniMN()->GetCount(), 1);
    EXPECT_EQ(after.stand->GetKategorie1MN()->GetKategorieVcetnePrekryvu(), "32a/10");
    // The reads made no set beside a loaded one: no element holds two sets of one name.
    std::function<void(const TEntity&)> oneSetPerName = [&](const TEntity& e) {
        std::set<std::string> names;
        for (const TElement* child : e.Elements()) {
            if (dynamic_cast<const TLesniMnozina*>(child))
                EXPECT_TRUE(names.insert(child->GetName()).second)
                    << child->GetName() << " in " << e.GetName();
            if (auto* entity = dynamic_cast<const TEntity*>(child)) oneSetPerName(*entity);
        }
    };
    oneSetPerName(*loaded);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

// A whole unit with a group area on a half, management records and a stand text comes back with
// every stored property, the area as set (not as its getter rounds it), the records reached
// through the unit and the storey, and the text's lines untrimmed; the storey's subset of the
// records is no child in the file.
TEST_F(HierarchyRoundTrip, AreaRecordsAndStandTextComeBackAsSaved) {
    TLesniMnozina root;
    auto* unit = new TLHCMoje;
    root.SetNextElement(unit);
    TPorostniSkupina* group = CurrentStandGroupOfUnit(*unit);
    group->SetPSK("1a");
    group->SetPlocha(0.125);
    group->GetEtazMN()->SetNovyPrvek("1");
    static_cast<TEtaz*>(group->GetEtazMN()->AktualniPrvek())->SetETAZ("1");
    const Levels before(unit);
    before.compartment->SetODD(7);
    before.subCompartment->SetDIL("1");
    before.stand->SetPOR("a");
    before.stand->POR_TEXT = {" Hnízdiště ", "", "  druhý řádek", "3", "4 "};
    auto* records = new TRadekLHEvidenceMN;
    for (const char* etaz : {"1", "1", "2"}) {
        auto* row = new TRadekLHEvidence;
        row->ODD = 7;
        row->DIL = "1";
        row->POR = "a";
        row->SetPSK("1a");
        row->SetETAZ(etaz);
        records->SetNextElement(row);
    }
    unit->SetRadekLHEvidenceMN(records);
    ASSERT_EQ(before.storey->GetRadekLHEvidenceMN()->GetCount(), 2);
    EXPECT_EQ(before.group->GetPropertyAsString("PSK_P_XML"), "0.12");
    const std::string textVse = before.stand->GetPOR_TEXT_Vse();
    dumpTree(*unit); // the getters read make the sets they reach, which the file then holds
    const std::string dump = dumpTree(*unit);

    roundTrip(root);
    std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("strom.KDX"), true);
    ASSERT_NE(loaded, nullptr);
    // Every value comes back, the sets' JmenoStarehoPrvku among them.
    EXPECT_EQ(dumpTree(*loaded->GetElement(0)), dump);
    const Levels after(loaded->GetElement(0));
    ASSERT_NE(after.storey, nullptr);
    EXPECT_EQ(after.group->Plocha, 0.125);
    EXPECT_EQ(after.group->GetPlocha(), 0.13);
    EXPECT_EQ(after.group->GetPropertyAsString("PSK_P_XML"), "0.12");
    EXPECT_EQ(after.stand->POR_TEXT, before.stand->POR_TEXT);
    EXPECT_EQ(after.stand->GetPOR_TEXT_Vse(), textVse);
    EXPECT_EQ(after.stand->GetPOR_TEXT_1Radek(), " Hnízdiště ");
    ASSERT_NE(after.unit->GetRadekLHEvidenceMN(), nullptr);
    EXPECT_EQ(after.unit->GetRadekLHEvidenceMN()->GetCount(), 3);
    EXPECT_EQ(after.storey->FirstOfClass(TRadekLHEvidenceMN::StaticClass()), nullptr);
    ASSERT_NE(after.storey->GetRadekLHEvidenceMN(), nullptr);
    EXPECT_EQ(after.storey->GetRadekLHEvidenceMN()->GetCount(), 2);
    EXPECT_EQ(after.storey->FirstOfClass(TRadekLHEvidenceMN::StaticClass()), nullptr);
    EXPECT_EQ(after.unit->GetRadekLHEvidenceMN()->GetCount(), 3);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

// A unit whose records were never filled has none after a load either, and asking makes none.
TEST_F(HierarchyRoundTrip, AUnitWithoutRecordsGetsNoEmptySet) {
    TLesniMnozina root;
    auto* unit = new TLHCMoje;
    root.SetNextElement(unit);
    CurrentStandGroupOfUnit(*unit);
    EXPECT_EQ(unit->GetRadekLHEvidenceMN(), nullptr);
    roundTrip(root);
    std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("strom.KDX"), true);
    ASSERT_NE(loaded, nullptr);
    auto* after = ElementAs<TLHC>(loaded->GetElement(0));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetRadekLHEvidenceMN(), nullptr);
    EXPECT_EQ(after->FirstOfClass(TRadekLHEvidenceMN::StaticClass()), nullptr);
}

} // namespace
} // namespace ruxa::testing
