#pragma once
// The name an enemy goes by on screen, in the player's language ("Garry", "Гарри"), from the string
// table "Enemies". The enemies' own names ("Garry") stay what events, traces and stored settings use.
//
//   caption = FormatText(caughtBy, {EnemyName(game->lostTo())});
#include <string>
#include <string_view>

std::string EnemyName(std::string_view enemy);
