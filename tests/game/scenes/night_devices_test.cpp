// The devices of the night assembled as the night scene has them, played through the controls: taps
// and holds routed by the UI, the desktop keys, and whole nights read back from the trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystems.h"
#include "game/bots/Bots.h"
#include "game/enemies/Polly.h"
#include "game/enemies/Ronald.h"
#include "game/night_fixture.h"
#include "game/office/AlarmController.h"
#include "game/office/CallGarryButton.h"
#include "game/office/PollyMusicBox.h"
#include "game/presentation/PollyVisualizationController.h"
#include "game/profile/CustomNightmareRoster.h"
#include "game/scene_lookup.h"
#include "game/scenes/NightDevices.h"
#include "game/scenes/SceneKit.h"

namespace {

using nighttest::NightTest;
using nlohmann::json;

// The order fixes the layout as well as the names: BuildNight reads entry i into row i / 3 and
// column i % 3. Each name is both the object's name and its label, so tests reach a camera as
// "Map/2-A".
const char* const kMap[] = {"1-A", "1-B", "2-A", "2-B", "3-A", "3-B", "4-A", "4-B", "4-C"};

// The office with its closet and call button, the camera panel with its map and toggle, the night
// controller, and everything BuildNightDevices adds.
void BuildNight(engine::Scene& scene) {
    using namespace scenekit;
    engine::GameObject& office = Fill(scene, "Office", nullptr);
    auto& closetButton = Button(scene, "Closet", &office, "Closet", {200, 900}, {260, 120});
    auto& closet = closetButton.gameObject().AddComponent<Closet>();
    auto& call = Button(scene, "CallGarryButton", &office, "Call", {1700, 900}, {260, 120});
    call.gameObject().AddComponent<CallGarryButton>();

    engine::GameObject& panel = Fill(scene, "CameraPanel", nullptr);
    panel.AddComponent<engine::Image>().color = Shade(0.03f, 0.97f);
    panel.AddComponent<CamerasController>();
    engine::GameObject& map = Fill(scene, "Map", &panel);
    for (int i = 0; i < 9; ++i) {
        const std::string camera = kMap[i];
        // Entry 4, "3-A", has column 1 and row 1, so its button goes to x 1680, y 420.
        Button(scene, camera, &map, camera, {1560.0f + 120.0f * float(i % 3), 300.0f + 120.0f * float(i / 3)},
               {110, 100});
    }
    const NightDevices devices = BuildNightDevices(scene, office, panel, map, {40, 40, 1400, 860});
    // The panel starts hidden, so a test must tap CameraToggle before it can tap the map.
    panel.SetActive(false);
    ShowsAndHides(Button(scene, "CameraToggle", nullptr, "Cameras", {960, 1030}, {500, 80}), panel);

    auto& lose = Panel(scene, "LoseScreen", nullptr, {960, 540}, {1920, 1080}, Shade(0));
    lose.SetActive(false);
    auto& game = scene.Create("GameController").AddComponent<GameController>();
    // The controller takes its cameras and Polly from the devices just built, and Polly gets a
    // pointer back to the controller below, so both ends of that link have to be set here.
    game.camerasController = devices.cameras;
    game.pollyVisualizationController = devices.polly;
    game.closet = &closet;
    game.LoseScreen = &lose;
    devices.polly->gameController = &game;
}

class NightDevicesScene : public NightTest, protected scenetest::SceneLookup {
  protected:
    void SetUp() override {
        NightTest::SetUp();
        engine::ui::InstallUiSystems();
        engine::Tween::InstallSystem();
        engine::Contacts::InstallSystem();
        engine::Input::Reset();
        engine::Trace::Open(&trace_);
    }
    void TearDown() override {
        // The trace is detached first because trace_ dies with the fixture, and so that the resets
        // below add nothing to the lines about to be printed.
        engine::Trace::Open(nullptr);
        // A failed night is easiest to read from the end of its trace.
        if (HasFailure()) {
            std::istringstream lines(trace_.str());
            std::vector<std::string> all;
            for (std::string line; std::getline(lines, line);)
                if (line.find("\"event\":\"text\"") == std::string::npos) all.push_back(line);
            // Prints the last 40 lines kept: 100 lines start at index 60. The size is unsigned, so
            // the comparison keeps a short trace from wrapping round and starts it at 0.
            for (std::size_t i = all.size() > 40 ? all.size() - 40 : 0; i < all.size(); ++i)
                std::fprintf(stderr, "%s\n", all[i].c_str());
        }
        engine::Input::Reset();
        engine::Tween::Reset();
        NightTest::TearDown();
    }
    void LoadGame() {
        Load("Game", BuildNight);
        // Taken again on each load, since tests that play several seeds load the scene more than
        // once.
        scene = engine::SceneManager::Current();
        Frames(1);
    }
    // A press and release on a control, as a finger does it.
    void Tap(const std::string& path) {
        // When PointAt fails nothing is pressed, so the tap has no effect and the caller's next
        // expectation has to catch it.
        if (!PointAt(path)) return;
        engine::Input::PointerDown();
        engine::Input::PointerUp();
        Frames(1);
    }
    // Changes one key and runs a frame for the game to react. The key stays held until a second
    // call passes false.
    void Key(const std::string& name, bool down) {
        down ? engine::Input::KeyDown(name) : engine::Input::KeyUp(name);
        Frames(1);
    }
    PollyMusicBox& Box() const { return *Find("PollyMusicBox").GetComponent<PollyMusicBox>(); }
    // Parses the whole trace on every call and keeps the written order, so back() is the latest
    // event. Every line must be valid JSON, or the parse throws.
    std::vector<json> Events(const std::string& name) const {
        std::vector<json> out;
        std::istringstream lines(trace_.str());
        for (std::string line; std::getline(lines, line);) {
            json j = json::parse(line);
            if (j["event"] == name) out.push_back(std::move(j));
        }
        return out;
    }
    // Plays until the scene changes or `seconds` have passed, feeding the bot before every frame.
    void Play(const std::function<void()>& bot, double seconds) {
        // A cap counted at 60 frames a second: 400 seconds allow 24000 frames. Leaving the "Game"
        // scene ends the loop sooner.
        const int frames = int(seconds * 60);
        for (int i = 0; i < frames && SceneName() == "Game"; ++i) {
            // An empty function is allowed and plays the night with no input.
            if (bot) bot();
            engine::Engine::Frame(nighttest::kFrame);
        }
    }

    void ClearTrace() { trace_.str(""); }
    // Writes the roster into the settings, so it is called before LoadGame.
    static void OnlyRonald() {
        const auto& key = CustomNightmareRoster::EnabledKey;
        for (const char* enemy : {"Bert", "Polly", "Garry"}) engine::Settings::SetInt(key(enemy), 0);
        engine::Settings::SetInt(key("Ronald"), 1);
        engine::Settings::SetFloat(CustomNightmareRoster::DifficultyKey("Ronald"), 10);
    }

    engine::Scene* scene = nullptr;

  private:
    std::ostringstream trace_;
};

TEST_F(NightDevicesScene, HoldingTheWindButtonOrWWindsTheBoxOnlyOnTheMusicRoom) {
    LoadGame();
    // Lets the clip run on first, so there is something to wind back.
    Seconds(10);
    Tap("CameraToggle");
    Tap("Map/1-B");
    ASSERT_TRUE(Find("PollyMusicBoxButton").activeInHierarchy());
    EXPECT_FALSE(Box().AudioSource->mute());
    const float before = Box().AudioSource->time();
    // Tap would release at once, so the pointer is moved and pressed by hand to hold the button
    // for a full second.
    engine::Input::PointerMove(*engine::ui::ScreenPointOf(Find("PollyMusicBoxButton")));
    engine::Input::PointerDown();
    Seconds(1);
    EXPECT_TRUE(Box().winding());
    // One second of holding takes the clip's position back by about five seconds.
    EXPECT_NEAR(Box().AudioSource->time(), before - 5.0f, 0.1f);
    engine::Input::PointerUp();
    Frames(1);
    EXPECT_FALSE(Box().winding());

    Key("W", true);
    EXPECT_TRUE(Box().winding());
    Key("W", false);
    EXPECT_FALSE(Box().winding());

    Tap("Map/2-A");
    Key("W", true);
    EXPECT_FALSE(Box().winding()) << "W winds only while the wind button is shown";
    Key("W", false);
    // Two presses and two releases, one pair from the button and one from W. The W press on 2-A
    // adds none.
    ASSERT_EQ(Events("wind").size(), 4u);
    EXPECT_EQ(Events("wind")[0]["state"], "down");
}

TEST_F(NightDevicesScene, TheAlarmIsFoundOnTheMapAndSwitchedOffByTapOrByA) {
    // Ronald alone, so that nobody else ends the night while the alarm is answered.
    Parameters::CurrentNight = 9;
    OnlyRonald();
    LoadGame();
    ASSERT_TRUE(RunUntil([] { return !AlarmController::AlarmCamera().empty(); }, 41));
    // Copied into a string because the name is still needed after the taps and key presses that
    // follow.
    const std::string camera(AlarmController::AlarmCamera());
    Tap("CameraToggle");
    EXPECT_GT(Find("Map/" + camera + "/AlarmMarker").GetComponent<engine::Image>()->color.a, 0.4f);
    Key("A", true);
    Key("A", false);
    // Left out for 1-A, where the press does not count as off camera.
    if (camera != "1-A") {
        EXPECT_FALSE(AlarmController::AlarmCamera().empty()) << "A does nothing off camera";
    }
    Tap("Map/" + camera);
    ASSERT_TRUE(Find("AlarmOffButton").activeInHierarchy());
    Tap("AlarmOffButton");
    EXPECT_TRUE(AlarmController::AlarmCamera().empty());
    EXPECT_TRUE(Ronald::Position() == "3-A" || Ronald::Position() == "3-B");

    // The panel is still open from the first round, so this one goes straight to the map.
    ASSERT_TRUE(RunUntil([] { return !AlarmController::AlarmCamera().empty(); }, 41));
    Tap("Map/" + std::string(AlarmController::AlarmCamera()));
    Key("A", true);
    Key("A", false);
    EXPECT_TRUE(AlarmController::AlarmCamera().empty());
    // Two alarms and two answers, one by tap and one by key.
    EXPECT_EQ(Events("alarm_on").size(), 2u);
    EXPECT_EQ(Events("alarm_off").size(), 2u);
    EXPECT_TRUE(Events("lose").empty());
}

TEST_F(NightDevicesScene, OnNightThreeAnIgnoredAlarmBringsRonaldsAttackFromTheDoorHeWasSentTo) {
    Parameters::CurrentNight = 3;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        Fresh();
        ClearTrace();
        // Seeded after Fresh and before the load, so each pass starts its night from its own seed.
        engine::Random::Seed(seed);
        LoadGame();
        ASSERT_TRUE(RunUntil([] { return !AlarmController::AlarmCamera().empty(); }, 41));
        const std::string door(Ronald::Position());
        ASSERT_TRUE(door == "OfficeLeft" || door == "OfficeRight");
        const double rang = Now();
        // The condition is checked as the night runs and stops it at the loss, which lets Now()
        // below stand for the moment of losing.
        ASSERT_TRUE(RunUntil([&] { return !Events("lose").empty(); }, 10)) << seed;
        EXPECT_TRUE(Events("lose").back()["enemy"] == "Ronald" || Events("lose").back()["enemy"] == "Bert");
        if (Events("lose").back()["enemy"] != "Ronald") continue;  // Bert got there first
        EXPECT_NEAR(Now() - rang, 5.6, 0.05);
        EXPECT_EQ(Ronald::Position(), door);
        ASSERT_FALSE(Events("attack").empty());
        EXPECT_EQ(Events("attack").back()["enemy"], "Ronald");
    }
}

TEST_F(NightDevicesScene, AnUnwoundMusicBoxEndsInPollysRunAndTheLoss) {
    // Only Polly takes part, so nothing else can end the night first.
    Parameters::CurrentNight = 9;
    const auto& roster = CustomNightmareRoster::EnabledKey;
    for (const char* enemy : {"Bert", "Ronald", "Garry"}) engine::Settings::SetInt(roster(enemy), 0);
    engine::Settings::SetInt(roster("Polly"), 1);
    engine::Settings::SetFloat(CustomNightmareRoster::DifficultyKey("Polly"), 10);
    const double music = engine::Resources::LoadAudio("Audio/music_box")->length();
    LoadGame();
    // The limit follows the clip's length: a 140 second clip would end at 100, leaving 10 more for
    // the run, the loss and the change of scene.
    ASSERT_TRUE(RunUntil([] { return SceneName() != "Game"; }, music / 1.4 + 10));
    ASSERT_EQ(Events("music_end").size(), 1u);
    ASSERT_EQ(Events("polly_run").size(), 1u);
    const auto lose = Events("lose");
    ASSERT_EQ(lose.size(), 1u);
    EXPECT_EQ(lose[0]["enemy"], "Polly");
    const double end = Events("music_end")[0]["t"], run = Events("polly_run")[0]["t"], lost = lose[0]["t"];
    EXPECT_NEAR(end, music / 1.4, 0.1) << "the whole clip at speed 1.4";
    EXPECT_NEAR(run - end, 2.0, 0.05);
    // Both times count from the end of the music, so the loss comes one second after the run
    // starts.
    EXPECT_NEAR(lost - end, 3.0, 0.05);
    EXPECT_EQ(SceneName(), "MainMenu");
}

TEST_F(NightDevicesScene, TheIdleBotLosesNightOneAndTheKeeperSurvivesItInMostSeeds) {
    ASSERT_EQ(MakeBot("nobody"), nullptr);
    Parameters::CurrentNight = 1;
    Fresh();
    LoadGame();
    Play(MakeBot("idle"), 400);
    ASSERT_FALSE(Events("lose").empty());

    int survived = 0;
    const int seeds = 10;
    for (int seed = 1; seed <= seeds; ++seed) {
        Fresh();
        engine::Random::Seed(std::uint32_t(seed));
        // Without this, a win from an earlier seed would still be in the trace and count again.
        ClearTrace();
        LoadGame();
        Play(MakeBot("keeper"), 380);
        // Adds 1 only when a win was traced, so a night that runs out of time undecided counts as
        // not survived.
        survived += !Events("win").empty();
    }
    // Multiplying first gives 70 / 10 = 7 nights. In whole numbers 7 / 10 alone would be 0.
    EXPECT_GE(survived, seeds * 7 / 10) << survived << " of " << seeds;
}

}  // namespace
