// The counting round drawn: an equation in its box with numeral bubbles, and the
// star panel at the end of the round.

#include "CountingKit.h"

#include <Tolvane/Scene/Text.h>

#include <cstdlib>

using namespace CountingKit;

namespace {

class CountingShot : public CountingFixture {
protected:
    bool near(int x, int y, int r, int g, int b, int tolerance = 40) const
    {
        const std::array<int, 4> p = run->pixel(x, y);
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
};

TEST_F(CountingShot, AnEquationInItsBoxAndNumeralBubblesThenTheStars)
{
    draw = true;
    start(2, 0);
    waitForPick();
    frame();
    run->screenshot("counting_equation.png");
    ASSERT_EQ(6, stage->questionType);
    EXPECT_EQ(std::to_string(stage->operand1) + " + " + std::to_string(stage->operand2) + " = ?",
              stage->questionText->text);
    // The box (160 x 44 around (160, 30) from the bottom): its pale paper at the
    // edges, dark letters of the 28-pixel text in the middle.
    EXPECT_TRUE(near(86, 240 - 30, 250, 250, 235)) << "left end of the box";
    EXPECT_TRUE(near(234, 240 - 30, 250, 250, 235)) << "right end of the box";
    int ink = 0;
    for (int y = 240 - 50; y < 240 - 12; ++y) {
        for (int x = 100; x < 220; ++x) {
            const std::array<int, 4> p = run->pixel(x, y);
            ink += p[0] + p[1] + p[2] < 150 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 60) << "the equation's letters";
    // Numeral tiles in the bubbles: the tile's paper beside its digits.
    EXPECT_TRUE(near(57, 240 - 167 + 15, 255, 250, 200)) << "left numeral tile";
    EXPECT_TRUE(near(162, 240 - 197 + 15, 255, 250, 200)) << "middle numeral tile";
    EXPECT_TRUE(near(266, 240 - 175 + 15, 255, 250, 200)) << "right numeral tile";

    answer();
    answer();
    answer();
    ASSERT_TRUE(frameUntil([&] { return stage->currentState == Stage::OUTRO && stage->subStep == 4; }));
    frame();
    run->screenshot("counting_stars.png");
    // Three stars in the panel at (103, 20) from the bottom-left.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(near(103 + 6 + 35 * i + 16, 240 - (20 + 6 + 16), 255, 215, 40)) << "star " << i + 1;
    }
    EXPECT_FALSE(near(57, 240 - 167 + 15, 255, 250, 200)) << "the bubbles are gone";
}

} // namespace
