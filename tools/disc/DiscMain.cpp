// tavs-disc: compiles a content folder into a disc folder.
#include "tools/disc/DiscWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

const char* const kUsage = "usage: tavs-disc [--index1 FOLDER]... CONTENT_DIR DISC_DIR\n"
                           "  --index1 FOLDER   list FOLDER in DATA/INDEX1.IND instead of DATA/INDEX.IND\n";

} // namespace

int main(int argc, char** argv)
{
    tavsdisc::Disc disc;
    std::string content;
    std::string output;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--index1") == 0 && i + 1 < argc)
            disc.secondIndexFolders.emplace_back(argv[++i]);
        else if (std::strcmp(argv[i], "--help") == 0)
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        else if (argv[i][0] == '-')
        {
            std::fprintf(stderr, "tavs-disc: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
        else if (content.empty())
            content = argv[i];
        else if (output.empty())
            output = argv[i];
        else
        {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (content.empty() || output.empty())
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    if (!tavsdisc::ReadContent(content, disc, error) || !tavsdisc::WriteDisc(disc, output, error))
    {
        std::fprintf(stderr, "tavs-disc: %s\n", error.c_str());
        return 1;
    }
    std::size_t resources = 0;
    for (const tavsdisc::Folder& folder : disc.folders)
        resources += folder.resources.size();
    std::printf("tavs-disc: %zu resources in %zu folders written to %s\n", resources, disc.folders.size(),
                output.c_str());
    return 0;
}
