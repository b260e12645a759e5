#ifndef TOLVANE_EVENT_H
#define TOLVANE_EVENT_H

#include <cstddef>
#include <cstdio>
#include <type_traits>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

// The argument of events that carry nothing; passed by value.
struct VOID {};

// A multicast event: an ordered list of delegates, each binding an object and one
// of its member functions.  Raising calls every delegate in the order added.
//
//     Event<void, const UIEventArgs&> pressed;
//     pressed += new Event<void, const UIEventArgs&>::MethodDelegate<Menu>(this, &Menu::onPressed);
//     pressed.add(this, &Menu::onPressed);              // the same, shorter
//     pressed(args);                                     // raise
//
// Events are used on the main thread only.  A delegate does not own its object:
// clear the event (or destroy it) before the objects its delegates call go away.
template <typename R, typename A>
class Event {
public:
    class BaseDelegate {
    public:
        virtual ~BaseDelegate() {}
        virtual R operator()(A arg) = 0;
    };

    template <typename T>
    class MethodDelegate : public BaseDelegate {
    public:
        typedef R (T::*Method)(A);

        MethodDelegate(T* object, Method method) : object(object), method(method) {}

        R operator()(A arg) override
        {
            if (method == nullptr) {
                std::puts("ERROR: no function pointer set!");
                return R();
            }
            if (object == nullptr) {
                std::puts("ERROR: _mFunc set with no class!");
                return R();
            }
            return (object->*method)(arg);
        }

        T* getObject() const { return object; }

    private:
        T* object;
        Method method;
    };

    typedef boost::shared_ptr<BaseDelegate> DelegatePtr;
    typedef std::vector<DelegatePtr> DelegateList;

    Event() {}
    // Delegates are shared between copies.
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    // Takes ownership of `delegate` at once.  A null delegate is ignored.
    Event& operator+=(BaseDelegate* delegate)
    {
        if (delegate != nullptr) {
            DelegatePtr p(delegate); // deletes it if the bookkeeping cannot be made
            delegates.push_back(p);
        }
        return *this;
    }

    Event& operator+=(const DelegatePtr& delegate)
    {
        if (delegate) {
            delegates.push_back(delegate);
        }
        return *this;
    }

    // Adds a delegate calling object->method.  U may be a base class of T.
    template <typename T, typename U>
    Event& add(T* object, R (U::*method)(A))
    {
        return *this += new MethodDelegate<U>(object, method);
    }

    // Raises the event.  The list is re-read at every step: a handler added during
    // the raise is called in the same raise; entries removed ahead of the current
    // one are skipped.  A handler may clear or change the list safely.
    R operator()(A arg)
    {
        if constexpr (std::is_void<R>::value) {
            for (std::size_t i = 0; i < delegates.size(); ++i) {
                DelegatePtr d = delegates[i]; // keeps it alive if the handler drops it
                if (d) {
                    (*d)(arg);
                }
            }
        } else {
            R result = R();
            for (std::size_t i = 0; i < delegates.size(); ++i) {
                DelegatePtr d = delegates[i];
                if (d) {
                    result = (*d)(arg);
                }
            }
            return result;
        }
    }

    void clear() { delegates.clear(); }
    bool empty() const { return delegates.empty(); }
    std::size_t size() const { return delegates.size(); }

    // Open to the event's owner: it may read, copy and clear the list.
    DelegateList delegates;
};

} // namespace Tolvane

#endif
