#ifndef TESTS_FRAMEWORK_SHELLFIXTURE_H
#define TESTS_FRAMEWORK_SHELLFIXTURE_H

#include <Tolvane/Framework/GameState.h>
#include <Tolvane/Framework/GameStateHandler.h>
#include <Tolvane/Framework/StateRenderer.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What happened, in order ("A.enter", "A.exit", "A.gone", "PopApp", ...).
typedef std::vector<std::string> EventLog;

// Counts frames and keeps the sizes of the two lists drawn last.  No OpenGL.
class RecordingRenderer : public Tolvane::StateRenderer {
public:
    struct Counts {
        int made = 0;
        int visits = 0;
        int frames = 0;
        int clearWidth = 0;
        int clearHeight = 0;
        int lastSceneCount = -1;
        int lastUiCount = -1;
        float clear[4] = {0, 0, 0, 0};
    };
    explicit RecordingRenderer(Counts* counts) : counts(counts) { ++counts->made; }

    void beginVisit() override { ++counts->visits; }
    void setCamera(boost::shared_ptr<Tolvane::Camera>) override {}
    void setClearColor(float r, float g, float b, float a) override
    {
        counts->clear[0] = r;
        counts->clear[1] = g;
        counts->clear[2] = b;
        counts->clear[3] = a;
    }
    void clearBuffers(int, int, int width, int height) override
    {
        counts->clearWidth = width;
        counts->clearHeight = height;
    }
    void drawScene(Tolvane::GraphicsCuller& scene, Tolvane::GraphicsCuller& ui) override
    {
        counts->lastSceneCount = scene.getQuantity();
        counts->lastUiCount = ui.getQuantity();
    }
    void swapBuffers() override { ++counts->frames; }

private:
    Counts* counts;
};

// A load that waits until the test opens it.
class LoadGate {
public:
    void open()
    {
        std::lock_guard<std::mutex> guard(lock);
        opened = true;
        changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return opened; });
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool opened = false;
};

// A state that writes what happens to it into a log.
class ProbeState : public Tolvane::GameState {
public:
    ProbeState(const std::string& name, bool reenterable, EventLog* log, bool loadingScreen = false)
        : GameState(loadingScreen, reenterable), name(name), log(log)
    {
    }
    ~ProbeState() override { log->push_back(name + ".gone"); }

    void enter() override
    {
        log->push_back(name + ".enter");
        GameState::enter();
    }
    void load() override
    {
        if (gate) {
            gate->wait();
        }
        if (onLoad) {
            onLoad(*this);
        }
        GameState::load();
    }
    void begin() override
    {
        ++begins;
        GameState::begin();
    }
    void update(unsigned int now) override
    {
        updates.push_back(now);
        GameState::update(now);
        if (onUpdate) {
            onUpdate(*this, now);
        }
    }
    void exit() override
    {
        log->push_back(name + ".exit");
        GameState::exit();
    }
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override { buttonRecords.push_back(buttons); }
    void processTouchEvent(const Quendral::Kavo::tTouchData& touch) override { touchRecords.push_back(touch); }

    std::string name;
    EventLog* log;
    std::shared_ptr<LoadGate> gate;
    std::function<void(ProbeState&)> onLoad;
    std::function<void(ProbeState&, unsigned int)> onUpdate;
    int begins = 0;
    std::vector<unsigned int> updates;
    std::vector<Quendral::Kavo::tButtonData2> buttonRecords;
    std::vector<Quendral::Kavo::tTouchData> touchRecords;
};

// Test hooks for what the game supplies.
extern std::function<void(Tolvane::GameStateHandler*)> firstStateHook;
extern std::function<void()> logoSuccessorHook;

// Title folder = the generated sample title; simulated audio on the virtual clock;
// states draw through a RecordingRenderer.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame after the current state's load is over (as a host on the virtual
    // clock runs it).
    void frame(Tolvane::GameStateHandler& handler, unsigned int now);

    RecordingRenderer::Counts counts;
    EventLog log;
};

#endif
