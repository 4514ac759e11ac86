#pragma once
// Tree walkers. A TRecursor visits the tree below its Input depth first. For every element it
// asks three questions and calls one work operation:
//
//     if (QBefore(e))   DoElement(e);   // pre-order
//     if (QGoInside(e)) GoInside(e);    // the element's elements, in order, one level deeper
//     if (QAfter(e))    DoElement(e);   // post-order
//
// Level is the depth of the element being visited (1 for Input). NotInside stops every descent.
// Execute sets Level to 1, calls BeginWalk once and visits Input. The walk keeps no memory of
// visited elements: an element held by several entities is visited once per holder.
//
// A walker of one's own derives from TRecursor and overrides the hooks, e.g. a collector:
//     bool QBefore(TElement*) override { return true; }
//     void DoElement(TElement* e) override { if (matches(e)) found.push_back(e); }
// Selectors are walkers with QBefore True and a condition tested in DoElement.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "framework/string_helpers.h"
#include "framework/tools.h"

namespace ruxa {

class TRecursor : public TTechnology {
    RUXA_CLASS(TRecursor)
    void Execute() override;

    // Visits the elements of an entity one level deeper; nothing with NotInside or for a
    // non-entity.
    virtual void GoInside(TElement* entity);
    // Descend into the element? True for an entity.
    virtual bool QGoInside(TElement* element);
    // Process the element before (after) its elements? False in the base.
    virtual bool QBefore(TElement* element);
    virtual bool QAfter(TElement* element);
    virtual void DoElement(TElement* element);
    // Called once at the start of each walk, before Input is visited.
    virtual void BeginWalk();

    bool NotInside = false;
    int32_t Level = 0;

protected:
    void visit(TElement* element);
};

// A walker whose questions are tools: BeforeTool and AfterTool run on each element (their
// answers are False), QGoInsideTool decides the descent into an entity by leaving an Output.
class TRecursorWithTools : public TRecursor {
    RUXA_CLASS(TRecursorWithTools)
    bool QGoInside(TElement* element) override;
    bool QBefore(TElement* element) override;
    bool QAfter(TElement* element) override;

    TTool* BeforeTool = nullptr;
    TTool* AfterTool = nullptr;
    TTool* QGoInsideTool = nullptr;
};

// Sums the numeric text of the property PropertaStr over the whole tree (Input included). The sum
// is not reset by a run. A value that is not a number raises EConvertError, which ends the walk.
class TSumaPodleProperty : public TRecursor {
    RUXA_CLASS(TSumaPodleProperty)
    bool QGoInside(TElement*) override { return true; }
    bool QBefore(TElement*) override { return true; }
    void DoElement(TElement* element) override;

    std::string PropertaStr;
    double Suma = 0;
};

// Registers the walker classes and the small tools, in their order.
void registerWalkerClasses();

} // namespace ruxa
