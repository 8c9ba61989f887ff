// Printers of the resource formats that the engine reads into classes of
// their own: each file is read by the engine's own reader.
#pragma once

#include <cstddef>
#include <string>

// `length` 0 reads to the end of the file. Answers the exit code.
int DumpModel(const std::string& path, std::size_t offset, std::size_t length);
int DumpFont(const std::string& path, std::size_t offset, std::size_t length);
int DumpCharacter(const std::string& path, std::size_t offset, std::size_t length);
