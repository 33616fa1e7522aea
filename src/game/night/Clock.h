#pragma once
// The night's clock: one tick per in-game minute at the selected difficulty's pace, and the end of the
// night after 360 ticks (never in the Endless Nightmare, where the count is the player's result).
//
//   Clock clock(host, [](int minutes) { ... }, [] { ... });   // starts at once, on host's routines
//   clock.seconds();                                         // ticks so far
//
// Stopping the host's routines stops the clock; it has no stop of its own. Difficulty and night are
// read once, here.
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class Clock {
  public:
    static constexpr int NightLength = 360;

    Clock(engine::Component& host, std::function<void(int)> onTick, std::function<void()> onTimeOut);
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // The tick count: in-game minutes, despite the name.
    int seconds() const { return seconds_; }
    int maxTime() const { return maxTime_; }
    // The tick length in seconds of game time; none for a difficulty outside the table.
    std::optional<float> tickLength() const {
        return SecondTime ? std::optional<float>(SecondTime->seconds) : std::nullopt;
    }

  private:
    void setSecondTime();
    engine::Routine Tick();

    std::function<void(int)> _onTick;
    std::function<void()> _onTimeOut;
    int seconds_ = 0;
    // One prepared wait for the whole night; with none the clock ticks once per frame.
    std::optional<engine::Wait> SecondTime;
    int maxTime_ = NightLength;
};
