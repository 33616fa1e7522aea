#include "game/night/Clock.h"

#include <cstdint>

#include "game/profile/EndlessNightmare.h"
#include "game/profile/Parameters.h"

namespace {
// Seconds of game time per in-game minute, ExtraEasy to ExtraHard: easier nights pass faster.
constexpr float kTickLength[] = {0.9f, 0.95f, 1.0f, 1.1f, 1.2f};
}  // namespace

Clock::Clock(engine::Component& host, std::function<void(int)> onTick, std::function<void()> onTimeOut)
    : _onTick(std::move(onTick)), _onTimeOut(std::move(onTimeOut)) {
    setSecondTime();
    maxTime_ = Parameters::CurrentNight == kEndlessNightmareNight ? -1 : NightLength;
    host.StartCoroutine(Tick());
}

void Clock::setSecondTime() {
    const auto d = static_cast<std::uint32_t>(Parameters::SelectedDifficulty);
    if (d < std::size(kTickLength)) SecondTime = engine::Wait(kTickLength[d]);
}

engine::Routine Clock::Tick() {
    if (seconds_ == maxTime_) {
        if (_onTimeOut) _onTimeOut();
        co_return;
    }
    // Without a tick length, a wait of zero: the next frame. One await rather than an await in each
    // branch of an if, which crashes clang 14 splitting the routine for WebAssembly at -O2.
    const engine::Wait tick = SecondTime.value_or(engine::Wait(0));
    while (true) {
        co_await tick;
        ++seconds_;
        if (_onTick) _onTick(seconds_);
        if (seconds_ == maxTime_) {
            // The time-out may stop every routine of the host, this one included: return right after.
            if (_onTimeOut) _onTimeOut();
            co_return;
        }
    }
}
