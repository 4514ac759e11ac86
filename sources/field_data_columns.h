#pragma once
// The column mappings that the row readers of the 97 and 98 field-data structures share: for each
// element class, tables of column name, how the column is read (integer, text, real), the model
// property it sets (a published setter or the field), how a missing column is treated and which
// structures read it. A reader applies a table in its order between its own steps (what one
// structure alone does, or a rule more than a copy), so that a column both structures read is
// named once. Reals are read as the field gives them in the 97 structure and rounded to 6 decimals
// in the 98. A number outside the range that its property declares (the property of the column's
// name, or the one a mapping names) is left out and told with the table, the row's ID and the
// column. The tables own nothing; a failed read throws what the row's read throws.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "framework/property_access.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "sources/load98_row.h"

namespace ruxa::field_data {

// The structure whose row is being read.
enum class Structure : uint8_t { Vun97, Vun98 };

// Which structures read a column.
enum class ReadIn : uint8_t { Both, Vun97Only, Vun98Only };

// What a missing column does: the row fails with the read's error naming the column (Fails), or
// the property keeps its value (Skipped: a column that older tables or tables left unrepaired lack).
enum class Missing : uint8_t { Fails, Skipped };

template <class E> struct ColumnMapping {
    const char* column;
    void (*set)(E& e, load98::Row& row, const ColumnMapping& mapping, Structure structure);
    Missing missing = Missing::Fails;
    ReadIn in = ReadIn::Both;
    // The column with the property whose declared range its numbers must hold (the column's name).
    RangedColumn range;

    // The same mapping checked against the range of `name`, a property other than the column's.
    constexpr ColumnMapping RangeOf(const char* name) const {
        return {column, set, missing, in, RangedColumn(column, name)};
    }

    bool readIn(Structure s) const {
        return in == ReadIn::Both || (in == ReadIn::Vun97Only) == (s == Structure::Vun97);
    }
};

// Tells a value of the row's column outside the range of the column's property, with the table, the
// row and what the element keeps.
[[gnu::cold]] void TellOutOfDeclaredRange(const TElement& e, load98::Row& row, const RangedColumn& column);
// False, and told, for a value of the row outside the range of the column's property in the
// element's class.
inline bool InDeclaredRangeOrTold(const TElement& e, load98::Row& row, const RangedColumn& column,
                                  double value) {
    if (column.holds(e, value)) [[likely]]
        return true;
    TellOutOfDeclaredRange(e, row, column);
    return false;
}

// The row's number in the column (a real rounded to 6 decimals with `round6`) when it lies in the
// range of the column's property, else nothing, and the value is told. Every number of the column
// tables passes through these two, shared by all columns, so that the code of a row's many columns
// stays small.
std::optional<int32_t> CheckedInteger(const TElement& e, load98::Row& row, const RangedColumn& column);
std::optional<double> CheckedReal(const TElement& e, load98::Row& row, const RangedColumn& column,
                                  bool round6);

// The storey's stocking: ZAKM, or ZAKM_ET of the newer 98 storey tables.
inline const RangedColumn kStocking{"ZAKM"}, kStoreyTableStocking{"ZAKM_ET", "ZAKM"};

namespace columns_detail {

template <class E, auto Property, class V> void assign(E& e, V&& value) {
    if constexpr (std::is_member_function_pointer_v<decltype(Property)>)
        (e.*Property)(std::forward<V>(value));
    else
        e.*Property = std::forward<V>(value);
}

template <class E, auto Property> void integer(E& e, load98::Row& row, const ColumnMapping<E>& m, Structure) {
    if (const std::optional<int32_t> value = CheckedInteger(e, row, m.range)) assign<E, Property>(e, *value);
}

template <class E, auto Property> void text(E& e, load98::Row& row, const ColumnMapping<E>& m, Structure) {
    assign<E, Property>(e, row.s(m.column));
}

template <class E, auto Property> void real(E& e, load98::Row& row, const ColumnMapping<E>& m, Structure s) {
    if (const std::optional<double> value = CheckedReal(e, row, m.range, s == Structure::Vun98))
        assign<E, Property>(e, *value);
}

} // namespace columns_detail

// The entries of a table of element class E: Columns<TPorost>::text<&TPorost::SetPOR>("POR").
template <class E> struct Columns {
    template <auto Property>
    static constexpr ColumnMapping<E> integer(const char* column, Missing missing = Missing::Fails,
                                              ReadIn in = ReadIn::Both) {
        return {column, &columns_detail::integer<E, Property>, missing, in, RangedColumn(column)};
    }
    template <auto Property>
    static constexpr ColumnMapping<E> text(const char* column, Missing missing = Missing::Fails,
                                           ReadIn in = ReadIn::Both) {
        return {column, &columns_detail::text<E, Property>, missing, in, RangedColumn(column)};
    }
    template <auto Property>
    static constexpr ColumnMapping<E> real(const char* column, Missing missing = Missing::Fails,
                                           ReadIn in = ReadIn::Both) {
        return {column, &columns_detail::real<E, Property>, missing, in, RangedColumn(column)};
    }
};

// Applies the mappings that the structure reads, in table order (a table of E or of a base of
// E); `step` is called with the number of each mapping (from 1, counting those the structure
// reads) before it is applied.
template <class E, class Mappings, class Step>
void ReadColumns(E& e, load98::Row& row, const Mappings& columns, Structure structure, Step&& step) {
    int number = 0;
    for (const auto& c : columns) {
        if (!c.readIn(structure)) continue;
        step(++number);
        if (c.missing == Missing::Skipped && !row.has(c.column)) continue;
        c.set(e, row, c, structure);
    }
}

template <class E, class Mappings>
void ReadColumns(E& e, load98::Row& row, const Mappings& columns, Structure structure) {
    ReadColumns(e, row, columns, structure, [](int) {});
}

constexpr Missing kSkipped = Missing::Skipped;
constexpr Missing kFails = Missing::Fails;
constexpr ReadIn kOnly97 = ReadIn::Vun97Only;
constexpr ReadIn kOnly98 = ReadIn::Vun98Only;

// ---- Compartment, sub-compartment, stand ----

using CompartmentColumns = Columns<TOddeleni>;
inline constexpr ColumnMapping<TOddeleni> kCompartmentColumns[] = {
    CompartmentColumns::text<&TOddeleni::SetName>("ODD"),
    CompartmentColumns::integer<&TOddeleni::SetODD>("ODD"),
    CompartmentColumns::text<&TOddeleni::Puvodni_oznaceni>("ODD", kFails, kOnly98),
};

inline constexpr ColumnMapping<TDilec> kSubCompartmentColumns[] = {
    Columns<TDilec>::text<&TDilec::SetDIL>("DIL"),
};

// From the owner to the category of special purpose; the status and the organisational levels
// follow in each reader's own way.
using StandColumns = Columns<TPorost>;
inline constexpr ColumnMapping<TPorost> kStandColumns[] = {
    StandColumns::text<&TPorost::MAJ_KOD>("MAJ_KOD"),
    StandColumns::integer<&TPorost::MAJ_DRUH>("MAJ_DRUH"),
    StandColumns::text<&TPorost::SetPOR>("POR"),
    StandColumns::text<&TPorost::Puvodni_oznaceni>("POR", kFails, kOnly98),
    StandColumns::text<&TPorost::SetPAS_OHR>("PAS_OHR"),
    StandColumns::text<&TPorost::SetLES_OBL>("LES_OBL"),
    StandColumns::text<&TPorost::SetLES_PODOBL>("LES_PODOBL", kSkipped, kOnly98),
    StandColumns::integer<&TPorost::KAT_SPEC>("KAT_SPEC"),
};
// After the organisational levels.
inline constexpr ColumnMapping<TPorost> kStandTailColumns[] = {
    StandColumns::text<&TPorost::SDR_POR>("SDR_POR"),
    StandColumns::text<&TPorost::DRUH_POZ>("DRUH_POZ"),
    StandColumns::text<&TPorost::OLH_98n>("OLH"),
};

// ---- Stand group ----

using GroupColumns = Columns<TPorostniSkupina>;
inline constexpr ColumnMapping<TPorostniSkupina> kStandGroupHeadColumns[] = {
    GroupColumns::text<&TPorostniSkupina::SetPSK>("PSK"),
    GroupColumns::text<&TPorostniSkupina::Puvodni_oznaceni>("PSK", kFails, kOnly98),
};
// After the office and cadastre (and the 97 forest types).
inline constexpr ColumnMapping<TPorostniSkupina> kStandGroupColumns[] = {
    GroupColumns::integer<&TPorostniSkupina::PRIB_VZD>("PRIB_VZD"),
    GroupColumns::integer<&TPorostniSkupina::CIL_HS>("CIL_HS", kSkipped, kOnly98),
    GroupColumns::text<&TPorostniSkupina::HOSP_TVAR>("HOSP_TVAR"),
    GroupColumns::text<&TPorostniSkupina::TER_TYP>("TER_TYP"),
};
// After the 98 rule of the terrain type "0".
inline constexpr ColumnMapping<TPorostniSkupina> kStandGroupAreaColumns[] = {
    GroupColumns::text<&TPorostniSkupina::Terenni_skupina>("Terenni_skupina"),
    GroupColumns::integer<&TPorostniSkupina::Uzivatel>("Uzivatel"),
    GroupColumns::integer<&TPorostniSkupina::HOSP_ZP>("HOSP_ZP"),
    GroupColumns::real<&TPorostniSkupina::SetPSK_P>("PSK_P"),
    GroupColumns::real<&TPorostniSkupina::Plocha0>("PSK_P0"),
    GroupColumns::real<&TPorostniSkupina::Vymera>("PSK_V"),
    GroupColumns::integer<&TPorostniSkupina::KVAL_P>("KVAL_P"),
    GroupColumns::integer<&TPorostniSkupina::KAT_PAR_KOD>("POT_VLAST"),
    GroupColumns::text<&TPorostniSkupina::SKUPPARC>("SKUPPARC"),
    GroupColumns::text<&TPorostniSkupina::SetDAN>("DAN"),
    GroupColumns::text<&TPorostniSkupina::TxtNepis>("TXTNEPIS", kSkipped, kOnly98),
    GroupColumns::integer<&TPorostniSkupina::PocetCasti>("PocCasti", kSkipped, kOnly98),
};
// After the stand group's text.
inline constexpr ColumnMapping<TPorostniSkupina> kStandGroupLaterColumns[] = {
    GroupColumns::text<&TPorostniSkupina::StareOzn>("StareOzn", kSkipped, kOnly98),
    GroupColumns::text<&TPorostniSkupina::SetCISLO_TEL_XML>("CISLO_TEL", kSkipped, kOnly98),
    GroupColumns::text<&TPorostniSkupina::Face>("Face", kSkipped, kOnly98),
    GroupColumns::text<&TPorostniSkupina::BotanLok>("BotanLok", kSkipped, kOnly98),
    GroupColumns::text<&TPorostniSkupina::SegmVyv>("SegmVyv", kSkipped, kOnly98),
};

// ---- Areal land (non-forest land, other land, other areas) ----

// The land's number, named by the kind's column (BZL, JP, OST).
using LandColumns = Columns<TLesniPlosnyNeporostniPrvekKod>;
constexpr std::array<ColumnMapping<TLesniPlosnyNeporostniPrvekKod>, 2> LandCodeColumns(const char* code) {
    return {{
        LandColumns::integer<&TLesniPlosnyNeporostniPrvekKod::SetKod>(code),
        LandColumns::text<&TLesniPlosnyNeporostniPrvekKod::Puvodni_oznaceni>(code, kFails, kOnly98),
    }};
}
// The three areas named by the kind's columns, the quality and ownership codes, the parcel group
// and what only one structure holds.
constexpr std::array<ColumnMapping<TLesniPlosnyNeporostniPrvekKod>, 9>
LandAreaColumns(const char* p0, const char* p, const char* v) {
    using L = TLesniPlosnyNeporostniPrvekKod;
    return {{
        LandColumns::real<&L::Plocha0>(p0),
        LandColumns::real<&L::Plocha>(p),
        LandColumns::real<&L::Vymera>(v),
        LandColumns::integer<&L::KVAL_P>("KVAL_P"),
        LandColumns::integer<&L::KAT_PAR_KOD>("POT_VLAST"),
        LandColumns::text<&L::SKUPPARC>("SKUPPARC"),
        LandColumns::text<&L::VYUZITI>("Vyuziti", kSkipped, kOnly97),
        LandColumns::text<&L::INV_CIS>("INV_CIS", kSkipped, kOnly98),
        LandColumns::text<&L::SetCISLO_TEL_Lom>("CISLO_TEL", kSkipped, kOnly98),
    }};
}
// What each kind of land reads after the shared ones (and the 98 office and cadastre).
inline constexpr ColumnMapping<TBezlesi> kNonForestColumns[] = {
    Columns<TBezlesi>::text<&TBezlesi::BZL_VYUZ>("BZL_VYUZ"),
    Columns<TBezlesi>::text<&TBezlesi::VYUZITI>("BZL_DRUH", kFails, kOnly98),
};
inline constexpr ColumnMapping<TJinyPozemek> kOtherLandColumns[] = {
    Columns<TJinyPozemek>::text<&TJinyPozemek::JP_PUPFL>("JP_PUPFL"),
    Columns<TJinyPozemek>::text<&TJinyPozemek::DRUH_POZ>("DRUH_POZ"),
    Columns<TJinyPozemek>::text<&TJinyPozemek::JP_VYUZ>("JP_VYUZ"),
    Columns<TJinyPozemek>::text<&TJinyPozemek::VYUZITI>("JP_DRUH", kFails, kOnly98),
};
inline constexpr ColumnMapping<TOstatni> kOtherAreaColumns[] = {
    Columns<TOstatni>::text<&TOstatni::DRUH_POZ>("DRUH_POZ"),
    Columns<TOstatni>::text<&TOstatni::OP_VYUZ>("OST_VYUZ"),
    Columns<TOstatni>::text<&TOstatni::VYUZITI>("VYUZITI", kSkipped, kOnly98),
};

inline constexpr ColumnMapping<TKategorie1> kCategoryColumns[] = {
    Columns<TKategorie1>::text<&TKategorie1::KATEGORIE>("KTG_STR"),
    Columns<TKategorie1>::text<&TKategorie1::Puvodni_oznaceni>("KTG_STR", kFails, kOnly98),
};

// ---- Storey and its rows ----

using StoreyColumns = Columns<TEtaz>;
inline constexpr ColumnMapping<TEtaz> kStoreyHeadColumns[] = {
    StoreyColumns::text<&TEtaz::SetETAZ>("ETAZ"),
    StoreyColumns::text<&TEtaz::Puvodni_oznaceni>("ETAZ", kFails, kOnly98),
    StoreyColumns::integer<&TEtaz::HS>("HS"),
    StoreyColumns::real<&TEtaz::ETAZ_PP>("ETAZ_PP"),
    StoreyColumns::real<&TEtaz::ETAZ_PS>("ETAZ_PS"),
};
// After the 98 storey share.
inline constexpr ColumnMapping<TEtaz> kStoreyAgeColumns[] = {
    StoreyColumns::integer<&TEtaz::OBMYTI>("OBMYTI"),
    StoreyColumns::integer<&TEtaz::OBN_DOBA>("OBN_DOBA"),
    StoreyColumns::integer<&TEtaz::POC_OBNOVY>("POC_OBNOVY"),
    StoreyColumns::integer<&TEtaz::VEK>("VEK"),
};
// After the stocking.
inline constexpr ColumnMapping<TEtaz> kStoreyStockMethodColumns[] = {
    StoreyColumns::integer<&TEtaz::M_Z_ZASOBY>("Metoda_zjisteni_zasoby"),
    StoreyColumns::integer<&TEtaz::KVAL_HS>("KVAL_HS", kSkipped, kOnly98),
};
// After the year of the stock survey.
inline constexpr ColumnMapping<TEtaz> kStoreyMixtureColumns[] = {
    StoreyColumns::text<&TEtaz::SetMZDs>("MZD"),
    StoreyColumns::text<&TEtaz::HOSP_TV>("HOSP_TV"),
};

// After the identity; the 98 reader counts the steps in its message.
using AfforestationColumns = Columns<TZalesneni>;
inline constexpr ColumnMapping<TZalesneni> kAfforestationColumns[] = {
    AfforestationColumns::text<&TZalesneni::ZAL_DRUH>("N_Druh_Vykonu"),
    AfforestationColumns::text<&TZalesneni::Puvodni_oznaceni>("N_Druh_Vykonu", kFails, kOnly98),
    AfforestationColumns::real<&TZalesneni::ZAL_P>("N_Plocha").RangeOf("ZAL_P"),
    AfforestationColumns::text<&TZalesneni::SetZAL_DR>("N_Zkratka_dreviny"),
    AfforestationColumns::integer<&TZalesneni::ZAL_DR_P>("N_Procento").RangeOf("ZAL_DR_P"),
};

// After the identity: the code through its setter, shares, measures, stocks through their
// setters, classes and increments, and what the 98 structure adds.
using SpeciesColumns = Columns<TDrevina>;
inline constexpr ColumnMapping<TDrevina> kSpeciesColumns[] = {
    SpeciesColumns::text<&TDrevina::SetDR_ZKR>("DR_ZKR"),
    SpeciesColumns::integer<&TDrevina::ZAST>("ZAST"),
    SpeciesColumns::integer<&TDrevina::TLOUSTKA>("TLOUSTKA"),
    SpeciesColumns::integer<&TDrevina::VYSKA>("VYSKA"),
    SpeciesColumns::integer<&TDrevina::SetBON_A>("BON_A"),
    SpeciesColumns::integer<&TDrevina::SetZAS_TAB_HA>("ZAS_TAB_HA"),
    SpeciesColumns::integer<&TDrevina::SetDR_ZAS_HA>("DR_ZAS_HA"),
    SpeciesColumns::integer<&TDrevina::SetDR_ZAS_CEL>("DR_ZAS_CELK").RangeOf("DR_ZAS_CEL"),
    SpeciesColumns::integer<&TDrevina::POCET_KMENU>("POCET_KMENU"),
    SpeciesColumns::real<&TDrevina::VYCETNI_ZAKLADNA>("VYCETNI_ZAKLADNA"),
    SpeciesColumns::text<&TDrevina::GEN_KLAS>("GEN_KLAS"),
    SpeciesColumns::text<&TDrevina::VYB_STR>("VYB_STR"),
    SpeciesColumns::text<&TDrevina::DR_PUVOD>("PUVOD_DR"),
    SpeciesColumns::text<&TDrevina::SetIMISE>("IMISE"),
    SpeciesColumns::integer<&TDrevina::PROC_SOUS>("PROC_SOUS"),
    SpeciesColumns::text<&TDrevina::DR_KVAL>("DR_KVAL"),
    SpeciesColumns::integer<&TDrevina::BON_R>("BON_R"),
    SpeciesColumns::real<&TDrevina::Vi>("Vi"),
    SpeciesColumns::integer<&TDrevina::METODA_ZJISTENI_PRIRUSTU>("METODA_ZJISTENI_PRIRUSTU"),
    SpeciesColumns::integer<&TDrevina::DR_CBP>("DR_CBP"),
    SpeciesColumns::real<&TDrevina::PLOCHA_DREVINY>("PLOCHA_DREVINY"),
    SpeciesColumns::text<&TDrevina::ZPZADZAS>("ZPZADZAS"),
    SpeciesColumns::text<&TDrevina::Puvodni_oznaceni>("DR_ZKR", kFails, kOnly98),
    SpeciesColumns::text<&TDrevina::DR_STAV_ZPRAC>("STAV_ZPRAC", kFails, kOnly98),
    SpeciesColumns::integer<&TDrevina::GEN_PUVOD>("GEN_PUVOD", kSkipped, kOnly98),
    SpeciesColumns::text<&TDrevina::GEN_PUVOD_OBLAST>("GEN_PUVOD_OBLAST", kSkipped, kOnly98),
    SpeciesColumns::integer<&TDrevina::RS_KLON>("RS_KLON", kSkipped, kOnly98),
};

inline constexpr ColumnMapping<TPoskozeni> kDamageColumns[] = {
    Columns<TPoskozeni>::integer<&TPoskozeni::Vazba>("VAZBA"),
    Columns<TPoskozeni>::integer<&TPoskozeni::SetPOSKOZ_D>("Druh_poskozeni"),
    Columns<TPoskozeni>::integer<&TPoskozeni::POSKOZ_R>("Stupen_poskozeni"),
};

} // namespace ruxa::field_data
