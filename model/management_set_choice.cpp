/*
 * Chooses a management set for a storey by letting its species vote with their shares. For each
 * species a rule lookup finds a matching row, and setOfRule reads the set from the column of the
 * group's forest type. bySpeciesShares runs this for the main and the supporting species lists,
 * collects the shares in ShareSlots and takes the winner. The old method repeats the whole vote
 * for a series of category texts until one gives a positive set. Lookup errors travel in text
 * arguments beside the result, and `reported` delivers them when no positive set was found.
 */
#include "model/management_set_choice.h"

#include <memory>

#include "codelists/number_helpers.h"
#include "codelists/text_helpers.h"
#include "framework/expr_parser.h"
#include "model/code_list_elements.h"
#include "model/forest_entries.h"
#include "model/function_access.h"
#include "model/model_messages.h"
#include "model/model_settings.h"
#include "model/multi_valued_codes.h"
#include "model/record_view.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

// Slots fill from the front, so the search meets an existing slot of the set before the first free
// one. Growing the vector can invalidate references handed out earlier, so use the returned slot
// before the next Put.
ShareSlots::Slot& ShareSlots::Put(int32_t set) {
    for (Slot& s : slots)
        if (s.set == set || s.set == 0) {
            s.set = set;
            return s;
        }
    slots.push_back(Slot{set, 0, 0});
    return slots.back();
}

int32_t ShareSlots::Chosen() const {
    if (slots.empty()) return 0;
    size_t best = 0;
    // The strict comparison leaves the earlier slot in front when main sums are equal.
    for (size_t i = 1; i < slots.size(); ++i)
        if (slots[i].main > slots[best].main) best = i;
    // With main and supporting sums of 40 and 0 against 30 and 30, no main sum reaches 50, so the
    // totals 40 and 60 decide for the second set. Had the first main sum been 50, it would have
    // won at once.
    if (slots[best].main < 50) {
        best = 0;
        for (size_t i = 1; i < slots.size(); ++i) {
            const int32_t total = slots[i].main + slots[i].supporting;
            const int32_t bestTotal = slots[best].main + slots[best].supporting;
            if (total > bestTotal || (total == bestTotal && slots[i].main > slots[best].main)) best = i;
        }
    }
    return slots[best].set;
}

namespace {

// Gives nil when the storey has no group or the group has no stand; the matching functions accept
// a nil stand.
TPorost* standOf(TEtaz& storey) {
    TPorostniSkupina* group = storey.OwnerPorostniSkupina();
    return group ? dynamic_cast<TPorost*>(group->OwnerOfClass(TPorost::StaticClass())) : nullptr;
}

bool standHas(TLesniMnozina* set, const char* property, const std::string& code) {
    return set && set->HasPropertyValue(property, code);
}

// The condition of a rule row on a record view of the unit that owns the storey; blank holds.
bool conditionHolds(TEtaz& storey, const std::string& condition) {
    if (trim(condition).empty()) return true;
    TLHC* unit = storey.OwnerLHC();
    // A condition that cannot be evaluated for lack of a unit counts as not met, so its rule row
    // is passed over.
    if (!unit) return false;
    std::unique_ptr<TLHCPrezCele> view(TLHCPrezCele::Create());
    // The view must know its unit before the condition is evaluated on it.
    view->Unit = unit;
    std::unique_ptr<TCondition> c = CreateCondition(condition);
    return EvaluateCondition(view.get(), c.get());
}

std::vector<std::string> items(const std::string& text, char separator) {
    std::vector<std::string> out;
    for (const std::string& part : splitString(text, separator)) out.push_back(trim(part));
    return out;
}

// The column lists items separated by commas, each with categories and, after a colon, statuses,
// both separated by slashes. One listed category on the stand is enough, but every status named
// must be there. For "10,21:5" a stand with category 10 still fails without status 5. A nil stand
// has no categories and never matches.
bool oneColumnMatches(const TDrKtgPhs& row, TPorost* stand) {
    TLesniMnozina* categories = stand ? stand->GetKategorie1MN() : nullptr;
    TLesniMnozina* statuses = stand ? stand->GetZvlStMN() : nullptr;
    bool anyCategory = false;
    for (const std::string& item : items(row.Ktg_ZvlSt, ',')) {
        const size_t colon = item.find(':');
        const std::string categoryPart = colon == std::string::npos ? item : item.substr(0, colon);
        for (const std::string& k : items(categoryPart, '/'))
            if (standHas(categories, "KATEGORIE", k)) anyCategory = true;
        if (colon == std::string::npos) continue;
        for (const std::string& z : items(item.substr(colon + 1), '/'))
            if (!z.empty() && !standHas(statuses, "ZVL_STATUT", z)) return false;
    }
    return anyCategory;
}

// Every item of the column must hold: "3/7" needs both codes in the set, while "V" needs only that
// the set is not empty. A blank column sets no requirement.
bool codeSetMatches(const std::string& column, TNasobny_LongIntMN* set) {
    if (trim(column).empty()) return true;
    std::vector<TNasobny_LongInt*> codes = RowsOf<TNasobny_LongInt>(set);
    for (const std::string& item : items(column, '/')) {
        if (item == "V") {
            if (codes.empty()) return false;
            continue;
        }
        const int32_t n = DigitsToInt(item);
        bool found = false;
        for (TNasobny_LongInt* c : codes) found = found || c->GetCISLO_LongInt() == n;
        if (!found) return false;
    }
    return true;
}

// The comparison is by text, so a column "07" does not match code 7. "V" accepts every code except
// 0.
bool codeMatches(const std::string& column, int32_t code) {
    const std::string c = trim(column);
    if (c.empty()) return true;
    if (c == "V") return code != 0;
    return c == std::to_string(code);
}

// Unlike the one-column form, all listed categories must be on the stand, not just one. Categories
// and statuses are those of the stand, the protection codes those of the group, and each column
// has to agree.
bool twoColumnMatches(const TDrKtgPhs& row, TPorost* stand, TPorostniSkupina& group) {
    TLesniMnozina* categories = stand ? stand->GetKategorie1MN() : nullptr;
    TLesniMnozina* statuses = stand ? stand->GetZvlStMN() : nullptr;
    for (const std::string& k : items(row.KtgPhs, '/'))
        if (!standHas(categories, "KATEGORIE", k)) return false;
    if (!trim(row.ZvlStPHS).empty())
        for (const std::string& z : items(row.ZvlStPHS, '/'))
            if (!standHas(statuses, "ZVL_STATUT", z)) return false;
    return codeSetMatches(row.EVLphs, group.GetEVL_KODmn()) &&
           codeSetMatches(row.NPPphs, group.GetNPP_KODmn()) &&
           codeSetMatches(row.NPRphs, group.GetNPR_KODmn()) && codeMatches(row.POphs, group.PO_KOD) &&
           codeMatches(row.CHKOphs, group.CHKO_KOD) && codeMatches(row.NPphs, group.NP_KOD) &&
           codeMatches(row.PPphs, group.PP_KOD) && codeMatches(row.PRphs, group.PR_KOD) &&
           codeMatches(row.SCHUphs, group.SCHU_KOD);
}

// The set of a rule row in the forest type's column of the set table.
int32_t setOfRule(TCiselKadex& lists, int32_t cisRadku, int32_t column, std::string& error) {
    // `error` is written only on failure, so callers clear it beforehand and then judge the
    // outcome by whether it is empty.
    THospSoubPhsMN* sets = lists.GetHospSoubPhsMN();
    const int32_t index = sets ? sets->IndexOfCisRad(cisRadku) : -1;
    auto* row = index >= 0 ? dynamic_cast<THospSoubPhs*>(sets->GetElement(index)) : nullptr;
    if (!row) {
        error = model_messages::RuleRowMissing(cisRadku);
        return 0;
    }
    const int32_t n = DigitsToInt(row->SlotOrBelow(column));
    // The 9999 comes with an error text. bySpeciesShares goes by that text, so this number does
    // not enter the vote as a set.
    if (n < 0 || n > 9999) {
        error = model_messages::SetNumberTooHigh(n);
        return 9999;
    }
    return n;
}

// The shared procedure of the share-weighted choice.
template <class Lookup> int32_t bySpeciesShares(TEtaz& storey, std::string& error, Lookup lookup) {
    struct Taken {
        std::string code;
        int32_t share;
    };
    std::vector<Taken> taken;
    for (TDrevina* r : RowsOf<TDrevina>(storey.DrevinaIfAny())) taken.push_back({r->GetDR_ZKR(), r->ZAST});
    // The ZAL_DR rows are used only when the storey has no species rows at all; the two sources
    // are never mixed.
    if (taken.empty())
        for (TZalesneni* r : RowsOf<TZalesneni>(storey.ZalesneniIfAny()))
            taken.push_back({r->GetZAL_DR(), r->ZAL_DR_P});
    if (taken.empty()) return 0;
    ShareSlots slots;
    std::string collected;
    for (const Taken& t : taken) {
        std::string e;
        int32_t main = lookup(t.code, false, e);
        if (!e.empty()) {
            collected += e + " ";
            // Failed main lookups vote together under -1. If species with 60 fail and 40 find set
            // 23, -1 wins and the choice fails; with 30 failing and 70 for set 23, set 23 wins.
            main = -1;
        }
        slots.Put(main).main += t.share;
        std::string se;
        const int32_t supp = lookup(t.code, true, se);
        // A failed supporting lookup adds nothing and its text is dropped, because the main list
        // alone decides whether the species failed.
        if (se.empty()) slots.Put(supp).supporting += t.share;
    }
    const int32_t chosen = slots.Chosen();
    // The collected texts reach the caller only when the failures win; otherwise they are
    // discarded with the vote.
    if (chosen == -1) {
        error = collected;
        return 0;
    }
    return chosen;
}

int32_t reported(TEtaz& storey, int32_t result, const std::string& error) {
    if (result > 0) return result;
    // The error replaces the marker, so the caller has to set it again before the next call or
    // that one shows a message. The error can be empty, for instance when the storey has no
    // species rows.
    if (storey.ChybaHSDlePhs == "ZAPIS CHYBU")
        storey.ChybaHSDlePhs = error;
    else
        dialogs().showMessage(storey.GetCeleOznaceni() + " : " + error);
    return result;
}

// The set of one species by the current lookup (main or supporting list).
int32_t RuleRowForSpecies(TEtaz& storey, std::string& error, const std::string& species, bool supporting) {
    error.clear();
    TCiselKadex* lists = storey.GetciselKadex();
    TPorostniSkupina* group = storey.OwnerPorostniSkupina();
    TDrKtgPhsMN* rules = lists ? lists->GetDrKtgPhsMN() : nullptr;
    if (!lists || !group) return 0;
    TPorost* stand = standOf(storey);
    // The rule table itself says which column form it uses, and this holds for all its rows.
    const bool oneColumn = !rules || rules->GetKTGaZvlStDohromady();
    const std::string code = RemoveBlanks(species);
    const TDrKtgPhs* match = nullptr;
    std::vector<TDrKtgPhs*> rows = RowsOf<TDrKtgPhs>(rules);
    // The search runs backwards and stops at the first hit, so among several matching rows the
    // last one in the table wins.
    for (auto it = rows.rbegin(); it != rows.rend() && !match; ++it) {
        const TDrKtgPhs& row = **it;
        const bool formMatches =
            oneColumn ? oneColumnMatches(row, stand) : twoColumnMatches(row, stand, *group);
        // The condition is tested last because it builds a record view and parses its text; rows
        // that fail the cheaper tests never get that far.
        if (formMatches && row.HasSpecies(code, supporting) && conditionHolds(storey, row.SpecPodminka))
            match = &row;
    }
    if (!match) {
        error = model_messages::NoRuleForCategory();
        return 0;
    }
    TLesTypPhsMN* types = lists->GetLesTypPhsMN();
    if (!types) {
        error = model_messages::ForestTypesMissing();
        return 0;
    }
    // The forest type picks the column and the rule row picks the line of the set table; setOfRule
    // needs both.
    const int32_t column = types->SlotOfForestType(group->LT);
    if (column < 0) {
        error = model_messages::ForestTypeNotListed(group->LT);
        return 0;
    }
    return setOfRule(*lists, match->CisRadku, column, error);
}

// The set of one species by the old lookup.
int32_t RuleRowForSpeciesOld(TCiselKadex& lists, TEtaz& storey, const std::string& forestType,
                             const std::string& categories, const std::string& species, bool supporting,
                             std::string& error) {
    const std::string code = RemoveBlanks(species);
    error.clear();
    TLesTypPhsMN* types = lists.GetLesTypPhsMN();
    if (!types) {
        // Missing tables are shown at once and leave `error` empty, whereas an unlisted forest
        // type or a missing rule is returned in `error`.
        dialogs().showMessage(model_messages::ForestTypesMissing());
        return 0;
    }
    const int32_t column = types->SlotOfForestType(forestType);
    if (column < 0) {
        error = model_messages::ForestTypeNotListed(forestType);
        return 0;
    }
    TDrKtgPhsMN* rules = lists.GetDrKtgPhsMN();
    if (!rules) {
        dialogs().showMessage(model_messages::SpeciesRulesMissing());
        return 0;
    }
    const TDrKtgPhs* match = nullptr;
    // There is no early exit: a later match overwrites an earlier one, so the last matching row
    // wins, as in the current lookup.
    for (TDrKtgPhs* row : RowsOf<TDrKtgPhs>(rules))
        if (row->HasKtgZvlSt(categories) && row->HasSpecies(code, supporting) &&
            conditionHolds(storey, row->SpecPodminka))
            match = row;
    if (!match) {
        error = model_messages::NoRuleForSpecies(code, categories);
        return 0;
    }
    if (!lists.GetHospSoubPhsMN()) {
        dialogs().showMessage(model_messages::SetTableMissing());
        return 0;
    }
    return setOfRule(lists, match->CisRadku, column, error);
}

// The share-weighted choice with the current rule lookup; `error` collects the lookups' errors.
int32_t HSBySpeciesShares(TEtaz& storey, std::string& error) {
    error.clear();
    // The lambda fixes the storey and leaves species, list and error text to the shared procedure,
    // which is how both lookups use the same vote.
    return bySpeciesShares(storey, error, [&](const std::string& code, bool supporting, std::string& e) {
        return RuleRowForSpecies(storey, e, code, supporting);
    });
}

// The same choice with the old lookup for one category text.
int32_t HSBySpeciesSharesOld(TEtaz& storey, const std::string& categories, std::string& error) {
    error.clear();
    TCiselKadex* lists = storey.GetciselKadex();
    TPorostniSkupina* group = storey.OwnerPorostniSkupina();
    // Checked here because the lambda below dereferences both pointers.
    if (!lists || !group) return 0;
    return bySpeciesShares(storey, error, [&](const std::string& code, bool supporting, std::string& e) {
        return RuleRowForSpeciesOld(*lists, storey, group->LT, categories, code, supporting, e);
    });
}

// The old method's sequence of category combinations; 0 without code lists.
int32_t HSByCategoryCombinations(TEtaz& storey, std::string& error) {
    error.clear();
    if (!storey.GetciselKadex()) return 0;
    TPorost* stand = standOf(storey);
    std::vector<std::string> k, z;
    if (stand) {
        for (TKategorie1* e : RowsOf<TKategorie1>(stand->GetKategorie1MN()))
            if (!trim(e->KATEGORIE).empty()) k.push_back(trim(e->KATEGORIE));
        for (TZvlSt* e : RowsOf<TZvlSt>(stand->GetZvlStMN()))
            if (!trim(e->ZVL_STATUT).empty()) z.push_back(trim(e->ZVL_STATUT));
    }
    auto join = [](const std::vector<std::string>& parts) {
        std::string out;
        for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
        return out;
    };
    const std::string K = join(k), Z = join(z);
    std::string ignored;
    // The first attempt uses everything at once: categories 10 and 21 with statuses 5 and 6 give
    // "10/21:5/6". Only this attempt fills `error`; later ones write to `ignored`, so a final
    // failure reports the full combination.
    int32_t result = HSBySpeciesSharesOld(storey, Z.empty() ? K : K + ":" + Z, error);
    if (result > 0) return result;
    auto attempt = [&](const std::string& text) {
        result = HSBySpeciesSharesOld(storey, text, ignored);
        return result > 0;
    };
    // The attempts go from specific to general. In the same example they are "10/21:5", "10/21:6"
    // and "10/21", then the first category with each status and alone, then every pair, and last
    // each category alone. The first positive set ends the search, so the order affects the
    // result.
    for (const std::string& zi : z)
        if (attempt(K + ":" + zi)) return result;
    if (attempt(K)) return result;
    // The steps below read k[0], which needs at least one category.
    if (k.empty()) return 0;
    for (const std::string& zi : z)
        if (attempt(k[0] + ":" + zi)) return result;
    if (attempt(k[0])) return result;
    for (const std::string& kj : k)
        for (const std::string& zi : z)
            if (attempt(kj + ":" + zi)) return result;
    for (const std::string& kj : k)
        if (attempt(kj)) return result;
    return 0;
}
} // namespace

int32_t HSdleTavroxNasStary(TEtaz& storey) {
    std::string error;
    int32_t result = 0;
    // A standard exception becomes result 0 and is reported with whatever error text was gathered
    // before it. HSdleTavroxNas has no such guard around the current lookup.
    try {
        result = HSByCategoryCombinations(storey, error);
    } catch (const std::exception&) {
        result = 0;
    }
    return reported(storey, result, error);
}

std::string zasahDlePHS(TEtaz& storey) {
    TCiselKadex* lists = storey.GetciselKadex();
    // Without code lists the returned text is a message, not an intervention code, so callers must
    // be able to tell them apart.
    return lists ? lists->InterventionByPhs(storey.HS, storey.VEK) : model_messages::NoCodeListElements();
}

void DeclareManagementSetChoice(ClassBuilder& b) {
    // Reading either set value runs the whole choice, including its report, so a mere read can
    // show a message or overwrite ChybaHSDlePhs.
    DeclareFunctions<TEtaz, int32_t>(b, "HSdleTavroxNas", HSdleTavroxNas).NotStored();
    DeclareFunctions<TEtaz, int32_t>(b, "HSdleTavroxNasStary", HSdleTavroxNasStary).NotStored();
    DeclareFunctions<TEtaz, std::string>(b, "zasahDlePHS", zasahDlePHS).NotStored();
}

int32_t HSdleTavroxNas(TEtaz& storey) {
    // The old method does its own reporting, so its result is returned directly and not reported
    // twice.
    if (modelSettings().PocitatHSdleTavroxPostaru) return HSdleTavroxNasStary(storey);
    std::string error;
    // Without code lists the result is 0 with an empty error text, and this too goes through the
    // report.
    const int32_t result = storey.GetciselKadex() ? HSBySpeciesShares(storey, error) : 0;
    return reported(storey, result, error);
}

} // namespace ruxa
