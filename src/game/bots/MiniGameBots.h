#pragma once
// Bots for the mini-games, played through the same input a player gives (see Bots.h).
//
//   catcher          holds the half of the screen towards the good item that lands next, and steps
//                    away from the rusty gears
//   puzzler          taps every tile that does not stand upright, waiting while it turns
//   barkeep          walks to the customers in the order they came and serves each what it wants;
//                    then walks out through the exit: a perfect game, both videos
//   barkeep-sloppy   the same, but hands over the wrong product now and then: only the first video
#include <functional>
#include <string>
#include <vector>

// nullptr for a name that is none of these.
std::function<void()> MakeMiniGameBot(const std::string& name);
const std::vector<std::string>& MiniGameBotNames();
