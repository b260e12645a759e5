// Rebuilds the sections of a file written with another pointer size into the host layout.
#include <algorithm>
#include <cstring>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowFile.h"
#include "Varrow/VarrowFileLayout.h"
#include "Varrow/VarrowTreeCopy.h"
#include "VarrowLog.h"

namespace varrow {

namespace {

// Reads a loaded file's sections in their stored byte order; pointers through the fix-ups.
class file_source : public tree_source {
public:
    // Bits and Little describe the stored layout. File and Fixups are borrowed, not copied, so
    // they must outlive the source.
    file_source(int32_t Bits, bool Little, const file& File, vrn_pointer_fixup* const* Fixups)
        : tree_source(Bits, Little), File(File), Fixups(Fixups)
    {
    }

    // Offset is checked before subtracting it, so Offset + Size cannot overflow. For a 100-byte
    // section, offset 96 with size 8 fails because 8 > 4.
    bool Read(tree_ref At, size_t Size, void* Out) const override
    {
        const uint8_t* Base = Memory(At.Section);
        if (!Base || At.Offset > SectionSize(At.Section) || Size > SectionSize(At.Section) - At.Offset) return false;
        if (Size) std::memcpy(Out, Base + At.Offset, Size);
        return true;
    }

    // Same bounds test as Read, but returns a pointer into the loaded section without copying.
    const uint8_t* View(tree_ref At, size_t Size) const override
    {
        const uint8_t* Base = Memory(At.Section);
        if (!Base || At.Offset > SectionSize(At.Section) || Size > SectionSize(At.Section) - At.Offset) return nullptr;
        return Base + At.Offset;
    }

    // Fails only on a bad slot section. A slot with no fix-up, or one whose target lies outside a
    // loaded section, reads as a null pointer. The binary search needs fix-ups sorted by
    // FromOffset, which PlatformConversion does first.
    bool Resolve(tree_ref Slot, tree_ref& Target, bool& IsNull) const override
    {
        IsNull = true;
        if (Slot.Section < 0 || Slot.Section >= File.SectionCount) return false;
        const vrn_pointer_fixup* Array = Fixups[Slot.Section];
        const uint32_t Count = GetVRNSectionArray(File.Header)[Slot.Section].PointerFixupCount;
        // An offset above 32 bits cannot equal any stored FromOffset.
        if (!Array || Count == 0 || Slot.Offset > 0xFFFFFFFFu) return true;
        const vrn_pointer_fixup* End = Array + Count;
        const vrn_pointer_fixup* Found =
            std::lower_bound(Array, End, static_cast<uint32_t>(Slot.Offset),
                             [](const vrn_pointer_fixup& F, uint32_t Offset) { return F.FromOffset < Offset; });
        if (Found == End || Found->FromOffset != Slot.Offset) return true;
        const uint32_t Section = Found->To.SectionIndex;
        // The target offset may equal the section size, pointing just past its end.
        if (Section >= static_cast<uint32_t>(File.SectionCount) || !Memory(int32_t(Section)) ||
            Found->To.Offset > SectionSize(int32_t(Section)))
            return true;
        Target = {int32_t(Section), Found->To.Offset};
        IsNull = false;
        return true;
    }

    // Searches only within the section, so an unterminated string fails. Length excludes the
    // terminator.
    bool StringLength(tree_ref At, size_t& Length) const override
    {
        const uint8_t* Base = Memory(At.Section);
        if (!Base || At.Offset >= SectionSize(At.Section)) return false;
        const void* End = std::memchr(Base + At.Offset, 0, SectionSize(At.Section) - At.Offset);
        if (!End) return false;
        Length = size_t(static_cast<const uint8_t*>(End) - (Base + At.Offset));
        return true;
    }

    // Copied objects and types stay in the section they came from.
    int32_t PlaceObject(tree_ref Object, tree_ref) const override { return Object.Section; }
    int32_t PlaceType(tree_ref Type) const override { return Type.Section; }

private:
    const uint8_t* Memory(int32_t Section) const
    {
        if (Section < 0 || Section >= File.SectionCount) return nullptr;
        return static_cast<const uint8_t*>(File.SectionMemory[Section]);
    }
    // Not range-checked here; every caller validates the section through Memory first.
    uint64_t SectionSize(int32_t Section) const { return GetVRNSectionArray(File.Header)[Section].ExpandedSize; }

    const file& File;
    vrn_pointer_fixup* const* Fixups;
};

} // namespace

// Rebuilds every section reachable from the root, in the destination pointer size and byte order.
// It then swaps the new blocks, fix-ups and header fields into File. Any failure before that swap
// leaves File as it was. The unnamed flag is ignored.
bool PlatformConversion(int32_t SourcePointerBits, bool SourceLittleEndian, int32_t DestPointerBits,
                        bool DestLittleEndian, bool /*IgnoredFlag*/, file& File, vrn_pointer_fixup** FixupArrays,
                        vrn_mixed_marshalling_fixup** MarshallingArrays)
{
    if ((SourcePointerBits != 32 && SourcePointerBits != 64) || (DestPointerBits != 32 && DestPointerBits != 64) ||
        !File.Header || !FixupArrays) {
        Log(ErrorLogMessage, "PlatformConversion unable to initialize conversion state");
        return false;
    }
    vrn_section* Sections = GetVRNSectionArray(File.Header);
    // Sorts the caller's arrays in place so Resolve can search them.
    for (int32_t i = 0; i < File.SectionCount; ++i)
        if (FixupArrays[i])
            std::sort(
                FixupArrays[i], FixupArrays[i] + Sections[i].PointerFixupCount,
                [](const vrn_pointer_fixup& A, const vrn_pointer_fixup& B) { return A.FromOffset < B.FromOffset; });

    const vrn_reference RootType = File.Header->RootType;
    const vrn_reference RootObject = File.Header->RootObject;
    // The root type must fall inside a section before anything is copied.
    if (RootType.SectionIndex >= uint32_t(File.SectionCount) ||
        RootType.Offset >= Sections[RootType.SectionIndex].ExpandedSize) {
        Log(ErrorLogMessage,
            "PlatformConversion: Cannot convert Raw File types (empty type as root object type detected)");
        return false;
    }
    file_source Source(SourcePointerBits, SourceLittleEndian, File, FixupArrays);
    // Starts at the pointer size and rises to the largest section alignment that is a power of two
    // up to 4096. For 64-bit output with sections at 4, 16 and 8192, the result is 16.
    uint32_t Alignment = uint32_t(DestPointerBits / 8);
    for (int32_t i = 0; i < File.SectionCount; ++i)
        if (Sections[i].Alignment > Alignment && Sections[i].Alignment <= 4096 &&
            !(Sections[i].Alignment & (Sections[i].Alignment - 1)))
            Alignment = Sections[i].Alignment;
    tree_copier Copier(Source, File.SectionCount, DestPointerBits, DestLittleEndian, Alignment);
    // A sound tree copies to under twice its size (pointers widen, records realign); overlapping
    // arrays in a damaged one could copy the same bytes far more often.
    uint64_t Loaded = 0;
    for (int32_t i = 0; i < File.SectionCount; ++i) Loaded += Sections[i].ExpandedSize;
    // For 1 MiB loaded, the budget is 8 MiB plus 64 KiB.
    Copier.Budget = 8 * Loaded + (uint64_t(1) << 16);
    // Room for each run up front, from the stored run sizes (pointers may grow to twice their
    // width), so the copy does not regrow a run; room never written costs no pages.
    const size_t Growth = DestPointerBits > SourcePointerBits ? size_t(DestPointerBits / SourcePointerBits) : 1;
    for (int32_t i = 0; i < File.SectionCount; ++i) {
        const vrn_section& S = Sections[i];
        const size_t Size = S.ExpandedSize;
        const size_t At16 = std::min<size_t>(S.First16Bit, Size),
                     At8 = std::min<size_t>(std::max<size_t>(S.First8Bit, At16), Size);
        tree_copy_section& Dest = Copier.Sections[size_t(i)];
        const size_t Cap = size_t(1) << 26; // a damaged header's sizes claim no more up front
        Dest.Parts[0].reserve(std::min(At16 * Growth + 64, Cap));
        Dest.Parts[1].reserve(std::min(At8 - At16 + 64, Cap));
        Dest.Parts[2].reserve(std::min(Size - At8 + 64, Cap));
    }
    // CopyRoot and then Layout must both run before any WriteFlat call.
    if (!Copier.CopyRoot({int32_t(RootType.SectionIndex), RootType.Offset},
                         {int32_t(RootObject.SectionIndex), RootObject.Offset})) {
        Log(ErrorLogMessage, "PlatformConversion: Initial tree traversal failed (%s)", Copier.Error.c_str());
        return false;
    }
    Copier.Layout();

    // Build every new block and array before touching the file; each block is written once,
    // straight from the copied runs.
    const int32_t Count = File.SectionCount;
    std::vector<void*> Blocks(size_t(Count), nullptr);
    std::vector<vrn_pointer_fixup*> NewFixups(size_t(Count), nullptr);
    bool Ok = true;
    for (int32_t i = 0; Ok && i < Count; ++i) {
        const tree_copy_section& S = Copier.Sections[size_t(i)];
        if (S.FlatSize != 0) {
            // Each flat block gets 8 zeroed bytes after its data.
            const size_t Size = size_t(S.FlatSize) + 8;
            Blocks[size_t(i)] = VarrowAllocate(int32_t(Alignment), Size);
            if (!Blocks[size_t(i)]) {
                Log(ErrorLogMessage, "WriteFixupsAndFlattenSections: Failed to create flattened array (attempting: %d",
                    int(Size));
                Ok = false;
                break;
            }
            uint8_t* Block = static_cast<uint8_t*>(Blocks[size_t(i)]);
            Copier.WriteFlat(i, Block);
            std::memset(Block + S.FlatSize, 0, 8);
        }
        if (!S.Fixups.empty()) {
            NewFixups[size_t(i)] =
                static_cast<vrn_pointer_fixup*>(VarrowAllocate(4, S.Fixups.size() * sizeof(vrn_pointer_fixup)));
            if (!NewFixups[size_t(i)]) {
                Ok = false;
                break;
            }
            std::memcpy(NewFixups[size_t(i)], S.Fixups.data(), S.Fixups.size() * sizeof(vrn_pointer_fixup));
        }
    }
    // Only the new allocations are released; File still holds its original sections.
    if (!Ok) {
        Log(ErrorLogMessage, "PlatformConversion: Failed to write flattened sections and fixups");
        for (int32_t i = 0; i < Count; ++i) {
            VarrowDeallocate(Blocks[size_t(i)]);
            VarrowDeallocate(NewFixups[size_t(i)]);
        }
        return false;
    }
    for (int32_t i = 0; i < Count; ++i) {
        const tree_copy_section& S = Copier.Sections[size_t(i)];
        // Memory the caller supplied is replaced but not freed.
        if (File.SectionMemory[i] && !File.SectionIsCallerMemory[i]) VarrowDeallocate(File.SectionMemory[i]);
        File.SectionMemory[i] = Blocks[size_t(i)];
        File.SectionIsCallerMemory[i] = 0;
        File.SectionIsNative[i] = 1;
        // Old fix-up arrays are freed and replaced. Marshalling arrays are dropped because the
        // sections now need none.
        VarrowDeallocate(FixupArrays[i]);
        FixupArrays[i] = NewFixups[size_t(i)];
        if (MarshallingArrays) {
            VarrowDeallocate(MarshallingArrays[i]);
            MarshallingArrays[i] = nullptr;
        }
        Sections[i].ExpandedSize = S.FlatSize;
        Sections[i].First16Bit = S.First16Bit;
        Sections[i].First8Bit = S.First8Bit;
        Sections[i].PointerFixupCount = static_cast<uint32_t>(S.Fixups.size());
        // The rebuilt sections are in the destination byte order; nothing is left to marshal.
        Sections[i].MarshallFixupCount = 0;
        Sections[i].Alignment = Alignment;
    }
    File.Header->RootType = Copier.RootType;
    File.Header->RootObject = Copier.RootObject;
    // 1 marks big-endian output.
    File.IsByteReversed = DestLittleEndian ? 0 : 1;
    return true;
}

} // namespace varrow
