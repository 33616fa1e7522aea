/*
 * Checks the text scripts that drive a run without a window: which lines become commands, and
 * which line and reason are given when one is refused. ParseScript() works on text already in
 * memory and reports a line number with a message, while LoadScript() takes a path and returns one
 * string that names the file too. The last test ties the script's key names to those the window's
 * input code gives real keys, so the two lists cannot drift apart.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/FrontEnd.h"
#include "engine/app/Headless.h"

using namespace engine;
using namespace std::string_literals;

TEST(HeadlessScript, ParsesEveryCommandAndSkipsCommentsAndBlankLines) {
    const std::string text =
        "# a night\n"
        "\n"
        "wait 1.5   # seconds\n"
        "tap Panel/Map/1-A\n"
        "down PollyMusicBoxButton\n"
        "up PollyMusicBoxButton\n"
        "pointer 960 540\n"
        "press\n"
        "release\n"
        "key Space\n"
        "keydown W\n"
        "keyup W\n"
        "screenshot " +
        (std::filesystem::path(::testing::TempDir()) / "office.png").string() + "\n";
    std::vector<ScriptCommand> cmds;
    ASSERT_FALSE(ParseScript(text, cmds).has_value());
    ASSERT_EQ(cmds.size(), 11u);
    EXPECT_EQ(cmds[0].op, ScriptOp::Wait);
    EXPECT_DOUBLE_EQ(cmds[0].x, 1.5);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].argument, "Panel/Map/1-A");
    EXPECT_EQ(cmds[4].op, ScriptOp::Pointer);
    EXPECT_DOUBLE_EQ(cmds[4].y, 540);
    // The path lies in the test's temporary folder because the parser also checks that a
    // screenshot's folder exists.
    EXPECT_EQ(cmds[10].argument, (std::filesystem::path(::testing::TempDir()) / "office.png").string());
}

TEST(HeadlessScript, BadLinesNameTheirLine) {
    struct Case {
        std::string text;
        int line;
        const char* fragment;
    };
    // Several cases sit right beside a valid form: 86401 is one second over the limit, and "space"
    // differs from "Space" only in case. The text with a NUL needs the s suffix, since a plain
    // literal converted to std::string would end at "A" and the byte would never reach the parser.
    const Case cases[] = {
        {"wait 1\njump 3\n", 2, "unknown command 'jump'"},
        {"wait\n", 1, "number of seconds"},
        {"wait -2\n", 1, "number of seconds"},
        {"wait 2s\n", 1, "number of seconds"},
        {"tap\n", 1, "needs a name"},
        {"pointer 10\n", 1, "two numbers"},
        {"pointer 10 20 30\n", 1, "two numbers"},
        {"\n\npress now\n", 3, "takes no argument"},
        // Bounds and arguments that can never work.
        {"wait 1e300\n", 1, "at most 86400 seconds"},
        {"wait 86401\n", 1, "at most 86400 seconds"},
        {"pointer 1e300 0\n", 1, "coordinates lie within"},
        {"wait 1\ntap A\0B\n"s, 2, "NUL byte"},
        {"key Spacebar\n", 1, "unknown key 'Spacebar'"},
        {"keydown space\n", 1, "unknown key"},
        {"keyup F13\n", 1, "unknown key"},
        {"tap Panel/Map/\n", 1, "a name between slashes is empty"},
        {"down /Panel\n", 1, "a name between slashes is empty"},
        {"up Panel//1-A\n", 1, "a name between slashes is empty"},
        {"screenshot /no/such/folder/shot.png\n", 1, "no folder '/no/such/folder'"},
        {"screenshot /tmp/\n", 1, "is a folder"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> cmds;
        auto error = ParseScript(c.text, cmds);
        ASSERT_TRUE(error.has_value()) << c.text;
        EXPECT_EQ(error->line, c.line) << c.text;
        EXPECT_NE(error->message.find(c.fragment), std::string::npos) << error->message;
    }
}

TEST(HeadlessScript, AScriptOverItsBoundsIsRefusedAtTheLineWhereItCrossesThem) {
    std::vector<ScriptCommand> cmds;
    // The second line is all spaces, which would otherwise be skipped as blank, so its length has
    // to be checked before that.
    auto error = ParseScript("wait 1\n" + std::string(kMaxScriptLineBytes + 1, ' ') + "\n", cmds);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, 2);
    EXPECT_NE(error->message.find("longer than 4096 bytes"), std::string::npos) << error->message;

    std::string big;
    while (big.size() <= kMaxScriptBytes) big += "wait 1\n";
    cmds.clear();
    error = ParseScript(big, cmds);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, int(kMaxScriptBytes / 7) + 1);
    EXPECT_NE(error->message.find("longer than 1048576 bytes"), std::string::npos) << error->message;
}

TEST(HeadlessScript, LoadingRefusesFoldersAndEndlessFilesWithFileAndLine) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "script-load";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ok.txt") << "wait 1\nkey Space\n";
    std::ofstream(dir / "bad.txt") << "wait 1\nkey Any\n";
    std::ofstream(dir / "long.txt") << "wait 1";
    std::filesystem::resize_file(dir / "long.txt", kMaxScriptBytes + 1);
    struct Case {
        std::string path;
        std::string error;  // empty: loads
    };
    // Errors inside a script start with the file and line; errors about the path itself start with
    // "--script:".
    const Case cases[] = {
        {(dir / "ok.txt").string(), ""},
        {(dir / "bad.txt").string(), (dir / "bad.txt").string() + ":2: unknown key 'Any'"},
        {dir.string(), "--script: '" + dir.string() + "' is a folder, not a script"},
        {"/dev/zero", "--script: '/dev/zero' is a device, not a script"},
        {(dir / "long.txt").string(),
         (dir / "long.txt").string() + ":1: the script is longer than 1048576 bytes"},
        {(dir / "none.txt").string(), "--script: cannot read"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> cmds;
        const auto error = LoadScript(c.path, cmds);
        if (c.error.empty()) {
            EXPECT_FALSE(error.has_value()) << *error;
            EXPECT_EQ(cmds.size(), 2u);
        } else {
            ASSERT_TRUE(error.has_value()) << c.path;
            // rfind() with position 0 can match only at the start, so this is a prefix test and
            // the rest of the message, such as a system error, is left open.
            EXPECT_EQ(error->rfind(c.error, 0), 0u) << *error;
        }
    }
    std::filesystem::remove_all(dir);
}

// The script knows the same key names as the window gives real keys.
TEST(HeadlessScript, KeyNamesAreThoseOfTheWindow) {
    // SDL gives keys without a character the value of their scancode plus 0x40000000. The loop
    // steps through 0 to 0x80, jumps straight to 0x40000000 and goes on to 0x400001ff, skipping
    // about a billion values between.
    for (SDL_Keycode key = 0; key < 0x40000200;
         key = key < 0x80 ? key + 1 : (key < 0x40000000 ? 0x40000000 : key + 1)) {
        const std::string_view name = FrontEndInput::KeyName(key);
        if (!name.empty()) {
            EXPECT_TRUE(IsScriptKeyName(name)) << name;
        }
    }
    // Near misses must fail too, so a loose test such as "F and some digits" or "any single
    // letter" is not enough.
    for (const char* name : {"", "F0", "F01", "a", "AA", "Esc"}) EXPECT_FALSE(IsScriptKeyName(name)) << name;
}
