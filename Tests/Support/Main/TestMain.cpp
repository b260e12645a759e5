// The main of every test program.  Each test starts from the same random numbers, so
// what it draws (random idles, choices through rand()) does not depend on which tests
// ran before it in the same process, or in which order.

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class FreshRandomNumbers : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { std::srand(1); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRandomNumbers);
    return RUN_ALL_TESTS();
}
