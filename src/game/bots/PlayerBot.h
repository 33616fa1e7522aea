#pragma once
// The `player` bot: plays a night the way a person does, not the way a program could.
//
//   options.beforeFrame = MakePlayerBot();
//
// It alternates a look at the cameras (1.5 to 4 s, each camera 1 to 2.5 s: 3-A three
// times in ten, 1-B one in seven, else any) with a
// glance at the office (0.8 to 1.5 s). It sees Bert at a door and Garry at the right door only while it
// looks at the office (or from the closet), Garry in 3-A only on that camera, and the music box's gauge
// only on 1-B; it hears every alarm but misses one ring in twenty. Whatever it notices, it acts on
// 0.4 to 1.0 s later, and each further tap of that action takes 0.25 to 0.5 s. It looks for a ringing
// alarm camera by camera, goes to check the music box every 15 to 35 s (forgetting one check in
// six) and winds it to full when it is below 60 %. Every choice draws on the run's random source.
#include <functional>

std::function<void()> MakePlayerBot();
