#pragma once
// How an enemy's attack reaches the night. The night's controller implements it and hands it to the
// enemies it makes (EnemiesController); an enemy without one (on its own in a test) ends nothing.
#include <string_view>

class NightReport {
  public:
    // The attack reached the player. True only when it ended the night while the player hid in the
    // closet (the attacker then shows itself half a second later).
    virtual bool Lose(std::string_view enemy) = 0;

  protected:
    ~NightReport() = default;
};
