// Exported entry points of the file, data type and transform families.
#include "Varrow/VarrowFileExports.h"
#include "Varrow/VarrowTransformExports.h"
#include "VarrowLog.h"

using namespace varrow;

// Each exported magic-value constant is the address of one internal value, so callers compare
// against and read from the library's own objects.
const vrn_file_magic_value* const VarrowVRNFileMV_Old = &VRNFileMV_Old;
const vrn_file_magic_value* const VarrowVRNFileMV_32Bit_LittleEndian = &VRNFileMV_32Bit_LittleEndian;
const vrn_file_magic_value* const VarrowVRNFileMV_32Bit_BigEndian = &VRNFileMV_32Bit_BigEndian;
const vrn_file_magic_value* const VarrowVRNFileMV_64Bit_LittleEndian = &VRNFileMV_64Bit_LittleEndian;
const vrn_file_magic_value* const VarrowVRNFileMV_64Bit_BigEndian = &VRNFileMV_64Bit_BigEndian;
// The platform constant is an alias: it holds the same address as the 64-bit little-endian
// constant above, so the two pointers compare equal.
const vrn_file_magic_value* const VarrowVRNFileMV_ThisPlatform = &VRNFileMV_64Bit_LittleEndian;

// The whole-file readers forward without checks, so the name, size and byte pointer reach the
// inner call exactly as given.
varrow_file* VarrowReadEntireFile(const char* FileName)
{
    return ReadEntireFile(FileName);
}
varrow_file* VarrowReadEntireFileFromMemory(int32_t Size, const void* Bytes)
{
    return ReadEntireFileFromMemory(Size, Bytes);
}
// The file accessors share one pattern: a null file skips the inner call and yields a neutral
// value, here null, then 0 for the tag and -1 for the section lookup.
varrow_file_info* VarrowGetFileInfo(varrow_file* File)
{
    return File ? GetFileInfo(*File) : nullptr;
}
uint32_t VarrowGetFileTypeTag(varrow_file* File)
{
    return File ? GetFileTypeTag(*File) : 0;
}
// Both free-section calls do nothing for a null file; the section index is not range-checked here.
void VarrowFreeFileSection(varrow_file* File, int32_t SectionIndex)
{
    if (File) FreeFileSection(*File, SectionIndex);
}
void VarrowFreeAllFileSections(varrow_file* File)
{
    if (File) FreeAllFileSections(*File);
}
// Unlike the section calls, the free and CRC calls hand the pointer on unchanged, so what a null
// file does rests with the inner operation.
void VarrowFreeFile(varrow_file* File)
{
    FreeFile(File);
}
int32_t VarrowGetFileSectionOfLoadedObject(varrow_file* File, const void* Address)
{
    return File ? GetFileSectionOfLoadedObject(*File, Address) : -1;
}
uint32_t VarrowGetInMemoryFileCRC(varrow_file* File)
{
    return GetInMemoryFileCRC(File);
}
// Boolean results cross the exported boundary as varrow_bool32 values of exactly 1 or 0.
varrow_bool32 VarrowFileCRCIsValid(const char* FileName)
{
    return FileCRCIsValid(FileName) ? 1 : 0;
}
varrow_bool32 VarrowFileCRCIsValidFromMemory(int32_t Size, const void* Bytes)
{
    return FileCRCIsValidFromMemory(Size, Bytes) ? 1 : 0;
}
varrow_bool32 VarrowGetMagicValueProperties(const vrn_file_magic_value* Magic, int32_t* PointerBits,
                                            varrow_bool32* IsLittleEndian)
{
    // A null magic value reports unknown and leaves both outputs untouched.
    if (!Magic) return 0;
    bool Little = false;
    // PointerBits goes straight to the inner call, while endianness goes through a local bool and
    // is copied out only when the value is known and a destination was given.
    const bool Known = GetMagicValueProperties(*Magic, PointerBits, &Little);
    if (Known && IsLittleEndian) *IsLittleEndian = Little ? 1 : 0;
    return Known ? 1 : 0;
}
varrow_bool32 VarrowIsVarrowFile(const vrn_file_magic_value* Magic, uint32_t* TotalHeaderSize,
                                 varrow_bool32* IsByteReversed, varrow_bool32* IsPointerSizeDifferent)
{
    if (!Magic) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "Magic");
        return 0;
    }
    // A null out-parameter is reported by the inner operation, which then writes nothing.
    bool Reversed = false, Different = false;
    // The inner check runs before the out-parameter test so it can report a null one; flags are
    // gathered in bool locals because the exported flags are 32-bit integers.
    const bool Known = IsVarrowFile(*Magic, TotalHeaderSize, IsByteReversed ? &Reversed : nullptr,
                                    IsPointerSizeDifferent ? &Different : nullptr);
    // Any null out-parameter makes the result 0 with neither flag written, even when the magic
    // value was recognised.
    if (!TotalHeaderSize || !IsByteReversed || !IsPointerSizeDifferent) return 0;
    *IsByteReversed = Reversed ? 1 : 0;
    *IsPointerSizeDifferent = Different ? 1 : 0;
    return Known ? 1 : 0;
}
const char* VarrowGetStandardSectionName(int32_t SectionIndex)
{
    return GetStandardSectionName(SectionIndex);
}
varrow_bool32 VarrowNormalizeMagicValue(vrn_file_magic_value* Magic)
{
    // Null short-circuits to 0 before any magic value is touched.
    return Magic && NormalizeMagicValue(*Magic) ? 1 : 0;
}
varrow_bool32 VarrowGetMagicValueForPlatform(int32_t PointerBits, varrow_bool32 IsLittleEndian,
                                             vrn_file_magic_value* Magic)
{
    // Any nonzero IsLittleEndian counts as little-endian; a null destination returns 0 without
    // asking for a value.
    return Magic && GetMagicValueForPlatform(PointerBits, IsLittleEndian != 0, *Magic) ? 1 : 0;
}
void VarrowGetThisPlatformProperties(int32_t* PointerBits, varrow_bool32* IsLittleEndian)
{
    bool Little = false;
    // PointerBits is passed straight through; the endianness flag is written only when a
    // destination is given.
    GetThisPlatformProperties(PointerBits, &Little);
    if (IsLittleEndian) *IsLittleEndian = Little ? 1 : 0;
}
varrow_bool32 VarrowDoesMagicValueMatch(const vrn_file_magic_value* A, const vrn_file_magic_value* B,
                                        varrow_bool32* IsReversed)
{
    if (!A || !B) return 0;
    bool Reversed = false;
    const bool Match = DoesMagicValueMatch(*A, *B, &Reversed);
    // The reversal flag is written whenever the pointer is given, including on a mismatch, where
    // it holds the inner call's setting or false.
    if (IsReversed) *IsReversed = Reversed ? 1 : 0;
    return Match ? 1 : 0;
}
vrn_section* VarrowGetVRNSectionArray(vrn_file_header* Header)
{
    // A null header gives null rather than a section array.
    return Header ? GetVRNSectionArray(Header) : nullptr;
}
void* VarrowDecodeVRNReference(void* const* Sections, const vrn_reference* Reference)
{
    // Either pointer null yields null and nothing is decoded.
    return Sections && Reference ? DecodeVRNReference(Sections, *Reference) : nullptr;
}
// Fix-up, marshalling and section reversal pass every count and pointer on as given.
void VarrowVRNFixUp(uint32_t Count, const vrn_pointer_fixup* Fixups, void* const* Sections, uint8_t* SectionData)
{
    VRNFixUp(Count, Fixups, Sections, SectionData);
}
void VarrowVRNMarshall(uint32_t Count, const vrn_mixed_marshalling_fixup* Records, void* const* Sections,
                       uint8_t* SectionData)
{
    VRNMarshall(Count, Records, Sections, SectionData);
}
void VarrowReverseSection(uint32_t First16Bit, uint32_t First8Bit, uint32_t ExpandedSize, void* Data)
{
    ReverseSection(First16Bit, First8Bit, ExpandedSize, Data);
}
varrow_file_reader* VarrowCreatePlatformFileReader(const char* FileName)
{
    return CreatePlatformFileReader(FileName);
}
open_file_reader_callback VarrowGetDefaultFileReaderOpenCallback()
{
    return GetDefaultFileReaderOpenCallback();
}
void VarrowSetDefaultFileReaderOpenCallback(open_file_reader_callback Callback)
{
    SetDefaultFileReaderOpenCallback(Callback);
}
varrow_bool32 VarrowRecompressFile(const char* Source, const char* Destination, int32_t MapCount,
                                   const int32_t* CompressionMap)
{
    // Recompression and raw conversion pass names and arrays unchanged and map success to 1.
    return RecompressFile(Source, Destination, MapCount, CompressionMap) ? 1 : 0;
}
varrow_bool32 VarrowConvertFileToRaw(const char* Source, const char* Destination)
{
    return ConvertFileToRaw(Source, Destination) ? 1 : 0;
}
varrow_bool32 VarrowConvertFileInfoToRaw(const varrow_file_info* FileInfo, const char* Destination)
{
    return ConvertFileInfoToRaw(FileInfo, Destination) ? 1 : 0;
}

// The data-type wrappers pass type and object pointers unchecked; ConvertTree returns whatever the
// inner conversion returns.
int32_t VarrowGetTotalObjectSize(const data_type_definition* Type)
{
    return GetTotalObjectSize(Type);
}
int32_t VarrowGetTotalTypeSize(const data_type_definition* Type)
{
    return GetTotalTypeSize(Type);
}
varrow_bool32 VarrowDataTypesAreEqual(const data_type_definition* A, const data_type_definition* B)
{
    return DataTypesAreEqual(A, B) ? 1 : 0;
}
varrow_bool32 VarrowDataTypesAreEqualWithNames(const data_type_definition* A, const data_type_definition* B)
{
    return DataTypesAreEqualWithNames(A, B) ? 1 : 0;
}
void* VarrowConvertTree(const data_type_definition* SourceType, void* SourceRoot,
                        const data_type_definition* TargetType)
{
    return ConvertTree(SourceType, SourceRoot, TargetType);
}
int32_t VarrowGetConvertedTreeSize(const data_type_definition* SourceType, void* SourceRoot,
                                   const data_type_definition* TargetType)
{
    return GetConvertedTreeSize(SourceType, SourceRoot, TargetType);
}
void VarrowConvertSingleObject(const data_type_definition* SourceType, const void* Source,
                               const data_type_definition* TargetType, void* Target)
{
    ConvertSingleObject(SourceType, Source, TargetType, Target);
}
void VarrowMergeSingleObject(const data_type_definition* SourceType, const void* Source,
                             const data_type_definition* TargetType, void* Target)
{
    MergeSingleObject(SourceType, Source, TargetType, Target);
}

// The transform wrappers dereference every transform argument without checking, so each must be
// non-null; the float arrays are passed on as given.
void VarrowMakeIdentity(varrow_transform* T)
{
    MakeIdentity(*T);
}
void VarrowZeroTransform(varrow_transform* T)
{
    ZeroTransform(*T);
}
void VarrowSetTransform(varrow_transform* T, const float* P, const float* O, const float* S)
{
    SetTransform(*T, P, O, S);
}
void VarrowSetTransformWithIdentityCheck(varrow_transform* T, const float* P, const float* O, const float* S)
{
    SetTransformWithIdentityCheck(*T, P, O, S);
}
float VarrowGetTransformDeterminant(const varrow_transform* T)
{
    return GetTransformDeterminant(*T);
}
void VarrowMultiply(varrow_transform* R, const varrow_transform* A, const varrow_transform* B)
{
    Multiply(*R, *A, *B);
}
void VarrowPreMultiplyBy(varrow_transform* T, const varrow_transform* A)
{
    PreMultiplyBy(*T, *A);
}
void VarrowPostMultiplyBy(varrow_transform* T, const varrow_transform* A)
{
    PostMultiplyBy(*T, *A);
}
void VarrowBuildInverse(varrow_transform* R, const varrow_transform* S)
{
    BuildInverse(*R, *S);
}
void VarrowLinearBlendTransform(varrow_transform* R, const varrow_transform* A, float T, const varrow_transform* B)
{
    LinearBlendTransform(*R, *A, T, *B);
}
void VarrowTransformPoint(float* D, const varrow_transform* T, const float* P)
{
    TransformPoint(D, *T, P);
}
void VarrowTransformPointInPlace(float* P, const varrow_transform* T)
{
    TransformPointInPlace(P, *T);
}
void VarrowTransformVector(float* D, const varrow_transform* T, const float* V)
{
    TransformVector(D, *T, V);
}
void VarrowTransformVectorInPlace(float* V, const varrow_transform* T)
{
    TransformVectorInPlace(V, *T);
}
void VarrowTransformVectorInPlaceTransposed(float* V, const varrow_transform* T)
{
    TransformVectorInPlaceTransposed(V, *T);
}
void VarrowBuildCompositeTransform4x4(const varrow_transform* T, float* M)
{
    BuildCompositeTransform4x4(*T, M);
}
void VarrowBuildCompositeTransform4x3(const varrow_transform* T, float* M)
{
    BuildCompositeTransform4x3(*T, M);
}
void VarrowBuildCompositeTransform(const varrow_transform* T, int32_t Stride, float* Out)
{
    BuildCompositeTransform(*T, Stride, Out);
}
void VarrowSimilarityTransform(varrow_transform* T, const float* A, const float* L, const float* I)
{
    SimilarityTransform(*T, A, L, I);
}
