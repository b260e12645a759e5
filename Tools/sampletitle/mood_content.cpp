// Writes the mood question's content into a title folder:
//   data/social_learning_L_S_Q.json     every lesson the map can launch (levels 1-3)
//   data/puppy_mood_ani_map.json, puppy_speak_audio_map.json, stinger_audio_map.json,
//   mood_ca_audio_map.json, action_ca_audio_map.json, mood_wa_audio_map.json,
//   action_wa_audio_map.json, sel_hint_map.json          the speech and animation tables
//   images/social_mood_sheet.png + a block appended to metadata/social.tex
//       the answer icons (56 x 50 tiles) and their two selection marks
// and, when a second argument is given, the list "clip|words" of every clip the lessons
// and tables name, for make_mood_sounds.sh.
//
// The lessons come from three small tables: the sub-levels (answer count, share of
// "what could you do" questions), the moods (clip, words, fitting follow-up) and the
// follow-up kinds (icon, clip, extra data).  Switching a mood to another follow-up kind
// is a change of one column in MOODS.
//
// Usage: make_mood_content TITLE_FOLDER [CLIP_LIST]
// Runs after make_map_content (it replaces the map's sample lessons) and after
// make_sample_title (which writes social.tex).

#include "placeholder_parts.h"
#include "sheet_writer.h"

#include "PlaceholderImageWriter.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using ContentWriters::PlaceholderImage;
using ContentWriters::Rgba;
using placeholder_parts::makeFolders;
using placeholder_parts::ring;
using sheet_writer::Entry;
using sheet_writer::texBlock;

const char* const FRIENDS[10] = {"cupcake", "ginger", "zoe", "sadie", "mona", "max", "charlie", "lucky", "sam", "buddy"};

// A follow-up kind the lessons use: its factory name, the answer icon of a "what could
// you do" question, the line spoken before the scene, the scene's extra data and its
// props (name, model pairs).
struct FollowUpKind {
    const char* name;
    const char* icon; // "social/lets_..." (chars 7-10 "lets")
    const char* words;
    const char* extra; // JSON text, "" for none
    std::vector<std::string> items;
};

const FollowUpKind FOLLOW_UPS[] = {
    {"play", "social/lets_play", "Let's play together!", "", {}},
    {"breath", "social/lets_breathe", "Let's take a deep breath.", "", {}},
    {"talk", "social/lets_talk", "Let's talk about it.", "", {}},
    {"laugh", "social/lets_laugh", "Let's laugh together!", "", {}},
    {"trick", "social/lets_trick", "Let's do a trick!", "", {}},
    {"teach_trick", "social/lets_teach", "Let's learn a new trick!", "", {}},
    {"cheer", "social/lets_cheer", "Let's cheer!", "", {}},
    {"joke", "social/lets_joke", "Let's tell a joke!", "{\"joke\": \"joke_01.ogg\", \"punch\": \"punch_01.ogg\"}", {}},
    // The kinds that move the puppies or handle props: every few mood questions takes
    // one of these in turn (PROP_KINDS_FROM on).
    {"give_item", "social/lets_share", "Let's share a toy!", "", {"item", "varrow/toys/squeaky_bone.VR2"}},
    {"gift_item", "social/lets_gift", "Let's give a present!", "",
     {"box", "varrow/followup/gift_box.VR2", "toy", "varrow/toys/duck.VR2"}},
    {"fix_item", "social/lets_fix", "Let's fix it!", "",
     {"broken", "varrow/followup/tower_broken.VR2", "fixed", "varrow/followup/tower_fixed.VR2"}},
    {"comfort", "social/lets_hug", "Let's give a cuddle.", "", {}},
    {"chew_item", "social/lets_chew", "Here, chew on this!", "", {"item", "varrow/toys/rope.VR2"}},
    {"walk", "social/lets_walk", "Let's go for a walk.", "", {}},
    {"dig", "social/lets_dig", "Let's dig for treasure!", "{\"digspot_item\": \"digspot/pupponium.png\"}", {}},
    {"find_item", "social/lets_find", "Let's find your ball!", "", {"item", "varrow/followup/lost_ball.VR2"}},
    {"find_smell", "social/lets_sniff", "Let's follow that smell!", "", {}},
    {"run", "social/lets_run", "Let's run!", "", {}},
    {"fix_puzzle", "social/lets_puzzle", "Let's do the puzzle together!", "",
     {"broken", "varrow/followup/puzzle_broken.VR2", "fixed", "varrow/followup/puzzle_fixed.VR2"}},
};
const int FOLLOW_UP_COUNT = static_cast<int>(sizeof(FOLLOW_UPS) / sizeof(FOLLOW_UPS[0]));
const int PROP_KINDS_FROM = 8;

// A mood a friend can show: the clip (also "npc_ani"), the answer's words and the
// follow-up kind that fits it.
struct Mood {
    const char* clip;
    const char* word;
    const char* followUp;
};

const Mood MOODS[] = {
    {"sad", "sad", "play"},           {"angry", "angry", "breath"},     {"happy", "happy", "laugh"},
    {"confused", "confused", "talk"}, {"sleepy", "sleepy", "trick"},    {"curious", "curious", "teach_trick"},
    {"scared", "scared", "cheer"},    {"shy", "shy", "talk"},           {"proud", "proud", "cheer"},
    {"surprised", "surprised", "joke"}, {"happy_alt", "excited", "laugh"},
};
const int MOOD_COUNT = static_cast<int>(sizeof(MOODS) / sizeof(MOODS[0]));

// A sub-level: its questions (the progress rules' counts), answers per question (from
// `answersLow` to `answersHigh`, cycling), and every `actionEvery`-th question asks what
// to do instead of how the friend feels (0: never).
struct SubLevel {
    int level, subLevel, questions;
    int answersLow, answersHigh;
    int actionEvery;
};

const SubLevel SUB_LEVELS[] = {
    {1, 1, 16, 2, 2, 0}, {1, 2, 16, 2, 2, 0}, {1, 3, 12, 2, 3, 0}, {1, 4, 12, 3, 3, 4},
    {2, 1, 31, 3, 3, 3}, {2, 2, 31, 3, 4, 3}, {2, 3, 17, 3, 4, 2}, {2, 4, 31, 4, 4, 2},
    {3, 1, 34, 4, 5, 3}, {3, 2, 34, 4, 5, 2}, {3, 3, 20, 5, 6, 2}, {3, 4, 34, 6, 6, 2},
};

const std::vector<std::string> CORRECT_LINES = {"Well done!", "That's right!", "Great job!", "You got it!"};
const std::vector<std::string> WRONG_LINES = {"Try again.", "Hmm, not quite. Try again.", "Look again."};
const std::vector<std::string> ACTION_CORRECT_LINES = {"Good idea!", "What a kind friend you are!", "That helps!"};
const std::vector<std::string> ACTION_WRONG_LINES = {"Would that help? Try again.", "Think again."};

const FollowUpKind* followUpKind(const std::string& name)
{
    for (const FollowUpKind& kind : FOLLOW_UPS) {
        if (name == kind.name) {
            return &kind;
        }
    }
    return nullptr;
}

std::string capitalised(const std::string& name)
{
    std::string out = name;
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') {
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    }
    return out;
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string list(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        out += (i ? ", " : "") + quoted(items[i]);
    }
    return out + "]";
}

// Every clip named, with the words it says ("" for a tone).
std::map<std::string, std::string> clips;

std::string clip(const std::string& name, const std::string& words)
{
    clips[name] = words;
    return name;
}

std::string moodClip(const Mood& mood)
{
    return clip(std::string("SEL_mood_") + mood.clip + ".ogg", mood.word);
}

std::string lesson(const SubLevel& sub, int q)
{
    const int moodIndex = (q - 1 + (sub.level - 1) * 3 + (sub.subLevel - 1) * 5) % MOOD_COUNT;
    const Mood& mood = MOODS[moodIndex];
    const std::string friendName = FRIENDS[(q - 1 + (sub.level - 1) * 4 + (sub.subLevel - 1) * 2) % 10];
    const int span = sub.answersHigh - sub.answersLow + 1;
    const int answers = sub.answersLow + (q - 1) % span;
    const int correct = (q - 1) % answers;
    const bool action = sub.actionEvery > 0 && q % sub.actionEvery == 0;
    const FollowUpKind* kind = followUpKind(mood.followUp);
    // Every second mood question plays one of the moving and prop kinds in turn; the
    // lesson before the map's dig checks (1_2_16) digs.
    if (sub.level == 1 && sub.subLevel == 2 && q == 16) {
        kind = followUpKind("dig");
    } else if (!action && q % 2 == 0) {
        const int turn = q / 2 + (sub.level - 1) * 4 + (sub.subLevel - 1) * 3;
        kind = &FOLLOW_UPS[PROP_KINDS_FROM + turn % (FOLLOW_UP_COUNT - PROP_KINDS_FROM)];
    }

    std::vector<std::string> choices;
    if (action) {
        // The fitting action among others, each a different follow-up kind.
        const int kinds = FOLLOW_UP_COUNT;
        int other = 0;
        for (int i = 0; i < answers; ++i) {
            const FollowUpKind* pick = kind;
            if (i != correct) {
                while (&FOLLOW_UPS[other % kinds] == kind) {
                    ++other;
                }
                pick = &FOLLOW_UPS[other++ % kinds];
            }
            choices.push_back(pick->icon);
            choices.push_back(clip(std::string("SEL_") + (pick->icon + 7) + ".ogg", pick->words));
        }
    } else {
        int other = moodIndex + 1;
        for (int i = 0; i < answers; ++i) {
            const Mood* pick = &mood;
            if (i != correct) {
                pick = &MOODS[other++ % MOOD_COUNT];
            }
            choices.push_back(std::string("social/icon_") + pick->clip);
            choices.push_back(moodClip(*pick));
        }
    }

    const std::string p1 = clip("SEL_look_" + friendName + ".ogg", "Look at " + capitalised(friendName) + ".");
    const std::string p2 = action ? clip("SEL_q_action.ogg", "What could you do to help?")
                                  : clip("SEL_q_mood.ogg", "How does your friend feel?");
    std::string data = "{\"npc_ani\": " + quoted(mood.clip) + ", \"question_type\": " +
                       quoted(action ? "action" : "mood") + ", \"ca_index\": " + std::to_string(correct) +
                       ", \"hint\": " + quoted(action ? "WV2_BN1380.ogg" : "WV2_BN1370.ogg") +
                       ", \"question_p1\": " + list({p1}) + ", \"question_p2\": " + list({p2}) +
                       ", \"choices\": " + list(choices);
    if (kind != nullptr) {
        data += ", \"follow_up\": " + quoted(kind->name) + ", \"items\": " + list(kind->items);
        if (kind->extra[0] != '\0') {
            data += ", \"extra_follow_up_data\": " + std::string(kind->extra);
        }
        data += ", \"follow_up_audio\": " +
                list({clip(std::string("SEL_fu_") + kind->name + ".ogg", kind->words)});
    } else {
        data += ", \"follow_up\": \"\", \"follow_up_audio\": []";
    }
    data += "}";
    const std::string levelText = std::to_string(sub.level) + "." + std::to_string(sub.subLevel);
    return "{\"social\": {\"type\": \"mood\", \"npc_puppy\": " + quoted(friendName) +
           ", \"logging_level\": " + quoted(levelText) + ", \"logging_question_id\": " +
           quoted(std::to_string(q)) + ", \"data\": " + data + "}}\n";
}

bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string mapFile(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string out = "{\"map\": [";
    for (size_t i = 0; i < pairs.size(); ++i) {
        out += std::string(i ? ", " : "") + quoted(pairs[i].first) + ", " + quoted(pairs[i].second);
    }
    return out + "]}\n";
}

std::vector<std::pair<std::string, std::string>> lines(const std::string& prefix,
                                                        const std::vector<std::string>& words)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string name = prefix + std::to_string(i + 1) + ".ogg";
        out.push_back({std::to_string(i + 1), clip(name, words[i])});
    }
    return out;
}

std::string hintEntry(const std::string& key, const std::string& prefix, const std::string& p1,
                      const std::string& p2, const std::string& p3)
{
    return quoted(key) + ": {\"part1\": " + quoted(clip(prefix + "_part1.ogg", p1)) +
           ", \"part2\": " + quoted(clip(prefix + "_part2.ogg", p2)) + ", \"part3\": " +
           quoted(clip(prefix + "_part3.ogg", p3)) + "}";
}

bool writeTables(const std::string& data)
{
    std::vector<std::pair<std::string, std::string>> ani, speak, stinger;
    for (const Mood& mood : MOODS) {
        ani.push_back({mood.clip, mood.clip});
        speak.push_back({mood.clip, clip(std::string("SEL_voice_") + mood.clip + ".wav", "")});
        stinger.push_back({mood.clip, clip(std::string("SEL_stinger_") + mood.clip + ".ogg", "")});
    }
    bool ok = writeText(data + "puppy_mood_ani_map.json", mapFile(ani));
    ok &= writeText(data + "puppy_speak_audio_map.json", mapFile(speak));
    ok &= writeText(data + "stinger_audio_map.json", mapFile(stinger));
    ok &= writeText(data + "mood_ca_audio_map.json", mapFile(lines("SEL_mood_ca_", CORRECT_LINES)));
    ok &= writeText(data + "action_ca_audio_map.json", mapFile(lines("SEL_action_ca_", ACTION_CORRECT_LINES)));
    ok &= writeText(data + "mood_wa_audio_map.json", mapFile(lines("SEL_mood_wa_", WRONG_LINES)));
    ok &= writeText(data + "action_wa_audio_map.json", mapFile(lines("SEL_action_wa_", ACTION_WRONG_LINES)));
    const std::string hints =
        "{\"map\": {" +
        hintEntry("WV2_BN1370.ogg", "SEL_hint_mood", "Look at your friend's face.",
                  "Is your friend smiling or frowning?", "Listen to the answers and pick the feeling you see.") +
        ", " +
        hintEntry("UK_WV2_BN1370.ogg", "SEL_hint_mood_uk", "Have a look at your friend's face.",
                  "Is your friend smiling or frowning?", "Listen to the answers and choose the feeling you see.") +
        ", " +
        hintEntry("WV2_BN1380.ogg", "SEL_hint_action", "How does your friend feel?",
                  "What would make your friend feel better?", "Pick the thing a good friend would do.") +
        ", " +
        hintEntry("UK_WV2_BN1380.ogg", "SEL_hint_action_uk", "How is your friend feeling?",
                  "What would cheer your friend up?", "Choose the thing a good friend would do.") +
        "}}\n";
    ok &= writeText(data + "sel_hint_map.json", hints);
    return ok;
}

// The answer icons are 56 x 50 tiles drawn 3 pixels left of where the lesson puts
// them, so that their middle stays where a 50-wide icon's would be and the longest
// word (SURPRISED) fits whole across the face.
const int ICON_WIDTH = 56;
const int ICON_HEIGHT = 50;

enum class Mouth { SMILE, FROWN, OPEN, FLAT, WAVY };

// A face a child reads the mood from: eyes (shut when sleepy), brows when angry, and
// the mouth.
void drawFace(PlaceholderImage& sheet, int cx, int top, const std::string& mood)
{
    const Rgba ink{40, 30, 40, 255};
    const bool sleepy = mood == "sleepy";
    for (int side = -1; side <= 1; side += 2) {
        const int ex = cx + side * 9;
        if (sleepy) {
            sheet.fillBox(ex - 3, top + 8, 7, 2, ink);
        } else {
            sheet.fillBox(ex - 1, top + 6, 4, 4, ink);
        }
        if (mood == "angry") {
            for (int k = 0; k < 7; ++k) {
                sheet.fillBox(ex - 3 + k, top + 2 + (side < 0 ? k : 6 - k) / 2, 1, 2, ink);
            }
        }
    }
    Mouth mouth = Mouth::FLAT;
    if (mood == "happy" || mood == "happy_alt" || mood == "proud") {
        mouth = Mouth::SMILE;
    } else if (mood == "sad" || mood == "angry") {
        mouth = Mouth::FROWN;
    } else if (mood == "surprised" || mood == "scared" || mood == "curious") {
        mouth = Mouth::OPEN;
    } else if (mood == "confused") {
        mouth = Mouth::WAVY;
    }
    const int my = top + 40;
    for (int x = -8; x <= 8; ++x) {
        switch (mouth) {
        case Mouth::SMILE:
            sheet.fillBox(cx + x, my + 3 - x * x / 21, 1, 2, ink);
            break;
        case Mouth::FROWN:
            sheet.fillBox(cx + x, my - 1 + x * x / 21, 1, 2, ink);
            break;
        case Mouth::WAVY:
            sheet.fillBox(cx + x, my + ((x + 8) / 4 % 2 == 0 ? 0 : 2), 1, 2, ink);
            break;
        case Mouth::FLAT:
            if (x > -6 && x < 6) {
                sheet.fillBox(cx + x, my + 1, 1, 2, ink);
            }
            break;
        case Mouth::OPEN:
            break;
        }
    }
    if (mouth == Mouth::OPEN) {
        const int r = mood == "curious" ? 3 : 5;
        for (int y = -r - 1; y <= r + 1; ++y) {
            for (int x = -r - 1; x <= r + 1; ++x) {
                const int d = x * x + y * y;
                if (d <= (r + 1) * (r + 1) && d >= (r - 1) * (r - 1)) {
                    sheet.set(cx + x, my + 1 + y, ink);
                }
            }
        }
    }
}

// A tile: a coloured face for a mood (`mood` its clip), a plain green badge for an
// action (`mood` empty), with the answer's word on a pale band across it.
void drawIcon(PlaceholderImage& sheet, int left, int top, const std::string& label, const std::string& mood,
              Rgba fill)
{
    const int cx = left + ICON_WIDTH / 2;
    for (int y = 0; y < ICON_HEIGHT; ++y) {
        for (int x = 0; x < ICON_WIDTH; ++x) {
            const int dx = left + x - cx, dy = y - 25;
            if (dx * dx + dy * dy <= 24 * 24) {
                sheet.set(left + x, top + y, fill);
            }
        }
    }
    if (!mood.empty()) {
        drawFace(sheet, cx, top, mood);
    }
    sheet.fillBox(left + 1, top + 18, ICON_WIDTH - 2, 13, Rgba{255, 252, 240, 255});
    sheet.drawLabel(label, left + 1, top + 18, ICON_WIDTH - 2, 13, 1, Rgba{30, 30, 50, 255});
}

bool writeSheet(const std::string& title)
{
    PlaceholderImage sheet(512, 512, Rgba{0, 0, 0, 0});
    std::vector<Entry> entries;
    int tile = 0;
    auto place = [&](const std::string& name, const std::string& label, const std::string& mood, Rgba fill,
                     bool mark) {
        const int left = (tile % 8) * (ICON_WIDTH + 1), top = (tile / 8) * (ICON_HEIGHT + 1);
        ++tile;
        if (mark) {
            ring(sheet, left, top, ICON_WIDTH, ICON_HEIGHT, 3, fill);
        } else {
            drawIcon(sheet, left, top, label, mood, fill);
        }
        entries.push_back({name, left, left + ICON_WIDTH, top, top + ICON_HEIGHT, -3, 0});
    };
    const Rgba moodColours[4] = {{250, 210, 90, 255}, {140, 190, 250, 255}, {250, 150, 130, 255}, {200, 160, 240, 255}};
    for (int i = 0; i < MOOD_COUNT; ++i) {
        place(std::string("social/icon_") + MOODS[i].clip + ".png", MOODS[i].word, MOODS[i].clip, moodColours[i % 4],
              false);
    }
    for (const FollowUpKind& kind : FOLLOW_UPS) {
        place(std::string(kind.icon) + ".png", kind.icon + 12, "", Rgba{150, 220, 140, 255}, false);
    }
    place("social/icon_highlight.png", "", "", Rgba{255, 240, 60, 255}, true);
    place("social/followup_highlight.png", "", "", Rgba{60, 200, 255, 255}, true);
    return sheet.writePng(title + "images/social_mood_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/social.tex", texBlock("social_mood_sheet.png", entries), true);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_mood_content TITLE_FOLDER [CLIP_LIST]\n");
        return 2;
    }
    std::string title = argv[1];
    if (!title.empty() && title.back() != '/') {
        title += "/";
    }
    const std::string data = title + "data/";
    makeFolders(data);
    makeFolders(title + "images");
    bool ok = true;
    int written = 0;
    for (const SubLevel& sub : SUB_LEVELS) {
        for (int q = 1; q <= sub.questions; ++q) {
            const std::string path = data + "social_learning_" + std::to_string(sub.level) + "_" +
                                     std::to_string(sub.subLevel) + "_" + std::to_string(q) + ".json";
            ok &= writeText(path, lesson(sub, q));
            ++written;
        }
    }
    ok &= writeTables(data);
    ok &= writeSheet(title);
    // The flow's own clips.
    clip("WV2_BN1403.ogg", "or");
    clip("WV2_BN1646.ogg", "Touch the picture that shows the answer.");
    clip("WV2_BN1647.ogg", "If you need help, touch the hint button.");
    clip("Emotion1_Happy.ogg", "");
    clip("h_KROM_CorrectAnswerSfx_6.ogg", "");
    clip("h_KROM_WrongAnswerSfx_6.ogg", "");
    clip("quarter_second_silence.ogg", "");
    clip("half_second_silence.ogg", "");
    if (argc == 3) {
        std::string text;
        for (const auto& entry : clips) {
            text += entry.first + "|" + entry.second + "\n";
        }
        ok &= writeText(argv[2], text);
    }
    if (written != 288) {
        std::fprintf(stderr, "make_mood_content: %d lessons instead of 288\n", written);
        ok = false;
    }
    return ok ? 0 : 1;
}
