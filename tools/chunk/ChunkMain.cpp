// tavs-chunk: makes and changes chunk files from the command line.
#include "tools/chunk/ChunkTool.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out;
    std::string err;
    const int status = RunChunkTool(args, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}
