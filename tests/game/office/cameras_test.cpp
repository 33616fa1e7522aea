/*
 * Checks what the camera monitor shows as cameras are opened, enemies move, the alarm rings and
 * the panel closes. LoadMonitor wires the camera panel, music box, alarm and game controller into
 * one scene, and the tests then drive them by direct calls, mostly without running frames, so an
 * expected change must happen within the call itself. What is shown is read from the active flags
 * of the panel's images and buttons. Redraws are counted from the trace, which shows that a move
 * elsewhere or a closed panel causes none.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Trace.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Polly.h"
#include "game/enemies/Ronald.h"
#include "game/night_fixture.h"
#include "game/office/AlarmController.h"
#include "game/office/CameraButton.h"
#include "game/office/CamerasController.h"
#include "game/office/PollyMusicBox.h"

namespace {

using nighttest::NightTest;

// The night's controller and a camera panel with every image the monitor shows, but no art.
class NightCameras : public NightTest {
  protected:
    void SetUp() override {
        NightTest::SetUp();
        engine::audio::InstallAudioSystems();
    }
    // The trace holds a pointer to `trace_`, so it must be closed before the fixture is destroyed.
    // Closing it first also keeps the base class's unloading out of the stream.
    void TearDown() override {
        engine::Trace::Open(nullptr);
        NightTest::TearDown();
    }

    // Builds the night with its panel closed and points the fixture's members at the new scene. A
    // test may call it twice to move on to another night, after which pointers into the first
    // scene are stale.
    void LoadMonitor() {
        Load("Game", [](engine::Scene& s) {
            auto& boxObject = s.Create("PollyMusicBox");
            auto& music = boxObject.AddComponent<engine::AudioSource>();
            music.SetClip(engine::AudioClip::Silent("music_box", 60));
            music.playOnAwake = true;
            boxObject.AddComponent<engine::Image>();
            auto& box = boxObject.AddComponent<PollyMusicBox>();

            auto& panel = s.Create("CameraPanel");
            auto& cameras = panel.AddComponent<CamerasController>();
            auto image = [&](const char* name) {
                return &s.Create(name, &panel).AddComponent<engine::Image>();
            };
            cameras.PollyMusicBox = &box;
            cameras.CameraImage = image("CameraImage");
            cameras.CameraText = &s.Create("CameraText", &panel).AddComponent<engine::Text>();
            cameras.PollyImage = image("PollyImage");
            cameras.BertImage = image("BertImage");
            cameras.GarryImage = image("GarryImage");
            cameras.RonaldImage = image("RonaldImage");
            cameras.MuskduckImage = image("MuskduckImage");
            cameras.BrokenPollyImage = image("BrokenPollyImage");
            cameras.BrokenBertImage = image("BrokenBertImage");
            cameras.BrokenGarryImage = image("BrokenGarryImage");
            cameras.BrokenRonaldImage = image("BrokenRonaldImage");
            cameras.PollyMusicBoxButton = &s.Create("PollyMusicBoxButton", &panel);
            auto& off = s.Create("AlarmOffButton", &panel);
            // The panel and the alarm share this one object: opening a camera and starting or
            // ending a ring both decide whether it shows.
            cameras.AlarmButton = &off;
            auto& map = s.Create("Map", &panel);
            for (const char* c : {"1-A", "1-B", "2-A", "2-B", "3-A", "3-B", "4-A", "4-B", "4-C"})
                s.Create(c, &map).AddComponent<CameraButton>();
            panel.SetActive(false);

            auto& alarm = s.Create("Alarm").AddComponent<AlarmController>();
            // A single camera makes the random pick certain, so the tests know that a ring is at
            // "2-A".
            alarm.CamerasList = {"2-A"};
            alarm.CameraButtons = &map;
            alarm.AlarmOffButton = &off;

            auto& game = s.Create("GameController").AddComponent<GameController>();
            game.camerasController = &cameras;
        });
        scene = engine::SceneManager::Current();
        cameras = scene->Find("CameraPanel")->GetComponent<CamerasController>();
        alarm = scene->Find("Alarm")->GetComponent<AlarmController>();
        game = scene->Find("GameController")->GetComponent<GameController>();
        Frames(1);
    }
    bool Shown(const char* name) const { return scene->Find(name)->activeSelf(); }
    void Open() { cameras->gameObject().SetActive(true); }
    void Close() { cameras->gameObject().SetActive(false); }
    // Counts the monitor's redraws from here on.
    void CountRedraws() { engine::Trace::Open(&trace_); }
    // Counts the trace lines that hold a camera event, each comparison adding 0 or 1. The stream
    // is never emptied, so the total keeps growing and tests compare it with an earlier value. The
    // search text has no spaces and must match how the trace writes its JSON.
    int Redraws() const {
        int n = 0;
        std::istringstream lines(trace_.str());
        for (std::string line; std::getline(lines, line);)
            n += line.find("\"event\":\"camera\"") != std::string::npos;
        return n;
    }
    PollyMusicBox& Box() const { return *scene->Find("PollyMusicBox")->GetComponent<PollyMusicBox>(); }

    // The scene owns these objects; they are valid until the next load or unload.
    engine::Scene* scene = nullptr;
    CamerasController* cameras = nullptr;
    AlarmController* alarm = nullptr;
    GameController* game = nullptr;

  private:
    std::ostringstream trace_;
};

TEST_F(NightCameras, TheFirstOpeningShowsOneAWithEveryoneStandingThere) {
    LoadMonitor();
    Open();
    EXPECT_EQ(CamerasController::CurrCamera(), "1-A");
    EXPECT_EQ(scene->Find("CameraText")->GetComponent<engine::Text>()->text(), "1-A Show Stage");
    // Bert, Garry and Ronald start together; Polly sits in "1-B"; Muskduck is out on night 1.
    EXPECT_TRUE(Shown("BertImage"));
    EXPECT_TRUE(Shown("GarryImage"));
    EXPECT_TRUE(Shown("RonaldImage"));
    EXPECT_FALSE(Shown("PollyImage"));
    EXPECT_FALSE(Shown("MuskduckImage"));
    EXPECT_FALSE(Shown("PollyMusicBoxButton"));
    // The music box plays from the start of the night, but it must not be heard while another
    // camera than "1-B" is shown.
    EXPECT_TRUE(Box().AudioSource->mute());
}

TEST_F(NightCameras, ANewNightStartsOnOneAEvenBeforeItsPanelFirstOpens) {
    Parameters::CurrentNight = 3;
    LoadMonitor();
    Open();
    // Leaves "2-A" as the camera viewed last. Fresh is not called before the second load, so the
    // return to "1-A" has to come from loading the night itself.
    cameras->OpenCamera("2-A");
    // The next night: its panel stays closed while the alarm rings at the camera watched last night.
    LoadMonitor();
    EXPECT_EQ(CamerasController::CurrCamera(), "1-A");
    alarm->TurnOnAlarm();
    // The ring must be at "2-A" for the next check to mean anything: a camera left over from last
    // night would match it and show the control.
    ASSERT_EQ(AlarmController::AlarmCamera(), "2-A");
    EXPECT_FALSE(Shown("AlarmOffButton")) << "the player has not looked at 2-A this night";
    Open();
    EXPECT_EQ(CamerasController::CurrCamera(), "1-A");
}

TEST_F(NightCameras, TheMusicRoomUnmutesAndShowsTheWindButtonAndClosingReleasesAWind) {
    LoadMonitor();
    Open();
    cameras->OpenCamera("1-B");
    EXPECT_TRUE(Shown("PollyImage"));
    EXPECT_TRUE(Shown("PollyMusicBoxButton"));
    EXPECT_FALSE(Box().AudioSource->mute());
    // Starts a wind and does not let go, so whatever ends it later is not the player's release.
    Box().OnDown();
    // Another camera mutes and hides the button but leaves the wind running.
    cameras->OpenCamera("2-A");
    EXPECT_FALSE(Shown("PollyMusicBoxButton"));
    EXPECT_TRUE(Box().AudioSource->mute());
    EXPECT_TRUE(Box().winding());
    Close();
    EXPECT_FALSE(Box().winding()) << "closing the panel releases the wind";
    Open();
    EXPECT_EQ(CamerasController::CurrCamera(), "2-A") << "the panel opens on the camera viewed last";
    EXPECT_FALSE(Shown("PollyMusicBoxButton"));
    EXPECT_TRUE(Box().AudioSource->mute());
}

TEST_F(NightCameras, AnEnemyLeavingOrEnteringTheDisplayedRoomRedrawsAtOnce) {
    Parameters::CurrentNight = 3;
    LoadMonitor();
    Open();
    // Started after the opening, so that the opening's own redraw is not counted.
    CountRedraws();
    ASSERT_TRUE(Shown("RonaldImage"));
    alarm->TurnOnAlarm();  // Ronald leaves "1-A" for a door
    EXPECT_EQ(Redraws(), 1);
    EXPECT_FALSE(Shown("RonaldImage"));
    EXPECT_TRUE(Shown("BertImage"));

    // From the door he goes to "3-A" or "3-B": watch "3-B".
    cameras->OpenCamera("3-B");
    // Opening "3-B" has just added a redraw of its own, so the count is taken again here and only
    // the difference is checked.
    const int before = Redraws();
    alarm->OffAlarm();
    // Where he goes is random, so both outcomes are accepted: one redraw if he arrives at "3-B",
    // none if he goes to "3-A".
    const bool there = Ronald::Position() == "3-B";
    EXPECT_EQ(Shown("RonaldImage"), there);
    EXPECT_EQ(Redraws() - before, there ? 1 : 0) << "a move elsewhere redraws nothing";

    // With the panel closed nothing is redrawn; the next opening shows what is there now.
    Close();
    const int closed = Redraws();
    // Sends Ronald back to a door. If he had been drawn on "3-B", his image is now out of date,
    // and the next opening has to remove it.
    alarm->TurnOnAlarm();
    EXPECT_EQ(Redraws(), closed);
    Open();
    EXPECT_FALSE(Shown("RonaldImage"));
}

TEST_F(NightCameras, AnEnemyAtAnOfficeDoorIsOnNoCamera) {
    Parameters::CurrentNight = 3;
    LoadMonitor();
    alarm->TurnOnAlarm();
    // Either door will do, as the side is random. Neither name is a camera, so the loop below must
    // not find him on any of the nine.
    ASSERT_TRUE(Ronald::Position() == "OfficeLeft" || Ronald::Position() == "OfficeRight");
    Open();
    for (const char* c : {"1-A", "1-B", "2-A", "2-B", "3-A", "3-B", "4-A", "4-B", "4-C"}) {
        cameras->OpenCamera(c);
        EXPECT_FALSE(Shown("RonaldImage")) << c;
    }
}

TEST_F(NightCameras, PollyLeavingAndHerNewFiguresRedrawTheMusicRoomOnly) {
    LoadMonitor();
    Open();
    cameras->OpenCamera("1-B");
    CountRedraws();
    // Raised by hand to act as a change of Polly's figure, without waiting for the game to cause
    // one.
    game->enemiesController().Polly().OnSpriteChanged();
    EXPECT_EQ(Redraws(), 1);
    cameras->OpenCamera("2-A");
    game->enemiesController().Polly().OnSpriteChanged();
    EXPECT_EQ(Redraws(), 2) << "only the camera opened; the figure change redrew nothing";

    cameras->OpenCamera("1-B");
    // Stands in for the music running out. Polly must leave and the open camera must be redrawn
    // before Raise returns, since no frame runs before the checks.
    PollyMusicBox::OnMusicEnd().Raise();
    EXPECT_FALSE(Shown("PollyImage")) << "redrawn at once without her";
    EXPECT_EQ(game->enemiesController().Polly().Position(), "");
}

TEST_F(NightCameras, TheAlarmOffControlShowsOnTheRingingCameraOnly) {
    Parameters::CurrentNight = 3;
    LoadMonitor();
    Open();
    cameras->OpenCamera("2-A");
    alarm->TurnOnAlarm();
    EXPECT_TRUE(Shown("AlarmOffButton")) << "ringing at the displayed camera";
    // The alarm is still ringing here: only the view has changed, so coming back to "2-A" has to
    // show the control again.
    cameras->OpenCamera("1-A");
    EXPECT_FALSE(Shown("AlarmOffButton"));
    cameras->OpenCamera("2-A");
    EXPECT_TRUE(Shown("AlarmOffButton"));
    alarm->OffAlarm();
    EXPECT_FALSE(Shown("AlarmOffButton"));
    // Opening the camera again must not bring back the control from the alarm that has ended.
    cameras->OpenCamera("2-A");
    EXPECT_FALSE(Shown("AlarmOffButton"));
}

TEST_F(NightCameras, BrokenBodiesLieOnTheirCamerasWhileTheGhostsWalk) {
    Parameters::CurrentNight = 7;
    LoadMonitor();
    Open();
    // Each broken body has a fixed camera: Ronald's "2-A", Bert's "2-B", Garry's "4-C" and Polly's
    // "1-B". Ronald himself is not drawn beside his.
    cameras->OpenCamera("2-A");
    EXPECT_TRUE(Shown("BrokenRonaldImage"));
    EXPECT_FALSE(Shown("RonaldImage"));
    cameras->OpenCamera("2-B");
    EXPECT_TRUE(Shown("BrokenBertImage"));
    cameras->OpenCamera("4-C");
    EXPECT_TRUE(Shown("BrokenGarryImage"));
    cameras->OpenCamera("1-B");
    // Polly and her broken body share this camera, so one image must not replace the other.
    EXPECT_TRUE(Shown("PollyImage"));
    EXPECT_TRUE(Shown("BrokenPollyImage"));
    // The body seen on "2-A" must be hidden again once another camera is open.
    EXPECT_FALSE(Shown("BrokenRonaldImage"));
}

}  // namespace
