#pragma once
// What the sources of the record view's action properties share: the view and the action, a row
// of the table of action properties, the helpers of every action, and the adding of an
// afforestation row, which a management proposal makes too. Only those sources include it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codelists/environment_helpers.h"
#include "codelists/question_dialog.h"
#include "model/field_status.h"
#include "model/forest_set.h"
#include "model/record_view.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"

namespace ruxa::record_view_action_support {

using View = TLHCPrezCele;
using Action = void (*)(View&);

struct ActionRow {
    const char* name;
    Action action;
};

inline void say(const std::string& text) {
    BeepAndShowMessage(text);
}

// The question dialog; true for "Ano".
inline bool ask(const std::string& label1, const std::string& label2 = {},
                const std::string& caption = "Dotaz", bool focusYes = false) {
    TdotazF1 dialog;
    dialog.Caption = caption;
    dialog.Label1 = label1;
    dialog.Label2 = label2;
    if (focusYes) dialog.FocusedButton = 0;
    return dialog.ShowModal();
}

inline bool manual(TObecnyLesniPrvek& element, const char* field) {
    return StatusColorIsManual(element.GetFieldColor(field));
}
// A status is set only where the element has a field-status list.
inline void setStatus(TObecnyLesniPrvek& element, const char* field, int32_t code) {
    if (element.Vlastnosti()) element.SetFieldColor(field, StatusCodeToColor(code));
}
inline int32_t statusCode(TObecnyLesniPrvek& element, const char* field) {
    return element.Vlastnosti() ? ColorToStatusCode(element.GetFieldColor(field)) : -1;
}

inline std::vector<TDrevina*> speciesOf(TEtaz& storey) {
    return RowsOf<TDrevina>(storey.DrevinaIfAny());
}
inline std::vector<TZalesneni*> afforestationOf(TEtaz& storey) {
    return RowsOf<TZalesneni>(storey.ZalesneniIfAny());
}
inline double groupArea(TEtaz& storey) {
    TPorostniSkupina* group = storey.OwnerPorostniSkupina();
    return group ? group->GetPlocha() : 0;
}

// Makes every species row of the storey current in turn (the last one stays current).
template <class Fn> void eachSpeciesRow(TEtaz& storey, Fn fn) {
    TDrevinaMN* set = storey.DrevinaIfAny();
    for (TDrevina* row : speciesOf(storey)) {
        set->SetAktualniPrvek(row);
        fn(*row);
    }
}

// Adds an afforestation row to the current storey: its share (or, `byArea`, its area) is what the
// rows leave; said and nothing added without a storey or with an empty row there.
void addAfforestation(View& v, bool byArea);

// The action properties of the management proposals, in their published order; they follow the
// others (record_view_proposals.cpp).
std::span<const ActionRow> ProposalActions();

} // namespace ruxa::record_view_action_support
