// Serialises an in-memory data tree into a model file.
#include "VarrowWriter/VarrowWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Varrow/Varrow.h"
#include "Varrow/VarrowCompress.h"
#include "Varrow/VarrowTreeCopy.h"

namespace varrow_writer {

using namespace varrow;

namespace {

// The tree in this process's memory: host pointers, little-endian.
class host_source : public tree_source {
public:
    // Options is held by reference, so the source must not outlive the writer_options it was built
    // from.
    host_source(const writer_options& Options) : tree_source(64, true), Options(Options) {}

    // A tree_ref here carries a raw host address in Offset, so reading is a copy from that
    // address; a zero Size skips the copy.
    bool Read(tree_ref At, size_t Size, void* Out) const override {
        if (Size) std::memcpy(Out, reinterpret_cast<const void*>(At.Offset), Size);
        return true;
    }
    // Reads the pointer stored at the slot's address and returns it as another address ref in
    // section -1; IsNull is true for a null pointer.
    bool Resolve(tree_ref Slot, tree_ref& Target, bool& IsNull) const override {
        const void* P;
        std::memcpy(&P, reinterpret_cast<const void*>(Slot.Offset), sizeof(P));
        IsNull = P == nullptr;
        Target = {-1, reinterpret_cast<uint64_t>(P)};
        return true;
    }
    bool StringLength(tree_ref At, size_t& Length) const override {
        Length = std::strlen(reinterpret_cast<const char*>(At.Offset));
        return true;
    }
    // Places each object by the Placement hook, or in section 0 without one; Type.Section -2 means
    // there is no definition address, so the hook gets null, and out-of-range answers fall back to
    // 0, so with SectionCount 3 a result of 5 or -1 lands in section 0.
    int32_t PlaceObject(tree_ref Object, tree_ref Type) const override {
        if (!Options.Placement) return 0;
        const data_type_definition* T =
            Type.Section == -2 ? nullptr : reinterpret_cast<const data_type_definition*>(Type.Offset);
        int32_t Section = Options.Placement(T, reinterpret_cast<const void*>(Object.Offset));
        if (Section < 0 || Section >= Options.SectionCount) Section = 0;
        return Section;
    }
    // Every type definition goes into section 0.
    int32_t PlaceType(tree_ref) const override { return 0; }

private:
    const writer_options& Options;
};

// Emits 32-bit words in the file's byte order: Swap, set from BigEndian, runs each word through
// Reverse32 before it is stored.
struct byte_writer {
    std::vector<uint8_t>& Out;
    bool Swap;
    void Word(uint32_t V) {
        if (Swap) V = Reverse32(V);
        const size_t At = Out.size();
        Out.resize(At + 4);
        std::memcpy(Out.data() + At, &V, 4);
    }
    // Overwrites four bytes already reserved; used to fill in the header and table once later
    // offsets are known.
    void PutWord(size_t At, uint32_t V) {
        if (Swap) V = Reverse32(V);
        std::memcpy(Out.data() + At, &V, 4);
    }
    // Pads with zero bytes up to the next multiple of Alignment.
    void AlignTo(uint32_t Alignment) {
        while (Out.size() % Alignment) Out.push_back(0);
    }
};

// Sets Error only when the caller passed one.
bool Fail(std::string* Error, const std::string& Message) {
    if (Error) *Error = Message;
    return false;
}

} // namespace

// Validates options, copies the tree into per-section buffers, compresses sections as asked and
// lays out magic, header, section table, every section's data, pointer fixups and marshalling
// fixups, then patches the table, size and CRC.
bool WriteTree(const data_type_definition* RootType, const void* Root, const writer_options& Options,
               std::vector<uint8_t>& Out, std::string* Error) {
    // Every failure below returns before any byte is appended, so a failed call leaves Out empty.
    Out.clear();
    if (!RootType || !Root) return Fail(Error, "no root");
    if (Options.PointerBits != 32 && Options.PointerBits != 64) return Fail(Error, "pointer size must be 32 or 64");
    if (Options.SectionCount < 1) return Fail(Error, "no sections");
    if (Options.OldSignature && Options.PointerBits != 32) return Fail(Error, "the old signature is 32-bit only");
    const uint32_t Alignment = Options.DiskAlignment < 4 ? 4 : Options.DiskAlignment;
    // Alignments below 4 are raised to 4; 12 fails this check because 12 & 11 is 8, while 16
    // passes because 16 & 15 is 0.
    if (Alignment & (Alignment - 1)) return Fail(Error, "disk alignment must be a power of two");

    host_source Source(Options);
    tree_copier Copier(Source, Options.SectionCount, Options.PointerBits, !Options.BigEndian,
                       Options.SectionAlignment);
    if (!Copier.CopyRoot({-1, reinterpret_cast<uint64_t>(RootType)}, {-1, reinterpret_cast<uint64_t>(Root)}))
        return Fail(Error, "tree copy failed: " + Copier.Error);
    // Flatten runs before any section's Flat bytes are read below.
    Copier.Flatten();

    const int32_t Count = Options.SectionCount;
    // Stored bytes per section, compressed where asked.
    std::vector<std::vector<uint8_t>> Stored(static_cast<size_t>(Count));
    std::vector<uint32_t> Kinds(static_cast<size_t>(Count), NoCompression);
    for (int32_t i = 0; i < Count; ++i) {
        const tree_copy_section& S = Copier.Sections[size_t(i)];
        // Sections past the end of SectionCompression are stored uncompressed, as are empty
        // sections whatever they ask for; their Kinds stay NoCompression.
        const uint32_t Kind = size_t(i) < Options.SectionCompression.size() ? Options.SectionCompression[size_t(i)]
                                                                             : NoCompression;
        if (Kind != NoCompression && !S.Flat.empty()) {
            // A custom Compressor takes precedence over CompressData; the two take the same inputs
            // in a different order.
            const bool Ok = Options.Compressor
                                ? Options.Compressor(Kind, Options.BigEndian, S.Flat.data(), S.Flat.size(),
                                                     S.First16Bit, S.First8Bit, Stored[size_t(i)])
                                : CompressData(int32_t(Kind), Options.BigEndian, S.First16Bit, S.First8Bit,
                                               uint32_t(S.Flat.size()), S.Flat.data(), Stored[size_t(i)]);
            if (!Ok) return Fail(Error, "compressor failed");
            Kinds[size_t(i)] = Kind;
        } else {
            Stored[size_t(i)] = S.Flat;
        }
    }

    byte_writer W{Out, Options.BigEndian};
    // Magic block.
    vrn_file_magic_value Magic;
    if (Options.OldSignature) Magic = VRNFileMV_Old;
    else GetMagicValueForPlatform(Options.PointerBits, !Options.BigEndian, Magic);
    // HeaderBytes both sizes the header and marks where the section table starts; HeaderSize adds
    // the 32-byte magic block and the table.
    const uint32_t HeaderBytes = Options.SectionArrayOffset;
    const uint32_t HeaderSize = 32 + HeaderBytes + uint32_t(Count) * uint32_t(sizeof(vrn_section));
    for (uint32_t Word : Magic.MagicValue) W.Word(Word);
    // The magic block ends with the header size, the header format and two zero words.
    W.Word(HeaderSize);
    W.Word(Options.HeaderFormat);
    W.Word(0);
    W.Word(0);
    // Header, cut to SectionArrayOffset bytes.
    const size_t HeaderAt = Out.size();
    Out.resize(HeaderAt + HeaderBytes, 0);
    // Header words in order: revision, file size and CRC (zero for now), section table offset,
    // section count, root type ref, root object ref and the type tag.
    const uint32_t HeaderWords[] = {Options.Revision, 0, 0, HeaderBytes, uint32_t(Count),
                                    Copier.RootType.SectionIndex, Copier.RootType.Offset,
                                    Copier.RootObject.SectionIndex, Copier.RootObject.Offset, Options.TypeTag};
    // Only words that fit in HeaderBytes are written: with 32 bytes the first eight fit, dropping
    // the root object offset and type tag, while 56 bytes holds all ten.
    for (size_t i = 0; i < sizeof(HeaderWords) / 4 && (i + 1) * 4 <= HeaderBytes; ++i)
        W.PutWord(HeaderAt + 4 * i, HeaderWords[i]);
    const size_t TableAt = Out.size();
    // The table is reserved as zeros and filled in at the end, once every offset is known.
    Out.resize(TableAt + size_t(Count) * sizeof(vrn_section), 0);

    std::vector<vrn_section> Table(static_cast<size_t>(Count));
    for (int32_t i = 0; i < Count; ++i) {
        W.AlignTo(Alignment);
        vrn_section& R = Table[size_t(i)];
        const tree_copy_section& S = Copier.Sections[size_t(i)];
        R.Compression = Kinds[size_t(i)];
        // DataOffset is an absolute file position; DataSize is the stored, possibly compressed
        // size and ExpandedSize the flat size.
        R.DataOffset = uint32_t(Out.size());
        R.DataSize = uint32_t(Stored[size_t(i)].size());
        R.ExpandedSize = uint32_t(S.Flat.size());
        // For 64-bit pointers with SectionAlignment 4, Alignment becomes 8.
        R.Alignment = std::max<uint32_t>(Options.SectionAlignment, uint32_t(Options.PointerBits / 8));
        R.First16Bit = S.First16Bit;
        R.First8Bit = S.First8Bit;
        Out.insert(Out.end(), Stored[size_t(i)].begin(), Stored[size_t(i)].end());
    }
    // Pointer fixups for all sections follow all section data, three words each: source offset,
    // target section and target offset.
    for (int32_t i = 0; i < Count; ++i) {
        W.AlignTo(Alignment);
        const tree_copy_section& S = Copier.Sections[size_t(i)];
        Table[size_t(i)].PointerFixupArrayOffset = uint32_t(Out.size());
        Table[size_t(i)].PointerFixupCount = uint32_t(S.Fixups.size());
        for (const vrn_pointer_fixup& F : S.Fixups) {
            W.Word(F.FromOffset);
            W.Word(F.To.SectionIndex);
            W.Word(F.To.Offset);
        }
    }
    // Marshalling fixups come last, four words each.
    for (int32_t i = 0; i < Count; ++i) {
        W.AlignTo(Alignment);
        const tree_copy_section& S = Copier.Sections[size_t(i)];
        Table[size_t(i)].MarshallFixupArrayOffset = uint32_t(Out.size());
        Table[size_t(i)].MarshallFixupCount = uint32_t(S.Marshalls.size());
        for (const vrn_mixed_marshalling_fixup& M : S.Marshalls) {
            W.Word(M.Count);
            W.Word(M.Offset);
            W.Word(M.Type.SectionIndex);
            W.Word(M.Type.Offset);
        }
    }
    // The table is written word by word so each field is byte-swapped like the rest; vrn_section
    // is treated as a run of 32-bit words.
    for (int32_t i = 0; i < Count; ++i) {
        const uint32_t* Words = reinterpret_cast<const uint32_t*>(&Table[size_t(i)]);
        for (size_t k = 0; k < sizeof(vrn_section) / 4; ++k)
            W.PutWord(TableAt + size_t(i) * sizeof(vrn_section) + 4 * k, Words[k]);
    }
    // File size and CRC (section table as stored, then everything after the header).
    if (HeaderBytes >= 8) W.PutWord(HeaderAt + 4, uint32_t(Out.size()));
    // The CRC covers the section table and everything from HeaderSize to the end, skipping the
    // magic and header words, so patching the CRC word afterwards does not change it.
    uint32_t CRC = AddToCRC32(BeginCRC32(), size_t(Count) * sizeof(vrn_section), Out.data() + TableAt);
    CRC = EndCRC32(AddToCRC32(CRC, Out.size() - HeaderSize, Out.data() + HeaderSize));
    if (HeaderBytes >= 12) W.PutWord(HeaderAt + 8, CRC);
    return true;
}

// Writes in binary mode; success needs every byte written and fclose to succeed.
bool WriteBytes(const std::string& Path, const std::vector<uint8_t>& Bytes) {
    FILE* F = std::fopen(Path.c_str(), "wb");
    if (!F) return false;
    const bool Ok = std::fwrite(Bytes.data(), 1, Bytes.size(), F) == Bytes.size();
    return std::fclose(F) == 0 && Ok;
}

// The file is only opened once serialising has succeeded.
bool WriteTreeToFile(const data_type_definition* RootType, const void* Root, const writer_options& Options,
                     const std::string& Path, std::string* Error) {
    std::vector<uint8_t> Bytes;
    if (!WriteTree(RootType, Root, Options, Bytes, Error)) return false;
    if (!WriteBytes(Path, Bytes)) return Fail(Error, "cannot write " + Path);
    return true;
}

} // namespace varrow_writer
