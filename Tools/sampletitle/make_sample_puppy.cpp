// Writes the sample title's puppy: the body "varrow/husky/long_nose.VR2", the ears
// "ears_tipped", "ears_long" and "ears_floppy", the tail "tail_med", one clip file per
// clip and part ("med_nose_<clip>", "<ears>_<clip>", "tail_med_<clip>") and the skin
// image the models name.
//
// Usage: make_sample_puppy TITLE_FOLDER
//
// All parts share one skeleton, so that a clip that turns the head turns the ears with
// it.  The game's world is z up and a mover's heading 0 turns the puppy's -y toward +x,
// so the puppy stands on z = 0, legs toward -z, its back at z = 28, and faces -y.  The
// boxes and bones below are laid out in a y-up frame facing +x (x forward, y up, z to the
// left); the root bone's rest turn takes that frame into the model's, so every bone's own
// frame (the clips' turn axes, the hat, glasses and toy offsets) stays x forward, y up.
// Body clips turn the head or the neck (the mood idles a front paw instead); ears clips
// turn the same bone (an ear for the mood idles); tail clips wag the tail.  Every clip
// turns out and back within a pass, so endless clips loop without a jump.

#include "PlaceholderImageWriter.h"
#include "VarrowWriter/SkinnedModel.h"
#include "puppy_coats.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using varrow_writer::skinned_bone;
using varrow_writer::skinned_mesh;
using varrow_writer::skinned_model;
using varrow_writer::turn_clip;

const char* const SKIN = "C:\\art\\jackrussell\\jack_russell_skin.png";

// Where each part samples the skin (puppy_coats.h): the torso and the neck span the
// shirt region; the others take one texel of their column above or below it.
struct Texel {
    float u, v;
};
const Texel COAT = {puppy_coats::COAT_U, puppy_coats::BELOW_V};
const Texel HEAD = {puppy_coats::HEAD_U, puppy_coats::ABOVE_V};
const Texel TAIL = {puppy_coats::HEAD_U, puppy_coats::BELOW_V};
const Texel DARK = {puppy_coats::DARK_U, puppy_coats::ABOVE_V};
const Texel MUZZLE = {puppy_coats::MUZZLE_U, puppy_coats::ABOVE_V};
const Texel REGION = {-1, -1}; // the whole shirt region on every face

// Every clip the puppy plays: the single-clip sequences and the steps of the scripts.
const char* const CLIPS[] = {
    "angry", "confused", "curious", "happy", "happy_alt", "idle", "idle2", "proud", "sad", "scared", "shy",
    "sleepy", "walk", "run", "drink", "eat", "no", "bark", "sniff", "nose_toy", "flip_toy", "backflip", "bow",
    "crawl", "deepbreath", "fixtoy", "giggle", "groan", "handstand", "laugh1", "laugh2", "pawground", "playbow",
    "playdead", "sad_sigh", "shake", "sleepy_yawn", "surprised", "hop", "bathbark", "bathshake", "dance",
    "dance2", "to_chasetail", "chasetail_loop", "from_chasetail", "to_chew", "chew_loop", "from_chew", "to_dig",
    "dig_loop", "from_dig", "to_lay", "lay_loop", "from_lay", "to_nuzzle", "nuzzle_loop", "from_nuzzle",
    "to_sit", "sit_loop", "from_sit", "to_situp", "situp_loop", "from_situp", "situp_bark", "sit_scratch",
    "to_sleep", "sleep_loop", "from_sleep", "multibark"};

// The mood idles: the head keeps still, a front paw moves.
const char* const CALM_CLIPS[] = {"happy", "happy_alt", "idle", "idle2", "proud", "sad", "sleepy"};

skinned_bone bone(const char* name, int parent, float x, float y, float z)
{
    skinned_bone b;
    b.Name = name;
    b.Parent = parent;
    b.Position[0] = x;
    b.Position[1] = y;
    b.Position[2] = z;
    return b;
}

// The layout frame in model space: x -> -y, y -> z, z -> -x.
void toModel(const float in[3], float out[3])
{
    const float x = in[0];
    const float y = in[1];
    const float z = in[2];
    out[0] = -z;
    out[1] = -x;
    out[2] = y;
}

skinned_bone root()
{
    skinned_bone b = bone("dog_bone_root", -1, 0, 0, 0);
    const float layout[3] = {0, 20, 0};
    toModel(layout, b.Position);
    // The same turn as toModel: 120 degrees about (1, -1, -1).
    const float k = 0.57735027f;
    b.Axis[0] = k, b.Axis[1] = -k, b.Axis[2] = -k;
    b.Angle = 2.0943951f;
    return b;
}

std::vector<skinned_bone> skeleton()
{
    return {root(),    bone("dog_bone_spine", 0, 0, 0, 0),
            bone("dog_bone_neck", 1, 14, 4, 0),      bone("dog_bone_head", 2, 4, 8, 0),
            bone("dog_bone_jaw", 3, 6, -3, 0),       bone("dog_bone_tail", 1, -16, 4, 0),
            bone("dog_bone_leg_fl", 1, 12, -4, 4),   bone("dog_bone_leg_fr", 1, 12, -4, -4),
            bone("dog_bone_leg_bl", 1, -12, -4, 4),  bone("dog_bone_leg_br", 1, -12, -4, -4),
            bone("dog_bone_ear_l", 3, 0, 6, 4),      bone("dog_bone_ear_r", 3, 0, 6, -4)};
}

// A box in the layout frame on one binding of the mesh: one texel of the skin, or the
// whole shirt region on each face.
void addBox(skinned_mesh& mesh, int binding, float x0, float x1, float y0, float y1, float z0, float z1, Texel texel)
{
    const float size = static_cast<float>(puppy_coats::SKIN_SIZE);
    const float regionU[2] = {puppy_coats::REGION_LEFT / size, puppy_coats::REGION_RIGHT / size};
    const float regionV[2] = {puppy_coats::REGION_TOP / size, puppy_coats::REGION_BOTTOM / size};
    const int cornerU[4] = {0, 1, 1, 0};
    const int cornerV[4] = {1, 1, 0, 0};
    static const int FACES[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    static const float NORMALS[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int f = 0; f < 6; ++f) {
        const uint16_t base = static_cast<uint16_t>(mesh.Vertices.size());
        for (int k = 0; k < 4; ++k) {
            const int c = FACES[f][k]; // corner bits: x 4, y 2, z 1
            varrow::pwnt3432_vertex v{};
            const float corner[3] = {(c & 4) ? x1 : x0, (c & 2) ? y1 : y0, (c & 1) ? z1 : z0};
            toModel(corner, v.Position);
            toModel(NORMALS[f], v.Normal);
            v.BoneWeights[0] = 255;
            v.BoneIndices[0] = static_cast<uint8_t>(binding);
            const bool region = texel.u < 0;
            v.UV[0] = region ? regionU[cornerU[k]] : texel.u;
            v.UV[1] = region ? regionV[cornerV[k]] : texel.v;
            mesh.Vertices.push_back(v);
        }
        const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        for (uint16_t i : quad) {
            mesh.Indices.push_back(static_cast<uint16_t>(base + i));
        }
    }
}

skinned_model modelNamed(const std::string& name, const skinned_mesh& mesh)
{
    skinned_model m;
    m.Name = name;
    m.Bones = skeleton();
    m.Meshes = {mesh};
    return m;
}

skinned_model body()
{
    skinned_mesh mesh;
    mesh.Name = "long_nose";
    mesh.Bones = {"dog_bone_spine", "dog_bone_neck", "dog_bone_head", "dog_bone_jaw",
                  "dog_bone_leg_fl", "dog_bone_leg_fr", "dog_bone_leg_bl", "dog_bone_leg_br"};
    mesh.DiffuseTextures = {SKIN};
    addBox(mesh, 0, -16, 16, 14, 28, -6, 6, REGION); // torso: back, sides, belly
    addBox(mesh, 1, 11, 18, 22, 32, -4, 4, REGION);  // neck and chest
    addBox(mesh, 2, 12, 26, 30, 42, -5, 5, HEAD);    // head
    addBox(mesh, 2, 30, 34, 33, 36, -2, 2, DARK);    // nose
    addBox(mesh, 3, 24, 33, 27, 33, -3, 3, MUZZLE);  // muzzle and jaw
    addBox(mesh, 4, 10, 14, 0, 16, 2, 6, COAT);      // legs
    addBox(mesh, 5, 10, 14, 0, 16, -6, -2, COAT);
    addBox(mesh, 6, -14, -10, 0, 16, 2, 6, COAT);
    addBox(mesh, 7, -14, -10, 0, 16, -6, -2, COAT);
    return modelNamed("med_nose", mesh); // the track group of every body clip
}

skinned_model ears(const std::string& name)
{
    skinned_mesh mesh;
    mesh.Name = name;
    mesh.Bones = {"dog_bone_ear_l", "dog_bone_ear_r"};
    mesh.DiffuseTextures = {SKIN};
    if (name == "ears_tipped") { // short, upright
        addBox(mesh, 0, 16, 21, 40, 48, 3, 5, DARK);
        addBox(mesh, 1, 16, 21, 40, 48, -5, -3, DARK);
    } else if (name == "ears_long") { // hanging beside the head
        addBox(mesh, 0, 15, 21, 26, 42, 5, 7, DARK);
        addBox(mesh, 1, 15, 21, 26, 42, -7, -5, DARK);
    } else { // floppy: wide flaps
        addBox(mesh, 0, 13, 23, 34, 42, 5, 11, DARK);
        addBox(mesh, 1, 13, 23, 34, 42, -11, -5, DARK);
    }
    return modelNamed(name, mesh);
}

skinned_model tail()
{
    skinned_mesh mesh;
    mesh.Name = "tail_med";
    mesh.Bones = {"dog_bone_tail"};
    mesh.DiffuseTextures = {SKIN};
    addBox(mesh, 0, -29, -15, 23, 27, -1.5f, 1.5f, TAIL);
    return modelNamed("tail_med", mesh);
}

bool isCalm(const std::string& clip)
{
    for (const char* calm : CALM_CLIPS) {
        if (clip == calm) {
            return true;
        }
    }
    return false;
}

unsigned hashOf(const std::string& s)
{
    unsigned h = 2166136261u;
    for (char c : s) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return h;
}

// The body's motion for a clip (the ears follow the same bone, except the calm clips).
turn_clip bodyMotion(const std::string& clip)
{
    turn_clip t;
    t.Name = clip;
    t.Duration = 1.0f;
    if (isCalm(clip)) {
        t.Bone = "dog_bone_leg_fl";
        t.Axis[0] = 0, t.Axis[1] = 0, t.Axis[2] = 1;
        t.Angle = 0.5f;
    } else if (clip == "bark" || clip == "bathbark" || clip == "multibark" || clip == "situp_bark") {
        t.Bone = "dog_bone_head"; // nose up
        t.Axis[0] = 0, t.Axis[1] = 0, t.Axis[2] = 1;
        t.Angle = 0.6f;
        t.Duration = 0.8f;
    } else {
        // One of four head or neck motions, chosen by the name.
        static const struct {
            const char* bone;
            float axis[3];
            float angle;
        } MOTIONS[4] = {{"dog_bone_head", {1, 0, 0}, 0.5f},   // tilt
                        {"dog_bone_head", {0, 1, 0}, 0.6f},   // turn
                        {"dog_bone_neck", {0, 0, 1}, -0.5f},  // head down
                        {"dog_bone_neck", {0, 1, 0}, -0.5f}}; // look aside
        const auto& m = MOTIONS[hashOf(clip) % 4];
        t.Bone = m.bone;
        t.Axis[0] = m.axis[0], t.Axis[1] = m.axis[1], t.Axis[2] = m.axis[2];
        t.Angle = m.angle;
    }
    t.TurnTime = t.Duration * 0.4f;
    return t;
}

turn_clip earsMotion(const std::string& clip)
{
    turn_clip t = bodyMotion(clip);
    if (isCalm(clip)) {
        t.Bone = "dog_bone_ear_l";
        t.Axis[0] = 1, t.Axis[1] = 0, t.Axis[2] = 0;
        t.Angle = 0.4f;
    }
    return t;
}

turn_clip tailMotion(const std::string& clip)
{
    turn_clip t;
    t.Name = clip;
    t.Bone = "dog_bone_tail";
    t.Axis[0] = 0, t.Axis[1] = 1, t.Axis[2] = 0;
    t.Angle = 0.7f;
    t.Duration = bodyMotion(clip).Duration;
    t.TurnTime = t.Duration * 0.5f;
    return t;
}

void makeFolders(const std::string& path)
{
    for (std::string::size_type i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            mkdir(path.substr(0, i).c_str(), 0755);
        }
    }
}

bool write(const varrow_writer::fixture_tree& tree, const std::string& path)
{
    std::string error;
    if (!varrow_writer::WriteFixtureTree(tree, path, {}, &error)) {
        std::fprintf(stderr, "make_sample_puppy: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool writeSkin(const std::string& path)
{
    return puppy_coats::skinPicture(puppy_coats::JACK_RUSSELL).writePng(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_puppy TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    const std::string husky = title + "varrow/husky/";
    makeFolders(husky);
    makeFolders(title + "images/textures");

    bool ok = writeSkin(title + "images/textures/jack_russell_skin.png");
    const skinned_model bodyModel = body();
    const skinned_model tailModel = tail();
    std::vector<skinned_model> earsModels;
    for (const char* name : {"ears_tipped", "ears_long", "ears_floppy"}) {
        earsModels.push_back(ears(name));
    }
    ok = write(varrow_writer::MakeSkinnedFile({bodyModel}), husky + "long_nose.VR2") && ok;
    ok = write(varrow_writer::MakeSkinnedFile({tailModel}), husky + "tail_med.VR2") && ok;
    for (const skinned_model& e : earsModels) {
        ok = write(varrow_writer::MakeSkinnedFile({e}), husky + e.Name + ".VR2") && ok;
    }
    for (const char* clip : CLIPS) {
        ok = write(varrow_writer::MakeTurnClip(bodyModel, bodyMotion(clip)), husky + "med_nose_" + clip + ".VR2") && ok;
        ok = write(varrow_writer::MakeTurnClip(tailModel, tailMotion(clip)), husky + "tail_med_" + clip + ".VR2") && ok;
        for (const skinned_model& e : earsModels) {
            ok = write(varrow_writer::MakeTurnClip(e, earsMotion(clip)), husky + e.Name + "_" + clip + ".VR2") && ok;
        }
    }
    return ok ? 0 : 1;
}
