// The merge of the stand groups named in one text ("1/2/3") into the first of them, used when the
// map-block stand groups of a plan record are loaded.

#include <string>
#include <vector>

#include "codelists/designations.h"
#include "codelists/text_helpers.h"
#include "model/stand_accessors.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"

namespace ruxa {

namespace {

// The group of that name in the set, nil when none (the set's current group is then nil too).
TPorostniSkupina* selectGroup(TPorostniSkupinaMN& groups, const std::string& name) {
    groups.SetJmenoAktualnihoPrvku(DesignationNoLeadingZero(name));
    return dynamic_cast<TPorostniSkupina*>(groups.AktualniPrvek());
}

// Moves the storeys of `from`, the last first, into `into`, then frees `from`.
void absorbGroup(TPorostniSkupinaMN& groups, TPorostniSkupina& into, TPorostniSkupina& from) {
    TEtazMN* source = from.GetEtazMN();
    TEtazMN* target = into.GetEtazMN();
    for (int i = source->GetCount() - 1; i >= 0; --i) {
        TElement* storey = source->GetElement(i);
        target->SetNextElement(storey); // held by both for a moment, so it is not freed
        source->SetElementToRemove(storey);
    }
    groups.FreeElement(&from);
}

} // namespace

TPorostniSkupina* MergeStandGroups(TDilec& subCompartment, const std::string& groupList) {
    if (groupList.find('/') == std::string::npos) return nullptr;
    const std::vector<TPorost*> stands = RowsOf<TPorost>(subCompartment.GetPorostMN());
    const std::string firstName = TextBeforeFirstChar(groupList, '/');
    for (TPorost* stand : stands) {
        TPorostniSkupinaMN& groups = *stand->GetPorostniSkupinaMN();
        TPorostniSkupina* target = selectGroup(groups, firstName);
        if (!target) continue;
        std::string rest = TextAfterFirstChar(groupList, '/');
        for (;;) {
            const bool last = rest.find('/') == std::string::npos;
            const std::string name = last ? rest : TextBeforeFirstChar(rest, '/');
            if (TPorostniSkupina* other = selectGroup(groups, name); other && other != target)
                absorbGroup(groups, *target, *other);
            groups.SetAktualniPrvek(target);
            target->SetPSK(target->GetPSKzEtazi3());
            target->SetName("SKUP " + target->GetPSK());
            if (last) break;
            rest = TextAfterFirstChar(rest, '/');
        }
        return target;
    }
    return nullptr;
}

} // namespace ruxa
