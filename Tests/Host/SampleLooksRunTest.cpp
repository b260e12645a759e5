// What the sample title shows a child along the road, on the screens no other run
// looks at closely: the title's buttons and catalogue screens, the dog picker with two huskies,
// the hint sparkle on the fridge, the carousel's breeds and exit sign, a shirt tried
// on in the clothing store with the prices in view, and the show's bath waiting for
// its first tool.  Every screenshot also passes the fit check (HostRunFixture).
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class SampleLooksRun : public HostRunFixture {
protected:
    SampleLooksRun() : HostRunFixture("looks") {}

    int run(const std::string& script, const std::string& options)
    {
        writeScript(script);
        return runHost("--headless --virtual-clock " + outOption() + " " + scriptOption() + " " + options, log);
    }

    // Loads a screenshot and keeps a copy in the build for a look.
    std::vector<uint8_t> shot(const std::string& name)
    {
        std::vector<uint8_t> rgba = HostRunFixture::shot(name);
        keep(name, "looks_" + name);
        return rgba;
    }

    std::string log;
};

// Pixels of the box x0 <= x < x1, y0 <= y < y1 (y from the top) that pass the test.
template <class Test>
int countIn(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1, Test test)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += test(pixel(rgba, x, y)) ? 1 : 0;
        }
    }
    return n;
}

// Within `by` of the colour in each channel.
auto near(int r, int g, int b, int by)
{
    return [=](const uint8_t* p) {
        return std::abs(p[0] - r) <= by && std::abs(p[1] - g) <= by && std::abs(p[2] - b) <= by;
    };
}

int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = pixel(a, x, y);
            const uint8_t* q = pixel(b, x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60 ? 1 : 0;
        }
    }
    return n;
}

const std::string TOURS_DONE = "--tutorial 1 --tutorial 17 --tutorial 18 --tutorial 19";

} // namespace

// A returning player with two huskies (the title's and an adopted one): the title's
// buttons; the badges and micromods windows stand on the right of the title scene
// without a shop's counter; in the house a door opens the dog picker, whose two tiles
// picture the two coats; closed, the view pans to the fridge, whose hint sparkle
// stands out on its white door.
TEST_F(SampleLooksRun, TitleWindowsTheDogPickerAndTheFridgeSparkle)
{
    const std::string looks = dir + "/looks.json";
    std::ofstream(looks) << "{\"map\": [{\"key\": \"Pepper\", \"name\": \"Pepper\", \"breed\": \"husky\", "
                            "\"body\": \"varrow/husky/long_nose.VR2\", \"ears\": \"varrow/husky/ears_long.VR2\", "
                            "\"tail\": \"varrow/husky/tail_med.VR2\", \"size\": \"med\"},\n"
                            "{\"key\": \"Husky\", \"name\": \"Husky\", \"breed\": \"Husky\", "
                            "\"body\": \"varrow/husky/long_nose.VR2\", \"ears\": \"varrow/husky/ears_long.VR2\", "
                            "\"tail\": \"varrow/husky/tail_med.VR2\", \"skin\": \"breeds/husky_skin.png\", "
                            "\"eyes\": \"jackrussell/jack_russell_eye_sheet.png\", \"size\": \"med\"}]}\n";
    makeSave("--puppy 0 Rex Pepper --puppy 1 Bo Husky " + TOURS_DONE, looks);
    const std::string script = "11500 screenshot title.png\n"
                               "12000 touch down 160 25\n" // badges
                               "12050 touch up 160 25\n"
                               "14000 screenshot badges.png\n"
                               "14500 button 0x100\n"
                               "14550 button 0\n"
                               "16000 touch down 56 25\n" // micromods
                               "16050 touch up 56 25\n"
                               "18000 screenshot micromods.png\n"
                               "18500 button 0x100\n"
                               "18550 button 0\n"
                               "20000 touch down 160 208\n" // play
                               "20050 touch up 160 208\n"
                               "28000 touch down 60 85\n" // the kitchen door
                               "28050 touch up 60 85\n"
                               "31000 screenshot picker.png\n"
                               "31500 button 0x20\n"
                               "31550 button 0\n"
                               "33000 button 0x4\n" // pan to the fridge
                               "41500 button 0\n"
                               "42000 button 0x200\n"
                               "42050 button 0\n"
                               "42400 screenshot fridge.png\n"
                               "43000 quit\n";
    ASSERT_EQ(0, run(script, "--player 0")) << log;

    // The main screen's top row: micromods (purple, wide enough for its one word),
    // badges (gold) and options (blue), each under the finger that opens it.
    const std::vector<uint8_t> title = shot("title.png");
    EXPECT_GT(countIn(title, 6, 10, 114, 40, near(150, 90, 200, 25)), 1500) << "micromods";
    EXPECT_GT(countIn(title, 122, 10, 214, 40, near(230, 190, 40, 25)), 1500) << "badges";
    EXPECT_GT(countIn(title, 222, 10, 314, 40, near(60, 150, 200, 25)), 1500) << "options";
    const auto cream = near(245, 225, 180, 20); // as RGBA4444 draws it
    for (const char* name : {"badges.png", "micromods.png"}) {
        const std::vector<uint8_t> window = shot(name);
        EXPECT_TRUE(cream(pixel(window, 122, 60))) << name << ": the window's panel on the right";
        EXPECT_GT(countIn(window, 0, 0, 105, 240, near(TITLE_SCREEN.r, TITLE_SCREEN.g, TITLE_SCREEN.b, 40)), 3000)
            << name << ": the title scene beside it";
        EXPECT_EQ(0, countIn(window, 0, 0, 105, 240, near(190, 120, 60, 12))) << name << ": no shop counter";
    }
    // The two tiles: the adopted husky's grey head, the title husky's brown one.
    const std::vector<uint8_t> picker = shot("picker.png");
    EXPECT_GT(countIn(picker, 97, 126, 210, 205, near(150, 155, 170, 20)), 60) << "the grey husky";
    EXPECT_GT(countIn(picker, 97, 126, 210, 205, near(140, 80, 30, 20)), 60) << "the brown-headed husky";
    // The sparkle's gold edge on the white fridge.
    const std::vector<uint8_t> fridge = shot("fridge.png");
    EXPECT_GT(countIn(fridge, 120, 0, 210, 140,
                      [](const uint8_t* p) { return p[0] > 140 && p[1] > 60 && p[1] < 190 && p[2] < 90; }),
              15)
        << "the hint sparkle on the fridge";
}

// A new player on the carousel: the exit sign says EXIT, and each of the four breeds
// the left button brings in wears its own coat.
TEST_F(SampleLooksRun, TheCarouselsBreedsAndItsExitSign)
{
    std::string script = "45500 screenshot breed0.png\n";
    for (int k = 1, t = 46000; k < 4; ++k, t += 4500) {
        script += std::to_string(t) + " button 0x8\n" + std::to_string(t + 50) + " button 0\n" +
                  std::to_string(t + 4000) + " screenshot breed" + std::to_string(k) + ".png\n";
    }
    script += "60000 quit\n";
    ASSERT_EQ(0, run(script, "")) << log;
    std::vector<std::vector<uint8_t>> breeds;
    for (int k = 0; k < 4; ++k) {
        breeds.push_back(shot("breed" + std::to_string(k) + ".png"));
    }
    EXPECT_GT(countIn(breeds[0], 48, 105, 112, 145, [](const uint8_t* p) { return p[0] > 140 && p[1] < 90; }), 300)
        << "the red sign";
    EXPECT_GT(countIn(breeds[0], 48, 105, 112, 145, near(250, 240, 210, 40)), 40) << "its letters";
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            EXPECT_GT(differing(breeds[a], breeds[b], 120, 70, 200, 195), 500) << "breeds " << a << " and " << b;
        }
    }
}

// The clothing store: the shirts window stands on the right, so the puppy trying a
// shirt on stays in view and wears its stripes; the next page shows its prices on
// badges edged in yellow.
TEST_F(SampleLooksRun, AShirtTriedOnInTheClothingStoreAndItsPrices)
{
    makeSave("--puppy 0 Rex Pepper --money 200 " + TOURS_DONE);
    const std::string script = TITLE_TO_MAP + "23000 button 0x4\n" // the clothing store
                                              "23050 button 0\n"
                                              "26000 touch down 160 120\n"
                                              "26050 touch up 160 120\n"
                                              "42500 touch down 238 115\n" // the shirt rack
                                              "42550 touch up 238 115\n"
                                              "46000 screenshot shirts.png\n"
                                              "46500 touch down 175 62\n" // the striped shirt
                                              "46550 touch up 175 62\n"
                                              "49000 screenshot tryon.png\n"
                                              "49500 touch down 300 130\n" // the next page
                                              "49550 touch up 300 130\n"
                                              "51000 screenshot page2.png\n"
                                              "51500 quit\n";
    ASSERT_EQ(0, run(script, "--player 0")) << log;
    const std::vector<uint8_t> shirts = shot("shirts.png");
    const std::vector<uint8_t> tryon = shot("tryon.png");
    const std::vector<uint8_t> page2 = shot("page2.png");
    EXPECT_TRUE(near(245, 225, 180, 20)(pixel(shirts, 122, 60))) << "the window on the right";
    const auto stripeRed = [](const uint8_t* p) { return p[0] > 150 && p[1] < 80 && p[2] < 80; };
    EXPECT_LT(countIn(shirts, 0, 0, 108, 240, stripeRed), 20) << "the puppy before";
    EXPECT_GT(countIn(tryon, 0, 0, 108, 240, stripeRed), 100) << "the puppy in the striped shirt";
    EXPECT_GT(countIn(page2, 140, 30, 290, 200, near(255, 215, 40, 30)), 60) << "the price badges' yellow edges";
}

// The show's bath before the first tool: a sign over the tools asks for one, the
// shower first.
TEST_F(SampleLooksRun, TheShowsBathAsksForATool)
{
    makeSave("--puppy 0 Rex Pepper --tutorial 1");
    ASSERT_EQ(0, run("17000 screenshot bath.png\n17500 quit\n", "--player 0 --developer --start-state dog-show"))
        << log;
    const std::vector<uint8_t> bath = shot("bath.png");
    EXPECT_GT(countIn(bath, 60, 10, 200, 60, near(250, 240, 210, 30)), 1500) << "the sign's board";
    EXPECT_GT(countIn(bath, 60, 10, 200, 60, near(90, 20, 40, 30)), 60) << "its words and arrow";
}
