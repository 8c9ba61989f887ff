#include "simulation/objects/services/ObjectSocialServices.h"

#include "engine/formats/ERQuickdata.h"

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
