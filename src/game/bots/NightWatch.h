#pragma once
// Watches a headless night for its end and tells how it went: the balance runs stop there.
//
//   NightWatch watch;
//   options.stopAfterFrame = [&] { return watch.Over(); };
//   ... watch.outcome().result  // "win", "lose", "survived" or "unfinished"
//
// A regular or Custom night ends when it is won or an attack is accepted. The Endless Nightmare
// cannot be won: it counts as "survived" once its clock has run as many minutes as a whole night.
#include <string>

struct NightOutcome {
    std::string result = "unfinished";
    std::string cause;  // the enemy, for a loss
    double time = 0;    // game seconds since the night scene was loaded
    int minute = 0;     // the night's clock: 0 to 360 in-game minutes
};

class NightWatch {
  public:
    static constexpr int kNightMinutes = 360;
    // Call after every frame; true from the frame the night ended on.
    bool Over();
    const NightOutcome& outcome() const { return outcome_; }

  private:
    bool started_ = false, over_ = false;
    NightOutcome outcome_;
};
