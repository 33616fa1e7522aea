#pragma once
// The name of a night on screen, in the player's language: "Night 3", or the name of the Endless or
// the Custom Nightmare.
//
//   Label(scene, "NightText", &hud, NightName(Parameters::CurrentNight), ...);
#include <string>

std::string NightName(int night);
