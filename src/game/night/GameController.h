#pragma once
// The night scene's controller: it starts the clock and the enemies, shows the time, and ends the
// night, won when the clock reaches 06:00 AM, lost when an enemy's attack reaches the player.
//
//   night.Lose("Bert");   // an attack, reported through NightReport; true when the player was hiding
//
// It hosts the routines of the clock and of the walking enemies, so stopping its routines freezes the
// night. The win and loss sequences run on its EndOfNight companion, so that stopping the night's
// routines never cuts a sequence short.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoClip.h"
#include "game/enemies/EnemiesController.h"
#include "game/enemies/NightReport.h"
#include "game/night/Clock.h"

class CamerasController;
class Closet;
class PollyVisualizationController;
class Share;

// The host of the end-of-night sequences, on the controller's own object.
class EndOfNight : public engine::Component {};

class GameController : public engine::Component, public NightReport {
  public:
    // The controller of the night being shown; none outside the night scene.
    static inline GameController* instance = nullptr;

    // Wired by the scene.
    engine::Text* TimeText = nullptr;
    PollyVisualizationController* pollyVisualizationController = nullptr;
    CamerasController* camerasController = nullptr;  // its object is the camera panel
    Closet* closet = nullptr;
    engine::GameObject* WinScreen = nullptr;
    engine::GameObject* LoseScreen = nullptr;
    // The story videos after nights 3 to 7.
    engine::VideoClipRef BertKillVideo;
    engine::VideoClipRef RonaldKillVideo;
    engine::VideoClipRef GarryKillVideo;
    engine::VideoClipRef PollyKillVideo;
    engine::VideoClipRef FinalVideo;
    Share* share = nullptr;
    engine::GameObject* EndlessNightmareResultScreen = nullptr;
    engine::Text* EndlessNightmareResultText = nullptr;
    engine::Text* MinutesTextEndlessNightmare = nullptr;
    engine::Text* SecondsTextEndlessNightmare = nullptr;
    engine::Button* ShareButton = nullptr;  // on the result screen: ShareEndlessNightmareResult

    // Ends the night as a loss if it is still on. Returns true only when the loss was accepted while
    // the player hid in the closet (the attacker then shows itself half a second later). An attack
    // after the night has ended is refused: false, and the night's routines stop.
    bool Lose(std::string_view enemy) override;

    // The share button of the endless result screen: the time survived, as of now, as a message.
    void ShareEndlessNightmareResult();

    bool isGameActive() const { return isGameActive_; }
    // Whether an attack by `enemy` is seen and heard (its jumpscare, its sting, Polly's run): while the
    // night goes on, and once it has ended only the attack that ended it. A refused attack during an
    // end of night adds nothing: the accepted attacker's jumpscare keeps its look, no second sting
    // sounds, and nothing plays under the "6 AM" screen.
    bool ShowsAttackOf(std::string_view enemy) const { return isGameActive_ || lostTo_ == enemy; }
    // The enemy whose attack ended the night; empty while it goes on or when it was won.
    const std::string& lostTo() const { return lostTo_; }
    const Clock& clock() const { return *clock_; }
    EnemiesController& enemiesController() const { return *enemiesController_; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void UpdateTimeText(int minutes);
    void OnWin();
    engine::Routine Win();
    engine::Routine LoseSequence(bool delay);
    void SwitchCamerasOff();
    // Hands the clip to the video scene, which returns to the main menu at its end.
    static void runVideo(engine::VideoClipRef clip);
    static void onVideoEnd();
    void SetEndlessScreenResult(int gameTime);
    static void Show(engine::GameObject* screen);

    std::unique_ptr<Clock> clock_;
    std::unique_ptr<EnemiesController> enemiesController_;
    EndOfNight* endOfNight_ = nullptr;
    bool isGameActive_ = false;
    std::string lostTo_;
};

// "00:01 AM" … "06:00 AM"; the first hour is 00 and the suffix always " AM".
std::string FormatNightTime(int minutes);

// The Endless Nightmare's result: one clock tick counts as one second.
struct EndlessResult {
    std::string minutes;  // at least two digits: "05", "123"
    std::string seconds;  // two digits
    std::string time;     // minutes:seconds
};
EndlessResult FormatEndlessResult(int gameTime);
