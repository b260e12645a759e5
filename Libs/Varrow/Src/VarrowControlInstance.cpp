// Model instances, model-control bindings and their rings.
#include <cstring>

#include "VarrowControl.h"
#include "VarrowGlobalList.h"
#include "VarrowLog.h"
#include "VarrowPose.h"

namespace varrow {

namespace {

// Self-linking afterwards means a repeated unlink only rewrites the binding's own links, and the
// binding then looks like an empty ring.
void UnlinkControlSide(model_control_binding& b)
{
    b.ControlPrev->ControlNext = b.ControlNext;
    b.ControlNext->ControlPrev = b.ControlPrev;
    b.ControlPrev = b.ControlNext = &b;
}

void UnlinkModelSide(model_control_binding& b)
{
    b.ModelPrev->ModelNext = b.ModelNext;
    b.ModelNext->ModelPrev = b.ModelPrev;
    b.ModelPrev = b.ModelNext = &b;
}

// Front inserts right after Head, making the binding first. Otherwise it goes right before Head,
// at the tail. For example, with ring H,A,B: Front gives H,b,A,B and back gives H,A,B,b.
void LinkModelSide(model_control_binding& b, model_control_binding& Head, bool Front)
{
    if (Front) {
        b.ModelPrev = &Head;
        b.ModelNext = Head.ModelNext;
    } else {
        b.ModelNext = &Head;
        b.ModelPrev = Head.ModelPrev;
    }
    b.ModelPrev->ModelNext = &b;
    b.ModelNext->ModelPrev = &b;
}

// Bones must name an earlier bone (or none) as parent; the pose walks rely on it.
bool ParentsAreOrdered(const skeleton& s)
{
    // A negative count, or bones declared without an array, fail the check.
    if (s.BoneCount < 0 || (s.BoneCount > 0 && !s.Bones)) return false;
    for (int32_t i = 0; i < s.BoneCount; ++i) {
        int32_t p = s.Bones[i].ParentIndex;
        // The parent must be -1 (none) or a lower index. For bone 3, a parent of 3 or 5 is
        // rejected, while 0, 1 or 2 is accepted.
        if (p < -1 || p >= i) return false;
    }
    return true;
}

} // namespace

void InitializeSentinel(model_control_binding& Head)
{
    // Zeroing leaves Control, ModelInstance and Callbacks null, so sentinels carry no callbacks
    // and no owner.
    std::memset(static_cast<void*>(&Head), 0, sizeof(Head));
    Head.ControlPrev = Head.ControlNext = &Head;
    Head.ModelPrev = Head.ModelNext = &Head;
}

void LinkModelControlBinding(model_control_binding& b, control& c, model_instance& Instance, bool ActiveFirst)
{
    b.Control = &c;
    // The control side always goes to the front of the control's ring; only the model side honours
    // ActiveFirst.
    b.ControlPrev = &c.BindingSentinel;
    b.ControlNext = c.BindingSentinel.ControlNext;
    b.ControlPrev->ControlNext = &b;
    b.ControlNext->ControlPrev = &b;
    b.ModelInstance = &Instance;
    LinkModelSide(b, Instance.BindingSentinel, ActiveFirst);
}

void UnlinkModelControlBinding(model_control_binding& b)
{
    UnlinkControlSide(b);
    UnlinkModelSide(b);
}

void RelinkModelSideOfControlBinding(model_control_binding& b, bool HasEffect)
{
    // Bindings without an instance, such as sentinels, are left untouched.
    if (!b.ModelInstance) return;
    UnlinkModelSide(b);
    // Re-inserting at the front when HasEffect is true keeps effective bindings ahead of the rest,
    // and non-effective ones go to the tail.
    LinkModelSide(b, b.ModelInstance->BindingSentinel, HasEffect);
}

model_control_binding* CreateModelControlBinding(const model_control_callbacks& Callbacks, control& c,
                                                 model_instance& Instance, bool ActiveFirst, void* InitData)
{
    auto* b = static_cast<model_control_binding*>(VarrowAnimAllocate(16, int(sizeof(model_control_binding))));
    if (!b) return nullptr;
    // Zeroing gives DerivedState a defined start and makes every pointer null before linking fills
    // them in.
    std::memset(static_cast<void*>(b), 0, sizeof(*b));
    b->Callbacks = &Callbacks;
    LinkModelControlBinding(*b, c, Instance, ActiveFirst);
    // Runs after linking, so the callback can already reach Control and ModelInstance through the
    // binding.
    if (Callbacks.InitializeBindingState) Callbacks.InitializeBindingState(*b, InitData);
    return b;
}

void FreeModelControlBinding(model_control_binding* b)
{
    if (!b) return;
    // Unlinking must come before FreeControlIfUnused, otherwise the control's ring would still
    // hold this binding and the control would not count as unused.
    UnlinkModelControlBinding(*b);
    if (b->Callbacks && b->Callbacks->CleanupBindingState) b->Callbacks->CleanupBindingState(*b);
    control* c = b->Control;
    FreeControlIfUnused(c);
    VarrowAnimFree(b);
}

// Each pass frees Head.ModelNext, which unlinks it, so the loop advances until the sentinel links
// to itself.
void FreeModelRing(model_control_binding& Head)
{
    while (Head.ModelNext != &Head) FreeModelControlBinding(Head.ModelNext);
}

// Same as FreeModelRing, but it drains the control's ring.
void FreeControlRing(model_control_binding& Head)
{
    while (Head.ControlNext != &Head) FreeModelControlBinding(Head.ControlNext);
}

model_control_binding* ModelControlsBegin(model_instance& Instance)
{
    return Instance.BindingSentinel.ModelNext;
}
model_control_binding* ModelControlsNext(model_control_binding* b)
{
    // Null input yields null rather than dereferencing.
    return b ? b->ModelNext : nullptr;
}
model_control_binding* ModelControlsEnd(model_instance& Instance)
{
    return &Instance.BindingSentinel;
}
model_control_binding* ControlModelsBegin(control& c)
{
    return c.BindingSentinel.ControlNext;
}
model_control_binding* ControlModelsNext(model_control_binding* b)
{
    return b ? b->ControlNext : nullptr;
}
model_control_binding* ControlModelsEnd(control& c)
{
    return &c.BindingSentinel;
}
control* GetControlFromBinding(const model_control_binding& b)
{
    return b.Control;
}
model_instance* GetModelInstanceFromBinding(const model_control_binding& b)
{
    return b.ModelInstance;
}

model_instance* InstantiateModel(const model* Model)
{
    // The log names whichever pointer was null, Model or Model->Skeleton.
    if (!Model || !Model->Skeleton) {
        AnimLog(ErrorLogMessage, "Control", "%s is not allowed to be NULL", Model ? "Model.Skeleton" : "Model");
        return nullptr;
    }
    // Out-of-order parent indices are rejected without logging.
    if (!ParentsAreOrdered(*Model->Skeleton)) return nullptr;
    auto* Instance = static_cast<model_instance*>(VarrowAnimAllocate(16, int(sizeof(model_instance))));
    if (!Instance) return nullptr;
    if (reinterpret_cast<uintptr_t>(Instance) % 16 != 0) {
        AnimLog(ErrorLogMessage, "Control", "%s was not true", "IS_ALIGNED_16(ModelInstance)");
        VarrowAnimFree(Instance);
        return nullptr;
    }
    // Zeroing leaves MirrorTransformCache and UserData null before the fields are set.
    std::memset(static_cast<void*>(Instance), 0, sizeof(*Instance));
    Instance->Model = const_cast<model*>(Model);
    Instance->Skeleton = Model->Skeleton;
    InitializeSentinel(Instance->BindingSentinel);
    // Registered last, only after every check has passed, so failed instantiations never appear in
    // the global list.
    global_list<model_instance>::Add(*Instance);
    return Instance;
}

void FreeModelInstance(model_instance* Instance)
{
    if (!Instance) return;
    // The ring is freed before unregistering, which may free controls bound only to this instance.
    FreeModelRing(Instance->BindingSentinel);
    global_list<model_instance>::Remove(*Instance);
    if (Instance->MirrorTransformCache) VarrowAnimFree(Instance->MirrorTransformCache);
    VarrowAnimFree(Instance);
}

const model* GetSourceModel(const model_instance& Instance)
{
    return Instance.Model;
}
const skeleton* GetSourceSkeleton(const model_instance& Instance)
{
    return Instance.Skeleton;
}
model_control_binding& GetModelBindingSentinel(model_instance& Instance)
{
    return Instance.BindingSentinel;
}
void** GetModelUserDataArray(model_instance& Instance)
{
    return Instance.UserData;
}

void SetModelClock(model_instance& Instance, float t)
{
    model_control_binding& Head = Instance.BindingSentinel;
    // A control bound to this instance more than once has its clock set once per binding.
    for (model_control_binding* b = Head.ModelNext; b != &Head; b = b->ModelNext) SetControlClock(*b->Control, t);
}

void FreeCompletedModelControls(model_instance& Instance)
{
    model_control_binding& Head = Instance.BindingSentinel;
    for (model_control_binding* b = Head.ModelNext; b != &Head;) {
        model_control_binding* Next = b->ModelNext;
        control* c = b->Control;
        // Freeing a control frees its bindings; skip past any of them that follow.
        while (Next != &Head && Next->Control == c) Next = Next->ModelNext;
        // The return value is ignored; an incomplete control stays, and the walk continues from
        // Next, which was captured before anything was freed.
        FreeControlIfComplete(c);
        b = Next;
    }
}

void RecenterAllModelInstanceControlClocks(model_instance& Instance, float dt)
{
    model_control_binding& Head = Instance.BindingSentinel;
    // As in SetModelClock, a control with several bindings here is recentered once per binding.
    for (model_control_binding* b = Head.ModelNext; b != &Head; b = b->ModelNext)
        RecenterControlClocks(*b->Control, dt);
}

namespace {
// The bone range that both the pose and the skeleton hold.
bool ClampSampleRange(const model_instance& Instance, int32_t FirstBone, int32_t& BoneCount, const local_pose& Pose,
                      const int32_t* Sparse)
{
    // Limit starts at the pose's bone count. Without a sparse array it is also capped by the
    // skeleton. For example, a pose of 40 and a skeleton of 30 give Limit 30, so FirstBone 25 with
    // BoneCount 10 clamps to 5.
    int32_t Limit = GetLocalPoseBoneCount(Pose);
    if (!Sparse && Instance.Skeleton->BoneCount < Limit) Limit = Instance.Skeleton->BoneCount;
    // Empty or out-of-range requests fail, and callers then leave the pose untouched.
    if (FirstBone < 0 || FirstBone >= Limit || BoneCount <= 0) return false;
    if (BoneCount > Limit - FirstBone) BoneCount = Limit - FirstBone;
    // With a sparse array, each entry in the clamped range must name a real skeleton bone.
    if (Sparse)
        for (int32_t k = FirstBone; k < FirstBone + BoneCount; ++k)
            if (Sparse[k] < 0 || Sparse[k] >= Instance.Skeleton->BoneCount) return false;
    return true;
}
} // namespace

void AccumulateModelAnimationsLODSparse(model_instance& Instance, int32_t FirstBone, int32_t BoneCount,
                                        local_pose& Pose, float AllowedError, const int32_t* SparseBoneArray)
{
    if (!ClampSampleRange(Instance, FirstBone, BoneCount, Pose, SparseBoneArray)) return;
    model_control_binding& Head = Instance.BindingSentinel;
    for (model_control_binding* b = Head.ModelNext; b != &Head; b = b->ModelNext) {
        // Stops rather than skips, relying on effective bindings preceding all others in the ring.
        if (!ControlHasEffect(*b->Control)) break;
        if (b->Callbacks && b->Callbacks->AccumulateBindingState)
            b->Callbacks->AccumulateBindingState(*b, FirstBone, BoneCount, Pose, AllowedError, SparseBoneArray);
    }
}

void SampleModelAnimationsLODSparse(model_instance& Instance, int32_t FirstBone, int32_t BoneCount, local_pose& Pose,
                                    float AllowedError, const int32_t* SparseBoneArray)
{
    if (!ClampSampleRange(Instance, FirstBone, BoneCount, Pose, SparseBoneArray)) return;
    BeginLocalPoseAccumulation(Pose, FirstBone, BoneCount, SparseBoneArray);
    // BoneCount is already clamped, so the second range check inside this call changes nothing.
    AccumulateModelAnimationsLODSparse(Instance, FirstBone, BoneCount, Pose, AllowedError, SparseBoneArray);
    EndLocalPoseAccumulationLOD(Pose, FirstBone, BoneCount, *Instance.Skeleton, AllowedError, SparseBoneArray);
}

bool SampleSingleModelAnimationLODSparse(model_instance& Instance, control& c, int32_t FirstBone, int32_t BoneCount,
                                         local_pose& Pose, float AllowedError, const int32_t* SparseBoneArray)
{
    if (!ClampSampleRange(Instance, FirstBone, BoneCount, Pose, SparseBoneArray)) return false;
    BeginLocalPoseAccumulation(Pose, FirstBone, BoneCount, SparseBoneArray);
    bool Found = false;
    for (model_control_binding* b = c.BindingSentinel.ControlNext; b != &c.BindingSentinel; b = b->ControlNext) {
        if (b->ModelInstance != &Instance) continue;
        Found = true;
        // Found stays true even when the control has no effect; the pose then only receives the
        // begin and end steps.
        if (ControlHasEffect(c) && b->Callbacks && b->Callbacks->AccumulateBindingState)
            b->Callbacks->AccumulateBindingState(*b, FirstBone, BoneCount, Pose, AllowedError, SparseBoneArray);
        break;
    }
    EndLocalPoseAccumulationLOD(Pose, FirstBone, BoneCount, *Instance.Skeleton, AllowedError, SparseBoneArray);
    return Found;
}

void SampleModelAnimationsAcceleratedLOD(model_instance& Instance, int32_t BoneCount, const float* Offset4x4,
                                         local_pose* Scratch, world_pose& Result, float AllowedError)
{
    // A null Scratch is logged and Result is left unwritten.
    if (!Scratch) {
        AnimLog(ErrorLogMessage, "Control", "%s is not allowed to be NULL", "&Scratch");
        return;
    }
    const skeleton& s = *Instance.Skeleton;
    // World pose output covers at most the skeleton's bones.
    int32_t n = BoneCount < s.BoneCount ? BoneCount : s.BoneCount;
    alignas(16) float Offset[16];
    // A null offset falls back to the identity matrix.
    std::memcpy(Offset, Offset4x4 ? Offset4x4 : GlobalIdentity4x4, sizeof(Offset));
    model_control_binding& Head = Instance.BindingSentinel;
    model_control_binding* First = Head.ModelNext;
    // With no effective binding, the result is the rest pose.
    if (First != &Head && ControlHasEffect(*First->Control)) {
        int32_t L = GetBoneCountForLOD(s, AllowedError);
        model_control_binding* Second = First->ModelNext;
        // The first binding is alone when nothing follows it or the next binding's control has no
        // effect.
        bool Alone = Second == &Head || !ControlHasEffect(*Second->Control);
        control& c = *First->Control;
        // Only in the alone case, without mirroring or retargeting, can BuildDirect skip the local
        // pose. Every other case samples into Scratch.
        if (Alone && !ControlIsRetargeted(c) && !ControlIsMirrored(c) && First->Callbacks &&
            First->Callbacks->BuildDirect) {
            First->Callbacks->BuildDirect(*First, n, Offset, Result, AllowedError);
            return;
        }
        // Samples the first L bones chosen by LOD, then builds n world bones from them, limited to
        // what Scratch holds.
        SampleModelAnimationsLODSparse(Instance, 0, L, *Scratch, AllowedError, nullptr);
        BuildWorldPoseLOD(s, 0, n, 0, L < Scratch->BoneCount ? L : Scratch->BoneCount, *Scratch, Offset, Result);
    } else {
        BuildRestWorldPose(s, 0, n, Offset, Result);
    }
}

bool CreateMirrorTransformCache(model_instance& Instance)
{
    // Already having a cache counts as success, so repeated calls allocate once.
    if (Instance.MirrorTransformCache) return true;
    if (!Instance.Model || !Instance.Skeleton) {
        AnimLog(ErrorLogMessage, "Control", "%s is not allowed to be NULL", "Instance.Model");
        return false;
    }
    int32_t n = Instance.Skeleton->BoneCount;
    // A skeleton with zero bones still gets a one-transform allocation.
    Instance.MirrorTransformCache =
        static_cast<transform*>(VarrowAnimAllocate(16, sizeof(transform) * size_t(n > 0 ? n : 1)));
    if (Instance.MirrorTransformCache) return true;
    AnimLog(ErrorLogMessage, "Control", "CreateMirrorTransformCache: Unable to allocate a mirror cache of %d bones", n);
    return false;
}

model_instance* GetGlobalModelInstancesBegin()
{
    return global_list<model_instance>::Begin();
}
model_instance* GetGlobalModelInstancesEnd()
{
    return global_list<model_instance>::End();
}
model_instance* GetGlobalNextModelInstance(model_instance* Instance)
{
    return global_list<model_instance>::Next(Instance);
}

} // namespace varrow
