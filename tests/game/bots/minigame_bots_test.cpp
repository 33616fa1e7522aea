// Each mini-game's bot plays its game to the end in a headless run, through the same runner the
// command line uses, and the trace shows the whole way to the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/Headless.h"
#include "engine/core/Log.h"
#include "game/bots/Bots.h"
#include "game/minigames/minigame_fixture.h"

namespace {

class MiniGameBots : public minigametest::MiniGameTest {
  protected:
    // The trace of a headless run of `scene` played by `bot`, one JSON object per line.
    std::vector<nlohmann::json> Run(const std::string& scene, const std::string& bot, double seconds,
                                    std::uint32_t seed) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("brindlecote-bot-" + bot + "-" + std::to_string(::getpid()) + ".jsonl");
        engine::HeadlessOptions options;
        options.scene = scene;
        options.seed = seed;
        options.tracePath = file.string();
        options.seconds = seconds;
        options.beforeFrame = MakeBot(bot);
        EXPECT_TRUE(options.beforeFrame) << bot;
        EXPECT_EQ(engine::RunHeadless(options), 0);
        engine::Log::SetListener(nullptr);
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        std::filesystem::remove(file);
        return lines;
    }
    static std::vector<nlohmann::json> Of(const std::vector<nlohmann::json>& trace, const std::string& event) {
        std::vector<nlohmann::json> found;
        for (auto& e : trace)
            if (e["event"] == event) found.push_back(e);
        return found;
    }
    static std::vector<std::string> ScenesOf(const std::vector<nlohmann::json>& trace) {
        std::vector<std::string> names;
        for (auto& e : Of(trace, "scene")) names.push_back(e["name"]);
        return names;
    }
};

TEST_F(MiniGameBots, TheCatcherReaches3000AndGoesThroughTheVideoToTheMenu) {
    const auto trace = Run("MiniGame1", "catcher", 120, 3);
    EXPECT_EQ(ScenesOf(trace), (std::vector<std::string>{"MiniGame1", "VideoScene", "MainMenu"}));
    const auto points = Of(trace, "points");
    ASSERT_FALSE(points.empty());
    EXPECT_GE(points.back()["points"].get<int>(), 3000);
    EXPECT_EQ(Of(trace, "minigame_end").size(), 1u);
    EXPECT_EQ(Of(trace, "video_end").size(), 1u);
}

TEST_F(MiniGameBots, ThePuzzlerStandsEveryTileUprightAndNeverTapsATurningOne) {
    const auto trace = Run("MiniGame2", "puzzler", 40, 3);
    EXPECT_EQ(ScenesOf(trace), (std::vector<std::string>{"MiniGame2", "VideoScene", "MainMenu"}));
    EXPECT_EQ(Of(trace, "puzzle_solved").size(), 1u);
    EXPECT_TRUE(Of(trace, "tile_ignored").empty());
    EXPECT_FALSE(Of(trace, "tile_turn").empty());
}

}  // namespace
