#pragma once
// The game's usage events, each with a fixed name and fixed properties, sent fire and forget:
//
//   Analytic::Win(clock.seconds() / 60);                  // "Win" {night, difficult, time}
//   Analytic::Attack("Bert", minutes, closetClosed);       // "Attack" {enemy, night, time, difficult, Closet
//   Closed}
//
// Night and difficulty are read from Parameters at the moment of the call.
#include <string>

class Analytic {
  public:
    Analytic() = delete;

    static void Language(const std::string& localizationLanguage);
    static void MainMenuOpen();
    static void Rate(int stars, bool sent);
    static void Attack(const std::string& enemy, int time, bool closetClosed);
    static void Win(int time);
    static void EndlessNight(int hour);
    static void MerchClick(const std::string& image);
    static void MiniGameStarted(int game);
    static void MiniGameCompleted(int game);
};
