#ifndef TOLVANE_DEFORMINGMESH_H
#define TOLVANE_DEFORMINGMESH_H

#include <Tolvane/Scene/AttachmentRecord.h>
#include <Tolvane/Scene/DemoMesh.h>
#include <Tolvane/Scene/DemoModel.h>
#include <Tolvane/Scene/TriangleMesh.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <Varrow/Varrow.h>

#include <memory>
#include <string>
#include <vector>

namespace Tolvane {

class TextureManager;
class DeformingMesh;
typedef boost::shared_ptr<DeformingMesh> DeformingMeshPtr;

// One model of a model file as a skinned triangle mesh: all meshes of the model in one
// vertex buffer (two weights and two palette indices per vertex) and one 16-bit index
// buffer; the palette holds the skinning matrices of the bound bones and is refilled
// by RenderModel.  Nodes that follow named bones come from getAttachmentNode.
//
// A file that cannot be read, a model name the file does not hold, a model without
// mesh bindings, or one that does not fit the buffers (more than 256 palette entries,
// more than 65536 vertices, a triangle index outside its own mesh) leaves the mesh
// without a model: no buffers, nothing drawn, posing does nothing.
class DeformingMesh : public TriangleMesh {
    TOLVANE_RTTI(DeformingMesh, TriangleMesh)
public:
    // The file under the title folder (see varrow_helper::openSceneFile); an empty
    // model name selects the file's first model.
    DeformingMesh(const std::string& path, const std::string& modelName)
        : DeformingMesh(varrow_helper::openSceneFile(path), modelName)
    {
    }
    // Shares a file that is already open.
    DeformingMesh(boost::shared_ptr<varrow_file> file, const std::string& modelName);
    ~DeformingMesh() override;

    void InitDeformingMesh(varrow_file_info* info, const std::string& modelName);
    void CreateDemoModels(varrow_file_info* info, const std::string& modelName);
    DemoMesh* CreateBoundMesh(const varrow_mesh* mesh, varrow_model_instance* instance, varrow_file_info* info);
    TexturePtr GetVarrowTexture(const varrow_texture* texture, const std::string& fileName);
    void updateBuffers();
    // Samples the model's controls, builds the world pose (with the initial placement)
    // and refills the palette.  Does nothing without a model.
    void RenderModel(DemoModel* model);
    // A new node that follows the bone, or empty when there is no such bone or no model.
    NodePtr getAttachmentNode(std::string boneName, Matrix<tFixed> offset);
    // Moves every attachment node to its bone's model-space matrix times its offset.
    void updateAttachments();

    // The bone count the poses have room for (at least 60).
    int32_t getPoseBoneCount() const { return poseBoneCount; }

    // Where model textures are loaded from; set by each game state on entry.
    static TextureManager* textureManager;

    boost::shared_ptr<varrow_file> file;
    std::unique_ptr<DemoModel> model;
    varrow_local_pose* localPose;
    varrow_world_pose* worldPose;
    std::vector<AttachmentRecord> attachments;

private:
    // Whether the built model fits the buffers; see the class comment.
    bool modelFits() const;

    int32_t poseBoneCount;
};

} // namespace Tolvane

#endif
