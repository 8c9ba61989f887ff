/*
 * Fills the shell's constant tables during static initialisation, turning resource names into ids.
 * Static initialisers in other source files cannot rely on these values, because the order between
 * files is not fixed.
 */
#include "game/globals/ShellTables.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"

#include <array>

namespace
{

std::array<unsigned int, kLoadingShaderCount> LoadingShaderIds()
{
    std::array<unsigned int, kLoadingShaderCount> ids{};
    for (int n = 1; n <= kLoadingShaderCount; ++n)
    {
        char name[32];
        // For n = 10 this gives "Load_Screen001010", stored at index 9; the longest name has 17
        // characters.
        Snprintf(name, sizeof(name), "Load_Screen%04d%d", n, n);
        ids[static_cast<std::size_t>(n - 1)] = EResourceManager::CalcId(name, true);
    }
    return ids;
}

} // namespace

const std::array<unsigned int, kLoadingShaderCount> g_loadingShaderIds = LoadingShaderIds();

const unsigned int g_levelShaders[kLevelShaderCount] = {
    EResourceManager::CalcId("CEILING", true),
    EResourceManager::CalcId("NPC_BIGTHUMB_GENERIC", true),
};

const EVec4 s_press_start_color(0.47f, 0.78431f, 0.35f, 1.0f);
const EVec2 s_press_start_position(0.5f, 0.76f);

const unsigned int qlm7_animated_main_menu_id = EResourceManager::CalcId("qlm7_animated_main_menu", true);
