/*
 * Builds a skinned mesh from a model in a loaded file and keeps its buffers and bone palette up to
 * date. The constructor picks the model by name, binds each of its meshes to the skeleton, and
 * refuses models that do not fit the 16-bit buffers. It allocates local and world poses, packs
 * every mesh's vertices into one shared vertex buffer, and packs every mesh's indices, offset by
 * the vertices before them, into one index buffer. Each frame RenderModel samples the animations
 * into the poses and writes one palette matrix per bound bone, in the same mesh order
 * updateBuffers used for palette indices. updateAttachments then moves attached nodes to their
 * bones.
 */
#include <Tolvane/Scene/DeformingMesh.h>

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Mathematics/SafeMath.h>
#include <Tolvane/Scene/TextureManager.h>

#include <algorithm>
#include <cstring>

namespace Tolvane {

namespace {

const int32_t DEFAULT_POSE_BONES = 60;
// Palette indices are stored one byte each, so 256 entries is the most they can address.
const int32_t MAX_PALETTE_ENTRIES = 256;
// With at most 65536 vertices, every offset index fits an unsigned short (0 to 65535).
const int32_t MAX_VERTICES = 65536;

inline tFixed toFixed(float f)
{
    return SafeMath::fromFloat(f);
}

} // namespace

TextureManager* DeformingMesh::textureManager = nullptr;

DeformingMesh::DeformingMesh(boost::shared_ptr<varrow_file> file, const std::string& modelName)
    : file(file), localPose(nullptr), worldPose(nullptr), poseBoneCount(DEFAULT_POSE_BONES)
{
    varrow_file_info* info = varrow_helper::getFileInfo(file);
    if (info == nullptr) {
        Debug::assertion(false, "Info is NULL");
    }
    InitDeformingMesh(info, modelName);
}

DeformingMesh::~DeformingMesh()
{
    // The model is released before the file it was built from; DemoModel frees its instance and
    // meshes.
    VarrowFreeLocalPose(localPose);
    localPose = nullptr;
    VarrowFreeWorldPose(worldPose);
    worldPose = nullptr;
    attachments.clear();
    model.reset();
    file.reset();
}

void DeformingMesh::InitDeformingMesh(varrow_file_info* info, const std::string& modelName)
{
    CreateDemoModels(info, modelName);
    // A refused model leaves the mesh empty, and the texture set while binding its meshes is
    // dropped with it.
    if (model && !modelFits()) {
        Debug::assertion(false, "Model does not fit the mesh buffers: " + name);
        model.reset();
        textures[0].reset();
    }

    // Both poses have room for the whole skeleton, and for 60 bones at least.
    poseBoneCount = DEFAULT_POSE_BONES;
    if (model) {
        const varrow_skeleton* skeleton = VarrowGetSourceSkeleton(model->instance);
        poseBoneCount = std::max(poseBoneCount, skeleton->BoneCount);
    }
    VarrowFreeLocalPose(localPose);
    VarrowFreeWorldPose(worldPose);
    localPose = VarrowNewLocalPose(poseBoneCount);
    worldPose = VarrowNewWorldPose(poseBoneCount);

    // Poses the skeleton once; there is no vertex buffer yet, so no palette.
    RenderModel(model.get());
    if (!model) {
        return;
    }

    int32_t vertexTotal = 0;
    int32_t indexTotal = 0;
    for (const DemoMeshPtr& m : model->meshes) {
        vertexTotal += static_cast<int32_t>(m->vertices.size());
        indexTotal += VarrowGetMeshIndexCount(m->mesh);
    }
    // Sized for all meshes together; updateBuffers fills it in mesh order.
    vertexBuffer.reset(new VertexBuffer(VertexAttributes(1, 2, 1, 0, 1), vertexTotal));
    updateBuffers();

    indexBuffer.reset(new IndexBuffer(indexTotal));
    unsigned short* indices = indexBuffer->getIndices();
    int32_t vertexBase = 0;
    int32_t indexBase = 0;
    for (const DemoMeshPtr& m : model->meshes) {
        const int32_t count = VarrowGetMeshIndexCount(m->mesh);
        VarrowCopyMeshIndices(m->mesh, 2, indices + indexBase);
        // Shifts indices into the shared buffer. Example: after a first mesh of 100 vertices, the
        // second mesh's index 0 becomes 100.
        for (int32_t i = 0; i < count; ++i) {
            indices[indexBase + i] = static_cast<unsigned short>(indices[indexBase + i] + vertexBase);
        }
        indexBase += count;
        vertexBase += static_cast<int32_t>(m->vertices.size());
    }
}

void DeformingMesh::CreateDemoModels(varrow_file_info* info, const std::string& modelName)
{
    if (info == nullptr || info->Models == nullptr) {
        return;
    }
    const varrow_model* found = nullptr;
    for (int32_t i = 0; i < info->ModelCount; ++i) {
        const varrow_model* candidate = info->Models[i];
        if (candidate == nullptr) {
            Debug::assertion(false, "VarrowModel is NULL");
            continue;
        }
        const char* candidateName = candidate->Name != nullptr ? candidate->Name : "";
        // An empty name takes the first non-null model.
        if (modelName.empty() || modelName == candidateName) {
            found = candidate;
            break;
        }
    }
    if (found == nullptr) {
        return;
    }

    // A model with no mesh bindings yields no model, but its name below is still set.
    if (found->MeshBindingCount >= 1 && found->MeshBindings != nullptr) {
        model.reset(new DemoModel());
        model->instance = VarrowInstantiateModel(found);
        if (model->instance == nullptr) {
            Debug::assertion(false, "ModelInstance is NULL");
            model.reset();
        } else {
            VarrowBuildCompositeTransform4x4(&found->InitialPlacement, model->initialPlacement);
            for (int32_t i = 0; i < found->MeshBindingCount; ++i) {
                const varrow_mesh* mesh = found->MeshBindings[i].Mesh;
                if (mesh == nullptr) {
                    Debug::assertion(false, "VarrowMesh is NULL");
                    continue;
                }
                DemoMesh* demoMesh = CreateBoundMesh(mesh, model->instance, info);
                if (demoMesh == nullptr) {
                    Debug::assertion(false, "NewMesh is NULL");
                    continue;
                }
                // A model whose meshes all fail is kept with no meshes, and modelFits then refuses
                // it.
                model->meshes.push_back(DemoMeshPtr(demoMesh));
            }
        }
    }
    name = found->Name != nullptr ? found->Name : "";
}

DemoMesh* DeformingMesh::CreateBoundMesh(const varrow_mesh* mesh, varrow_model_instance* instance, varrow_file_info*)
{
    DemoMesh* demoMesh = new DemoMesh();
    demoMesh->mesh = mesh;
    const varrow_model* source = VarrowGetSourceModel(instance);
    const varrow_skeleton* skeleton = source != nullptr ? source->Skeleton : nullptr;
    demoMesh->binding = VarrowNewMeshBinding(mesh, skeleton, skeleton);

    // A count the buffers cannot hold is not copied; the model is refused later.
    const int32_t count = VarrowGetMeshVertexCount(mesh);
    if (count > 0 && count <= MAX_VERTICES) {
        demoMesh->vertices.resize(static_cast<std::size_t>(count));
        VarrowCopyMeshVertices(mesh, VarrowPWNT3432VertexType, demoMesh->vertices.data());
    }

    // Only the first material binding's material, and its first "Diffuse Color" map
    // that yields a texture.
    if (mesh->MaterialBindingCount >= 1 && mesh->MaterialBindings != nullptr) {
        const varrow_material* material = mesh->MaterialBindings[0].Material;
        if (material != nullptr && material->Maps != nullptr) {
            for (int32_t i = 0; i < material->MapCount; ++i) {
                const varrow_material_map& map = material->Maps[i];
                if (map.Usage == nullptr || std::strcmp(map.Usage, "Diffuse Color") != 0 || map.Map == nullptr ||
                    map.Map->Texture == nullptr) {
                    continue;
                }
                const varrow_texture* texture = map.Map->Texture;
                TexturePtr loaded =
                    GetVarrowTexture(texture, texture->FromFileName != nullptr ? texture->FromFileName : "");
                if (loaded) {
                    // Each mesh writes texture slot 0, so the last mesh with a loadable diffuse
                    // map decides it.
                    setTexture(loaded, 0);
                    break;
                }
            }
        }
    }
    return demoMesh;
}

// Returns an empty pointer when no texture manager is set. Only fileName is used for the lookup.
TexturePtr DeformingMesh::GetVarrowTexture(const varrow_texture* texture, const std::string& fileName)
{
    if (texture == nullptr) {
        Debug::assertion(false, "VarrowTexture is NULL");
    }
    if (textureManager == nullptr) {
        return TexturePtr();
    }
    // Only a backslash separates folders here; the manager refuses ".." segments.
    const std::string::size_type cut = fileName.find_last_of('\\');
    // Example: "C:\art\skin.tga" is looked up as "textures/skin.tga", while a forward-slash path
    // is kept whole after the prefix.
    const std::string rest = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
    return textureManager->getTexture("textures/" + rest);
}

void DeformingMesh::updateBuffers()
{
    if (!model || !vertexBuffer) {
        return;
    }
    VertexBuffer& vb = *vertexBuffer;
    tFixed* positions = vb.getPositions(0);
    tFixed* normals = vb.getNormals(0);
    tFixed* coordinates = vb.getTextureCoordinates(0);
    tFixed* weights = vb.getMatrixWeights();
    unsigned char* paletteIndices = vb.getMatrixIndices();
    int32_t vertexBase = 0;
    int32_t paletteBase = 0;
    for (const DemoMeshPtr& m : model->meshes) {
        const int32_t count = static_cast<int32_t>(m->vertices.size());
        for (int32_t j = 0; j < count; ++j) {
            const varrow::pwnt3432_vertex& v = m->vertices[static_cast<std::size_t>(j)];
            const std::size_t i = static_cast<std::size_t>(vertexBase + j);
            for (int k = 0; k < 3; ++k) {
                positions[3 * i + k] = toFixed(v.Position[k]);
                normals[3 * i + k] = toFixed(v.Normal[k]);
            }
            coordinates[2 * i] = toFixed(v.UV[0]);
            coordinates[2 * i + 1] = toFixed(v.UV[1]);
            // Shifted into raw 16.16: a weight of 128 becomes raw 32768, which is 0.5.
            weights[2 * i] = tFixed::fromRaw(static_cast<int32_t>(v.BoneWeights[0]) << 8);
            weights[2 * i + 1] = tFixed::fromRaw(static_cast<int32_t>(v.BoneWeights[1]) << 8);
            // Each mesh's bones follow the previous meshes' bones in the palette, matching
            // RenderModel's order. Example: if the first binding has 20 bones, bone 3 of the
            // second mesh is palette entry 23.
            paletteIndices[2 * i] = static_cast<unsigned char>((paletteBase + v.BoneIndices[0]) & 0xFF);
            paletteIndices[2 * i + 1] = static_cast<unsigned char>((paletteBase + v.BoneIndices[1]) & 0xFF);
        }
        vertexBase += count;
        paletteBase += VarrowGetMeshBindingBoneCount(m->binding);
    }
    vb.dataChanged = true;
    updateModelBound();
}

void DeformingMesh::RenderModel(DemoModel* posed)
{
    if (posed == nullptr || posed->instance == nullptr || localPose == nullptr || worldPose == nullptr) {
        return;
    }
    const varrow_skeleton* skeleton = VarrowGetSourceSkeleton(posed->instance);
    // Poses hold max(60, BoneCount) bones, so this is normally the whole skeleton.
    const int32_t bones = std::min(skeleton->BoneCount, poseBoneCount);
    VarrowSampleModelAnimations(posed->instance, 0, bones, localPose);
    VarrowBuildWorldPose(skeleton, 0, bones, localPose, posed->initialPlacement, worldPose);
    if (!vertexBuffer) {
        return;
    }
    VertexBuffer& vb = *vertexBuffer;
    // k runs over every mesh's bound bones in turn, the order updateBuffers used.
    std::size_t k = 0;
    for (const DemoMeshPtr& m : posed->meshes) {
        const int32_t count = VarrowGetMeshBindingBoneCount(m->binding);
        const int32_t* toBone = VarrowGetMeshBindingToBoneIndices(m->binding);
        for (int32_t j = 0; j < count; ++j, ++k) {
            const float* composite = VarrowGetWorldPoseComposite4x4(worldPose, toBone[j]);
            Matrix<tFixed> matrix = Matrix<tFixed>::identity();
            // A bone with no composite matrix gets the identity.
            if (composite != nullptr) {
                for (unsigned e = 0; e < 16; ++e) {
                    matrix.getElementRef(e) = toFixed(composite[e]);
                }
            }
            // Existing palette entries are overwritten, and the list grows only when needed;
            // paletteMatrixCount says how many are valid.
            if (k < vb.paletteMatrices.size()) {
                vb.paletteMatrices[k] = matrix;
            } else {
                vb.paletteMatrices.push_back(matrix);
            }
        }
    }
    vb.paletteMatrixCount = static_cast<int32_t>(k);
}

// Returns an empty node when there is no model or no bone of that name. The node's transform is
// set later by updateAttachments.
NodePtr DeformingMesh::getAttachmentNode(std::string boneName, Matrix<tFixed> offset)
{
    if (!model || model->instance == nullptr) {
        return NodePtr();
    }
    const varrow_skeleton* skeleton = VarrowGetSourceSkeleton(model->instance);
    int32_t boneIndex = 0;
    if (skeleton == nullptr || !VarrowFindBoneByName(skeleton, boneName.c_str(), &boneIndex)) {
        return NodePtr();
    }
    NodePtr node(new Node());
    attachments.push_back(AttachmentRecord{boneIndex, node, offset});
    return node;
}

void DeformingMesh::updateAttachments()
{
    if (!model || model->instance == nullptr || localPose == nullptr) {
        return;
    }
    const varrow_skeleton* skeleton = VarrowGetSourceSkeleton(model->instance);
    for (AttachmentRecord& record : attachments) {
        float world[16];
        // Reads the bone from the local pose filled by the last RenderModel, so the node follows
        // the latest sampled frame.
        VarrowGetWorldMatrixFromLocalPose(skeleton, record.boneIndex, localPose, nullptr, world, nullptr, nullptr);
        Matrix<float> w;
        for (unsigned e = 0; e < 16; ++e) {
            w.getElementRef(e) = world[e];
        }
        const Matrix<tFixed> f = SafeMath::covertFloatMatrixToFixedMatrix(w);
        // The bone's matrix times the offset stored with the node.
        record.node->localTransform.setMatrix(f * record.offset);
        // Marks the world transform stale so it is rebuilt from the new local one.
        record.node->setWorldCurrent(false);
    }
}

// Checks the model against the limits InitDeformingMesh relies on. Every mesh needs a binding and
// all its vertices copied, every index must be below its own mesh's vertex count, and the totals
// may not pass 256 palette entries or 65536 vertices.
bool DeformingMesh::modelFits() const
{
    if (!model || model->instance == nullptr || model->meshes.empty()) {
        return false;
    }
    int64_t paletteEntries = 0;
    int64_t vertices = 0;
    std::vector<uint32_t> indices;
    for (const DemoMeshPtr& m : model->meshes) {
        const int32_t vertexCount = VarrowGetMeshVertexCount(m->mesh);
        if (m->binding == nullptr || vertexCount < 0 || static_cast<std::size_t>(vertexCount) != m->vertices.size()) {
            return false;
        }
        paletteEntries += VarrowGetMeshBindingBoneCount(m->binding);
        vertices += vertexCount;
        const int32_t indexCount = VarrowGetMeshIndexCount(m->mesh);
        // The cap is 3 × 65536 × 64 = 12582912 indices per mesh.
        if (indexCount < 0 || indexCount > 3 * MAX_VERTICES * 64) {
            return false;
        }
        indices.assign(static_cast<std::size_t>(indexCount), 0u);
        // Copied into uint32_t storage so each index can be range-checked before the 16-bit index
        // buffer is filled.
        VarrowCopyMeshIndices(m->mesh, 4, indices.data());
        for (uint32_t index : indices) {
            if (index >= static_cast<uint32_t>(vertexCount)) {
                return false;
            }
        }
    }
    return paletteEntries <= MAX_PALETTE_ENTRIES && vertices <= MAX_VERTICES;
}

} // namespace Tolvane
