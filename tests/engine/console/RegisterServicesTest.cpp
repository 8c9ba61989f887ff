/*
 * Checks what ENgcEngine::RegisterServices leaves in the engine's global state: the start and
 * shutdown lists of resource managers and the entries of _consoleServices. The lists are reduced
 * to their folder names, so that one comparison covers membership, order and length together.
 * Registration has to come before the lists are read.
 */
#include "engine/console/ENgcEngine.h"
#include "engine/console/audio/ENgcAudioSampleManager.h"
#include "engine/core/EConsoleServices.h"
#include "engine/resource/EResourceTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Copies the first count folder names into strings, so that EXPECT_EQ compares text and not
// pointers and prints both lists when they differ. A count of 0 gives an empty list; managers must
// point to at least count entries.
std::vector<std::string> Folders(const EResourceManagerStart* managers, int count)
{
    std::vector<std::string> folders;
    for (int i = 0; i < count; ++i)
        folders.emplace_back(managers[i].folder);
    return folders;
}

// The console's sample manager takes its place among the engine's managers,
// both ways, and registering twice (a second engine) adds nothing.
TEST(RegisterServices, PutsTheSamplesInTheEnginesStartAndShutdownOrders)
{
    ENgcEngine::RegisterServices();
    ENgcEngine::RegisterServices();
    int count = 0;
    // The call fills count, which Folders then uses as its bound; the call for the shutdown list
    // overwrites it in the same way.
    const EResourceManagerStart* start = GetEngineResourceManagers(count);
    // 22 folders, with "samples" at index 4, between "models" and "characters". A manager
    // registered twice would lengthen the list and fail here, as would a change of place.
    EXPECT_EQ(Folders(start, count), (std::vector<std::string>{"shaders",         "textures",
                                                               "animations",      "models",
                                                               "samples",         "characters",
                                                               "datasets",        "quickdatas",
                                                               "flashes",         "effectsAttachments",
                                                               "effectsEmitters", "effectsSequencers",
                                                               "fonts",           "orviktreesets",
                                                               "audiostreams",    "movies",
                                                               "binaries",        "socialanimationsets",
                                                               "ambientscores",   "soundtrackdatas",
                                                               "soundevents",     "notetracks"}));
    // The name alone would not show which object stands behind it, so the entry at index 4 is also
    // compared by address.
    EXPECT_EQ(start[4].manager, &_ngcAudioSampleMan);
    const EResourceManagerStart* shutdown = GetEngineResourceManagersShutdownOrder(count);
    // The same 22 folders, but not the start order reversed: "samples" is at index 2 here, and
    // "shaders", first to start, comes twelfth. A new manager therefore needs its place chosen in
    // each list separately.
    EXPECT_EQ(Folders(shutdown, count), (std::vector<std::string>{"flashes",
                                                                  "datasets",
                                                                  "samples",
                                                                  "audiostreams",
                                                                  "quickdatas",
                                                                  "binaries",
                                                                  "movies",
                                                                  "animations",
                                                                  "characters",
                                                                  "models",
                                                                  "fonts",
                                                                  "shaders",
                                                                  "textures",
                                                                  "ambientscores",
                                                                  "socialanimationsets",
                                                                  "soundtrackdatas",
                                                                  "soundevents",
                                                                  "notetracks",
                                                                  "effectsAttachments",
                                                                  "effectsEmitters",
                                                                  "effectsSequencers",
                                                                  "orviktreesets"}));
    EXPECT_EQ(_consoleServices.samples, _pAudiosampleman);
    EXPECT_NE(_consoleServices.driveStatus, nullptr);
    EXPECT_NE(_consoleServices.allocMovie, nullptr);
}

} // namespace
