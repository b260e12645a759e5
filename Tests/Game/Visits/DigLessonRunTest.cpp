// Lesson 1_2_16 of the sample title in a drawn visit: the right answer, then the
// dig follow-up (the mound between the puppies, the picture above the sunk mound),
// then the visit leaves.

#include "VisitKit.h"

#include "Visits/FollowUpDig.h"
#include "Visits/SocialMood.h"

using namespace Tolvane;
using namespace VisitKit;

TEST(DigLessonRun, TheRightAnswerThenTheDigFollowUp)
{
    SocialMood::firstActivation = 0;
    Visit v("data/social_learning_1_2_16", "lucky", [](SnorvelPlayer& p) { p.friendship[7] = 10; }, true, 1);
    SocialMood* mood = dynamic_cast<SocialMood*>(v.activity());
    ASSERT_TRUE(mood);
    ASSERT_TRUE(mood->followUp);
    FollowUpDig* dig = dynamic_cast<FollowUpDig*>(mood->followUp);
    ASSERT_TRUE(dig);
    ASSERT_TRUE(v.until([&] { return mood->waitingForAnswer; }, 60000));
    mood->answers[mood->correctIndex]->onRelease(0, 0);
    ASSERT_TRUE(v.until([&] { return dig->step >= 2; }, 60000));
    v.run->frame();
    v.run->screenshot("lesson_dig_mound.png");
    ASSERT_TRUE(v.until([&] { return dig->step >= 5; }, 20000));
    v.run->screenshot("lesson_dig_picture.png");
    EXPECT_EQ(CullingMode::NEVER, dig->itemBillboard->cullMode);
    EXPECT_TRUE(v.leave(120000));
}
