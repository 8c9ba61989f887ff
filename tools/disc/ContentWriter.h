// Content sources that are compiled rather than copied: PNG images in
// "textures", animation sources (".anim", AnimWriter.h) in "animations",
// readable shaders (".shader") and picture sheets (".icons",
// IconSheetWriter.h) in "shaders", UI movie manifests
// (".flash") in "flashes", table sources (".json", QuickdataCompiler.h) in
// "quickdatas" and "binaries", and mesh (".model"), skeleton (".skeleton")
// and font (".font") descriptions in "models", "characters" and "fonts",
// object sources (".odf.json", ObjectDbCompiler.h) in "binaries" and tree
// texts (".trees", TreeAssembler.h) in "orviktreesets". A compiled resource is named by its
// file name without the source extension. A language's texts (".loc",
// LocStringsWriter.h) in "binaries" compile to its two resources. Level
// texts (".level", LevelCompiler.h) in "levels" compile to the level file.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavsdisc
{

// `handled` is false for a file that is stored as its bytes stand.
bool CompileContentFile(const std::string& folder, const std::filesystem::path& file, std::vector<Resource>& out,
                        bool& handled, std::string& error);

// A resource a source makes for another folder: an animation's notes go to
// "notetracks" under the animation's name.
struct CompanionResource
{
    std::string folder;
    Resource resource;
};

bool CompileContentFile(const std::string& folder, const std::filesystem::path& file, std::vector<Resource>& out,
                        bool& handled, std::vector<CompanionResource>& companions, std::string& error);

} // namespace tavsdisc
