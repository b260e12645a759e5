// Allocation callbacks over malloc/free with a list of live blocks, and the log callback.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "Varrow/VarrowFile.h"
#include "VarrowLog.h"

namespace varrow {

namespace {

// Never destroyed: files held by static objects are freed during static destruction,
// possibly after a function-local static made later would already be gone.
std::mutex& AllocatorMutex()
{
    static std::mutex* Mutex = new std::mutex;
    return *Mutex;
}

// Live blocks: aligned address -> the address malloc gave, in an open-addressed
// table (linear probing, backward-shift removal) whose slots come from malloc too,
// so recording a block allocates only when the table doubles.
class live_block_table {
public:
    size_t Count() const { return Used; }

    bool Insert(void* Block, void* Raw)
    {
        if ((Used + 1) * 2 > Capacity && !Grow()) return false;
        size_t i = Home(Block);
        while (Slots[i].Block) i = (i + 1) & (Capacity - 1);
        Slots[i] = {Block, Raw};
        ++Used;
        return true;
    }

    // The raw address of a live block, removed from the table; null when not there.
    void* Remove(void* Block)
    {
        if (!Block || Used == 0) return nullptr;
        const size_t Mask = Capacity - 1;
        size_t i = Home(Block);
        while (Slots[i].Block != Block) {
            if (!Slots[i].Block) return nullptr;
            i = (i + 1) & Mask;
        }
        void* Raw = Slots[i].Raw;
        // Pull later entries of the run back into the hole unless that would put them
        // before their home slot.
        size_t Hole = i;
        for (size_t j = (i + 1) & Mask; Slots[j].Block; j = (j + 1) & Mask) {
            const size_t h = Home(Slots[j].Block);
            if (((j - h) & Mask) >= ((j - Hole) & Mask)) {
                Slots[Hole] = Slots[j];
                Hole = j;
            }
        }
        Slots[Hole] = {nullptr, nullptr};
        --Used;
        return Raw;
    }

private:
    struct slot {
        void* Block;
        void* Raw;
    };

    size_t Home(const void* Block) const
    {
        const uint64_t Key = uint64_t(reinterpret_cast<uintptr_t>(Block)) >> 2;
        return size_t((Key * 0x9E3779B97F4A7C15ull) >> (64 - Bits));
    }

    bool Grow()
    {
        const int NewBits = Slots ? Bits + 1 : 8;
        const size_t NewCapacity = size_t(1) << NewBits;
        auto* NewSlots = static_cast<slot*>(std::calloc(NewCapacity, sizeof(slot)));
        if (!NewSlots) return false;
        slot* OldSlots = Slots;
        const size_t OldCapacity = Capacity;
        Slots = NewSlots;
        Capacity = NewCapacity;
        Bits = NewBits;
        for (size_t i = 0; i < OldCapacity; ++i) {
            if (!OldSlots[i].Block) continue;
            size_t j = Home(OldSlots[i].Block);
            while (Slots[j].Block) j = (j + 1) & (Capacity - 1);
            Slots[j] = OldSlots[i];
        }
        std::free(OldSlots);
        return true;
    }

    slot* Slots = nullptr;
    size_t Capacity = 0;
    size_t Used = 0;
    int Bits = 0;
};

// Trivially destructible, so it outlives every static that frees a block.
live_block_table& LiveBlocks()
{
    static live_block_table Blocks;
    return Blocks;
}

void* DefaultAllocate(const char* File, int32_t Line, int32_t Alignment, size_t Size)
{
    if (Alignment <= 0) Alignment = 4;
    if (Alignment & (Alignment - 1)) Alignment = 16;
    const size_t Extra = static_cast<size_t>(Alignment) - 1;
    void* Raw = (Size <= SIZE_MAX - Extra - 1) ? std::malloc(Size + Extra + 1) : nullptr;
    if (Raw) {
        const uintptr_t Aligned = (reinterpret_cast<uintptr_t>(Raw) + Extra) & ~static_cast<uintptr_t>(Extra);
        void* Block = reinterpret_cast<void*>(Aligned);
        std::lock_guard<std::mutex> Lock(AllocatorMutex());
        if (LiveBlocks().Insert(Block, Raw)) return Block;
        std::free(Raw);
    }
    Log(ErrorLogMessage, "Unable to allocate %d bytes (%d requested by %s:%d).", static_cast<int>(Size + Extra),
        static_cast<int>(Size), File ? File : "", Line);
    return nullptr;
}

void DefaultDeallocate(const char* File, int32_t Line, void* Memory)
{
    if (!Memory) return;
    void* Raw = nullptr;
    {
        std::lock_guard<std::mutex> Lock(AllocatorMutex());
        Raw = LiveBlocks().Remove(Memory);
    }
    if (!Raw) {
        Log(ErrorLogMessage, "%s:%d Attempted to free 0x%x, which was not allocated by this allocator.",
            File ? File : "", Line, static_cast<unsigned>(reinterpret_cast<uintptr_t>(Memory)));
        return;
    }
    std::free(Raw);
}

log_callback& CurrentLogCallback()
{
    static log_callback Callback = nullptr;
    return Callback;
}

} // namespace

allocate_callback AllocateCallback = DefaultAllocate;
deallocate_callback DeallocateCallback = DefaultDeallocate;

void* AllocateAligned(const char* File, int32_t Line, int32_t Alignment, size_t Size)
{
    return AllocateCallback(File, Line, Alignment, Size);
}

void Deallocate(const char* File, int32_t Line, void* Memory)
{
    if (Memory) DeallocateCallback(File, Line, Memory);
}

size_t GetLiveAllocationCount()
{
    std::lock_guard<std::mutex> Lock(AllocatorMutex());
    return LiveBlocks().Count();
}

void SetLogCallback(log_callback Callback)
{
    CurrentLogCallback() = Callback;
}
log_callback GetLogCallback()
{
    return CurrentLogCallback();
}

namespace {
void LogArguments(log_message_type Type, const char* Origin, const char* Format, va_list Args)
{
    log_callback Callback = CurrentLogCallback();
    if (!Callback) return;
    char Buffer[512];
    std::vsnprintf(Buffer, sizeof(Buffer), Format, Args);
    Callback(Type, Origin, Buffer);
}
} // namespace

void Log(log_message_type Type, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    LogArguments(Type, "Varrow", Format, Args);
    va_end(Args);
}

void AnimLog(int Type, const char* Origin, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    LogArguments(log_message_type(Type), Origin, Format, Args);
    va_end(Args);
}

} // namespace varrow
