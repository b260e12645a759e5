#ifndef SNORVEL_TESTS_FAKEPUPPY_H
#define SNORVEL_TESTS_FAKEPUPPY_H

#include "Behaviour/BezierPath.h"
#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyActor.h"

#include <boost/make_shared.hpp>

#include <map>
#include <string>
#include <vector>

namespace Tolvane {

// A puppy stand-in for behaviour tests: a size, its own path, a place and a heading,
// a body clip stack, and a log of the calls the behaviour makes on it.
class FakePuppy : public PuppyActor {
public:
    explicit FakePuppy(int size = 1) : size(size)
    {
        bezierPath = boost::make_shared<BezierPath>();
        heartsBillboard = boost::make_shared<Billboard>(boost::shared_ptr<Camera>());
        sounds["bark"] = "bark1.wav";
        sounds["eat"] = "eat.wav";
    }

    int getSize() const override { return size; }

    // Places the puppy facing the heading and brings its world matrix up to date.
    void place(tFixed x, tFixed y, tFixed headingDegrees)
    {
        setPosition(Vector3<tFixed>(x, y, tFixed(0)));
        setRotation(MoveController::rotationForHeading(headingDegrees));
        refreshWorld();
    }

    void refreshWorld()
    {
        worldTransform = localTransform;
        transformCurrent = true;
    }

    // Single clips by name; chains (47-72) push "seq<N>".
    std::string getAnimName(PuppyAnimSeqType sequence) override
    {
        static const char* const names[] = {"angry", "confused", "curious", "happy",  "happy_alt", "idle",
                                            "idle2", "proud",    "sad",     "scared", "shy",       "sleepy",
                                            "walk",  "run",      "drink",   "drink",  "eat",       "eat",
                                            "eat",   "no",       "bark",    "sniff",  "nose_toy",  "flip_toy"};
        if (sequence >= 0 && sequence < static_cast<int>(sizeof(names) / sizeof(names[0]))) {
            return names[sequence];
        }
        return "";
    }

    void pushAnimationSequence(PuppyAnimSeqType sequence, int loops, tFixed blend, float speed) override
    {
        std::string name = getAnimName(sequence);
        if (name.empty()) {
            name = "seq" + std::to_string(static_cast<int>(sequence));
        }
        log.push_back("push " + name + " " + std::to_string(loops) + " " + std::to_string(blend.raw()) + " " +
                      std::to_string(static_cast<int>(speed)));
        stack.push_back(name);
    }

    void pushAnimation(const std::string& name, int loops, tFixed, float) override
    {
        log.push_back("pushClip " + name + " " + std::to_string(loops));
        stack.push_back(name);
    }

    void popAnimation() override
    {
        log.push_back("pop");
        if (!stack.empty()) {
            stack.pop_back();
        }
    }

    void addAnimationSequence(PuppyAnimSeqType sequence) override
    {
        log.push_back("add " + std::to_string(static_cast<int>(sequence)));
    }

    std::string getAnimationAudioFile(std::string name) override
    {
        auto it = sounds.find(name);
        return it == sounds.end() ? std::string() : it->second;
    }

    void playPet() override { log.push_back("playPet"); }

    void closeEyes(bool closed) override { log.push_back(closed ? "eyes closed" : "eyes open"); }

    int getBodyAnimationCount() const override { return static_cast<int>(stack.size()); }
    std::string getBodyTopClipName() const override { return stack.empty() ? std::string() : stack.back(); }
    bool isBodyCrossFading() const override { return crossFading; }

    // Raises a body event as the animation stack would.
    void raise(int kind)
    {
        PuppyBodyEventArgs args;
        args.kind = kind;
        bodyAnimationEvent(args);
    }

    // The top clip has finished and the stack has blended back to the entry below.
    void finishTop()
    {
        if (!stack.empty()) {
            stack.pop_back();
        }
        raise(4);
    }

    std::vector<std::string> takeLog()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    int size;
    std::vector<std::string> stack;
    std::vector<std::string> log;
    std::map<std::string, std::string> sounds;
    bool crossFading = false;
};

typedef boost::shared_ptr<FakePuppy> FakePuppyPtr;

inline FakePuppyPtr makeFakePuppy(int size = 1)
{
    return FakePuppyPtr(new FakePuppy(size));
}

} // namespace Tolvane

#endif
