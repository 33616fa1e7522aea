#pragma once
// Bots for the headless runner: players that act through the controls a player taps, fed to the
// engine's input before every frame.
//
//   options.beforeFrame = MakeBot("keeper");     // nullptr for an unknown name
//
//   idle     does nothing
//   keeper   checks the cameras in turn, switches the alarm off, winds the music box when its gauge
//            is below a half, calls Garry back from "OfficeRight" and "3-A", hides while Bert stands
//            at a door. Its reaction times and camera order draw on the run's seed.
//   player   plays at a person's pace and with a person's lapses (PlayerBot.h)
//   and the mini-games' bots (MiniGameBots.h): catcher, puzzler, barkeep, barkeep-sloppy
#include <functional>
#include <string>
#include <vector>

std::function<void()> MakeBot(const std::string& name);
// The names MakeBot knows, for messages.
const std::vector<std::string>& BotNames();
