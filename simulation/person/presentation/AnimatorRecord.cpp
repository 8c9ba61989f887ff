/*
 * Reads and writes the animator's record through one shared sequence of calls, so the order of the
 * fields is the save format. The props come first behind their count, then the playback fields,
 * then a flag and the optional own look.
 */
#include "simulation/person/presentation/AnimatorRecord.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/services/TownServices.h"

namespace
{

// A prop's draw flag (a byte) and model id (four) when unpacked.
constexpr int kPropBytes = 5;

} // namespace

AnimatorRecord::AnimatorRecord() = default;
// Defined here, where ITavDescription's header is included, because destroying the unique_ptr
// needs the complete type.
AnimatorRecord::~AnimatorRecord() = default;
AnimatorRecord::AnimatorRecord(AnimatorRecord&&) noexcept = default;
AnimatorRecord& AnimatorRecord::operator=(AnimatorRecord&&) noexcept = default;

bool AnimatorRecord::DoStream(ReconBuffer* buffer, int version)
{
    if (!buffer || buffer->Failed())
        return false;
    const bool reading = buffer->IsReading();
    unsigned short count = reading ? 0 : static_cast<unsigned short>(props.size());
    buffer->Recon16(&count);
    if (reading)
    {
        // Ten props, for example, need 50 more bytes; a damaged count is turned down before memory
        // is taken for it.
        if (!buffer->CheckCount(count, kPropBytes))
            return false;
        props.assign(count, Prop{});
    }
    for (unsigned int i = 0; i < count && !buffer->Failed(); ++i)
    {
        buffer->ReconBool(&props[i].draw);
        buffer->Recon32(&props[i].model);
    }
    buffer->ReconBool(&playing);
    buffer->Recon32(&fractionBits);
    buffer->ReconInt(&cursor);
    buffer->Recon32(&skill);
    buffer->ReconInt(&events);
    if (!reading)
    {
        bool has = ownLook != nullptr;
        buffer->ReconBool(&has);
        if (has)
            ownLook->DoStream(buffer, kOwnLookStreamVersion, true);
        return !buffer->Failed();
    }
    // Cleared before the early returns, so a record without a look does not keep the one from an
    // earlier read.
    madeOwnLook.reset();
    ownLook = nullptr;
    if (version < kOwnLookVersion || buffer->Failed())
        return !buffer->Failed();
    bool has = false;
    buffer->ReconBool(&has);
    if (!has || buffer->Failed())
        return !buffer->Failed();
    madeOwnLook.reset(CreateTavDescription(0));
    if (!madeOwnLook)
    {
        buffer->Refuse(EReadCode::kBadValue, "an own look is saved but no appearance record can be made to read it");
        return false;
    }
    madeOwnLook->DoStream(buffer, kOwnLookStreamVersion, true);
    // A half-read look is dropped, and ownLook then becomes null with it.
    if (buffer->Failed())
        madeOwnLook.reset();
    ownLook = madeOwnLook.get();
    return !buffer->Failed();
}
