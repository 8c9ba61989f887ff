// tavs-chunk: makes and changes chunk files from the command line.
#include "tools/chunk/ChunkTool.h"
#include "tools/common/CommandLine.h"

#include <cstdio>

namespace
{

int Run(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out;
    std::string err;
    const int status = RunChunkTool(args, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    return tavscli::GuardedMain("tavs-chunk", Run, argc, argv);
}
