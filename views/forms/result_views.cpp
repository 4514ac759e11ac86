#include "views/forms/result_views.h"

#include "app/services.h"
#include "views/forms/table1_forms.h"

namespace ruxa {

namespace {
class ResultViews : public ResultViewServices {
public:
    void ShowTable1Grid() override { ruxa::ShowTable1Grid(); }
    void ShowTable1() override { ruxa::ShowTable1(); }
    void PrintTable1() override { ruxa::PrintTable1(); }
    void CloseTable1Forms() override { ruxa::CloseTable1Forms(); }
};
} // namespace

void registerResultViews() {
    static ResultViews views;
    setResultViewServices(&views);
}

} // namespace ruxa
