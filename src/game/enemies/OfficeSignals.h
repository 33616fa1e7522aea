#pragma once
// What the enemies hear of the office, raised by its devices: the player in the closet, the call
// button, the alarm, the music box running out. The devices keep their own names for them
// (Closet::IsHiden, CallGarryButton::OnCallGarry, AlarmController::OnAlarmTurnOn and OnAlarmTurnOff,
// PollyMusicBox::OnMusicEnd); the enemies, a layer below the office, listen here.
//
// They belong to the night's scene (engine::SceneState): each night starts with the player out of the
// closet and with no one listening from the night before.
#include "engine/core/Event.h"
#include "engine/core/SceneManager.h"

struct OfficeSignals {
    static bool& hidden() { return S().hidden; }  // the player is in the closet
    // Raised by the closet after hidden() changes.
    static engine::Event<>& HiddenChanged() { return S().hiddenChanged; }
    static engine::Event<>& CallGarry() { return S().callGarry; }
    static engine::Event<>& AlarmTurnOn() { return S().alarmTurnOn; }
    static engine::Event<>& AlarmTurnOff() { return S().alarmTurnOff; }
    static engine::Event<>& MusicEnd() { return S().musicEnd; }

  private:
    struct Night {
        bool hidden = false;
        engine::Event<> hiddenChanged, callGarry, alarmTurnOn, alarmTurnOff, musicEnd;
    };
    static Night& S() { return engine::SceneState<Night>(); }
};
