// Trees play the sounds their behaviour names, silence an object's sounds
// and drive the synchronised-audio service. Sounds are played on behalf of
// a source object so that a later silence reaches exactly them.
#include "foundation/io/ByteOrder.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/SoundPlayer.h"

namespace
{

constexpr unsigned char kSoundStackSource = 0x02;
constexpr unsigned char kSoundSemiGlobal = 0x04;
constexpr unsigned char kSoundIndexInTemp0 = 0x80;
constexpr unsigned char kSoundFromMe = 0xFF;
constexpr int kPlayValue = -400;

// The sound id of a numbered sound of a namespace; 0 when it has none.
unsigned int FindSound(unsigned int ns, short index)
{
    ObjectFolder* folder = GetObjectFolder();
    NamespaceSelector* selector = folder ? folder->GetNamespaceSelector(ns) : nullptr;
    auto* info = selector ? dynamic_cast<SoundInfo*>(selector->GetSoundInfo(index)) : nullptr;
    return info ? info->GetSoundID() : 0;
}

} // namespace

int cXObject::TryPlaySound(StackElem* frame, XPrimParam* params)
{
    const short listed = params ? params->GetShort(0) : 0;
    const unsigned char flags = params ? params->bytes[4] : 0;
    const short index = (flags & kSoundIndexInTemp0) ? GetTemp(0) : listed;
    short source = mID;
    if (flags != kSoundFromMe && (flags & kSoundStackSource) && frame)
        source = frame->stackObject;

    Behavior* behavior = frame ? frame->behavior : nullptr;
    unsigned int sound = 0;
    if (behavior)
        sound = FindSound(
            (flags & kSoundSemiGlobal) ? behavior->GetSemiGlobalNamespaceID() : behavior->GetNamespaceID(), index);
    // Kinds share the sounds every object may play through the global file.
    if (sound == 0)
        sound = FindSound(Behavior::GetGlobNamespaceID(), index);
    if (sound != 0)
        GetObjectSoundPlayer().PlayBySource(sound, source, kPlayValue, false, nullptr);
    return kPrimTrue;
}

int cXObject::TryKillSounds(StackElem* frame, XPrimParam* params)
{
    const bool stackSource = params && params->GetShort(0) != 0;
    GetObjectSoundPlayer().QuietBySourceID(stackSource && frame ? frame->stackObject : mID);
    return kPrimTrue;
}

int cXObject::TrySyncAudio(StackElem*, XPrimParam* params)
{
    if (!params)
        return kPrimTrue;
    const signed char command = params->GetSByte(4);
    const unsigned char channelOperand = params->bytes[5];
    const unsigned char valueOperand = params->bytes[6];
    const short value = GetValueFromShortOwnerCombo(valueOperand);
    short channel = GetValueFromShortOwnerCombo(channelOperand);
    int sample = static_cast<int>(ReadU32BE(params->bytes));
    if (params->bytes[7] & 0x1)
        sample = static_cast<int>((static_cast<unsigned int>(static_cast<unsigned short>(GetTemp(0))) << 16) |
                                  static_cast<unsigned short>(GetTemp(1)));
    SyncAudio* service = SyncAudio::Instance();
    const int result = service->TrySyncAudio(command, sample, value, channel);
    if (result == kPrimError)
        return RaiseTreeError(service->GetErrorCode());
    if (command == SyncAudio::kReserveChannel && result == kPrimTrue)
        SetValueInShortOwnerCombo(channelOperand, channel);
    return result;
}
