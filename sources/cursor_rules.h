#pragma once
// Cursor-movement rules of the entry forms. For each entry field (the control name, "#" and the
// column's property name, or the control name alone) the world's object model may hold, under
// "PohybKurzoru", a rule list: jump rules say where Enter goes, action rules set Boolean
// properties of the flat record of the current unit when the field is entered or left. The
// forest unit whose header the conditions read is found in the object model as "TLesniCelek".
// Without rules every jump search answers "PohybKurzoru=nil" and no action runs.
//
// The flat record is made by a factory that the record view registers; without one a condition
// other than "VZDY" cannot be evaluated (reported as such) and actions do nothing.

#include <functional>
#include <memory>
#include <string>

#include "framework/element.h"

namespace ruxa {

class TLesniCelek;
class TLHC;

// The jump target; its element name is the target field name.
class TOkynkoTlacitko : public TOwnerEntity {
    RUXA_CLASS(TOkynkoTlacitko)
};

// A jump rule: Podminka is the condition, "::" and the direction word ("NAPRED" for the forward
// rules); it holds one TOkynkoTlacitko.
class TPodminkaSkoku : public TOwnerEntity {
    RUXA_CLASS(TPodminkaSkoku)
    std::string Podminka;
};

// The rule list of one entry field, named by the field; its elements are the rules, in order.
class TPohybKurzoru : public TOwnerEntity {
    RUXA_CLASS(TPohybKurzoru)
};

// Action rules: the element name (less trailing "%") names a Boolean property of the flat
// record; Podminka is the condition alone.
class TAkcePoExitu : public TPodminkaSkoku {
    RUXA_CLASS(TAkcePoExitu)
};
class TAkcePoEntru : public TPodminkaSkoku {
    RUXA_CLASS(TAkcePoEntru)
};
class TAkcePoEntruIhned : public TPodminkaSkoku {
    RUXA_CLASS(TAkcePoEntruIhned)
};

// Registers the six rule classes, in their order, so that model files can create them.
void registerCursorRuleClasses();

// The flat record of a unit header (the record view registers it); nullptr restores none.
using FlatRecordFactory = std::function<std::unique_ptr<TElement>(TLHC* header)>;
// Gives the factory it replaces, so that a caller can put it back.
FlatRecordFactory SetFlatRecordFactory(FlatRecordFactory factory);

// Reads a rule file (a model file whose root is named "PohybKurzoru") into the world's object
// model, replacing the rules held before, and places the forest unit there under "TLesniCelek"
// (not owned: pass nullptr before the unit is freed). False, after the reader's message, when
// the file cannot be read.
bool LoadCursorRules(const std::string& fileName, TLesniCelek* unit);
void PlaceForestUnitInObjectModel(TLesniCelek* unit);

// The answer of a search that found no rule list for the field.
inline constexpr const char* kNoCursorRules = "PohybKurzoru=nil";

enum class JumpRules { Forward, Other };

// Sets the record's Boolean property Name (trailing "%" removed) to True.
void RunFieldAction(const std::string& name);
// "VZDY" (blanks and letter case ignored) is true; any other text is compiled and evaluated on
// the flat record of the forest unit's header. Raises on a text that cannot be evaluated.
bool EvaluateJumpCondition(const std::string& text);
// Target := the first matching jump rule's target, "" when a rule of the other direction ends
// the search or a condition cannot be evaluated (after the message), kNoCursorRules without a
// rule list; unchanged when no rule decides.
void FindJumpTarget(const std::string& field, JumpRules which, std::string& target);
void RunEnterActions(const std::string& field, bool& ran);
void RunExitActions(const std::string& field, bool& ran);
// Refresh: an action that ran is named "obnovobrazovku".
void RunImmediateEnterActions(const std::string& field, bool& ran, bool& refresh);

// The stopwatch from an Enter to the focus change: "h:mm:ss,zzz".
void StopwatchStart();
void StopwatchShow();
const std::string& StopwatchText();
// The text of an elapsed time in milliseconds.
std::string StopwatchFormat(int64_t milliseconds);

} // namespace ruxa
