/*
 * Finds greedy LZ matches. Insert hashes the 3 bytes at a position into a 65536-entry head table
 * and chains the position to the last one with that hash through Previous; Find walks back at most
 * 48 links. Head entries hold Base + position, so one thread reuses its table across finders:
 * entries left by earlier finders fall below the new Base and read as empty.
 */
#include "VarrowQuillMatchFinder.h"

namespace varrow {

namespace {
constexpr uint32_t NoPosition = UINT32_MAX;
constexpr uint32_t HashBits = 16;
constexpr int MaxChain = 48;

QuillMatchFinder::heads& ThreadHeads()
{
    thread_local QuillMatchFinder::heads Heads;
    return Heads;
}
} // namespace

QuillMatchFinder::QuillMatchFinder(const uint8_t* Data, uint32_t Size)
    : Data(Data), Size(Size), Heads(&ThreadHeads()), Previous(new uint32_t[Size == 0 ? 1 : Size])
{
    // A second finder alive on the same thread gets a private table, since the thread's entries
    // still belong to the first one.
    if (Heads->InUse) {
        Own = std::make_unique<heads>();
        Heads = Own.get();
    }
    Heads->InUse = true;
    // Entries from Base on belong to this finder; the table is cleared only when the bases run
    // out (positions stay below 2^31).
    if (Heads->Entries.empty() || Heads->NextBase > UINT32_MAX - Size - 1) {
        // Zero lies below every Base, because bases start at 1, so a cleared table is empty to any
        // finder. For example, Size 100 gives Base 1 and NextBase 102.
        Heads->Entries.assign(size_t(1) << HashBits, 0);
        Heads->NextBase = 1;
    }
    Base = Heads->NextBase;
    Heads->NextBase = Base + Size + 1;
    Head = Heads->Entries.data();
}

QuillMatchFinder::~QuillMatchFinder()
{
    Heads->InUse = false;
}

uint32_t QuillMatchFinder::Hash(uint32_t Position) const
{
    const uint32_t V = Data[Position] | (Data[Position + 1] << 8) | (Data[Position + 2] << 16);
    return (V * 2654435761u) >> (32 - HashBits);
}

void QuillMatchFinder::Insert(uint32_t Position)
{
    if (Position + 2 >= Size) return;
    const uint32_t H = Hash(Position);
    const uint32_t Entry = Head[H];
    Previous[Position] = Entry >= Base ? Entry - Base : NoPosition;
    Head[H] = Base + Position;
}

quill_token QuillMatchFinder::Find(uint32_t Position, uint32_t MaxDistance, uint32_t MaxLength) const
{
    quill_token Best{0, 0};
    if (MaxLength < 3 || MaxDistance == 0 || Position + 2 >= Size) return Best;
    const uint32_t Entry = Head[Hash(Position)];
    uint32_t Candidate = Entry >= Base ? Entry - Base : NoPosition;
    for (int Depth = 0; Candidate != NoPosition && Depth < MaxChain; ++Depth, Candidate = Previous[Candidate]) {
        const uint32_t Distance = Position - Candidate;
        if (Distance > MaxDistance) break;
        // Only a candidate that agrees at index Best.Length can be longer than the best so far, so
        // any other candidate skips the full compare.
        if (Best.Length > 0 && Data[Candidate + Best.Length] != Data[Position + Best.Length]) continue;
        uint32_t Length = 0;
        while (Length < MaxLength && Data[Candidate + Length] == Data[Position + Length]) ++Length;
        if (Length > Best.Length) {
            Best = quill_token{Length, Distance};
            if (Length == MaxLength) break;
        }
    }
    if (Best.Length < 3) Best = quill_token{0, 0};
    return Best;
}

} // namespace varrow
