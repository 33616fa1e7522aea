#include <gtest/gtest.h>

#include "engine/app/Headless.h"

using namespace engine;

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
        "screenshot out/office.png\n";
    std::vector<ScriptCommand> cmds;
    ASSERT_FALSE(ParseScript(text, cmds).has_value());
    ASSERT_EQ(cmds.size(), 11u);
    EXPECT_EQ(cmds[0].op, ScriptOp::Wait);
    EXPECT_DOUBLE_EQ(cmds[0].x, 1.5);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].argument, "Panel/Map/1-A");
    EXPECT_EQ(cmds[4].op, ScriptOp::Pointer);
    EXPECT_DOUBLE_EQ(cmds[4].y, 540);
    EXPECT_EQ(cmds[10].argument, "out/office.png");
}

TEST(HeadlessScript, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", 2, "unknown command 'jump'"},
        {"wait\n", 1, "number of seconds"},
        {"wait -2\n", 1, "number of seconds"},
        {"wait 2s\n", 1, "number of seconds"},
        {"tap\n", 1, "needs a name"},
        {"pointer 10\n", 1, "two numbers"},
        {"pointer 10 20 30\n", 1, "two numbers"},
        {"\n\npress now\n", 3, "takes no argument"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> cmds;
        auto error = ParseScript(c.text, cmds);
        ASSERT_TRUE(error.has_value()) << c.text;
        EXPECT_EQ(error->line, c.line) << c.text;
        EXPECT_NE(error->message.find(c.fragment), std::string::npos) << error->message;
    }
}
