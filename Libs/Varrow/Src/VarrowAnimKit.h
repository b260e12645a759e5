// Root motion of periodic loops, basis conversion of bound tracks, mirroring, and the local-pose
// and skeleton layouts of the runtime.
#pragma once

#include <cstdint>

#include "Varrow/VarrowKit.h"
#include "VarrowAnimBinding.h"
#include "VarrowPose.h"

namespace varrow {

// A periodic loop moves along a helix: Radius about Axis in the plane of BasisX and BasisY, turning
// dAngle radians and rising dZ along Axis per second.  The vector is the displacement after Seconds
// from angle 0; the log is the rotation vector Axis x dAngle x Seconds.
void ComputePeriodicLoopVector(const periodic_loop& Loop, float Seconds, float* Result3);
void ComputePeriodicLoopLog(const periodic_loop& Loop, float Seconds, float* Result3);

// Basis conversion between two models: C = inverse(To placement) x From placement.  A root bone's
// transform becomes C x T x inverse(L), any other bone's L x T x inverse(L), L being C without its
// translation, so every bone's world transform becomes C x World x inverse(L).
struct retargeter {
    transform Conversion;
    transform Linear;
    transform LinearInverse;
};
retargeter* AcquireRetargeter(const model* FromBasis, const model* ToBasis);
void ReleaseRetargeter(void* Retargeter);
void RebaseTransform(const retargeter& Retargeter, bool IsRoot, transform& Transform);

// Mirrored sampling of one played binding (the instance must have its mirror transform cache).
void AccumulateMirroredAnimation(controlled_animation& State, const sample_context& Context, float Weight,
                                 model_instance& Instance, int32_t FirstBone, int32_t BoneCount, local_pose& Pose,
                                 float AllowedError, const int32_t* SparseBoneArray);
void SetTrackGroupMirrorSpecification(controlled_animation_builder& Builder, int32_t TrackGroupIndex,
                                      const mirror_specification* Specification);

extern const data_type_definition LocalPoseTransformType[];
extern const data_type_definition LocalPoseType[];

} // namespace varrow
