#include "simulation/person/person/PersonScreens.h"

#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"

#include <string>

namespace UI
{

UpperLeftTarget::~UpperLeftTarget() = default;

void UpperLeftTarget::ActionStart(unsigned int icon, bool slidingBar, bool iconProgress)
{
    log.Note("ActionStart " + std::to_string(icon) + (slidingBar ? " bar" : "") + (iconProgress ? " progress" : ""));
}

void UpperLeftTarget::ActionEnd()
{
    log.Note("ActionEnd");
}

void UpperLeftTarget::ShowRelation(bool show, Neighbor*, bool)
{
    log.Note(show ? "ShowRelation on" : "ShowRelation off");
}

void UpperLeftTarget::NotifyRelationChanged()
{
    log.Note("NotifyRelationChanged");
}

void UpperLeftTarget::ShowActionProgressBar(bool show)
{
    log.Note(show ? "ShowActionProgressBar on" : "ShowActionProgressBar off");
}

void UpperLeftTarget::NotifyTavDeletion(cXObject*)
{
    log.Note("NotifyTavDeletion");
}

} // namespace UI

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
