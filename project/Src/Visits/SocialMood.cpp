/*
 * Runs one mood question during a friend visit. The friend puppy shows a mood, and the player
 * picks the matching answer icon. loadData builds the question from JSON: answer icons, logs, the
 * follow-up, the friendship reward and the audio tables. start then begins a chain of audio
 * callbacks: puppy voice, question part 1, stinger, question part 2, a sparkle read-out of each
 * icon, and optional first-run instructions. After that, touch is enabled and the code waits for
 * an answer. A right answer moves update() through the follow-up, then encouragement, then the
 * friendship sequence, and finish records the result and any level change.
 */
#include "Visits/SocialMood.h"

#include "Progress/AchievementName.h"
#include "Progress/SELQuestionState.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/PuppyEyeEmotions.h"
#include "Visits/SocialFriendshipSequence10Points.h"
#include "Visits/SocialFriendshipSequence245789Points.h"
#include "Visits/SocialFriendshipSequence3Points.h"
#include "Visits/SocialFriendshipSequence6Points.h"
#include "Visits/SocialFriendshipSequenceAllPuppies.h"
#include "Visits/SocialFriendshipSequenceFirstPoint.h"
#include "Visits/SocialFriendshipSequenceFirstPuppy.h"
#include "Visits/SocialMoodFollowUp.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/Text.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/Radiobox.h>
#include <Tolvane/UI/UIManager.h>

#include <CJSonFile.h>

#include <cctype>
#include <cstdio>

namespace Tolvane {

namespace {

const tFixed BLEND = tFixed::fromRaw(13107);
const PuppyAnimSeqType NO_SEQUENCE = static_cast<PuppyAnimSeqType>(19);
const char* const SILENCE = "half_second_silence.ogg";
const char* const QUARTER_SILENCE = "quarter_second_silence.ogg";
// Prefix for content errors written to stderr by loadData. The activity file name and the reason
// follow it.
const char* const CONTENT_ERROR = "mood question: ";

tFixed px(int value)
{
    return tFixed(value);
}

// Level and sub-level as stored, clamped to 1-4.
unsigned clampLevel(int32_t value)
{
    // Values below 1 become 1 and values above 4 become 4. For example, 0 gives 1 and 7 gives 4.
    // Level comparisons in finish and processButtonEvent therefore always work within 1-4.
    return static_cast<unsigned>(value < 1 ? 1 : (value > 4 ? 4 : value));
}

// A value that is not an array gives an empty vector. Each element is converted with asString, so
// the result keeps one entry per element.
std::vector<std::string> strings(const Zuq::Value& array)
{
    std::vector<std::string> out;
    if (array.isArray()) {
        for (uint32_t i = 0; i < array.size(); ++i) {
            out.push_back(array[i].asString());
        }
    }
    return out;
}

// Reads only the digits at the start of the string: "123abc" gives 123, and "abc" or "" give 0.
// The arithmetic is unsigned 32-bit, so very long digit runs wrap around instead of failing.
uint32_t leadingNumber(const std::string& text)
{
    uint32_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            break;
        }
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value;
}

} // namespace

// Shared by all instances. It starts at 1 and is set to 0 after the first question plays its extra
// instructions. Later questions in the same run skip those instructions and keep touch enabled
// while question part 2 plays.
uint8_t SocialMood::firstActivation = 1;

SocialMood::SocialMood(const std::string& level, const std::string& questionId, const std::string& file)
    : followUp(nullptr), friendshipSequence(nullptr), loggingLevel(level), loggingQuestionId(questionId),
      correctIndex(0), wrongAnswerCount(0), hintStep(0), readOutChoice(0), nextIdleTime(0),
      answeredCorrectly(false), firstTry(true), waitingForAnswer(false), followUpRunning(false),
      sequenceRunning(false), activityFile(file)
{
    kind = MOOD;
}

SocialMood::~SocialMood()
{
    // Every audio and button callback is bound through guard, so it is disarmed before the members
    // those callbacks use are released.
    guard.disarm();
    delete followUp;
    delete friendshipSequence;
    answers.clear();
    readOutList.reset();
    answerGroup.reset();
    sparkleController.reset();
    sparkle.reset();
    questionNode.reset();
    activityLog.reset();
    gameAreaLog.reset();
    gameLog.reset();
}

AudioPlayer::AudioDelegate* SocialMood::audio(void (SocialMood::*callback)(const AudioEventArgs&))
{
    // Each audio request in the chain goes through here, so the callback reaches this object only
    // through guard.
    return guard.bind(this, callback);
}

bool SocialMood::completed(const AudioEventArgs& args)
{
    return args.kind == AudioEventArgs::COMPLETED;
}

void SocialMood::setTouch(bool enabled)
{
    if (uiManager) {
        uiManager->touchEnabled = enabled;
    }
}

bool SocialMood::activityLogOpen() const
{
    return activityLog && activityLog->entered;
}

void SocialMood::closeActivityLog(ExitReason::Type reason)
{
    if (activityLog) {
        activityLog->exit(reason);
        activityLog.reset();
    }
}

Vector3<tFixed> SocialMood::iconPosition(int count, int index)
{
    // Positions for two answers come from TWO. Any other count uses OTHER, indexed by answer. For
    // example, with three answers, index 1 sits at (75, 165, 1). An index outside the chosen table
    // gives the origin.
    static const int TWO[2][3] = {{35, 155, 1}, {115, 155, 1}};
    static const int OTHER[MAX_ANSWERS][3] = {{20, 155, 1}, {75, 165, 1}, {130, 155, 1},
                                              {35, 155, 1}, {115, 155, 1}, {75, 170, 1}};
    const int(*table)[3] = count == 2 ? TWO : OTHER;
    const int rows = count == 2 ? 2 : MAX_ANSWERS;
    if (index < 0 || index >= rows) {
        return Vector3<tFixed>(px(0), px(0), px(0));
    }
    return Vector3<tFixed>(px(table[index][0]), px(table[index][1]), px(table[index][2]));
}

std::string SocialMood::selectionMark(const std::string& iconName)
{
    // Names shorter than 11 characters have no characters 7-10 to compare.
    if (iconName.size() >= 11 && iconName.compare(7, 4, "lets") == 0) {
        return "social/followup_highlight.png";
    }
    return "social/icon_highlight.png";
}

SocialFriendshipSequence* SocialMood::makeFriendshipSequence(const int32_t (&friendship)[10], int friendIndex)
{
    // If no friend has a positive value, the player has no friends yet, and the first-puppy
    // sequence plays whatever the chosen friend's value is.
    bool allZero = true;
    for (int32_t value : friendship) {
        allZero = allZero && value <= 0;
    }
    if (allZero) {
        return new SocialFriendshipSequenceFirstPuppy();
    }
    // A friend outside the ten counts as a friend at 0.
    const int32_t value = friendIndex >= 0 && friendIndex < 10 ? friendship[friendIndex] : 0;
    // Only the listed values pick a sequence. Any other value, such as 100, a negative number or
    // one that is not a multiple of ten, gives null, and update() then treats the sequence phase
    // as already done.
    switch (value) {
    case 0:
        return new SocialFriendshipSequenceFirstPoint();
    case 10:
    case 30:
    case 40:
    case 60:
    case 70:
    case 80:
        return new SocialFriendshipSequence245789Points();
    case 20:
        return new SocialFriendshipSequence3Points();
    case 50:
        return new SocialFriendshipSequence6Points();
    case 90: {
        // At 90, this friend is one step from full. If every other friend is already at 100, the
        // all-puppies sequence plays. For example, {100 ×9, 90} gives all puppies, but a single
        // other friend at 80 gives the ten-points sequence.
        for (int i = 0; i < 10; ++i) {
            if (i != friendIndex && friendship[i] != 100) {
                return new SocialFriendshipSequence10Points();
            }
        }
        return new SocialFriendshipSequenceAllPuppies();
    }
    default:
        return nullptr;
    }
}

void SocialMood::loadData(const Zuq::Value& data)
{
    // Content checks first: a question without answers or with its right answer outside
    // them cannot be played; the visit leaves as for an unknown type.
    std::vector<std::string> choices = strings(data["choices"]);
    // choices is a flat list of pairs: icon name, then speech clip. An odd last entry is dropped.
    // For example, 7 strings give 3 answers. The count is capped at MAX_ANSWERS before ca_index is
    // checked, so a right answer beyond the cap is rejected.
    int count = static_cast<int>(choices.size() / 2);
    if (count > MAX_ANSWERS) {
        count = MAX_ANSWERS;
    }
    const int32_t index = data["ca_index"].asInt();
    if (count == 0 || index < 0 || index >= count) {
        std::fprintf(stderr, "%s%s: %s\n", CONTENT_ERROR, activityFile.c_str(),
                     count == 0 ? "no answers" : "\"ca_index\" outside the answers");
        // Nothing else is built when the content is bad. The logs, nodes and follow-up stay empty,
        // and the caller sees dataError.
        dataError = true;
        return;
    }

    // 1. Usage log.
    gameLog.reset(new GameLogEvent("SE"));
    gameAreaLog.reset(new GameAreaLogEvent("1"));
    activityLog.reset(new ActivityLogEvent("SWE", "", loggingLevel));
    activityLog->exitValue = 0;
    // The question id is logged as its leading digits only, so an id such as "42b" is logged as
    // 42.
    activityLog->questionId = leadingNumber(loggingQuestionId);

    // 2. Scalars.
    npcAnimation = data["npc_ani"].asString();
    // An animation name that fails the safe-name check is cleared. The friend then shows no mood
    // clip, and mood lookups use the empty name.
    if (!npcAnimation.empty() && !varrow_helper::isSafeDataName(npcAnimation)) {
        npcAnimation.clear();
    }
    questionType = data["question_type"].asString();
    correctIndex = index;
    hintName = data["hint"].asString();

    // 3. Clips.
    friendPuppy->addAnimation("happy");
    if (!npcAnimation.empty()) {
        friendPuppy->addAnimation(npcAnimation);
    }
    playerPuppy->addAnimationSequence(NO_SEQUENCE);

    // 4. The question.
    questionPart1 = strings(data["question_p1"]);
    // Both question parts end with half a second of silence, so the completion callback comes
    // after a pause.
    questionPart1.push_back(SILENCE);
    questionPart2 = strings(data["question_p2"]);
    questionPart2.push_back(SILENCE);

    // 5. Answer icons.
    choiceSpeech.assign(static_cast<size_t>(count), std::string());
    questionNode.reset(new Node());
    questionNode->worldBound.reset(new BoundingRectangle());
    questionNode->boundCurrent = false;
    SpritePtr bubble = sceneManager->getSprite("social/thought_bubble_icon.png", PixelFormat::RGBA4444);
    SpatialPtr bubbleNode = bubble ? SpatialPtr(bubble) : SpatialPtr(new Node());
    bubbleNode->movePosition(Vector3<tFixed>(px(5), px(105), px(0)));
    questionNode->addChild(bubbleNode);
    answerGroup.reset(new RadioboxContainer());
    readOutList.reset(new UIContainer(count + 1));
    for (int i = 0; i < count; ++i) {
        const std::string iconName = choices[static_cast<size_t>(2 * i)];
        choiceSpeech[static_cast<size_t>(i)] = choices[static_cast<size_t>(2 * i + 1)];
        SpritePtr icon = sceneManager->getSprite(iconName + ".png", PixelFormat::RGBA4444);
        SpritePtr mark = sceneManager->getSprite(selectionMark(iconName), PixelFormat::RGBA4444);
        SpatialPtr markNode = mark ? SpatialPtr(mark) : SpatialPtr(new Node());
        markNode->movePosition(Vector3<tFixed>(px(0), px(0), tFixed::fromRaw(-6553)));
        // Missing icon or highlight sprites are replaced with empty nodes, so every answer still
        // gets a box and a slot in the read-out list.
        RadioboxPtr box(new Radiobox(icon ? SpatialPtr(icon) : SpatialPtr(new Node()), SpatialPtr(), SpatialPtr(),
                                     markNode));
        box->userData = reinterpret_cast<intptr_t>(&choiceSpeech[static_cast<size_t>(i)]);
        box->releaseEvent += guard.bind(this, &SocialMood::moodButtonCallback);
        box->movePosition(iconPosition(count, i));
        box->instructionSound = choiceSpeech[static_cast<size_t>(i)];
        answerGroup->addRadiobox(box);
        // The spoken prompt is added just before the last answer. With three answers, the read-out
        // order is: answer 0, answer 1, prompt, answer 2. sparkleCallback relies on this order.
        if (i == count - 1) {
            ButtonPtr spoken(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
            spoken->instructionSound = "WV2_BN1403.ogg";
            readOutList->addUI(spoken);
        }
        readOutList->addUI(box);
        questionNode->addChild(box);
        answers.push_back(box);
    }
    // The answer icons stay hidden until playQuestion2Audio shows them.
    questionNode->cullMode = CullingMode::ALWAYS;
    readOutList->currentIndex = 0;
    uiRoot->addChild(questionNode);

    // 6. Follow-up.
    followUp = SocialMoodFollowUp::create(data["follow_up"].asString(), playerPuppy, friendPuppy);
    if (followUp) {
        followUp->setManagers(audioPlayer, sceneManager);
        followUp->setNodes(uiRoot, sceneRoot);
        followUp->setCamera(camera);
        const std::vector<std::string> items = strings(data["items"]);
        // items holds pairs of item name and scene file. Pairs whose scene file fails the
        // safe-name check are skipped, and an odd last entry is ignored.
        for (size_t k = 0; k + 1 < items.size(); k += 2) {
            if (!varrow_helper::isSafeDataName(items[k + 1])) {
                continue;
            }
            DeformingMeshPtr mesh(new DeformingMesh(varrow_helper::openSceneFile(items[k + 1]), ""));
            mesh->movePosition(Vector3<tFixed>(px(0), px(5), px(0)));
            followUp->addItem(mesh, items[k]);
            sceneRoot->addChild(mesh);
        }
        followUp->init(data["extra_follow_up_data"]);
    }

    // 7. Follow-up audio.
    followUpAudio = strings(data["follow_up_audio"]);
    if (!followUpAudio.empty()) {
        followUpAudio.push_back(SILENCE);
    }

    // 8. Friendship reward, from the values before this visit raises them.
    SnorvelPlayer* player = SnorvelPlayer::getCurrentPlayerData();
    if (player) {
        // The sequence is chosen now from the friendship values as they are before this visit
        // raises them. If no current player exists, there is no reward sequence.
        friendshipSequence =
            makeFriendshipSequence(player->friendship, SnorvelPlayer::getNPCEnumFromName(friendPuppy->name));
        if (friendshipSequence) {
            friendshipSequence->setManagers(audioPlayer, sceneManager);
            friendshipSequence->setNodes(uiRoot, sceneRoot);
            friendshipSequence->setPuppies(playerPuppy, friendPuppy);
            friendshipSequence->init();
        }
    }

    // 9, 10. The friend's mood and eyes.
    if (!npcAnimation.empty()) {
        friendPuppy->pushAnimation(npcAnimation, 0, BLEND, 1.0f);
    }
    static const struct {
        const char* mood;
        PuppyEyeEmotions::Type eyes;
    } EYES[] = {{"angry", PuppyEyeEmotions::ANGRY},       {"happy", PuppyEyeEmotions::NORMAL},
                {"sad", PuppyEyeEmotions::SAD},           {"confused", PuppyEyeEmotions::CONFUSED},
                {"sleepy", PuppyEyeEmotions::SLEEPY},     {"curious", PuppyEyeEmotions::CURIOUS},
                {"happy_alt", PuppyEyeEmotions::NORMAL}};
    // Moods not in the table leave the friend's eyes unchanged. "happy" and "happy_alt" both map
    // to normal eyes.
    for (const auto& entry : EYES) {
        if (npcAnimation == entry.mood) {
            friendPuppy->setEyeMood(entry.eyes);
        }
    }

    // 11. The tables.
    const std::string title = System::getPath();
    JSONMapData* tables[7] = {&moodAnimMap,      &speakAudioMap, &stingerAudioMap, &moodCorrectMap,
                              &actionCorrectMap, &moodWrongMap,  &actionWrongMap};
    const char* const files[7] = {"data/puppy_mood_ani_map.json", "data/puppy_speak_audio_map.json",
                                  "data/stinger_audio_map.json",  "data/mood_ca_audio_map.json",
                                  "data/action_ca_audio_map.json", "data/mood_wa_audio_map.json",
                                  "data/action_wa_audio_map.json"};
    for (int i = 0; i < 7; ++i) {
        // A table file that fails to load leaves its map unloaded. Lookups in it then give
        // whatever an unloaded table gives, and empty random lines are skipped by the callers.
        Zuq::CJSonFile file(title + files[i], 0);
        if (file.Load()) {
            tables[i]->load(file.GetRoot());
        }
    }
    Zuq::CJSonFile hints(title + "data/sel_hint_map.json", 0);
    if (hints.Load()) {
        hintMap = hints.GetRoot()["map"];
    }

    // 12, 13.
    const std::string moodClip = moodAnimMap.getKeyValue(npcAnimation);
    if (varrow_helper::isSafeDataName(moodClip)) {
        friendPuppy->addAnimation(moodClip);
    }
    // The UI scene is activated only after all answer boxes are in uiRoot, so the radioboxes can
    // receive touches.
    uiManager->setActiveUIScene(uiRoot, true);

    // 14. Sparkle.
    sceneManager->addSceneInfo("anim2d");
    // The sparkle is optional. Every later use checks for null, and the read-out then runs without
    // any marker.
    sparkle = sceneManager->getCharacter("anim2d");
    if (sparkle) {
        sparkleController.reset(new CharacterController());
        sparkle->addController(sparkleController);
        sparkle->cullMode = CullingMode::ALWAYS;
        uiRoot->addChild(sparkle);
    }

    // 15. Developer caption.
    if (player && player->developer) {
        FontPtr font = Font::fromFile(title + "fonts/QebCurry.ttf", 14);
        if (font) {
            boost::shared_ptr<Text> caption(new Text(font, 320, 30, ColorRGBA<unsigned char>(0, 0, 0, 255)));
            caption->setText(activityFile);
            caption->movePosition(Vector3<tFixed>(px(180), px(220), px(0)));
            uiRoot->addChild(caption);
        }
    }
}

void SocialMood::start()
{
    // Starts the audio chain. Each step's completion callback calls the next step.
    playPuppySpeechAudio();
}

void SocialMood::playPuppySpeechAudio()
{
    const std::string clip = moodAnimMap.getKeyValue(npcAnimation);
    if (varrow_helper::isSafeDataName(clip)) {
        friendPuppy->pushAnimation(clip, 1, BLEND, 1.0f);
    }
    // A voice that does not play completes at the next dispatch (the audio player).
    AudioPlayer::wavVolume = 0;
    audioPlayer->playWav(speakAudioMap.getKeyValue(npcAnimation), false,
                         audio(&SocialMood::puppySpeechAudioCallback));
    AudioPlayer::wavVolume = 80;
}

void SocialMood::puppySpeechAudioCallback(const AudioEventArgs& args)
{
    if (completed(args)) {
        playQuestionAudio();
    }
}

void SocialMood::playQuestionAudio()
{
    // Answers are not accepted while the question replays. A hint replay also goes through here.
    waitingForAnswer = false;
    audioPlayer->playSpeechList(questionPart1, audio(&SocialMood::questionAudioCallback));
}

void SocialMood::questionAudioCallback(const AudioEventArgs& args)
{
    if (completed(args)) {
        playStingerAudio();
    }
}

void SocialMood::playStingerAudio()
{
    audioPlayer->playSpeech(stingerAudioMap.getKeyValue(npcAnimation), audio(&SocialMood::stingerAudioCallback));
}

void SocialMood::stingerAudioCallback(const AudioEventArgs& args)
{
    if (completed(args)) {
        playQuestion2Audio();
    }
}

void SocialMood::playQuestion2Audio()
{
    // The answer icons appear together with the second part of the question.
    questionNode->cullMode = CullingMode::NEVER;
    audioPlayer->playSpeechList(questionPart2, audio(&SocialMood::question2AudioCallback));
    // During the first activation, touch stays off until the extra instructions have finished or
    // been stopped.
    if (firstActivation) {
        setTouch(false);
    }
}

void SocialMood::placeSparkle(int answer)
{
    if (!sparkle || answer < 0 || answer >= static_cast<int>(answers.size())) {
        return;
    }
    const Vector3<tFixed> at = answers[static_cast<size_t>(answer)]->localTransform.translation;
    sparkle->setPosition(Vector3<tFixed>(at.x + px(10), at.y + px(10), at.z));
}

void SocialMood::question2AudioCallback(const AudioEventArgs& args)
{
    if (!completed(args)) {
        return;
    }
    // The read-out starts at the first answer, with the sparkle on its icon and that answer's
    // speech playing.
    placeSparkle(0);
    readOutChoice = 0;
    UIBasePtr current = readOutList->getCurrent();
    audioPlayer->playSpeech(current ? current->instructionSound : std::string(), audio(&SocialMood::sparkleCallback));
    if (sparkle) {
        sparkle->cullMode = CullingMode::NEVER;
        sparkleController->play();
        sparkleController->pushAnimation("hintwhite");
    }
}

void SocialMood::sparkleCallback(const AudioEventArgs& args)
{
    if (!completed(args)) {
        return;
    }
    // Steps through the read-out list one entry per finished clip. With three answers, last is 3.
    // At index 1 the sparkle moves to answer 1. At index 2, the spoken prompt, it is hidden. At
    // index 3 it moves to answer 2. When index 3 finishes, the read-out resets.
    const int last = readOutList->getCount() - 1;
    if (readOutList->currentIndex < last) {
        readOutList->iterateNext();
        UIBasePtr current = readOutList->getCurrent();
        audioPlayer->playSpeech(current ? current->instructionSound : std::string(),
                                audio(&SocialMood::sparkleCallback));
        if (sparkleController) {
            sparkleController->pushAnimation("hintwhite");
        }
        // The entry just before the last is the spoken prompt, not an answer, so readOutChoice is
        // not advanced there.
        if (readOutList->currentIndex == last - 1) {
            if (sparkle) {
                sparkle->cullMode = CullingMode::ALWAYS;
            }
        } else {
            ++readOutChoice;
            placeSparkle(readOutChoice);
            if (sparkle) {
                sparkle->cullMode = CullingMode::NEVER;
            }
        }
        return;
    }
    if (sparkleController) {
        sparkleController->stop();
    }
    if (sparkle) {
        sparkle->cullMode = CullingMode::ALWAYS;
    }
    readOutChoice = 0;
    readOutList->currentIndex = 0;
    // The read-out is finished, so the instructions step follows directly. It does not wait for
    // another audio event.
    instructionsCallback(args);
}

void SocialMood::instructionsCallback(const AudioEventArgs& args)
{
    (void)args;
    if (firstActivation) {
        // firstActivation is cleared as soon as these instructions are queued, so no later
        // question plays them again.
        const std::vector<std::string> list = {SILENCE, "WV2_BN1646.ogg", SILENCE, "WV2_BN1647.ogg"};
        audioPlayer->playSpeechList(list, audio(&SocialMood::firstActivationInstructionsAudioCallback));
        firstActivation = 0;
    } else {
        setTouch(true);
        waitingForAnswer = true;
    }
}

void SocialMood::firstActivationInstructionsAudioCallback(const AudioEventArgs& args)
{
    // A stop also enables answering. Without this, an interrupted instruction clip would leave
    // touch disabled.
    if (args.kind == AudioEventArgs::COMPLETED || args.kind == AudioEventArgs::STOPPED) {
        setTouch(true);
        waitingForAnswer = true;
    }
}

void SocialMood::firstActivationInstructionsAudioCallback2(const AudioEventArgs& args)
{
    if (completed(args)) {
        playPuppySpeechAudio();
    }
}

void SocialMood::moodButtonCallback(const UIEventArgs& args)
{
    // The sender's userData points at that answer's speech clip. A sender with no userData, such
    // as the spoken prompt button, is ignored.
    if (!args.sender || args.sender->userData == 0) {
        return;
    }
    const std::string* clip = reinterpret_cast<const std::string*>(args.sender->userData);
    const std::vector<std::string> list = {*clip, QUARTER_SILENCE};
    audioPlayer->playSpeechList(list, audio(&SocialMood::moodSelectionAudioCallback));
}

void SocialMood::moodSelectionAudioCallback(const AudioEventArgs& args)
{
    if (completed(args)) {
        // After the chosen answer's clip and a short silence, the selection is judged. The choice
        // comes from the radio group, not from the event arguments.
        okButtonCallback(UIEventArgs());
    }
}

void SocialMood::okButtonCallback(const UIEventArgs& args)
{
    (void)args;
    if (!answerGroup) {
        return;
    }
    const int chosen = answerGroup->getActiveRadioboxIndex();
    // Nothing is judged until a radiobox is active.
    if (chosen < 0) {
        return;
    }
    SnorvelPlayer* player = SnorvelPlayer::getCurrentPlayerData();
    std::vector<std::string> list;
    if (chosen == correctIndex) {
        list.push_back("h_KROM_CorrectAnswerSfx_6.ogg");
        // The streak grows only when the right answer comes on the first try. Any wrong answer
        // resets it to 0.
        if (firstTry && player) {
            ++player->socialFirstTryStreak;
        }
        answeredCorrectly = true;
        if (activityLogOpen()) {
            activityLog->correctAnswer("", "");
        }
    } else {
        if (player) {
            player->socialFirstTryStreak = 0;
        }
        list.push_back("h_KROM_WrongAnswerSfx_6.ogg");
        // An empty table gives no line.
        const std::string line =
            questionType == "mood" ? moodWrongMap.getRandomValue() : actionWrongMap.getRandomValue();
        if (!line.empty()) {
            list.push_back(line);
        }
        answeredCorrectly = false;
        playerPuppy->pushAnimationSequence(NO_SEQUENCE, -1, tFixed::fromRaw(-0x10000), 0.0f);
        if (activityLogOpen()) {
            activityLog->wrongAnswer("", "");
        }
    }
    // A quarter second of silence always closes the list, so answerCallback fires even when only
    // the sound effect played.
    list.push_back(QUARTER_SILENCE);
    audioPlayer->playSpeechList(list, audio(&SocialMood::answerCallback));
    // Touch and answering stay off until answerCallback has run.
    waitingForAnswer = false;
    setTouch(false);
}

void SocialMood::answerCallback(const AudioEventArgs& args)
{
    if (!completed(args)) {
        return;
    }
    // After a right answer, the question is hidden and the follow-up begins.
    if (answeredCorrectly) {
        questionNode->cullMode = CullingMode::ALWAYS;
        playFollowUpAudio();
        setTouch(true);
        return;
    }
    ++wrongAnswerCount;
    firstTry = false;
    // After a wrong answer, the chosen box is disabled and hidden, so it cannot be chosen again.
    // firstTry is set to false here, so finish records WRONG.
    Radiobox* chosen = answerGroup->getActiveRadiobox();
    if (chosen) {
        chosen->active = false;
        chosen->cullMode = CullingMode::ALWAYS;
    }
    answerGroup->deselectAll();
    waitingForAnswer = true;
    setTouch(true);
}

void SocialMood::playFollowUpAudio()
{
    if (!followUpAudio.empty()) {
        audioPlayer->playSpeechList(followUpAudio, audio(&SocialMood::followUpAudioCallback));
    } else {
        // Nothing to say: the follow-up phase starts at once.
        followUpRunning = true;
    }
    // The player puppy's animation stack is popped down to one body animation before the follow-up
    // takes over.
    while (playerPuppy->getBodyAnimationCount() > 1) {
        playerPuppy->popAnimation();
    }
    playerPuppy->removeAllControllers();
}

void SocialMood::followUpAudioCallback(const AudioEventArgs& args)
{
    if (completed(args)) {
        followUpRunning = true;
    }
}

void SocialMood::playEncouragement()
{
    // The friend switches to happy for the encouragement unless its mood is already happy,
    // happy_alt or proud.
    if (npcAnimation != "happy" && npcAnimation != "happy_alt" && npcAnimation != "proud") {
        audioPlayer->playSfx(std::string("Emotion1_Happy.ogg"));
        friendPuppy->pushAnimation("happy", 0, BLEND, 1.0f);
        friendPuppy->setEyeMood(PuppyEyeEmotions::NORMAL);
    }
    std::vector<std::string> list;
    const std::string line =
        questionType == "mood" ? moodCorrectMap.getRandomValue() : actionCorrectMap.getRandomValue();
    if (!line.empty()) {
        list.push_back(line);
    }
    list.push_back(SILENCE);
    audioPlayer->playSpeechList(list, audio(&SocialMood::encouragementAudioCallback));
}

void SocialMood::encouragementAudioCallback(const AudioEventArgs& args)
{
    if (completed(args)) {
        sequenceRunning = true;
    }
}

void SocialMood::moneyEarnedAudioCallback(const AudioEventArgs& args)
{
    if (completed(args)) {
        sequenceRunning = true;
    }
}

void SocialMood::update(unsigned now)
{
    // The phases run one after another: follow-up, then encouragement audio, which sets
    // sequenceRunning, then the friendship sequence, then finish. A missing follow-up or sequence
    // counts as done at once.
    if (followUpRunning) {
        if (!followUp || followUp->update(now)) {
            playEncouragement();
            followUpRunning = false;
        }
        return;
    }
    if (sequenceRunning) {
        if (!friendshipSequence || friendshipSequence->update(now)) {
            sequenceRunning = false;
            finish();
        }
        return;
    }
    // While the game waits for an answer and no speech is playing, the friend replays its mood
    // clip.
    if (waitingForAnswer && now >= nextIdleTime && !audioPlayer->isSpeechPlaying()) {
        const std::string clip = moodAnimMap.getKeyValue(npcAnimation);
        if (varrow_helper::isSafeDataName(clip)) {
            friendPuppy->pushAnimation(clip, 1, BLEND, 1.0f);
        }
        // The next idle replay is at least 5000 ms later, plus a random extra from
        // Random::next(5001).
        nextIdleTime = now + 5000 + static_cast<uint32_t>(Random::next(5001));
    }
}

void SocialMood::finish()
{
    // The finished signal is sent before progress is written, and it is sent even when no player
    // exists.
    finished(VOID());

    SnorvelPlayer* player = SnorvelPlayer::getCurrentPlayerData();
    if (!player) {
        closeActivityLog(ExitReason::Completed);
        return;
    }
    // Levels are read before and after the result is recorded, so a change can be detected.
    // firstTry alone decides RIGHT or WRONG.
    const unsigned level = clampLevel(player->selLevel);
    const unsigned subLevel = clampLevel(player->selSubLevel);
    player->setSELQuestionCompleted(player->currentSELQuestion,
                                    firstTry ? SELQuestionState::RIGHT : SELQuestionState::WRONG);
    const unsigned newLevel = clampLevel(player->selLevel);
    const unsigned newSubLevel = clampLevel(player->selSubLevel);

    // After a back press the record is closed and nothing more is written.
    if (!activityLogOpen()) {
        activityLog.reset();
        return;
    }
    const std::string text = std::to_string(newLevel) + "." + std::to_string(newSubLevel);
    // A rise in sub-level at level 4 does not count as a level-up. For example, 2.3 to 3.1 is up
    // and logs "3.1", 4.1 to 4.2 is neither up nor down, and 3.1 to 2.4 is down.
    const bool up = newLevel > level || (newLevel == level && level != 4 && newSubLevel > subLevel);
    const bool down = newLevel < level || (newLevel == level && newSubLevel < subLevel);
    if (up) {
        activityLog->levelUp(text);
        closeActivityLog(ExitReason::Completed);
        struct {
            unsigned level, subLevel;
            AchievementName::Type achievement;
        } const AWARDS[] = {{2, 1, AchievementName::SEL_LEVEL_2},
                            {3, 1, AchievementName::SEL_LEVEL_3},
                            {3, 4, AchievementName::SEL_LEVEL_3_SUB_4}};
        // Each achievement unlocks only on reaching its exact level and sub-level, and only once.
        for (const auto& award : AWARDS) {
            if (newLevel == award.level && newSubLevel == award.subLevel && !player->hasAchievement(award.achievement)) {
                player->unlockAchievement(award.achievement);
            }
        }
    } else if (down) {
        activityLog->levelDown(text);
        closeActivityLog(ExitReason::Failed);
    } else {
        closeActivityLog(ExitReason::Completed);
    }
}

void SocialMood::playHint(HintTypes::Type hint)
{
    if (hint == HintTypes::REPLAY) {
        waitingForAnswer = false;
        playQuestionAudio();
        return;
    }
    SnorvelPlayer* player = SnorvelPlayer::getCurrentPlayerData();
    const bool british = player && (player->region == 2 || player->region == 3) &&
                         (hintName == "WV2_BN1370.ogg" || hintName == "WV2_BN1380.ogg");
    // Players in regions 2 or 3 whose hint is one of these two clips get the entry with the "UK_"
    // prefix. Everyone else gets the entry under the hint name itself.
    const Zuq::Value entry = hintMap[british ? "UK_" + hintName : hintName];
    static const char* const PARTS[4] = {"", "part1", "part2", "part3"};
    audioPlayer->playSpeech(entry[PARTS[hint]].asString());
}

void SocialMood::processButtonEvent(const Quendral::Kavo::tButtonData2& button)
{
    // Hints work only while an answer is awaited. The first press replays the question, the second
    // plays part 1, and every later press plays part 2 or part 3.
    if ((button.buttonState & 0x200) && waitingForAnswer) {
        if (activityLogOpen()) {
            activityLog->requestHint("");
        }
        if (hintStep == 0) {
            playHint(HintTypes::REPLAY);
            hintStep = 1;
        } else if (hintStep == 1) {
            playHint(HintTypes::PART1);
            hintStep = 2;
        } else {
            SnorvelPlayer* player = SnorvelPlayer::getCurrentPlayerData();
            const unsigned l = player ? clampLevel(player->selLevel) : 1;
            const unsigned s = player ? clampLevel(player->selSubLevel) : 1;
            // Levels 1.1, 1.3, 2.1 and 3.1 use part 2 of the hint, and all other levels use part
            // 3.
            const bool early = (l == 1 && s == 1) || (l == 1 && s == 3) || (l == 2 && s == 1) || (l == 3 && s == 1);
            playHint(early ? HintTypes::PART2 : HintTypes::PART3);
        }
    }
    // This bit closes the log with Quit. The audio effect plays only when that bit is clear and
    // one of the bits in 0xF0 is set.
    if (button.buttonState & 0x100) {
        closeActivityLog(ExitReason::Quit);
    } else if (button.buttonState & 0xF0) {
        audioPlayer->playSfx(4);
    }
}

void SocialMood::exit()
{
    // If the log was already closed by finish or by a Quit press, the Abandoned reason is not
    // written.
    closeActivityLog(ExitReason::Abandoned);
    completeAndRelease(gameAreaLog);
    completeAndRelease(gameLog);
    delete followUp;
    followUp = nullptr;
    delete friendshipSequence;
    friendshipSequence = nullptr;
    questionNode.reset();
    answerGroup.reset();
}

} // namespace Tolvane
