#ifndef SNORVEL_PUPPY_H
#define SNORVEL_PUPPY_H

#include "Behaviour/PuppyActor.h"
#include "Behaviour/PuppyAnimSeqType.h"
#include "Behaviour/PuppyMoodType.h"
#include "Puppy/PuppyEyeEmotions.h"

#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/DeformMeshController.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Texture.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <Varrow/Varrow.h>

#include <tFixed.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Tolvane {

class AudioPlayer;
class Button;
class Camera;
class CharacterController;
class PuppyData;
class PuppyEyesController;
class SceneManager;
class VertexBuffer;

// The 3D puppy: body, ears and tail as skinned meshes, each with its own animation
// stack; hat, glasses and toy nodes that follow the head and jaw bones; an invisible
// petting button over the body; and its brain, attached as the puppy's controller.
//
// Child slots: 0 body, 1 ears, 2 tail, 3 hat node, 4 glasses node, 5 toy node,
// 6 petting button.
//
// The fields the behaviour reads (brain, path, idles, petting flags, hearts, points,
// manager) come from PuppyActor.  The body's animation events are raised again on
// PuppyActor::bodyAnimationEvent.
class Puppy : public PuppyActor {
    TOLVANE_RTTI(Puppy, PuppyActor)
public:
    enum PuppySize : int32_t { SMALL = 0, MED = 1, LARGE = 2 };

    typedef std::vector<Vector3<tFixed>> Path;
    typedef std::map<std::string, boost::shared_ptr<varrow_file>> ClipFileMap;
    // Opens a clip file under the title folder; replaceable for tests.
    typedef boost::shared_ptr<varrow_file> (*ClipFileOpener)(const std::string& path);

    // A puppy dressed from a look; its idle clips are loaded and it idles.
    Puppy(AudioPlayer* audio, SceneManager& scenes, boost::shared_ptr<Camera> camera, const PuppyData& look,
          bool moodIdles, std::vector<PuppyAnimSeqType>* idleList);
    // A puppy without a look; the caller sets body, ears, tail and calls initIdlesList.
    Puppy(AudioPlayer* audio, SceneManager& scenes, boost::shared_ptr<Camera> camera, bool moodIdles,
          std::vector<PuppyAnimSeqType>* idleList);
    ~Puppy() override;

    // Body parts: load the model (first model of the file), move the part's one
    // controller onto it (forgetting its clips) and put it into its slot.
    void setBody(const std::string& file);
    void setEars(const std::string& file);
    void setTail(const std::string& file);
    // Petting button, skin copy and attachment nodes from the current body.
    void initialize();

    // Size: the scale 52428 for small, 1.0 for med and large; other values are
    // stored and leave the scale.
    void setSize(PuppySize size);
    // "small", "med" or "large"; any other word is refused with an assertion.
    void setSize(const std::string& word);
    int getSize() const override;

    // Spatial's placement, applied to the collision marker too.
    virtual void setPosition(const Vector3<tFixed>& position);
    virtual void setPosition(tFixed x, tFixed y, tFixed z);
    virtual void movePosition(const Vector3<tFixed>& step);
    virtual void movePosition(tFixed x, tFixed y, tFixed z);

    bool hasShirt() const { return shirtOn; }
    void loadCollisionMarker(SceneManager& scenes) override;

    // Animation sequences on all three stacks (body, tail, ears).
    void pushAnimationSequence(PuppyAnimSeqType sequence, int loops, tFixed blend, float speed) override;
    void addAnimationSequence(PuppyAnimSeqType sequence) override;
    void pushAnimation(const std::string& name, int loops, tFixed blend, float speed) override;
    // One part each; virtual so that a derived puppy can follow the pushes.
    virtual void pushBodyAnimation(const std::string& name, int loops, tFixed blend, float speed);
    virtual void pushEarsAnimation(const std::string& name, int loops, tFixed blend, float speed);
    virtual void pushTailAnimation(const std::string& name, int loops, tFixed blend, float speed);
    void popAnimation() override;
    void stopAnimation();
    bool isPlayingAnimations() const { return playingAnimations; }
    // Defaults of the single-clip sequences 0-46 ("", 0 and 0 for the others).
    std::string getAnimName(PuppyAnimSeqType sequence) override;
    int getAnimLoop(PuppyAnimSeqType sequence) const;
    tFixed getAnimTrans(PuppyAnimSeqType sequence) const;

    // Clip files: one per clip and part, opened once per run for all puppies.
    void addAnimation(std::string name);
    void addBodyAnimation(std::string name);
    void addEarsAnimation(std::string name);
    void addTailAnimation(std::string name);
    // Sound-effect files; "" when there is none.  Barks draw one random number.
    std::string getAnimationAudioFile(PuppyAnimSeqType sequence) const;
    std::string getAnimationAudioFile(std::string name) override;

    // Loads every clip the brain may push and leaves the brain idle.
    void initIdlesList();
    // Queues a command on the brain, waking a sleeping puppy first.
    void pushCommand(PuppyAnimSeqType sequence, Path* path) override;

    void playPet() override;
    void closeEyes(bool closed) override;

    int getBodyAnimationCount() const override;
    std::string getBodyTopClipName() const override;
    bool isBodyCrossFading() const override;

    // Skin: linear filters; the puppy's own painted copy goes on its three meshes and
    // a clean copy is kept.  The texture given is never painted.
    void setSkinTexture(TexturePtr skin);
    // Eye sheet in unit 1 of the body (clamped); the first call makes the eyes
    // controller, later ones only replace the sheet.
    void setEyesTexture(TexturePtr eyes);
    // Eye coordinates of the body (set 1) from "varrow/eyetest.VR2".
    void setEyeUVs();
    // Set 0 of the eye model into set 1 of the body, for the vertices both have;
    // u of 0.25 and more and v of 0.125 and more become 1.0.
    static void copyEyeUVs(VertexBuffer& body, const VertexBuffer& eyes);
    void setEyeMood(PuppyEyeEmotions::Type emotion);

    // Shirt painted into the puppy's own skin copy; removeShirt paints the clean skin back.
    void setShirt(TexturePtr shirt);
    void removeShirt();

    // Items on the attachment nodes.  Nothing happens without the node or the item.
    void setHat(const std::string& file);
    void setHat(SpatialPtr hat);
    void removeHat();
    bool hasHat() const;
    void setGlasses(const std::string& file);
    void setGlasses(SpatialPtr glasses);
    void removeGlasses();
    bool hasGlasses() const;
    void setToy(const std::string& file);
    void setToy(SpatialPtr toy) override;
    // Drops the toy, onto newParent (keeping its world placement) when given.
    void detachToy(NodePtr newParent) override;
    bool hasToy() const override;
    // Ears under a hat, from the hat's object name and the ears model.
    void changeEars(SpatialPtr hat);
    // States: 0 hide, 1 show, 2 hide and add the hat ears (long or floppy ears only).
    // Both left as they are when no keyword is in the name.
    static void getEarStateForHat(const std::string& name, int& longEarsState, int& otherEarsState);

    // Petting: button handlers, the hearts billboard, sequence 21.  Once per puppy.
    void initPetting(SceneManager& scenes, boost::shared_ptr<Camera> camera);
    void puppyPressCallback(const UIEventArgs& args);
    void puppyReleaseCallback(const UIEventArgs& args);
    void showHearts(bool show);

    // The clip-file caches (path → file, empty files kept), shared by all puppies.
    static ClipFileMap openedPuppyBodyAniFilesMap;
    static ClipFileMap openedPuppyEarsAniFilesMap;
    static ClipFileMap openedPuppyTailAniFilesMap;
    // Guards the three caches: puppies load on a state's loading thread.
    static std::mutex clipFilesMutex;
    // How clip files are opened (varrow_helper::openSceneFile by default).
    static ClipFileOpener clipFileOpener;
    // Empties the three caches (tests).
    static void forgetClipFiles();

    boost::shared_ptr<Button> pettingButton;
    DeformingMeshPtr bodyMesh;
    DeformingMeshPtr tailMesh;
    DeformingMeshPtr earsMesh;
    std::string tailFileStem;
    std::string earsFileStem;
    DeformMeshControllerPtr bodyController;
    DeformMeshControllerPtr earsController;
    DeformMeshControllerPtr tailController;
    boost::shared_ptr<PuppyEyesController> eyesController;
    NodePtr hatNode;
    NodePtr glassesNode;
    NodePtr toyNode;
    TexturePtr skinCopy;
    // The skin the meshes show, owned by this puppy alone (painted by setShirt).
    TexturePtr paintedSkin;
    PuppySize size;
    bool shirtOn;
    bool playingAnimations;
    bool pettingEnabled;
    bool inPlayScene;
    boost::shared_ptr<CharacterController> heartsController;
    // The house turns the puppy towards the camera while this is set.
    bool lookAtCamera;

private:
    // Steps shared by both constructors.
    void makeBrain(AudioPlayer* audio);
    void fillIdleLists(bool moodIdles, const std::vector<PuppyAnimSeqType>* idleList);
    void makePath(SceneManager& scenes);
    // Mesh and controller of one part; true when the controller was made here.
    bool setPart(const std::string& file, DeformingMeshPtr& mesh, DeformMeshControllerPtr& controller, int slot);
    // Lets go of the controls a kept controller plays on the previous mesh.
    static void releaseControls(DeformMeshController& controller);
    void addPartAnimation(const std::string& name, const DeformMeshControllerPtr& controller, const std::string& path,
                          ClipFileMap& cache);
    void onBodyEvent(const DeformMeshController::DeformMeshEventArgs& args);

    Event<void, const DeformMeshController::DeformMeshEventArgs&>::DelegatePtr bodyEventDelegate;

    // The body's unit-0 texture as this puppy's own copy (made on first need); null
    // without a body texture.
    TexturePtr ownSkin();
    void setPartTextures(const TexturePtr& texture);
    // A model's first mesh, or null when the file does not open.
    static DeformingMeshPtr loadItem(const std::string& file);
    bool brainShowsBubble() const;
    // The petting handlers on the button's press, release and roll-off events.
    Event<void, const UIEventArgs&>::DelegatePtr pettingDelegates[3];
    void connectPettingButton();
    void releasePettingButton();
};

typedef boost::shared_ptr<Puppy> PuppyPtr;

} // namespace Tolvane

#endif
