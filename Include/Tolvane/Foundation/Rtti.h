#ifndef TOLVANE_RTTI_H
#define TOLVANE_RTTI_H

#include <boost/shared_ptr.hpp>

namespace Tolvane {

// A class's run-time type record: its name ("Tolvane.<ClassName>") and the record
// of its direct base class.  Records are compared by address only.
//
// Every class derived from Tolvane::Object declares its record with one line at the
// top of its body:
//
//     class Node : public Spatial {
//         TOLVANE_RTTI(Node, Spatial)
//     public:
//         ...
//     };
//
// That gives the class a static `RuntimeType` (name "Tolvane.Node", parent
// `Spatial::RuntimeType`), an override of `getType()`, and `getSharedPointer()`
// returning `boost::shared_ptr<Node>`.  Nothing goes in the source file: the record
// is a constant, initialised before any code runs, so type tests work even from
// static constructors.  The macro leaves the access at `public:`.
//
// Type tests:   obj->getType().isDerived(Node::RuntimeType)
//               Tolvane::isKindOf<Node>(obj)          (null-safe)
//               Tolvane::typeCast<Node>(obj)          (null when not a Node)
class Rtti {
public:
    constexpr Rtti(const char* name, const Rtti* parent) : name(name), parent(parent) {}
    Rtti(const Rtti&) = delete;
    Rtti& operator=(const Rtti&) = delete;

    const char* getName() const { return name; }
    const Rtti* getParent() const { return parent; }

    // True when `type` is this record or one of its ancestors.
    bool isDerived(const Rtti& type) const
    {
        for (const Rtti* r = this; r != nullptr; r = r->parent) {
            if (r == &type) {
                return true;
            }
        }
        return false;
    }

    bool isExactly(const Rtti& type) const { return this == &type; }

private:
    const char* name;
    const Rtti* parent;
};

// True when p is non-null and its class is T or derived from T.
template <class T, class U>
inline bool isKindOf(const U* p)
{
    return p != nullptr && p->getType().isDerived(T::RuntimeType);
}

template <class T, class U>
inline bool isKindOf(const boost::shared_ptr<U>& p)
{
    return isKindOf<T>(p.get());
}

// p as a T when its type record says it is one, otherwise null.
template <class T, class U>
inline T* typeCast(U* p)
{
    return isKindOf<T>(p) ? static_cast<T*>(p) : nullptr;
}

template <class T, class U>
inline const T* typeCast(const U* p)
{
    return isKindOf<T>(p) ? static_cast<const T*>(p) : nullptr;
}

template <class T, class U>
inline boost::shared_ptr<T> typeCast(const boost::shared_ptr<U>& p)
{
    return isKindOf<T>(p.get()) ? boost::static_pointer_cast<T>(p) : boost::shared_ptr<T>();
}

} // namespace Tolvane

// Declares the run-time type record of ClassName (an unqualified class name in
// namespace Tolvane) whose direct base is BaseName.  See the comment on Rtti above.
#define TOLVANE_RTTI(ClassName, BaseName)                                                                              \
public:                                                                                                                \
    static constexpr ::Tolvane::Rtti RuntimeType{"Tolvane." #ClassName, &BaseName::RuntimeType};                       \
    const ::Tolvane::Rtti& getType() const override                                                                    \
    {                                                                                                                  \
        return RuntimeType;                                                                                            \
    }                                                                                                                  \
    boost::shared_ptr<ClassName> getSharedPointer()                                                                    \
    {                                                                                                                  \
        return boost::dynamic_pointer_cast<ClassName>(this->shared_from_this());                                       \
    }                                                                                                                  \
    boost::shared_ptr<const ClassName> getSharedPointer() const                                                        \
    {                                                                                                                  \
        return boost::dynamic_pointer_cast<const ClassName>(this->shared_from_this());                                 \
    }                                                                                                                  \
                                                                                                                       \
public:

#endif
