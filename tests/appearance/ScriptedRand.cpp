#include "tests/appearance/ScriptedRand.h"

#include <dlfcn.h>

#include <utility>

namespace
{

std::vector<int> gScript;
std::size_t gNext = 0;
int gDrawn = 0;
bool gActive = false;

using RandFunction = int (*)();

RandFunction LibraryRand()
{
    static const RandFunction real = reinterpret_cast<RandFunction>(dlsym(RTLD_NEXT, "rand"));
    return real;
}

} // namespace

// Takes the place of the C library's rand() for the whole test program, and
// hands over to it when no script is running.
extern "C" int rand() noexcept
{
    if (gActive)
    {
        ++gDrawn;
        if (gNext < gScript.size())
            return gScript[gNext++];
    }
    return LibraryRand()();
}

namespace apptest
{

ScriptedRand::ScriptedRand(std::vector<int> values)
{
    gScript = std::move(values);
    gNext = 0;
    gDrawn = 0;
    gActive = true;
}

ScriptedRand::~ScriptedRand()
{
    gActive = false;
    gScript.clear();
    gNext = 0;
    gDrawn = 0;
}

int ScriptedRand::Drawn() const
{
    return gDrawn;
}

void ScriptedRand::ResetCount()
{
    gDrawn = 0;
}

std::size_t ScriptedRand::Left() const
{
    return gScript.size() - gNext;
}

} // namespace apptest
