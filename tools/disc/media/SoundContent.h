// Sound sources in a content folder: in "samples" and "audiostreams", a
// ".wav" file is encoded to the sound format and a ".synth" file (whose text
// names one of the synthesised sounds) is synthesised and encoded. The
// resource takes the file's name without that extension; a name ending in
// ".loop" marks a looping sample and loses that ending too.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <filesystem>
#include <string>

namespace tavsdisc
{

// Encodes `payload` and sets `name` when the file is a sound source of the
// folder; leaves both as they are for any other file. False, with the reason
// in `error`, only for a bad source.
bool CompileSoundContent(const std::string& folder, const std::filesystem::path& file, Bytes& payload,
                         std::string& name, std::string& error);

} // namespace tavsdisc
