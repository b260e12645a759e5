// Shared model-file fixtures: a small skinned model and an animation for it, in memory and
// written in every file kind the reader accepts.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Varrow/VarrowRecords.h"
#include "VarrowWriter/VarrowWriter.h"

namespace varrow_writer {

// An in-memory tree in the built-in layouts; the storage lives as long as the object.
struct fixture_tree {
    varrow::file_info* Root = nullptr;
    std::shared_ptr<void> Storage;
};

// One model "Puppy" with a 3-bone skeleton ("Root", "Spine", "Head"), one mesh of 8 vertices in
// the 40-byte layout with two bone bindings and 12 16-bit indices, and one material whose
// "Diffuse Color" map has a texture "C:\\art\\puppy_skin.png".
fixture_tree MakeModelFixture();

// One animation "Wag" (1 second) with a track group "Puppy" of three transform tracks, one per
// bone, using DaK32fC32f, D3Constant32f and DaIdentity curves.
fixture_tree MakeAnimationFixture();

enum class fixture_kind { Model, Animation };

enum class file_kind {
    Little32,
    Big32,
    Little64,
    Big64,
    OldSignatureLittle,
    OldSignatureBig,
    HeaderOffset56,
    ForeignSchema,
};
extern const file_kind AllFileKinds[8];
const char* FileKindName(file_kind Kind);

// Options for a file kind (pointer size, byte order, signature, header offset).
writer_options OptionsFor(file_kind Kind);

// Writes a fixture in a file kind; Base supplies compression and placement.
bool WriteFixture(fixture_kind Fixture, file_kind Kind, std::vector<uint8_t>& Out,
                  const writer_options* Base = nullptr, std::string* Error = nullptr);

// A larger model (many vertices and indices) of roughly the given size, for benchmarks.
fixture_tree MakeLargeModelFixture(size_t ApproximateBytes);

} // namespace varrow_writer
