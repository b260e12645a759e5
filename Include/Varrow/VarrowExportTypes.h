// Names shared by the exported interface: the opaque run-time objects of the animation runtime
// and the 32-bit flag type (values 0 or 1).
#pragma once
#include <cstdint>

namespace varrow {
// Opaque run-time objects of the animation runtime.
struct model_instance;
struct control;
struct local_pose;
struct world_pose;
struct mesh_binding;
struct mesh_deformer;
struct track_mask;
} // namespace varrow

typedef varrow::model_instance varrow_model_instance;
typedef varrow::control varrow_control;
typedef varrow::local_pose varrow_local_pose;
typedef varrow::world_pose varrow_world_pose;
typedef varrow::mesh_binding varrow_mesh_binding;
typedef varrow::mesh_deformer varrow_mesh_deformer;
typedef varrow::track_mask varrow_track_mask;
typedef int32_t varrow_bool32;
