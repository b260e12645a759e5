// The global lists of instances and controls with a loading thread and a main thread at once.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "AnimFixtures.h"
#include "VarrowControl.h"

using namespace varrow;

TEST(VarrowAnimThreads, LoadingThreadCreatesWhileMainThreadFrees)
{
    animtest::test_skeleton s = animtest::Chain(4);
    std::string Name = "M";
    model m{};
    m.Name = &Name[0];
    m.Skeleton = &s.Skeleton;
    std::mutex Lock;
    std::deque<std::pair<model_instance*, control*>> Made;
    std::atomic<bool> Done{false};
    // The loader thread creates an instance and a control in each round and hands them over under
    // Lock. The main thread frees them one at a time while creation is still going on.
    const int Count = 2000;

    std::thread Loader([&] {
        for (int k = 0; k < Count; ++k) {
            model_instance* i = InstantiateModel(&m);
            control* c = CreateControl(0, 1);
            // A local pose is also allocated and freed between the two creations.
            local_pose* p = NewLocalPose(8);
            FreeLocalPose(p);
            std::lock_guard<std::mutex> Guard(Lock);
            Made.emplace_back(i, c);
        }
        Done = true;
    });
    int Freed = 0;
    // The loop counts the pairs it frees instead of watching Done, so it ends only after all Count
    // pairs are freed.
    while (Freed < Count) {
        std::pair<model_instance*, control*> Next{nullptr, nullptr};
        {
            std::lock_guard<std::mutex> Guard(Lock);
            if (!Made.empty()) {
                Next = Made.front();
                Made.pop_front();
            }
        }
        // If the queue is empty, the main thread yields and polls again.
        if (!Next.first) {
            std::this_thread::yield();
            continue;
        }
        RecenterAllControlClocks(0.0f); // walks the global list meanwhile
        FreeModelInstance(Next.first);
        FreeControl(Next.second);
        ++Freed;
    }
    Loader.join();
    EXPECT_TRUE(Done);
    // Every instance has been freed by now, so any entry still on the global list fails the test.
    for (model_instance* i = GetGlobalModelInstancesBegin(); i != GetGlobalModelInstancesEnd();
         i = GetGlobalNextModelInstance(i))
        ADD_FAILURE() << "an instance is left on the global list";
}
