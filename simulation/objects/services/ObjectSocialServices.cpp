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

Conversation::~Conversation() = default;

} // namespace Simulation::Socializing

const Wishes::Event* WishesDatabase::GetEvent(unsigned short id) const
{
    const auto found = mEvents.find(id);
    return found == mEvents.end() ? nullptr : &found->second;
}

bool WishesDatabase::LoadEvents(const EQTableSet* tables)
{
    const ERQCheckedTable<> table(tables ? tables->getTable(kTableName) : ERQTable<>(), kRowSize);
    if (!table)
        return false;
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const ERQRow row = table[i];
        AddEvent(Wishes::Event{row.U16(0), row.U8(2) != 0, row.U8(3) != 0});
    }
    return true;
}

WishesDatabase& GetWishesDatabase()
{
    static WishesDatabase database;
    return database;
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
