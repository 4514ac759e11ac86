#pragma once
// The computation run (TFVypoc): two walks over every compartment of the forest unit. The first
// fills the stocking accumulator, the second the accumulated results that the result-table writers
// read; then the office and region tables, the final writers, the spreadsheet and RTF hand-offs
// and, after a complete run only, the unit header's totals and the computed-unit record in
// Ruxa.ini. The run owns every accumulator until it is destroyed. Failures of the loaders and
// writers stop the run with one Czech message; the run then cleans up and records nothing as
// computed. The other messages of the run and of the loader's walks are shown once at its end.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "compute/run_accumulators.h"
#include "compute/stocking_accumulator.h"
#include "sources/load_messages.h"

namespace ruxa {

class TLesniCelek;
class TPorost;
class TPorostniSkupina;
class TEtaz;
class TDrevina;
struct AreaTableState;
struct ListTableState;
namespace db {
class Table;
}

// A row of Cis_drev.DB as the run reads it.
struct SpeciesCodeRow {
    std::string CKOD;
    int NKOD = 0;
    int CISLO_SLHP = 0;
    std::string POPIS_CS;
};

// How a stand group counts (derived per group, the override per storey).
struct GroupClass {
    std::string CategoryCode;
    int MainCategory = 1;
    int ZvlSt = 0;
    int DeductiveFlag = 1;
    int EtatClass = 0;
};

class TFVypoc {
public:
    explicit TFVypoc(TLesniCelek& unit);
    ~TFVypoc();
    TFVypoc(const TFVypoc&) = delete;
    TFVypoc& operator=(const TFVypoc&) = delete;

    // The whole run; returns at once while another run is active.
    void Run();
    // The gauge takes CompartmentsDone.
    void Timer1Timer();

    // How the run ended.
    bool Completed() const { return completed_; }
    bool Failed() const { return failed_; }
    bool CancelledRun() const { return cancelled_; }
    // Every result table was written in full (the run was not cancelled before table 1).
    bool TablesComplete() const { return tablesComplete_; }
    // The unit header takes the totals of the table-1 writer, and its source gets them back, only
    // at the end of a run: never after a cancelled or failed run or one limited by the compartment
    // filter.
    bool HeaderWriteBackAllowed() const;
    void SaveLHCHeader();

    // The species lists and their code list (species_lists.cpp).
    void BuildSpeciesLists();
    const SpeciesCodeRow* SpeciesRow(const std::string& abbreviation) const;

    // The writers of the result tables, in the run's order (area_table_writers.cpp,
    // list_tables*.cpp, table*_writer*.cpp).
    void CreateCadastreList();
    void CreateTendingTable();
    void CreateAreaTables();
    void CreateSoilImprovingTable();
    void CreateFellingDeviationTables();
    void CreateAfforestationTables();
    void CreatePhenotypeTable();
    void AddAreaTableRows();
    void SumTable5();
    void SumTable6();
    void AddTendingRows();
    void AddSoilImprovingRows();
    void AddFellingDeviationRows();
    void AddAfforestationRows();
    void AddPhenotypeRows();
    void WriteTable2();
    void WriteTable3();
    void WriteTable4();
    void WriteTable5();
    void WriteTable6();
    void WriteAreaSums();
    void CloseTendingTable();
    void IndexSoilImprovingTable();
    void IndexFellingDeviationTables();
    void FinishAfforestationTables();
    void ClosePhenotypeTable();
    void WriteTable1();

    // The regeneration record of the rotation and period, created zero-filled on first use.
    void AddRotationRecord(int rotation, int period, double PP, double PS);

    // Derivations of a stand group (per stand: category code and MainCategory).
    static void DeriveCategory(TPorost& stand, GroupClass& c);
    void DeriveGroup(TPorostniSkupina& group, GroupClass& c, bool withEtatClass) const;
    void ApplyStoreyOverride(TEtaz& storey, GroupClass& c) const;
    static double ComputePlanYears(const std::string& from, const std::string& to);

    TLesniCelek& Unit() { return unit_; }

    // ---- the accumulated results ----
    CategoryRowList CategoryRows;
    EtatSumBlocks EtatSums{};
    AgeDegreeSumBlocks AgeDegreeSums;
    std::unique_ptr<Table3Sums> Udaje; // the table-3 sums: row slots, normal and clearing sums
    RotationRowList RotationRows;
    RegenerationRecordList RegenerationRecords;
    Table5Sums FormSums;
    CadastreRowList CadastreRows;
    // The run's own messages (a missing rotation, unknown species, ...), shown at its end in one box
    // with those of the loader's walks.
    LoadMessages Messages;
    // The unit header's totals as the table-1 writer worked them out, rounded to whole numbers
    // (SaveLHCHeader stores those that its 32-bit fields hold).
    struct LhcTotals {
        double MVYCH_DO40 = 0;
        double TEZ_PROC = 0, LHC_IND = 0, LHC_IND_TV = 0, LHC_IND_TO = 0, ETAT_TVYB = 0, NOR_PAS = 0;
    } HeaderTotals;
    THSDrevPrIntVek Stocking;
    TSeznPlo ForestOffices, ForestRegions;
    std::vector<std::string> PrumZakmSpeciesList, SpeciesGroupAbbreviations, SpeciesGroupNames;
    std::array<std::vector<std::string>, 2> SpeciesAbbreviationLists;

    // The area and list tables between their writers' calls (area_table_writers.cpp, list_tables*.cpp).
    std::shared_ptr<AreaTableState> AreaTables;
    std::shared_ptr<ListTableState> ListTables;

    // ---- the identity and settings of the run ----
    std::string ComputedCode, ComputedName, ComputedFrom, ComputedTo, DataOrigin;
    double PlanYears = 10;
    std::set<int> ExcludedStatuses;
    std::string OfficeTexts[3], RegionTexts[2];
    int LanguageFlag = 0; // 0 Czech, 1 German: the shell's GermanCaptions as the run starts
    bool DeadWoodApart = false;

    // ---- the position of the walk ----
    int ODD = 0, ODD2 = 0;
    std::string DIL, POR;
    int CompartmentsDone = 0;

private:
    void setUp(int& count);
    void firstPass(int count);
    void betweenPasses(int count);
    void stopWhenNothingLoaded(int count);
    // One step of a pass's walk: true when the walk is at its end (or the step gave nothing).
    bool step();
    void stopWhenWalkCutShort(int count);
    void stopWhenDataChanged();
    void secondPass(int count);
    void finish();
    void cleanUp();
    bool selected(int odd) const;
    void secondPassStand(TPorost& stand);
    void secondPassGroup(TPorost& stand, TPorostniSkupina& group, GroupClass& c, int categoryRow);
    void secondPassStorey(TPorostniSkupina& group, TEtaz& storey, GroupClass& c, int categoryRow,
                          int groupStocking, double& groupAreaToCount);
    void secondPassSpecies(TPorostniSkupina& group, TEtaz& storey, TDrevina& row, const GroupClass& c,
                           int categoryRow, int rotation, int ageClass, bool renewalAge, int groupStocking,
                           TZaznam4& rot, const TDrevPrIntVek* means);
    // The sums of one species row, each feeding its result table (stand_group_sums.cpp).
    struct SpeciesValues;
    struct FellingEstimates;
    void addSpeciesTableSums(TDrevina& row, const SpeciesValues& v);
    FellingEstimates estimateFellings(const TEtaz& storey, const TDrevina& row, const GroupClass& c,
                                      const SpeciesValues& v, int rotation, int ageClass, int groupStocking,
                                      const TDrevPrIntVek* means) const;
    void addCategoryRowSums(int categoryRow, const GroupClass& c, const SpeciesValues& v,
                            const FellingEstimates& f);
    void addEtatSums(const GroupClass& c, const SpeciesValues& v, const FellingEstimates& f, int ageClass,
                     bool renewalAge);
    void addAgeDegreeSums(const TEtaz& storey, const GroupClass& c, const SpeciesValues& v);
    void writeProbProcRow(TPorostniSkupina& group, TEtaz& storey, TDrevina& row, const GroupClass& c,
                          const SpeciesValues& v, const FellingEstimates& f, int rotation, int ageClass,
                          int groupStocking);
    // The species group of the row (SpeciesRow of the abbreviation; nullptr when unknown).
    int speciesGroupOf(const SpeciesCodeRow* row, const std::string& abbreviation, int code);
    double stockingPercent(int code, int age, int stocking, int siteIndex, std::string& groupName) const;
    double interpolatedPercent(int code, int mid, double m, int siteIndex, std::string& groupName) const;
    void writeNamedAreas(const char* file, TSeznPlo& list, std::string* texts, int textCount);
    void writeComputedRecord();
    void checkComputedRecordWritable();
    void invalidateComputedRecord();
    void logPhase(const char* label);
    void openProbProc();
    void readSpeciesTable();

    TLesniCelek& unit_;
    std::vector<SpeciesCodeRow> speciesRows_;
    std::vector<std::pair<std::string, size_t>> speciesIndex_;                   // upper-cased CKOD, sorted
    mutable std::unordered_map<std::string, const SpeciesCodeRow*> speciesMemo_; // SpeciesRow's answers
    std::vector<char> groupReported_; // per row of speciesRows_: its group out of range was listed
    std::vector<std::string> unknownSpecies_, groupOutOfRange_;
    std::string diagnostics_; // the "prumzakm" folder when it exists
    std::FILE* casVyp_ = nullptr;
    std::unique_ptr<db::Table> probProc_;
    bool completed_ = false, failed_ = false, cancelled_ = false, filtered_ = false, ranSetUp_ = false,
         tablesComplete_ = false;
};

// The record's office or region texts from the sorted list: names 1-4 in the first text, 5-8 in the
// second and so on; each name is followed by ", " when any entry of the list follows it.
std::vector<std::string> NamedAreaTexts(const TSeznPlo& list, int textCount);

} // namespace ruxa
