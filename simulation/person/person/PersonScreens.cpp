/*
 * Keeps two global pointers, the in-game screens and the source of queue icons. Both are stored as
 * given and never deleted here, so whoever installs a screen must clear it before destroying it.
 */
#include "simulation/person/person/PersonScreens.h"

#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"

UI::UpperLeftView::~UpperLeftView() = default;

InGameActionScreens::~InGameActionScreens() = default;

namespace
{
InGameActionScreens* s_inGame = nullptr;
}

InGameActionScreens* GetInGameActionScreens()
{
    return s_inGame;
}

void SetInGameActionScreens(InGameActionScreens* target)
{
    s_inGame = target;
}

namespace
{
QueueIconSource s_queueIcons = nullptr;
}

void SetQueueIconSource(QueueIconSource source)
{
    s_queueIcons = source;
}

unsigned int GetQueueEntryIcon(const Interaction* interaction, ERShader** shader)
{
    // An installed source answers alone, even for a null interaction; without one, the caller's
    // shader is cleared before any return.
    if (s_queueIcons)
        return s_queueIcons(interaction, shader);
    if (shader)
        *shader = nullptr;
    if (!interaction)
        return 0;
    if (interaction->ShouldUseCustomQueueIcon())
        return interaction->GetCustomQueueIcon();
    const cXObject* icon = interaction->GetIconObject();
    return icon ? icon->GetGUID() : 0;
}
