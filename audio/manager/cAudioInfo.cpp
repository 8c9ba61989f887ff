/*
 * Reads the simulator and the object table for the sound scripts. GetObjectData has two sources:
 * the edited person while the game flow is in an editing state, otherwise the live person with the
 * id.
 */
#include "audio/manager/cAudioInfo.h"

#include "audio/manager/AudioGameServices.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/record/Neighbor.h"

namespace
{
// The create-a-family and create-a-person states of the game flow.
bool EditingAPerson(int flowState)
{
    return flowState == 6 || flowState == 8;
}

constexpr unsigned int kFemaleGender = 0x2000;
} // namespace

int cAudioInfo::GetSimSpeed()
{
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetSpeed() : 0;
}

bool cAudioInfo::GetObjectPosition(int id, cAudioWorldCoord& coord)
{
    const cXObject* object = cXObject::GetObjectFromID(static_cast<short>(id));
    if (!object)
        return false;
    // The grid's axes cross the world's: the second grid coordinate is x.
    const EVec3 world = object->GetLocationVecWorldOrder();
    coord = cAudioWorldCoord{world.x, world.y, world.z};
    return true;
}

int cAudioInfo::GetObjectData(int id, int field)
{
    AudioGameServices& game = GetAudioGameServices();
    // While a person is being edited the id is not looked at, and fields other than kFemale read
    // 0.
    if (EditingAPerson(game.GetFlowState()))
        return field == kFemale && game.GetEditedPersonGender() == kFemaleGender ? 1 : 0;
    cXObject* object = cXObject::GetObjectFromID(static_cast<short>(id));
    if (!object || !object->IsPersonObject())
        return 0;
    const Neighbor* record = object->GetNeighbor();
    // Person data is cut to a tenth, so 750 reads as 75; without a neighbor record it reads 0.
    auto pd = [record](int n) { return record ? record->GetNeighborPersonData(n) / 10 : 0; };
    switch (field)
    {
    case kFemale:
        return record && !record->IsMale() ? 1 : 0;
    case kAdult:
        return record && record->IsAdult() ? 1 : 0;
    case 2:
        return pd(9);
    case 3:
        return pd(8);
    case kHour:
    {
        const cSimulator* simulator = GetSimulator();
        return simulator ? simulator->GetGlobal(cSimulator::kGlobalHour) : 0;
    }
    case 5:
        return pd(14);
    case kRoomArea:
        return game.GetPersonRoomArea(id);
    case kMood:
        return game.GetPersonMood(id) / 10;
    default:
        break;
    }
    // Three runs of fields map to person data by an offset: 6 to 9 read 10 to 13, 10 to 12 read 15
    // to 17, and 15 to 20 read 1 to 6.
    if (field >= 6 && field <= 9)
        return pd(field + 4);
    if (field >= 10 && field <= 12)
        return pd(field + 5);
    if (field >= 15 && field <= kLastField)
        return pd(field - 14);
    return 0;
}

int cAudioInfo::GetSocialPartner(int id)
{
    // Ids of 0 or below, such as no selected person, never reach the lookup.
    const cXObject* object = id > 0 ? cXObject::GetObjectFromID(static_cast<short>(id)) : nullptr;
    return object && object->IsPersonObject() ? object->GetPersonDataField(kSocialPartnerField) : 0;
}
