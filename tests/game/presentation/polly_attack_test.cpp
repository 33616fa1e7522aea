/*
 * Drives a full night scene frame by frame and checks what happens once the music box runs dry:
 * the run figure, the loss, the jumpscare and the lose screen, plus the changing camera image and
 * the ghost look. Each test calls LoadPolly first, which builds the scene, wires the controllers
 * together and caches pointers that the rest of the test reads. The timing tests then trigger the
 * run-out through a small component and count frames from it, while the last test raises the event
 * directly and counts trace events.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Trace.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Polly.h"
#include "game/night_fixture.h"
#include "game/office/PollyMusicBox.h"
#include "game/presentation/PollyRun.h"
#include "game/presentation/PollyVisualizationController.h"

namespace {

using nighttest::NightTest;

// Raises the music box's end from its Update on a chosen frame, where the box itself raises it.
struct MusicRunsOut : engine::Component {
    // With -1 the component stays idle, as no frame count matches it, until RunOutNextFrame sets a
    // real frame.
    long frame = -1;
    void Update() override {
        if (engine::Time::frameCount() == frame) PollyMusicBox::OnMusicEnd().Raise();
    }
};

// The night controller with Polly's visualizer: her camera image, the run figure, the jumpscare.
class NightPollyAttack : public NightTest {
  protected:
    void SetUp() override {
        NightTest::SetUp();
        engine::audio::InstallAudioSystems();
        engine::Tween::InstallSystem();
    }
    void TearDown() override {
        NightTest::TearDown();
        engine::Tween::Reset();
    }

    // The 3 second clip is the base of the expected timings: two thirds of it is 2 s, or 120
    // frames at 60 fps, and its end is frame 180. Changing its length means changing those counts.
    void LoadPolly(int sprites = 3) {
        Load("Game", [sprites](engine::Scene& s) {
            auto& closet = s.Create("Closet").AddComponent<Closet>();
            auto& vis = s.Create("PollyVisualization");
            vis.AddComponent<engine::AudioSource>();
            auto& polly = vis.AddComponent<PollyVisualizationController>();
            polly.PollyRunAudio = engine::AudioClip::Silent("polly_run", 3.0f);
            for (int i = 0; i < sprites; ++i)
                polly.CameraSprites.push_back(std::make_shared<engine::Sprite>(
                    engine::Sprite{"Images/Enemies/Polly/" + std::to_string(i), "", 100, 100}));
            polly.CameraImage = &s.Create("PollyImage").AddComponent<engine::Image>();
            auto& runObject = s.Create("PollyRunFigure");
            runObject.AddComponent<engine::RectTransform>();
            auto& run = runObject.AddComponent<PollyRun>();
            run.StartVector = {-200, 700};
            run.EndVector = {960, 600};
            // The figure, jumpscare, ghost and lose screen start inactive, so a later Shown()
            // proves that the game switched them on.
            runObject.SetActive(false);
            polly.PollyRun = &run;
            auto& jumpscare = s.Create("PollyJumpscare");
            jumpscare.SetActive(false);
            polly.PollyJumpscare = &jumpscare;
            auto& ghost = s.Create("PollyGhost");
            ghost.SetActive(false);
            polly.GhostObject = &ghost;
            auto& lose = s.Create("LoseScreen");
            lose.SetActive(false);
            s.Create("MusicBox").AddComponent<MusicRunsOut>();

            auto& game = s.Create("GameController").AddComponent<GameController>();
            game.pollyVisualizationController = &polly;
            game.closet = &closet;
            game.LoseScreen = &lose;
        });
        scene = engine::SceneManager::Current();
        game = scene->Find("GameController")->GetComponent<GameController>();
        visualizer = scene->Find("PollyVisualization")->GetComponent<PollyVisualizationController>();
        // One frame runs here, so the scene's routines have begun before a test acts.
        Frames(1);
    }
    // The name must exist in the scene, as the result of Find is dereferenced unchecked. Only the
    // object's own active flag is read.
    bool Shown(const char* name) const { return scene->Find(name)->activeSelf(); }
    // The music runs out in the next frame's Update; returns that frame.
    long RunOutNextFrame() {
        // The count goes up as the next frame begins, so the component must be armed with the
        // current count plus one before Frames(1) runs.
        const long frame = engine::Time::frameCount() + 1;
        scene->Find("MusicBox")->GetComponent<MusicRunsOut>()->frame = frame;
        Frames(1);
        return frame;
    }
    // Frames and seconds since `frame`, for exact timings at 60 fps.
    static long FramesSince(long frame) { return engine::Time::frameCount() - frame; }

    engine::Scene* scene = nullptr;
    GameController* game = nullptr;
    PollyVisualizationController* visualizer = nullptr;
};

TEST_F(NightPollyAttack, TheRunFillsTheLastThirdOfHerSoundAndTheLossEndsIt) {
    // Timed from the frame whose Update reports the run-out: the run 2 s later, the loss at 3 s, exactly.
    LoadPolly();
    const long end = RunOutNextFrame();
    EXPECT_EQ(game->enemiesController().Polly().Position(), "");
    ASSERT_TRUE(RunUntil([&] { return Shown("PollyRunFigure"); }, 5));
    EXPECT_EQ(FramesSince(end), 120) << "the run starts two thirds into the sound";
    ASSERT_TRUE(RunUntil([&] { return !game->isGameActive(); }, 5));
    EXPECT_EQ(FramesSince(end), 180) << "and the loss comes as the sound ends";
    EXPECT_FALSE(Shown("PollyRunFigure")) << "the figure is gone once it has arrived";
    EXPECT_TRUE(Shown("PollyJumpscare"));
    ASSERT_TRUE(RunUntil([&] { return Shown("LoseScreen"); }, 5));
    // 240 is 60 frames after the loss at 180, so the lose screen follows one second later.
    EXPECT_EQ(FramesSince(end), 240);
}

TEST_F(NightPollyAttack, APlayerHidingInTheClosetSeesHerHalfASecondLater) {
    LoadPolly();
    scene->Find("Closet")->GetComponent<Closet>()->Hide();
    const long end = RunOutNextFrame();
    ASSERT_TRUE(RunUntil([&] { return !game->isGameActive(); }, 5));
    EXPECT_EQ(FramesSince(end), 180);
    EXPECT_FALSE(Shown("PollyJumpscare"));
    ASSERT_TRUE(RunUntil([&] { return Shown("PollyJumpscare"); }, 2));
    // 210 - 180 = 30 frames, which is half a second at 60 fps.
    EXPECT_EQ(FramesSince(end), 210);
}

TEST_F(NightPollyAttack, HerFigureChangesEveryThreeToSixSecondsEvenWithOnlyOneToChooseFrom) {
    LoadPolly(1);
    std::vector<double> changes;
    // Changes are counted by event because with a single sprite the image looks the same after
    // each one.
    auto sub = visualizer->OnSpriteChanged.Subscribe([&] { changes.push_back(Now()); });
    Seconds(55);  // before Bert can reach a door and end the night
    // Even if each gap lasted the full 6 s, nine changes would take 54 s, which fits within the
    // 55.
    ASSERT_GE(changes.size(), 9u);
    double last = 1.0 / 60;  // the routine started at the first frame
    for (double t : changes) {
        // The 0.02 s tolerance is slightly more than one frame (about 0.0167 s).
        EXPECT_GE(t - last, 3.0 - 0.02);
        EXPECT_LE(t - last, 6.0 + 0.02);
        last = t;
    }
    EXPECT_EQ(scene->Find("PollyImage")->GetComponent<engine::Image>()->sprite->name,
              "Images/Enemies/Polly/0");
}

TEST_F(NightPollyAttack, AGhostIsTintedAndHerGhostIsShownAllNight) {
    // The night is set before loading so that the scene starts up as night 7.
    Parameters::CurrentNight = 7;
    LoadPolly();
    EXPECT_EQ(scene->Find("PollyImage")->GetComponent<engine::Image>()->color, visualizer->ghostColor);
    EXPECT_TRUE(Shown("PollyGhost"));
}

TEST_F(NightPollyAttack, EveryEndOfTheMusicStartsAFullAttackButOnlyTheFirstLoses) {
    LoadPolly();
    std::ostringstream trace;
    engine::Trace::Open(&trace);
    PollyMusicBox::OnMusicEnd().Raise();
    Seconds(1);
    PollyMusicBox::OnMusicEnd().Raise();
    // The raises at 0 s and 1 s bring losses at about 3 s and 4 s, so 5.5 s in total covers both
    // attacks.
    Seconds(4.5);
    // Tracing is detached from the local stream before its text is parsed and before the stream
    // goes out of scope.
    engine::Trace::Open(nullptr);
    int runs = 0, accepted = 0, refused = 0;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["event"] == "polly_run") ++runs;
        // The conditional yields the chosen counter itself, so the increment applies to either
        // accepted or refused.
        if (j["event"] == "lose") (j["accepted"].get<bool>() ? accepted : refused)++;
    }
    EXPECT_EQ(runs, 2) << "each end of the music starts a whole run";
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(refused, 1) << "the second run reaches a night that is already lost";
}

}  // namespace
