// Root motion of model instances.
#pragma once

#include <cstdint>

#include "VarrowAnimBinding.h"

namespace varrow {

// Degrees of freedom for ClipRootMotionVectors: bits 0-2 translation x, y, z; bits 3-5 rotation.
enum root_motion_dofs : uint32_t {
    XTranslation = 0x01,
    YTranslation = 0x02,
    ZTranslation = 0x04,
    XRotation = 0x08,
    YRotation = 0x10,
    ZRotation = 0x20,
    // All six bits are set: every component goes to the Allowed outputs and the Disallowed ones
    // become zero.
    AllDOFs = 0x3F
};

// Quaternions are x y z w. From is inverted by conjugation, so it should be unit length. The
// result is axis times angle for the shorter arc.
void QuaternionDifferenceToAngularVelocity(const float* From, const float* To, float* Result);
void ComputeTotalDeltasFromBinding(const animation_binding* Binding, float* TotalPositionDelta,
                                   float* TotalOrientationDelta);
void AccumulateControlledAnimationMotionVectors(const controlled_animation& State, float Lo, float Hi, float Duration,
                                                float Weight, bool Inverted, const bound_transform_track& Root,
                                                const transform_track& Track, float& TotalWeight, float* Translation,
                                                float* Rotation);
// Per-binding callback. It adds to TotalWeight, Translation and Rotation, and leaves them alone
// when the control's weight, duration or root track rules the binding out.
void AnimationAccumulateLoopTransform(model_control_binding& Binding, float SecondsElapsed, float& TotalWeight,
                                      float* Translation, float* Rotation, bool Inverse);
// Does not clear the sums; GetRootMotionVectors clears and normalises them.
void GetUnnormalizedRootMotionVectors(model_instance& Instance, float SecondsElapsed, float& TotalWeight,
                                      float* Translation, float* Rotation, bool Inverse);
void GetRootMotionVectors(model_instance& Instance, float SecondsElapsed, float* Translation, float* Rotation,
                          bool Inverse);
// Runs GetRootMotionVectors, then ApplyRootMotionVectorsToMatrix.
void UpdateModelMatrix(model_instance& Instance, float SecondsElapsed, const float* ModelMatrix4x4, float* Dest4x4,
                       bool Inverse);
void ApplyRootMotionVectorsToMatrix(const float* ModelMatrix4x4, const float* Translation, const float* Rotation,
                                    float* Dest4x4);
// Changes only bone 0 of Pose; a pose with no bones is left as it is.
void ApplyRootMotionVectorsToLocalPose(local_pose& Pose, const float* Translation, const float* Rotation);
void ClipRootMotionVectors(const float* Translation, const float* Rotation, uint32_t AllowedDOFs,
                           float* AllowedTranslation, float* AllowedRotation, float* DisallowedTranslation,
                           float* DisallowedRotation);

} // namespace varrow
