/*
 * Draws a notice's picture as a quad and hands out one shared services object, which keeps the
 * default font between calls.
 */
#include "game/standins/PaneStandIns.h"

#include "game/states/FlowSteps.h"

namespace GameStandIns
{

void NoticePaneStandIn::Draw(ERC* rc)
{
    // Shader id 0 counts as no picture.
    if (!mDrawEnabled || mBackground == 0)
        return;
    FlowSteps::Services().DrawQuad(rc, mBackground, EVec2(0.0f, 0.0f), EVec2(1.0f, 1.0f),
                                   EVec4(1.0f, 1.0f, 1.0f, mAlpha));
}

PaneServices& GetPaneServicesStandIn()
{
    static PaneServicesStandIn services;
    return services;
}

} // namespace GameStandIns
