// Each mini-game's bot plays its game to the end in a headless run, through the same runner the
// command line uses, and the trace shows the whole way to the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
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
    static std::vector<nlohmann::json> Of(const std::vector<nlohmann::json>& trace,
                                          const std::string& event) {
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

TEST_F(MiniGameBots, TheBarkeepsPlayAPerfectAndASloppyBarGameToTheirVideos) {
    struct Case {
        const char* bot;
        bool perfect;
        std::vector<std::string> videos;
    };
    const Case cases[] = {
        {"barkeep", true, {"Cutscenes/bar_end", "Cutscenes/bar_perfect"}},
        {"barkeep-sloppy", false, {"Cutscenes/bar_end"}},
    };
    for (const Case& c : cases) {
        const auto trace = Run("MiniGame3", c.bot, 300, 6);
        const auto serves = Of(trace, "serve");
        ASSERT_EQ(serves.size(), 20u) << c.bot << ": the whole stock";
        std::vector<std::string> videos;
        for (auto& e : Of(trace, "video"))
            if (e["state"] == "play") videos.push_back(e["clip"]);
        EXPECT_EQ(videos, c.videos) << c.bot;
        EXPECT_EQ(ScenesOf(trace).back(), "MainMenu") << c.bot;
        const auto exits = Of(trace, "exit");
        ASSERT_EQ(exits.size(), 2u) << c.bot;
        EXPECT_EQ(exits[1]["perfect"], c.perfect) << c.bot;
    }
}

// The runner feeds a bot before every frame, whatever the scene; here it is fed by hand across a visit
// of its game, the way out, and a second visit.
class MiniGameBotVisits : public MiniGameBots {
  protected:
    // Feeds the bot and runs frames until `done` holds (checked after each frame) or `seconds` have
    // passed; the scene's own time at the end.
    static double Play(
        const std::function<void()>& bot, double seconds,
        const std::function<bool()>& done = [] { return false; }) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) {
            bot();
            Frames(1);
        }
        return engine::Time::timeSinceLevelLoad();
    }
};

TEST_F(MiniGameBotVisits, TheCatcherAndTheBarkeepLetGoOfThePointerWhenTheirGameGoes) {
    for (const auto& [name, scene] : {std::pair{"catcher", "MiniGame1"}, std::pair{"barkeep", "MiniGame3"}}) {
        SCOPED_TRACE(name);
        const auto bot = MakeBot(name);
        LoadScene(scene);
        Play(bot, 60, [] { return engine::Input::pointerHeld(); });
        ASSERT_TRUE(engine::Input::pointerHeld()) << "it steers by holding";
        LoadScene("MainMenu");
        Play(bot, 0.1);
        EXPECT_FALSE(engine::Input::pointerHeld()) << "a tap in the next scene would never land";
        engine::Input::Reset();
    }
}

// The puzzler and the barkeep wait a moment after each action, counted in their scene's own clock,
// which starts again at every visit: a second visit must not wait out the time the first one played.
TEST_F(MiniGameBotVisits, ASecondVisitDoesNotWaitOutTheFirstVisitsTime) {
    struct Case {
        const char* bot;
        const char* scene;
        const char* action;  // the trace event of the action that is followed by a wait
        double played;       // how long the first visit goes on
    };
    for (const Case c :
         {Case{"puzzler", "MiniGame2", "tile_turn", 1.5}, Case{"barkeep", "MiniGame3", "serve", 20}}) {
        SCOPED_TRACE(c.bot);
        nighttest::TraceLog trace;
        const auto bot = MakeBot(c.bot);
        std::size_t seen = 0;
        auto acted = [&] {
            const std::size_t n = trace.Events(c.action).size();
            const bool now = n > seen;
            seen = n;
            return now;
        };
        LoadScene(c.scene);
        const double first = Play(bot, c.played, acted);
        ASSERT_LT(first, c.played / 2) << "the first action of a visit comes early";
        // On past `played`, up to an action, so that the wait after it ends well beyond the next
        // visit's first action.
        const double left =
            Play(bot, 2 * c.played, [&] { return acted() && engine::Time::timeSinceLevelLoad() > c.played; });
        ASSERT_GT(left, c.played);
        ASSERT_EQ(SceneName(), c.scene);
        LoadScene("MainMenu");
        Play(bot, 0.5);
        LoadScene(c.scene);
        acted();
        const double again = Play(bot, 2 * c.played, acted);
        EXPECT_LT(again, c.played) << "it waited out the first visit";
        engine::Input::Reset();
    }
}

}  // namespace
