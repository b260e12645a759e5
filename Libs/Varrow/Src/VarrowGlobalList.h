// The process-wide list of live controls or model instances, linked through
// their GlobalNext and GlobalPrev; every call takes the list's own lock.
#pragma once

#include <cstring>
#include <mutex>

#include "VarrowControl.h"

namespace varrow {

template <typename T>
class global_list {
public:
    // Links Item in at the front.
    static void Add(T& Item)
    {
        std::lock_guard<std::mutex> Guard(Lock());
        T& Head = Sentinel();
        Item.GlobalPrev = &Head;
        Item.GlobalNext = Head.GlobalNext;
        Head.GlobalNext->GlobalPrev = &Item;
        Head.GlobalNext = &Item;
    }

    static void Remove(T& Item)
    {
        std::lock_guard<std::mutex> Guard(Lock());
        Item.GlobalPrev->GlobalNext = Item.GlobalNext;
        Item.GlobalNext->GlobalPrev = Item.GlobalPrev;
        Item.GlobalNext = Item.GlobalPrev = nullptr;
    }

    // Calls Visit on every item, holding the lock throughout.
    template <typename F>
    static void ForEach(F Visit)
    {
        std::lock_guard<std::mutex> Guard(Lock());
        T& Head = Sentinel();
        for (T* i = Head.GlobalNext; i != &Head; i = i->GlobalNext) Visit(*i);
    }

    static T* Begin()
    {
        std::lock_guard<std::mutex> Guard(Lock());
        return Sentinel().GlobalNext;
    }
    static T* End()
    {
        std::lock_guard<std::mutex> Guard(Lock());
        return &Sentinel();
    }
    static T* Next(T* Item)
    {
        if (!Item) return nullptr;
        std::lock_guard<std::mutex> Guard(Lock());
        return Item->GlobalNext;
    }

private:
    static std::mutex& Lock()
    {
        static std::mutex M;
        return M;
    }

    // Linked to itself on first use.  Callers hold the lock.
    static T& Sentinel()
    {
        static T Head;
        static bool Linked = false;
        if (!Linked) {
            std::memset(static_cast<void*>(&Head), 0, sizeof(Head));
            InitializeSentinel(Head.BindingSentinel);
            Head.GlobalNext = Head.GlobalPrev = &Head;
            Linked = true;
        }
        return Head;
    }
};

} // namespace varrow
