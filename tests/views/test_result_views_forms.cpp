// The registration of the result views: a key that has a view already stops it, so that the menu
// never opens another view than the one wired under its key.

#include <gtest/gtest.h>

#include <stdexcept>

#include "state/result_view_registry.h"
#include "views/forms/result_views.h"

namespace ruxa {
namespace {

TEST(ResultViews, AKeyThatHasAViewStopsTheRegistration) {
    registerResultViews();
    EXPECT_THROW(registerResultViews(), std::logic_error);

    // A view registered first under one of the keys stays the key's view.
    clearResultViews();
    bool shown = false;
    ASSERT_TRUE(registerResultView(ResultView::Tending, {.show = [&] { shown = true; }}));
    EXPECT_THROW(registerResultViews(), std::logic_error);
    showResultView(ResultView::Tending);
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace ruxa
