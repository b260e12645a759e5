// Loading model files: file records, readers, sections, fix-ups and the root record.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowFileLayout.h"

namespace varrow {

struct file_info;

struct file {
    uint32_t IsByteReversed;
    vrn_file_header* Header;          // host byte order, revision-7 layout
    vrn_file_magic_value* MagicValue; // normalised copy
    int32_t SectionCount;
    void** SectionMemory;
    uint8_t* SectionIsNative;
    uint8_t* SectionIsCallerMemory;
    void* ConvertedRoot;
    uint32_t TreeIsChecked; // the loaded tree lies inside the sections (cleared when a section is read)
};

struct file_reader;
typedef void (*close_file_reader_callback)(file_reader* Reader);
typedef int32_t (*read_at_most_callback)(file_reader* Reader, int32_t FilePosition, int32_t ByteCount, void* Buffer);
typedef bool (*get_reader_size_callback)(file_reader* Reader, int32_t* Size);
typedef file_reader* (*open_file_reader_callback)(const char* FileName);

struct file_reader {
    close_file_reader_callback CloseFileReaderCallback;
    read_at_most_callback ReadAtMostCallback;
    get_reader_size_callback GetReaderSizeCallback;
};

void InitializeFileReader(close_file_reader_callback Close, read_at_most_callback ReadAtMost,
                          get_reader_size_callback GetSize, file_reader& Reader);
file_reader* CreatePlatformFileReader(const char* FileName);
file_reader* CreateMemoryFileReader(int32_t Size, const void* Bytes);
void CloseFileReader(file_reader* Reader);
int32_t ReadAtMost(file_reader* Reader, int32_t FilePosition, int32_t ByteCount, void* Buffer);
bool ReadExactly(file_reader* Reader, int32_t FilePosition, int32_t ByteCount, void* Buffer);
open_file_reader_callback GetDefaultFileReaderOpenCallback();
void SetDefaultFileReaderOpenCallback(open_file_reader_callback Callback);
const char* GetTemporaryDirectory();
int32_t GetFileSize(const char* FileName);
bool DeleteFile(const char* FileName);

file* ReadEntireFile(const char* FileName);
file* ReadEntireFileFromMemory(int32_t Size, const void* Bytes);
file* ReadEntireFileFromReader(file_reader* Reader);
file* ReadPartialFileFromReader(file_reader* Reader);
bool ReadFileSectionInPlace(file_reader* Reader, file& File, int32_t SectionIndex, void* Memory);
bool ReadFileSection(file_reader* Reader, file& File, int32_t SectionIndex);
bool LoadFixupArray(file_reader* Reader, const vrn_section& Section, bool IsByteReversed, vrn_pointer_fixup*& Array);
bool LoadMarshallingArray(file_reader* Reader, const vrn_section& Section, bool IsByteReversed,
                          vrn_mixed_marshalling_fixup*& Array);
bool FixupFileSectionPhase1(file& File, int32_t SectionIndex, const vrn_pointer_fixup* Fixups);
bool FixupFileSectionPhase2(file& File, int32_t SectionIndex, const vrn_pointer_fixup* Fixups,
                            const vrn_mixed_marshalling_fixup* MarshallingRecords);

void GetDataTreeFromFile(const file& File, variant* Result);
file_info* GetFileInfo(file& File);
uint32_t GetFileTypeTag(const file& File);

void FreeFileSection(file& File, int32_t SectionIndex);
void FreeAllFileSections(file& File);
void FreeFile(file* File);

int32_t GetFileSectionOfLoadedObject(const file& File, const void* Address);
uint32_t GetInMemoryFileCRC(const file* File);
bool FileCRCIsValid(const char* FileName);
bool FileCRCIsValidFromMemory(int32_t Size, const void* Bytes);

// Rewriting files in the host layout: each section with the kind the map gives its old kind
// (RecompressFile), or the root record as one uncompressed section (the raw conversions).  A file
// is written whole or not at all: any failed step (open, write, flush, close) logs one message
// and gives false, and an existing destination then keeps its bytes.
bool RecompressFile(const char* Source, const char* Destination, int32_t MapCount, const int32_t* CompressionMap);
bool ConvertFileToRaw(const char* Source, const char* Destination);
bool ConvertFileInfoToRaw(const file_info* FileInfo, const char* Destination);

// Conversion of a loaded file with another pointer size or byte order into the host layout.
bool PlatformConversion(int32_t SourcePointerBits, bool SourceLittleEndian, int32_t DestPointerBits,
                        bool DestLittleEndian, bool IgnoredFlag, file& File, vrn_pointer_fixup** FixupArrays,
                        vrn_mixed_marshalling_fixup** MarshallingArrays);

// Conversion of a data tree between layouts, members matched by name.
void* ConvertTree(const data_type_definition* SourceType, void* SourceRoot, const data_type_definition* TargetType);
void* ConvertTreeInPlace(const data_type_definition* SourceType, void* SourceRoot,
                         const data_type_definition* TargetType, void* Block);
int32_t GetConvertedTreeSize(const data_type_definition* SourceType, void* SourceRoot,
                             const data_type_definition* TargetType);
void ConvertSingleObject(const data_type_definition* SourceType, const void* Source,
                         const data_type_definition* TargetType, void* Target);
void MergeSingleObject(const data_type_definition* SourceType, const void* Source,
                       const data_type_definition* TargetType, void* Target);
bool FindMatchingMember(const data_type_definition* Type, const void* Record, const char* Name, variant* Result);
// Removes a member (found by name, ignoring case) from a record and from its writable definition.
bool RemoveMember(data_type_definition* Type, void* Record, const char* Name);

// Allocation callbacks; the defaults keep a list of live blocks under a lock.
typedef void* (*allocate_callback)(const char* File, int32_t Line, int32_t Alignment, size_t Size);
typedef void (*deallocate_callback)(const char* File, int32_t Line, void* Memory);
extern allocate_callback AllocateCallback;
extern deallocate_callback DeallocateCallback;
void* AllocateAligned(const char* File, int32_t Line, int32_t Alignment, size_t Size);
void Deallocate(const char* File, int32_t Line, void* Memory);
size_t GetLiveAllocationCount();

// Log callback; nothing is installed by default, so messages are dropped.
enum log_message_type : int32_t { IgnoredLogMessage, NoteLogMessage, WarningLogMessage, ErrorLogMessage };
typedef void (*log_callback)(log_message_type Type, const char* Origin, const char* Message);
void SetLogCallback(log_callback Callback);
log_callback GetLogCallback();

} // namespace varrow

#define VarrowAllocate(Alignment, Size) ::varrow::AllocateAligned(__FILE__, __LINE__, (Alignment), (Size))
#define VarrowDeallocate(Memory) ::varrow::Deallocate(__FILE__, __LINE__, (Memory))

typedef varrow::file varrow_file;
typedef varrow::file_reader varrow_file_reader;
