/*
 * Walks two data trees laid out by the same member definitions in step and reports the first place
 * where they differ. Comparer::Object steps through a definition list using 64-bit pointer
 * layouts, Member dispatches on each member's kind, Reference handles null pointers and
 * already-visited pairs, and Types compares the definitions carried by variant members. The first
 * mismatch stops the walk and leaves its dotted path in diff, which CompareTrees returns; an empty
 * string means the trees are equal.
 */
#include "TreeCompare.h"

#include <cstring>
#include <set>
#include <utility>

namespace {

using varrow::data_type_definition;

// Reads a value through memcpy because members sit back to back at any byte offset, so the pointer
// need not be aligned for T.
template <class T>
T Load(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

class Comparer {
public:
    bool Object(const data_type_definition* type, const uint8_t* a, const uint8_t* b, const std::string& path,
                int depth)
    {
        // Past 64 nested levels the walk stops and reports the depth as a difference.
        if (depth > 64) return Fail(path + " (too deep)");
        for (; type && type->Type != varrow::EndMember; ++type) {
            const std::string at = path + "." + (type->Name ? type->Name : "?");
            // All offsets assume 64-bit pointers. An inline member's unit is the size of the type
            // it embeds; any other member's unit is the size of its kind.
            const int32_t unit = type->Type == varrow::InlineMember
                                     ? varrow::TypeSizeForPointerBits(type->ReferenceType, 64)
                                     : varrow::MemberUnitSizeForPointerBits(type->Type, 64);
            // Pointer-like members advance by one unit whatever their ArrayWidth, and a width of 0
            // counts as 1; a Real32 member of width 3 moves both cursors 4 × 3 = 12 bytes.
            const int32_t width =
                varrow::IsPointerLikeMember(type->Type) ? 1 : (type->ArrayWidth ? type->ArrayWidth : 1);
            if (!Member(*type, a, b, at, depth)) return false;
            a += unit * width;
            b += unit * width;
        }
        return true;
    }

    // Holds the path of the first difference found; it is empty until Fail runs.
    std::string diff;

private:
    bool Fail(const std::string& text)
    {
        diff = text;
        return false;
    }

    bool Reference(const data_type_definition* type, const uint8_t* a, const uint8_t* b, const std::string& path,
                   int depth)
    {
        // Two null pointers count as equal, but a null on only one side is a difference.
        if (!a || !b) return a == b ? true : Fail(path + " (null on one side)");
        // A pair already visited counts as equal. This ends reference cycles and keeps a record
        // that is shared within one tree from being compared twice.
        if (!seen_.insert({a, b}).second) return true;
        return Object(type, a, b, path, depth + 1);
    }

    bool Types(const data_type_definition* a, const data_type_definition* b, const std::string& path, int depth)
    {
        if (!a || !b) return a == b ? true : Fail(path + " (type null on one side)");
        // Beyond 16 nested levels, type definitions are taken as equal, which ends definitions
        // that refer to themselves.
        if (depth > 16) return true;
        for (;; ++a, ++b) {
            // Kind and width are checked before the EndMember test, so two lists of different
            // lengths differ at the first entry where one of them ends.
            if (a->Type != b->Type || a->ArrayWidth != b->ArrayWidth) return Fail(path + " (type differs)");
            if (a->Type == varrow::EndMember) return true;
            if ((a->Name == nullptr) != (b->Name == nullptr) || (a->Name && std::strcmp(a->Name, b->Name) != 0))
                return Fail(path + " (member name differs)");
            if (!Types(a->ReferenceType, b->ReferenceType, path, depth + 1)) return false;
        }
    }

    bool Member(const data_type_definition& m, const uint8_t* a, const uint8_t* b, const std::string& path, int depth)
    {
        const int32_t width = m.ArrayWidth ? m.ArrayWidth : 1;
        // The element stride is only used by inline and reference-to-array members, each element
        // being one record of the referenced type.
        const int32_t stride = varrow::TypeSizeForPointerBits(m.ReferenceType, 64);
        switch (m.Type) {
        case varrow::InlineMember:
            for (int32_t i = 0; i < width; ++i)
                if (!Object(m.ReferenceType, a + i * stride, b + i * stride, path + "[" + std::to_string(i) + "]",
                            depth + 1))
                    return false;
            return true;
        case varrow::ReferenceMember:
            return Reference(m.ReferenceType, Load<const uint8_t*>(a), Load<const uint8_t*>(b), path, depth);
        case varrow::ReferenceToArrayMember:
        case varrow::ArrayOfReferencesMember: {
            // An array member holds a 32-bit count at offset 0 and a pointer at offset 4. For an
            // array of references, each element is an 8-byte pointer that is followed as a
            // reference.
            const int32_t count = Load<int32_t>(a);
            if (count != Load<int32_t>(b)) return Fail(path + " (count differs)");
            const uint8_t* pa = Load<const uint8_t*>(a + 4);
            const uint8_t* pb = Load<const uint8_t*>(b + 4);
            // A positive count with a null array on either side is a difference; with a count of
            // zero the pointers are not looked at.
            if (count > 0 && (!pa || !pb)) return Fail(path + " (array null)");
            for (int32_t i = 0; i < count; ++i) {
                const std::string at = path + "[" + std::to_string(i) + "]";
                const bool same = m.Type == varrow::ReferenceToArrayMember
                                      ? Object(m.ReferenceType, pa + i * stride, pb + i * stride, at, depth + 1)
                                      : Reference(m.ReferenceType, Load<const uint8_t*>(pa + i * 8),
                                                  Load<const uint8_t*>(pb + i * 8), at, depth);
                if (!same) return false;
            }
            return true;
        }
        case varrow::VariantReferenceMember: {
            // A variant holds a type pointer at offset 0 and an object pointer at offset 8. The
            // two types are compared by content, not by address, before the objects are walked
            // with the first one.
            const auto* ta = Load<const data_type_definition*>(a);
            const auto* tb = Load<const data_type_definition*>(b);
            if (!Types(ta, tb, path, 0)) return false;
            return Reference(ta, Load<const uint8_t*>(a + 8), Load<const uint8_t*>(b + 8), path, depth);
        }
        case varrow::ReferenceToVariantArrayMember: {
            const auto* ta = Load<const data_type_definition*>(a);
            const auto* tb = Load<const data_type_definition*>(b);
            if (!Types(ta, tb, path, 0)) return false;
            // A variant array holds a type pointer at 0, a count at 8 and an array pointer at 12.
            // Its elements are spaced by the size of the carried type, not by the member's
            // referenced type.
            const int32_t count = Load<int32_t>(a + 8);
            if (count != Load<int32_t>(b + 8)) return Fail(path + " (count differs)");
            const uint8_t* pa = Load<const uint8_t*>(a + 12);
            const uint8_t* pb = Load<const uint8_t*>(b + 12);
            const int32_t size = varrow::TypeSizeForPointerBits(ta, 64);
            for (int32_t i = 0; i < count; ++i)
                if (!Object(ta, pa + i * size, pb + i * size, path + "[" + std::to_string(i) + "]", depth + 1))
                    return false;
            return true;
        }
        case varrow::StringMember: {
            const char* sa = Load<const char*>(a);
            const char* sb = Load<const char*>(b);
            if (!sa || !sb) return sa == sb ? true : Fail(path + " (string null on one side)");
            return std::strcmp(sa, sb) == 0 ? true : Fail(path + " (string differs)");
        }
        case varrow::EmptyReferenceMember:
            return true;
        default: {
            // Every other kind is compared byte for byte over unit size times width, so floats are
            // compared by their bit patterns: 0.0 and -0.0 differ.
            const int32_t size = varrow::MemberUnitSizeForPointerBits(m.Type, 64) * width;
            return std::memcmp(a, b, size_t(size)) == 0 ? true : Fail(path + " (value differs)");
        }
        }
    }

    std::set<std::pair<const void*, const void*>> seen_;
};

} // namespace

std::string CompareTrees(const varrow::data_type_definition* type, const void* a, const void* b)
{
    Comparer c;
    // Two null roots are equal, and a null on one side is reported without walking.
    if (!a || !b) return a == b ? std::string() : std::string("root null on one side");
    if (c.Object(type, static_cast<const uint8_t*>(a), static_cast<const uint8_t*>(b), "root", 0)) return {};
    return c.diff;
}
