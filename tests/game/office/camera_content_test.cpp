/*
 * Checks the camera content loader, which turns JSON into alarm cameras, enemy placements and a
 * list of readable problems. One test loads the game's own file and expects no problems; the
 * others feed ParseCameraContent short texts with a made-up file name, which then appears at the
 * front of the messages. Bad input is expected to come back as entries in `problems`, not as an
 * exception, with the good entries kept wherever the file as a whole can be read.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/office/CameraContent.h"

namespace {

TEST(NightCameraContent, TheGamesFileLoadsCleanlyWithAPlacementForEveryEnemyOnEveryCameraItReaches) {
    const CameraContent content = LoadCameraContent();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(content.problems.empty()) << content.problems.front();
    EXPECT_FALSE(content.alarmCameras.empty());
    for (const std::string& c : content.alarmCameras) EXPECT_TRUE(IsCamera(c)) << c;
    struct Reach {
        const char* enemy;
        std::vector<const char*> cameras;
    };
    // Kept by hand: when an enemy gains a camera, add it here, or a missing placement for it goes
    // unnoticed.
    for (const Reach& r : {Reach{"Bert", {"1-A", "2-A", "2-B", "3-A", "3-B"}},
                           Reach{"Garry", {"1-A", "2-A", "2-B", "3-A", "3-B", "4-B", "4-C"}},
                           Reach{"Ronald", {"1-A", "2-A", "2-B", "3-A", "3-B", "4-A", "4-B"}},
                           Reach{"Muskduck", {"2-A", "2-B", "3-B"}}})
        for (const char* c : r.cameras)
            EXPECT_FALSE(content.PlacementsOf(r.enemy, c).empty()) << r.enemy << " " << c;
}

TEST(NightCameraContent, BadEntriesAreNamedAndSkippedAndTheRestLoads) {
    const CameraContent content = ParseCameraContent(R"({
        "alarmCameras": ["2-A", "OfficeLeft", 7, "2-A", "3-B"],
        "placements": {
            "Bert": [
                {"cam": "2-A", "position": [10, 20], "sprite": "Images/Enemies/Bert", "scale": 0.5},
                {"cam": "9-Z", "position": [0, 0], "sprite": "Images/Enemies/Bert"},
                {"cam": "2-A", "position": [0], "sprite": "Images/Enemies/Bert"},
                {"cam": "2-A", "position": [0, 0], "sprite": "../../etc/passwd"},
                {"cam": "2-A", "position": [0, 0], "sprite": "Images/Enemies/Bert", "scale": -1},
                "Bert"
            ],
            "Garry": {"cam": "2-A"}
        }
    })",
                                                     "cameras.json");
    // The second "2-A" is dropped without a problem of its own, while "OfficeLeft" and 7 are each
    // reported.
    EXPECT_EQ(content.alarmCameras, (std::vector<std::string>{"2-A", "3-B"}));
    ASSERT_EQ(content.placements.size(), 1u);
    const CameraPlacement& p = content.placements[0];
    EXPECT_EQ(p.cam, "2-A");
    EXPECT_EQ(p.position, engine::Vec2(10, 20));
    EXPECT_FLOAT_EQ(p.scale, 0.5f);
    // Two problems come from alarmCameras, five from Bert's entries 1 to 5 and one from Garry,
    // whose value is not a list. Bert's entry 3 is therefore at index 4.
    ASSERT_EQ(content.problems.size(), 8u);
    EXPECT_EQ(content.problems[0], "cameras.json: alarmCameras[1]: not a camera name");
    EXPECT_NE(content.problems[4].find("placements.Bert[3]"), std::string::npos);
    EXPECT_NE(content.problems[4].find("inside the assets folder"), std::string::npos);

    // Here the text is unreadable, its root is not an object, or a key has the wrong type, so
    // nothing is loaded and something must be reported.
    for (const char* text : {"", "[1, 2]", "{\"alarmCameras\": 3}", "{\"placements\": [1]}", "\xff\xfe"}) {
        const CameraContent bad = ParseCameraContent(text, "x.json");
        EXPECT_TRUE(bad.alarmCameras.empty());
        EXPECT_TRUE(bad.placements.empty());
        EXPECT_FALSE(bad.problems.empty()) << text;
    }
}

TEST(NightCameraContent, MissingKeysAreReported) {
    struct Case {
        const char* text;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"{}", {"c.json: 'alarmCameras' is missing", "c.json: 'placements' is missing"}},
        {R"({"alarmCameras": ["2-A"]})", {"c.json: 'placements' is missing"}},
        {R"({"placements": {}})", {"c.json: 'alarmCameras' is missing"}},
        {R"({"alarmCameras": [], "placements": {}})", {}},
    };
    // Compares the whole list, so an extra or reordered message fails too. Keys that are present
    // but empty are no problem.
    for (const Case& c : cases)
        EXPECT_EQ(ParseCameraContent(c.text, "c.json").problems, c.problems) << c.text;
}

// The parser stops at a NUL byte as at the end of the text, and a value nested far deeper than
// content goes would be copied past the stack: both are named, the second refuses the file.
TEST(NightCameraContent, NulBytesAndDeepNestingAreNamed) {
    // The NUL is appended as a character because a string built from a plain literal would end
    // there. The text before it is 38 bytes long, hence byte 38 in the message, and the wrongly
    // typed "placements" after it goes unreported.
    const std::string nul =
        std::string(R"({"alarmCameras": [], "placements": {}})") + '\0' + R"({"placements": 1})";
    EXPECT_EQ(ParseCameraContent(nul, "c.json").problems,
              std::vector<std::string>{"c.json: a NUL byte at byte 38: nothing after it is read"});
    // The outer object adds one level to the 5000 arrays, giving 5001. The brackets balance, so
    // depth is the only thing wrong.
    const std::string deep =
        R"({"alarmCameras": [], "placements": )" + std::string(5000, '[') + std::string(5000, ']') + "}";
    EXPECT_EQ(ParseCameraContent(deep, "c.json").problems,
              std::vector<std::string>{"c.json: nests 5001 levels deep, more than the 64 content may"});
}

}  // namespace
