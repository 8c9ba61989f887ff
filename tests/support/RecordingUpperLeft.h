// An upper-left panel that only notes what the action queue and the social
// code tell it, for the person tests that run without any screen.
#pragma once

#include "simulation/person/person/PersonScreens.h"
#include "simulation/person/services/PersonServices.h"

#include <string>

class RecordingUpperLeft : public UI::UpperLeftView
{
public:
    void ActionStart(unsigned int icon, bool slidingBar, bool iconProgress) override
    {
        log.Note("ActionStart " + std::to_string(icon) + (slidingBar ? " bar" : "") +
                 (iconProgress ? " progress" : ""));
    }
    void ActionEnd() override { log.Note("ActionEnd"); }
    void ShowRelation(bool show, Neighbor*, bool) override { log.Note(show ? "ShowRelation on" : "ShowRelation off"); }
    void NotifyRelationChanged() override { log.Note("NotifyRelationChanged"); }
    void ShowActionProgressBar(bool show) override
    {
        log.Note(show ? "ShowActionProgressBar on" : "ShowActionProgressBar off");
    }
    void SetActionShaderId(unsigned int shader) override { log.Note("SetActionShaderId " + std::to_string(shader)); }
    void NotifyTavDeletion(cXObject*) override { log.Note("NotifyTavDeletion"); }

    CallLog log;
};
