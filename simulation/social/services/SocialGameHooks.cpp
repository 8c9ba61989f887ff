#include "simulation/social/services/SocialGameHooks.h"

#include "simulation/social/data/SocialManagerData.h"

namespace Simulation::Socializing
{

void* SocialGameHooks::CreateManager(GameManager which)
{
    if (which == GameManager::kSocialManagerData)
        return new SocialManagerData;
    return nullptr;
}

void SocialGameHooks::DestroyManager(GameManager which, void* manager)
{
    if (which == GameManager::kSocialManagerData)
        delete static_cast<SocialManagerData*>(manager);
}

bool SocialActionRows::GetSocialAction(int action, SocialActionView* out) const
{
    const SocialManagerData* data = mpData ? mpData : ::GetSocialManagerData();
    const SocialActionDataRow* row =
        data ? data->GetActionQuickData().GetSocialAction(static_cast<Action::Names>(action)) : nullptr;
    if (!row)
        return false;
    out->balloon = row->Balloon();
    out->leaveAfter = row->LeaveAfter();
    return true;
}

void InstallSocialServices()
{
    static SocialGameHooks s_hooks;
    static SocialActionRows s_rows;
    SetGameHooks(GameSubsystem::kSocial, &s_hooks);
    SetSocialActionSource(&s_rows);
}

} // namespace Simulation::Socializing
