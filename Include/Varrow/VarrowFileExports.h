// Exported interface, files and layout: the magic values and built-in record layouts, reading and
// freeing files, CRCs, and data-type sizes, comparison and conversion.
#pragma once
#include <cstdint>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowExportTypes.h"
#include "Varrow/VarrowFile.h"
#include "Varrow/VarrowFileLayout.h"
#include "Varrow/VarrowRecords.h"

// ---- Exported tables -------------------------------------------------------------------------
extern const varrow::vrn_file_magic_value* const VarrowVRNFileMV_Old;
// Four layouts, one for each pairing of pointer size (32 or 64 bits) and byte order named in each
// identifier. The pointers themselves are const, so callers can read these magic blocks but cannot
// redirect them.
extern const varrow::vrn_file_magic_value* const VarrowVRNFileMV_32Bit_LittleEndian;
extern const varrow::vrn_file_magic_value* const VarrowVRNFileMV_32Bit_BigEndian;
extern const varrow::vrn_file_magic_value* const VarrowVRNFileMV_64Bit_LittleEndian;
extern const varrow::vrn_file_magic_value* const VarrowVRNFileMV_64Bit_BigEndian;
// A file whose magic block matches this one is already in the host layout, so it needs none of the
// conversion PlatformConversion does into the host layout.
extern const varrow::vrn_file_magic_value* const VarrowVRNFileMV_ThisPlatform;

// Member layouts of the built-in records. Each can be passed wherever the data-type functions at
// the end of this header take a definition, for example as the TargetType of VarrowConvertTree.
extern const varrow::data_type_definition* const VarrowFileInfoType;
extern const varrow::data_type_definition* const VarrowArtToolInfoType;
extern const varrow::data_type_definition* const VarrowExporterInfoType;
extern const varrow::data_type_definition* const VarrowTextureType;
extern const varrow::data_type_definition* const VarrowMaterialType;
extern const varrow::data_type_definition* const VarrowSkeletonType;
extern const varrow::data_type_definition* const VarrowBoneType;
extern const varrow::data_type_definition* const VarrowVertexDataType;
extern const varrow::data_type_definition* const VarrowTriTopologyType;
extern const varrow::data_type_definition* const VarrowMeshType;
extern const varrow::data_type_definition* const VarrowModelType;
extern const varrow::data_type_definition* const VarrowAnimationType;
extern const varrow::data_type_definition* const VarrowTrackGroupType;
extern const varrow::data_type_definition* const VarrowTransformTrackType;
extern const varrow::data_type_definition* const VarrowCurve2Type;
extern const varrow::data_type_definition* const VarrowPWNT3432VertexType;
extern const varrow::data_type_definition* const VarrowPNT332VertexType;
extern const varrow::data_type_definition* const VarrowCurveDataDaK32fC32fType;

// ---- Files and layout --------------------------------------------------------------------------
varrow_file* VarrowReadEntireFile(const char* FileName);
// Does the same loading as VarrowReadEntireFile, but from Size bytes the caller already holds
// instead of from a named file.
varrow_file* VarrowReadEntireFileFromMemory(int32_t Size, const void* Bytes);
// Views the file's root record as file info. The record belongs to the loaded file, so it is
// usable only until that file is freed.
varrow_file_info* VarrowGetFileInfo(varrow_file* File);
// Reports the header's TypeTag word. The file keeps its header in host byte order, so the value
// needs no reversal even for a byte-reversed file.
uint32_t VarrowGetFileTypeTag(varrow_file* File);
// Releases one section's memory. Fix-ups in other sections can point into it, so every such
// pointer dangles afterwards; free a section only once nothing still reads its objects.
void VarrowFreeFileSection(varrow_file* File, int32_t SectionIndex);
void VarrowFreeAllFileSections(varrow_file* File);
// Ends the file as a whole. Files loaded into caller memory have VarrowFreeFileNoAlloc in the kit
// header instead.
void VarrowFreeFile(varrow_file* File);
// Tells which loaded section holds the object at Address, for example to check whether an object
// lies in a section that is about to be freed.
int32_t VarrowGetFileSectionOfLoadedObject(varrow_file* File, const void* Address);
uint32_t VarrowGetInMemoryFileCRC(varrow_file* File);
// Checks the header's FileCRC against the file's bytes, read from a named file here or from Size
// bytes in memory in the next form. The answer is 0 or 1.
varrow_bool32 VarrowFileCRCIsValid(const char* FileName);
varrow_bool32 VarrowFileCRCIsValidFromMemory(int32_t Size, const void* Bytes);
// Looks up Magic among the known layouts and reports its pointer size and byte order through the
// two outputs. The result is 0 when Magic is not recognised.
varrow_bool32 VarrowGetMagicValueProperties(const varrow::vrn_file_magic_value* Magic, int32_t* PointerBits,
                                            varrow_bool32* IsLittleEndian);
// Reports whether Magic marks a file of this format. When it does, TotalHeaderSize gives the
// leading bytes the magic block and header take, and the flags say whether byte order and pointer
// size differ from the host's, the cases PlatformConversion handles.
varrow_bool32 VarrowIsVarrowFile(const varrow::vrn_file_magic_value* Magic, uint32_t* TotalHeaderSize,
                                 varrow_bool32* IsByteReversed, varrow_bool32* IsPointerSizeDifferent);
// Maps an index from 0 to StandardSectionCount - 1 to that section's name, in the order the layout
// header's standard_section_index gives.
const char* VarrowGetStandardSectionName(int32_t SectionIndex);
// Rewrites Magic in place into the normalised form that file::MagicValue keeps. The result reports
// success as 0 or 1.
varrow_bool32 VarrowNormalizeMagicValue(varrow::vrn_file_magic_value* Magic);
// Fills Magic with the block for the given pointer size and byte order. The result is 0 when no
// known layout has that pairing.
varrow_bool32 VarrowGetMagicValueForPlatform(int32_t PointerBits, varrow_bool32 IsLittleEndian,
                                             varrow::vrn_file_magic_value* Magic);
// On this platform it reports 64 and 1, the pairing that VarrowVRNFileMV_ThisPlatform marks.
void VarrowGetThisPlatformProperties(int32_t* PointerBits, varrow_bool32* IsLittleEndian);
// IsReversed reports a match that holds only once one side is byte-reversed, which is how a file
// written in the opposite byte order is recognised.
varrow_bool32 VarrowDoesMagicValueMatch(const varrow::vrn_file_magic_value* A, const varrow::vrn_file_magic_value* B,
                                        varrow_bool32* IsReversed);
// Gives the header's table of SectionCount records, found SectionArrayOffset bytes into the
// header. With CurrentSectionArrayOffset equal to the header's 72 bytes, the table starts straight
// after the header.
varrow::vrn_section* VarrowGetVRNSectionArray(varrow::vrn_file_header* Header);
// Turns a section index and byte offset into an address. Sections is indexed by
// Reference->SectionIndex, so that index must name a loaded section.
void* VarrowDecodeVRNReference(void* const* Sections, const varrow::vrn_reference* Reference);
// For each of Count fix-ups, writes the address that its To reference decodes to into SectionData
// at FromOffset. This turns section-relative references into real pointers.
void VarrowVRNFixUp(uint32_t Count, const varrow::vrn_pointer_fixup* Fixups, void* const* Sections,
                    uint8_t* SectionData);
// Visits Count marshalling records. Each names a run of objects at Offset in SectionData and a
// reference, resolved through Sections, to the definition of their type.
void VarrowVRNMarshall(uint32_t Count, const varrow::vrn_mixed_marshalling_fixup* Records, void* const* Sections,
                       uint8_t* SectionData);
// Byte-reverses a section in three runs: 32-bit words up to First16Bit, 16-bit values up to
// First8Bit, and single bytes after that, left as they are. For example, 64, 96 and 100 give 16
// words, 16 halves and 4 bytes.
void VarrowReverseSection(uint32_t First16Bit, uint32_t First8Bit, uint32_t ExpandedSize, void* Data);
// File readers: the standard-I/O reader and the callback ReadEntireFile opens names with.  A reader
// is closed through its own CloseFileReaderCallback.
varrow_file_reader* VarrowCreatePlatformFileReader(const char* FileName);
varrow::open_file_reader_callback VarrowGetDefaultFileReaderOpenCallback();
// Replacing the callback sends every later read by file name through the caller's reader, for
// example one that reads from memory via CreateMemoryFileReader.
void VarrowSetDefaultFileReaderOpenCallback(varrow::open_file_reader_callback Callback);
// Writer side: files rewritten through the section writer, each section with the kind the map
// gives its old kind (RecompressFile), or as one uncompressed section (the raw conversions).
varrow_bool32 VarrowRecompressFile(const char* Source, const char* Destination, int32_t MapCount,
                                   const int32_t* CompressionMap);
// Writes Source's root record to Destination as one uncompressed section in the host layout. The
// next form starts from file info already in memory rather than from a file.
varrow_bool32 VarrowConvertFileToRaw(const char* Source, const char* Destination);
varrow_bool32 VarrowConvertFileInfoToRaw(const varrow_file_info* FileInfo, const char* Destination);

// ---- Data types --------------------------------------------------------------------------------
int32_t VarrowGetTotalObjectSize(const varrow::data_type_definition* Type);
int32_t VarrowGetTotalTypeSize(const varrow::data_type_definition* Type);
// Gives 1 when the definitions lay out the same members. The WithNames form also requires the
// names to match, and names are what VarrowConvertTree matches members by.
varrow_bool32 VarrowDataTypesAreEqual(const varrow::data_type_definition* A, const varrow::data_type_definition* B);
varrow_bool32 VarrowDataTypesAreEqualWithNames(const varrow::data_type_definition* A,
                                               const varrow::data_type_definition* B);
// Builds a new tree laid out by TargetType from the tree under SourceRoot, pairing members by
// name. The size it needs is reported by the next function.
void* VarrowConvertTree(const varrow::data_type_definition* SourceType, void* SourceRoot,
                        const varrow::data_type_definition* TargetType);
// Gives the bytes the converted tree takes, which is the block size ConvertTreeInPlace in
// VarrowFile.h must be given.
int32_t VarrowGetConvertedTreeSize(const varrow::data_type_definition* SourceType, void* SourceRoot,
                                   const varrow::data_type_definition* TargetType);
// Works on one record only: Source laid out by SourceType goes into Target laid out by TargetType,
// and the caller provides Target's memory.
void VarrowConvertSingleObject(const varrow::data_type_definition* SourceType, const void* Source,
                               const varrow::data_type_definition* TargetType, void* Target);
void VarrowMergeSingleObject(const varrow::data_type_definition* SourceType, const void* Source,
                             const varrow::data_type_definition* TargetType, void* Target);
