#pragma once
// Many headless nights in one process, so that a balance report spends its time in the nights and
// not in starting the program. The runs file has one night a line ('#' starts a comment):
//
//   tag=n3-Hard night=3 difficulty=Hard seed=12 bot=player [settings=FILE] [trace=FILE]
//
// Each night is played exactly as
//   brindlecote --headless --scene Game --night 3 --difficulty Hard --seed 12 --bot player
//               --seconds 600 --stop-at-night-end --data-dir FRESH [--trace FILE]
// where FRESH is an empty data folder holding a copy of FILE as settings.json, and writes the same
// trace. For each night one CSV line goes to standard output, in the order of the file:
//
//   tag,night,difficulty,seed,bot,result,cause,time,minute
//
// (result: win, lose, survived or unfinished; cause: the enemy of a loss; time: game seconds into the
// night; minute: the night's clock). A bad line stops before any night is played: "FILE:LINE: message"
// on standard error and status 2. `scratch` is the folder the nights' data folders are made in.
// Each night runs in an engine of its own, as a fresh program does; `start` is what the program
// does first in it (registering its scenes).
#include <filesystem>
#include <functional>
#include <string>

constexpr double kBatchNightSeconds = 600;

int RunBatch(const std::string& runsFile, const std::filesystem::path& scratch,
             const std::function<void()>& start);
