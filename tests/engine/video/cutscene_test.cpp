/*
 * Feeds cutscene JSON to the loader and checks what comes back: a clip with timed shots, or an
 * error that names the file and, for a fault inside a shot, that shot. A clip comes either from
 * the sample on disk through Resources or from inline text through Parse, with OneShot wrapping
 * the fields of a single shot. Fades are tried on a bare VideoShot, and captions through
 * CaptionOf, which looks the text up at each call. Resources and Localization hold global state,
 * so the tests that use them set it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/video/VideoClip.h"
#include "test_paths.h"

using namespace engine;

namespace {

// The resource and file names are fixed, so expected errors can be written out with "t.json". The
// result tests false on a refusal, and then only its error is of use.
Loaded<const VideoClip> Parse(const std::string& json) {
    return video::ParseCutscene(json, "Cutscenes/t", "t.json");
}

// The fields follow a comma, so they must not be empty or end in one. The shot already has a valid
// image, which leaves the fields as the only thing that can be refused.
std::string OneShot(const std::string& fields) {
    return R"({"title": "T", "shots": [{"image": "Images/A", )" + fields + "}]}";
}

TEST(VideoCutscene, TheSampleLoadsWithItsShotsInOrder) {
    Resources::SetAssetsFolder(testpaths::kAssets);
    auto clip = Resources::Load<VideoClip>("Cutscenes/sample");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->title, "Sample");
    ASSERT_EQ(clip->shots.size(), 3u);
    EXPECT_FLOAT_EQ(clip->length, 7.0f);
    EXPECT_EQ(clip->shots[0].image, "Images/Cutscenes/sample_1");
    EXPECT_EQ(clip->shots[0].sound, "Audio/cutscenes/sample_rain");
    EXPECT_EQ(clip->shots[1].captionTable, "Cutscenes");
    EXPECT_EQ(clip->shots[1].captionEntry, "sample_2");
    // Starts are running sums of the durations before them: shots of 3, 2.5 and 1.5 s start at 0,
    // 3 and 5.5 and give the length of 7.
    EXPECT_FLOAT_EQ(clip->shots[1].start, 3.0f);
    EXPECT_FLOAT_EQ(clip->shots[2].start, 5.5f);
    EXPECT_TRUE(clip->shots[2].sound.empty());

    // A shot owns its start but not its end: 2.99 is still shot 0, 3.0 already shot 1. A time past
    // the length stays on the last shot instead of giving no index.
    EXPECT_EQ(clip->ShotAt(0), 0);
    EXPECT_EQ(clip->ShotAt(2.99f), 0);
    EXPECT_EQ(clip->ShotAt(3.0f), 1);
    EXPECT_EQ(clip->ShotAt(6.0f), 2);
    EXPECT_EQ(clip->ShotAt(100.0f), 2);
}

TEST(VideoCutscene, FadesRiseFromBlackAndFallBackToIt) {
    VideoShot shot;
    shot.duration = 4;
    shot.fadeIn = 1;
    shot.fadeOut = 2;
    // Half a second into a 1 s fade in gives 0.5. At 3 s one second is left of the 2 s fade out,
    // so 1 / 2 gives 0.5 again; between the fades the picture is full.
    EXPECT_FLOAT_EQ(shot.AlphaAt(0), 0);
    EXPECT_FLOAT_EQ(shot.AlphaAt(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(shot.AlphaAt(1.5f), 1);
    EXPECT_FLOAT_EQ(shot.AlphaAt(3), 0.5f);
    EXPECT_FLOAT_EQ(shot.AlphaAt(4), 0);
    // A fade of zero length means no fade, not a division by zero: the shot is full even at its
    // first and last instant.
    shot.fadeIn = shot.fadeOut = 0;
    EXPECT_FLOAT_EQ(shot.AlphaAt(0), 1);
    EXPECT_FLOAT_EQ(shot.AlphaAt(4), 1);
}

TEST(VideoCutscene, AShotCanPanAndZoomAndAFigureCanStepCloserUnderAScore) {
    auto clip = Parse(R"({"title": "T", "score": "Audio/cutscenes/score",
        "shots": [{"image": "Images/A", "duration": 4,
                   "pan": {"from": [0, 0, 1], "to": [-100, 40, 1.5]},
                   "figure": {"image": "Images/Enemies/Bert", "from": [900, 600, 0.5], "to": [960, 1000, 1.1]}},
                  {"image": "Images/B", "duration": 1}]})");
    ASSERT_TRUE(clip) << clip.error;
    EXPECT_EQ(clip.value->score, "Audio/cutscenes/score");
    const VideoShot& s = clip.value->shots[0];
    ASSERT_TRUE(s.panned);
    // The argument is a share of the move, not seconds: 0.5 is halfway through this 4 s shot. Each
    // value runs linearly, so x goes from 0 to -100 by way of -50 and the scale from 1 to 1.5 by
    // way of 1.25.
    EXPECT_EQ(s.pan.PointAt(0.5f), (Vec2{-50, 20}));
    EXPECT_FLOAT_EQ(s.pan.ScaleAt(0.5f), 1.25f);
    EXPECT_EQ(s.figure, "Images/Enemies/Bert");
    EXPECT_EQ(s.figureMove.PointAt(1), (Vec2{960, 1000}));
    EXPECT_FLOAT_EQ(s.figureMove.ScaleAt(0), 0.5f);
    EXPECT_FALSE(clip.value->shots[1].panned);
    EXPECT_TRUE(clip.value->shots[1].figure.empty());
}

TEST(VideoCutscene, BadFilesNameTheFileTheShotAndTheFault) {
    struct Case {
        std::string json;
        // Looked for anywhere in the error, so a case may give just the part it is about and leave
        // out the file prefix or the parser's own wording.
        std::string message;
    };
    // Several cases hold two faults and so fix which one is reported. An unknown key or a bad
    // score wins over an empty "shots", and the misspelt "duraton" is named as unknown before
    // "duration" is missed. The fades are judged by their sum: 1.5 and 1 each fit into 2 s, but
    // 2.5 does not.
    const std::vector<Case> cases = {
        {"", "t.json: bad JSON: "},
        {"{\"title\": \"T\",\n \"shots\": [}", "t.json: bad JSON: parse error at line 2, column 12"},
        {"[]", "t.json: the top level must be an object"},
        {R"({"shots": []})", "t.json: \"title\" is missing"},
        {R"({"title": 3, "shots": []})", "t.json: \"title\" must be a string"},
        {R"({"title": "T"})", "t.json: \"shots\" is missing"},
        {R"({"title": "T", "shots": []})", "\"shots\" must be a non-empty array"},
        {R"({"title": "T", "shots": {}})", "\"shots\" must be a non-empty array"},
        {R"({"title": "T", "shots": [3]})", "t.json: shots[0]: must be an object"},
        {R"({"title": "T", "shots": [], "extra": 1})",
         "unknown key \"extra\" (expected title, score, shots)"},
        {R"({"title": "T", "score": "Images/x", "shots": []})", "\"score\" must be a path under Audio/"},
        {OneShot(R"("duration": 2, "pan": [0, 0])"),
         "shots[0].pan: must be an object with \"from\" and \"to\""},
        {OneShot(R"("duration": 2, "pan": {"from": [0, 0, 1]})"), "shots[0].pan: \"to\" is missing"},
        {OneShot(R"("duration": 2, "pan": {"from": [0, 0], "to": [0, 0, 1]})"),
         "\"from\" must be [x, y, scale] with a scale over 0 and at most 10"},
        {OneShot(R"("duration": 2, "pan": {"from": [0, 0, 0], "to": [0, 0, 1]})"), "a scale over 0"},
        {OneShot(R"("duration": 2, "pan": {"from": [0, 0, 1], "to": [1e9, 0, 1]})"),
         "\"to\" must be [x, y, scale]"},
        {OneShot(R"("duration": 2, "pan": {"from": [0, 0, 1], "to": [0, 0, 1], "image": "Images/B"})"),
         "shots[0].pan: unknown key \"image\""},
        {OneShot(R"("duration": 2, "figure": {"from": [0, 0, 1], "to": [0, 0, 1]})"),
         "shots[0].figure: \"image\" is missing"},
        {OneShot(R"("duration": 2, "figure": {"image": "Audio/x", "from": [0, 0, 1], "to": [0, 0, 1]})"),
         "\"image\" must be a path under Images/"},
        {OneShot(R"("duraton": 2)"), "t.json: shots[0]: unknown key \"duraton\""},
        {OneShot(R"("fadeIn": 1)"), "t.json: shots[0]: \"duration\" is missing"},
        {OneShot(R"("duration": "2")"), "\"duration\" must be a number of seconds"},
        {OneShot(R"("duration": -1)"), "\"duration\" must not be negative (-1)"},
        {OneShot(R"("duration": 0)"), "\"duration\" must be greater than 0"},
        {OneShot(R"("duration": 1e9)"), "\"duration\" is over 600 seconds"},
        {OneShot(R"("duration": 2, "fadeOut": -0.5)"), "\"fadeOut\" must not be negative (-0.5)"},
        {OneShot(R"("duration": 2, "fadeIn": 1.5, "fadeOut": 1)"),
         "fades (1.5 + 1 s) are longer than the shot (2 s)"},
        {OneShot(R"("duration": 2, "sound": "Audio/../../etc/passwd")"),
         "\"sound\" must be a relative resource path"},
        {OneShot(R"("duration": 2, "sound": "/tmp/x")"), "\"sound\" must be a relative resource path"},
        {OneShot(R"("duration": 2, "sound": "Images/x")"), "\"sound\" must be a path under Audio/"},
        {OneShot(R"("duration": 2, "caption": 5)"), "\"caption\" must be a string"},
        {OneShot(R"("duration": 2, "captionTable": "Cutscenes")"),
         "\"captionTable\" and \"captionEntry\" go together"},
        {R"({"title": "T", "shots": [{"duration": 2}]})", "shots[0]: \"image\" is missing"},
        {R"({"title": "T", "shots": [{"image": "", "duration": 2}]})",
         "\"image\" must be a relative resource path"},
        {R"({"title": "T", "shots": [{"image": "Audio/x", "duration": 2}]})",
         "\"image\" must be a path under Images/"},
        {R"({"title": "T", "shots": [{"image": "Images/A", "duration": 1}, {"image": "Images/B"}]})",
         "t.json: shots[1]: \"duration\" is missing"},
    };
    for (const Case& c : cases) {
        auto clip = Parse(c.json);
        EXPECT_FALSE(clip) << c.json;
        EXPECT_NE(clip.error.find(c.message), std::string::npos) << c.json << "\n  gave: " << clip.error;
    }
    // One byte over the limit is enough. The text is only spaces, so an error about size and not
    // about JSON shows that the size is checked before parsing.
    EXPECT_EQ(Parse(std::string(video::kMaxCutsceneBytes + 1, ' ')).error,
              "t.json: larger than 1048576 bytes");
}

}  // namespace

TEST(VideoCutscene, ACaptionKeyIsLookedUpInTheCutscenesTableWhenShown) {
    // The tables and the chosen language are global: the reset here drops what an earlier test
    // left, and the one at the end keeps German from reaching the next.
    Localization::Reset();
    Localization::Initialize(Localization::DefaultFolder(), 0);
    auto clip = Parse(OneShot(R"("duration": 1, "captionKey": "catch_end_1", "caption": "Fallback")"));
    ASSERT_TRUE(clip) << clip.error;
    const VideoShot& shot = clip.value->shots[0];
    EXPECT_EQ(shot.captionKey, "catch_end_1");
    EXPECT_EQ(CaptionOf(shot), Localization::GetString("Cutscenes", "catch_end_1"));
    // Taken before the language changes. The same shot, not parsed again, must then give another
    // text, which works only if the shot keeps the key and not the text.
    const std::string english = CaptionOf(shot);
    ASSERT_TRUE(Localization::SetSelectedLocale("de"));
    EXPECT_NE(CaptionOf(shot), english) << "the player's language, at the time it is shown";
    EXPECT_NE(CaptionOf(shot), "Fallback");

    // A key missing from the table does not refuse the file; the plain caption is shown instead. A
    // key of the wrong type, below, is refused when the file is read.
    auto unknown = Parse(OneShot(R"("duration": 1, "captionKey": "no_such_entry", "caption": "Fallback")"));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(CaptionOf(unknown.value->shots[0]), "Fallback");
    auto wrong = Parse(OneShot(R"("duration": 1, "captionKey": 3)"));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error, "t.json: shots[0]: \"captionKey\" must be a string");
    Localization::Reset();
}

// A cutscene is read strictly: a NUL byte (where the parser would stop without a word) or nesting
// deeper than any cutscene refuses it, naming the file.
TEST(VideoCutscene, ANulByteOrDeepNestingRefusesTheFile) {
    const std::string good = OneShot(R"("duration": 2)");
    // The NUL is added as a counted string, since a plain literal would end at it. Its offset
    // counts from 0, so it equals the length of the good text before it.
    const auto nul = Parse(good + std::string(1, '\0') + "junk");
    EXPECT_FALSE(nul);
    EXPECT_EQ(nul.error,
              "t.json: a NUL byte at byte " + std::to_string(good.size()) + ": nothing after it is read");
    // The hundred arrays sit inside the top-level object, which counts as a level too, hence 101.
    // The brackets are balanced, so the depth is the fault and not the syntax.
    const auto deep =
        Parse(R"({"title": "T", "shots": )" + std::string(100, '[') + std::string(100, ']') + "}");
    EXPECT_FALSE(deep);
    EXPECT_EQ(deep.error, "t.json: nests 101 levels deep, more than the 64 a cutscene may");
}
