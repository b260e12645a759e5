// Track sampling, track lookups and animation bindings with their cache.
#pragma once

#include <cstdint>

#include "VarrowAnimBase.h"
#include "VarrowBSpline.h"

namespace varrow {

struct sample_context {
    float LocalClock;
    float LocalDuration;
    uint8_t UnderflowLoop;
    uint8_t OverflowLoop;
    int32_t FrameIndex;
};

struct bound_transform_track;

// Builds a bone's world matrix from its parent's by sampling a track.
typedef void track_sampler(const sample_context& Context, const transform_track* SourceTrack,
                           const bound_transform_track& Track, const transform& RestTransform,
                           const float* ParentMatrix, float* ResultMatrix);

enum curve_kind_bits { TrackIdentity = 0, TrackConstant = 1, TrackKeyframed = 2, TrackAnimated = 3 };
constexpr uint8_t SameKnotsBit = 4;
constexpr uint8_t PairBit = 8;

struct bound_transform_track {
    int16_t SourceTrackIndex;
    uint8_t QuaternionMode;
    uint8_t TrackFlags;     // bits 0-1 position, 2-3 orientation, 4-5 scale-shear
    uint8_t AscendingKnots; // bit 0 position, 1 orientation: float knots in the knot search's order;
                            // SameKnotsBit: both, and their knots the same values;
                            // PairBit: SameKnotsBit, degrees 0 to 3, and Pair holds them
    // Where the last sample of each of those curves found its knot; read and written relaxed, as
    // bindings are shared between instances that may sample on other threads.
    mutable uint16_t KnotHint[2];
    plain_pair Pair;
    const transform_track* SourceTrack;
    track_sampler* Sampler;
    float LODError;
    transform LODTransform;
};

// Sampling
void SetContextFrameIndex(sample_context& Context, float Clock, float Duration, float TimeStep);
void SampleTrackUUULocal(const sample_context& Context, const transform_track* SourceTrack,
                         const bound_transform_track& Track, transform& Result);
// SampleTrackUUULocal, except that a quaternion the plain-curve path would normalise may be left
// for the caller (NormalizeQuaternionLength), as *Unnormalised then says.
void SampleTrackUUULocalDeferred(const sample_context& Context, const transform_track* SourceTrack,
                                 const bound_transform_track& Track, transform& Result, bool* Unnormalised);
// Whether a track's own curves are sampled four tracks at a time (SamplePlainPairs): animated position
// and orientation curves that make a plain pair, and an identity scale-shear.
inline bool SamplesInBatches(const bound_transform_track& Track)
{
    return (Track.AscendingKnots & PairBit) && Track.TrackFlags == (TrackAnimated | TrackAnimated << 2);
}
void SampleTrackUUULocalAtTime0(const transform_track* SourceTrack, transform& Result);
void SampleTrackPOLocal(const sample_context& Context, const transform_track* SourceTrack,
                        const bound_transform_track& Track, float* ResultPosition, float* ResultOrientation);
track_sampler* GetTrackSamplerFor(const transform_track& Track);
track_sampler* GetTrackSamplerUUU();
track_sampler* GetTrackSamplerSSS();
track_sampler* GetTrackSamplerIII();
track_sampler* GetTrackSamplerIIU();
track_sampler SampleTrackIII, SampleTrackCII, SampleTrackCCI, SampleTrackCAI, SampleTrackAII, SampleTrackACI,
    SampleTrackAAI, SampleTrackUUU, SampleTrackSSS, SampleTrackIIU, SampleTrackUUUAtTime0;
void SampleTrackUUUBlendWithTime0(const sample_context& Context, const transform_track* SourceTrack,
                                  const bound_transform_track& Track, const transform& RestTransform,
                                  const float* ParentMatrix, float* ResultMatrix, float BlendAmount);
int CurveKnotCharacter(const curve2& Curve);

// Tracks and track groups
bool FindTrackByName(const track_group* TrackGroup, const char* TrackName, int32_t& TrackIndex);
bool FindTrackByRule(const track_group* TrackGroup, const char* ProcessedTrackName, const char* TrackPattern,
                     int32_t& TrackIndex);
bool FindVectorTrackByName(const track_group* TrackGroup, const char* TrackName, int32_t& VectorTrackIndex);
bool FindVectorTrackByRule(const track_group* TrackGroup, const char* ProcessedTrackName, const char* TrackPattern,
                           int32_t& VectorTrackIndex);
void GetTrackGroupFlags(const track_group& TrackGroup, uint32_t& Flags, uint32_t& VDADOFs);
void SetTrackGroupFlags(track_group& TrackGroup, uint32_t Flags, uint32_t VDADOFs);
bool TransformTrackIsIdentity(const transform_track& Track);
bool TransformTrackIsAnimated(const transform_track& Track);
bool TransformTrackHasKeyframedCurves(const transform_track& Track);
uint32_t VectorTrackKeyForBone(const skeleton& Skeleton, int32_t BoneIndex, const char* TrackName);
void FindSwizzlesFromLinear(const float* Linear3x3, int32_t* Swizzle3, float* Values3);

// Wildcard matching: "?" one character, "*" a run; other characters without ASCII case.  The
// characters the wildcards matched are collected into Out (at most OutSize - 1 of them).
bool WildCardMatch(const char* Name, const char* Pattern, char* Out, int OutSize);

uint32_t Crc32(uint32_t Crc, const void* Bytes, size_t Count);

} // namespace varrow
