#include "framework/expr_tool.h"

namespace ruxa {

RUXA_DEFINE_CLASS(TExprTool, TOwnerEntity, "Tools")
void TExprTool::DeclareProperties(ClassBuilder& b) {
    b.Object("Input", &TExprTool::GetInput, &TExprTool::SetInput).NotStored();
    b.Object("Output", &TExprTool::GetOutput, &TExprTool::SetOutput).NotStored();
}

} // namespace ruxa
