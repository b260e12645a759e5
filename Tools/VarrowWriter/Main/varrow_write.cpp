// varrow_write KIND FIXTURE OUT: writes a fixture file (KIND: le32 be32 le64 be64 old-le old-be
// offset56 foreign; FIXTURE: model or animation, or skinned (a two-bone skinned model) or
// turn (a clip for it); the last two in the first six kinds only).
#include <cstdio>
#include <cstring>

#include "VarrowWriter/SkinnedModel.h"
#include "VarrowWriter/VarrowFixtures.h"

int main(int argc, char** argv) {
    using namespace varrow_writer;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s KIND model|animation OUT\n", argv[0]);
        return 2;
    }
    static const char* const names[] = {"le32", "be32", "le64", "be64", "old-le", "old-be", "offset56", "foreign"};
    int kind = -1;
    for (int i = 0; i < 8; ++i)
        if (std::strcmp(argv[1], names[i]) == 0) kind = i;
    if (kind < 0) {
        std::fprintf(stderr, "unknown kind %s\n", argv[1]);
        return 2;
    }
    if (std::strcmp(argv[2], "skinned") == 0 || std::strcmp(argv[2], "turn") == 0) {
        skinned_model model;
        model.Name = "Skinned";
        model.Bones.resize(2);
        model.Bones[0].Name = "Root";
        model.Bones[1].Name = "Tip";
        model.Bones[1].Parent = 0;
        model.Bones[1].Position[0] = 1;
        skinned_mesh mesh;
        mesh.Bones = {"Root", "Tip"};
        mesh.VertexCount = 8;
        mesh.DiffuseTextures = {"C:\\art\\skin.png"};
        model.Meshes = {mesh};
        turn_clip clip;
        clip.Bone = "Tip";
        clip.Angle = 1.5f;
        const fixture_tree tree =
            std::strcmp(argv[2], "turn") == 0 ? MakeTurnClip(model, clip) : MakeSkinnedFile({model});
        std::string error;
        if (kind > 5 || !WriteFixtureTree(tree, argv[3], OptionsFor(AllFileKinds[kind]), &error)) {
            std::fprintf(stderr, "failed: %s\n", kind > 5 ? "kind not offered" : error.c_str());
            return 1;
        }
        return 0;
    }
    const fixture_kind fixture = std::strcmp(argv[2], "animation") == 0 ? fixture_kind::Animation : fixture_kind::Model;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!WriteFixture(fixture, AllFileKinds[kind], bytes, nullptr, &error) || !WriteBytes(argv[3], bytes)) {
        std::fprintf(stderr, "failed: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
