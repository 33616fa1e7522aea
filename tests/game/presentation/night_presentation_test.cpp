// What the real "Game" scene shows of the enemies: their figures on the cameras and at the doors, the
// ghosts' tint and their hand-off to the shared presenter, the jumpscares over every control, the lose
// screen, and Polly's run when a second one starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/Systems.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/settings/Settings.h"
#include "engine/sprites/ParticleEmitter.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystems.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Muskduck.h"
#include "game/enemies/Ronald.h"
#include "game/menus/MenuNavigation.h"
#include "game/night_fixture.h"
#include "game/office/AlarmController.h"
#include "game/office/CameraContent.h"
#include "game/office/CamerasController.h"
#include "game/office/Closet.h"
#include "game/presentation/CallSubtitles.h"
#include "game/presentation/PlatypusVisualizationController.h"
#include "game/presentation/PollyRun.h"
#include "game/presentation/PollyVisualizationController.h"
#include "game/profile/PlayerSettings.h"
#include "game/scene_lookup.h"
#include "game/scenes/Scenes.h"

namespace {

using engine::GameObject;

class NightPresentation : public nighttest::NightTest, protected scenetest::SceneLookup {
  protected:
    void SetUp() override {
        NightTest::SetUp();
        engine::InstallSystems();
        RegisterScenes();
        engine::Log::SetListener([this](engine::LogLevel level, std::string_view message) {
            if (level == engine::LogLevel::Warning) warnings_.emplace_back(message);
        });
    }
    void TearDown() override {
        engine::Log::SetListener(nullptr);
        engine::Input::Reset();
        NightTest::TearDown();
    }
    void Night(int night) {
        Parameters::CurrentNight = night;
        engine::SceneManager::LoadNow("Game");
        Frames(2);
    }
    static engine::Image& ImageOf(const std::string& name) { return Get<engine::Image>(name); }
    // The warnings logged since the test began.
    int Warnings(const std::string& message) const {
        int n = 0;
        for (const std::string& w : warnings_) n += w == message ? 1 : 0;
        return n;
    }
    std::vector<std::string> warnings_;
    // Where and how big an enemy's camera image stands now.
    static std::pair<engine::Vec2, float> Dress(const std::string& image) {
        auto& o = Find(image);
        return {o.GetComponent<engine::RectTransform>()->anchoredPosition, o.transform.localScale.x};
    }
};

TEST_F(NightPresentation, EachArrivalOnACameraDrawsOneOfItsPlacementsAnew) {
    Night(3);
    const CameraContent content = LoadCameraContent();
    const auto records = content.PlacementsOf("Bert", "2-A");
    ASSERT_GE(records.size(), 3u) << "the busy hall has alternatives";
    std::set<std::pair<float, float>> seen;
    for (int visit = 0; visit < 24; ++visit) {
        Bert::Stage("1-A");
        Bert::Stage("2-A");
        const auto [at, scale] = Dress("BertImage");
        bool known = false;
        for (const CameraPlacement* r : records) known = known || (r->position == at && r->scale == scale);
        EXPECT_TRUE(known) << at.x << "," << at.y << " is no placement of Bert on 2-A";
        seen.insert({at.x, at.y});
    }
    EXPECT_GT(seen.size(), 1u) << "repeated visits can differ";
}

TEST_F(NightPresentation, DoorFiguresFollowTheDoorsTheirVisualizerServes) {
    Night(3);
    // Bert: either door; leaving one hides both and dresses the camera he goes to.
    Bert::Stage("OfficeLeft");
    EXPECT_TRUE(Shown("LeftOfficeBert"));
    EXPECT_FALSE(Shown("RightOfficeBert"));
    Bert::Stage("3-A");
    EXPECT_FALSE(Shown("LeftOfficeBert"));
    const auto placed = Dress("BertImage");
    bool on3A = false;
    const auto content = LoadCameraContent();  // the placements point into it: keep it for the loop
    for (const CameraPlacement* r : content.PlacementsOf("Bert", "3-A"))
        on3A = on3A || r->position == placed.first;
    EXPECT_TRUE(on3A);
    // A move between rooms leaves a door figure alone.
    Find("LeftOfficeBert").SetActive(true);
    Bert::Stage("2-A");
    EXPECT_TRUE(Shown("LeftOfficeBert"));
    Find("LeftOfficeBert").SetActive(false);

    // Muskduck serves the right door only: the left one is a position without a placement.
    Muskduck::Stage("OfficeRight");
    EXPECT_TRUE(Shown("RightOfficeMuskduck"));
    const auto before = Dress("MuskduckImage");
    Muskduck::Stage("OfficeLeft");
    EXPECT_FALSE(Shown("RightOfficeMuskduck"));
    EXPECT_EQ(Dress("MuskduckImage"), before) << "the image keeps its previous dress";
    EXPECT_EQ(Warnings("No matching positionImageStructs found for position: OfficeLeft"), 1);
}

TEST_F(NightPresentation, AnEnemyLeftOutOfTheNightIsWarnedAboutOnceAtTheStart) {
    Night(1);  // Muskduck comes from night 3 on
    Seconds(5);
    EXPECT_EQ(Warnings("No matching positionImageStructs found for position: Unknown"), 1);
}

TEST_F(NightPresentation, OwnJumpscaresAndTheGhostsHandOffToThePresenter) {
    struct Case {
        int night;
        const char* enemy;
        const char* door;  // where he stands when he attacks
        const char* doorFigure;
        bool ghost;
        bool doorStays;  // Garry stays in his doorway
    };
    const CameraContent content = LoadCameraContent();
    for (Case c : {Case{3, "Bert", "OfficeLeft", "LeftOfficeBert", false, false},
                   Case{3, "Garry", "OfficeRight", "RightOfficeGarry", false, true},
                   Case{3, "Ronald", "OfficeRight", "RightOfficeRonald", false, false},
                   Case{6, "Bert", "OfficeRight", "RightOfficeBert", true, false},
                   Case{6, "Garry", "OfficeRight", "RightOfficeGarry", true, true},
                   Case{6, "Ronald", "OfficeLeft", "LeftOfficeRonald", true, false}}) {
        SCOPED_TRACE(std::string(c.enemy) + " on night " + std::to_string(c.night));
        Fresh();
        engine::InstallSystems();
        Night(c.night);
        const std::string enemy = c.enemy;
        auto& game = *GameController::instance;
        if (enemy == "Bert") {
            Bert::Stage(c.door);
            Bert::Attack.Raise();
        } else if (enemy == "Garry") {
            Garry::Stage(c.door);
            Garry::Attack.Raise();
        } else {
            Ronald::Stage(c.door);
            Ronald::Attack.Raise();
        }
        game.Lose(enemy);
        EXPECT_EQ(Shown(enemy + "Jumpscare"), !c.ghost);
        EXPECT_EQ(Shown("PlatypusJumpscare"), c.ghost);
        EXPECT_EQ(Shown(c.doorFigure), c.doorStays);
        if (c.ghost) {
            const engine::Color expected = enemy == "Bert"    ? content.colors.bertEyes
                                           : enemy == "Garry" ? content.colors.garryEyes
                                                              : content.colors.ronaldEyes;
            EXPECT_EQ(ImageOf("Eye1").color, expected);
            EXPECT_EQ(ImageOf("Eye2").color, expected);
            EXPECT_EQ(Find("Burst").GetComponent<engine::ParticleEmitter>()->startColor, expected);
            EXPECT_FALSE(Shown("PlatypusOffice")) << "the presenter leaves the office for its jumpscare";
            Frames(2);
            for (const auto& p : Find("Burst").GetComponent<engine::ParticleEmitter>()->particles())
                ASSERT_EQ(p.color, expected) << "the burst goes off in the attacker's colour";
        }
        // Whatever is shown over the office takes every tap.
        for (const char* covered : {"CameraToggle", "PauseButton", "Closet", "CallGarryButton", "Mask"})
            EXPECT_FALSE(Tappable(covered)) << covered << " answers under the jumpscare";
        // Nor do the desk's keys.
        const bool hidden = Closet::IsHiden();
        for (const char* key : {"Space", "C"}) {
            engine::Input::KeyDown(key);
            Frames(1);
            engine::Input::KeyUp(key);
            Frames(1);
        }
        EXPECT_FALSE(Shown("CameraPanel"));
        EXPECT_EQ(Closet::IsHiden(), hidden);
    }
}

TEST_F(NightPresentation, GhostsAreTintedAndRonaldsLeaveTheirTraceAtBothDoors) {
    const CameraContent content = LoadCameraContent();
    for (int night : {4, 5}) {
        SCOPED_TRACE(night);
        Fresh();
        engine::InstallSystems();
        Night(night);
        const bool ghost = night >= 5;
        EXPECT_EQ(Shown("RonaldGhostLeft"), ghost);
        EXPECT_EQ(Shown("RonaldGhostRight"), ghost);
        EXPECT_EQ(ImageOf("RonaldImage").color == content.colors.ronaldGhost, ghost);
        EXPECT_EQ(ImageOf("LeftOfficeRonald").color == content.colors.ronaldGhost, ghost);
        EXPECT_TRUE(ImageOf("BertImage").color == content.colors.bertGhost) << "Bert is a ghost from night 4";
        EXPECT_TRUE(ImageOf("GarryImage").color == engine::Color::White()) << "Garry from night 6";
    }
}

// A Custom Nightmare can leave an enemy out: it keeps the ghost flag of the last night it played, but
// none of a ghost's decorations shows for it (Ronald's door ghosts, Polly's ghost music box, the tint,
// the broken bodies on their cameras). One in the roster as a ghost shows them all.
TEST_F(NightPresentation, GhostDecorationsBelongToGhostsInTonightsRoster) {
    const CameraContent content = LoadCameraContent();
    Night(7);  // everyone is a ghost on the last night
    ASSERT_TRUE(Bert::isGhost() && Garry::isGhost() && Ronald::isGhost());
    struct Case {
        const char* roster;  // enemies in tonight's Custom Nightmare, as ghosts
        bool shown;
    };
    for (const Case c : {Case{"", false}, Case{"Bert Garry Ronald Polly", true}}) {
        SCOPED_TRACE(*c.roster ? c.roster : "nobody");
        for (const char* enemy : {"Bert", "Garry", "Ronald", "Polly"}) {
            const bool in = std::string_view(c.roster).find(enemy) != std::string_view::npos;
            engine::Settings::SetInt(std::string("CustomNightmare_") + enemy + "_Enabled", in ? 1 : 0);
            engine::Settings::SetInt(std::string("CustomNightmare_") + enemy + "_Ghost", in ? 1 : 0);
        }
        Fresh();
        engine::InstallSystems();
        Night(9);
        EXPECT_TRUE(Bert::isGhost()) << "the flag itself is kept";
        EXPECT_EQ(Shown("RonaldGhostLeft"), c.shown);
        EXPECT_EQ(Shown("RonaldGhostRight"), c.shown);
        EXPECT_EQ(Shown("PollyGhost"), c.shown);
        EXPECT_EQ(ImageOf("LeftOfficeRonald").color == content.colors.ronaldGhost, c.shown);
        EXPECT_EQ(ImageOf("BertImage").color == content.colors.bertGhost, c.shown);
        EXPECT_EQ(ImageOf("PollyImage").color == content.colors.pollyGhost, c.shown);
        auto& panel = Find("CameraPanel");
        panel.SetActive(true);
        auto& cameras = *panel.GetComponent<CamerasController>();
        const std::pair<const char*, const char*> bodies[] = {{"2-B", "BrokenBertImage"},
                                                              {"4-C", "BrokenGarryImage"},
                                                              {"2-A", "BrokenRonaldImage"},
                                                              {"1-B", "BrokenPollyImage"}};
        for (const auto& [camera, body] : bodies) {
            cameras.OpenCamera(camera);
            EXPECT_EQ(Shown(body), c.shown) << body << " on " << camera;
        }
        panel.SetActive(false);
    }
}

// What is heard is seen. An attack refused because the night has already been lost adds nothing: the
// accepted attacker's jumpscare keeps its look (a ghost's colour is not taken over by the next ghost),
// and no second sting sounds, for either kind of jumpscare on either side.
TEST_F(NightPresentation, ARefusedAttackKeepsTheAcceptedJumpscareAndSoundsNothing) {
    const CameraContent content = LoadCameraContent();
    struct Case {
        int night;
        const char* accepted;
        const char* refused;
        const char* shown;  // the jumpscare on screen at the end
    };
    // Night 5: Bert and Ronald are ghosts, Garry is not; night 6: all three are.
    for (const Case c :
         {Case{6, "Bert", "Ronald", "PlatypusJumpscare"}, Case{6, "Ronald", "Garry", "PlatypusJumpscare"},
          Case{5, "Garry", "Bert", "GarryJumpscare"}, Case{5, "Bert", "Garry", "PlatypusJumpscare"}}) {
        SCOPED_TRACE(std::string(c.accepted) + " then " + c.refused + " on night " + std::to_string(c.night));
        Fresh();
        engine::InstallSystems();
        Night(c.night);
        nighttest::TraceLog trace;
        auto& game = *GameController::instance;
        // Each attacks as its own routine does: Bert announces himself and then loses the night for the
        // player; Garry and Ronald ask first and show themselves after.
        auto attack = [&](const std::string& enemy) {
            if (enemy == "Bert") {
                Bert::Attack.Raise();
                game.Lose(enemy);
            } else {
                game.Lose(enemy);
                (enemy == "Garry" ? Garry::Attack : Ronald::Attack).Raise();
            }
        };
        attack(c.accepted);
        const engine::Color eyes = ImageOf("Eye1").color;
        const std::size_t heard = trace.Events("sound").size();
        attack(c.refused);
        EXPECT_EQ(trace.Events("sound").size(), heard) << "no second sting";
        EXPECT_EQ(trace.Events("lose").back()["accepted"], false);
        EXPECT_TRUE(Shown(c.shown));
        for (const char* scare :
             {"BertJumpscare", "GarryJumpscare", "RonaldJumpscare", "PlatypusJumpscare"}) {
            if (std::string_view(scare) != c.shown) {
                EXPECT_FALSE(Shown(scare)) << scare;
            }
        }
        EXPECT_EQ(ImageOf("Eye1").color, eyes);
        EXPECT_EQ(ImageOf("Eye2").color, eyes);
        if (std::string_view(c.shown) == "PlatypusJumpscare") {
            EXPECT_EQ(eyes, std::string_view(c.accepted) == "Bert" ? content.colors.bertEyes
                                                                   : content.colors.ronaldEyes);
            EXPECT_EQ(Find("Burst").GetComponent<engine::ParticleEmitter>()->startColor, eyes);
        }
    }
}

// Polly's run that reaches the night after its 6 AM is refused and shows nothing: no jumpscare and no
// sting under the win screen, which leads on to the menu on time. A run that begins after the win is
// not heard either.
TEST_F(NightPresentation, PollyRefusedDuringTheWinIsNeitherSeenNorHeard) {
    Night(9);  // a Custom Nightmare with nobody in it: the win is sure
    auto& game = *GameController::instance;
    auto& polly = *Find("PollyVisualization").GetComponent<PollyVisualizationController>();
    ASSERT_TRUE(polly.PollyRunAudio);
    const float run = polly.PollyRunAudio->length();
    // Started so that she arrives within the win screen's two seconds.
    const int lead = int(std::ceil(run)) - 1;
    ASSERT_TRUE(RunUntil([&] { return game.clock().seconds() >= 360 - lead; }, 400));
    nighttest::TraceLog trace;
    polly.StartPollyAttack();
    // Her sounds: the run and any jumpscare's sting (the night's other sounds go on as they will).
    const std::string runClip = polly.PollyRunAudio->name();
    auto hers = [&] {
        std::size_t n = 0;
        for (const auto& e : trace.Events("sound")) {
            const std::string clip = e["clip"];
            n += clip == runClip || clip.find("jumpscare") != std::string::npos ? 1 : 0;
        }
        return n;
    };
    ASSERT_TRUE(RunUntil([&] { return !game.isGameActive(); }, 10));
    ASSERT_TRUE(Shown("WinScreen"));
    ASSERT_EQ(hers(), 1u) << "the run began before the win, and was heard";
    const std::size_t heard = hers();
    ASSERT_TRUE(RunUntil([&] { return !trace.Events("lose").empty(); }, 2));
    EXPECT_EQ(trace.Events("lose").back()["accepted"], false);
    Frames(2);
    EXPECT_FALSE(Shown("PollyJumpscare"));
    EXPECT_FALSE(Shown("PlatypusJumpscare"));
    EXPECT_EQ(hers(), heard) << trace.text();

    // A run whose music ran out under the win screen: no run sound either.
    polly.StartPollyAttack();
    Frames(1);
    EXPECT_EQ(hers(), heard);
    EXPECT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 3));
}

TEST_F(NightPresentation, ThePresentersOfficeFigureAndAnUnknownName) {
    Night(1);
    EXPECT_FALSE(Shown("PlatypusOffice"));
    Fresh();
    engine::InstallSystems();
    Night(2);
    EXPECT_TRUE(Shown("PlatypusOffice"));
    const engine::Color eyes = ImageOf("Eye1").color;
    PlatypusVisualizationController::ActivateJumpscare("Muskduck");
    EXPECT_TRUE(Shown("PlatypusJumpscare"));
    EXPECT_FALSE(Shown("PlatypusOffice"));
    EXPECT_EQ(ImageOf("Eye1").color, eyes) << "uncoloured for this attack";
    EXPECT_EQ(Warnings("Unknown enemy: Muskduck"), 1);
}

TEST_F(NightPresentation, TheLoseScreenNamesTheAttackerAndTheMenuOffersTheNightAgain) {
    engine::Settings::SetInt("MaxCompletedNight", 2);
    Parameters::SetSelectedLanguage(0);  // a player who has played has chosen
    Night(3);
    Garry::Stage("OfficeRight");
    GameController::instance->Lose("Garry");
    Garry::Attack.Raise();
    Seconds(1.1);
    ASSERT_TRUE(Shown("LoseScreen"));
    EXPECT_EQ(Find("CaughtBy").GetComponent<engine::Text>()->text(), "Garry got you");
    EXPECT_TRUE(Shown("GarryJumpscare")) << "still up, under the lose screen";
    const auto controls = engine::SceneManager::Current()->FindAll([](const GameObject& o) {
        return o.GetComponent<engine::Button>() && o.activeInHierarchy() && engine::ui::IsPointerTarget(o);
    });
    EXPECT_TRUE(controls.empty()) << "no control on a screen that is gone in a second";

    // The menu opens on night 3's paper with Play focused: Return starts the night again.
    Seconds(1.0);
    ASSERT_EQ(engine::SceneManager::Current()->name(), "MainMenu");
    Frames(2);
    ASSERT_NE(engine::SceneManager::Current()->Find("PlayNight"), nullptr) << "the paper is open";
    EXPECT_EQ(Parameters::CurrentNight, 3);
    Seconds(1.0);  // the paper settles
    EXPECT_EQ(engine::SceneManager::Current()->Find("Navigation")->GetComponent<MenuNavigation>()->focused(),
              engine::SceneManager::Current()->Find("PlayNight")->GetComponent<engine::Button>());
    engine::Input::KeyDown("Return");
    Frames(1);
    engine::Input::KeyUp("Return");
    Frames(2);
    EXPECT_EQ(engine::SceneManager::Current()->name(), "Game");
    EXPECT_FALSE(Parameters::OfferRetry) << "offered once";
}

TEST_F(NightPresentation, TheLoseScreenNamesTheAttackerInThePlayersLanguage) {
    engine::Localization::SetSelectedLocale(engine::Localization::IndexOf("ru"));
    Night(3);
    Garry::Stage("OfficeRight");
    GameController::instance->Lose("Garry");
    Seconds(1.1);
    ASSERT_TRUE(Shown("LoseScreen"));
    EXPECT_EQ(Find("CaughtBy").GetComponent<engine::Text>()->text(), "Вас поймал Гарри");
    engine::Localization::SetSelectedLocale(engine::Localization::IndexOf("en"));
}

TEST_F(NightPresentation, AJumpscareOverTheEndlessResultLeavesItsButtonsFree) {
    Night(8);
    Ronald::Stage("OfficeLeft");
    GameController::instance->Lose("Ronald");
    Ronald::Attack.Raise();  // a ghost in the Endless Nightmare: the presenter shows him
    Seconds(1.1);
    ASSERT_TRUE(Shown("EndlessNightmareResultScreen"));
    ASSERT_TRUE(Shown("PlatypusJumpscare"));
    // A refused attack adds nothing to it.
    EXPECT_FALSE(GameController::instance->Lose("Garry"));
    Garry::Attack.Raise();
    for (const char* button : {"ResultRestart", "ResultHome", "ShareButton"})
        EXPECT_TRUE(Tappable(button)) << button;
}

TEST_F(NightPresentation, ASecondRunTakesPollysFigureOverFromTheFirst) {
    Night(2);
    auto& run = *Find("PollyRunFigure").GetComponent<PollyRun>();
    run.StartRunning(1.0f);
    Seconds(0.5);
    run.StartRunning(1.0f);
    Seconds(0.7);  // past the end of the first run
    EXPECT_TRUE(Shown("PollyRunFigure")) << "the first run's end does not hide the second";
    Seconds(0.5);
    EXPECT_FALSE(Shown("PollyRunFigure"));
}

}  // namespace

namespace {

TEST(CallSubtitlesCues, EachLineHoldsItsShareOfTheClipByItsCharacters) {
    CallSubtitles subs;
    subs.SetCues("aaaa\n\nbb\r\ncccc");  // 4 + 2 + 4 characters over a 10 s clip
    ASSERT_EQ(subs.cues().size(), 3u);
    EXPECT_EQ(subs.cues()[1], "bb");
    struct Case {
        float time;
        int cue;
    };
    for (Case c : {Case{0, 0}, Case{3.99f, 0}, Case{4, 1}, Case{5.9f, 1}, Case{6, 2}, Case{9.99f, 2},
                   Case{10, -1}, Case{-1, -1}})
        EXPECT_EQ(subs.CueAt(c.time, 10), c.cue) << c.time;
    EXPECT_EQ(subs.CueAt(1, 0), -1) << "no clip, no cue";
    CallSubtitles none;
    none.SetCues("");
    EXPECT_EQ(none.CueAt(1, 10), -1);
}

}  // namespace

namespace {

TEST_F(NightPresentation, TheCallsWordsFollowTheDictaphoneAndTheSetting) {
    Night(1);
    auto& text = *Find("Subtitle").GetComponent<engine::Text>();
    const std::string first = engine::Localization::GetString("Subtitles", "call1");
    ASSERT_TRUE(Shown("Subtitle"));
    EXPECT_EQ(text.text(), first.substr(0, first.find('\n')));
    // The player's pause of the dictaphone takes the words away; playing again brings them back.
    Find("Dictaphone").GetComponent<engine::Button>()->Click();
    Frames(1);
    EXPECT_FALSE(Shown("Subtitle"));
    Find("Dictaphone").GetComponent<engine::Button>()->Click();
    Frames(1);
    EXPECT_TRUE(Shown("Subtitle"));
    // Later in the call, a later line.
    Seconds(20);
    EXPECT_NE(text.text(), first.substr(0, first.find('\n')));

    Fresh();
    engine::InstallSystems();
    engine::Settings::SetInt("Subtitles", 0);
    Night(1);
    EXPECT_FALSE(Shown("Subtitle")) << "switched off in the settings";
}

}  // namespace

namespace {

TEST_F(NightPresentation, TheNightIsNamedUnderTheClockAndOnlyTheSevenNightsHaveACallsWords) {
    const struct {
        int night;
        const char* name;
        bool call;
    } cases[] = {
        {1, "Night 1", true},
        {7, "Night 7", true},
        {8, "Endless Nightmare", false},
        {9, "Custom Nightmare", false},
    };
    for (const auto& c : cases) {
        Fresh();
        engine::InstallSystems();
        Night(c.night);
        EXPECT_EQ(TextOf("NightText"), c.name) << "night " << c.night;
        EXPECT_EQ(!Get<CallSubtitles>("CallSubtitles").cues().empty(), c.call) << "night " << c.night;
    }
}

TEST_F(NightPresentation, AttacksTheMonitorTheAlarmAndTheButtonsAreHeard) {
    Night(3);
    nighttest::TraceLog trace;
    auto heard = [&](const std::string& clip) {
        int n = 0;
        for (auto& e : trace.Events("sound")) n += e["clip"] == clip ? 1 : 0;
        return n;
    };
    auto& panel = Find("CameraPanel");
    panel.SetActive(true);
    Frames(1);
    EXPECT_EQ(heard("Audio/monitor_switch"), 1) << "switching the monitor on";
    EXPECT_EQ(heard("Audio/camera_switch"), 1) << "and its burst of static";
    panel.GetComponent<CamerasController>()->OpenCamera("2-A");
    Frames(1);
    EXPECT_EQ(heard("Audio/camera_switch"), 2);
    Bert::Stage("2-A");  // a redraw of the same camera is no switch
    Frames(1);
    EXPECT_EQ(heard("Audio/camera_switch"), 2);

    // The alarm is loud on its own camera only.
    auto& ring = *Find("Alarm").GetComponent<engine::AudioSource>();
    Find("Alarm").GetComponent<AlarmController>()->TurnOnAlarm();
    const std::string ringing = AlarmController::AlarmCamera();
    panel.GetComponent<CamerasController>()->OpenCamera(ringing);
    Frames(1);
    const float near = ring.volume();
    panel.GetComponent<CamerasController>()->OpenCamera(ringing == "1-A" ? "1-B" : "1-A");
    Frames(1);
    EXPECT_GT(near, ring.volume());
    panel.SetActive(false);

    // A click on a button; on an attack, the attacker's own scream, and a ghost's is the presenter's.
    const int clicks = heard("Audio/click");
    Find("Mask").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(heard("Audio/click"), clicks + 1);
    Bert::Attack.Raise();
    EXPECT_EQ(heard("Audio/Jumpscare/Bert"), 1);
    Garry::Attack.Raise();
    EXPECT_EQ(heard("Audio/Jumpscare/Garry"), 1);
    Ronald::Attack.Raise();
    EXPECT_EQ(heard("Audio/Jumpscare/Ronald"), 1);
    PlatypusVisualizationController::ActivateJumpscare("Garry");
    EXPECT_EQ(heard("Audio/Jumpscare/Platypus"), 1);
    EXPECT_EQ(heard("Audio/Jumpscare/Garry"), 1);
}

}  // namespace

namespace {

TEST_F(NightPresentation, AGhostPollyIsTintedAllNightAndHerAttackIsThePresenters) {
    const CameraContent content = LoadCameraContent();
    Night(7);  // Polly is a ghost on the last night
    EXPECT_TRUE(Shown("PollyGhost"));
    EXPECT_EQ(ImageOf("PollyImage").color, content.colors.pollyGhost);
    Find("PollyVisualization").GetComponent<PollyVisualizationController>()->StartPollyAttack();
    ASSERT_TRUE(RunUntil([] { return Shown("PlatypusJumpscare"); }, 5));
    EXPECT_FALSE(Shown("PollyJumpscare"));
    EXPECT_EQ(ImageOf("Eye1").color, content.colors.pollyEyes);
}

}  // namespace

namespace {

TEST_F(NightPresentation, AnAlarmRingIsCaptionedWithItsCameraWhileItRingsOnlyWithCaptionsOn) {
    engine::Settings::SetInt(PlayerSettings::kCaptions, 1);
    Night(3);
    EXPECT_FALSE(Shown("SoundCaption")) << "nothing to caption yet";
    Find("Alarm").GetComponent<AlarmController>()->TurnOnAlarm();
    Frames(1);
    const std::string camera = engine::Localization::GetString("Cameras", AlarmController::AlarmCamera());
    ASSERT_FALSE(camera.empty());
    ASSERT_TRUE(Shown("SoundCaption"));
    EXPECT_EQ(Find("SoundCaption").GetComponent<engine::Text>()->text(), "[Alarm ringing: " + camera + "]");
    Seconds(3.5f);
    ASSERT_FALSE(AlarmController::AlarmCamera().empty()) << "still ringing";
    EXPECT_TRUE(Shown("SoundCaption")) << "the caption stays while the alarm rings";
    Find("Alarm").GetComponent<AlarmController>()->OffAlarm();
    Frames(1);
    EXPECT_FALSE(Shown("SoundCaption")) << "and ends when it does";

    Fresh();
    engine::InstallSystems();
    engine::Settings::SetInt(PlayerSettings::kCaptions, 0);
    Night(3);
    Find("Alarm").GetComponent<AlarmController>()->TurnOnAlarm();
    Frames(1);
    EXPECT_FALSE(Shown("SoundCaption")) << "captions are off";
    EXPECT_FALSE(Shown("SoundCaptionBacking"));
}

}  // namespace

namespace {

// A second of an own jumpscare, frame by frame: how big its face is and how much of its dark ground
// covers the office.
TEST_F(NightPresentation, AJumpscareLungesPastTheEdgesFlickersTheOfficeAndHolds) {
    float peaks[2] = {};
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "ReduceFlashing" : "plain");
        engine::Settings::SetInt(PlayerSettings::kReduceFlashing, calm ? 1 : 0);
        Night(3);
        Bert::Attack.Raise();
        GameObject& scare = Find("BertJumpscare");
        GameObject& face = *scare.Child("Face");
        const auto& ground = *scare.GetComponent<engine::Image>();
        std::vector<float> scale, cover;
        for (int frame = 0; frame < 60; ++frame) {
            scale.push_back(face.transform.localScale.x);
            cover.push_back(ground.color.a);
            Frames(1);
        }
        EXPECT_LT(scale.front(), 0.3f) << "it starts small, far off in the office";
        const auto peak = std::max_element(scale.begin(), scale.end());
        EXPECT_GT(*peak, 1.5f) << "and reaches past the screen's edges";
        EXPECT_LE(peak - scale.begin(), 18) << "within its first frames";
        EXPECT_NEAR(scale.back(), 1.1f, 0.05f) << "then holds";
        peaks[calm] = *peak;

        int drops = 0;  // the ground going from covering the office to showing it
        for (std::size_t i = 1; i < cover.size(); ++i) drops += cover[i - 1] > 0.5f && cover[i] < 0.5f;
        EXPECT_FLOAT_EQ(cover.back(), 1.0f) << "the hold is on the dark";
        if (calm) {
            EXPECT_EQ(drops, 0);
            EXPECT_TRUE(std::is_sorted(cover.begin(), cover.end())) << "the dark only fades in";
        } else {
            EXPECT_FLOAT_EQ(cover.front(), 0.0f) << "the face comes at the player over the office";
            EXPECT_GE(drops, 2) << "the office flickers behind it";
        }
    }
    EXPECT_FLOAT_EQ(peaks[0], peaks[1]) << "ReduceFlashing keeps the lunge";
}

}  // namespace

namespace {

// The call's words over the office and under the monitor, with every control of each view shown
// (the alarm's and the music box's too): no control that a tap can reach lies under them.
TEST_F(NightPresentation, TheCallsWordsKeepClearOfEveryControl) {
    Night(3);
    Seconds(1);
    ASSERT_TRUE(Shown("SubtitleBacking")) << "the night's call is playing";
    auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    for (const bool cameras : {false, true}) {
        SCOPED_TRACE(cameras ? "cameras up" : "office");
        Find("CameraPanel").SetActive(cameras);
        if (cameras) {
            Find("AlarmOffButton").SetActive(true);
            Find("PollyMusicBoxButton").SetActive(true);
        }
        Frames(1);
        const engine::Rect words = Find("SubtitleBacking").GetComponent<engine::RectTransform>()->WorldRect();
        const auto controls = engine::SceneManager::Current()->FindAll([](const GameObject& o) {
            // What a tap can reach in this view: the office's controls lie under the monitor.
            return o.activeInHierarchy() && engine::ui::IsPointerTarget(o) &&
                   (o.GetComponent<engine::Selectable>() || o.GetComponent<engine::PointerHandler>());
        });
        ASSERT_FALSE(controls.empty());
        for (const GameObject* o : controls)
            EXPECT_FALSE(overlaps(words, o->GetComponent<engine::RectTransform>()->WorldRect())) << o->name;
    }
}

}  // namespace
