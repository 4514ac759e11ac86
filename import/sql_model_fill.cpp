/*
 * Carries the values of database rows into the objects of the forest model. A row hands out a
 * column as a whole number, a decimal or a number taken from text, tests it against the range of
 * the matching property, and returns nothing after noting a refused value. The reading functions
 * for storeys, species, stand groups and land then leave the old value in place, whereas a
 * database null read as a number counts as zero. Small helpers set properties by name, with a
 * fallback field for the office code, and note repeated rows and species.
 */
#include "import/sql_model_fill.h"

#include <cmath>
#include <vector>

#include "codelists/text_helpers.h"
#include "framework/class_info.h"
#include "framework/framework_messages.h"
#include "framework/property_access.h"
#include "import/import_messages.h"
#include "model/forest_entries.h"
#include "model/model_messages.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/format.h"
#include "platform/text.h"
#include "sources/load_messages.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {
// Keeps the set's order and skips elements of another class. The vector only borrows the pointers;
// it must not be used to delete them.
template <class T> std::vector<T*> entriesOf(TLesniMnozina& set) {
    std::vector<T*> out;
    for (TElement* e : set.Elements())
        if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
    return out;
}
} // namespace

// Does nothing when the stand has no set of levels. A name is used only for an entry added here;
// entries already present get the value and keep their name.
void SetOrganisationalLevels(TPorost& stand, const std::string (&names)[3], const int (&values)[3]) {
    TOrg_UrovenMN* set = stand.GetOrg_UrovenMN();
    if (!set) return;
    for (int n = 1; n <= 3; ++n) {
        if (set->GetPocetPrvku() < n) set->SetNovyPrvek(names[n - 1]);
        // Collected anew in each pass because the line above may just have added an entry, which a
        // list taken before the loop would lack.
        std::vector<TOrg_Uroven*> entries = entriesOf<TOrg_Uroven>(*set);
        // The set's count may include elements that the cast in entriesOf drops, so the list can
        // be shorter than n even after the addition; the test guards the index.
        if (static_cast<int>(entries.size()) >= n)
            entries[static_cast<size_t>(n - 1)]->ORG_UROVEN = values[n - 1];
    }
}

void AppendStandTextLine(TPorost& stand, const std::string& line) {
    stand.POR_TEXT.push_back(line);
}

// False when the class has no such property, when it is read-only or when setting it fails. The
// order of the tests matters, as the pointer may be null.
bool SetPublished(TElement& element, const char* property, const std::string& text) {
    const PropInfo* p = element.ClassType()->FindProperty(property);
    return p && p->canWrite() && SetPropValue(element, *p, PropValue(text));
}

bool SetPublished(TElement& element, const char* property, int64_t value) {
    const PropInfo* p = element.ClassType()->FindProperty(property);
    return p && p->canWrite() && SetPropValue(element, *p, PropValue(value));
}

// The published property is tried first, and the plain field is written only when that fails, so
// an element without a writable LES_URAD still gets its code.
void SetOfficeCode(TLesniPlosnyPrvek& element, int value) {
    if (!SetPublished(element, "LES_URAD", static_cast<int64_t>(value))) element.LLES_URAD = value;
}

// With `digits` the code is taken from the column's text, otherwise from its numeric value, where
// null gives 0. A refused value leaves the present code alone.
void ReadOfficeCode(TLesniPlosnyPrvek& element, const DatabaseRow& row, const RangedColumn& column,
                    bool digits) {
    if (const std::optional<int32_t> v = digits ? row.digits(column, element) : row.integer(column, element))
        SetOfficeCode(element, *v);
}

// ---- Rows ----

std::optional<int32_t> DatabaseRow::integer(const RangedColumn& column, const TElement& e) const {
    // Null returns 0 before the range is looked at, so a column can yield 0 even if its range
    // excludes it. Other values are rounded first, halves away from zero (2.5 becomes 3, -2.5
    // becomes -3), and all later tests use the rounded number.
    const SqlNumber n = row_.number(column.column());
    if (n.kind == SqlNumber::Kind::Null) return 0;
    const double whole = std::round(n.value);
    // Has to come before the cast below, since converting a double beyond 32 bits is undefined in
    // C++. Such a number is noted as not a number, not as out of range.
    if (n.kind == SqlNumber::Kind::NotNumber || whole < INT32_MIN || whole > INT32_MAX) {
        tell(false, column, e);
        return std::nullopt;
    }
    if (!column.holds(e, whole)) {
        tell(true, column, e);
        return std::nullopt;
    }
    return static_cast<int32_t>(whole);
}

// Like the whole-number reading, but the value is tested and returned unrounded, and there is no
// limit of size apart from the column's range.
std::optional<double> DatabaseRow::decimal(const RangedColumn& column, const TElement& e) const {
    const SqlNumber n = row_.number(column.column());
    if (n.kind == SqlNumber::Kind::Null) return 0.0;
    if (n.kind == SqlNumber::Kind::NotNumber) {
        tell(false, column, e);
        return std::nullopt;
    }
    if (!column.holds(e, n.value)) {
        tell(true, column, e);
        return std::nullopt;
    }
    return n.value;
}

std::optional<int32_t> DatabaseRow::digits(const RangedColumn& column, const TElement& e) const {
    // Works on the text of the column, so there is no rounding and no special case for null as in
    // the two readings above.
    const std::optional<int32_t> v = parseInt(DigitsOnly(row_.text(column.column())));
    if (!v) {
        tell(false, column, e); // more digits than 32 bits hold
        return std::nullopt;
    }
    if (!column.holds(e, *v)) {
        tell(true, column, e);
        return std::nullopt;
    }
    return v;
}

// Refusal and null differ here: a refused value leaves the field as it was, while null overwrites
// it with 0.
void DatabaseRow::into(int32_t& field, const RangedColumn& column, const TElement& e) const {
    if (const std::optional<int32_t> v = integer(column, e)) field = *v;
}

// The type of the field picks the overload, so changing a member from double to int32_t would
// silently start rounding its column.
void DatabaseRow::into(double& field, const RangedColumn& column, const TElement& e) const {
    if (const std::optional<double> v = decimal(column, e)) field = *v;
}

std::string DatabaseRow::place() const {
    std::string key;
    auto add = [&](const std::string& column) {
        if (!key.empty()) key += ", ";
        key += import_messages::DatabaseKeyPart(column, row_.text(column));
    };
    // The columns the rows were selected by come first, then the row's own key, which leads the
    // reader from the wider unit down to the row.
    for (const std::string& c : selectedBy_) add(c);
    for (const std::string& c : own_) add(c);
    return import_messages::DatabaseRow(row_.table(), key);
}

std::string DatabaseRow::ownKey() const {
    std::string key;
    // The separator after each value keeps different keys apart: without it the pairs 1, 23 and
    // 12, 3 would both give "123". The selecting columns are not included, so keys are comparable
    // only among rows of the same selection.
    for (const std::string& c : own_) key += row_.text(c) + '\x1f';
    return key;
}

// Told once per row and column; the text is made only when it is kept.
void DatabaseRow::tell(bool outOfRange, const RangedColumn& column, const TElement& e) const {
    loadMessages().add(NoteKind::ValueRefused, [&] {
        const std::string value = sources_messages::ColumnValue(column.column(), row_.text(column.column()));
        // Read from the element while the refused value has not touched it, so the note can show
        // what stays in place. An empty property text leaves only the column's value in the note.
        const std::string stored = GetPropertyTextByName(e, column.property());
        const std::string entry = stored.empty() ? value : framework_messages::StoredInstead(value, stored);
        return outOfRange ? import_messages::DatabaseValueOutOfRange(place(), entry)
                          : import_messages::DatabaseValueNotNumber(place(), entry);
    });
}

void TellRepeatedSpecies(const std::string& table, const TDrevina& kept) {
    loadMessages().add(
        NoteKind::RepeatedSpecies,
        import_messages::InTable(table, model_messages::RepeatedSpecies(kept.GetCeleOznaceni())));
}

void TellRepeatedRow(const DatabaseRow& row) {
    loadMessages().add(NoteKind::RepeatedRow,
                       [&] { return import_messages::DatabaseRowRepeated(row.place()); });
}

// ---- What both databases read alike ----

void ReadStoreyValues(TEtaz& storey, const DatabaseRow& row) {
    // The statics are set up on the first call and shared by all later rows. The class reference
    // has to stand first, because the columns are built from it.
    static const ClassRef c = TEtaz::StaticClass();
    static const RangedColumn kETAZ_PS(c, "ETAZ_PS"), kETAZ_PP(c, "ETAZ_PP"), kHS(c, "HS"),
        kOBMYTI(c, "OBMYTI"), kOBN_DOBA(c, "OBN_DOBA"), kVEK(c, "VEK"), kZAKM(c, "ZAKM"), kPRO_P(c, "PRO_P"),
        kPRO_POC(c, "PRO_POC"), kTV_P(c, "TV_P"), kTV_POC(c, "TV_POC"), kTO_P(c, "TO_P"),
        kTVYB_P(c, "TVYB_P");
    row.into(storey.ETAZ_PS, kETAZ_PS, storey);
    row.into(storey.ETAZ_PP, kETAZ_PP, storey);
    row.into(storey.HS, kHS, storey);
    row.into(storey.OBMYTI, kOBMYTI, storey);
    row.into(storey.OBN_DOBA, kOBN_DOBA, storey);
    row.into(storey.VEK, kVEK, storey);
    row.into(storey.ZAKM, kZAKM, storey);
    storey.HOSP_TV = row.text("HOSP_TV");
    row.into(storey.PRO_P, kPRO_P, storey);
    storey.PRO_NAL = row.text("PRO_NAL");
    row.into(storey.PRO_POC, kPRO_POC, storey);
    row.into(storey.TV_P, kTV_P, storey);
    storey.TV_NAL = row.text("TV_NAL");
    row.into(storey.TV_POC, kTV_POC, storey);
    row.into(storey.TO_P, kTO_P, storey);
    // These two texts go through setters while the others are plain assignments; keep that when
    // adding columns, so that the class's own handling is not bypassed.
    storey.SetTO_NAL(row.text("TO_NAL"));
    storey.SetTO_DUVOD(row.text("TO_DUVOD"));
    row.into(storey.TVYB_P, kTVYB_P, storey);
    storey.TVYB_NAL = row.text("TVYB_NAL");
}

void ReadSpeciesValues(TDrevina& species, const DatabaseRow& row) {
    static const ClassRef c = TDrevina::StaticClass();
    static const RangedColumn kZAST(c, "ZAST"), kVYSKA(c, "VYSKA"), kTLOUSTKA(c, "TLOUSTKA"),
        kBON_A(c, "BON_A"), kDR_ZAS_HA(c, "DR_ZAS_HA"), kDR_ZAS_CEL(c, "DR_ZAS_CEL"), kDR_TV(c, "DR_TV"),
        kDR_TO(c, "DR_TO");
    species.SetDR_ZKR(row.text("DR_ZKR"));
    species.DR_PUVOD = row.text("DR_PUVOD");
    species.SetIMISE(row.text("IMISE"));
    species.GEN_KLAS = row.text("GEN_KLAS");
    species.VYB_STR = row.text("VYB_STR");
    row.into(species.ZAST, kZAST, species);
    row.into(species.VYSKA, kVYSKA, species);
    row.into(species.TLOUSTKA, kTLOUSTKA, species);
    // `into` needs a field to write to, so values with a setter are unpacked by hand. The effect
    // is the same: a refused value skips the setter, and null calls it with 0.
    if (const auto v = row.integer(kBON_A, species)) species.SetBON_A(*v);
    if (const auto v = row.integer(kDR_ZAS_HA, species)) species.SetDR_ZAS_HA(*v);
    if (const auto v = row.integer(kDR_ZAS_CEL, species)) species.SetDR_ZAS_CEL(*v);
    species.DR_KVAL = row.text("DR_KVAL");
    if (const auto v = row.integer(kDR_TV, species)) species.SetDR_TV(*v);
    if (const auto v = row.integer(kDR_TO, species)) species.SetDR_TO(*v);
}

void ReadStandGroupValues(TPorostniSkupina& group, const DatabaseRow& row) {
    static const ClassRef c = TPorostniSkupina::StaticClass();
    static const RangedColumn kPSK_P0(c, "PSK_P0"), kPSK_V(c, "PSK_V"), kPSK_P(c, "PSK_P"),
        kLES_URAD(c, "LES_URAD"), kPRIB_VZD(c, "PRIB_VZD");
    row.into(group.Plocha0, kPSK_P0, group);
    row.into(group.Vymera, kPSK_V, group);
    if (const auto v = row.decimal(kPSK_P, group)) group.SetPSK_P(*v);
    ReadOfficeCode(group, row, kLES_URAD, false);
    group.SLT = row.text("SLT");
    // The result is ignored: if LT cannot be set on this group, its text is dropped without a
    // note.
    SetPublished(group, "LT", row.text("LT"));
    group.TER_TYP = row.text("TER_TYP");
    row.into(group.PRIB_VZD, kPRIB_VZD, group);
    group.PSK_TEXT = row.text("PSK_TEXT");
}

// Unlike the office code there is no fallback field, so an element on which KU_KOD cannot be set
// simply stays unchanged.
void ReadCadastreCode(TLesniPlosnyPrvek& element, const DatabaseRow& row, const RangedColumn& column) {
    if (const auto v = row.integer(column, element))
        SetPublished(element, "KU_KOD", static_cast<int64_t>(*v));
}

namespace {
// The number, the cadastral territory and the areas of a table of land without stands, in the
// kind's column names.
void readLandValues(TLesniPlosnyNeporostniPrvekKod& land, const DatabaseRow& row, const RangedColumn& code,
                    const RangedColumn& cadastre, const RangedColumn& p0, const RangedColumn& v,
                    const RangedColumn& p) {
    if (const auto value = row.integer(code, land)) land.SetKod(*value);
    ReadCadastreCode(land, row, cadastre);
    row.into(land.Plocha0, p0, land);
    row.into(land.Vymera, v, land);
    if (const auto value = row.decimal(p, land)) land.SetPlocha(*value);
}
} // namespace

void ReadNonForestValues(TBezlesi& land, const DatabaseRow& row) {
    static const ClassRef c = TBezlesi::StaticClass();
    static const RangedColumn kBZL(c, "BZL"), kKU_KOD(c, "KU_KOD"), kBZL_P0(c, "BZL_P0"), kBZL_V(c, "BZL_V"),
        kBZL_P(c, "BZL_P");
    readLandValues(land, row, kBZL, kKU_KOD, kBZL_P0, kBZL_V, kBZL_P);
    // The column names mislead here: VYUZITI is filled from BZL_DRUH, while BZL_VYUZ goes to the
    // field of its own name.
    land.VYUZITI = row.text("BZL_DRUH");
    land.BZL_VYUZ = row.text("BZL_VYUZ");
}

void ReadOtherLandValues(TJinyPozemek& land, const DatabaseRow& row) {
    static const ClassRef c = TJinyPozemek::StaticClass();
    static const RangedColumn kJP(c, "JP"), kKU_KOD(c, "KU_KOD"), kKVAL_P(c, "KVAL_P"),
        kLES_URAD(c, "LES_URAD"), kJP_P0(c, "JP_P0"), kJP_V(c, "JP_V"), kJP_P(c, "JP_P");
    readLandValues(land, row, kJP, kKU_KOD, kJP_P0, kJP_V, kJP_P);
    row.into(land.KVAL_P, kKVAL_P, land);
    ReadOfficeCode(land, row, kLES_URAD, false);
    // Crossed in the same way as for TBezlesi: JP_DRUH fills VYUZITI, and JP_VYUZ has its own
    // field.
    land.VYUZITI = row.text("JP_DRUH");
    land.JP_VYUZ = row.text("JP_VYUZ");
}

} // namespace ruxa
