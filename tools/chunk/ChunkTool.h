// The chunk-file tool: creates chunk files, lists them, adds, replaces and
// removes resources, and compacts them, with the program's own chunk-file
// code. A file is reached through the engine's file layer with its folder as
// the root, so the tool touches nothing outside that folder.
#pragma once

#include <string>
#include <vector>

// One command (the arguments after the program name). Output goes to out,
// complaints to err; answers the exit status: 0 done, 1 failed, 2 usage.
int RunChunkTool(const std::vector<std::string>& args, std::string& out, std::string& err);
