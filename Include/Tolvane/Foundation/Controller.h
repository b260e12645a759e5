#ifndef TOLVANE_CONTROLLER_H
#define TOLVANE_CONTROLLER_H

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Foundation/RepeatType.h>

#include <cstdint>

namespace Tolvane {

// Behaviour over time attached to one object.  All times are milliseconds.
//
// A derived controller overrides update():
//
//     bool MyController::update(uint32_t time)
//     {
//         if (!Controller::update(time)) return false;
//         uint32_t t = computeControlTime();
//         ...act on t (or on deltaTime)...
//         return true;
//     }
class Controller : public Object {
    TOLVANE_RTTI(Controller, Object)

public:
    Controller();
    // A copy starts detached from any object.
    Controller(const Controller& other);
    Controller& operator=(const Controller&) = delete;
    ~Controller() override;

    virtual void play();
    void pause();
    virtual void stop();
    void restart();
    bool isPlaying() const;

    // Advances the control time from the absolute application time; true when this
    // call moved the clock forward (or started it).
    virtual bool update(uint32_t time);

    // The control time mapped into the window by repeatType (WRAP stores the
    // wrapped value back into controlTime).
    uint32_t computeControlTime();
    // The CLAMP and REVERSE mappings of a given time; change nothing.
    uint32_t computeControlTimeForward(uint32_t time) const;
    uint32_t computeControlTimeReverse(uint32_t time) const;

    // The object this controller is attached to, or null.
    Object* getObject() const { return object; }

    bool active;
    uint32_t minTime;
    uint32_t maxTime;
    RepeatType::Type repeatType;
    uint32_t lastApplicationTime; // 0: no update since construction or stop()
    uint32_t controlTime;
    uint32_t deltaTime;

protected:
    Object* object; // not owning; set by Object's controller operations

private:
    friend class Object;
};

} // namespace Tolvane

#endif
