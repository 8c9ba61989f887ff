/*
 * Reads, holds and writes the slots of an object. SlotDescriptor is the common form, filled either
 * from a database record or by streaming a versioned chunk, and the two list classes hold
 * descriptors from those sources. SlotLoader::Load fetches a list and sorts its descriptors by
 * type into object, routing and sprite slots, whose WriteSlot methods put their fields back into a
 * descriptor. Sprite slots are also animated by Tick, and reach the renderer through a replaceable
 * services object shared by them all.
 */
#include "simulation/base/objectdata/SlotDescriptor.h"

#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace
{

// Streams a float as its 32-bit pattern, copied with memcpy because reading it through an integer
// pointer would break aliasing rules. The value is written back only when reading, so saving
// leaves it untouched.
void ReconFloat(ReconBuffer* buffer, float* value)
{
    unsigned int bits = 0;
    std::memcpy(&bits, value, sizeof bits);
    buffer->Recon32(&bits, 1);
    if (buffer->IsReading())
        std::memcpy(value, &bits, sizeof bits);
}

// A height as the oldest form keeps it: the fraction dropped, held to 16
// bits (a height read from a newer block can be anything a float holds).
short WholeHeight(float z)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    // Ordinary values lose their fraction toward zero: 12.9 gives 12, -3.7 gives -3, and 40000 is
    // held to 32767.
    if (std::isnan(z))
        return 0;
    if (z >= 32767.0f)
        return 32767;
    if (z <= -32768.0f)
        return -32768;
    return static_cast<short>(z);
}

} // namespace

// One routine serves both directions, so the order of the calls is the stored layout and must not
// change for an existing version. A new field needs a version test of its own. On reading, a field
// the version lacks keeps what the descriptor held before, unless it is set explicitly below.
void SlotDescriptor::DoStream(ReconBuffer* buffer, int version)
{
    const bool reading = buffer->IsReading();
    if (version <= 2)
    {
        ReconFloat(buffer, &x);
        ReconFloat(buffer, &y);
        if (version == 0)
        {
            // The oldest data kept whole heights only.
            short whole = reading ? short{0} : WholeHeight(z);
            buffer->Recon16(&whole, 1);
            if (reading)
                z = whole;
        }
        else
            ReconFloat(buffer, &z);
        buffer->Recon16(&type, 1);
        if (version == 2)
        {
            // Version 2 carries one extra short, dropped on reading and written as zero.
            short reserved = 0;
            buffer->Recon16(&reserved, 1);
        }
        if (reading)
        {
            // These forms store neither multipliers nor flags. Clearing the flags also matters
            // further down, where old facing bits are looked for: with zero flags, facing is left
            // as it was.
            multipliers[0] = multipliers[1] = multipliers[2] = 0;
            flags = 0;
        }
    }
    else
    {
        buffer->Recon16(&type, 1);
        ReconFloat(buffer, &x);
        ReconFloat(buffer, &y);
        ReconFloat(buffer, &z);
        buffer->Recon32(multipliers, 3);
        buffer->Recon32(&flags, 1);
        if (version >= 4)
            buffer->Recon32(&furtherValue, 1);
        if (version >= 5)
        {
            buffer->Recon32(&minDistance, 1);
            buffer->Recon32(&optimalDistance, 1);
            buffer->Recon32(&maxDistance, 1);
            buffer->Recon32(&objectValue, 1);
            buffer->Recon32(&objectFlags, 1);
        }
        if (version >= 7)
            ReconFloat(buffer, &rate);
    }
    if (version >= 8)
        buffer->Recon32(&standardHeight, 1);
    if (version >= kVersionFacing)
        buffer->Recon32(&facing, 1);
    else if (reading)
    {
        // Older data kept the facing in two flag bits.
        if (flags & kSlotAbsolutePosition)
        {
            // The bit is cleared once its meaning has moved to facing. This bit is tested first,
            // so if both are set the result is kFacingAny and the other bit remains.
            facing = kFacingAny;
            flags &= ~kSlotAbsolutePosition;
        }
        else if (flags & kSlotOldFacingAway)
        {
            facing = kFacingAway;
            flags &= ~kSlotOldFacingAway;
        }
    }
    if (version >= kVersionResolution)
        buffer->Recon32(&resolution, 1);
    else if (reading)
    {
        // Older data counted whole tiles. A distance too large for sixteenths
        // wraps as it always did, without the overflow being undefined here.
        auto sixteenths = [](int tiles) { return static_cast<int>(static_cast<unsigned int>(tiles) * 16u); };
        // Five tiles become 80 sixteenths.
        minDistance = sixteenths(minDistance);
        optimalDistance = sixteenths(optimalDistance);
        maxDistance = sixteenths(maxDistance);
        // The rate goes the other way, so that rate times distance is unchanged: 1 times 5 tiles
        // equals 0.0625 times 80 sixteenths.
        rate *= 0.0625f;
    }
    if (version >= kVersionSharedValue)
        buffer->Recon32(&sharedValue, 1);
    else if (reading)
        sharedValue = 0;
}

SlotDescriptor SlotDescriptor::FromRecord(const SlotDescriptorRecord& r)
{
    using L = SlotDescriptorLayout;
    SlotDescriptor d;
    d.type = r.I16(L::kTypeAt);
    d.x = r.F32(L::kXAt);
    d.y = r.F32(L::kYAt);
    d.z = r.F32(L::kZAt);
    d.objectValue = r.I32(L::kObjectValueAt);
    d.objectFlags = r.U32(L::kObjectFlagsAt);
    d.standardHeight = r.I32(L::kStandardHeightAt);
    // The multipliers lie one after another, four bytes each.
    for (unsigned int i = 0; i < L::kMultiplierCount; ++i)
        d.multipliers[i] = r.I32(L::kMultipliersAt + 4 * i);
    d.flags = r.U32(L::kFlagsAt);
    d.furtherValue = r.I32(L::kFurtherValueAt);
    d.minDistance = r.I32(L::kMinDistanceAt);
    d.optimalDistance = r.I32(L::kOptimalDistanceAt);
    d.maxDistance = r.I32(L::kMaxDistanceAt);
    d.rate = r.F32(L::kRateAt);
    d.facing = r.I32(L::kFacingAt);
    d.resolution = r.I32(L::kResolutionAt);
    d.sharedValue = r.I32(L::kSharedValueAt);
    return d;
}

bool ObjectDataSlotDescList::GetResourceName(StringBuffer& out) const
{
    out.copy(mResourceName);
    // An empty name is still copied out, but reported as false.
    return mResourceName.length() != 0;
}

bool ObjectDataSlotDescList::SetResourceName(const StringBuffer& name)
{
    mResourceName.copy(name);
    return true;
}

// Decodes all records up front into owned descriptors, which is what lets GetSlot return plain
// pointers. Those pointers end with the next successful load.
void QuickDataSlotDescList::Keep(const SlotDescList& list)
{
    mList = list;
    mSlots.clear();
    const VECTOR<SlotDescriptorRecord> records = list.Slots();
    mSlots.reserve(records.size());
    for (unsigned int i = 0; i < records.size(); ++i)
        mSlots.push_back(SlotDescriptor::FromRecord(records[i]));
}

bool QuickDataSlotDescList::LoadFromDataID(const ObjectDataID& id)
{
    // Set before the search, so it names the latest request even if nothing is found.
    // LoadFromIndex sets it only after a list was found.
    mDataID = id;
    const ResFile record = FindObjectFileRecord(id.id);
    const SlotDescList list = record ? FindRes(record.SlotLists(), static_cast<int>(id.subId)) : SlotDescList();
    if (!list)
        return false;
    Keep(list);
    return true;
}

bool QuickDataSlotDescList::LoadFromIndex(unsigned int fileId, int index)
{
    const ResFile record = FindObjectFileRecord(fileId);
    const SlotDescList list = record ? GetResByIndex(record.SlotLists(), index) : SlotDescList();
    if (!list)
        return false;
    Keep(list);
    // The caller knew only a position; the id comes from the list found there.
    mDataID = ObjectDataID{fileId, static_cast<std::uint16_t>(list.Id())};
    return true;
}

const SlotDescriptor* QuickDataSlotDescList::GetSlot(int i) const
{
    return i >= 0 && i < GetNumSlots() ? &mSlots[static_cast<std::size_t>(i)] : nullptr;
}

void IFFSlotDescList::DoStream(ReconBuffer* buffer, int version)
{
    const SlotDescriptor prototype;
    DoContainerStream(mSlots, &prototype, buffer, version);
}

bool IFFSlotDescList::ReadBlock(iResFile* file, short id)
{
    int version = 0;
    SlotDescriptorList previous;
    // Moves the current slots aside, so the load starts from an empty list and a failure can put
    // the old ones back by a second swap.
    previous.swap(mSlots);
    if (ReconLoadObject(this, file, kResourceType, id, &version) != 0)
    {
        // Nothing half-read survives.
        mSlots.swap(previous);
        return false;
    }
    return true;
}

bool IFFSlotDescList::LoadFromDataID(const ObjectDataID& id)
{
    mDataID = id;
    iResFile* file = FindObjectFile(id.id);
    if (!file)
        return false;
    const auto subId = static_cast<short>(id.subId);
    // Looked up here to prove that the block exists and to get its name; ReadBlock then loads it
    // by id.
    Memory::HandleNode* handle = file->GetByID(kResourceType, subId, nullptr);
    if (!handle)
        return false;
    file->GetName(handle, mResourceName);
    return ReadBlock(file, subId);
}

bool IFFSlotDescList::LoadFromIndex(unsigned int fileId, int index)
{
    iResFile* file = FindObjectFile(fileId);
    // The file takes a 16-bit index. Without this check 65536 would wrap to 0 and fetch the first
    // position instead.
    if (!file || index < -32768 || index > 32767)
        return false;
    Memory::HandleNode* handle = file->GetByIndex(kResourceType, static_cast<short>(index), nullptr);
    if (!handle)
        return false;
    file->GetName(handle, mResourceName);
    short id = 0;
    file->GetID(handle, &id);
    mDataID = ObjectDataID{fileId, static_cast<std::uint16_t>(id)};
    return ReadBlock(file, id);
}

bool IFFSlotDescList::SaveDataByID(const ObjectDataID& id)
{
    iResFile* file = FindObjectFile(id.id);
    return file && ReconSaveObject(this, file, kResourceType, static_cast<short>(id.subId), 0) == 0;
}

bool IFFSlotDescList::AddSlot(const SlotDescriptor& slot)
{
    // May move the storage, so pointers from an earlier GetSlot must not be used afterwards.
    mSlots.push_back(slot);
    return true;
}

bool IFFSlotDescList::RemoveSlot(int i)
{
    if (i < 0 || i >= GetNumSlots())
        return false;
    // Later slots move down by one: after removing slot 1, the former slot 2 is slot 1.
    mSlots.erase(mSlots.begin() + i);
    return true;
}

const SlotDescriptor* IFFSlotDescList::GetSlot(int i) const
{
    return i >= 0 && i < GetNumSlots() ? &mSlots[static_cast<std::size_t>(i)] : nullptr;
}

RoutingSlot RoutingSlot::mSlotAnyDirection;

// Needs a non-null descriptor and does not check its type; SlotLoader::Load picks the constructor
// by type.
RoutingSlot::RoutingSlot(const SlotDescriptor* d)
    : x(d->x), y(d->y), z(d->z), multipliers{d->multipliers[0], d->multipliers[1], d->multipliers[2]}, flags(d->flags),
      furtherValue(d->furtherValue), minDistance(d->minDistance), maxDistance(d->maxDistance),
      optimalDistance(d->optimalDistance), rate(d->rate), facing(d->facing), resolution(d->resolution),
      sharedValue(d->sharedValue)
{
}

// Sets the type and the fields a routing slot has. The object value, object flags and standard
// height in the descriptor stay as they were, so start from a fresh one if they matter.
void RoutingSlot::WriteSlot(SlotDescriptor* d) const
{
    d->type = kSlotRouting;
    d->x = x;
    d->y = y;
    d->z = z;
    for (int i = 0; i < 3; ++i)
        d->multipliers[i] = multipliers[i];
    d->flags = flags;
    d->furtherValue = furtherValue;
    d->minDistance = minDistance;
    d->maxDistance = maxDistance;
    d->optimalDistance = optimalDistance;
    d->rate = rate;
    d->facing = facing;
    d->resolution = resolution;
    d->sharedValue = sharedValue;
}

namespace
{
bool sSlotAnyDirectionCompleted = false;
}

// Completes the shared slot on the first call and returns a copy, so a caller may alter its result
// without affecting later ones.
RoutingSlot RoutingSlot::GetSlotAnyDirection()
{
    if (!sSlotAnyDirectionCompleted)
    {
        RoutingSlot& s = mSlotAnyDirection;
        // Sets bits 0, 2, 4 and 6, which adds 0x55 to the flags.
        for (int direction : {0, 2, 4, 6})
            s.AllowDirection(direction);
        s.AllowAnyRotation();
        // One tile away at best, up to five.
        s.SetDistances(16, 80, 16);
        s.AllowAnyFacing();
        s.SetMultiplier(kVerticalLow, 1);
        sSlotAnyDirectionCompleted = true;
    }
    return mSlotAnyDirection;
}

void RoutingSlot::ResetSlotAnyDirection()
{
    // Slot and mark are reset together. With the mark left true, the next call would return a
    // blank slot.
    mSlotAnyDirection = RoutingSlot();
    sSlotAnyDirectionCompleted = false;
}

void RoutingSlot::SetMultiplier(VerticalPosition position, int value)
{
    // An index outside the array is ignored, where GetMultiplier answers 0.
    if (position >= 0 && position < 3)
        multipliers[position] = value;
}

int RoutingSlot::GetMultiplier(VerticalPosition position) const
{
    return position >= 0 && position < 3 ? multipliers[position] : 0;
}

void RoutingSlot::SetDistances(int minimum, int maximum, int optimal)
{
    minDistance = minimum;
    maxDistance = maximum;
    optimalDistance = optimal;
}

void RoutingSlot::SetTileDistances(float minimum, float maximum, float optimal)
{
    // Tiles become whole sixteenths, with the rest cut off: 1.5 gives 24, and 0.99 gives 15.
    SetDistances(static_cast<int>(minimum * 16.0f), static_cast<int>(maximum * 16.0f),
                 static_cast<int>(optimal * 16.0f));
}

void RoutingSlot::SetFacingDirection(int direction)
{
    // As unsigned, a negative number becomes very large, so one comparison refuses both -1 and 8.
    // A refused direction leaves the facing unchanged.
    if (static_cast<unsigned int>(direction) <= 7)
        facing = direction;
}

void RoutingSlot::AllowDirection(int direction)
{
    if (static_cast<unsigned int>(direction) <= 7)
        flags |= 1u << direction;
}

bool RoutingSlot::IsDirectionAllowed(int direction) const
{
    return static_cast<unsigned int>(direction) <= 7 && (flags & (1u << direction)) != 0;
}

int RoutingSlot::GetSnapDirection() const
{
    for (int direction = 0; direction < 7; ++direction)
        if (flags & (1u << direction))
            return direction;
    return 0;
}

ObjectSlot::ObjectSlot(const SlotDescriptor* d)
    : value(d->objectValue), flags(d->objectFlags), direction(d->facing), sharedValue(d->sharedValue), x(d->x), y(d->y),
      z(d->z)
{
    // Must come after z is set, because SetHeight fills z in only when it is zero.
    SetHeight(d->standardHeight);
}

void ObjectSlot::WriteSlot(SlotDescriptor* d) const
{
    d->type = kSlotObject;
    d->x = x;
    d->y = y;
    d->z = z;
    d->objectValue = value;
    d->objectFlags = flags;
    // Not always the number that was read: a height of 0 was turned into 5 by SetHeight and is
    // written as 5.
    d->standardHeight = mHeight;
    d->facing = direction;
    d->sharedValue = sharedValue;
}

void ObjectSlot::SetHeight(StdHeight height)
{
    mHeight = height;
    // An explicit z wins over the standard height, whose number is then only recorded. This
    // includes a z filled in by an earlier call: after height 2, a change to 3 keeps the z of
    // height 2.
    if (z != 0.0f)
    {
        if (height == 0)
            mHeight = 5;
        return;
    }
    switch (height)
    {
    case 0:
        mHeight = 5;
        break;
    case 2:
        z = std::bit_cast<float>(0x3F7952A0u);
        break;
    case 3:
    case 4:
    case 8:
        z = std::bit_cast<float>(0x3FD105EBu);
        break;
    case 10:
        z = std::bit_cast<float>(0x322BCC77u);
        break;
    default:
        break;
    }
}

unsigned int ObjectSlot::GetHeightMask(StdHeight height)
{
    // Height 1 gives bit 0, 5 gives 16, and 32 gives the top bit. The range test also keeps the
    // shift between 0 and 31, outside which it would be undefined.
    return height >= 1 && height <= 32 ? 1u << (height - 1) : 0u;
}

namespace
{

SpriteSlotServices gNoSpriteServices;
// Starts at the default object and is never null, so callers use it without a test.
SpriteSlotServices* gSpriteServices = &gNoSpriteServices;

} // namespace

void SetSpriteSlotServices(SpriteSlotServices* services)
{
    // Null brings the default back. The object is not owned and must outlive its use here.
    gSpriteServices = services ? services : &gNoSpriteServices;
}

SpriteSlotServices* GetSpriteSlotServices()
{
    return gSpriteServices;
}

// mBaseHeight has to be set before Reset, which copies it into z; otherwise the height from the
// descriptor would be lost.
SpriteSlot::SpriteSlot(const SlotDescriptor* d, SimObject* object)
    : x(d->x), y(d->y), z(d->z), mBaseHeight(d->z), mpObject(object)
{
    GetSpriteSlotServices()->AllocSpriteRenderer(mpObject);
    Reset();
}

SpriteSlot::SpriteSlot(SimObject* object) : mpObject(object)
{
    GetSpriteSlotServices()->AllocSpriteRenderer(mpObject);
    Reset();
}

void SpriteSlot::WriteSlot(SlotDescriptor* d) const
{
    d->type = kSlotSprite;
    d->x = x;
    d->y = y;
    d->z = z;
}

void SpriteSlot::UpdateRenderer()
{
    GetSpriteSlotServices()->UpdateSpriteRenderer(mpObject);
}

void SpriteSlot::SetSprite(int sprite, int frames, bool reversed)
{
    mSprite = sprite;
    mFrameCount = frames;
    mFrameStep = reversed ? -1 : 1;
    // Four frames reversed start at frame 3 and count down.
    mCurrentFrame = reversed ? frames - 1 : 0;
    UpdateRenderer();
    mBalloonBackground = -1;
    mBalloonValue = -1;
}

void SpriteSlot::SetSprite(ObjSelector* selector)
{
    mSprite = -1;
    mpSelector = selector;
    mFrameCount = 1;
    mCurrentFrame = 0;
    mFrameStep = 1;
    UpdateRenderer();
    mBalloonBackground = -1;
    mBalloonValue = -1;
}

// Changes the picture only; frame position and count carry on, which the alternation in Tick
// relies on.
void SpriteSlot::ChangeToSprite(int sprite)
{
    mSprite = sprite;
    UpdateRenderer();
}

void SpriteSlot::AlternateWithSprite(int sprite, int periodMs)
{
    mAlternateSprite = sprite;
    mAlternatePeriodMs = periodMs;
    // Added to the styles already set, and cleared with them by Reset.
    mStyle |= kAlternate;
}

void SpriteSlot::ActivateForTicks(int ticks)
{
    mFrameTicks = 0;
    mRemainingTicks = ticks;
    // mElapsed has two meanings. For -1, which runs without end, it counts up from 0; otherwise it
    // holds the total, and Tick subtracts the remaining ticks from it.
    mElapsed = ticks == -1 ? 0 : ticks;
}

void SpriteSlot::Reset()
{
    mSprite = 0;
    mAlternateSprite = 0;
    mStyle = 0;
    mSizeX = 1.0f;
    mSizeY = 1.0f;
    mAlpha = 1.0f;
    mPopSize = 1.0f;
    // Undoes any floating up or down.
    z = mBaseHeight;
    mRemainingTicks = 0;
    mResetValue = 0;
}

// Returns true only when the frame has moved on. False covers both an ordinary tick without a new
// frame and a slot that has just run out.
bool SpriteSlot::Tick()
{
    if (mRemainingTicks > 0)
    {
        --mRemainingTicks;
        // With three ticks, the first two calls see 1 and 2 elapsed, and the third resets the slot
        // before any effect is applied.
        if (mRemainingTicks == 0)
        {
            Reset();
            return false;
        }
    }
    float elapsed = 0.0f;
    if (mRemainingTicks == -1)
        elapsed = static_cast<float>(mElapsed++);
    else
        elapsed = static_cast<float>(mElapsed - mRemainingTicks);

    if (mStyle & kAlternate)
    {
        mAlternateTimerMs += static_cast<int>(1000.0f * GetSpriteSlotServices()->GetFrameDelta());
        if (mAlternateTimerMs >= mAlternatePeriodMs)
        {
            // The two sprites trade places, so the next expiry brings the first one back. With 5
            // shown and 9 waiting, 9 is shown and 5 waits.
            const int shown = mAlternateSprite;
            mAlternateSprite = mSprite;
            ChangeToSprite(shown);
            mAlternateTimerMs = 0;
        }
    }

    // Floating waits until the pop-in is over, after tick 10; without a pop-in it begins at once.
    if (!((mStyle & kPopIn) && elapsed <= 10.0f))
    {
        if (mStyle & kFloatUp)
            z += 0.01f;
        else if (mStyle & kFloatDown)
            z -= 0.01f;
    }

    if (mStyle & kPopIn)
    {
        // Grows to mPopSize at tick 7, then settles to 1 at tick 10. For 1.5 the size is 0.75 at
        // 3.5, 1.5 at 7 and 1.25 at 8.5.
        float size = 1.0f;
        if (elapsed <= 7.0f)
            size = mPopSize * elapsed / 7.0f;
        else if (elapsed < 10.0f)
            size = mPopSize - (mPopSize - 1.0f) * (elapsed - 7.0f) / 3.0f;
        mSizeX = size;
        mSizeY = size;
    }

    if ((mStyle & kFadeOut) && elapsed > 20.0f)
    {
        // Alpha is 0.7 at tick 21, 0.5 at 35 and 0 from 70 on.
        if (elapsed < 70.0f)
            mAlpha = (70.0f - elapsed) / 70.0f;
        else
        {
            mAlpha = 0.0f;
            mFadedValue = 0;
            if (mStyle & kRemoveWhenFaded)
            {
                mRemainingTicks = 0;
                Reset();
                return false;
            }
        }
    }

    // The effects above run on every tick, but the frame moves only once in kTicksPerFrame.
    if (++mFrameTicks < kTicksPerFrame)
        return false;
    mFrameTicks = 0;
    mCurrentFrame += mFrameStep;
    if (mFrameCount > 0)
    {
        // The remainder of a negative number is not positive in C++, so a reversed animation is
        // first lifted: with four frames, -1 becomes 3. The test on the count also avoids a
        // division by zero.
        while (mCurrentFrame < 0)
            mCurrentFrame += mFrameCount;
        mCurrentFrame %= mFrameCount;
    }
    else
        mCurrentFrame = 0;
    return true;
}

// Appends to the vectors and does not clear them. A null vector skips its kind, and sprite slots
// need an object as well. It is false only when no list could be made or loaded; an empty list
// succeeds.
bool SlotLoader::Load(short id, std::vector<ObjectSlot>* objectSlots, std::vector<RoutingSlot>* routingSlots,
                      std::vector<SpriteSlot>* spriteSlots, SimObject* object)
{
    // Releases the list on every return. The descriptors belong to it, so the pointers used in the
    // loop must not be kept.
    ConsoleAutoRefCount<ObjectDataSlotDescList> list;
    if (!GetSmartDataFactory()->CreateObject(kIID_SlotDescList, mFileId, list.AsPPVoidParam()))
        return false;
    if (!list->LoadFromDataID(ObjectDataID{mFileId, static_cast<std::uint16_t>(id)}))
        return false;
    mValue = 0;
    for (int i = 0; i < list->GetNumSlots(); ++i)
    {
        const SlotDescriptor* d = list->GetSlot(i);
        switch (d->type)
        {
        case kSlotObject:
            if (objectSlots)
                objectSlots->emplace_back(d);
            break;
        case kSlotSprite:
            if (spriteSlots && object)
                spriteSlots->emplace_back(d, object);
            break;
        case kSlotRouting:
            if (routingSlots)
                routingSlots->emplace_back(d);
            break;
        // A descriptor of another type is passed over without failing the load.
        default:
            break;
        }
    }
    return true;
}
