// The variables behind the game's debug options, where the game-wide globals
// keep them: one a row of the option table, each with its default. Only the
// options something reads are here yet; the table that names them, writes
// them out and edits them from the debug menu comes with the game shell.
// Whatever reads one reads it each time it needs it, so a change takes hold
// at once.
#pragma once

struct GameDebugOptions
{
    // "streaming_radius": the world streaming's radius, in tiles, of a thing
    // without a radius of its own, before the memory factor scales it.
    float streamingRadius = 64.0f;
    // "dont_check_savegame_version": an options block written by another
    // build is read all the same.
    bool dontCheckSavegameVersion = false;
};

GameDebugOptions& GetGameDebugOptions();
