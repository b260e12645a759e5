#ifndef SNORVEL_SCENEGUARD_H
#define SNORVEL_SCENEGUARD_H

#include <Tolvane/Foundation/Event.h>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

namespace Tolvane {

// Events have no removal: a scripted scene hands out only delegates made here, and
// disarms them all when it goes (its guard member dies with it), so an event that
// reaches a deleted scene calls nothing.
class SceneGuard {
public:
    // A delegate calling object->method while the guard is armed.
    template <typename R, typename A, typename T>
    class Delegate : public Event<R, A>::BaseDelegate {
    public:
        typedef R (T::*Method)(A);
        Delegate(const boost::shared_ptr<char>& token, T* object, Method method)
            : token(token), object(object), method(method)
        {
        }
        R operator()(A arg) override
        {
            if (token.expired()) {
                return R();
            }
            return (object->*method)(arg);
        }

    private:
        boost::weak_ptr<char> token;
        T* object;
        Method method;
    };

    SceneGuard() : token(new char(0)) {}
    ~SceneGuard() { disarm(); }
    SceneGuard(const SceneGuard&) = delete;
    SceneGuard& operator=(const SceneGuard&) = delete;

    // A new delegate for an event over R(A); the event or player takes it over.
    template <typename R, typename A, typename T>
    typename Event<R, A>::BaseDelegate* bind(T* object, R (T::*method)(A))
    {
        return new Delegate<R, A, T>(token, object, method);
    }

    // From now on every delegate made here does nothing.
    void disarm() { token.reset(); }
    bool armed() const { return static_cast<bool>(token); }

private:
    boost::shared_ptr<char> token;
};

} // namespace Tolvane

#endif
