// The readers of one row of the 97 structure into its element. Values are read as the column's
// field gives them (a number as its text where the property is text), floating-point values are not
// rounded, and no reader sets the original designation. The repaired columns (Vyuziti, Kategorie)
// are read when present: a table with secondary index files is opened without them.

#include <exception>

#include "framework/property_access.h"
#include "model/forest_entries.h"
#include "model/stand_accessor_parts.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "sources/field_data97.h"
#include "sources/field_data_columns.h"
#include "sources/field_data_loading.h"
#include "sources/load97.h"
#include "sources/load98_row.h"
#include "sources/load_messages.h"

namespace ruxa {

using field_data::ReadColumns;
using load98::Row;
constexpr auto kVun97 = field_data::Structure::Vun97;

namespace {

// An organisational level: a new entry of the stand's level set, without an original designation.
void addOrgLevel(TPorost& stand, Row& row, const char* column) {
    TOrg_UrovenMN* set = stand.GetOrg_UrovenMN();
    set->SetNovyPrvek(row.s(column));
    if (auto* level = dynamic_cast<TOrg_Uroven*>(set->AktualniPrvek())) level->ORG_UROVEN = row.i(column);
}

// The office through its setter (the rule of Katastr6mist9Mist) and the cadastre; no ORP code.
void officeAndCadastre(TLesniPlosnyPrvek& e, Row& row) {
    accessors::SetOfficeCode(e, row.i("LES_URAD"));
    field_data::ReadCadastre(e, row);
}

} // namespace

// ---- Compartment to stand ----

void NactiPolozkyOddeleni_db(TOddeleni& e, TOvr& m) {
    Row row{m.table("TB_ODD")};
    ReadColumns(e, row, field_data::kCompartmentColumns, kVun97);
}

void NactiPolozkyDilce_db(TDilec& e, TOvr& m) {
    Row row{m.table("TB_DL")};
    field_data::identity(e, row);
    ReadColumns(e, row, field_data::kSubCompartmentColumns, kVun97);
}

void NactiPolozkyPorostu_db(TPorost& e, TOvr& m) {
    Row row{m.table("TB_Porost")};
    field_data::identity(e, row);
    ReadColumns(e, row, field_data::kStandColumns, kVun97);
    SetPropertyTextByName(e, "ZVL_STATUT", row.s("ZVL_STATUS"));
    const int32_t level1 = row.i("ORG_UROVEN1"), level2 = row.i("ORG_UROVEN2");
    if (level1 > 0 || level2 > 0) addOrgLevel(e, row, "ORG_UROVEN1");
    if (level2 > 0) addOrgLevel(e, row, "ORG_UROVEN2");
    ReadColumns(e, row, field_data::kStandTailColumns, kVun97);
}

void NactiPolozkyKategorie_db(TKategorie1& e, TOvr& m) {
    field_data::guarded(sources_messages::CategoryReadFailed(), e, [&] {
        Row row{m.table("TB_PREKRYV")};
        field_data::identity(e, row);
        ReadColumns(e, row, field_data::kCategoryColumns, kVun97);
    });
}

void NactiPolozkySkupiny_db(TPorostniSkupina& e, TOvr& m) {
    Row row{m.table("TB_SK")};
    field_data::identity(e, row);
    ReadColumns(e, row, field_data::kStandGroupHeadColumns, kVun97);
    officeAndCadastre(e, row);
    SetPropertyTextByName(e, "LT", row.s("LT"));
    e.SLT = row.s("SLT");
    ReadColumns(e, row, field_data::kStandGroupColumns, kVun97);
    ReadColumns(e, row, field_data::kStandGroupAreaColumns, kVun97);
    // Only the stand group's first text row, where the master link has put the table.
    db::Table& notes = m.table("TB_PS_POZN");
    if (!notes.eof()) e.PSK_TEXT = Row{notes}.s("Poznamka");
}

// ---- Areal land ----

namespace {
// A row of land without stands from the table of its kind: the number, office, cadastre and areas
// in the kind's column names, then the kind's own columns; a failure is told with the kind's
// message.
template <class Land, class Columns>
void readLandRow(Land& e, TOvr& m, const char* table, const char* failed,
                 const field_data::LandColumnNames& names, const Columns& columns) {
    field_data::guarded(failed, e, [&] {
        Row row{m.table(table)};
        field_data::ReadLand(e, row, kVun97, names, [&] { officeAndCadastre(e, row); });
        ReadColumns(e, row, columns, kVun97);
    });
}
} // namespace

void NactiPolozkyBezlesi_db(TBezlesi& e, TOvr& m) {
    readLandRow(e, m, "Tb_BZL", sources_messages::NonForestReadFailed(), field_data::kNonForestLand,
                field_data::kNonForestColumns);
}

void NactiPolozkyJinehoPozemku_db(TJinyPozemek& e, TOvr& m) {
    readLandRow(e, m, "Tb_jine", sources_messages::OtherLandReadFailed(), field_data::kOtherLand,
                field_data::kOtherLandColumns);
    // Also after an error: one category entry per "/"-separated value.
    Row row{m.table("Tb_jine")};
    if (row.has("Kategorie")) e.GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu(row.s("Kategorie"));
}

void NactiPolozkyOstatni_db(TOstatni& e, TOvr& m) {
    readLandRow(e, m, "Tb_ost", sources_messages::OtherAreaReadFailed(), field_data::kOtherArea,
                field_data::kOtherAreaColumns);
}

// ---- Storey and its rows ----

void NactiPolozkyEtaze_db(TEtaz& e, TOvr& m) {
    Row row{m.table("TB_ETAZ")};
    field_data::identity(e, row);
    ReadColumns(e, row, field_data::kStoreyHeadColumns, kVun97);
    ReadColumns(e, row, field_data::kStoreyAgeColumns, kVun97);
    field_data::ReadStocking(e, row, field_data::kStocking);
    ReadColumns(e, row, field_data::kStoreyStockMethodColumns, kVun97);
    e.Rok_zjisteni_zasoby = row.i("Rok_zjisteni_zasoby");
    ReadColumns(e, row, field_data::kStoreyMixtureColumns, kVun97);
    field_data::ReadStoreyProposals(e, m.table("TB_Pror"), m.table("TB_NAVRH"), m.table("TB_TEZOB"), false);
}

void NactiPolozkyZalesneni_db(TZalesneni& e, TOvr& m) {
    field_data::guarded(sources_messages::AfforestationReadFailed(), e, [&] {
        Row row{m.table("TB_ZAL")};
        field_data::identity(e, row);
        ReadColumns(e, row, field_data::kAfforestationColumns, kVun97);
        e.ZpZadZal = row.i("ZpZadTV");
    });
}

void NactiPolozkyDreviny_db(TDrevina& e, TOvr& m) {
    field_data::guarded(sources_messages::SpeciesReadFailed(), e, [&] {
        Row row{m.table("TB_DR")};
        field_data::identity(e, row);
        ReadColumns(e, row, field_data::kSpeciesColumns, kVun97);
    });

    // The first proposal row of the species' code (from the top, case-sensitive) in each view.
    const std::string code = e.GetDR_ZKR();
    bool tending = false;
    field_data::guarded(sources_messages::TendingReadFailed(), e, [&] {
        db::Table& view = m.table("TB_NAVRH");
        if (!view.active() || view.isEmpty() || !m.finder("FindNavrhDrev").Find(code, true)) return;
        tending = true;
        Row row{view};
        field_data::ReadTendingRow(e, row);
    });
    if (!tending) field_data::ClearTending(e);

    bool felling = false;
    field_data::guarded(sources_messages::FellingReadFailed(), e, [&] {
        db::Table& view = m.table("TB_TEZOB");
        if (!view.active() || view.isEmpty()) return;
        if (!m.finder("FindTezobDrev").Find(code, true)) {
            loadMessages().add(NoteKind::FellingSpeciesMissing,
                               sources_messages::FellingSpeciesMissing97(e.GetCeleOznaceni()));
            return;
        }
        felling = true;
        Row row{view};
        field_data::ReadFellingRow(e, row);
    });
    if (!felling) field_data::ClearFelling(e);
}

void NactiPolozkyPoskozeni_db(TPoskozeni& e, TOvr& m) {
    field_data::guarded(sources_messages::DamageReadFailed(), e, [&] {
        Row row{m.table("Tb_Poskoz")};
        e.RId = 0;
        ReadColumns(e, row, field_data::kDamageColumns, kVun97);
    });
}

} // namespace ruxa
