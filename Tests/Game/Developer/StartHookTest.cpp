#include "Developer/DeveloperStates.h"
#include "Developer/LoadSceneTestState.h"

#include <CSystemData.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Tolvane;

namespace {

struct StartSetting {
    StartSetting(bool developer, const std::string& name)
    {
        CSystemData::Instance()->SetDeveloper(developer);
        CSystemData::Instance()->SetStartState(name);
    }
    ~StartSetting()
    {
        CSystemData::Instance()->SetDeveloper(false);
        CSystemData::Instance()->SetStartState("");
    }
};

} // namespace

TEST(StartHook, NamedStateOnlyInDeveloperMode)
{
    {
        StartSetting setting(true, "load-scene-test");
        std::unique_ptr<GameState> state(DeveloperStates::createStartState());
        EXPECT_NE(dynamic_cast<LoadSceneTestState*>(state.get()), nullptr);
    }
    {
        StartSetting setting(false, "load-scene-test");
        EXPECT_EQ(DeveloperStates::createStartState(), nullptr);
    }
    {
        StartSetting setting(true, "");
        EXPECT_EQ(DeveloperStates::createStartState(), nullptr);
    }
    {
        StartSetting setting(true, "no-such-state");
        testing::internal::CaptureStderr();
        EXPECT_EQ(DeveloperStates::createStartState(), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("no-such-state"), std::string::npos);
    }
}
