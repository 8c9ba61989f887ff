// The whole host layer at once: every console library's host state back to
// how a fresh process finds it, for a program (or a test) that starts the
// engine again in the same process.
#pragma once

// Disc and flash folders, host threads already running (alarms, the drive,
// retraces) and the arenas stay: they belong to the process, not to a run.
void PlatformHostReset();
