#pragma once
// What the enemies hear of the office, raised by its devices: the player in the closet, the call
// button, the alarm, the music box running out. The devices keep their own names for them
// (Closet::IsHiden, CallGarryButton::OnCallGarry, AlarmController::OnAlarmTurnOn and OnAlarmTurnOff,
// PollyMusicBox::OnMusicEnd); the enemies, a layer below the office, listen here.
#include "engine/core/Event.h"

struct OfficeSignals {
    static inline bool hidden = false;  // the player is in the closet
    static inline engine::Event<> CallGarry;
    static inline engine::Event<> AlarmTurnOn;
    static inline engine::Event<> AlarmTurnOff;
    static inline engine::Event<> MusicEnd;
};
