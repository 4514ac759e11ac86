#pragma once
// What the computation tests share: a scratch folder with the working folder, the code-list folder
// (Cis_drev.DB written with our table writer) and the per-user data folder, the aliases the run
// opens, and forest units built in code and walked through a loader of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "compute/computation_ports.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/forest_unit.h"
#include "sources/known_sources.h"
#include "sources/source_reader.h"
#include "state/shell_state.h"

namespace ruxa::testing {

namespace fs = std::filesystem;

// The kind the in-code loader registers under (no other loader is linked into the tests).
inline constexpr int kInCodeKind = DataKindEnterpriseOracle;

// Compartments made by functions, one per call; `throwAt` makes the load of that compartment
// (0-based) throw, as a failing table would; `refuse` refuses the walk at its first step (as a
// cancelled login does); `stamp` is the state of the unit's data that the loader gives; `forgets`
// counts the walks it was asked to forget.
class InCodeReader : public SourceReader {
public:
    using Maker = std::function<std::unique_ptr<TOddeleni>()>;
    explicit InCodeReader(std::vector<Maker> makers) : makers_(std::move(makers)) {}
    int kind() const override { return kInCodeKind; }
    bool loadHeader(TLesniCelek&) override { return true; }
    std::vector<std::string> compartmentNumbers(TLesniCelek&) override {
        std::vector<std::string> out;
        for (size_t i = 0; i < makers_.size(); ++i) out.push_back(std::to_string(i + 1));
        return out;
    }
    FirstStep loadFirstCompartment(TLesniCelek&) override {
        pos_ = 0;
        if (refuse) return FirstStep::Refused();
        return next();
    }
    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek&, bool) override { return next(); }
    bool isEndOfData(TLesniCelek&) override { return pos_ >= makers_.size(); }
    SourceDataState dataState(TLesniCelek&) override { return {{{"in-code", false, stamp, {}}}}; }
    void forgetWalk(TLesniCelek&) override { ++forgets; }
    int throwAt = -1;
    int forgets = 0;
    int loads = 0;
    bool refuse = false;
    std::string stamp = "1";

private:
    std::unique_ptr<TOddeleni> next() {
        if (pos_ >= makers_.size()) return nullptr;
        ++loads;
        if (static_cast<int>(pos_) == throwAt) {
            throwAt = -1; // one failure: a second run reads on
            throw db::DbError("Tabulka nelze číst", "PSK.DB");
        }
        return makers_[pos_++]();
    }
    std::vector<Maker> makers_;
    size_t pos_ = 0;
};

// Sets the export port for a scope and clears it however the scope ends: a failed ASSERT returns
// before a clearing call, and the port would keep the address of the test's stack object.
class ScopedComputationExport {
public:
    explicit ScopedComputationExport(ComputationExport* e) { setComputationExport(e); }
    ~ScopedComputationExport() { setComputationExport(nullptr); }
    ScopedComputationExport(const ScopedComputationExport&) = delete;
    ScopedComputationExport& operator=(const ScopedComputationExport&) = delete;
};

// Records what the run asks of the progress window and the menu.
class RecordingProgress : public ComputationProgress {
public:
    RecordingProgress() { setComputationProgress(this); }
    ~RecordingProgress() override { setComputationProgress(nullptr); }
    void Show(bool, int maximum) override { shownMaximum = maximum; }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void SetMainMenuEnabled(bool enabled) override { menu.push_back(enabled); }
    void Close() override { ++closes; }
    void SetPosition(int done) override { positions.push_back(done); }
    void StartTimer(std::function<void()> t) override { tick = std::move(t); }
    void StopTimer() override { tick = nullptr; }
    int shownMaximum = -1, closes = 0;
    std::function<void()> tick; // the running timer's handler, empty while stopped
    std::vector<int> positions;
    std::vector<std::string> statuses;
    std::vector<bool> menu;
};

// Builders of the plan tree through the sets' own operations.
inline TDilec& addDilec(TOddeleni& odd, const std::string& dil) {
    odd.GetDilecMN()->SetNovyPrvek(dil);
    auto* d = static_cast<TDilec*>(odd.GetDilecMN()->AktualniPrvek());
    d->SetDIL(dil);
    return *d;
}
inline TPorost& addPorost(TDilec& dil, const std::string& por, const std::string& category, int majDruh) {
    dil.GetPorostMN()->SetNovyPrvek(por);
    auto* p = static_cast<TPorost*>(dil.GetPorostMN()->AktualniPrvek());
    p->SetPOR(por);
    p->MAJ_DRUH = majDruh;
    if (!category.empty()) {
        p->GetKategorie1MN()->SetNovyPrvek(category);
        static_cast<TKategorie1*>(p->GetKategorie1MN()->AktualniPrvek())->KATEGORIE = category;
    }
    return *p;
}
inline TPorostniSkupina& addSkupina(TPorost& por, const std::string& psk, double area) {
    por.GetPorostniSkupinaMN()->SetNovyPrvek(psk);
    auto* g = static_cast<TPorostniSkupina*>(por.GetPorostniSkupinaMN()->AktualniPrvek());
    g->SetPSK(psk);
    g->Plocha = area;
    return *g;
}
struct StoreyValues {
    int VEK = 0, ZAKM = 0;
    double PP = 0, PS = 0;
    int HS = 0, OBMYTI = 100, OBN_DOBA = 20;
};
inline TEtaz& addEtaz(TPorostniSkupina& g, const std::string& etaz, const StoreyValues& v) {
    g.GetEtazMN()->SetNovyPrvek(etaz);
    auto* e = static_cast<TEtaz*>(g.GetEtazMN()->AktualniPrvek());
    e->SetETAZ(etaz);
    e->VEK = v.VEK;
    e->ZAKM = v.ZAKM;
    e->ETAZ_PP = v.PP;
    e->ETAZ_PS = v.PS;
    e->HS = v.HS;
    e->OBMYTI = v.OBMYTI;
    e->OBN_DOBA = v.OBN_DOBA;
    return *e;
}
inline TDrevina& addDrevina(TEtaz& e, const std::string& zkr, int zast, int stock, int to = 0, int tv = 0) {
    e.GetDrevinaMN()->SetNovyPrvek(zkr);
    auto* d = static_cast<TDrevina*>(e.GetDrevinaMN()->AktualniPrvek());
    d->SetDR_ZKR(zkr);
    d->ZAST = zast;
    d->DR_ZAS_CEL = stock;
    d->DR_TO = to;
    d->DR_TV = tv;
    return *d;
}

class ComputeTest : public ::testing::Test {
public:
    void SetUp() override {
        registerSourcesClasses();
        root = fs::temp_directory_path() / ("ruxa_compute_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "prog");
        fs::create_directories(root / "user");
        fs::create_directories(root / "Tabulky");
        fs::create_directories(root / "ciselnik");
        setProgramDir((root / "prog").string());
        ::setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
        glo().WorkDir = (root / "Tabulky").string() + "/";
        glo().Options.CBDoExceku = false;
        glo().Options.CBDoRTF = false;
        db::session().addDatabase("RuxaPracovni", (root / "Tabulky").string());
        db::session().addDatabase("RuxaCiselnik", (root / "ciselnik").string());
        writeSpeciesTable({{"SM", 1, 1, "smrk ztepilý"},
                           {"BO", 3, 3, "borovice lesní"},
                           {"BK", 41, 12, "buk lesní"},
                           {"DB", 42, 10, "dub"},
                           {"XX", 99, 9, "ostatní jehličnany"}});
    }
    void TearDown() override {
        sourceReaders().remove(kInCodeKind);
        db::session().removeDatabase("RuxaPracovni");
        db::session().removeDatabase("RuxaCiselnik");
        setProgramDir("");
        resetShellState();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    struct SpeciesRowDef {
        std::string ckod;
        int nkod, group;
        std::string name;
    };
    void writeSpeciesTable(const std::vector<SpeciesRowDef>& rows) {
        const std::string dir = (root / "ciselnik").string();
        db::Table::createTable(dir, "Cis_drev.DB",
                               {{"CKOD", FieldType::Alpha, 3},
                                {"POPIS_CS", FieldType::Alpha, 30},
                                {"NKOD", FieldType::Short, 0},
                                {"CISLO_SLHP", FieldType::Short, 0}},
                               0);
        db::Table t(dir, "Cis_drev.DB");
        t.open();
        for (const SpeciesRowDef& r : rows) {
            t.append();
            t.field("CKOD").setString(r.ckod);
            t.field("POPIS_CS").setString(r.name);
            t.field("NKOD").setInteger(r.nkod);
            t.field("CISLO_SLHP").setInteger(r.group);
            t.post();
        }
        t.close();
    }

    // A forest unit over the compartments; the reader stays the registry's.
    std::unique_ptr<TLesniCelek> unitOf(std::vector<InCodeReader::Maker> makers,
                                        InCodeReader** reader = nullptr) {
        sourceReaders().remove(kInCodeKind);
        auto r = std::make_unique<InCodeReader>(std::move(makers));
        if (reader) *reader = r.get();
        sourceReaders().add(std::move(r));
        auto unit = std::make_unique<TLesniCelek>();
        unit->SetDataKind(kInCodeKind);
        unit->GetLHC()->LHC_KOD = 123;
        unit->GetLHC()->LHC_NAZ = "Zkušební celek";
        unit->GetLHC()->PUVOD_DAT = "T";
        glo().CurrentValidFrom = "2011";
        glo().CurrentValidTo = "2020";
        return unit;
    }

    std::string ruxaIni() const { return (root / "Tabulky" / "Ruxa.ini").string(); }

    // The working folder as the shell spells it: the data folder upper-cased, then "Tabulky".
    void spellWorkFolderAsTheShell() {
        const std::string work = upperAscii(root.string()) + "/Tabulky";
        glo().WorkDir = work + "/";
        db::session().removeDatabase("RuxaPracovni");
        db::session().addDatabase("RuxaPracovni", work);
    }

    fs::path root;
};

} // namespace ruxa::testing
