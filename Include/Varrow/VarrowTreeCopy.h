// Copies a typed data tree from a source layout (pointer size, byte order) into file sections of
// another layout: records sorted into the 32-bit, 16-bit and mixed runs, pointers as fix-ups.
// The pointer-size conversion of loaded files and the test writer share it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowFileLayout.h"

namespace varrow {

// A place in the source: a section and an offset, or (Section -1) a host address.
struct tree_ref {
    int32_t Section;
    uint64_t Offset;
    tree_ref Plus(uint64_t Delta) const { return {Section, Offset + Delta}; }
};

class tree_source {
public:
    tree_source(int32_t PointerBits, bool LittleEndian) : PointerBits(PointerBits), LittleEndian(LittleEndian) {}
    virtual ~tree_source() = default;
    virtual bool Read(tree_ref At, size_t Size, void* Out) const = 0;
    // The target of the pointer slot at Slot; IsNull when the slot holds no pointer.
    virtual bool Resolve(tree_ref Slot, tree_ref& Target, bool& IsNull) const = 0;
    // The Size bytes at At where they lie in memory already, or null (then Read copies them).
    virtual const uint8_t* View(tree_ref, size_t) const { return nullptr; }
    virtual bool StringLength(tree_ref At, size_t& Length) const = 0;
    // Destination section of a record (Type.Section == -2 for strings and pointer arrays).
    virtual int32_t PlaceObject(tree_ref Object, tree_ref Type) const = 0;
    virtual int32_t PlaceType(tree_ref Type) const = 0;
    const int32_t PointerBits;
    const bool LittleEndian;
};

// Bytes of a run left in the source until the run is written out: Size bytes at run offset
// Offset come from From; HolesBefore is the bytes of earlier spans in the same run.
struct tree_copy_span {
    uint32_t Offset;
    uint32_t Size;
    const uint8_t* From;
    uint32_t HolesBefore;
};

struct tree_copy_section {
    // The runs' bytes, without the spans in Borrowed; PartSize is each run's whole length.
    std::vector<uint8_t> Parts[3];
    uint32_t PartSize[3] = {0, 0, 0};
    std::vector<tree_copy_span> Borrowed[3];
    std::vector<uint8_t> Flat;
    uint32_t FlatSize = 0; // the joined runs' length, set by Layout
    uint32_t First16Bit = 0;
    uint32_t First8Bit = 0;
    std::vector<vrn_pointer_fixup> Fixups;
    std::vector<vrn_mixed_marshalling_fixup> Marshalls;
};

class tree_copier {
public:
    tree_copier(const tree_source& Source, int32_t SectionCount, int32_t DestPointerBits, bool DestLittleEndian,
                uint32_t Alignment);
    ~tree_copier();
    bool CopyRoot(tree_ref Type, tree_ref Object);
    // Joins the runs of every section and resolves fix-ups and marshalling records.
    void Flatten();
    // Flatten without joining: places the runs, sets FlatSize, First16Bit and First8Bit, and
    // resolves fix-ups, marshalling records and the roots.  The runs stay for WriteFlat.
    void Layout();
    // Writes a section's joined runs (FlatSize bytes, zeros between runs) to Out, after Layout.
    void WriteFlat(int32_t Section, uint8_t* Out) const;
    std::vector<tree_copy_section> Sections;
    // Bytes copied plus records and pointers visited beyond which the copy is refused: a damaged
    // tree whose arrays overlap would otherwise copy the same bytes over and over.
    uint64_t Budget = UINT64_MAX;
    vrn_reference RootType{0, 0};
    vrn_reference RootObject{0, 0};
    std::string Error;

private:
    struct dest_ref {
        int32_t Section;
        int32_t Part;
        uint32_t Offset;
        dest_ref Plus(uint32_t Delta) const { return {Section, Part, Offset + Delta}; }
    };
    struct parsed_member {
        member_type Kind;
        int32_t Width;
        bool HasRef;
        tree_ref Ref;
    };
    struct parsed_type {
        tree_ref At;
        std::vector<parsed_member> Members;
        int State = 0; // 1 while being measured, 2 done
        int32_t SourceSize = 0;
        int32_t DestSize = 0;
        uint32_t Marshalling = 0;
        bool Plain = true; // no pointers at any depth: copied as bytes
        bool Copied = false;
        dest_ref Dest{0, 0, 0};
    };
    struct remap {
        dest_ref Dest;
        int32_t Count;
    };
    using key = std::pair<int32_t, uint64_t>;

    parsed_type* GetType(tree_ref At, int Depth);
    bool MemberSizes(const parsed_member& M, int32_t& SourceSize, int32_t& DestSize, int Depth);
    bool CopyType(parsed_type* Type, dest_ref& Out, int Depth);
    bool CopyObject(tree_ref Object, parsed_type* Type, int32_t Count, dest_ref& Out, int Depth);
    bool WriteRecords(const uint8_t* Source, parsed_type* Type, int32_t Count, dest_ref Dest);
    bool CopySubObjects(tree_ref Source, parsed_type* Type, dest_ref Dest, int Depth);
    bool CountHasArray(int32_t Count, bool IsNull);
    bool CopyString(tree_ref Text, dest_ref& Out);
    bool CopyPointerArray(tree_ref Array, tree_ref ElementTypeRef, bool HasType, int32_t Count, dest_ref& Out,
                          int Depth);
    void AddFixup(dest_ref Slot, dest_ref Target) { FixupRequests.push_back({Slot, Target}); }
    // Takes Units from the budget; false, with the error set, once it is spent.
    bool Spend(uint64_t Units);
    uint8_t* DestBytes(dest_ref At);
    dest_ref Reserve(int32_t Section, int32_t Part, size_t Size, uint32_t Align);
    // Reserve and copy in one step: the bytes are written once, with no zero-fill first.  With
    // Lasting (Data stays valid until WriteFlat), a large run is not copied here at all:
    // WriteFlat writes it straight from Data.
    dest_ref Append(int32_t Section, int32_t Part, const uint8_t* Data, size_t Size, uint32_t Align, bool Lasting);
    uint32_t Source32(const uint8_t* P) const;
    void Dest32(uint8_t* P, uint32_t V) const;

    const tree_source& Source;
    const int32_t SourcePointer;
    const int32_t DestPointer;
    const bool SourceSwap;
    const bool DestSwap;
    const uint32_t Alignment;
    std::map<key, std::unique_ptr<parsed_type>> Types;
    std::map<key, remap> Objects;
    std::map<key, dest_ref> Strings;
    std::map<key, remap> PointerArrays;
    std::vector<std::pair<dest_ref, dest_ref>> FixupRequests;
    struct marshall_request {
        dest_ref Object;
        dest_ref Type;
        int32_t Count;
    };
    std::vector<marshall_request> MarshallRequests;
    std::vector<uint32_t> PartOffsets; // three per section, set by Layout
    uint64_t Spent = 0;
    dest_ref RootTypeDest{0, 0, 0};
    dest_ref RootObjectDest{0, 0, 0};
};

} // namespace varrow
