#pragma once
// The static state every night starts from afresh: the player out of the closet, the camera monitor on
// "1-A", no alarm ringing. The night scene's builder calls it first, before any of the night's
// components exist, so none of them can read what the last night left.
//
// Not reset here, because each night's set-up assigns it: the walkers' rooms and ghost flags (a
// walker left out of a Custom Nightmare keeps the last night's flags), Polly's ghost flag, the time
// scale (the pause controller).
void ResetNightState();
