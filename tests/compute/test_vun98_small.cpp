// The computation run over the small 98 field-data unit "vun98-small" (fixtures/vun98-small/unit.txt,
// written by the field-data generator and read by the 98 loader): every non-zero accumulated sum
// after both passes, compared with expected_sums.txt beside it, where each value carries the
// arithmetic that gives it; and the one box of messages of a run on a unit with a fault in every
// storey.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "compute/computation_run.h"
#include "compute/compute_messages.h"
#include "compute_test_support.h"
#include "generators/field_data_generator.h"
#include "model/model_settings.h"
#include "platform/format.h"
#include "platform/ini_file.h"
#include "platform/paradox/paradox.h"
#include "platform/platform_messages.h"
#include "sources/load98.h"

using namespace ruxa;
using namespace ruxa::testing;

namespace {

const std::string kFixture = std::string(RUXA_SOURCE_DIR) + "/tests/compute/fixtures/vun98-small/";

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Every non-zero sum of the run, one per line, in a fixed order.
std::string describe(TFVypoc& run) {
    std::string out;
    auto line = [&](const std::string& name, double v) {
        if (v != 0) out += name + " = " + num(v) + "\n";
    };
    for (int k = 0; k < run.Stocking.Count(); ++k) {
        const TDrevPrIntVek& r = run.Stocking.RecordAt(k);
        for (int s = 0; s < 100; ++s)
            for (int v = 0; v < 2; ++v)
                for (int a = 0; a < 21; ++a)
                    for (int q = 0; q < 8; ++q)
                        line("stocking HS" + run.Stocking.KeyAt(k) + " c" + std::to_string(s) + " v" +
                                 std::to_string(v) + " a" + std::to_string(a) + " q" + std::to_string(q),
                             r.at(s, v, q, a));
    }
    for (const TZaznam& row : run.CategoryRows.rows)
        for (int s = 1; s <= 33; ++s) line("category '" + row.Key + "' s" + std::to_string(s), row.s[s]);
    for (int c = 0; c < 7; ++c)
        for (int i = 0; i < 104; ++i)
            line(std::string("etat ") + EtatClassLabel(c) + " [" + std::to_string(i) + "]",
                 run.EtatSums[c][i]);
    for (int b = 0; b < 4; ++b) {
        line("table2 block " + std::to_string(b) + " clearing PP", run.AgeDegreeSums.ClearingPP(b));
        line("table2 block " + std::to_string(b) + " clearing PS", run.AgeDegreeSums.ClearingPS(b));
        for (int r = 1; r <= 18; ++r)
            for (int s = 1; s <= 15; ++s)
                line("table2 block " + std::to_string(b) + " degree " + std::to_string(r) + " s" +
                         std::to_string(s),
                     run.AgeDegreeSums.At(b, r, s));
    }
    for (const auto& [key, row] : run.RotationRows)
        for (int s = 1; s <= 5; ++s) line("table4 '" + key + "' s" + std::to_string(s), row.s[s]);
    for (int slot = 1; slot <= 127; ++slot) {
        const TUdajeDrevina* r = run.Udaje->Row(slot);
        if (!r) continue;
        const std::string n = "table3 slot " + std::to_string(slot) + " " + r->Name;
        out += n + "\n";
        for (int d = 1; d <= 18; ++d) {
            line(n + " area " + std::to_string(d), r->Area[d]);
            line(n + " actual " + std::to_string(d), r->Actual[d]);
        }
        line(n + " stock", r->Stock);
    }
    line("table3 clearing PP", run.Udaje->ClearingPP);
    line("table3 clearing PS", run.Udaje->ClearingPS);
    for (const auto& [key, rec] : run.RegenerationRecords) {
        // Labelled rotation x 100 + period, as the dump has always been.
        const std::string label = std::to_string(key.first * 100 + key.second);
        line("regeneration " + label + " PP", rec.s[0]);
        line("regeneration " + label + " PS", rec.s[51]);
    }
    for (const char* file : {"TabOkresy.DB", "TabOblasti.DB"}) {
        db::Table t("RuxaPracovni", file);
        t.open();
        for (t.first(); !t.eof(); t.next())
            out += std::string(file) + " " + t.field("Kod").asString() + " '" + t.field("Nazev").asString() +
                   "'\n";
    }
    return out;
}

// The expected file without its comments and blank lines.
std::string expectedSums() {
    std::istringstream in(readText(kFixture + "expected_sums.txt"));
    std::string out, l;
    while (std::getline(in, l)) {
        const size_t hash = l.find('#');
        if (hash != std::string::npos) l = l.substr(0, hash);
        while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
        if (!l.empty()) out += l + "\n";
    }
    return out;
}

class Vun98Small : public ComputeTest {
protected:
    void SetUp() override {
        ComputeTest::SetUp();
        registerFieldData98Loader();
    }
    // The unit of the description, written by the generator (and changed by `alter`, when given)
    // and opened through the 98 loader.
    void open(const std::string& description,
              const std::function<void(const FieldDataFolders&)>& alter = nullptr) {
        folders = writeFieldDataFolders(description, (root / "unit").string());
        const FieldDataFolders& f = folders;
        if (alter) alter(f);
        setProgramDir(f.programDir);
        std::ofstream(f.programDir + "/qev.ini", std::ios::binary)
            << "[DATABASE]\r\nDATA=PATH=" + f.data + "\r\n";
        db::session().addDatabase("RuxaCiselnik", f.ciselnik);
        unit = std::make_unique<TLesniCelek>();
        unit->SetDataKind(DataKindFieldData98);
        unit->LoadLHCHeader();
        glo().CurrentValidFrom = unit->GetLHC()->LHP_OD;
        glo().CurrentValidTo = unit->GetLHC()->LHP_DO;
    }
    FieldDataFolders folders;
    std::unique_ptr<TLesniCelek> unit;
};

} // namespace

TEST_F(Vun98Small, TheSumsOfBothPassesAreTheHandWorkedOnes) {
    open(readText(kFixture + "unit.txt"));
    ScriptedDialogs d;
    TFVypoc run(*unit);
    run.Run();
    ASSERT_TRUE(run.Completed()) << ::testing::PrintToString(d.texts());
    const std::string got = describe(run);
    EXPECT_EQ(got, expectedSums()) << got;
    // The species not counted first: it changes what the tables hold.
    EXPECT_EQ(d.texts(), std::vector<std::string>{"Při výpočtu se vyskytlo 2 hlášení:\n" +
                                                  compute_messages::UnknownSpecies({"QQ"}) + "\n" +
                                                  compute_messages::BadRotation("1a2 1  2 ", 0)});
    IniFile ini(ruxaIni());
    EXPECT_EQ(ini.readString("Vypoctene LHC", "A1_LHC_KOD"), "321");
    EXPECT_EQ(ini.readString("Vypoctene LHC", "A1_LHC_NAZ"), "Malý celek");
    EXPECT_EQ(ini.readString("Vypoctene LHC", "A1_TypDat"), "VUN");
}

TEST_F(Vun98Small, AFaultInEveryStoreyIsToldInOneBoxWithTheCount) {
    // Six storeys, each without a rotation (told by the run) and with a regeneration felling of a
    // species it does not hold (told by the loader, once: the second walk reads what the first did).
    std::string description = "lhc LHC_KOD=0321 LHC_NAZ=\"Malý celek\" LHP_OD=2011 LHP_DO=2020\n";
    for (int odd = 1; odd <= 3; ++odd) {
        description += "odd " + std::to_string(odd) +
                       "\n  dil a\n    por 1 MAJ_DRUH=1\n      prekryv 10\n"
                       "      psk 1 PSK_P=2 LES_URAD=100\n";
        for (int etaz = 1; etaz <= 2; ++etaz)
            description += "        etaz " + std::to_string(etaz) +
                           " ETAZ_PP=1 ETAZ_PS=1 PODIL_ET=50 VEK=95 ZAKM_ET=5 HS=25 OBMYTI=0 OBN_DOBA=20\n"
                           "          drevina SM ZAST=100 DR_ZAS_CELK=200\n"
                           "          navrh 10 N_Zkratka_dreviny=BK N_Objem=50 N_Plocha=0.5\n";
    }
    open(description + "cis CIS_DREV CKOD=SM POPIS_CS=smrk NKOD=1 CISLO_SLHP=1\n");
    ScriptedDialogs d;
    TFVypoc run(*unit);
    run.Run();
    ASSERT_TRUE(run.Completed());
    ASSERT_EQ(d.texts().size(), 1u) << ::testing::PrintToString(d.texts());
    std::istringstream box(d.texts()[0]);
    std::vector<std::string> lines;
    for (std::string l; std::getline(box, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 13u) << d.texts()[0];
    EXPECT_EQ(lines[0], "Při výpočtu se vyskytlo 12 hlášení, z každého druhu jsou uvedena první:");
    // The run's own kind first, then the loader's, each with its first five and its count.
    EXPECT_EQ(lines[1], compute_messages::BadRotation("1a1 1  1 ", 0));
    EXPECT_EQ(lines[4], compute_messages::BadRotation("2a1 1  2 ", 0));
    EXPECT_EQ(lines[5], compute_messages::BadRotation("3a1 1  1 ", 0));
    EXPECT_EQ(lines[6], sources_messages::KindListedInPart(6, 5));
    for (size_t i = 7; i <= 11; ++i)
        EXPECT_NE(lines[i].find(" chybí v TO dřevina. Zruš TO a navrhni jej znovu."), std::string::npos)
            << lines[i];
    EXPECT_EQ(lines[12], sources_messages::KindListedInPart(6, 5));
    EXPECT_FALSE(loadMessages().held());
    EXPECT_EQ(loadMessages().count(), 0u);
}

// A read-only LHC.DB is told once in the run's one box at its end, as the run's totals not written
// into the header, with the advice to compute again (not to enter a change again: the planner made
// none), and not also by the LHO column it could not take for the same reason.
TEST_F(Vun98Small, AReadOnlyHeaderTableIsToldOnceInTheRunsBox) {
    open("lhc LHC_KOD=0321 LHC_NAZ=\"Malý celek\" LHP_OD=2011 LHP_DO=2020\n"
         "odd 1\n  dil a\n    por 1 MAJ_DRUH=1\n      psk 1 PSK_P=2\n"
         "        etaz 1 ETAZ_PP=1 ETAZ_PS=1 VEK=95 ZAKM_ET=5 HS=25 OBMYTI=100 OBN_DOBA=20\n"
         "          drevina SM ZAST=100 DR_ZAS_CELK=200\n"
         "cis CIS_DREV CKOD=SM POPIS_CS=smrk NKOD=1 CISLO_SLHP=1\n");
    const std::string lhc = folders.data + "/LHC.DB";
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(lhc, write, fs::perm_options::remove);
    ScriptedDialogs d;
    TFVypoc run(*unit);
    run.Run();
    fs::permissions(lhc, write, fs::perm_options::add);
    ASSERT_TRUE(run.Completed());
    EXPECT_EQ(d.texts(),
              std::vector<std::string>{sources_messages::HeaderTotalsNotWritten(
                  platform_messages::TableNotWritten("LHC.DB", platform_messages::FileIsReadOnly()))});
    EXPECT_EQ(d.texts()[0],
              "Souhrnné údaje výpočtu se do hlavičky LHC nezapsaly. Tabulku LHC.DB nelze zapsat: "
              "soubor je jen pro čtení. Po odstranění příčiny proveďte výpočet znovu.");
    EXPECT_FALSE(loadMessages().held());
}

// A header value that its column cannot hold, in a LHC.DB whose LHC_IND another program made a
// short integer, is told in Czech by the column and the value when the header is written back.
TEST_F(Vun98Small, AHeaderValueItsColumnCannotHoldIsToldInCzech) {
    open("lhc LHC_KOD=0321 LHC_NAZ=\"Malý celek\" LHP_OD=2011 LHP_DO=2020\n", [](const FieldDataFolders& f) {
        TableData lhc = readParadoxTable(f.data + "/LHC.DB");
        const int ind = lhc.fieldIndex("LHC_IND");
        ASSERT_GE(ind, 0);
        EXPECT_EQ(lhc.fields[size_t(ind)].type, FieldType::Long); // as the field-data program declares it
        lhc.fields[size_t(ind)].type = FieldType::Short;
        writeParadoxTable(f.data + "/LHC.DB", lhc);
    });
    ScriptedDialogs d;
    unit->GetLHC()->LHC_IND = 148000;
    unit->SaveLHCHeader();
    const std::string told = sources_messages::HeaderWriteFailed(
        platform_messages::ValueOutOfFieldRange("148000", "LHC_IND", "LHC.DB", 32767).c_str());
    ASSERT_EQ(d.texts().size(), 1u) << ::testing::PrintToString(d.texts());
    EXPECT_NE(d.texts()[0].find(told), std::string::npos) << d.texts()[0];
}
