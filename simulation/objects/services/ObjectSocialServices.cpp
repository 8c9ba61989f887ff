#include "simulation/objects/services/ObjectSocialServices.h"

namespace Simulation::Socializing
{

namespace
{
SocialManagerData gGameSocialData;
SocialManagerData* gpSocialData = &gGameSocialData;
} // namespace

SocialManagerData* GetSocialManagerData()
{
    return gpSocialData;
}

void SetSocialManagerData(SocialManagerData* data)
{
    gpSocialData = data ? data : &gGameSocialData;
}

const SocialActionData* ActionQuickData::GetSocialAction(int action)
{
    const SocialManagerData* data = GetSocialManagerData();
    const auto found = data->actions.find(action);
    return found == data->actions.end() ? nullptr : &found->second;
}

Conversation::~Conversation() = default;

} // namespace Simulation::Socializing

ObjectWishEvents::~ObjectWishEvents() = default;

namespace
{
ObjectWishEvents gNoWishEvents;
ObjectWishEvents* gWishEvents = &gNoWishEvents;
} // namespace

ObjectWishEvents& GetObjectWishEvents()
{
    return *gWishEvents;
}

void SetObjectWishEvents(ObjectWishEvents* events)
{
    gWishEvents = events ? events : &gNoWishEvents;
}

namespace
{
ObjectSocialServices gDefaultSocialServices;
ObjectSocialServices* gpSocialServices = &gDefaultSocialServices;
} // namespace

ObjectSocialServices::~ObjectSocialServices() = default;

ObjectSocialServices& GetObjectSocialServices()
{
    return *gpSocialServices;
}

void SetObjectSocialServices(ObjectSocialServices* services)
{
    gpSocialServices = services ? services : &gDefaultSocialServices;
}
