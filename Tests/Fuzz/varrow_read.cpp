// Fuzzes the model-file reader: check the file's CRC, load from memory, take the root record, use
// its models and animations as the game does, free.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Varrow/Varrow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // Inputs over 16 MiB (1 << 24 bytes) are turned away before the casts to int32_t below, so the
    // size cannot wrap when cast.
    if (Size > (1u << 24)) return -1;
    // The CRC result is not used; the check only runs over the bytes.
    VarrowFileCRCIsValidFromMemory(static_cast<int32_t>(Size), Data);
    varrow_file* File = VarrowReadEntireFileFromMemory(static_cast<int32_t>(Size), Data);
    if (!File) return 0;
    VarrowGetFileInfo(File);
    if (const varrow_file_info* Info = VarrowGetFileInfo(File)) {
        varrow_local_pose* Local = VarrowNewLocalPose(64);
        // At most four models are tried, and below at most four animations per model, which bounds
        // the work per input.
        for (int32_t m = 0; m < std::min(Info->ModelCount, 4); ++m) {
            // Null model entries are passed over rather than instantiated.
            varrow_model_instance* Instance = Info->Models[m] ? VarrowInstantiateModel(Info->Models[m]) : nullptr;
            if (!Instance) continue;
            for (int32_t a = 0; a < std::min(Info->AnimationCount, 4); ++a)
                if (varrow_control* Control = VarrowPlayControlledAnimation(0, Info->Animations[a], Instance))
                    VarrowFreeControlOnceUnused(Control);
            const varrow_skeleton* Skeleton = VarrowGetSourceSkeleton(Instance);
            VarrowSetModelClock(Instance, 0.5f);
            // The bone count is held to 64, the number of bones the local pose was created with
            // above.
            VarrowSampleModelAnimations(Instance, 0, std::min(Skeleton ? Skeleton->BoneCount : 0, 64), Local);
            VarrowFreeModelInstance(Instance);
        }
        VarrowFreeLocalPose(Local);
    }
    // Section index 6 is released on its own before the whole file is freed.
    VarrowFreeFileSection(File, 6);
    VarrowFreeFile(File);
    return 0;
}
