// What the engine asks of the console it runs on. The console back end fills
// these in when its engine is built, so that the core never names a console
// class. Left empty, as for a bare engine in a test, the engine runs as on a
// console with no controllers and no hard disc copy, whose drive is idle.
#pragma once

#include <cstdint>

class EMovie;
class EResourceManager;

struct EConsoleServices
{
    // The drive status as the game must see it, and whether a reset is under way.
    std::int32_t (*driveStatus)() = nullptr;
    bool (*isResetting)() = nullptr;

    // The controllers: started with the engine (false stops the start), read
    // once a frame, stopped with the engine's threads.
    bool (*initControllers)() = nullptr;
    void (*updateControllers)() = nullptr;
    void (*stopControllers)() = nullptr;

    // Whether the hard disc holds a current copy of the archive at `path`.
    bool (*archiveOnHardDisk)(const char* path) = nullptr;

    // The movie player of the console, for a renderer without its own.
    EMovie* (*allocMovie)() = nullptr;
    void (*freeMovie)(EMovie* movie) = nullptr;

    // The manager of the sound samples the sound events hold.
    EResourceManager* samples = nullptr;
};

extern EConsoleServices _consoleServices;
