#include "import/sql_model_fill.h"

#include <vector>

#include "framework/class_info.h"
#include "framework/property_access.h"
#include "model/forest_entries.h"
#include "model/unit_levels.h"
#include "platform/text.h"

namespace ruxa {

namespace {
template <class T> std::vector<T*> entriesOf(TLesniMnozina& set) {
    std::vector<T*> out;
    for (TElement* e : set.Elements())
        if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
    return out;
}
} // namespace

void SetOrganisationalLevels(TPorost& stand, const std::string (&names)[3], const int (&values)[3]) {
    TOrg_UrovenMN* set = stand.GetOrg_UrovenMN();
    if (!set) return;
    for (int n = 1; n <= 3; ++n) {
        if (set->GetPocetPrvku() < n) set->SetNovyPrvek(names[n - 1]);
        std::vector<TOrg_Uroven*> entries = entriesOf<TOrg_Uroven>(*set);
        if (static_cast<int>(entries.size()) >= n) entries[static_cast<size_t>(n - 1)]->ORG_UROVEN = values[n - 1];
    }
}

void SetStandSpecialStatus(TPorost& stand, const std::string& value) {
    TZvlStMN* set = stand.GetZvlStMN();
    if (!set) return;
    std::vector<TZvlSt*> entries = entriesOf<TZvlSt>(*set);
    if (entries.empty()) {
        if (trim(value).empty()) return;
        set->SetNovyPrvek(value);
        entries = entriesOf<TZvlSt>(*set);
        if (entries.empty()) return;
    }
    entries.front()->ZVL_STATUT = value;
}

void AppendStandTextLine(TPorost& stand, const std::string& line) {
    stand.POR_TEXT.push_back(line);
}

bool SetPublished(TElement& element, const char* property, const std::string& text) {
    const PropInfo* p = element.ClassType()->FindProperty(property);
    return p && p->canWrite() && SetPropValue(element, *p, PropValue(text));
}

bool SetPublished(TElement& element, const char* property, int64_t value) {
    const PropInfo* p = element.ClassType()->FindProperty(property);
    return p && p->canWrite() && SetPropValue(element, *p, PropValue(value));
}

void SetOfficeCode(TLesniPlosnyPrvek& element, int value) {
    if (!SetPublished(element, "LES_URAD", static_cast<int64_t>(value))) element.LLES_URAD = value;
}

} // namespace ruxa
