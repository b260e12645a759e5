// Checks a loaded data tree in host layout against the memory it was loaded into.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowFile.h"
#include "Varrow/VarrowFileLayout.h"
#include "VarrowFileInternal.h"
#include "VarrowLog.h"

namespace varrow {

namespace {

// Limit on how many references deep Follow will queue from the root; one level deeper fails the
// check.
constexpr int MaxTreeDepth = 1000;
// Limit on inline nesting. Known gets a type only after its members are summed, so this limit is
// also what stops FactsOf from recursing forever on an inline type that contains itself.
constexpr int MaxInlineDepth = 64;
// Size limit per record. It keeps Count * Size in Fits well away from overflow, since counts come
// from 32-bit fields.
constexpr uint64_t MaxTypeSize = uint64_t(1) << 30;
// Limit on records visited across the whole check, so a tree that shares objects heavily still has
// bounded work.
constexpr uint64_t MaxVisits = uint64_t(1) << 26;

// Facts that FactsOf derives from one type definition and caches in Known.
struct type_facts {
    uint64_t Size = 0;
    uint32_t Align = 1;       // what the record's members need (packed records: at most 4)
    bool HasPointers = false; // some member at any inline depth needs following
    // Set when the definition was accepted without checking that it lies in the sections; FactsOf
    // checks such an entry again before handing it to an untrusted request.
    bool Trusted = false;
};

// One queued run of Count consecutive records of Type starting at Object, found Depth references
// below the root.
struct pending {
    const uint8_t* Object;
    const data_type_definition* Type;
    const type_facts* Facts;
    uint32_t Count;
    int Depth;
};

// A visit is keyed by address and type together, because the same bytes may be reached as
// different types.
struct visit_key {
    const void* Object;
    const void* Type;
    bool operator==(const visit_key& O) const { return Object == O.Object && Type == O.Type; }
};
struct visit_hash {
    size_t operator()(const visit_key& K) const
    {
        // Both addresses are mixed through multiplications, so keys that differ in only one of the
        // two pointers still spread across buckets.
        const uint64_t A = uint64_t(reinterpret_cast<uintptr_t>(K.Object));
        const uint64_t B = uint64_t(reinterpret_cast<uintptr_t>(K.Type));
        return size_t((A ^ (B * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull >> 17);
    }
};

// Reads a field through memcpy, so an unaligned field is read without dereferencing a cast
// pointer.
template <typename T>
T LoadField(const uint8_t* P)
{
    T V;
    std::memcpy(&V, P, sizeof(T));
    return V;
}

class tree_checker {
public:
    // Collects the address ranges that references may point into: each loaded section with its
    // expanded size, plus the caller's extra ranges. Null bases are left out.
    tree_checker(const file& File, const memory_range* Extra, int32_t ExtraCount) : Bounds(File)
    {
        for (int32_t i = 0; i < File.SectionCount; ++i) {
            const uintptr_t Base = reinterpret_cast<uintptr_t>(File.SectionMemory[i]);
            if (Base) Ranges.push_back({Base, Base + GetVRNSectionArray(File.Header)[i].ExpandedSize});
        }
        for (int32_t i = 0; i < ExtraCount; ++i) {
            const uintptr_t Base = reinterpret_cast<uintptr_t>(Extra[i].Begin);
            if (Base) Ranges.push_back({Base, Base + Extra[i].Size});
        }
    }

    // Walks depth-first with an explicit stack instead of recursion, so deep trees use heap rather
    // than call stack. The first failure ends the walk and leaves its text in Reason.
    bool Check(const data_type_definition* Type, const void* Object, bool TypeIsTrusted)
    {
        const type_facts* Facts = FactsOf(Type, TypeIsTrusted, 0);
        if (!Facts) return Fail("root type definition is unsound");
        if (!Object || !Fits(Object, 1, Facts->Size, Facts->Align)) return Fail("root object outside the sections");
        Stack.push_back({static_cast<const uint8_t*>(Object), Type, Facts, 1, 0});
        while (!Stack.empty()) {
            const pending P = Stack.back();
            Stack.pop_back();
            if (!Visit(P)) return false;
        }
        return true;
    }

    // Text of the failure for the log; it stays empty after a successful check.
    const char* Reason = "";

private:
    struct range {
        uintptr_t Begin, End;
    };

    bool Fail(const char* Why)
    {
        Reason = Why;
        return false;
    }

    // [P, P + Count * Size) inside one range, aligned; null only for an empty array.
    bool Fits(const void* Pointer, int64_t Count, uint64_t Size, uint32_t Align) const
    {
        if (Count < 0) return false;
        const uintptr_t P = reinterpret_cast<uintptr_t>(Pointer);
        if (!P) return Count == 0;
        // Align is a power of two here (1, 2, 4 or alignof(void*)), so this mask tests
        // divisibility; for example, an address ending in 6 fails for Align 4.
        if (P & (Align - 1)) return false;
        const uint64_t Bytes = uint64_t(Count) * Size; // both well below 2^32
        for (const range& R : Ranges)
            if (P >= R.Begin && P <= R.End && Bytes <= R.End - P) return true;
        return false;
    }

    bool StringFits(const char* Text) const
    {
        const uintptr_t P = reinterpret_cast<uintptr_t>(Text);
        // The terminator must lie inside the range that holds the first character; a string
        // running on into a neighbouring range is refused.
        for (const range& R : Ranges)
            if (P >= R.Begin && P < R.End) return std::memchr(Text, 0, R.End - P) != nullptr;
        return false;
    }

    // Size, alignment and pointer content of a type; types from the file are checked against the
    // sections first. Null when the definition is unsound.
    const type_facts* FactsOf(const data_type_definition* Type, bool Trusted, int InlineDepth)
    {
        // A null type, or inline nesting past the limit, makes the definition unsound.
        if (!Type || InlineDepth > MaxInlineDepth) return nullptr;
        auto Found = Known.find(Type);
        if (Found != Known.end()) {
            if (!Found->second) return nullptr;
            // An entry cached by a trusted call was never checked against the sections, so an
            // untrusted request checks the definition's address before reusing it.
            if (!Trusted && Found->second->Trusted && !Bounds.ContainsType(Type)) return nullptr;
            return Found->second.get();
        }
        if (!Trusted && !Bounds.ContainsType(Type)) {
            // The refusal is cached, so later lookups of the same definition fail at once.
            Known[Type] = nullptr;
            return nullptr;
        }
        std::unique_ptr<type_facts> Facts(new type_facts);
        Facts->Trusted = Trusted;
        for (const data_type_definition* M = Type; M->Type != EndMember; ++M) {
            if (M->Type >= OnePastLastMemberType) return Unsound(Type);
            const bool Pointer = IsPointerLikeMember(M->Type);
            // A pointer-like member takes one slot whatever ArrayWidth says, and a width of 0 or
            // less counts as 1.
            const uint64_t Width = Pointer ? 1 : uint64_t(M->ArrayWidth > 0 ? M->ArrayWidth : 1);
            uint64_t Unit = 0;
            if (M->Type == InlineMember) {
                if (M->ReferenceType) {
                    const type_facts* Inner = FactsOf(M->ReferenceType, Trusted, InlineDepth + 1);
                    if (!Inner) return Unsound(Type);
                    Unit = Inner->Size;
                    Facts->Align = std::max(Facts->Align, Inner->Align);
                    Facts->HasPointers = Facts->HasPointers || Inner->HasPointers;
                }
            } else {
                Unit = uint64_t(MemberUnitSizeForPointerBits(M->Type, 64));
                // Alignment is capped at 4: an 8-byte member needs 4, a 2-byte member needs 2, and
                // pointers need 4. Members of size zero add no alignment.
                const uint32_t Natural = Pointer || Unit >= 4 ? 4u : Unit == 2 ? 2u : 1u;
                if (Unit) Facts->Align = std::max(Facts->Align, Natural);
                // EmptyReferenceMember takes pointer space but is never followed, so it alone does
                // not make records of the type worth visiting.
                if (Pointer && M->Type != EmptyReferenceMember) Facts->HasPointers = true;
            }
            Facts->Size += Unit * Width;
            // Checked after each member, so the running sum never gets near overflow.
            if (Facts->Size > MaxTypeSize) return Unsound(Type);
        }
        const type_facts* Result = Facts.get();
        Known[Type] = std::move(Facts);
        return Result;
    }

    const type_facts* Unsound(const data_type_definition* Type)
    {
        Known[Type] = nullptr;
        return nullptr;
    }

    // Queues what a referenced object or array needs; the range itself is checked here.
    bool Follow(const void* Object, int64_t Count, const data_type_definition* Type, bool Trusted, int Depth)
    {
        // A reference with no type only has its address checked, with zero bytes. A count of 0
        // allows a null pointer; otherwise the pointer must lie in some range.
        if (!Type) return Fits(Object, Count ? 1 : 0, 0, 1) || Fail("reference outside the sections");
        const type_facts* Facts = FactsOf(Type, Trusted, 0);
        if (!Facts) return Fail("type definition outside the sections");
        if (!Fits(Object, Count, Facts->Size, Facts->Align)) return Fail("array or reference outside the sections");
        // Records with no pointers have nothing further to check, so they are neither queued nor
        // counted as visits.
        if (!Object || Count == 0 || !Facts->HasPointers) return true;
        if (Depth > MaxTreeDepth) return Fail("tree nested too deeply");
        Stack.push_back({static_cast<const uint8_t*>(Object), Type, Facts, uint32_t(Count), Depth});
        return true;
    }

    bool Visit(const pending& P)
    {
        // Seen is how many leading records at this address were already checked as this type. A
        // later, longer array checks only the tail: with Seen 3 and Count 5, records 3 and 4 are
        // visited.
        uint32_t& Seen = Visited[{P.Object, P.Type}];
        if (Seen >= P.Count) return true;
        const uint32_t First = Seen;
        Seen = P.Count;
        Visits += P.Count - First;
        if (Visits > MaxVisits) return Fail("tree too large");
        for (uint32_t i = First; i < P.Count; ++i)
            if (!Record(P.Object + uint64_t(i) * P.Facts->Size, P.Type, P.Facts->Trusted, P.Depth, 0)) return false;
        return true;
    }

    bool Record(const uint8_t* At, const data_type_definition* Type, bool Trusted, int Depth, int InlineDepth)
    {
        // At advances by each member's 64-bit unit size times its width; inline members advance by
        // the inner record size instead.
        for (const data_type_definition* M = Type; M->Type != EndMember; ++M) {
            const bool Pointer = IsPointerLikeMember(M->Type);
            const int64_t Width = Pointer ? 1 : (M->ArrayWidth > 0 ? M->ArrayWidth : 1);
            const data_type_definition* Ref = M->ReferenceType;
            switch (M->Type) {
            case InlineMember: {
                if (!Ref) break;
                const type_facts* Inner = FactsOf(Ref, Trusted, InlineDepth + 1);
                if (!Inner) return Fail("inline type unsound");
                // Inner records are walked only when they hold pointers, but At skips all Width of
                // them either way.
                for (int64_t i = 0; Inner->HasPointers && i < Width; ++i)
                    if (!Record(At + uint64_t(i) * Inner->Size, Ref, Trusted, Depth, InlineDepth + 1)) return false;
                At += uint64_t(Width) * Inner->Size;
                continue;
            }
            case ReferenceMember: {
                const void* Target = LoadField<const void*>(At);
                if (Target && !Follow(Target, 1, Ref, Trusted, Depth + 1)) return false;
                break;
            }
            case ReferenceToArrayMember:
                // The count is at offset 0 of the member and the array pointer at offset 4.
                if (!Follow(LoadField<const void*>(At + 4), LoadField<int32_t>(At), Ref, Trusted, Depth + 1))
                    return false;
                break;
            case ArrayOfReferencesMember: {
                const int32_t Count = LoadField<int32_t>(At);
                const uint8_t* Array = LoadField<const uint8_t*>(At + 4);
                // The pointer array itself must fit before any element is read; its elements are
                // then followed one by one.
                if (!Fits(Array, Count, sizeof(void*), alignof(void*)))
                    return Fail("array of references outside the sections");
                for (int32_t i = 0; Array && i < Count; ++i) {
                    const void* Element = LoadField<const void*>(Array + size_t(i) * sizeof(void*));
                    if (Element && !Follow(Element, 1, Ref, Trusted, Depth + 1)) return false;
                }
                break;
            }
            case VariantReferenceMember:
            case ReferenceToVariantArrayMember: {
                // The type pointer is at offset 0. For a single variant the object pointer follows
                // at 8; for a variant array the count is at 8 and the array pointer at 12.
                const auto* VariantType = LoadField<const data_type_definition*>(At);
                int32_t Count = 1;
                const void* Object = nullptr;
                if (M->Type == VariantReferenceMember) {
                    Object = LoadField<const void*>(At + 8);
                } else {
                    Count = LoadField<int32_t>(At + 8);
                    Object = LoadField<const void*>(At + 12);
                }
                // A null variant type is allowed only with a null object and, for arrays, a count
                // of 0.
                if (!VariantType) {
                    if (Object || (M->Type == ReferenceToVariantArrayMember && Count != 0))
                        return Fail("variant object without a type");
                    break;
                }
                // The variant's type comes from the data: it must lie in the sections.
                if (!FactsOf(VariantType, false, 0)) return Fail("variant type outside the sections");
                if (Object && !Follow(Object, Count, VariantType, false, Depth + 1)) return false;
                if (!Object && Count != 0 && M->Type == ReferenceToVariantArrayMember)
                    return Fail("variant array count without an array");
                break;
            }
            case StringMember: {
                const char* Text = LoadField<const char*>(At);
                if (Text && !StringFits(Text)) return Fail("string not terminated inside its section");
                break;
            }
            default:
                break;
            }
            // Every member that did not continue above advances here, including kinds that need no
            // check.
            At += uint64_t(Width) * uint64_t(MemberUnitSizeForPointerBits(M->Type, 64));
        }
        return true;
    }

    section_bounds Bounds;
    std::vector<range> Ranges;
    std::vector<pending> Stack;
    std::unordered_map<const data_type_definition*, std::unique_ptr<type_facts>> Known;
    std::unordered_map<visit_key, uint32_t, visit_hash> Visited;
    uint64_t Visits = 0;
};

} // namespace

// Builds a fresh checker for each call. A refusal is logged with the checker's reason, and the
// function returns false.
bool LoadedTreeIsSound(const file& File, const data_type_definition* Type, const void* Object, bool TypeIsTrusted,
                       const memory_range* Extra, int32_t ExtraCount)
{
    tree_checker Checker(File, Extra, ExtraCount);
    if (Checker.Check(Type, Object, TypeIsTrusted)) return true;
    Log(ErrorLogMessage, "Data tree refused: %s", Checker.Reason);
    return false;
}

} // namespace varrow
