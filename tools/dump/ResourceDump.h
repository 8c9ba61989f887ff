// Printers of the resource formats that the engine reads into classes of
// their own: each file is read by the engine's own reader.
#pragma once

#include <cstddef>
#include <string>

class EFile;
struct EResourceFormat;

// The game loads some files of another kind as a default (an empty model, a
// one-pass shader); the dumper refuses them instead. True when the file at
// its position has a header of `format`; otherwise prints the reason on
// standard error. The file is left where it stood, without a reason.
bool HasHeaderOf(EFile& file, const EResourceFormat& format, const std::string& path, std::size_t offset,
                 const char* what);

// `length` 0 reads to the end of the file. Answers the exit code.
int DumpModel(const std::string& path, std::size_t offset, std::size_t length);
int DumpFont(const std::string& path, std::size_t offset, std::size_t length);
int DumpCharacter(const std::string& path, std::size_t offset, std::size_t length);

// An effect resource of any of the four kinds, told apart by its header (a
// file without one is a legacy particle description).
int DumpEffect(const std::string& path, std::size_t offset, std::size_t length);
