// Sound events as text, the files of a content folder's "sounds": one event
// a file, NAME.sound, which becomes the sound event NAME and, when it has a
// program, the sound-track program NAME.track. One field a line:
//   type N, args N, priority N, group N, volume N, chance N, loop N,
//   duck N (1: ducks lower effects, 2: lower music), noretrigger N,
//   superduck N, range MIN MAX   (the event's fields, at their defaults when absent)
//   list SAMPLE stream:STREAM ...   one hit list of patches: a sample's
//                                   name, or stream: and an audio stream's
//   program                       the rest of the file is the track program
//                                 (tools/disc/media/TrackAssembler.h)
// and "#" to the end of a line a comment.
#pragma once

#include "tools/disc/ContentWriter.h"
#include "tools/disc/media/SoundResourceWriter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavsdisc
{

constexpr const char* kSoundFolder = "sounds";

// False with the line and the reason in `error`. `program` is empty for an
// event without one (its track id stays 0).
bool CompileSoundEventText(const std::string& name, const std::string& text, SoundEventSource& event,
                           std::vector<std::uint32_t>& program, std::string& error);

// Every NAME.sound of the folder, as resources of soundevents and soundtrackdatas.
bool CompileSoundFolder(const std::filesystem::path& folder, std::vector<CompanionResource>& out, std::string& error);

} // namespace tavsdisc
