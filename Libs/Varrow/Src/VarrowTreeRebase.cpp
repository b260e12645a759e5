// Rebasing a moved data tree: every pointer of the tree moves by the same offset.
#include <cstring>
#include <unordered_set>

#include "Varrow/VarrowKit.h"

namespace varrow {

namespace {

// Walks a tree of objects laid out by type definitions and adds Offset to every pointer slot it
// finds. Visited keeps the moved addresses it has already walked, so a shared target or a cycle is
// handled only once.
class rebaser {
public:
    rebaser(intptr_t Offset, bool WithStrings, rebase_string_callback Callback, void* Data)
        : Offset(Offset), WithStrings(WithStrings), Callback(Callback), Data(Data)
    {
    }

    // Entry point for one object, given at its moved address. A null type or object does nothing.
    // An address seen before returns at once, so the pointer slots of a shared object are not
    // shifted twice.
    void Record(const data_type_definition* Type, uint8_t* Object)
    {
        if (!Type || !Object || !Visited.insert(Object).second) return;
        Members(Type, Object, 0);
    }

    // A type definition stored in the tree: its names and referenced types move too.
    void Definition(data_type_definition* Type)
    {
        if (!Type || !Visited.insert(Type).second) return;
        // Member entries run up to the EndMember entry, whose own fields are left untouched.
        for (data_type_definition* m = Type; m->Type != EndMember; ++m) {
            // Names shift by Offset whatever WithStrings or the callback say.
            if (m->Name) m->Name = reinterpret_cast<const char*>(reinterpret_cast<intptr_t>(m->Name) + Offset);
            if (m->ReferenceType) {
                // The pointer is replaced first, so the recursion reads the definition at its new
                // address; a definition already visited returns at once.
                m->ReferenceType = Moved(m->ReferenceType);
                Definition(const_cast<data_type_definition*>(m->ReferenceType));
            }
        }
    }

private:
    template <typename T>
    T* Moved(T* P)
    {
        // Null stays null. For example, P = 0x1000 with Offset = -0x400 gives 0xC00.
        return P ? reinterpret_cast<T*>(reinterpret_cast<intptr_t>(P) + Offset) : nullptr;
    }
    template <typename T>
    T* MoveSlot(uint8_t* Slot)
    {
        T* P;
        // Slots sit at byte offsets inside object data and may not be pointer-aligned, so they are
        // read and written through memcpy. The new value is returned so the caller can walk the
        // target.
        std::memcpy(&P, Slot, sizeof(P));
        P = Moved(P);
        std::memcpy(Slot, &P, sizeof(P));
        return P;
    }

    void Elements(const data_type_definition* Type, uint8_t* Array, int32_t Count)
    {
        const int32_t Size = GetTotalObjectSize(Type);
        // Elements lie back to back with a stride of GetTotalObjectSize. Size 24 and i = 3 give
        // Array + 72. The size_t product avoids int32 overflow, and a null array skips the loop.
        for (int32_t i = 0; Array && i < Count; ++i) Record(Type, Array + size_t(i) * size_t(Size));
    }

    void Members(const data_type_definition* Type, uint8_t* Object, int Depth)
    {
        // This limits only inline nesting. References start again at depth 0 through Record, where
        // Visited bounds them.
        if (Depth > 64) return;
        for (const data_type_definition* m = Type; m && m->Type != EndMember; ++m) {
            uint8_t* At = Object;
            // Object moves past this member before the switch, so the next entry starts right
            // after it; At keeps this member's start.
            Object += GetMemberTypeSize(*m);
            switch (m->Type) {
            case InlineMember: {
                // A width of 0 or less counts as one embedded object.
                const int32_t Width = m->ArrayWidth > 0 ? m->ArrayWidth : 1;
                const int32_t Size = GetTotalObjectSize(m->ReferenceType);
                // Called directly rather than through Record because the object lies inside the
                // parent's bytes. The first one can share the parent's address, which Visited
                // already holds.
                for (int32_t i = 0; i < Width; ++i) Members(m->ReferenceType, At + size_t(i) * size_t(Size), Depth + 1);
                break;
            }
            case ReferenceMember:
                Record(m->ReferenceType, MoveSlot<uint8_t>(At));
                break;
            case EmptyReferenceMember:
                // The pointer shifts, but its target is not walked.
                MoveSlot<uint8_t>(At);
                break;
            case ReferenceToArrayMember: {
                int32_t Count;
                // The layout is a 4-byte count, then the pointer at +4.
                std::memcpy(&Count, At, 4);
                Elements(m->ReferenceType, MoveSlot<uint8_t>(At + 4), Count);
                break;
            }
            case ArrayOfReferencesMember: {
                int32_t Count;
                std::memcpy(&Count, At, 4);
                uint8_t* Array = MoveSlot<uint8_t>(At + 4);
                // The pointer array itself is marked in Visited, so an array reached from two
                // members has its slots shifted only once.
                if (!Array || !Visited.insert(Array).second) break;
                for (int32_t i = 0; i < Count; ++i)
                    Record(m->ReferenceType, MoveSlot<uint8_t>(Array + size_t(i) * sizeof(void*)));
                break;
            }
            case VariantReferenceMember: {
                auto* VariantType = MoveSlot<data_type_definition>(At);
                uint8_t* Target = MoveSlot<uint8_t>(At + sizeof(void*));
                // The definition is moved before Record reads its entries and ReferenceType
                // pointers.
                Definition(VariantType);
                Record(VariantType, Target);
                break;
            }
            case ReferenceToVariantArrayMember: {
                auto* VariantType = MoveSlot<data_type_definition>(At);
                int32_t Count;
                // The count follows the type pointer, and the array pointer sits 4 bytes after the
                // count.
                std::memcpy(&Count, At + sizeof(void*), 4);
                uint8_t* Array = MoveSlot<uint8_t>(At + sizeof(void*) + 4);
                Definition(VariantType);
                Elements(VariantType, Array, Count);
                break;
            }
            case StringMember: {
                char* Text;
                std::memcpy(&Text, At, sizeof(Text));
                if (!Text) break;
                // The callback gets the unmoved pointer and its result is stored; it takes
                // precedence over WithStrings. With neither, the pointer is kept as is.
                if (Callback)
                    Text = Callback(Data, Text);
                else if (WithStrings)
                    Text = Moved(Text);
                std::memcpy(At, &Text, sizeof(Text));
                break;
            }
            default:
                break;
            }
        }
    }

    const intptr_t Offset;
    const bool WithStrings;
    const rebase_string_callback Callback;
    void* const Data;
    // A single set covers objects, pointer arrays and definitions.
    std::unordered_set<const void*> Visited;
};

} // namespace

void RebasePointers(const data_type_definition* Type, void* Object, intptr_t Offset, bool WithStrings)
{
    // There is no callback, so WithStrings alone decides whether strings move.
    rebaser R(Offset, WithStrings, nullptr, nullptr);
    R.Record(Type, static_cast<uint8_t*>(Object));
}

void RebasePointersStringCallback(const data_type_definition* Type, void* Object, intptr_t Offset,
                                  rebase_string_callback Callback, void* Data)
{
    // WithStrings is false, so strings change only through Callback; a null Callback leaves them
    // as they are.
    rebaser R(Offset, false, Callback, Data);
    R.Record(Type, static_cast<uint8_t*>(Object));
}

} // namespace varrow
