// Trees give and take a person's moodlets, feed wish events to persons,
// ask a person's wishes to change and make objects radiate passive
// influence on those nearby. The moodlets and wishes are the person
// records'; the influence map is the simulator's.
#include "simulation/base/common/SimServices.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ObjectSocialServices.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"

namespace
{

// Changes persons' moodlets, reports wish events, asks for a new wishes tree and sets up passive
// influence around objects. Each primitive decodes its block, reads the operands it needs, finds
// the person or object meant, and passes the work to the social or world services. Errors are
// raised before any service is asked to change something, so a refused call leaves moodlets,
// wishes and influences as they were. Temps carry extra input, and a wish event's answer comes
// back in temp 7.
constexpr short kErrNoObject = 23;
constexpr short kErrUnknownWishEvent = 89;

enum MoodletOperation : unsigned char
{
    kMoodletAdd = 0,
    kMoodletRemove = 1,
    kMoodletTest = 2,
    kMoodletAdjustTimeout = 3,
};

// Passed for intensity or duration when the block names no temp for it.
constexpr int kDefaultMoodletValue = 0x7FFFFFFF;
// Held in the same byte as the shape, so 5 always removes and is never passed on as a shape.
constexpr signed char kInfluenceRemove = 5;
constexpr int kMaxInfluenceRadius = 32;
constexpr unsigned char kInfluenceTreeInTemp0 = 0x20;
constexpr unsigned char kInfluenceLockoutInTemp1 = 0x40;
// Bits 0x80, 0x08 and 0x04 together choose the class. 0x80 alone selects a template, none of them
// a moodlet; 0x84, for one, matches neither.
constexpr unsigned char kInfluenceClassBits = 0x8C;
constexpr unsigned char kInfluenceClassTemplate = 0x80;

// A packed operand's value; false, with the error raised, when it cannot be
// read.
bool ReadPacked(cXObject* self, unsigned char packed, short* out)
{
    short scope = 0;
    short index = 0;
    cXObject::GetShortComboValue(packed, &scope, &index);
    return self->InterpValue(scope, index, nullptr, nullptr, out, nullptr) == TreeTav::kPrimTrue;
}

} // namespace

int cXObject::TrySpawnMoodlet(StackElem* frame, XPrimParam* params)
{
    if (!params)
        return kPrimTrue;
    const std::uint8_t* b = params->bytes;
    cXObject* person = this;
    // Byte 6 chooses the person: 0 means this object, anything else the stack object. The temps
    // read below are this object's in both cases.
    if (b[6] != 0)
    {
        person = frame ? GetObjectFromID(frame->stackObject) : nullptr;
        if (!person)
            return RaiseTreeError(cXObject::kErrNoStackObjectData);
    }
    if (!person->IsPersonObject())
        return RaiseTreeError(cXObject::kErrNotAPerson);
    Neighbor* record = person->GetNeighbor();
    if (!record)
        return RaiseTreeError(cXObject::kErrNoPersonRecord);

    ObjectSocialServices& services = GetObjectSocialServices();
    const int name = b[1];
    switch (b[0])
    {
    case kMoodletAdd:
    {
        // Byte n names temp n - 1; a temp past the eighth is refused.
        if (b[4] > kTempCount || b[5] > kTempCount)
            return RaiseTreeError(cXObject::kErrTempIndex);
        const int intensity = b[4] == 0 ? kDefaultMoodletValue : GetTemp(b[4] - 1);
        // The temp counts minutes and the service gets seconds. With byte 5 at 3 and temp 2 at 90,
        // the duration is 90 times SecondsInAMinute; byte 5 at 0 skips the temp.
        const int duration = b[5] == 0 ? kDefaultMoodletValue : GetTemp(b[5] - 1) * GameTime::SecondsInAMinute;
        services.AddMoodlet(record, name, intensity, duration, b[3], b[2]);
        return kPrimTrue;
    }
    case kMoodletRemove:
        services.RemoveMoodlet(record, name);
        return kPrimTrue;
    case kMoodletTest:
        return services.HasMoodlet(record, name) ? kPrimTrue : kPrimFalse;
    case kMoodletAdjustTimeout:
        // Temp 0 is a percentage: 150 is passed as 1.5 and 50 as 0.5. The float cast keeps the
        // fraction.
        return services.AdjustMoodletTimeout(record, name, static_cast<float>(GetTemp(0)) / 100.0f) ? kPrimTrue
                                                                                                    : kPrimFalse;
    default:
        return kPrimTrue;
    }
}

int cXObject::TryWishesNotify(StackElem* frame, XPrimParam* params)
{
    if (!params)
        return kPrimTrue;
    const std::uint8_t* b = params->bytes;
    const auto id = static_cast<unsigned short>((b[0] << 8) | b[1]);
    bool hasTarget = false;
    bool hasNumber = false;
    // The event's definition decides which operands count. Those it does not use are not read, so
    // bytes 2 and 3 may then hold anything.
    if (!GetObjectWishEvents().FindEvent(id, hasTarget, hasNumber))
        return RaiseTreeError(kErrUnknownWishEvent);
    Wishes::ObjectNotification notification;
    notification.id = id;
    short value = 0;
    if (hasTarget)
    {
        if (!ReadPacked(this, b[2], &value))
            return kPrimError;
        notification.target = value;
    }
    if (hasNumber)
    {
        if (!ReadPacked(this, b[3], &value))
            return kPrimError;
        notification.number = value;
    }
    const short audience = frame ? frame->stackObject : 0;
    // The stack object's id is used directly as the person's id; 0, or having no frame, means
    // nobody to notify.
    if (audience == 0)
        return RaiseTreeError(cXObject::kErrNoPersonRecord);
    int answer = 0;
    if (!GetObjectSocialServices().NotifyWishes(audience, notification, &answer))
        return RaiseTreeError(cXObject::kErrNoPersonRecord);
    // The answer is cut to a short, the size of a temp.
    SetTemp(7, static_cast<short>(answer));
    return kPrimTrue;
}

int cXObject::TryChangeWishesTree(StackElem*, XPrimParam* params)
{
    if (!params)
        return kPrimFalse;
    const std::uint8_t* b = params->bytes;
    short unused = 0;
    // The value is thrown away, but the operand must still be readable when bit 0 is set, or the
    // primitive fails before it looks for the person.
    if ((b[0] & 0x1) && !ReadPacked(this, b[1], &unused))
        return kPrimError;
    short id = 0;
    // The index is two bytes, high byte first: 1 and 2 make 258. The scope byte is signed, so 0xFF
    // is -1.
    if (InterpValue(static_cast<signed char>(b[4]), static_cast<short>((b[2] << 8) | b[3]), nullptr, nullptr, &id,
                    nullptr) != kPrimTrue)
        return kPrimError;
    Neighbor* record = GetObjectTownServices().GetRecordByPersonID(id);
    if (!record)
        return RaiseTreeError(cXObject::kErrNoPersonRecord);
    return GetObjectSocialServices().ChangeWishesTree(record) != 0 ? kPrimTrue : kPrimFalse;
}

int cXObject::TryPassiveInfluence(StackElem* frame, XPrimParam* params)
{
    if (!params)
        return kPrimTrue;
    const std::uint8_t* b = params->bytes;
    short id = 0;
    if (InterpValue(static_cast<signed char>(b[2]), static_cast<short>((b[0] << 8) | b[1]), nullptr, nullptr, &id,
                    nullptr) != kPrimTrue)
    {
        // A failed read also clears the stack object, so the frame no longer names an object.
        if (frame)
            frame->stackObject = 0;
        return kPrimError;
    }
    cXObject* object = GetObjectFromID(id);
    if (!object)
        return RaiseTreeError(kErrNoObject);
    ObjectWorldServices& world = GetObjectWorldServices();
    // Tested before the radius is read, so a removal works whatever byte 5 holds.
    if (static_cast<signed char>(b[4]) == kInfluenceRemove)
    {
        world.RemoveFromPassiveInfluences(object);
        return kPrimTrue;
    }
    short radius = 0;
    if (!ReadPacked(this, b[5], &radius))
        return kPrimError;
    const unsigned char flags = b[6];
    PassiveInfluenceRequest request;
    request.kind = static_cast<signed char>(b[3]);
    request.shape = static_cast<signed char>(b[4]);
    // The cap comes before the cast to one signed byte. A radius of 300 becomes 32; cast directly
    // it would wrap to 44.
    request.radius = static_cast<signed char>(radius > kMaxInfluenceRadius ? kMaxInfluenceRadius : radius);
    request.flags = static_cast<signed char>(flags);
    // Temps 0 and 1 are used only when their flag is set; otherwise 0 is passed and the temps may
    // serve the tree for something else.
    request.triggerTree = (flags & kInfluenceTreeInTemp0) ? GetTemp(0) : 0;
    request.lockoutObject = (flags & kInfluenceLockoutInTemp1) ? GetTemp(1) : 0;
    if ((flags & kInfluenceClassBits) == 0)
    {
        request.moodletName = b[7];
        request.moodletOrigin = b[8];
    }
    if ((flags & kInfluenceClassBits) == kInfluenceClassTemplate)
        request.templateIndex = static_cast<unsigned short>((b[10] << 8) | b[11]);
    // Bit 0 wins over bit 1: 1 and 3 both give 1, 2 gives 2, and neither gives 0.
    request.limitation = (b[12] & 0x01) ? 1 : (b[12] & 0x02) ? 2 : 0;
    world.AddToPassiveInfluences(object, request);
    return kPrimTrue;
}
