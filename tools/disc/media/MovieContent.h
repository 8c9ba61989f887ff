// Movie sources in a content folder: in "movies", a ".synth" file whose text
// is "logo" becomes the demo logo movie (drawn pictures and a chime). The
// resource takes the file's name without that extension.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <filesystem>
#include <string>

namespace tavsdisc
{

// Makes the movie and sets `name` when the file is a movie source of the
// folder; leaves both as they are for any other file. False, with the reason
// in `error`, only for a bad source.
bool CompileMovieContent(const std::string& folder, const std::filesystem::path& file, Bytes& payload,
                         std::string& name, std::string& error);

} // namespace tavsdisc
