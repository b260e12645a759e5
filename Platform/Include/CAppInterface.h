#ifndef PLATFORM_CAPPINTERFACE_H
#define PLATFORM_CAPPINTERFACE_H

#include <glibmm/ustring.h>

// The application interface the host drives: Enter once, Update once per frame with
// Suspend/Resume pairs around interruptions, then Exit once, all on one thread.
class CAppInterface {
public:
    CAppInterface() : active(false) {}
    virtual ~CAppInterface() {}

    virtual void Enter() = 0;
    virtual void Update() = 0;
    virtual void Exit() = 0;
    virtual void Suspend() {}
    virtual void Resume() {}

protected:
    bool active;
    Glib::ustring appName;
};

#endif
