// Allocation callbacks over malloc/free with a list of live blocks, and the log callback.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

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

// Live blocks: aligned address -> the address malloc gave.
std::unordered_map<void*, void*>& LiveBlocks()
{
    static std::unordered_map<void*, void*>* Blocks = new std::unordered_map<void*, void*>;
    return *Blocks;
}

void* DefaultAllocate(const char* File, int32_t Line, int32_t Alignment, size_t Size)
{
    if (Alignment <= 0) Alignment = 4;
    if (Alignment & (Alignment - 1)) Alignment = 16;
    const size_t Extra = static_cast<size_t>(Alignment) - 1;
    void* Raw = (Size <= SIZE_MAX - Extra - 1) ? std::malloc(Size + Extra + 1) : nullptr;
    if (!Raw) {
        Log(ErrorLogMessage, "Unable to allocate %d bytes (%d requested by %s:%d).", static_cast<int>(Size + Extra),
            static_cast<int>(Size), File ? File : "", Line);
        return nullptr;
    }
    const uintptr_t Aligned = (reinterpret_cast<uintptr_t>(Raw) + Extra) & ~static_cast<uintptr_t>(Extra);
    void* Block = reinterpret_cast<void*>(Aligned);
    std::lock_guard<std::mutex> Lock(AllocatorMutex());
    LiveBlocks()[Block] = Raw;
    return Block;
}

void DefaultDeallocate(const char* File, int32_t Line, void* Memory)
{
    if (!Memory) return;
    void* Raw = nullptr;
    {
        std::lock_guard<std::mutex> Lock(AllocatorMutex());
        auto Found = LiveBlocks().find(Memory);
        if (Found != LiveBlocks().end()) {
            Raw = Found->second;
            LiveBlocks().erase(Found);
        }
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
    return LiveBlocks().size();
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
