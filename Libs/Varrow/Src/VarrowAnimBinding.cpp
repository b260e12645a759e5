// Animation bindings and the global cache that shares them.
#include "VarrowAnimBinding.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "VarrowAnimKit.h"
#include "VarrowCurveFormats.h"
#include "VarrowPose.h"

namespace varrow {

float GetTrackMaskBoneWeight(const track_mask& Mask, int32_t BoneIndex)
{
    // An index outside the mask, or a mask without a weight array, gets DefaultWeight.
    if (BoneIndex >= 0 && BoneIndex < Mask.BoneCount && Mask.BoneWeights) return Mask.BoneWeights[BoneIndex];
    return Mask.DefaultWeight;
}

namespace {

// Every live binding sits in the AVL tree under Root, ordered by CompareKeys; bindings with no
// users are also on a doubly linked list from FirstUnused to LastUnused. CountMax is the count
// that FreeOverflow trims down to, and Status holds the counters read by
// GetAnimationBindingCacheStatus.
struct binding_cache {
    animation_binding* Root = nullptr;
    animation_binding* FirstUnused = nullptr;
    animation_binding* LastUnused = nullptr;
    int32_t CountMax = 0;
    animation_binding_cache_status Status{};
};

binding_cache Cache;

std::recursive_mutex& CacheLock()
{
    // The lock is recursive so that locked functions can call others that lock, as
    // FlushAllBindingsForAnimation does with GetFirstBindingForAnimation and
    // RemapAllAnimationBindingPointers does with RemapAnimationBindingPointers. The function-local
    // static is built on first use.
    static std::recursive_mutex Lock;
    return Lock;
}

// ---- key order

int CompareAddresses(const void* a, const void* b)
{
    uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int CompareStrings(const char* a, const char* b)
{
    // Compares byte by byte as unsigned char; a null string sorts before any non-null one, and two
    // nulls are equal. For "ab" and "abc" the loop stops at the terminator against 'c' and returns
    // -1.
    if (!a || !b) return a ? 1 : (b ? -1 : 0);
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    while (*x && *x == *y) ++x, ++y;
    return *x < *y ? -1 : (*x > *y ? 1 : 0);
}

int CompareKeys(const animation_binding_identifier& a, const animation_binding_identifier& b)
{
    // Animation is compared first, so all bindings of one animation form one contiguous run in
    // tree order, which the per-animation walks rely on. Pointers compare by address and patterns
    // by content.
    if (int d = CompareAddresses(a.Animation, b.Animation)) return d;
    if (a.SourceTrackGroupIndex != b.SourceTrackGroupIndex)
        return a.SourceTrackGroupIndex < b.SourceTrackGroupIndex ? -1 : 1;
    if (int d = CompareAddresses(a.OnModel, b.OnModel)) return d;
    if (int d = CompareAddresses(a.FromBasis, b.FromBasis)) return d;
    if (int d = CompareAddresses(a.ToBasis, b.ToBasis)) return d;
    if (int d = CompareStrings(a.TrackPattern, b.TrackPattern)) return d;
    if (int d = CompareStrings(a.BonePattern, b.BonePattern)) return d;
    return CompareAddresses(a.TrackMapping, b.TrackMapping);
}

// ---- AVL tree over the key order

inline int32_t HeightOf(animation_binding* n)
{
    return n ? n->Height : 0;
}
inline void Update(animation_binding* n)
{
    int32_t l = HeightOf(n->Left), r = HeightOf(n->Right);
    n->Height = 1 + (l > r ? l : r);
}
animation_binding* RotateRight(animation_binding* n)
{
    animation_binding* l = n->Left;
    n->Left = l->Right;
    l->Right = n;
    Update(n);
    Update(l);
    return l;
}
animation_binding* RotateLeft(animation_binding* n)
{
    animation_binding* r = n->Right;
    n->Right = r->Left;
    r->Left = n;
    Update(n);
    Update(r);
    return r;
}
animation_binding* Rebalance(animation_binding* n)
{
    // Heights that differ by more than one are fixed with one rotation, or with two when the heavy
    // child leans the other way; for example, a left child that is taller on its right is first
    // rotated left.
    Update(n);
    int32_t Balance = HeightOf(n->Left) - HeightOf(n->Right);
    if (Balance > 1) {
        if (HeightOf(n->Left->Left) < HeightOf(n->Left->Right)) n->Left = RotateLeft(n->Left);
        return RotateRight(n);
    }
    if (Balance < -1) {
        if (HeightOf(n->Right->Right) < HeightOf(n->Right->Left)) n->Right = RotateRight(n->Right);
        return RotateLeft(n);
    }
    return n;
}
animation_binding* Insert(animation_binding* n, animation_binding* x)
{
    // Keys equal to a node's key go to its right. The function returns the new subtree root.
    if (!n) {
        x->Left = x->Right = nullptr;
        x->Height = 1;
        return x;
    }
    if (CompareKeys(x->ID, n->ID) < 0)
        n->Left = Insert(n->Left, x);
    else
        n->Right = Insert(n->Right, x);
    return Rebalance(n);
}
animation_binding* RemoveLargest(animation_binding* n, animation_binding*& Largest)
{
    // Detaches the rightmost node of the subtree into Largest and returns what is left, rebalanced
    // on the way up.
    if (!n->Right) {
        Largest = n;
        return n->Left;
    }
    n->Right = RemoveLargest(n->Right, Largest);
    return Rebalance(n);
}
// Finds the node by pointer identity and uses the key only to steer. A node with two children is
// replaced by its in-order predecessor, which takes over both subtrees. Returns the new subtree
// root; a binding that is not in the tree leaves the tree unchanged.
animation_binding* Remove(animation_binding* n, animation_binding* x)
{
    if (!n) return nullptr;
    if (n == x) {
        if (!n->Left) return n->Right;
        if (!n->Right) return n->Left;
        animation_binding* Predecessor = nullptr;
        animation_binding* Left = RemoveLargest(n->Left, Predecessor);
        Predecessor->Left = Left;
        Predecessor->Right = n->Right;
        return Rebalance(Predecessor);
    }
    int d = CompareKeys(x->ID, n->ID);
    if (d < 0)
        n->Left = Remove(n->Left, x);
    else if (d > 0)
        n->Right = Remove(n->Right, x);
    else {
        // Equal keys go right on insertion, but search both sides to be safe.
        animation_binding* Before = n->Right;
        n->Right = Remove(n->Right, x);
        if (n->Right == Before) n->Left = Remove(n->Left, x);
    }
    return Rebalance(n);
}
animation_binding* Find(const animation_binding_identifier& Key)
{
    // Returns the first node met with an equal key; with duplicate keys it can be any of them.
    animation_binding* n = Cache.Root;
    while (n) {
        int d = CompareKeys(Key, n->ID);
        if (d == 0) return n;
        n = d < 0 ? n->Left : n->Right;
    }
    return nullptr;
}
// Smallest node whose key is greater than the given binding's (successor by search from the root).
animation_binding* Successor(animation_binding* x)
{
    if (x->Right) {
        animation_binding* n = x->Right;
        while (n->Left) n = n->Left;
        return n;
    }
    // Without a right subtree, the successor is the last node on the path from the root to x where
    // the search went left; null means x is the largest.
    animation_binding* Best = nullptr;
    for (animation_binding* n = Cache.Root; n && n != x;) {
        if (CompareKeys(x->ID, n->ID) < 0) {
            Best = n;
            n = n->Left;
        } else {
            n = n->Right;
        }
    }
    return Best;
}

// ---- unused list

void AppendUnused(animation_binding* b)
{
    // Newly unused bindings join the tail of the list.
    b->NextUnused = nullptr;
    b->PrevUnused = Cache.LastUnused;
    if (Cache.LastUnused)
        Cache.LastUnused->NextUnused = b;
    else
        Cache.FirstUnused = b;
    Cache.LastUnused = b;
}
void RemoveUnused(animation_binding* b)
{
    // A binding that is not on the list is handled too: only the neighbours it has are touched,
    // and the ends change only when they point at it.
    if (b->PrevUnused)
        b->PrevUnused->NextUnused = b->NextUnused;
    else if (Cache.FirstUnused == b)
        Cache.FirstUnused = b->NextUnused;
    if (b->NextUnused)
        b->NextUnused->PrevUnused = b->PrevUnused;
    else if (Cache.LastUnused == b)
        Cache.LastUnused = b->PrevUnused;
    b->PrevUnused = b->NextUnused = nullptr;
}

void FreeBinding(animation_binding* b)
{
    // The binding and all its arrays are one allocation, so one free releases them once the
    // binding has left the tree and the list.
    Cache.Root = Remove(Cache.Root, b);
    RemoveUnused(b);
    ReleaseRetargeter(b->Retargeter);
    VarrowAnimFree(b);
    ++Cache.Status.DestroyedCount;
    --Cache.Status.CurrentBindingCount;
}

void FreeOverflow()
{
    // Frees from the tail, the most recently unused binding first, until the count fits CountMax
    // or no unused binding is left. Bindings in use are never freed here, so the count can stay
    // above CountMax. With CountMax at its initial 0, every binding is freed as soon as its last
    // user releases it.
    while (Cache.Status.CurrentBindingCount > Cache.CountMax && Cache.LastUnused) {
        ++Cache.Status.OverflowFreedCount;
        FreeBinding(Cache.LastUnused);
    }
}

void TakeUse(animation_binding* b)
{
    // The first user takes the binding off the unused list; later users only raise UsedBy.
    if (b->UsedBy == 0) {
        ++Cache.Status.UsedBindingCount;
        RemoveUnused(b);
    }
    ++b->UsedBy;
}

const track_group* TrackGroupOf(const animation_binding_identifier& ID)
{
    const animation* a = ID.Animation;
    // Null for a missing animation, a missing group array, or an index outside 0 to
    // TrackGroupCount-1.
    if (!a || ID.SourceTrackGroupIndex < 0 || ID.SourceTrackGroupIndex >= a->TrackGroupCount || !a->TrackGroups)
        return nullptr;
    return a->TrackGroups[ID.SourceTrackGroupIndex];
}

inline bool IsPlainWildcard(const char* p)
{
    // A null pattern counts the same as "*".
    return !p || std::strcmp(p, "*") == 0;
}

inline float Dot4(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

int32_t QuaternionModeFor(const transform_track& Track, const transform& Rest)
{
    // Bit 0 of the track's Flags forces QuaternionModeNearSum. Otherwise, first and last
    // orientation knots with a negative dot product give QuaternionModeNearRest, and a first knot
    // pointing away from the rest orientation gives QuaternionModeNegate. An unsound or identity
    // curve leaves both knots at (0,0,0,1), so only the sign of the rest orientation's w matters;
    // for example, a rest w of -0.5 gives QuaternionModeNegate.
    if (Track.Flags & 1) return QuaternionModeNearSum;
    float First[4] = {0, 0, 0, 1}, Last[4] = {0, 0, 0, 1};
    const curve2& c = Track.OrientationCurve;
    if (CurveIsSound(c, 4) && !CurveIsIdentity(c)) {
        int Count = CurveGetKnotCount(c);
        CurveExtractKnotValue(c, 0, First, CurveIdentityOrientation);
        CurveExtractKnotValue(c, Count > 0 ? Count - 1 : 0, Last, CurveIdentityOrientation);
    }
    if (Dot4(First, Last) < 0) return QuaternionModeNearRest;
    if (Dot4(Rest.Orientation, First) < 0) return QuaternionModeNegate;
    return QuaternionModeDirect;
}

} // namespace

void MakeDefaultAnimationBindingID(animation_binding_identifier& ID, const animation* Animation,
                                   int32_t TrackGroupIndex)
{
    // With both patterns "*" and no mapping, acquisition matches tracks to bones by name. OnModel
    // is left null here and must be set before acquiring, because AcquireAnimationBindingFromID
    // returns null when there is no model skeleton.
    ID.Animation = Animation;
    ID.SourceTrackGroupIndex = TrackGroupIndex;
    ID.TrackPattern = "*";
    ID.BonePattern = "*";
    ID.TrackMapping = nullptr;
    ID.OnModel = nullptr;
    ID.FromBasis = nullptr;
    ID.ToBasis = nullptr;
}

namespace {
// Float knots whose bit patterns never descend: the order the knot search compares in.
bool KnotsAscend(const curve2& Curve)
{
    // Only the DaK32fC32f format with 2 to 65535 knots qualifies, and the knots' raw bits are
    // compared as unsigned integers. For non-negative floats this order equals numeric order: 0.0,
    // 0.5 and 1.0 have the bits 0, 0x3F000000 and 0x3F800000.
    const curve_data_da_k32f_c32f* r = CurveGetContentsOfDaK32fC32f(Curve);
    if (!r || r->KnotCount < 2 || r->KnotCount > 65535 || !r->Knots) return false;
    uint32_t Previous = 0;
    for (int32_t i = 0; i < r->KnotCount; ++i) {
        uint32_t Bits;
        std::memcpy(&Bits, &r->Knots[i], 4);
        if (Bits < Previous) return false;
        Previous = Bits;
    }
    return true;
}
} // namespace

void ComputeTrackFlags(bound_transform_track& Track, const transform_track* SourceTrack)
{
    // TrackFlags packs two bits per part: position in bits 0-1, orientation in 2-3 and scale-shear
    // in 4-5. AscendingKnots uses bit 0 for position and bit 1 for orientation, plus SameKnotsBit
    // and PairBit. LODTransform is the track sampled at time 0. Without a source track all flags
    // are zero and LODTransform is the identity.
    Track.TrackFlags = 0;
    Track.AscendingKnots = 0;
    Track.KnotHint[0] = Track.KnotHint[1] = 0;
    if (!SourceTrack) {
        MakeIdentity(Track.LODTransform);
        return;
    }
    const curve2* Curves[3] = {&SourceTrack->PositionCurve, &SourceTrack->OrientationCurve,
                               &SourceTrack->ScaleShearCurve};
    const int Dimensions[3] = {3, 4, 9};
    for (int Part = 0; Part < 3; ++Part) {
        const curve2& c = *Curves[Part];
        int Kind;
        if (!CurveIsSound(c, Dimensions[Part]) || CurveIsIdentity(c))
            Kind = TrackIdentity; // a curve that cannot be read as this value is left out
        else if (CurveIsConstantNotIdentity(c))
            Kind = TrackConstant;
        else if (CurveIsKeyframed(c))
            Kind = TrackKeyframed;
        else
            Kind = TrackAnimated;
        Track.TrackFlags = uint8_t(Track.TrackFlags | (Kind << (2 * Part)));
        // Scale-shear is never checked; only animated position and orientation curves are tested
        // for ascending knots.
        if (Kind == TrackAnimated && Part < 2 && KnotsAscend(c))
            Track.AscendingKnots = uint8_t(Track.AscendingKnots | (1 << Part));
    }
    // Both curves passed KnotsAscend, so both have DaK32fC32f contents here. When they share the
    // same knot values and neither degree exceeds MaxBSplineDegree, their controls are recorded in
    // Pair so that both can be sampled together in a block.
    if ((Track.AscendingKnots & 3) == 3) {
        const curve_data_da_k32f_c32f* p = CurveGetContentsOfDaK32fC32f(SourceTrack->PositionCurve);
        const curve_data_da_k32f_c32f* o = CurveGetContentsOfDaK32fC32f(SourceTrack->OrientationCurve);
        if (p->KnotCount == o->KnotCount &&
            (p->Knots == o->Knots || std::memcmp(p->Knots, o->Knots, sizeof(float) * size_t(p->KnotCount)) == 0)) {
            Track.AscendingKnots = uint8_t(Track.AscendingKnots | SameKnotsBit);
            const uint8_t dp = p->CurveDataHeader.Degree, dq = o->CurveDataHeader.Degree;
            if (dp <= MaxBSplineDegree && dq <= MaxBSplineDegree) {
                Track.Pair = {p->Knots, p->Controls, o->Controls, p->KnotCount, dp, dq};
                Track.AscendingKnots = uint8_t(Track.AscendingKnots | PairBit);
            }
        }
    }
    SampleTrackUUULocalAtTime0(SourceTrack, Track.LODTransform);
}

namespace {
bool SameBlockKind(const track_block& Block, const plain_pair& p)
{
    // Tracks share a block only when knot count, degrees and knot values all match; equal knot
    // pointers skip the memcmp.
    return Block.KnotCount == p.KnotCount && Block.PositionDegree == p.PositionDegree &&
           Block.OrientationDegree == p.OrientationDegree &&
           (Block.Knots == p.Knots || std::memcmp(Block.Knots, p.Knots, sizeof(float) * size_t(p.KnotCount)) == 0);
}

// Puts each of n bound tracks that samples in batches into the first block of its knots and
// degrees with a free lane, or a new block while Capacity blocks and RowCapacity floats of rows
// last (Rows null: rows only counted); the bones of the other tracks go to Others (when given).
// Returns the number of blocks.
int32_t GroupTracks(const bound_transform_track* Tracks, int32_t n, track_block* Blocks, int32_t Capacity,
                    float* Rows, size_t RowCapacity, size_t& RowsUsed, int32_t* Others, int32_t& OtherCount)
{
    int32_t Count = 0;
    RowsUsed = 0;
    OtherCount = 0;
    for (int32_t i = 0; i < n; ++i) {
        const bound_transform_track& t = Tracks[i];
        bool Placed = false;
        if (SamplesInBatches(t)) {
            for (int32_t j = 0; j < Count && !Placed; ++j) {
                track_block& k = Blocks[j];
                // Lanes fill in order, so a block with Bones[3] set has all four lanes taken.
                if (k.Bones[3] >= 0 || !SameBlockKind(k, t.Pair)) continue;
                // Lane 0 is always taken, so the search for a free lane starts at 1.
                int l = 1;
                while (k.Bones[l] >= 0) ++l;
                k.Bones[l] = i;
                Placed = true;
            }
            // A block needs BlockRowFloats floats per knot. For example, six matching tracks fill
            // lanes 0-3 of one block and lanes 0-1 of a second.
            const size_t Size = size_t(t.Pair.KnotCount) * BlockRowFloats;
            if (!Placed && Count < Capacity && RowsUsed + Size <= RowCapacity) {
                track_block& k = Blocks[Count++];
                k.Knots = t.Pair.Knots;
                k.Rows = Rows ? Rows + RowsUsed : nullptr;
                k.KnotCount = t.Pair.KnotCount;
                k.PositionDegree = t.Pair.PositionDegree;
                k.OrientationDegree = t.Pair.OrientationDegree;
                k.KnotHint = 0;
                k.Bones[0] = i;
                k.Bones[1] = k.Bones[2] = k.Bones[3] = -1;
                RowsUsed += Size;
                Placed = true;
            }
        }
        // Tracks not placed in a block, either because they do not sample in batches or because
        // room ran out, are listed in Others.
        if (!Placed && Others) Others[OtherCount++] = i;
    }
    return Count;
}

// Skeletons up to this many bones are bound on the stack first, so the binding's one block can be
// sized for its track blocks.
constexpr int32_t MaxBlockBones = 64;
} // namespace

void BuildTrackBlocks(animation_binding& b)
{
    b.BlockCount = 0;
    b.OtherBoneCount = 0;
    // OtherBones comes with the binding's allocation. The grouping is redone from the tracks, so
    // the arrays need the capacity that a planning pass over the same tracks reported.
    if (!b.OtherBones) return;
    size_t RowsUsed;
    b.BlockCount = GroupTracks(b.TrackBindings, b.TrackBindingCount, b.Blocks, b.BlockCapacity, b.BlockRows,
                               b.BlockRowCapacity, RowsUsed, b.OtherBones, b.OtherBoneCount);
    for (int32_t j = 0; j < b.BlockCount; ++j) {
        const track_block& k = b.Blocks[j];
        const plain_pair* Lanes[4];
        // Unused lanes repeat lane 0's track, so every lane in a row holds real controls.
        for (int l = 0; l < 4; ++l) Lanes[l] = &b.TrackBindings[k.Bones[l] >= 0 ? k.Bones[l] : k.Bones[0]].Pair;
        float* Row = const_cast<float*>(k.Rows);
        for (int32_t r = 0; r < k.KnotCount; ++r, Row += BlockRowFloats)
            for (int l = 0; l < 4; ++l) {
                // Each knot row interleaves the four lanes by component: position component c of
                // lane l goes to 4c+l, and orientation component c goes to 12+4c+l. For lane 2,
                // position y lands at 6 and orientation z at 22.
                for (int c = 0; c < 3; ++c) Row[4 * c + l] = Lanes[l]->PositionControls[3 * r + c];
                for (int c = 0; c < 4; ++c) Row[12 + 4 * c + l] = Lanes[l]->OrientationControls[4 * r + c];
            }
    }
}

bool AreTrackFlagsConsistent(const bound_transform_track& Track)
{
    // Only TrackFlags is compared; the other recomputed fields are ignored.
    if (!Track.SourceTrack) return true;
    bound_transform_track Copy = Track;
    ComputeTrackFlags(Copy, Track.SourceTrack);
    return Copy.TrackFlags == Track.TrackFlags;
}

animation_binding* AcquireAnimationBindingFromID(const animation_binding_identifier& ID)
{
    // Returns a cached binding with an equal ID and one more user, or builds a new one. Null comes
    // back, after the miss is counted, when the ID has no track group, there is no model skeleton,
    // a bone or track count is negative or has no array behind it, or allocation fails. Each use
    // taken here is given back through ReleaseAnimationBinding.
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    ++Cache.Status.IdentifierAcquireCount;
    if (animation_binding* Found = Find(ID)) {
        ++Cache.Status.HitCount;
        TakeUse(Found);
        return Found;
    }
    ++Cache.Status.MissCount;
    const track_group* Group = TrackGroupOf(ID);
    const skeleton* Skeleton = ID.OnModel ? ID.OnModel->Skeleton : nullptr;
    if (!Group || !Skeleton || Skeleton->BoneCount < 0 || (Skeleton->BoneCount > 0 && !Skeleton->Bones)) return nullptr;
    if (Group->TransformTrackCount < 0 || (Group->TransformTrackCount > 0 && !Group->TransformTracks)) return nullptr;
    const int32_t BoneCount = Skeleton->BoneCount;
    // Small skeletons' tracks are bound on the stack, then moved into the binding's block with room
    // for their track blocks; larger ones are bound in place, without blocks.
    bound_transform_track Stack[MaxBlockBones];
    const bool WithBlocks = BoneCount <= MaxBlockBones;
    animation_binding* b = nullptr;
    // Lays out one allocation in this order: the binding, BoneCount bound tracks, BlockCapacity
    // track blocks, BoneCount other-bone indices, then RowCapacity floats of rows, with each start
    // rounded up to 16 bytes; for example, a 20-byte section takes 32. Only the header is zeroed,
    // and the arrays are filled afterwards.
    auto Make = [&](int32_t BlockCapacity, size_t RowCapacity) {
        // One block: the binding, its bound tracks, its track blocks, the other bones, the rows.
        auto Up16 = [](size_t n) { return (n + 15) & ~size_t(15); };
        const size_t Header = Up16(sizeof(animation_binding));
        const size_t BlocksAt = Header + Up16(sizeof(bound_transform_track) * size_t(BoneCount));
        const size_t OthersAt = BlocksAt + Up16(sizeof(track_block) * size_t(BlockCapacity));
        const size_t RowsAt = OthersAt + Up16(sizeof(int32_t) * size_t(BoneCount));
        auto* n = static_cast<animation_binding*>(VarrowAnimAllocate(16, RowsAt + sizeof(float) * RowCapacity));
        if (!n) return n;
        std::memset(static_cast<void*>(n), 0, Header);
        n->ID = ID;
        n->TrackBindingCount = BoneCount;
        char* Base = reinterpret_cast<char*>(n);
        n->TrackBindings = reinterpret_cast<bound_transform_track*>(Base + Header);
        n->BlockCapacity = BlockCapacity;
        n->Blocks = reinterpret_cast<track_block*>(Base + BlocksAt);
        n->OtherBones = reinterpret_cast<int32_t*>(Base + OthersAt);
        n->BlockRowCapacity = RowCapacity;
        n->BlockRows = reinterpret_cast<float*>(Base + RowsAt);
        return n;
    };
    // Large skeletons get an allocation with no room for track blocks, so BuildTrackBlocks puts
    // every track in OtherBones.
    if (!WithBlocks && !(b = Make(0, 0))) return nullptr;
    bound_transform_track* Tracks = WithBlocks ? Stack : b->TrackBindings;

    // Name matching is used only with the default patterns and no mapping. Otherwise the patterns
    // turn a bone name into a track rule through WildCardMatch and FindTrackByRule, or a
    // TrackMapping names a bone index per track, and the last track mapped to a bone wins.
    const bool ByName = IsPlainWildcard(ID.TrackPattern) && IsPlainWildcard(ID.BonePattern) && !ID.TrackMapping;
    bool Keyframed = false;
    for (int32_t i = 0; i < BoneCount; ++i) {
        bound_transform_track& t = Tracks[i];
        std::memset(static_cast<void*>(&t), 0, sizeof(t));
        const bone& Bone = Skeleton->Bones[i];
        int32_t j = -1;
        if (ByName) {
            FindTrackByName(Group, Bone.Name, j);
        } else if (!ID.TrackMapping) {
            char Text[512];
            if (WildCardMatch(Bone.Name, ID.BonePattern, Text, sizeof(Text)))
                FindTrackByRule(Group, Text, ID.TrackPattern, j);
        } else {
            for (int32_t k = 0; k < Group->TransformTrackCount; ++k)
                if (ID.TrackMapping[k] == i) j = k;
        }
        // SourceTrackIndex is 16-bit, so a larger track index is logged and the bone is left
        // unbound.
        if (j > 32767) {
            AnimLog(ErrorLogMessage, "Binding", "%s %lld is out of range for int%d %s", "SourceTrackIndex",
                    (long long)j, 16, "Track.SourceTrackIndex");
            j = -1;
        }
        if (j >= 0) {
            const transform_track& Track = Group->TransformTracks[j];
            t.SourceTrackIndex = int16_t(j);
            // LODError stays infinite unless every sound curve is constant or identity, in which
            // case it becomes 0.
            t.LODError = InfiniteValue();
            t.SourceTrack = &Track;
            ComputeTrackFlags(t, &Track);
            // Curves that fail the check are read as identities and never classified themselves.
            const curve2* Curves[3] = {&Track.PositionCurve, &Track.OrientationCurve, &Track.ScaleShearCurve};
            const int Dimensions[3] = {3, 4, 9};
            bool Sound = true, Constant = true;
            for (int Part = 0; Part < 3; ++Part) {
                if (!CurveIsSound(*Curves[Part], Dimensions[Part])) {
                    Sound = false;
                    continue;
                }
                if (!CurveIsConstantOrIdentity(*Curves[Part])) Constant = false;
                if (CurveIsKeyframed(*Curves[Part])) Keyframed = true;
            }
            if (Constant) t.LODError = 0;
            // The fast samplers read curves directly; a curve left out needs the general one.
            t.Sampler = Sound ? GetTrackSamplerFor(Track) : GetTrackSamplerUUU();
            // Keyframed tracks still blend their orientation the right way round.
            t.QuaternionMode = uint8_t(QuaternionModeFor(Track, Bone.Transform));
        } else {
            // A bone without a track gets the SSS sampler and an identity transform.
            t.SourceTrackIndex = -1;
            t.SourceTrack = nullptr;
            t.QuaternionMode = 0;
            t.LODError = InfiniteValue();
            t.Sampler = GetTrackSamplerSSS();
            t.TrackFlags = 0;
            MakeIdentity(t.LODTransform);
        }
    }
    if (WithBlocks) {
        track_block Plan[MaxBlockBones];
        size_t Rows;
        int32_t Others;
        // A planning pass with no rows and unlimited room sizes the allocation to exactly the
        // blocks and floats needed. BuildTrackBlocks later repeats the same grouping on the same
        // tracks, so those sizes fit.
        const int32_t Blocks = GroupTracks(Tracks, BoneCount, Plan, MaxBlockBones, nullptr, ~size_t(0), Rows, nullptr,
                                           Others);
        if (!(b = Make(Blocks, Rows))) return nullptr;
        std::memcpy(static_cast<void*>(b->TrackBindings), Tracks, sizeof(bound_transform_track) * size_t(BoneCount));
    }
    BuildTrackBlocks(*b);
    if (Keyframed)
        AnimLog(WarningLogMessage, "Binding",
                "The track group \"%s\" has keyframed animation tracks, which are meant for preprocessing only.  "
                "They will be ignored during playback.",
                Group->Name ? Group->Name : "");
    // Differing bases need a retargeter. If none can be acquired, the failure is logged and the
    // binding is still returned.
    if (ID.FromBasis != ID.ToBasis) {
        b->Retargeter = AcquireRetargeter(ID.FromBasis, ID.ToBasis);
        if (!b->Retargeter)
            AnimLog(WarningLogMessage, "Binding", "Out of memory for rebasing track group \"%s\".",
                    Group->Name ? Group->Name : "");
    }
    ++Cache.Status.CreatedCount;
    ++Cache.Status.CurrentBindingCount;
    // The new binding goes onto the unused list and straight off again through TakeUse, which
    // keeps the counters in step. FreeOverflow may then free other unused bindings, but not this
    // one.
    Cache.Root = Insert(Cache.Root, b);
    AppendUnused(b);
    TakeUse(b);
    FreeOverflow();
    return b;
}

animation_binding* AcquireAnimationBinding(animation_binding* b)
{
    // A hit is counted even for null; a non-null binding just gains a user.
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    ++Cache.Status.DirectAcquireCount;
    ++Cache.Status.HitCount;
    if (!b) return nullptr;
    TakeUse(b);
    return b;
}

void ReleaseAnimationBinding(animation_binding* b)
{
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    ++Cache.Status.ReleaseCount;
    // Null or an already unused binding is ignored. When the last user leaves, the binding goes to
    // the tail of the unused list and may be freed at once by FreeOverflow.
    if (!b || b->UsedBy <= 0) return;
    if (--b->UsedBy > 0) return;
    --Cache.Status.UsedBindingCount;
    AppendUnused(b);
    FreeOverflow();
}

int32_t GetMaximumAnimationBindingCount()
{
    // These two functions read and write CountMax without the lock; lowering it frees nothing
    // until the next creation or release runs FreeOverflow.
    return Cache.CountMax;
}
void SetMaximumAnimationBindingCount(int32_t Count)
{
    Cache.CountMax = Count;
}

void FlushAnimationBinding(animation_binding* b)
{
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    if (!b) return;
    // A binding still in use is only logged, never freed.
    if (b->UsedBy > 0) {
        const char* Name = b->ID.Animation && b->ID.Animation->Name ? b->ID.Animation->Name : "";
        AnimLog(ErrorLogMessage, "Binding", "FlushAnimationBinding() tried to flush an animation still in use (%s)",
                Name);
        return;
    }
    FreeBinding(b);
}

void FlushAllUnusedAnimationBindings()
{
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    ++Cache.Status.FlushAllCount;
    for (animation_binding* b = Cache.FirstUnused; b;) {
        // Next is read first because FreeBinding clears the links.
        animation_binding* Next = b->NextUnused;
        if (b->UsedBy == 0) {
            ++Cache.Status.FlushAllFreedCount;
            FreeBinding(b);
        }
        b = Next;
    }
}

animation_binding* GetFirstAnimationBinding()
{
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    // The leftmost node holds the smallest key.
    animation_binding* n = Cache.Root;
    while (n && n->Left) n = n->Left;
    return n;
}

animation_binding* GetNextAnimationBinding(animation_binding* b)
{
    if (!b) return nullptr;
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    return Successor(b);
}

animation_binding* GetFirstBindingForAnimation(const animation* Animation)
{
    // Keeps the latest node with this Animation and moves left on a match, so the result is the
    // first binding of that animation in key order, or null.
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    animation_binding* Best = nullptr;
    for (animation_binding* n = Cache.Root; n;) {
        int d = CompareAddresses(Animation, n->ID.Animation);
        if (d <= 0) {
            if (d == 0) Best = n;
            n = n->Left;
        } else {
            n = n->Right;
        }
    }
    return Best;
}

animation_binding* GetNextBindingForAnimation(const animation* Animation, animation_binding* b)
{
    animation_binding* n = GetNextAnimationBinding(b);
    // Stops at the end of the animation's run in key order.
    return (n && n->ID.Animation == Animation) ? n : nullptr;
}

void FlushAllBindingsForAnimation(const animation* Animation)
{
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    // The loop stops at the first binding still in use, leaving that binding and the ones after it
    // in the cache.
    while (animation_binding* b = GetFirstBindingForAnimation(Animation)) {
        if (b->UsedBy > 0) {
            AnimLog(ErrorLogMessage, "Binding",
                    "FlushAllBindingsForAnimation() tried to flush an animation still in use (%s)",
                    Animation && Animation->Name ? Animation->Name : "");
            return;
        }
        FreeBinding(b);
    }
}

animation_binding* GetFirstUnusedAnimationBinding()
{
    // Reads the list without the lock.
    return Cache.FirstUnused;
}
animation_binding* GetNextUnusedAnimationBinding(animation_binding* b)
{
    return b ? b->NextUnused : nullptr;
}

bool IsAnimationUsed(const animation* Animation)
{
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    for (animation_binding* b = GetFirstBindingForAnimation(Animation); b; b = GetNextBindingForAnimation(Animation, b))
        if (b->UsedBy > 0) return true;
    return false;
}

// The binding leaves the tree before its key changes and re-enters afterwards, since Animation is
// the first key field and the tree order would break otherwise. Tracks keep their indices, and a
// track the new group lacks becomes unbound. Track blocks are rebuilt within the existing
// capacity.
void RemapAnimationBindingPointers(animation_binding& b, const animation* NewAnimation)
{
    if (!NewAnimation) {
        AnimLog(ErrorLogMessage, "Binding", "%s is not allowed to be NULL", "NewAnimationPointer");
        return;
    }
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    Cache.Root = Remove(Cache.Root, &b);
    b.ID.Animation = NewAnimation;
    const track_group* Group = TrackGroupOf(b.ID);
    for (int32_t i = 0; i < b.TrackBindingCount; ++i) {
        bound_transform_track& t = b.TrackBindings[i];
        // Tracks that are already unbound stay as they are.
        if (t.SourceTrackIndex == -1) continue;
        if (!Group || t.SourceTrackIndex >= Group->TransformTrackCount) {
            t.SourceTrackIndex = -1; // the new animation has no such track
            t.SourceTrack = nullptr;
            t.Sampler = GetTrackSamplerSSS();
            ComputeTrackFlags(t, nullptr);
            continue;
        }
        t.SourceTrack = &Group->TransformTracks[t.SourceTrackIndex];
        ComputeTrackFlags(t, t.SourceTrack);
    }
    BuildTrackBlocks(b);
    Cache.Root = Insert(Cache.Root, &b);
}

void RemapAllAnimationBindingPointers(const animation* OldAnimation, const animation* NewAnimation)
{
    if (!NewAnimation || OldAnimation == NewAnimation) return;
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    // Each remap moves a binding out of OldAnimation's run, so the loop ends when none are left.
    while (animation_binding* b = GetFirstBindingForAnimation(OldAnimation))
        RemapAnimationBindingPointers(*b, NewAnimation);
}

namespace {
// SampleTrackUUULocalAtTime0 with the curve kinds the binding found: a curve that failed its
// check there is an identity in TrackFlags, so a clip start checks no curve again.
void SampleBoundTrackAtTime0(const bound_transform_track& t, transform& Result)
{
    MakeIdentity(Result);
    const transform_track* Track = t.SourceTrack;
    if (!Track) return;
    const curve2* Curves[3] = {&Track->PositionCurve, &Track->OrientationCurve, &Track->ScaleShearCurve};
    float* Parts[3] = {Result.Position, Result.Orientation, ScaleShearOf(Result)};
    const float* Identities[3] = {CurveIdentityPosition, CurveIdentityOrientation, CurveIdentityScaleShear};
    const uint32_t Flags[3] = {PositionFlag, OrientationFlag, ScaleShearFlag};
    for (int Part = 0; Part < 3; ++Part) {
        // Parts classed as identity at binding time stay identity without reading the curve.
        if (((t.TrackFlags >> (2 * Part)) & 3) == TrackIdentity) continue;
        Result.Flags |= Flags[Part];
        CurveExtractKnotValue(*Curves[Part], 0, Parts[Part], Identities[Part]);
    }
    // The orientation from knot 0 is scaled to unit length; an identity orientation already has
    // length 1.
    float* q = Result.Orientation;
    const float L = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    const float Inverse = float(1.0 / std::sqrt(double(L)));
    for (int i = 0; i < 4; ++i) q[i] *= Inverse;
}
} // namespace

void CopyLODErrorValuesFromAnimation(animation_binding& b, float Scale)
{
    const track_group* Group = TrackGroupOf(b.ID);
    if (!Group || Group->TransformLODErrorCount < 1 || !Group->TransformLODErrors) return;
    // Each bound track whose index lies within the group's LOD error table gets that error times
    // Scale and a fresh time-0 transform; other tracks keep their values.
    for (int32_t i = 0; i < b.TrackBindingCount; ++i) {
        bound_transform_track& t = b.TrackBindings[i];
        if (t.SourceTrackIndex < 0 || t.SourceTrackIndex >= Group->TransformLODErrorCount) continue;
        t.LODError = Group->TransformLODErrors[t.SourceTrackIndex] * Scale;
        SampleBoundTrackAtTime0(t, t.LODTransform);
    }
}

void GetAnimationBindingCacheStatus(animation_binding_cache_status& Status)
{
    // The status is copied under the lock.
    std::lock_guard<std::recursive_mutex> Guard(CacheLock());
    Status = Cache.Status;
}

} // namespace varrow
