// Categories, special statuses, nature-protection codes and notes of a stand and its parts filled
// from the auxiliary tables: the nine per-kind tables and the category and status tables, each
// searched from the part's own rows down to the rows of the whole unit, or the combined table
// with its passes; the question before a protection value on screen is overwritten; and the
// stand's text lines with their joined views. Database errors reach the caller.

#include <cstdint>
#include <string>
#include <vector>

#include "codelists/ciselnik.h"
#include "codelists/number_helpers.h"
#include "codelists/question_dialog.h"
#include "codelists/text_helpers.h"
#include "model/code_name_table.h"
#include "model/forest_entries.h"
#include "model/model_messages.h"
#include "model/model_settings.h"
#include "model/multi_valued_codes.h"
#include "model/stand_parts.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// Each index name goes to UseUniqueKeyOrder() with its column list, and the ranges must give their
// values in that column order.
constexpr const char* kPartIndex = "ruxa_ODDELENI_DILEC_POROST_PSK_ID";
constexpr const char* kStandIndex = "ruxa_ODDELENI_DILEC_POROST_ID";
constexpr const char* kKategPorIndex = "ruxa_ODD_DIL_POR_ID";
// Stands between text lines whose break has to survive when they are joined into one string.
constexpr const char* kLineMark = "@$&";

Value text(const std::string& s) {
    return TextKeyPart(s);
}

// Where an element lies: compartment, sub-compartment, stand and its part key.
struct ElementKey {
    // An element outside any compartment keeps 0, which is also the key of the rows for the whole
    // unit.
    int32_t odd = 0;
    std::string dil, por, part;
};

ElementKey keyOf(const TObecnyLesniPrvek& e) {
    ElementKey k;
    if (auto* c = static_cast<TOddeleni*>(e.OwnerOfClass(TOddeleni::StaticClass()))) k.odd = c->GetODD();
    if (auto* d = static_cast<TDilec*>(e.OwnerOfClass(TDilec::StaticClass()))) k.dil = d->GetDIL();
    // The element may itself be the stand; otherwise the stand is looked for among its owners.
    if (auto* p = dynamic_cast<const TPorost*>(&e))
        k.por = p->GetPOR();
    else if (auto* s = static_cast<TPorost*>(e.OwnerOfClass(TPorost::StaticClass())))
        k.por = s->GetPOR();
    // Group rows are keyed by PSK without blanks, other coded land by its number. Elements of
    // other classes, a stand among them, keep an empty part.
    if (auto* g = dynamic_cast<const TPorostniSkupina*>(&e))
        k.part = RemoveBlanks(g->GetPSK());
    else if (auto* l = dynamic_cast<const TLesniPlosnyNeporostniPrvekKod*>(&e))
        k.part = std::to_string(l->GetKod());
    return k;
}

// Returns null when there are no code lists or no such table, and callers then skip it. A table is
// opened at first use and stays open.
db::Table* auxTable(const TObecnyLesniPrvek& e, CodeTable t) {
    tciselnik* lists = e.GetCiselnik();
    db::Table* table = lists ? lists->Table(t) : nullptr;
    if (table && !table->active()) table->open();
    return table;
}

// One level of a range: every row of the key, ID -1 to 99999.
bool rowsFound(db::Table& t) {
    // Leaves the table on the first row of the range, so callers start reading without calling
    // first() again.
    t.first();
    return !t.eof();
}
bool rangeHasRows(db::Table& t, const Value& a, const Value& b, const Value& c) {
    t.setRange({a, b, c, Value(int64_t{-1})}, {a, b, c, Value(int64_t{99999})});
    return rowsFound(t);
}
bool rangeHasRows(db::Table& t, const Value& a, const Value& b, const Value& c, const Value& d) {
    t.setRange({a, b, c, d, Value(int64_t{-1})}, {a, b, c, d, Value(int64_t{99999})});
    return rowsFound(t);
}

// A range of the combined table from (odd, dil, por) with ID -1 to the same key with ID 99999.
bool kategPorRange(db::Table& t, const std::string& odd, const std::string& dil, const std::string& por) {
    // The compartment number is passed as text here, while the per-kind tables take it as an
    // integer.
    return rangeHasRows(t, Value(odd), text(dil), text(por));
}

std::string standText(TPorost* stand) {
    return stand ? stand->GetPOR_TEXT_Vse() : std::string();
}

// The kinds of the per-kind tables.
struct KindTable {
    // Also the stem of a property name: "NPP" leads to "NPP_KODLom".
    const char* kind;
    CodeTable table;
    // Names both the column in the table and the property of the element, so the two must be
    // spelled alike.
    const char* code;
    const char* zone; // the zone column of a pair, else nil
};
constexpr KindTable kPO{"PO", CodeTable::Tb_PorPO, "PO_KOD", nullptr};
constexpr KindTable kPP{"PP", CodeTable::Tb_PorPP, "PP_KOD", nullptr};
constexpr KindTable kPR{"PR", CodeTable::Tb_PorPR, "PR_KOD", nullptr};
constexpr KindTable kNPP{"NPP", CodeTable::Tb_PorNPP, "NPP_KOD", nullptr};
constexpr KindTable kNPR{"NPR", CodeTable::Tb_PorNPR, "NPR_KOD", nullptr};
constexpr KindTable kEVL{"EVL", CodeTable::Tb_PorEVL, "EVL_KOD", nullptr};
constexpr KindTable kSCHU{"SCHU", CodeTable::Tb_PorSCHU, "SCHU_KOD", nullptr};
constexpr KindTable kNP{"NP", CodeTable::Tb_PorNP, "NP_KOD", "NP_Z_KOD"};
constexpr KindTable kCHKO{"CHKO", CodeTable::Tb_PorCHKO, "CHKO_KOD", "CHKO_Z_KOD"};

bool isListKind(const KindTable& k) {
    // Compares pointers, not characters. This works because the loops run over the addresses of
    // these very constants; a KindTable built elsewhere from an equal literal might not match.
    return k.kind == kNPP.kind || k.kind == kNPR.kind || k.kind == kEVL.kind;
}

// Applies one row of the combined table to the element's protection codes.
void applyKategPorRow(TLesniPlosnyPrvek& e, db::Table& t) {
    // The kind in ochrPrir decides when it is filled; otherwise the number in Org_Uroven2 does.
    // Single codes are overwritten by each further row, so the last one stays, while the NPR, NPP
    // and EVL lists collect the codes of all rows.
    const std::string kind = RemoveBlanks(t.field("ochrPrir").asString());
    const std::string code = RemoveBlanks(t.field("SpecOchr").asString());
    auto single = [&](int32_t& field) { field = static_cast<int32_t>(t.field("SpecOchr").asInteger()); };
    auto pair = [&](int32_t& field, int32_t& zone, bool zoneDigits) {
        zone = zoneDigits ? DigitsToInt(t.field("ZONA").asString())
                          : static_cast<int32_t>(t.field("ZONA").asInteger());
        single(field);
    };
    if (!kind.empty()) {
        if (kind == "CHKO")
            pair(e.CHKO_KOD, e.CHKO_Z_KOD, true);
        else if (kind == "NP")
            pair(e.NP_KOD, e.NP_Z_KOD, true);
        else if (kind == "PR")
            single(e.PR_KOD);
        else if (kind == "PP")
            single(e.PP_KOD);
        else if (kind == "PO")
            single(e.PO_KOD);
        else if (kind == "SCHU")
            single(e.SCHU_KOD);
        else if (kind == "NPR")
            e.GetNPR_KODmn()->AddNumber(code);
        else if (kind == "NPP")
            e.GetNPP_KODmn()->AddNumber(code);
        else if (kind == "EVL")
            e.GetEVL_KODmn()->AddNumber(code);
        // A filled but unknown kind changes nothing and does not fall back to the level number.
        return;
    }
    // Level 3, for example, sets the NP code and zone, level 7 the CHKO pair. Numbers without a
    // branch, such as 9, are ignored.
    const int32_t level = DigitsToInt(RemoveBlanks(t.field("Org_Uroven2").asString()));
    if (level >= 1 && level <= 4)
        pair(e.NP_KOD, e.NP_Z_KOD, false);
    else if (level >= 5 && level <= 8)
        pair(e.CHKO_KOD, e.CHKO_Z_KOD, false);
    else if (level == 10)
        e.GetNPR_KODmn()->AddNumber(code);
    else if (level == 11)
        single(e.PR_KOD);
    else if (level == 12)
        e.GetNPP_KODmn()->AddNumber(code);
    else if (level == 13)
        single(e.PP_KOD);
    else if (level == 55)
        e.GetEVL_KODmn()->AddNumber(code);
    else if (level == 56)
        single(e.PO_KOD);
    else if (level == 57)
        single(e.SCHU_KOD);
}

// Pass A (the rows of this part) or pass B (the rows of no part) over the current range; the
// number of rows applied.
template <class Apply> int kategPorPass(db::Table& t, const std::string& part, bool ownPart, Apply&& apply) {
    int applied = 0;
    for (t.first(); !t.eof(); t.next()) {
        const std::string rowPart =
            t.hasField("PskBzlJp") ? RemoveBlanks(t.field("PskBzlJp").asString()) : std::string();
        // A table without the PskBzlJp column gives an empty part for each row, so all its rows
        // count as rows of no part.
        if (ownPart ? rowPart != part : !rowPart.empty()) continue;
        // Rows that `apply` turned down are not counted, so a part whose own rows hold nothing
        // usable still gets the stand's general rows.
        if (apply()) ++applied;
    }
    return applied;
}

// Walks the levels of the combined table for an element: the stand's rows with pass A, then
// pass B when A applied nothing; or the rows of the sub-compartment, the compartment or the unit
// with pass B. `apply` returns whether it applied the current row.
template <class Apply> void walkKategPor(db::Table& t, const ElementKey& k, Apply&& apply) {
    UseUniqueKeyOrder(t, kKategPorIndex, "ODD;DIL;POR;ID");
    const std::string odd = std::to_string(k.odd);
    // Asks first whether the compartment has rows at all; if not, the search goes straight to the
    // rows of the unit.
    t.setRange({Value(odd), Value(Null{}), Value(Null{}), Value(int64_t{-1})},
               {Value(odd), Value(std::string("Z")), Value(std::string("z")), Value(int64_t{99999})});
    t.first();
    if (!t.eof()) {
        if (kategPorRange(t, odd, k.dil, k.por)) {
            // Once the stand has rows, coarser levels are not consulted, even if neither pass
            // applied anything.
            if (kategPorPass(t, k.part, true, apply) == 0) kategPorPass(t, k.part, false, apply);
            return;
        }
        // The || stops at the first level with rows and leaves that range set for the pass below.
        if (kategPorRange(t, odd, k.dil, "") || kategPorRange(t, odd, "", "")) {
            kategPorPass(t, k.part, false, apply);
            return;
        }
    }
    // Also reached when the compartment has rows, but just for other stands: an element in stand b
    // then takes the rows under "0" although stand c has its own.
    if (kategPorRange(t, "0", "", "")) kategPorPass(t, k.part, false, apply);
}

// Appends a note to a text unless the text holds it already.
void appendOnce(std::string& target, const std::string& separator, const std::string& note) {
    // The separator is added even to an empty text. The test looks for a substring, so a note
    // contained in a longer one is not added again.
    if (!ContainsText(target, note)) target += separator + note;
}

// The searches of the per-kind auxiliary tables: the range is set on the rows of the finest key
// that has any (part, stand, sub-compartment, compartment, unit) and stays there until the caller
// cancels it; false when no level has rows.
bool FindRowsByPartKey(int32_t odd, const std::string& dil, const std::string& por,
                       const std::string& partKey, db::Table& table) {
    UseUniqueKeyOrder(table, kPartIndex, "ODDELENI;DILEC;POROST;PSKBzlJp;ID");
    const Value o(static_cast<int64_t>(odd));
    const Value empty{Null{}};
    // For compartment 12, sub-compartment A, stand b and part 3 the keys tried are 12/A/b/3,
    // 12/A/b, 12/A, 12 and 0. Evaluation stops at the first hit, so a finer level hides all
    // coarser ones.
    return rangeHasRows(table, o, text(dil), text(por), text(partKey)) ||
           rangeHasRows(table, o, text(dil), text(por), empty) ||
           rangeHasRows(table, o, text(dil), empty, empty) || rangeHasRows(table, o, empty, empty, empty) ||
           rangeHasRows(table, Value(int64_t{0}), empty, empty, empty);
}

bool FindRowsByStandKey(int32_t odd, const std::string& dil, const std::string& por, db::Table& table) {
    UseUniqueKeyOrder(table, kStandIndex, "ODDELENI;DILEC;POROST;ID");
    const Value o(static_cast<int64_t>(odd));
    const Value empty{Null{}};
    return rangeHasRows(table, o, text(dil), text(por)) || rangeHasRows(table, o, text(dil), empty) ||
           rangeHasRows(table, o, empty, empty) || rangeHasRows(table, Value(int64_t{0}), empty, empty);
}

} // namespace

// The caller must cancel the range also after false, because the last key tried is still set on
// the table.
bool TLesniPlosnyPrvek::FindPartRows(db::Table& table) const {
    const ElementKey k = keyOf(*this);
    return FindRowsByPartKey(k.odd, k.dil, k.por, k.part, table);
}

// ---- the protection codes and texts ----

void TLesniPlosnyPrvek::ReadProtectionCodes(bool ask) {
    // `ask` matters for the combined table alone; the per-kind tables overwrite the codes without
    // a question.
    if (modelSettings().DoplnovatKtgZvlOchrZeSamostTabulek)
        ReadCodesFromKindTables();
    else
        ReadCodesFromKategPor(ask);
}

void TLesniPlosnyPrvek::ReadProtectionTexts() {
    if (modelSettings().DoplnovatKtgZvlOchrZeSamostTabulek)
        ReadTextsFromKindTables();
    else
        ReadNotesFromKategPor();
}

void TLesniPlosnyPrvek::ReadCodesFromKindTables() {
    for (const KindTable* k : {&kPO, &kPP, &kPR, &kNPP, &kNPR, &kEVL, &kSCHU, &kNP, &kCHKO}) {
        db::Table* t = auxTable(*this, k->table);
        if (!t) continue;
        const bool found = FindPartRows(*t);
        if (isListKind(*k)) {
            std::string codes;
            // Codes are joined in row order, so rows with 101 and 205 give "101/205". When no
            // level has rows the text stays empty and clears the former codes.
            if (found)
                for (; !t->eof(); t->next()) {
                    if (!codes.empty()) codes += "/";
                    codes += t->field(k->code).asString();
                }
            const std::string property = std::string(k->kind) + "_KODLom";
            const std::string before = GetPropertyAsString(property);
            SetPropertyAsString(property, codes);
            // Both sides of the comparison are read through the property, so a setter that
            // rearranges the text does not by itself mark the element as edited.
            if (GetPropertyAsString(property) != before) SetBylEditovan(true);
        } else {
            // Kinds with a single code take the first row of the range. Without a row the code and
            // the zone are reset to 0.
            const int32_t code = found ? static_cast<int32_t>(t->field(k->code).asInteger()) : 0;
            const int32_t zone = found && k->zone ? static_cast<int32_t>(t->field(k->zone).asInteger()) : 0;
            // Code and zone are packed into one number for the comparison: code 12 with zone 3
            // gives 1203. This tells pairs apart as long as zones stay below 100.
            const int32_t before = GetPropertyAsInteger(k->code) * (k->zone ? 100 : 1) +
                                   (k->zone ? GetPropertyAsInteger(k->zone) : 0);
            SetPropertyAsInteger(k->code, code);
            if (k->zone) SetPropertyAsInteger(k->zone, zone);
            if (before != code * (k->zone ? 100 : 1) + zone) SetBylEditovan(true);
        }
        // The table is shared through the code lists, so it must not stay limited to this
        // element's rows.
        t->cancelRange();
    }
}

void TLesniPlosnyPrvek::ReadTextsFromKindTables() {
    TPorost* stand = OwnerPorost();
    auto* group = dynamic_cast<TPorostniSkupina*>(this);
    for (const KindTable* k : {&kPO, &kPP, &kPR, &kSCHU, &kNP, &kCHKO, &kEVL, &kNPP, &kNPR}) {
        db::Table* t = auxTable(*this, k->table);
        if (!t) continue;
        if (!FindPartRows(*t)) {
            t->cancelRange();
            continue;
        }
        auto rowPart = [&] { return t->field("PSKBzlJp").asString(); };
        if (!isListKind(*k)) {
            const std::string note = t->field("TEXT").asString();
            if (!note.empty()) {
                // A row without a part speaks for the whole stand and goes into the stand's text;
                // a row with a part goes into the group's own text.
                if (rowPart().empty()) {
                    std::string d = standText(stand);
                    if (stand && !ContainsText(d, note)) {
                        stand->SetPOR_TEXT_Vse(d + note + " ");
                        stand->SetBylEditovan(true);
                    }
                } else if (group && !ContainsText(group->PSK_TEXT, note)) {
                    group->PSK_TEXT += note + " ";
                }
            }
        } else {
            std::string d;
            // The range fixes the part column, so its rows either all name the part or all leave
            // it empty. The first row can therefore decide whether to load the stand's text, and
            // the last whether to write it back.
            const bool standWide = rowPart().empty();
            if (standWide) d = standText(stand);
            bool lastStandWide = false;
            for (; !t->eof(); t->next()) {
                const std::string note = t->field("TEXT").asString();
                lastStandWide = rowPart().empty();
                if (note.empty()) continue;
                if (!lastStandWide) {
                    if (group && !ContainsText(group->PSK_TEXT, note)) {
                        group->PSK_TEXT += note + " ";
                        group->SetBylEditovan(true);
                    }
                } else if (!ContainsText(d, note)) {
                    d += note + " ";
                }
            }
            if (lastStandWide && stand) {
                stand->SetPOR_TEXT_Vse(d);
                stand->SetBylEditovan(true);
            }
        }
        t->cancelRange();
    }
}

void TLesniPlosnyPrvek::ReadCodesFromKategPor(bool ask) {
    // Taken before the codes are cleared, both to detect a change and to restore the old value if
    // the user refuses the new one.
    const std::string kept = GetOCHR_PRIR();
    ClearProtectionCodes();
    if (db::Table* t = auxTable(*this, CodeTable::Tb_PorKtg1)) {
        const bool hasCodes = t->hasField("SpecOchr");
        walkKategPor(*t, keyOf(*this), [&] {
            // Returning false keeps a row without a code from counting as applied, so
            // walkKategPor() can still go on to the rows of no part.
            if (!hasCodes || RemoveBlanks(t->field("SpecOchr").asString()).empty()) return false;
            applyKategPorRow(*this, *t);
            return true;
        });
    }
    const std::string computed = GetOCHR_PRIR();
    if (computed != kept) SetBylEditovan(true);
    // The computed value stands without a question when nothing was there before, when nothing
    // changed, when the caller did not want one, or when the user has already agreed for all.
    if (modelSettings().ProtectionChangeForAll || kept.empty() || computed == kept || !ask) return;
    TdotazF1 dialog;
    dialog.Caption = model_messages::ProtectionChangeCaption();
    dialog.Label1 = model_messages::ProtectionChangeQuestion();
    dialog.Label2 = model_messages::ProtectionChangeKept(kept);
    dialog.Label3 = model_messages::ProtectionChangeComputed(computed);
    dialog.ButAnoVsemVisible = true;
    dialog.ButNeVsemVisible = false;
    dialog.FocusedButton = 0;
    const bool answer = dialog.ShowModal();
    if (!answer) SetOCHR_PRIR(kept);
    // Only a "yes" can be given for all, as the matching "no" button is hidden above.
    if (answer && dialog.ForAll) modelSettings().ProtectionChangeForAll = true;
    dialogs().processMessages();
}

void TLesniPlosnyPrvek::ReadNotesFromKategPor() {
    TPorost* stand = OwnerPorost();
    const std::string kept = standText(stand);
    db::Table* t = auxTable(*this, CodeTable::Tb_PorKtg1);
    if (!t) return;
    const ElementKey k = keyOf(*this);
    auto* land = dynamic_cast<TLesniPlosnyNeporostniPrvek*>(this);
    auto* group = dynamic_cast<TPorostniSkupina*>(this);
    walkKategPor(*t, k, [&] {
        const std::string note = t->hasField("Poznamka") ? t->field("Poznamka").asString() : std::string();
        // A row without a note does not count as applied, so the stand's general notes are still
        // tried.
        if (note.empty()) return false;
        const std::string rowPart =
            t->hasField("PskBzlJp") ? RemoveBlanks(t->field("PskBzlJp").asString()) : std::string();
        if (!rowPart.empty()) {
            // Notes for a named part go to VYUZITI of non-forest land or to PSK_TEXT of a group.
            // Any other element has no place for them, and the user is told.
            if (land)
                appendOnce(land->VYUZITI, "  ", note);
            else if (group)
                appendOnce(group->PSK_TEXT, "  ", note);
            else
                dialogs().showMessage(model_messages::NoteOnWrongElement());
        } else if (stand) {
            std::string d = stand->GetPOR_TEXT_Vse();
            if (!ContainsText(d, note)) stand->SetPOR_TEXT_Vse(d + "  " + note);
        }
        return true;
    });
    if (standText(stand) != kept) SetBylEditovan(true);
}

// ---- categories and special statuses of a stand ----

namespace {

// The values of a column over the rows found for the stand, joined by "/"; `none` without rows.
std::string standColumn(TPorost& stand, CodeTable table, const char* column, const std::string& none) {
    // `none` is returned both when the table is missing and when no level has rows for the stand.
    db::Table* t = auxTable(stand, table);
    if (!t) return none;
    const ElementKey k = keyOf(stand);
    std::string result = none;
    if (FindRowsByStandKey(k.odd, k.dil, k.por, *t)) {
        result.clear();
        // Each value brings its own slash and the last one is cut off: "10/20/" becomes "10/20".
        // An empty value still keeps its place between slashes.
        for (; !t->eof(); t->next()) result += t->field(column).asString() + "/";
        if (!result.empty()) result.pop_back();
    }
    t->cancelRange();
    return result;
}

void addTableTexts(TPorost& stand, CodeTable table) {
    db::Table* t = auxTable(stand, table);
    if (!t) return;
    const ElementKey k = keyOf(stand);
    const std::string before = stand.GetPOR_TEXT_Vse();
    std::string d = before;
    if (FindRowsByStandKey(k.odd, k.dil, k.por, *t))
        for (; !t->eof(); t->next()) {
            const std::string note = t->field("TEXT").asString();
            if (!note.empty() && !ContainsText(d, note)) d += note + " ";
        }
    // A stand whose text already holds the notes is neither rewritten nor marked as edited.
    if (d != before) {
        stand.SetPOR_TEXT_Vse(d);
        stand.SetBylEditovan(true);
    }
    t->cancelRange();
}

} // namespace

std::string TPorost::KTGFromPorKtgTable() {
    // A stand without rows at any level gets the category "10".
    return standColumn(*this, CodeTable::Tb_PorKtg, "KTG", "10");
}
std::string TPorost::ZVLFromPorZvlTable() {
    return standColumn(*this, CodeTable::Tb_PorZvl, "ZVL_KOD", "");
}
void TPorost::UpdateKategorie1MNFromPorKtg() {
    const std::string categories = KTGFromPorKtgTable();
    // The set is replaced only when the joined text differs, so an unchanged stand keeps its
    // entries.
    if (categories != GetKategorie1MN()->GetKategorieVcetnePrekryvu())
        GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu(categories);
}
void TPorost::UpdateZvlStMNFromPorZvl() {
    const std::string statuses = ZVLFromPorZvlTable();
    // With no rows the text is empty, which replaces the statuses the stand had.
    if (statuses != GetZvlStMN()->GetZvlStVcetnePrekryvu())
        GetZvlStMN()->SetNovaZvlStVcetnePrekryvu(statuses);
}
void TPorost::AddPorKtgTextsToPorText() {
    addTableTexts(*this, CodeTable::Tb_PorKtg);
}
void TPorost::AddPorZvlTextsToPorText() {
    addTableTexts(*this, CodeTable::Tb_PorZvl);
}

void TPorost::AddKategPorTextsToPorText() {
    std::string rest = GetTexty_Z_KategPor();
    if (rest.empty()) return;
    std::string d = GetPOR_TEXT_Vse();
    // The semicolons at both ends let a piece be compared as a whole: "ab" is not found in ";abc".
    // Adding "ab;x" to "abc" goes through ";abc;ab;" to ";abc;ab;x;" and ends as "abc;ab;x;".
    if (!d.empty() && d[0] != ';') d = ";" + d;
    while (!rest.empty()) {
        std::string piece, after;
        SplitAtFirst(rest, ";", piece, after);
        if (!ContainsText(d, ";" + piece + ";")) {
            if (d.empty()) d = ";";
            if (d.back() != ';') d += ";";
            d += piece + ";";
        }
        rest = after;
    }
    // Removes the leading semicolon that was needed just for the comparison.
    if (!d.empty() && d[0] == ';') d.erase(0, 1);
    SetPOR_TEXT_Vse(d);
}

// ---- the stand's text lines ----

std::string TPorost::GetPOR_TEXT() const {
    std::string out;
    // Lines are joined untrimmed and with a mark at each break, so this form keeps the division
    // into lines.
    for (size_t i = 0; i < POR_TEXT.size(); ++i) out += (i > 0 ? "@$&" : "") + POR_TEXT[i];
    return out;
}

void TPorost::SetPOR_TEXT(const std::string& value) {
    SplitAtLineBreakMarks(POR_TEXT, value);
}

std::string TPorost::GetPOR_TEXT_1Radek() const {
    return POR_TEXT.empty() ? std::string() : POR_TEXT.front();
}

std::string TPorost::GetPOR_TEXT_Vse() const {
    std::string out;
    for (size_t i = 0; i < POR_TEXT.size(); ++i) {
        // The mark is put before the lines with index 3, 4 and 6, and the others are joined by a
        // blank. Seven lines a to g give "a b c@$&d@$&e f@$&g".
        if (i > 0) out += i == 3 || i == 4 || i == 6 ? kLineMark : " ";
        out += trim(POR_TEXT[i]);
    }
    return out;
}

// Splits at the marks alone, so lines that GetPOR_TEXT_Vse() joined by a blank come back as one
// line.
void TPorost::SetPOR_TEXT_Vse(const std::string& value) {
    SplitAtLineBreakMarks(POR_TEXT, value);
}

std::string TPorost::GetPOR_TEXT_Vse_BezZavin() const {
    std::string out;
    // No marks here: all lines run on, two blanks apart.
    for (size_t i = 0; i < POR_TEXT.size(); ++i) out += (i > 0 ? "  " : "") + trim(POR_TEXT[i]);
    return out;
}

void TPorost::SetPRIDPOZN(const std::string& value) {
    const std::string d = GetPOR_TEXT_Vse();
    if (!ContainsText(d, value)) SetPOR_TEXT_Vse(d + " " + value);
}

void TPorostniSkupina::SetPRIDPOZN(const std::string& value) {
    if (ContainsText(PSK_TEXT, value)) return;
    // The note is rebuilt from its parts so that the new text comes before the NMD and DTO
    // sections, which are added again when they are not blank.
    std::string note = GetPoznamka_Text() + " " + value;
    if (!RemoveBlanks(GetNMD_Text()).empty()) note += " NMD:" + GetNMD_Text();
    if (!RemoveBlanks(GetDTO_Text()).empty()) note += " DTO:" + GetDTO_Text();
    // The limit counts characters, not bytes, since accented Czech letters take more than one byte
    // in UTF-8. A note that is too long is refused whole and PSK_TEXT stays as it was.
    if (charLength(note) > 255) {
        dialogs().showMessage(model_messages::GroupNoteTooLong(GetCeleOznaceni()));
        return;
    }
    PSK_TEXT = note;
}

void DeclareAuxiliaryFills(ClassBuilder& b, std::string_view className) {
    if (className == "TPorost") {
        using T = TPorost;
        // The one stored form of the text; the properties below are views of the same lines.
        b.String("POR_TEXT", &T::GetPOR_TEXT, &T::SetPOR_TEXT);
        b.String("POR_TEXT_1Radek", &T::GetPOR_TEXT_1Radek).NotStored();
        b.String("POR_TEXT_Vse", &T::GetPOR_TEXT_Vse, &T::SetPOR_TEXT_Vse).NotStored();
        b.String("POR_TEXT_Xml", &T::GetPOR_TEXT_Vse, &T::SetPOR_TEXT_Vse).NotStored();
        b.String("POR_TEXT_Vse_BezZavin", &T::GetPOR_TEXT_Vse_BezZavin).NotStored();
        // There is no getter: assigning to this property appends a note.
        b.String("PRIDPOZN", nullptr, &T::SetPRIDPOZN).NotStored();
    } else if (className == "TPorostniSkupina") {
        b.String("PRIDPOZN", nullptr, &TPorostniSkupina::SetPRIDPOZN).NotStored();
    }
}

} // namespace ruxa
