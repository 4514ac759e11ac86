// The main of every test program: GoogleTest with a listener that resets the shared state around
// each test.

#include <gtest/gtest.h>

#include "support/shared_state.h"

namespace {

class SharedStateReset : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { ruxa::test::resetSharedState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ruxa::test::resetSharedState(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedStateReset);
    return RUN_ALL_TESTS();
}
