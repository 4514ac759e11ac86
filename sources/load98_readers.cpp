// The readers of one row of the 98 structure into its element, from the compartment down to
// stand groups and the areal land, and the storey, afforestation, species and damage readers.
// The columns that the schema upgrade adds are read when present: a table that carries secondary
// index files is left without them.

#include <algorithm>
#include <exception>
#include <optional>

#include "codelists/forestry_functions.h"
#include "codelists/number_helpers.h"
#include "codelists/text_helpers.h"
#include "model/forest_entries.h"
#include "model/model_settings.h"
#include "model/multi_valued_codes.h"
#include "model/owner_register.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/format.h"
#include "platform/text.h"
#include "sources/field_data98.h"
#include "sources/field_data_columns.h"
#include "sources/field_data_loading.h"
#include "sources/load98.h"
#include "sources/load98_row.h"

namespace ruxa {

using field_data::guarded;
using field_data::identity;
using field_data::ReadColumns;
using load98::Row;
constexpr auto kVun98 = field_data::Structure::Vun98;

namespace {

// Upper case of the ASCII letters (the code setters of forest types).
std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// The main special status of a stand: a new entry of its status set, marked new; none for blank.
void putMainStatus(TPorost& stand, const std::string& text) {
    if (trim(text).empty()) return;
    TZvlStMN* set = stand.GetZvlStMN();
    set->SetNovyPrvek(text);
    if (auto* status = dynamic_cast<TZvlSt*>(set->AktualniPrvek())) {
        status->SetZVL_STATUT(text);
        status->Puvodni_oznaceni = kNewElementMark;
    }
    if (set->GetCount() == 1)
        if (auto* only = dynamic_cast<TZvlSt*>(set->GetElement(0))) only->Z_Porostu = true;
}

// An organisational level: a new entry of the stand's level set.
void addOrgLevel(TPorost& stand, Row& row, const char* column) {
    TOrg_UrovenMN* set = stand.GetOrg_UrovenMN();
    set->SetNovyPrvek(row.s(column));
    if (auto* level = dynamic_cast<TOrg_Uroven*>(set->AktualniPrvek())) {
        level->ORG_UROVEN = row.i(column);
        level->Puvodni_oznaceni = row.s(column);
    }
}

// LES_URAD raw, KU_KOD, then the ORP code of a six-digit cadastre for an old office code. The
// cadastre is sought exactly; when it or its municipality is not found the office read stays.
void officeAndCadastre(TLesniPlosnyPrvek& e, Row& row, TOvr98& m) {
    e.LLES_URAD = row.i("LES_URAD");
    field_data::ReadCadastre(e, row);
    if (e.LLES_URAD >= 100000 && e.LLES_URAD <= 199999 && e.KU_KOD >= 100000 && e.KU_KOD <= 999999 &&
        m.hasTable("TbKU6") && m.hasTable("TbObce6") && m.table("TbKU6").active() &&
        m.table("TbObce6").active()) {
        const int32_t orp = OrpCodeFromCadastre(e.KU_KOD, m.table("TbKU6"), m.table("TbObce6"));
        if (orp != 0) e.LLES_URAD = orp;
    }
}

// The multi-valued protection codes from their "$"-separated text.
void protectionCodes(TNasobny_LongIntMN* set, const std::string& text) {
    if (set) set->SetDollarList(text);
}

// A volume the field-data program stored under bark: back over bark, less the processing state
// and plus 5, as that program rounded it.
// A total that no integer holds is refused, as the conversion refuses it.
int32_t overBarkTotal(int32_t volume, const std::string& code, int32_t state) {
    return checkedInt32(int64_t{FromDebarkedVolume(volume, code)} - state + 5);
}

// Gathers the species rows of the storey (the rows of TB_DR that the FindDrZkr finder counts
// over) once; TB_DR is put back on its row, as the finder's count does.
void gatherSpecies(TOvr98& m, StoreySpecies98& rows) {
    if (rows.gathered) return;
    rows.gathered = true;
    TKSekvenFind& finder = m.finder("FindDrZkr");
    if (!finder.DataSource || finder.DataField.empty() || !finder.DataSource->active() ||
        !finder.DataSource->hasField(finder.DataField))
        return;
    db::Table& t = *finder.DataSource;
    const db::Bookmark mark = t.bookmark();
    const db::Field code = t.field(finder.DataField);
    Row row{t};
    const bool ids = row.has("ID");
    for (t.first(); !t.eof(); t.next()) {
        rows.codes.push_back(code.asString());
        std::optional<int64_t> id;
        if (ids) {
            try {
                id = row.field("ID").asInteger();
            } catch (const std::exception&) {
            }
        }
        rows.ids.push_back(id);
    }
    if (mark >= 0 && t.bookmarkValid(mark)) t.gotoBookmark(mark);
}

// The species row's proposal row of a kind: the k-th row of the species' code when the storey
// holds the code k > 1 times, else the module's search. Leaves the proposal table on the row.
bool findSpeciesProposal(TDrevina& species, TOvr98& m, db::Table& proposals, bool thinning,
                         StoreySpecies98& rows) {
    if (!(thinning ? rows.views.tending : rows.views.felling) || !proposals.active() || proposals.isEmpty())
        return false;
    db::Table& speciesTable = m.data(T98::DR);
    const std::string code = species.GetDR_ZKR();
    gatherSpecies(m, rows);
    const auto count = std::count(rows.codes.begin(), rows.codes.end(), code);
    if (count <= 1) return thinning ? m.HasThinningProposal(code) : m.HasFellingProposal(code);
    const int32_t id = static_cast<int32_t>(Row{speciesTable}.field("ID").asInteger());
    int k = 0;
    for (size_t j = 0; j < rows.codes.size(); ++j) {
        if (rows.codes[j] != code) continue;
        ++k;
        if (!rows.ids[j]) {
            // The search over TB_DR stopped on the row whose ID it could not read.
            speciesTable.first();
            for (size_t at = 0; at < j; ++at) speciesTable.next();
            throw db::DbError(sources_messages::IdUnreadable(), speciesTable.tableName());
        }
        if (*rows.ids[j] == id) break;
    }
    int seen = 0;
    Row row{proposals};
    for (load98::rewind(proposals); !proposals.eof(); proposals.next())
        if (row.s("N_Zkratka_Dreviny") == code && ++seen == k) return true;
    return false;
}

} // namespace

// ---- Compartment to stand ----

void NactiPolozkyOddeleni_db98(TOddeleni& e, TOvr98& m) {
    Row row{m.data(T98::ODD)};
    identity(e, row);
    ReadColumns(e, row, field_data::kCompartmentColumns, kVun98);
}

void NactiPolozkyDilce_db98(TDilec& e, TOvr98& m) {
    Row row{m.data(T98::DL)};
    identity(e, row);
    ReadColumns(e, row, field_data::kSubCompartmentColumns, kVun98);
    e.Puvodni_oznaceni = e.GetDIL();
}

void NactiPolozkyPorostu_db98(TPorost& e, TOvr98& m) {
    Row row{m.data(T98::Porost)};
    identity(e, row);
    ReadColumns(e, row, field_data::kStandColumns, kVun98);
    putMainStatus(e, row.s("ZVL_STATUS"));
    const int32_t level1 = row.i("ORG_UROVEN1"), level2 = row.i("ORG_UROVEN2"), level3 = row.i("ORG_UROVEN3");
    if (level1 > 0 || level2 > 0) addOrgLevel(e, row, "ORG_UROVEN1");
    if (level2 > 0) addOrgLevel(e, row, "ORG_UROVEN2");
    if (level3 > 0) addOrgLevel(e, row, "ORG_UROVEN3");
    ReadColumns(e, row, field_data::kStandTailColumns, kVun98);
    if (m.Editions.VerzeProNarodniPark) {
        if (row.has("ZONACE")) e.PODZONA = row.s("ZONACE");
        if (row.has("CISLO_ZONY")) e.CISLO_ZONY = row.i("CISLO_ZONY");
    }
}

// ---- Areal parts ----

namespace {

void readArea(TLesniPlosnyPrvek& e, db::Table& t, bool forestTypes) {
    Row row{t};
    if (row.has("LVS")) e.LVS = row.i("LVS");
    if (forestTypes) {
        if (row.has("LT")) e.LT = upperAscii(row.s("LT"));
        if (row.has("SLT")) e.SLT = row.s("SLT");
        if (row.has("PLT")) e.PLT = row.s("PLT");
    }
    if (!row.has("EVL_KOD")) return;
    protectionCodes(e.GetEVL_KODmn(), row.s("EVL_KOD"));
    protectionCodes(e.GetNPP_KODmn(), row.s("NPP_KOD"));
    protectionCodes(e.GetNPR_KODmn(), row.s("NPR_KOD"));
    e.PO_KOD = row.i("PO_KOD");
    e.CHKO_KOD = row.i("CHKO_KOD");
    e.CHKO_Z_KOD = row.i("CHKO_Z_KOD");
    e.NP_KOD = row.i("NP_KOD");
    e.NP_Z_KOD = row.i("NP_Z_KOD");
    e.PP_KOD = row.i("PP_KOD");
    e.PR_KOD = row.i("PR_KOD");
    e.SCHU_KOD = row.i("SCHU_KOD");
    if (row.has("MNG_REZIM")) e.MNG_REZIM = row.s("MNG_REZIM");
}

} // namespace

void NactiPolozkyPlochy_db98(TLesniPlosnyPrvek& e, TOvr98& m, const char* component, bool forestTypes) {
    readArea(e, m.table(component), forestTypes);
}

void NactiPolozkySkupiny_db98(TPorostniSkupina& e, TOvr98& m) {
    Row row{m.data(T98::SK)};
    identity(e, row);
    ReadColumns(e, row, field_data::kStandGroupHeadColumns, kVun98);
    officeAndCadastre(e, row, m);
    ReadColumns(e, row, field_data::kStandGroupColumns, kVun98);
    if (RemoveBlanks(e.TER_TYP) == "0") e.TER_TYP.clear();
    ReadColumns(e, row, field_data::kStandGroupAreaColumns, kVun98);
    e.PSK_TEXT.clear();
    db::Table& notes = m.data(T98::PS_POZN);
    Row note{notes};
    for (load98::rewind(notes); !notes.eof(); notes.next()) e.PSK_TEXT += note.s("POZNAMKA");
    ReadColumns(e, row, field_data::kStandGroupLaterColumns, kVun98);
    if (row.has("TypManag") && m.Editions.VerzeProTormanov) e.TypManag = row.s("TypManag");
    if (m.Editions.VerzeProNarodniPark) {
        if (row.has("PrirStan")) e.KodPrirStan = row.s("PrirStan");
        if (row.has("Biotop")) e.Biotop = row.s("Biotop");
        if (row.has("RSO")) e.RSO = row.s("RSO");
        if (row.has("Revize")) e.Revize = row.s("Revize");
        if (row.has("Prioritni")) e.Prioritni = row.s("Prioritni");
        if (row.has("StupPriroz")) e.StupPriroz = row.s("StupPriroz");
        if (row.has("Rok_Sum")) e.Rok_Sum = row.i("Rok_Sum");
    }
    readArea(e, m.data(T98::SK), true);
}

namespace {

// A row of land without stands from the table of its kind: the number, areas, office and cadastre
// in the kind's column names, then the kind's own columns and the areal fields; a failure is told
// with the kind's message.
template <class Land, class Columns>
void readLandRow(Land& e, TOvr98& m, T98 table, const char* failed, const field_data::LandColumnNames& names,
                 const Columns& columns, bool forestTypes) {
    guarded(failed, e, [&] {
        Row row{m.data(table)};
        field_data::ReadLand(e, row, kVun98, names, [&] { officeAndCadastre(e, row, m); });
        ReadColumns(e, row, columns, kVun98);
        readArea(e, m.data(table), forestTypes);
    });
}

} // namespace

void NactiPolozkyBezlesi_db98(TBezlesi& e, TOvr98& m) {
    readLandRow(e, m, T98::BZL, sources_messages::NonForestReadFailed(), field_data::kNonForestLand,
                field_data::kNonForestColumns, true);
}

void NactiPolozkyJinehoPozemku_db98(TJinyPozemek& e, TOvr98& m) {
    readLandRow(e, m, T98::jine, sources_messages::OtherLandReadFailed(), field_data::kOtherLand,
                field_data::kOtherLandColumns, false);
}

void NactiPolozkyOstatni_db98(TOstatni& e, TOvr98& m) {
    readLandRow(e, m, T98::OST, sources_messages::OtherAreaReadFailed(), field_data::kOtherArea,
                field_data::kOtherAreaColumns, false);
}

void NactiPolozkyKategorie_db98(TKategorie1& e, TOvr98& m) {
    guarded(sources_messages::CategoryReadFailed(), e, [&] {
        Row row{m.data(T98::PREKRYV1)};
        identity(e, row);
        ReadColumns(e, row, field_data::kCategoryColumns, kVun98);
    });
}

void NactiPolozkyZvlSt_db98(TZvlSt& e, TOvr98& m) {
    guarded(sources_messages::SpecialStatusReadFailed(), e, [&] {
        Row row{m.data(T98::ZvlSt)};
        identity(e, row);
        const std::string text = row.s("ZVL_STATUT");
        e.SetZVL_STATUT(text);
        e.Puvodni_oznaceni = text;
    });
}

// ---- Storey and its rows ----

void NactiPolozkyEtaze_db98(TEtaz& e, TOvr98& m) {
    NactiPolozkyEtaze_db98(e, m, StoreyProposalViews98{});
}

void NactiPolozkyEtaze_db98(TEtaz& e, TOvr98& m, const StoreyProposalViews98& views) {
    Row row{m.data(T98::ETAZ)};
    identity(e, row);
    ReadColumns(e, row, field_data::kStoreyHeadColumns, kVun98);
    if (!m.StaraEtaz) {
        if (row.has("PODIL_ET"))
            e.PODIL_ET = row.i("PODIL_ET");
        else
            m.StaraEtaz = true; // an old storey table: so for good
    }
    ReadColumns(e, row, field_data::kStoreyAgeColumns, kVun98);
    if (!m.StaraEtaz && !row.has("ZAKM_ET")) throw Ovr98Error(sources_messages::NotCompatible2011());
    field_data::ReadStocking(e, row, m.StaraEtaz ? field_data::kStocking : field_data::kStoreyTableStocking);
    ReadColumns(e, row, field_data::kStoreyStockMethodColumns, kVun98);
    int32_t year = row.i("Rok_zjisteni_zasoby");
    if (year < 50) year += 2000;
    if (year >= 50 && year <= 99) year += 1900;
    e.Rok_zjisteni_zasoby = year;
    ReadColumns(e, row, field_data::kStoreyMixtureColumns, kVun98);
    if (!m.StaraEtaz && row.has("EtVedle")) e.SetEtVedle(row.s("EtVedle"));
    e.TO_ZPUSOB = row.s("TO_ZPUSOB");
    if (row.has("TBH_P")) e.TBH_P = row.r("TBH_P");
    if (row.has("ProcentoTBH")) e.ProcentoTBH = row.i("ProcentoTBH");
    if (m.Editions.VerzeProNarodniPark && row.has("STR_VRS")) e.STROMOVA_VRSTVA = row.s("STR_VRS");

    field_data::ReadStoreyProposals(e, views.cleaning ? &m.data(T98::Pror) : nullptr,
                                    views.tending ? &m.data(T98::NAVRH) : nullptr,
                                    views.felling ? &m.data(T98::TEZOB) : nullptr, true);
}

void NactiPolozkyZalesneni_db98(TZalesneni& e, TOvr98& m) {
    std::string marker;
    try {
        Row row{m.data(T98::ZAL)};
        identity(e, row);
        // The message names the step that failed: a1 to a5 the shared columns, a6 the planting way.
        ReadColumns(e, row, field_data::kAfforestationColumns, kVun98,
                    [&](int step) { marker = "a" + std::to_string(step); });
        marker = "a6";
        e.ZpZadZal = DigitsToInt(row.s("ZpZadTV"));
    } catch (const std::exception&) {
        loadMessages().add(sources_messages::AfforestationMarkerFailed(marker, field_data::DesignationOf(e)));
    }
}

namespace {

// Debarked mode off while a species row is read, back to what it was afterwards.
struct OverBarkWhileReading {
    bool saved = modelSettings().DebarkedVolumes;
    OverBarkWhileReading() { modelSettings().DebarkedVolumes = false; }
    ~OverBarkWhileReading() { modelSettings().DebarkedVolumes = saved; }
};

} // namespace

void NactiPolozkyDreviny_db98(TDrevina& e, TOvr98& m) {
    StoreySpecies98 rows;
    NactiPolozkyDreviny_db98(e, m, rows);
}

void NactiPolozkyDreviny_db98(TDrevina& e, TOvr98& m, StoreySpecies98& speciesRows) {
    OverBarkWhileReading overBark;
    guarded(sources_messages::SpeciesReadFailed(), e, [&] {
        Row row{m.data(T98::DR)};
        identity(e, row);
        ReadColumns(e, row, field_data::kSpeciesColumns, kVun98);
        if (const int32_t d = DigitsToInt(e.DR_STAV_ZPRAC); d != 0) {
            e.SetDR_ZAS_CEL(overBarkTotal(e.GetDR_ZAS_CEL(), e.GetDR_ZKR(), d));
            e.SetDR_ZAS_HA(FromDebarkedVolume(e.GetDR_ZAS_HA(), e.GetDR_ZKR()));
        }
        e.POC_JEHL = row.i("POC_JEHL");
    });

    // Tending felling.
    bool tending = false;
    guarded(sources_messages::TendingReadFailed(), e, [&] {
        db::Table& view = m.data(T98::NAVRH);
        if (!findSpeciesProposal(e, m, view, true, speciesRows)) return;
        tending = true;
        Row row{view};
        field_data::ReadTendingRow(e, row);
        e.TV_STAV_ZPRAC = row.s("STAV_ZPRAC");
        if (const int32_t d = DigitsToInt(e.TV_STAV_ZPRAC); d != 0) {
            e.SetDR_TV(overBarkTotal(e.GetDR_TV(), e.GetDR_ZKR(), d));
            e.SetN_ObjemHaTV(FromDebarkedVolume(e.GetN_ObjemHaTV(), e.GetDR_ZKR()));
        }
        e.JedinaProTV_P = row.r("N_Plocha") > 0.001;
    });
    if (!tending) {
        field_data::ClearTending(e);
        e.TV_STAV_ZPRAC.clear();
    }

    // Regeneration felling.
    bool felling = false;
    guarded(sources_messages::FellingReadFailed(), e, [&] {
        db::Table& view = m.data(T98::TEZOB);
        const bool rows = speciesRows.views.felling && view.active() && !view.isEmpty();
        if (!findSpeciesProposal(e, m, view, false, speciesRows)) {
            if (rows)
                loadMessages().add(NoteKind::FellingSpeciesMissing, [&] {
                    return sources_messages::FellingSpeciesMissing(e.GetCeleOznaceni());
                });
            return;
        }
        felling = true;
        Row row{view};
        field_data::ReadFellingRow(e, row);
        e.TO_STAV_ZPRAC = row.s("STAV_ZPRAC");
        if (const int32_t d = DigitsToInt(e.TO_STAV_ZPRAC); d != 0)
            e.SetDR_TO(overBarkTotal(e.GetDR_TO(), e.GetDR_ZKR(), d));
        e.JedinaProTO_P = row.r("N_Plocha") > 0.001;
    });
    if (!felling) {
        field_data::ClearFelling(e);
        e.TO_STAV_ZPRAC.clear();
        e.JedinaProTO_P = false;
    }
}

void NactiPolozkyPoskozeni_db98(TPoskozeni& e, TOvr98& m) {
    guarded(sources_messages::DamageReadFailed(), e, [&] {
        Row row{m.data(T98::Poskoz)};
        e.RId = 0;
        ReadColumns(e, row, field_data::kDamageColumns, kVun98);
        e.Puvodni_oznaceni = std::to_string(e.GetPOSKOZ_D());
    });
}

} // namespace ruxa
