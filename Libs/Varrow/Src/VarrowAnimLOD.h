// Level-of-detail errors measured for an animation's tracks (a preprocessing tool).
#pragma once

#include "VarrowAnimBinding.h"
#include "VarrowMesh.h"

namespace varrow {

// Kept between CalculateAnimationLODBegin, which takes the animation and a ManualScaler, and
// CalculateAnimationLODCleanup, which takes the builder by pointer while the other calls take it
// by reference.
struct animation_lod_builder {
    animation* Animation;
    bool AllocatedErrorSpace;
    float ManualScaler;
};

animation_lod_builder* CalculateAnimationLODBegin(animation& Animation, float ManualScaler);
void CalculateAnimationLODAddMeshBinding(animation_lod_builder& Builder, const model& Model,
                                         const mesh_binding& MeshBinding, float ManualScaler);
void CalculateAnimationLODEnd(animation_lod_builder& Builder);
void CalculateAnimationLODCleanup(animation_lod_builder* Builder);

} // namespace varrow
