// tavs-disc: compiles a content folder into a disc folder.
#include "tools/common/CommandLine.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/homemenu/HomeMenuWriter.h"
#include "tools/town/TownBuilder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{

const char* const kUsage = "usage: tavs-disc [--index1 FOLDER]... CONTENT_DIR DISC_DIR\n"
                           "  --index1 FOLDER   list FOLDER in DATA/INDEX1.IND instead of DATA/INDEX.IND\n";

// Returns 0 for success or help, 1 when the content or the writing fails, and 2 for a wrong
// command line. Arguments are taken from left to right, so a help option ends the run at once, but
// a mistake before it wins.
int Run(int argc, char** argv)
{
    tavsdisc::Disc disc;
    std::string content;
    std::string output;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--index1") == 0)
        {
            const char* folder = nullptr;
            std::string error;
            if (!tavscli::TakeValue(argc, argv, i, folder, error))
            {
                std::fprintf(stderr, "tavs-disc: %s\n%s", error.c_str(), kUsage);
                return 2;
            }
            // The option may be given several times. The names are only compared when WriteDisc
            // sorts folders into index files, so a name that matches no folder has no effect.
            disc.secondIndexFolders.emplace_back(folder);
        }
        else if (tavscli::IsHelp(argv[i]))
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
            std::fprintf(stderr, "tavs-disc: one CONTENT_DIR and one DISC_DIR, not also '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    // An empty argument leaves its slot empty and so counts as not given.
    if (content.empty() || output.empty())
    {
        std::fprintf(stderr, "tavs-disc: needs CONTENT_DIR and DISC_DIR\n%s", kUsage);
        return 2;
    }
    // A content folder with towns holds the default one: a disc without it
    // cannot start a game.
    const std::filesystem::path towns = std::filesystem::path(content) / tavsdisc::kTownFolder;
    const std::filesystem::path town = towns / "default.town";
    const bool hasTown = std::filesystem::exists(town);
    // Tested before anything is written, so a refused content folder leaves the output untouched.
    // With no towns folder at all the build goes on, without a neighbourhood.
    if (!hasTown && std::filesystem::exists(towns))
    {
        std::fprintf(stderr, "tavs-disc: %s has no default.town, so the disc would have no DEFAULT.NGH\n",
                     towns.c_str());
        return 1;
    }
    std::string error;
    // The order matters: ReadContent fills disc, WriteDisc makes the output folder and its DATA
    // folder, and the other two then write into that output. The first failure stops the chain
    // with its message in error; files written before it stay.
    if (!tavsdisc::ReadContent(content, disc, error) || !tavsdisc::WriteDisc(disc, output, error) ||
        !tavsdisc::WriteHomeMenu(output, error) || !tavsdisc::WriteSaveBanners(output, error))
    {
        std::fprintf(stderr, "tavs-disc: %s\n", error.c_str());
        return 1;
    }
    // The default neighbourhood, built by the game from the disc's own data.
    if (hasTown && !towntext::WriteDefaultNeighborhood(town.string(), output, error))
    {
        std::fprintf(stderr, "tavs-disc: %s\n", error.c_str());
        return 1;
    }
    // Counted from the finished disc, so companions and data sets are included.
    std::size_t resources = 0;
    for (const tavsdisc::Folder& folder : disc.folders)
        resources += folder.resources.size();
    std::printf("tavs-disc: %zu resources in %zu folders written to %s%s\n", resources, disc.folders.size(),
                output.c_str(), hasTown ? ", with the default neighbourhood" : " (no towns folder: no DEFAULT.NGH)");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return tavscli::GuardedMain("tavs-disc", Run, argc, argv);
}
