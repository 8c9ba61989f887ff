/*
 * Keeps one process-wide factory pointer and makes in-game arbiters through it, giving null while
 * none is installed.
 */
#include "ui/core/screens/InGameTarget.h"

UI::LiveModeView::~LiveModeView() = default;

InGameTarget::~InGameTarget() = default;

namespace
{
InGameTargetFactory s_factory = nullptr;
}

void SetInGameTargetFactory(InGameTargetFactory factory)
{
    s_factory = factory;
}

std::unique_ptr<InGameTarget> MakeInGameTarget()
{
    return s_factory ? s_factory() : nullptr;
}
