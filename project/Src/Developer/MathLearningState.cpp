/*
 * A developer state for a spoken arithmetic question in the closet room. load builds the room, an
 * equation box and a question text. begin places the player's active puppy and plays the intro
 * clips. When the intro reports kind 2 or 3, setupQuestion builds and speaks a question from the
 * clip tables, using drawIndex for random picks. Button 0x10 asks again with the stored mode and
 * kind, and 0x100 leaves. The exiting flag stops late audio callbacks from starting a question.
 */
#include "Developer/MathLearningState.h"

#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Shell/FixedPoint.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Mathematics/ColorRGBA.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <cmath>

namespace Tolvane {

// Kinds 1 and 2 pick one of these five clips.
const char* const MathLearningState::DatasetItemCount[5] = {"WV2_DNA0040.ogg", "WV2_DNA0041.ogg", "WV2_DNA0042.ogg",
                                                            "WV2_DNA0043.ogg", "WV2_DNA0044.ogg"};

const char* const MathLearningState::DatasetDogShowNumber_mid[21] = {
    "WV2_DNA0045.ogg", "WV2_DNA0046.ogg", "WV2_DNA0047.ogg", "WV2_DNA0048.ogg", "WV2_DNA0049.ogg", "WV2_DNA0050.ogg",
    "WV2_DNA0051.ogg", "WV2_DNA0052.ogg", "WV2_DNA0053.ogg", "WV2_DNA0054.ogg", "WV2_DNA0055.ogg", "WV2_DNA0056.ogg",
    "WV2_DNA0057.ogg", "WV2_DNA0058.ogg", "WV2_DNA0059.ogg", "WV2_DNA0060.ogg", "WV2_DNA0061.ogg", "WV2_DNA0062.ogg",
    "WV2_DNA0063.ogg", "WV2_DNA0064.ogg", "WV2_DNA0065.ogg"};

// Kind 3 draws indexes 1 to 10 from this table.
const char* const MathLearningState::DatasetDogShowNumber_end[21] = {
    "WV2_DNA0066.ogg", "WV2_DNA0067.ogg", "WV2_DNA0068.ogg", "WV2_DNA0069.ogg", "WV2_DNA0070.ogg", "WV2_DNA0071.ogg",
    "WV2_DNA0072.ogg", "WV2_DNA0073.ogg", "WV2_DNA0074.ogg", "WV2_DNA0075.ogg", "WV2_DNA0076.ogg", "WV2_DNA0077.ogg",
    "WV2_DNA0078.ogg", "WV2_DNA0079.ogg", "WV2_DNA0080.ogg", "WV2_DNA0081.ogg", "WV2_DNA0082.ogg", "WV2_DNA0083.ogg",
    "WV2_DNA0084.ogg", "WV2_DNA0085.ogg", "WV2_DNA0086.ogg"};

const char* const MathLearningState::INTRO[4] = {"WV2_DNA0165.ogg", "h_SX_CrowdCheerSfx_6.ogg", "WV2_DNA0017.ogg",
                                                 "WV2_DNA0018.ogg"};

namespace {

typedef AudioPlayer::AudioEvent::MethodDelegate<MathLearningState> AudioCallback;

// A non-negative draw, so a scripted negative value never indexes outside a table.
int drawIndex(int count)
{
    // The precondition is count > 0. C++ % keeps the sign of the dividend, so −7 % 5 is −2, which
    // is corrected to 3.
    const int r = Random::next() % count;
    return r < 0 ? r + count : r;
}

// The active slot, slot 0 when it is out of range.
int slotOf(const SnorvelPlayer& profile)
{
    // activeSlot must be 0, 1 or 2. A value such as 5 or −1 falls back to 0.
    return profile.activeSlot >= 0 && profile.activeSlot < 3 ? profile.activeSlot : 0;
}

} // namespace

// The bool argument is ignored. The question mode and kind both start at 1.
MathLearningState::MathLearningState(bool) : questionMode(1), questionKind(1), exiting(false)
{
    reenterOnUncover = false;
}

MathLearningState::~MathLearningState()
{
    puppy.reset();
    questionText.reset();
    equationBox.reset();
    questionSpeech.clear();
}

void MathLearningState::enter()
{
    // exiting is cleared so callbacks work again after re-entry. The mask 0xDF leaves out bit 0x20
    // and all bits from 0x100 up.
    exiting = false;
    buttonRepeatMask = 0xDF;
    SnorvelGameState::enter();
}

void MathLearningState::load()
{
    Debug::write("loading MathLearningState", 1);
    sceneManager.addSceneInfo("math_game");

    NodePtr room = varrow_helper::loadStaticScene("varrow/closet/room.VR2");
    if (!room) {
        room.reset(new Node());
    }
    sceneRoot->addChild(room);

    equationBox = sceneManager.getSprite("math_game/equation_box.png", PixelFormat::RGBA4444);
    if (equationBox) {
        uiRoot->addChild(equationBox);
    }

    // If the 28-point font cannot be loaded, the state's default font is used.
    FontPtr font = Font::fromFile(System::getPath() + "fonts/QebCurry.ttf", 28);
    if (font) {
        font->spaceWidth = 4;
    } else {
        font = getDefaultFont();
    }
    questionText.reset(new Text(font, 118, 38, ColorRGBA<unsigned char>(0, 0, 0, 255)));
    questionText->horizontalAlignment = 1;
    questionText->verticalAlignment = 2;
    questionText->setText("x + y = ?");
    questionText->setPosition(Vector3<tFixed>(tFixed(160), tFixed(210), tFixed(0)));
    uiRoot->addChild(questionText);

    if (camera) {
        Vector3<tFixed> eye, target, up;
        camera->getLookAt(eye, target, up);
        camera->setLookAt(Vector3<tFixed>(raw(0xFFF40CCDu), raw(0xFF95C51Fu), raw(0x00370000u)),
                          Vector3<tFixed>(raw(0x00020CCCu), raw(0x00AA1C29u), raw(0x001E122Du)), up);
    }
    SnorvelGameState::load();
}

void MathLearningState::update(unsigned int now)
{
    SnorvelGameState::update(now);
}

void MathLearningState::begin()
{
    // The puppy is taken at begin, not load. Without a player or a puppy, the placement below is
    // skipped.
    if (player != nullptr) {
        puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, slotOf(*player), true, false, nullptr);
    }
    if (puppy) {
        puppy->setPosition(tFixed(0), tFixed(0), tFixed(0));
        puppy->setRotation(Quaternion<tFixed>(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)), tFixed(30)));
        puppy->setEyeMood(static_cast<PuppyEyeEmotions::Type>(0));
        puppy->addAnimation("idle");
        puppy->pushAnimation("idle", 0, tFixed(0), 1.0f);
        sceneRoot->addChild(puppy);
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList(std::vector<std::string>(INTRO, INTRO + 4),
                                    new AudioCallback(this, &MathLearningState::introAudioCallback));
    }
    SnorvelGameState::begin();
}

void MathLearningState::exit()
{
    // This flag makes introAudioCallback ignore events that arrive after the state starts leaving.
    exiting = true;
    SnorvelGameState::exit();
}

void MathLearningState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    if (buttons.buttonState & 0x100) {
        popGameState();
    }
    if (buttons.buttonState & 0x10) {
        // With the constructor's values, this repeats mode 1, kind 1.
        setupQuestion(questionMode, questionKind);
    }
}

void MathLearningState::introAudioCallback(const AudioEventArgs& args)
{
    if (exiting) {
        return;
    }
    // Only events of kind 2 or 3 start the first question. Every other kind is ignored.
    if (args.kind == 2 || args.kind == 3) {
        setupQuestion(1, 1);
    }
}

void MathLearningState::setupQuestion(int mode, int kind)
{
    // Mode 1 hides the text and box and rebuilds questionSpeech. Any other mode just replays the
    // current list.
    if (mode == 1) {
        if (questionText) {
            questionText->cullMode = CullingMode::ALWAYS;
        }
        if (equationBox) {
            equationBox->cullMode = CullingMode::ALWAYS;
        }
        // Only the new question is spoken.
        questionSpeech.clear();
        switch (kind) {
        case 1:
            questionSpeech.push_back("WV2_DNA0028.ogg");
            questionSpeech.push_back(DatasetItemCount[drawIndex(5)]);
            break;
        case 2:
            questionSpeech.push_back("WV2_DNA0029.ogg");
            questionSpeech.push_back(DatasetItemCount[drawIndex(5)]);
            break;
        case 3:
            questionSpeech.push_back("WV2_DNA0030.ogg");
            // drawIndex(10) + 1 gives 1 to 10, which stays inside the 21-entry table.
            questionSpeech.push_back(DatasetDogShowNumber_end[drawIndex(10) + 1]);
            break;
        case 4: {
            // Kind 4 speaks only the prompt clip and shows n (1 to 10) on screen. For example, n =
            // 7 shows "7" with the box visible.
            const int n = drawIndex(10) + 1;
            questionSpeech.push_back("WV2_DNA0031.ogg");
            if (questionText) {
                questionText->setText(std::to_string(n));
                questionText->cullMode = CullingMode::NEVER;
            }
            if (equationBox) {
                equationBox->cullMode = CullingMode::NEVER;
            }
            break;
        }
        // An unknown kind leaves questionSpeech empty, so nothing new is spoken.
        default:
            break;
        }
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList(questionSpeech);
    }
}

void MathLearningState::pickThreeInRange(int, int, int*, int*, int*) {}

} // namespace Tolvane
