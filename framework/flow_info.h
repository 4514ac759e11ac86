#pragma once
// The frames of the script interpreter's flow control: one TFlowInfo per open IF, FOR, WHILE or
// REPEAT, held in the interpreter's FlowInfos entity, innermost last. Only the innermost frame
// decides whether a command runs. The frame refers to its loop entity, element and variable by
// handle, so a loop over elements that the script frees ends instead of following a dead pointer.
// TCommandLine::ParseFlowLine (flow_info.cpp) reads the lines and moves the frames.

#include <cstdint>
#include <string>

#include "framework/element.h"

namespace ruxa {

class TTypeElement;

enum TFlowInfoType : uint8_t { fi_NULL, fi_IF, fi_FOR, fi_While, fi_Repeat };

enum TFlowInfoStatus : uint8_t {
    fi_IF_RUN,       // the THEN part runs
    fi_IF_SKIP,      // the THEN part is skipped
    fi_ELSE_RUN,     //
    fi_ELSE_SKIP,    //
    fi_FOR_Break,    // never set
    fi_FOR_Continue, // the rest of the loop body is skipped up to its end
    fi_FOR_RUN,      // the loop body runs
    fi_Shadow,       // everything up to the frame's end is skipped
};

class TFlowInfo : public TOwnerElement {
    RUXA_CLASS(TFlowInfo)
    TFlowInfoStatus Status = fi_Shadow;
    TFlowInfoType FlowType = fi_NULL;
    int32_t Counter = 0;   // FOR: index of the current element or owner
    int32_t StartLine = 0; // the first line of the loop body
    std::string Condition; // WHILE
    bool Inward = false;   // FOR: True for IN, False for OUT

    // Nil once the referenced object is gone.
    TEntity* GetEntity() const;
    void SetEntity(TEntity* entity);
    TElement* GetElement() const;
    void SetElement(TElement* element);
    TTypeElement* GetVariable() const;
    void SetVariable(TTypeElement* variable);

    bool IsLoop() const { return FlowType == fi_FOR || FlowType == fi_While || FlowType == fi_Repeat; }
    // Whether the commands under this frame are skipped now.
    bool IsSkipping() const;

private:
    int32_t entity_ = 0, element_ = 0, variable_ = 0; // handles
};

} // namespace ruxa
