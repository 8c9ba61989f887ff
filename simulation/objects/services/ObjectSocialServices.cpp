/*
 * Keeps three independent slots through which the social action data, the wish events and the
 * social services are reached. The action source may be absent, so its lookup tests for null; the
 * other two fall back to built-in objects and can be dereferenced directly. No slot owns what is
 * installed, so an installed object must outlive its use.
 */
#include "simulation/objects/services/ObjectSocialServices.h"

#include "engine/formats/data/ERQuickdata.h"

namespace Simulation::Socializing
{

namespace
{
const SocialActionSource* gpActionSource = nullptr;
} // namespace

SocialActionSource::~SocialActionSource() = default;

void SetSocialActionSource(const SocialActionSource* source)
{
    gpActionSource = source;
}

bool FindSocialAction(int action, SocialActionView* out)
{
    return gpActionSource && gpActionSource->GetSocialAction(action, out);
}

ConversationView::~ConversationView() = default;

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
    // A reference fetched earlier still names the previous object after a switch.
    gpSocialServices = services ? services : &gDefaultSocialServices;
}
