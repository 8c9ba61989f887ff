// The whole host layer at once: every console library's host state back to
// how a fresh process finds it, for a program (or a test) that starts the
// engine again in the same process.
#pragma once

// Disc and flash folders, host threads already running (alarms, the drive,
// retraces) and the arenas stay: they belong to the process, not to a run.
void PlatformHostReset();
// The same for the game started again inside the process (OSRestart), but
// what the host was started with stays: the scripted input where it has got
// to, the sound output, the video with its sink, frame count and frame
// clock, the console's exit and restart handlers, and the graphics
// processor with its callbacks (the renderer lives as long as the process
// and hands its frames to the video through them).
void PlatformHostRestart();
