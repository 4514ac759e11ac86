#pragma once
// The common base of the expression language's working objects (compilers, operator nodes,
// selectors): an entity that is given an Input, does its work in Execute and leaves the result in
// Output. Neither reference is owned. It carries only what these classes use of a tool, so that
// they can be rebased onto the framework's general tool classes without changing their interface.

#include "framework/element.h"

namespace ruxa {

class TExprTool : public TOwnerEntity {
    RUXA_CLASS(TExprTool)
    virtual void Execute() {}

    TElement* GetInput() const { return input_; }
    virtual void SetInput(TElement* element) { input_ = element; }
    TElement* GetOutput() const { return output_; }
    virtual void SetOutput(TElement* element) { output_ = element; }

protected:
    TElement* input_ = nullptr;
    TElement* output_ = nullptr;
};

} // namespace ruxa
