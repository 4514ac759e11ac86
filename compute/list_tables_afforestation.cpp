// The afforestation lists (by storey and by species for the unit) and the phenotype-class list;
// the one report of duplicate keys of the list tables.

#include "compute/computation_run.h"
#include "compute/compute_messages.h"
#include "compute/list_tables.h"
#include "compute/result_table.h"
#include "compute/table_fields.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/text.h"
#include "state/shell_state.h"

namespace ruxa {

namespace {

using table_fields::A;
using table_fields::I;
using table_fields::L;
using table_fields::N;

// Fills the afforestation list, the species totals of the unit and the phenotype-class list.
// AddAfforestationRows does two jobs in one walk: it adds rows to the storey list and sums areas
// into SpeciesAreas, which FinishAfforestationTables turns into the species table once the totals
// are known. Abbreviation lists must therefore be filled before the walk, and the finish clears
// them. ClosePhenotypeTable also reports the duplicate keys gathered by the lists finished before
// it, so it belongs after the other finishes.
constexpr const char* kWorkAlias = "RuxaPracovni";
constexpr const char* kSpeciesTable = "TBZalDre.DB";

// Fields of the species table: four areas, and for each its percentage of the unit's total.
std::vector<FieldDef> speciesFields() {
    return {A("DREV", 4),    I("LHC_KOD"),    A("LHC_NAZ", 80),  N("PlochHol"),  N("PlochVyl"),
            N("PlochTez"),   N("PlochCel"),   A("Platnost", 12), L("Jehl"),      I("Kod"),
            N("ProcPloHol"), N("ProcPloVyl"), N("ProcPloTez"),   N("ProcPloCel")};
}

} // namespace

// The storey list has no key, because its species rows belong to the storey row above them and
// must keep their order. The species table is created directly with the key DREV and stays empty
// until the finish.
void TFVypoc::CreateAfforestationTables() {
    ListTableState& st = ListState(*this);
    st.Afforestation = std::make_unique<ListTableFile>(
        "TBHolina.DB",
        std::vector<FieldDef>{I("LHC_KOD"), A("LHC_NAZ", 80), I("Odd"), A("Dil", 1), A("Por", 1),
                              A("Skup", 12), I("Zp_zal"), N("PlochZal"), A("Drev", 4), I("Procento"),
                              N("PlochDrev"), A("Platnost", 12), A("StareOzn", 30)},
        0);
    st.Afforestation->Create();
    // The sums build up over the compartments, so they must start from nothing or an earlier run's
    // areas would be counted again.
    st.SpeciesAreas.clear();
    db::Table::deleteTable(kWorkAlias, kSpeciesTable);
    db::Table::createTable(kWorkAlias, kSpeciesTable, speciesFields(), "DREV");
}

void TFVypoc::AddAfforestationRows() {
    ListTableState& st = ListState(*this);
    if (!st.Afforestation || !st.Afforestation->Open()) return;
    ListTableFile& t = *st.Afforestation;
    const std::vector<std::string>& czech = SpeciesAbbreviationLists[0];
    // Language flag 1 selects the second list; any other value translates Czech to Czech, which
    // still brings the spelling to that of the list.
    const std::vector<std::string>& report = SpeciesAbbreviationLists[LanguageFlag == 1 ? 1 : 0];
    // The abbreviation in the report language: by its position in the Czech list; kept as it is
    // when that list lacks it.
    auto translate = [&](const std::string& abbreviation) {
        for (size_t i = 0; i < czech.size(); ++i)
            if (sameText(trim(czech[i]), abbreviation))
                return i < report.size() ? trim(report[i]) : abbreviation;
        return abbreviation;
    };
    // Groups "Neu" are included. A storey without afforestation rows adds nothing to either table.
    ForEachListStorey(*this, true, [&](TDilec& dil, TPorost& por, TPorostniSkupina& g, TEtaz& e) {
        std::vector<TZalesneni*> rows = RowsOf<TZalesneni>(e.GetZalesneniMN());
        // Runs parallel to `rows`, so the second loop can use names[i] without translating again.
        std::vector<std::string> names;
        for (TZalesneni* z : rows) {
            const std::string abbreviation = trim(z->GetZAL_DR());
            const SpeciesCodeRow* code = SpeciesRow(abbreviation);
            const int number = code ? code->NKOD : 0;
            const std::string name = translate(abbreviation);
            names.push_back(name);
            // Creates the entry with zero areas on first sight of a name. Species that translate
            // to the same name share one entry.
            AfforestedSpecies& s = st.SpeciesAreas[name];
            s.Kod = number;
            // Codes up to 39 and the code 99 set the flag; 40 to 98 do not.
            s.Jehl = number < 40 || number == 99;
            const int kind = static_cast<int>(ListNumber(z->ZAL_DRUH));
            const double area = z->ZAL_P;
            // Kinds 1 and 4 count as Hol, 2 as Vyl, 3 and 5 as Tez. Another kind, or text that is
            // no number and so reads as 0, goes only into Cel, which can therefore exceed the sum
            // of the three.
            if (kind == 1 || kind == 4)
                s.Hol += area;
            else if (kind == 2)
                s.Vyl += area;
            else if (kind == 3 || kind == 5)
                s.Tez += area;
            s.Cel += area;
        }
        const std::string validity = charLeft(ComputedFrom + "-" + ComputedTo, 12);
        for (size_t i = 0; i < rows.size(); ++i) {
            // The storey's own row comes first, once, with its place and total area. A storey with
            // three species rows thus gives four rows in the table.
            if (i == 0) {
                t.append();
                t["LHC_KOD"].setInteger(ListNumber(ComputedCode));
                t["LHC_NAZ"].setString(charLeft(ComputedName, 80));
                t["Odd"].setInteger(ODD);
                t["Dil"].setString(charLeft(dil.GetDIL(), 1));
                t["Por"].setString(charLeft(por.GetPOR(), 1));
                t["Skup"].setString(charLeft(g.GetPSK(), 12));
                t["Zp_zal"].setInteger(ListNumber(e.GetZAL_DRUH()));
                t["PlochZal"].setFloat(e.GetZAL_P());
                t["Platnost"].setString(validity);
                t["StareOzn"].setString(charLeft(g.StareOzn, 30));
                t.post();
            }
            // Species rows leave compartment, division, stand and group empty; they are tied to
            // their storey only by following its row.
            t.append();
            t["Zp_zal"].setInteger(ListNumber(rows[i]->ZAL_DRUH));
            t["Drev"].setString(charLeft(names[i], 4));
            t["Procento"].setInteger(rows[i]->ZAL_DR_P);
            t["PlochDrev"].setFloat(rows[i]->ZAL_P);
            t["Platnost"].setString(validity);
            t.post();
        }
    });
}

// Works in two passes over the sums, as a species' percentage needs the unit's total first.
void TFVypoc::FinishAfforestationTables() {
    ListTableState& st = ListState(*this);
    if (st.Afforestation) st.Afforestation->Finish(st.Duplicates);
    // From here on abbreviations can no longer be translated, so rows must not be added again
    // until the lists are refilled.
    SpeciesAbbreviationLists[0].clear();
    SpeciesAbbreviationLists[1].clear();
    double hol = 0, vyl = 0, tez = 0, cel = 0;
    for (const auto& [name, s] : st.SpeciesAreas) {
        hol += s.Hol;
        vyl += s.Vyl;
        tez += s.Tez;
        cel += s.Cel;
    }
    // Area 2 of a total of 8 gives 25. With a total of 0, when no species has area of that kind,
    // the share is 0 instead of a division by zero.
    auto share = [](double v, double total) { return total > 0 ? v / total * 100 : 0.0; };
    db::Table t(kWorkAlias, kSpeciesTable);
    t.open();
    // The map hands out each name once and in sorted order, so the rows arrive one per species.
    for (const auto& [name, s] : st.SpeciesAreas) {
        t.append();
        t.field("DREV").setString(charLeft(name, 4));
        t.field("LHC_KOD").setInteger(ListNumber(ComputedCode));
        t.field("LHC_NAZ").setString(charLeft(ComputedName, 80));
        t.field("PlochHol").setFloat(s.Hol);
        t.field("PlochVyl").setFloat(s.Vyl);
        t.field("PlochTez").setFloat(s.Tez);
        t.field("PlochCel").setFloat(s.Cel);
        t.field("Platnost").setString(charLeft(ComputedFrom + "-" + ComputedTo, 12));
        t.field("Jehl").setBoolean(s.Jehl);
        t.field("Kod").setInteger(s.Kod);
        t.field("ProcPloHol").setFloat(share(s.Hol, hol));
        t.field("ProcPloVyl").setFloat(share(s.Vyl, vyl));
        t.field("ProcPloTez").setFloat(share(s.Tez, tez));
        t.field("ProcPloCel").setFloat(share(s.Cel, cel));
        t.post();
    }
    t.close();
    // The sums are in the table now; clearing them keeps a repeated finish from adding the species
    // a second time.
    st.SpeciesAreas.clear();
}

// ---- phenotype classes ----

void TFVypoc::CreatePhenotypeTable() {
    // The key is the first nine fields, Okres to Vek. The storey is not part of it, so two storeys
    // of one group with the same species and age give equal keys; the finish then keeps both rows
    // and leaves the table without a unique index.
    ListTableState& st = ListState(*this);
    st.Phenotype = std::make_unique<ListTableFile>(
        "TBGenKL.DB",
        std::vector<FieldDef>{I("Okres"),   A("Majetek", 10), A("LesObl", 4),    A("Drev", 3),
                              I("Odd"),     A("Dil", 1),      A("Por", 1),       A("Skup", 12),
                              I("Vek"),     A("GenKl", 1),    A("VybStr", 1),    N("Plocha"),
                              N("PlDrev"),  I("HospSoub"),    I("ZasobaDrev"),   I("ObnTez"),
                              I("LHC_KOD"), A("LHC_NAZ", 80), A("Platnost", 12), A("StareOzn", 30),
                              A("LT", 3),   I("LVS")},
        9);
    try {
        db::Table::deleteTable(kWorkAlias, "TBGenKL.DB");
    } catch (const std::exception&) {
        // an old table that cannot be deleted is replaced by the creation below
    }
    st.Phenotype->Create();
}

// Goes one level deeper than the storey walk and writes one row per species row that has a listed
// class or a selected tree. Groups "Neu" are included.
void TFVypoc::AddPhenotypeRows() {
    ListTableState& st = ListState(*this);
    if (!st.Phenotype || !st.Phenotype->Open()) return;
    ListTableFile& t = *st.Phenotype;
    ForEachListStorey(*this, true, [&](TDilec& dil, TPorost& por, TPorostniSkupina& g, TEtaz& e) {
        for (TDrevina* d : RowsOf<TDrevina>(e.GetDrevinaMN())) {
            // A stored A, B or S is the class as it stands; any other class ("C" or none) is listed
            // only with a selected tree, so the walk to the storey that decides it waits for one.
            const std::string stored = upperCase(d->GEN_KLAS);
            const bool classed = stored == "A" || stored == "B" || stored == "S";
            // Stored "b" counts as "B" and is listed; stored "C" with no selected tree is skipped
            // here, before GetGEN_KLAS is called.
            if (!classed && !(d->GetVYB_STRInt() > 0)) continue;
            const std::string cls = classed ? stored : trim(d->GetGEN_KLAS());
            t.append();
            t["Okres"].setInteger(g.GetPropertyAsInteger("LES_URAD"));
            t["Majetek"].setString(charLeft(por.MAJ_KOD, 10));
            t["LesObl"].setString(charLeft(por.GetLES_OBL(), 4));
            t["Drev"].setString(charLeft(d->GetDR_ZKR(), 3));
            t["Odd"].setInteger(ODD);
            t["Dil"].setString(charLeft(dil.GetDIL(), 1));
            t["Por"].setString(charLeft(por.GetPOR(), 1));
            t["Skup"].setString(charLeft(g.GetPSK(), 12));
            t["Vek"].setInteger(e.VEK);
            t["GenKl"].setString(charLeft(cls, 1));
            t["VybStr"].setString(charLeft(d->VYB_STR, 1));
            t["Plocha"].setFloat(g.GetPlocha());
            // The species' part of the group area: 2.5 with ZAST 40 gives 1.0.
            t["PlDrev"].setFloat(g.GetPlocha() * d->ZAST / 100);
            t["HospSoub"].setInteger(e.HS);
            t["ZasobaDrev"].setInteger(d->GetDR_ZAS_CEL());
            t["ObnTez"].setInteger(d->GetDR_TO());
            t["LHC_KOD"].setInteger(ListNumber(ComputedCode));
            t["LHC_NAZ"].setString(charLeft(ComputedName, 80));
            t["Platnost"].setString(charLeft(ComputedFrom + "-" + ComputedTo, 12));
            t["StareOzn"].setString(charLeft(g.StareOzn, 30));
            t["LT"].setString(charLeft(g.LT, 3));
            t["LVS"].setInteger(g.LVS);
            t.post();
        }
    });
}

// Reports even when the phenotype table itself was never created, because st.Duplicates may hold
// keys from the other lists.
void TFVypoc::ClosePhenotypeTable() {
    ListTableState& st = ListState(*this);
    if (st.Phenotype) st.Phenotype->Finish(st.Duplicates);
    ReportListDuplicates(st.Duplicates, Messages);
}

// Puts the collected keys into a single message and then empties the list, so a second call adds
// nothing. Without duplicates there is no message.
void ReportListDuplicates(std::vector<std::string>& duplicates, LoadMessages& messages) {
    if (duplicates.empty()) return;
    messages.add(compute_messages::ListDuplicates(duplicates));
    duplicates.clear();
}

} // namespace ruxa
