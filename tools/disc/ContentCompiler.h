// The text sources of the content folder that compile into resource formats:
// a mesh description into a model, a font description into a font, a
// skeleton description into a character. Any other file is stored as its
// bytes stand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavsdisc
{

using Bytes = std::vector<std::uint8_t>;

enum class CompileResult
{
    kNotSource,
    kCompiled,
    kFailed,
};

// For a source (by folder and extension: models/*.model, fonts/*.font,
// characters/*.skeleton), the resource's name (the file name without its
// extension) and its whole data, header included.
CompileResult CompileContentFile(const std::string& folder, const std::filesystem::path& file, const Bytes& bytes,
                                 std::string& resourceName, Bytes& data, std::string& error);

} // namespace tavsdisc
