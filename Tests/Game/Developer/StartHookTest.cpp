/*
 * Checks how developer start states are chosen. createStartState reads the developer flag and
 * start-state name from CSystemData and returns a state only when developer mode is on and the
 * name is known, writing an unknown name to stderr. create maps names straight to states.
 */
#include "Developer/DeveloperStates.h"
#include "Developer/CheatMenuState.h"
#include "Developer/LoadSceneTestState.h"
#include "Developer/PuppyHouseState.h"

#include <CSystemData.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Tolvane;

namespace {

// Sets the process-wide settings for one scope and puts them back to off and empty on destruction,
// so later tests start from those defaults.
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
        // stderr is captured so the test can require the unknown name in the message.
        testing::internal::CaptureStderr();
        EXPECT_EQ(DeveloperStates::createStartState(), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("no-such-state"), std::string::npos);
    }
}

TEST(StartHook, DeveloperMenuAndTestStateNames)
{
    const char* const names[] = {"developer-menu", "collision-test", "math-prototype", "picker",
                                 "puppy-picker-test", "sandbox", "puppy-yard"};
    // Each name must yield a state; two of them are also checked for their concrete class.
    for (const char* name : names) {
        std::unique_ptr<GameState> state(DeveloperStates::create(name));
        EXPECT_NE(state, nullptr) << name;
    }
    std::unique_ptr<GameState> menu(DeveloperStates::create("developer-menu"));
    EXPECT_NE(dynamic_cast<CheatMenuState*>(menu.get()), nullptr);
    std::unique_ptr<GameState> yard(DeveloperStates::create("puppy-yard"));
    EXPECT_NE(dynamic_cast<PuppyHouseState*>(yard.get()), nullptr);
}
