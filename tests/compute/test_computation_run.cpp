// The computation run on units built in code: the sums of both passes against hand-worked values,
// the derivations, cancel, a failing loader, the re-entry guard, the species lists and their
// faults, the diagnostics and the computed-unit record.

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>

#include "codelists/stand_model.h"
#include "compute/computation_run.h"
#include "compute/compute_messages.h"
#include "compute_test_support.h"
#include "fixtures/processes.h"
#include "list_dump.h"
#include "model/multi_valued_codes.h"
#include "platform/file_rewrite.h"
#include "platform/ini_file.h"
#include "state/computed_unit_record.h"

using namespace ruxa;
using namespace ruxa::testing;

namespace {

// Compartment 1: stand "a" (category 10, state-owned) with a group of 2 ha (SM 60 %, BK 40 % at
// age 35), a group "NEU" that must count nowhere and 0.5 ha of non-forest land; stand "b"
// (category 21a, municipal) with a clearing of 1 ha whose rotation is missing.
std::unique_ptr<TOddeleni> handWorkedCompartment() {
    auto odd = std::make_unique<TOddeleniMoje>();
    odd->SetODD(1);
    TDilec& dil = addDilec(*odd, "1");
    TPorost& a = addPorost(dil, "a", "10", 1);
    TEtaz& e1 = addEtaz(addSkupina(a, "1", 2.0), "1", {35, 8, 2.0, 1.6, 25, 100, 20});
    addDrevina(e1, "SM", 60, 180, 0, 12);
    addDrevina(e1, "BK", 40, 120, 0, 8);
    TEtaz& neu = addEtaz(addSkupina(a, "NEU", 5.0), "1", {50, 9, 5.0, 5.0, 25, 100, 20});
    addDrevina(neu, "SM", 100, 900, 50, 10);
    a.GetBezlesiMN()->SetNovyPrvek("1");
    static_cast<TBezlesi*>(a.GetBezlesiMN()->AktualniPrvek())->Plocha = 0.5;
    TPorost& b = addPorost(dil, "b", "21a", 4);
    TEtaz& e2 = addEtaz(addSkupina(b, "1", 1.0), "1", {0, 0, 1.0, 1.0, 1, 0, 20});
    addDrevina(e2, "DB", 0, 0);
    return odd;
}

// A compartment with one stand of one group per species code given.
std::unique_ptr<TOddeleni> speciesCompartment(int number, const std::vector<std::string>& species) {
    auto odd = std::make_unique<TOddeleniMoje>();
    odd->SetODD(number);
    TPorost& p = addPorost(addDilec(*odd, "1"), "a", "10", 1);
    TEtaz& e = addEtaz(addSkupina(p, "1", 1.0), "1", {45, 7, 1.0, 1.0, 25, 100, 20});
    for (const std::string& s : species) addDrevina(e, s, 100 / static_cast<int>(species.size()), 100);
    return odd;
}

// Two stand groups of one stand, each with one young storey under the stored urgency code: group
// 1 (1 ha) thinned on 0.5 ha, group 2 (2 ha) cleaned on 0.25 ha, one intervention each.
std::unique_ptr<TOddeleni> urgencyCompartment(const std::string& code) {
    auto odd = std::make_unique<TOddeleniMoje>();
    odd->SetODD(1);
    TPorost& p = addPorost(addDilec(*odd, "1"), "a", "10", 1);
    TEtaz& thinned = addEtaz(addSkupina(p, "1", 1.0), "1", {30, 8, 1.0, 1.0, 25, 100, 20});
    thinned.TV_P = 0.5;
    thinned.TV_POC = 1;
    thinned.TV_NAL = code;
    TEtaz& cleaned = addEtaz(addSkupina(p, "2", 2.0), "1", {30, 8, 2.0, 2.0, 25, 100, 20});
    cleaned.PRO_P = 0.25;
    cleaned.PRO_POC = 1;
    cleaned.PRO_NAL = code;
    return odd;
}

double T(int code, int age, int stocking) {
    std::string name;
    return TabulatedPercentByStocking(code, age, stocking, 0, 0, name) / 100;
}

} // namespace

TEST_F(ComputeTest, BothPassesAddTheHandWorkedSums) {
    auto unit = unitOf({handWorkedCompartment});
    ScriptedDialogs d;
    RecordingProgress progress;
    TFVypoc run(*unit);
    run.Run();
    ASSERT_TRUE(run.Completed());

    // First pass: the stocking accumulator holds only the storey of age 35 (key "25", class 4).
    ASSERT_EQ(run.Stocking.Count(), 1);
    const TDrevPrIntVek& r = run.Stocking.RecordAt(0);
    EXPECT_EQ(run.Stocking.KeyAt(0), "25");
    EXPECT_DOUBLE_EQ(r.at(1, 1, 0, 4), 1.2);   // 60 x 2.0 / 100
    EXPECT_DOUBLE_EQ(r.at(1, 1, 1, 4), 0.96);  // 60 x 1.6 / 100
    EXPECT_DOUBLE_EQ(r.at(1, 1, 2, 4), 9.6);   // 1.2 x 8
    EXPECT_DOUBLE_EQ(r.at(41, 1, 4, 4), 5.12); // 0.64 x 8
    EXPECT_DOUBLE_EQ(run.Stocking.PrumZakm("25", 1, 4, 1), 8);
    EXPECT_DOUBLE_EQ(run.Stocking.PrumZakmSkut("25", 41, 4, 1), 8);
    EXPECT_DOUBLE_EQ(run.Stocking.PrumZakmEt("26", 1, 4, 1), 0); // a key never seen

    // Second pass, category rows: "10" and "21a"; the "Neu" group nowhere; non-forest in "Cel".
    const TZaznam& c10 = run.CategoryRows.rows[1];
    const TZaznam& c21a = run.CategoryRows.rows[2];
    EXPECT_DOUBLE_EQ(c10.s[6], 2.0);
    EXPECT_DOUBLE_EQ(c10.s[1], 2.0);
    EXPECT_DOUBLE_EQ(c10.s[7], 300);
    EXPECT_DOUBLE_EQ(c10.s[11], 20);
    EXPECT_DOUBLE_EQ(c21a.s[6], 1.0);
    EXPECT_DOUBLE_EQ(c21a.s[2], 1.0);
    EXPECT_DOUBLE_EQ(run.CategoryRows.Cel().s[5], 0.5);
    EXPECT_DOUBLE_EQ(run.CategoryRows.Cel().s[1], 0.5);
    // The tabulated felling of age decade 4 under rotation 100, period 20, else the estimates at
    // mean stocking 8 (E1, E2, E3) and at group and storey stocking 8 (E4, E5), all for 10 years.
    const double tabulated = FellingPercentByDecade(100, 20, 4) / 100 * 300;
    EXPECT_DOUBLE_EQ(c10.s[10], tabulated);
    const double e = tabulated > 0 ? 0 : T(1, 35, 8) * 180 + T(41, 35, 8) * 120;
    EXPECT_NEAR(c10.s[12], e, 1e-9);
    EXPECT_NEAR(c10.s[13], e, 1e-9);
    EXPECT_NEAR(c10.s[16], e, 1e-9);

    // Etat sums: class 0 for stand "a", class 3 (protection forest) for "b".
    const auto& h = run.EtatSums[EtatHospL];
    EXPECT_DOUBLE_EQ(h[4], 2.0);
    EXPECT_DOUBLE_EQ(h[25], 1.6);
    EXPECT_DOUBLE_EQ(h[46], 300);
    EXPECT_DOUBLE_EQ(h[63], 200);
    EXPECT_DOUBLE_EQ(h[67], 32);
    EXPECT_DOUBLE_EQ(h[80], 20);
    EXPECT_DOUBLE_EQ(h[83], 0); // class 4 is below the renewal decade 9
    EXPECT_DOUBLE_EQ(h[92], 0.2);
    const auto& o = run.EtatSums[EtatOchL];
    EXPECT_DOUBLE_EQ(o[0], 1.0);
    EXPECT_DOUBLE_EQ(o[63], 100); // the missing rotation counts as 100
    EXPECT_DOUBLE_EQ(o[93], 0.1);

    // Table 2: record 4 of category 1; the clearing of category 2 ahead of the records.
    EXPECT_DOUBLE_EQ(run.AgeDegreeSums.At(1, 4, 1), 180);
    EXPECT_DOUBLE_EQ(run.AgeDegreeSums.At(1, 4, 6), 120);
    EXPECT_DOUBLE_EQ(run.AgeDegreeSums.At(1, 4, 4), 1.2);
    EXPECT_DOUBLE_EQ(run.AgeDegreeSums.At(1, 4, 10), 0.64);
    EXPECT_DOUBLE_EQ(run.AgeDegreeSums.At(1, 4, 12), 16);
    EXPECT_DOUBLE_EQ(run.AgeDegreeSums.At(1, 4, 13), 12.8);
    EXPECT_DOUBLE_EQ(run.AgeDegreeSums.At(1, 4, 14), 2.0);
    EXPECT_DOUBLE_EQ(run.AgeDegreeSums.ClearingPP(2), 1.0);
    EXPECT_DOUBLE_EQ(run.AgeDegreeSums.At(2, 1, 14), 0);

    // Table 4 by category digit and rotation; table 3 by group and species slot.
    ASSERT_EQ(run.RotationRows.size(), 2u);
    EXPECT_DOUBLE_EQ(run.RotationRows.at("1100").s[1], 2.0);
    EXPECT_DOUBLE_EQ(run.RotationRows.at("1100").s[3], 180);
    EXPECT_DOUBLE_EQ(run.RotationRows.at("1100").s[4], 120);
    EXPECT_DOUBLE_EQ(run.RotationRows.at("2100").s[2], 1.0);
    ASSERT_NE(run.Udaje->Row(1), nullptr);
    EXPECT_EQ(run.Udaje->Row(1)->Name, "SM");
    EXPECT_DOUBLE_EQ(run.Udaje->Row(1)->Area[4], 1.2);
    ASSERT_NE(run.Udaje->Row(12), nullptr);
    EXPECT_EQ(run.Udaje->Row(12)->Name, "BK");
    ASSERT_NE(run.Udaje->Row(68), nullptr);
    EXPECT_EQ(run.Udaje->Row(68)->Name, "buk lesní");
    EXPECT_EQ(run.Udaje->Row(10), nullptr); // the clearing's oak adds nothing to table 3
    EXPECT_DOUBLE_EQ(run.Udaje->ClearingPS, 1.0);
    EXPECT_DOUBLE_EQ(run.RegenerationRecords.at({100, 20}).s[0], 3.0);
    EXPECT_DOUBLE_EQ(run.RegenerationRecords.at({100, 20}).s[51], 2.6);

    // The rotation message, the phases and the record.
    EXPECT_EQ(d.texts(), std::vector<std::string>{compute_messages::BadRotation("11b 1  1 ", 0)});
    EXPECT_EQ(progress.statuses.front(), "Probíhá výpočet");
    EXPECT_EQ(progress.menu, (std::vector<bool>{false, true}));
    IniFile ini(ruxaIni());
    EXPECT_EQ(ini.readString("Vypoctene LHC", "A1_LHC_KOD"), "123");
    EXPECT_EQ(ini.readString("Vypoctene LHC", "VYCH_LHC_DO"), "2020");
    EXPECT_EQ(ini.readString("Sestavy", "jazyk"), "cesky");
    EXPECT_TRUE(run.HeaderWriteBackAllowed());
    EXPECT_TRUE(db::Table::tableExists("RuxaPracovni", "TabOkresy.DB"));
    EXPECT_FALSE(glo().ComputationRunning);
}

TEST_F(ComputeTest, UrgencyCodesOneAndFourAreUrgentInTheSumsAndTheTendingList) {
    // The exchange form of the stored code: "1" and "4" give "1"; a code is compared as stored.
    const struct Case {
        const char* code;
        bool urgent;
    } cases[] = {{"", false},  {"0", false}, {"1", true},  {"2", false},
                 {"3", false}, {"4", true},  {"5", false}, {" 1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.code + "'");
        auto unit = unitOf({[&] { return urgencyCompartment(c.code); }});
        ScriptedDialogs d;
        TFVypoc run(*unit);
        run.Run();
        ASSERT_TRUE(run.Completed());
        const TZaznam& row = run.CategoryRows.rows[1]; // category 10
        const double u = c.urgent ? 1 : 0;
        for (int s : {20, 21, 24, 25}) EXPECT_DOUBLE_EQ(row.s[s], 0.5 * u) << s;
        EXPECT_DOUBLE_EQ(row.s[28], 0.25 * u);
        EXPECT_DOUBLE_EQ(row.s[29], 0.25 * u);
        EXPECT_DOUBLE_EQ(row.s[30], 1.0 * u); // group 1's area through its thinning
        EXPECT_DOUBLE_EQ(row.s[31], 2.0 * u); // group 2's through its cleaning
        const std::string naleh = c.urgent ? c.code : "";
        const std::vector<std::string> rows =
            c.urgent ? std::vector<std::string>{"PorSk= 1  PloPor=1 Probir=0.5 Naleh=" + naleh + " PocZas=1",
                                                "PorSk= 2  PloPor=2 Prorez=0.25 Naleh=" + naleh + " PocZas=1"}
                     : std::vector<std::string>{};
        EXPECT_EQ(dumpRows("TABVYCHO.DB", {"PorSk", "PloPor", "Prorez", "Probir", "Naleh", "PocZas"}), rows);
    }
}

// A run that stops before its second pass writes no table: the tables and the record of the run
// before stay byte for byte, so the views go on showing them. "Zruš" in the first pass, a walk
// refused at its first step (a login cancelled), a step that fails and data changed during the
// first pass.
TEST_F(ComputeTest, ARunStoppedBeforeItsSecondPassKeepsTheTablesAndTheRecordBefore) {
    struct Case {
        const char* name;
        std::function<void(InCodeReader&)> fault; // called in the first pass's turns
        bool cancelled = false;
    };
    const Case cases[] = {
        {"Zruš in the first pass", [](InCodeReader&) { glo().CancelRequested = true; }, true},
        {"the first step refused", nullptr},
        {"a step that fails", [](InCodeReader& r) { r.throwAt = 1; }},
        {"data changed", [](InCodeReader& r) { r.stamp = "2"; }},
    };
    auto files = [&] {
        std::map<std::string, std::string> out;
        for (const std::string& name : listFolder((root / "Tabulky").string()))
            out[name] = readFile((root / "Tabulky" / name).string());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InCodeReader* reader = nullptr;
        auto unit = unitOf({handWorkedCompartment, [] { return speciesCompartment(2, {"SM"}); }}, &reader);
        ScriptedDialogs d;
        RecordingProgress progress;
        TFVypoc(*unit).Run();
        ASSERT_EQ(IniFile(ruxaIni()).readString("Vypoctene LHC", "A1_LHC_KOD"), "123");
        const std::map<std::string, std::string> before = files();
        progress.menu.clear();
        progress.closes = 0;
        reader->forgets = 0;

        if (c.fault)
            d.onProcessMessages = [&] {
                if (progress.statuses.back() == compute_messages::FirstPhaseStatus()) c.fault(*reader);
            };
        else
            reader->refuse = true;
        TFVypoc run(*unit);
        run.Run();
        EXPECT_FALSE(run.Completed());
        EXPECT_EQ(run.CancelledRun(), c.cancelled);
        EXPECT_FALSE(run.HeaderWriteBackAllowed());
        EXPECT_TRUE(files() == before);
        EXPECT_EQ(progress.menu, (std::vector<bool>{false, true}));
        EXPECT_EQ(progress.closes, 1);
        // A stopped run has the loader forget its walk once; a cancelled one keeps it.
        EXPECT_EQ(reader->forgets, c.cancelled ? 0 : 1);
        EXPECT_FALSE(glo().ComputationRunning);
        glo().CancelRequested = false;
    }
}

TEST_F(ComputeTest, AFailingLoaderIsReportedAndTheNextRunWorks) {
    InCodeReader* reader = nullptr;
    auto unit = unitOf({handWorkedCompartment, [] { return speciesCompartment(2, {"SM"}); }}, &reader);
    reader->throwAt = 1;
    ScriptedDialogs d;
    RecordingProgress progress;
    {
        TFVypoc run(*unit);
        run.Run();
        EXPECT_TRUE(run.Failed());
        EXPECT_FALSE(run.HeaderWriteBackAllowed());
    }
    EXPECT_EQ(d.lastText(),
              compute_messages::RunFailed(db::userMessage(db::DbError("Tabulka nelze číst", "PSK.DB"))));
    EXPECT_FALSE(glo().ComputationRunning);
    EXPECT_FALSE(IniFile(ruxaIni()).valueExists("Vypoctene LHC", "A1_LHC_KOD"));
    EXPECT_EQ(progress.menu, (std::vector<bool>{false, true}));

    TFVypoc again(*unit);
    again.Run();
    EXPECT_TRUE(again.Completed());
    EXPECT_EQ(IniFile(ruxaIni()).readString("Vypoctene LHC", "A1_LHC_KOD"), "123");
}

// A run that cannot change the record of the earlier one writes no table on top of it: a Ruxa.ini
// that cannot be written stops it before it reads anything, a rewrite that fails where the second
// pass clears the record stops it there. One box names Ruxa.ini, the menu is free again, and the
// record and the working folder stay as they were.
TEST_F(ComputeTest, ARecordThatCannotBeClearedStopsTheRunBeforeItWritesATable) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        bool withRecord = true; // else Ruxa.ini holds only the report language
        int loads = 0;          // of the walks before the stop
    };
    auto readOnly = [&] {
        fs::permissions(ruxaIni(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    };
    const Case cases[] = {
        {"Ruxa.ini read-only", readOnly},
        {"its rename on a full disk", [] { file_faults::failNth(file_faults::Op::Rename, 1, ENOSPC); }, true,
         2},
        {"Ruxa.ini read-only without a record", readOnly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InCodeReader* reader = nullptr;
        auto unit = unitOf({handWorkedCompartment}, &reader);
        if (c.withRecord)
            IniFile(ruxaIni()).writeString("Vypoctene LHC", "A1_LHC_KOD", "999");
        else
            IniFile(ruxaIni()).writeString("Sestavy", "jazyk", "cesky");
        glo().ComputedLhcCode = "999";
        const std::string before = readFile(ruxaIni());
        ScriptedDialogs d;
        RecordingProgress progress;
        c.fault();
        TFVypoc run(*unit);
        run.Run();
        file_faults::reset();
        fs::permissions(ruxaIni(), fs::perms::owner_write, fs::perm_options::add);

        EXPECT_TRUE(run.Failed());
        ASSERT_EQ(d.texts().size(), 1u) << ::testing::PrintToString(d.texts());
        EXPECT_NE(d.texts()[0].find("Ruxa.ini"), std::string::npos) << d.texts()[0];
        EXPECT_EQ(progress.menu, (std::vector<bool>{false, true}));
        EXPECT_FALSE(glo().ComputationRunning);
        EXPECT_EQ(reader->loads, c.loads);
        EXPECT_EQ(d.texts()[0].rfind(c.loads ? "Výpočet byl zastaven" : "Výpočet se nespustil", 0), 0u);
        EXPECT_EQ(listFolder((root / "Tabulky").string()), std::vector<std::string>{"Ruxa.ini"});
        EXPECT_EQ(readFile(ruxaIni()), before);
        EXPECT_EQ(glo().ComputedLhcCode, "999");
    }
}

// Temporaries that result-table writers killed before their rename left beside the tables of an
// earlier run are gone after the next one, as an open of the table would have tidied them, also
// with the working folder spelt as the shell spells it (upper-cased, not as on disk).
TEST_F(ComputeTest, ARunRemovesTheTemporariesOfKilledResultTableWriters) {
    auto unit = unitOf({handWorkedCompartment});
    const fs::path work = root / "Tabulky";
    auto leftovers = [&] {
        std::vector<std::string> out;
        for (const std::string& name : listFolder(work.string()))
            if (name.find(".tmp-") != std::string::npos || name.find(".ruxa-") != std::string::npos)
                out.push_back(name);
        return out;
    };
    ScriptedDialogs d;
    for (bool upperCased : {false, true}) {
        SCOPED_TRACE(upperCased ? "folder upper-cased" : "folder as on disk");
        if (upperCased) spellWorkFolderAsTheShell();
        TFVypoc(*unit).Run();
        for (const char* name :
             {"TABULKA2.DB.tmp-Ab12Cd", "TABULKA2.PX.tmp-Ef34Gh", "TABULKA6.DB.tmp-Ij56Kl"})
            std::ofstream(work / name) << "half";
        TFVypoc run(*unit);
        run.Run();
        ASSERT_TRUE(run.Completed()) << ::testing::PrintToString(d.texts());
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
    // A run killed at a rename of its writers, then a complete one.
    for (int nth : {1, 5, 12, 25}) {
        SCOPED_TRACE("killed at rename " + std::to_string(nth));
        pid_t child = spawn([&] {
            file_faults::failNth(file_faults::Op::Rename, nth, 0);
            TFVypoc(*unit).Run();
            return 0;
        });
        ASSERT_EQ(exitCode(child), 86);
        EXPECT_NE(leftovers(), std::vector<std::string>{});
        TFVypoc run(*unit);
        run.Run();
        ASSERT_TRUE(run.Completed()) << ::testing::PrintToString(d.texts());
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
}

// The 32e choice is no result: a run that fails or is cancelled in its second pass clears the
// results' keys and keeps it, so the next start ticks the box again.
TEST_F(ComputeTest, TheInductive32eChoiceOutlivesAFailedAndACancelledRun) {
    struct Case {
        const char* name;
        bool cancel;
    };
    for (const Case& c : {Case{"failed", false}, Case{"cancelled", true}}) {
        SCOPED_TRACE(c.name);
        InCodeReader* reader = nullptr;
        auto unit = unitOf({handWorkedCompartment, [] { return speciesCompartment(2, {"SM"}); }}, &reader);
        glo().Options.CB32eInd = true;
        ScriptedDialogs d;
        TFVypoc(*unit).Run();
        ASSERT_EQ(IniFile(ruxaIni()).readString("Vypoctene LHC", "Etat_32e"), "induktivni");

        // In the second pass, once its first step loaded: the record is cleared there.
        const int before = reader->loads;
        d.onProcessMessages = [&] {
            if (reader->loads < before + 3) return;
            if (c.cancel)
                glo().CancelRequested = true;
            else
                reader->throwAt = 1;
        };
        TFVypoc run(*unit);
        run.Run();
        EXPECT_FALSE(run.Completed());
        const IniFile ini(ruxaIni());
        EXPECT_FALSE(ini.valueExists("Vypoctene LHC", "A1_LHC_KOD"));
        EXPECT_FALSE(ini.valueExists("Vypoctene LHC", "VYCH_LHC_DO"));
        EXPECT_TRUE(computed_record::Etat32eInductive(ini));
        fs::remove(ruxaIni());
    }
}

// The box of a failed run says whether the result tables are complete: not when the walk fails,
// yes when the workbook's last sheet (handed over after table 1 is written), an RTF file or the
// record fails; the record is not written either way.
TEST_F(ComputeTest, AFailedRunSaysWhetherTheTablesAreComplete) {
    struct Export : ComputationExport {
        std::function<void()> xls, rtf;
        void WriteXlsFellingIndicators(const EtatSumBlocks&) override { xls(); }
        void CloseXlsForm() override {}
        void BuildRtfReports(const std::string&, const std::string&, const std::string&) override { rtf(); }
    } out;
    const std::string full = fileWriteError(FileKind::Workbook, "Tabulky.xlsx", ENOSPC);
    struct Case {
        const char* name;
        bool loaderFails;
        std::function<void()> xls, rtf;
        std::string message;
    };
    const Case cases[] = {
        {"the walk", true, [] {}, [] {},
         compute_messages::RunFailed(db::userMessage(db::DbError("Tabulka nelze číst", "PSK.DB")))},
        {"the workbook", false, [&] { throw FileError(full, "Tabulky.xlsx"); }, [] {},
         compute_messages::TablesCompleteNotRecorded(full)},
        {"an RTF file", false, [] {},
         [] { throw FileError("Soubor SMelDr.rtf nelze zapsat.", "SMelDr.rtf"); },
         compute_messages::TablesCompleteNotRecorded("Soubor SMelDr.rtf nelze zapsat.")},
        {"the record", false, [] {}, [] { file_faults::failNth(file_faults::Op::Rename, 1, ENOSPC); },
         compute_messages::TablesCompleteNotRecorded(fileWriteError(FileKind::File, ruxaIni(), ENOSPC))},
    };
    ScopedComputationExport port(&out);
    glo().Options.CBDoExceku = glo().Options.CBDoRTF = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InCodeReader* reader = nullptr;
        auto unit = unitOf({handWorkedCompartment, [] { return speciesCompartment(2, {"SM"}); }}, &reader);
        if (c.loaderFails) reader->throwAt = 1;
        out.xls = c.xls;
        out.rtf = c.rtf;
        ScriptedDialogs d;
        TFVypoc run(*unit);
        run.Run();
        file_faults::reset();
        EXPECT_TRUE(run.Failed());
        EXPECT_EQ(run.TablesComplete(), !c.loaderFails);
        EXPECT_EQ(d.lastText(), c.message);
        EXPECT_FALSE(IniFile(ruxaIni()).valueExists("Vypoctene LHC", "A1_LHC_KOD"));
    }
}

// The record goes in one rewrite of Ruxa.ini: a fault at any rename from the end of the tables on
// leaves the file as the run's start left it (no group of keys without the others), or the run
// completes with the whole record.
TEST_F(ComputeTest, TheRecordIsWrittenInOneRewrite) {
    struct Export : ComputationExport {
        std::function<void()> rtf;
        void CloseXlsForm() override {}
        void BuildRtfReports(const std::string&, const std::string&, const std::string&) override { rtf(); }
    } out;
    ScopedComputationExport port(&out);
    glo().Options.CBDoRTF = true;
    auto unit = unitOf({handWorkedCompartment});
    bool completed = false;
    for (int nth = 1; nth < 40 && !completed; ++nth) {
        SCOPED_TRACE("rename " + std::to_string(nth));
        writeFileAtomic(ruxaIni(), "[Sestavy]\r\njazyk=cesky\r\n[Vypoctene LHC]\r\nEtat_32e=\r\n");
        std::string atTheEnd;
        out.rtf = [&] {
            atTheEnd = readFile(ruxaIni());
            file_faults::failNth(file_faults::Op::Rename, nth, ENOSPC);
        };
        ScriptedDialogs d;
        TFVypoc run(*unit);
        run.Run();
        const bool fired = !file_faults::pending();
        file_faults::reset();
        if (fired) {
            EXPECT_TRUE(run.Failed());
            EXPECT_EQ(readFile(ruxaIni()), atTheEnd);
        } else {
            completed = true;
            ASSERT_TRUE(run.Completed()) << ::testing::PrintToString(d.texts());
            const IniFile ini(ruxaIni());
            for (const std::string& key : computed_record::ResultKeys())
                EXPECT_TRUE(ini.valueExists("Vypoctene LHC", key)) << key;
        }
    }
    EXPECT_TRUE(completed);
}

TEST_F(ComputeTest, TheTimerMovesTheGaugeToTheCompartmentsDoneWhileTheRunLasts) {
    InCodeReader* reader = nullptr;
    auto unit = unitOf({handWorkedCompartment, [] { return speciesCompartment(2, {"SM"}); }}, &reader);
    ScriptedDialogs d;
    RecordingProgress progress;
    TFVypoc run(*unit);
    std::vector<int> doneAtTicks;
    d.onProcessMessages = [&] {
        if (!progress.tick) return;
        doneAtTicks.push_back(run.CompartmentsDone);
        progress.tick();
    };
    run.Run();
    ASSERT_TRUE(run.Completed());
    EXPECT_FALSE(progress.tick); // stopped at the end of the second pass
    ASSERT_FALSE(doneAtTicks.empty());
    EXPECT_NE(std::find(doneAtTicks.begin(), doneAtTicks.end(), 1), doneAtTicks.end());
    // Each tick set the gauge to the count of that moment; the end sets it once more.
    ASSERT_EQ(progress.positions.size(), doneAtTicks.size() + 1);
    EXPECT_TRUE(std::equal(doneAtTicks.begin(), doneAtTicks.end(), progress.positions.begin()));
}

TEST_F(ComputeTest, ASecondStartDuringARunComputesNothing) {
    InCodeReader* reader = nullptr;
    auto unit = unitOf({handWorkedCompartment}, &reader);
    glo().ComputationRunning = true;
    TFVypoc run(*unit);
    run.Run();
    EXPECT_EQ(reader->loads, 0);
    EXPECT_TRUE(glo().ComputationRunning);
}

TEST_F(ComputeTest, FilterAndHeaderWriteBack) {
    auto unit = unitOf({handWorkedCompartment, [] { return speciesCompartment(2, {"SM"}); }});
    glo().CompartmentFilter = {"2"};
    ScriptedDialogs d;
    TFVypoc run(*unit);
    run.Run();
    EXPECT_TRUE(run.Completed());
    EXPECT_FALSE(run.HeaderWriteBackAllowed());           // a partial unit never overwrites the plan's totals
    EXPECT_DOUBLE_EQ(run.CategoryRows.rows[1].s[6], 1.0); // compartment 2 only
    EXPECT_DOUBLE_EQ(run.CategoryRows.rows[2].s[6], 0);
}

TEST_F(ComputeTest, UnknownAbbreviationsAndGroupsOutOfRangeGoToNoGroup) {
    writeSpeciesTable({{"SM", 1, 1, "smrk"}, {"BK", 41, 27, "buk"}});
    auto unit = unitOf({[] { return speciesCompartment(1, {"SM", "QQ", "BK"}); }});
    ScriptedDialogs d;
    TFVypoc run(*unit);
    run.Run();
    ASSERT_TRUE(run.Completed());
    EXPECT_DOUBLE_EQ(run.Udaje->Row(1)->Stock, 100); // SM only: QQ does not join the group before it
    for (int slot = 2; slot <= 27; ++slot) EXPECT_EQ(run.Udaje->Row(slot), nullptr) << slot;
    ASSERT_NE(run.Udaje->Row(41 + 27), nullptr); // the species row of BK still counts
    EXPECT_EQ(d.texts(), std::vector<std::string>{"Při výpočtu se vyskytlo 2 hlášení:\n" +
                                                  compute_messages::UnknownSpecies({"QQ"}) + "\n" +
                                                  compute_messages::SpeciesGroupOutOfRange({"BK (27)"})});
}

TEST_F(ComputeTest, SpeciesListsFollowTheDeadWoodFlagAndTheLanguage) {
    writeSpeciesTable({{"SM", 1, 1, "smrk"}, {"JIV", 52, 22, "jíva"}, {"AB", 7, 9, "abc"}});
    auto unit = unitOf({});
    TFVypoc run(*unit);
    run.BuildSpeciesLists();
    EXPECT_EQ(run.SpeciesGroupAbbreviations.size(), 26u);
    EXPECT_EQ(run.SpeciesGroupAbbreviations[24], "SOL");
    EXPECT_EQ(run.SpeciesGroupNames.size(), 26u);
    EXPECT_EQ(run.SpeciesGroupNames[25], "Normální pl.");
    EXPECT_EQ(run.SpeciesAbbreviationLists[1][52], "WEI");
    EXPECT_EQ(run.SpeciesAbbreviationLists[1][7], "AB"); // no German abbreviation: the Czech one
    EXPECT_EQ(run.PrumZakmSpeciesList.size(), 100u);
    run.DeadWoodApart = true;
    run.LanguageFlag = 1;
    run.BuildSpeciesLists();
    EXPECT_EQ(run.SpeciesGroupAbbreviations.size(), 27u);
    EXPECT_EQ(run.SpeciesGroupAbbreviations[9], "SOJ");
    EXPECT_EQ(run.SpeciesGroupNames[9], "Dürr Nadelb.");
    EXPECT_EQ(run.SpeciesGroupNames.back(), "Normale Fläche");
}

TEST_F(ComputeTest, DiagnosticsAreWrittenOnlyWithTheFolder) {
    auto unit = unitOf({handWorkedCompartment});
    ScriptedDialogs d;
    {
        TFVypoc run(*unit);
        run.Run();
    }
    const fs::path diag = root / "user" / "ruxa" / "prumzakm";
    EXPECT_FALSE(fs::exists(diag));
    fs::create_directories(diag);
    TFVypoc run(*unit);
    run.Run();
    std::ifstream cas(diag / "CasVyp.txt");
    std::string line;
    std::vector<std::string> labels;
    while (std::getline(cas, line)) labels.push_back(line.substr(0, line.find(':') + 1));
    EXPECT_EQ(labels, (std::vector<std::string>{" Start :", " Po 1. fazi :", " Po 2. fazi :"}));
    db::Table prum("", (diag / "PRUMZAKM.DB").string());
    prum.open();
    EXPECT_EQ(prum.recordCount(), 2); // SM and BK of key 25, class 4
    db::Table prob("", (diag / "PROBPROC.DB").string());
    prob.open();
    EXPECT_EQ(prob.recordCount(), 3); // every species row of the groups not "Neu"
}

TEST_F(ComputeTest, OutputsAskedForWithoutTheExportAreToldOnce) {
    auto unit = unitOf({handWorkedCompartment});
    glo().Options.CBDoExceku = true;
    glo().Options.CBDoRTF = true;
    ScriptedDialogs d;
    TFVypoc run(*unit);
    run.Run();
    // With the missing rotation, in the run's one box.
    EXPECT_EQ(d.texts(), std::vector<std::string>{"Při výpočtu se vyskytlo 2 hlášení:\n" +
                                                  compute_messages::BadRotation("11b 1  1 ", 0) + "\n" +
                                                  compute_messages::NoDocumentExport(true, true)});
}

TEST(ComputePlanYears, ValidityYears) {
    struct Case {
        const char* from;
        const char* to;
        double years;
    } cases[] = {
        {"2011", "2020", 10}, {"2020", "2011", 10}, {"", "", 1}, {"2015", "2024", 10}, {"x", "2005", 2006}};
    for (const Case& c : cases)
        EXPECT_EQ(TFVypoc::ComputePlanYears(c.from, c.to), c.years) << c.from << "-" << c.to;
}

TEST_F(ComputeTest, TheRegisteredExportGetsTheOutputsTheOptionsAskFor) {
    struct Recording : ComputationExport {
        std::vector<std::string> calls;
        void CloseXlsForm() override { calls.push_back("xls"); }
        void BuildRtfReports(const std::string& f, const std::string& n, const std::string& v) override {
            calls.push_back("rtf " + f + " " + n + " " + v);
        }
    } out;
    setComputationExport(&out);
    auto unit = unitOf({handWorkedCompartment});
    glo().Options.CBDoRTF = true;
    ScriptedDialogs d;
    TFVypoc run(*unit);
    run.Run();
    setComputationExport(nullptr);
    EXPECT_EQ(out.calls, std::vector<std::string>{"rtf " + glo().WorkDir + " Zkušební celek 2011-2020"});
    glo().Options.CBDoExceku = true;
    setComputationExport(&out);
    out.calls.clear();
    TFVypoc again(*unit);
    again.Run();
    setComputationExport(nullptr);
    EXPECT_EQ(out.calls.front(), "xls");
}

TEST_F(ComputeTest, StandGroupsCountByCategoryStatusAndEdition) {
    struct Case {
        const char* category;
        int npZ, chkoZ, pr;
        bool npr, nationalPark, ind32e;
        const char* code;
        int zvlSt, deductive, etatClass;
    } cases[] = {
        {"10", 0, 0, 0, false, false, false, "10", 0, 1, EtatHospL},
        {"100", 0, 0, 0, false, false, false, "10", 0, 1, EtatHospL},
        {"21a", 0, 0, 0, false, false, false, "21a", 0, 0, EtatOchL},
        {"32a", 0, 0, 0, false, false, false, "32a", 0, 1, EtatZvUL},
        {"10", 1, 0, 0, false, false, false, "10", 2, 0, EtatZvUP},
        {"10", 1, 1, 0, false, false, false, "10", 6, 0, EtatZvUP},
        {"10", 0, 0, 0, true, true, false, "10", 10, 0, EtatZvUP},
        {"10", 0, 0, 1, true, true, false, "10", 11, 1, EtatHospL}, // the park edition excludes only 10
        {"32e", 0, 0, 0, false, false, true, "32e", 0, 0, EtatZvUP},
        {"x1", 0, 0, 0, false, false, false, "x1", 0, 1, EtatHospL},
    };
    auto unit = unitOf({});
    for (const Case& c : cases) {
        glo().NationalParkEdition = c.nationalPark;
        glo().Options.CB32eInd = c.ind32e;
        auto odd = std::make_unique<TOddeleniMoje>();
        TPorost& stand = addPorost(addDilec(*odd, "1"), "a", c.category, 1);
        TPorostniSkupina& g = addSkupina(stand, "1", 1);
        g.NP_Z_KOD = c.npZ;
        g.CHKO_Z_KOD = c.chkoZ;
        g.PR_KOD = c.pr;
        if (c.npr) g.GetNPR_KODmn()->AddNumber("5");
        TFVypoc run(*unit);
        run.ExcludedStatuses = c.nationalPark ? std::set<int>{10} : std::set<int>{2, 6, 10, 11};
        GroupClass k;
        TFVypoc::DeriveCategory(stand, k);
        run.DeriveGroup(g, k, true);
        EXPECT_EQ(k.CategoryCode, c.code) << c.category;
        EXPECT_EQ(k.ZvlSt, c.zvlSt) << c.category;
        EXPECT_EQ(k.DeductiveFlag, c.deductive) << c.category << " " << c.zvlSt;
        EXPECT_EQ(k.EtatClass, c.etatClass) << c.category << " " << c.zvlSt;
    }
}

TEST(ComputeNamedAreaTexts, FourNamesPerTextEachFollowedByACommaWhileAnotherFollows) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> texts;
    } cases[] = {
        {{}, {"", "", ""}},
        {{"A"}, {"A", "", ""}},
        {{"A", "B", "C", "D", "E"}, {"A, B, C, D, ", "E", ""}},
        {{" A ", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"},
         {"A, B, C, D, ", "E, F, G, H, ", "I, J, K, L, "}},
    };
    for (const Case& c : cases) {
        TSeznPlo l;
        for (size_t i = 0; i < c.names.size(); ++i) l.addplo(std::to_string(i), c.names[i], double(i + 1));
        l.SortPlo();
        EXPECT_EQ(NamedAreaTexts(l, 3), c.texts) << c.names.size();
    }
}

TEST_F(ComputeTest, AStoreyOutsideTheInductiveSetsMakesItsGroupDeductiveWithTheSwitchOn) {
    // Without code lists a storey's management set gives the felling kind "D" (not "I").
    auto unit = unitOf({});
    TFVypoc run(*unit);
    TEtaz storey;
    const std::pair<int, int> cases[] = {{EtatOchL, EtatZvUL}, {EtatZvUP, EtatZvUL}, {EtatHospL, EtatHospL}};
    for (const auto& [before, after] : cases) {
        GroupClass c;
        c.EtatClass = before;
        c.DeductiveFlag = 0;
        glo().OdvozTezZHs = false;
        run.ApplyStoreyOverride(storey, c);
        EXPECT_EQ(c.EtatClass, before);
        EXPECT_EQ(c.DeductiveFlag, 0);
        glo().OdvozTezZHs = true;
        run.ApplyStoreyOverride(storey, c);
        EXPECT_EQ(c.EtatClass, after) << before;
        EXPECT_EQ(c.DeductiveFlag, 1);
    }
}
