/*
 * Keeps the live holders of a timeline in a linked list ordered by rising depth, and places,
 * moves, ticks and removes them. Placement commands from the movie file, depth operations from
 * script and timeline jumps all end in the same few list operations, so the order and the list's
 * reference on each holder must hold throughout. A jump is first gathered in a pseudo list of
 * plain entries, which mergeState then walks side by side with the live list to decide what stays,
 * changes, goes or is added. Removal takes the name out of the parent's table, unlinks the holder
 * and leaves one that is still referenced for later release. After PreDestroy the state pointer is
 * null, and tick, mergeState and the placing calls read it unchecked, so they must come before it.
 */
#include "uiplayer/timeline/VurDisplayList.h"

#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"
#include "uiplayer/value/VurValueSystem.h"

#include <cstring>

namespace
{

// Merging a timeline jump stops at the first live holder at this depth or above, so such holders
// outlive the jump.
constexpr std::int32_t kKeptDepth = 0x4000;

bool IsSpriteOrButton(const VurCIH* holder)
{
    return holder->IsSpriteInstBase() || holder->IsButtonInst();
}

// Tests the sprite type before the flag, so a text field or button never counts here, whatever its
// flags hold.
bool CreatedDynamically(const VurCIH* holder)
{
    return holder->IsSpriteInst() &&
           (holder->GetCharacterInst()->RenderItem().flags & VurRenderData::kCreatedDynamic) != 0;
}

} // namespace

// ---------------------------------------------------------------------------

void VurDisplayListState::findInst(std::int32_t depth, const char* name, VurCIH*& found, VurCIH*& previous) const
{
    // A name is tried first, but it matches only undefined holders, wherever they stand in the
    // list; a defined holder is found by depth alone. In the depth search previous ends as the
    // last holder below the depth, or null when the new one belongs at the front. With holders at
    // 2 and 5, depth 4 gives found null and previous 2, while depth 5 gives found 5 and previous
    // 2. Callers use previous as the insertion point even when nothing is found.
    found = nullptr;
    previous = nullptr;
    if (!mFirst)
        return;
    if (name && *name)
    {
        for (VurCIH* h = mFirst; h; h = h->Next())
        {
            if (h->isUndefined() && std::strcmp(h->Name().c_str(), name) == 0)
            {
                found = h;
                previous = h->Previous();
                return;
            }
        }
    }
    VurCIH* h = mFirst;
    while (h && h->GetDepth() < depth)
    {
        previous = h;
        h = h->Next();
    }
    if (h && h->GetDepth() == depth)
        found = h;
}

// Links the holder behind previous, or at the front when previous is null, and takes the list's
// own reference. The caller must pick a previous that keeps depths rising, because findInst stops
// at the first depth that is not lower.
void VurDisplayListState::insert(VurCIH* previous, VurCIH* holder)
{
    VurCIH* next = previous ? previous->Next() : mFirst;
    holder->SetLinks(previous, next);
    // SetLinks writes both links at once, so a neighbour has to be handed its unchanged side
    // again.
    if (next)
        next->SetLinks(holder, next->Next());
    if (previous)
        previous->SetLinks(previous->Previous(), holder);
    else
        mFirst = holder;
    holder->AddRef();
}

// If the depth is already taken, the new holder goes in front of the one there, so a later
// findInst by depth returns the new one.
void VurDisplayListState::insert(std::int32_t depth, VurCIH* holder)
{
    VurCIH* found = nullptr;
    VurCIH* previous = nullptr;
    findInst(depth, nullptr, found, previous);
    insert(previous, holder);
    holder->SetDepth(depth);
}

VurCIH* VurDisplayListState::insert(std::int32_t depth, const VurCharacter* character, VurCIH* parent)
{
    VurCIH* holder = VurCIH::Create(character, parent);
    if (!holder)
        return nullptr;
    holder->SetDepth(depth);
    VurCIH* found = nullptr;
    VurCIH* previous = nullptr;
    findInst(depth, nullptr, found, previous);
    insert(previous, holder);
    return holder;
}

// Unlinks without releasing: the list's reference passes to the caller, who must release it or
// link the holder again. Clearing the links makes a second call on the same holder harmless, but
// it also means a loop has to read Next before it removes.
void VurDisplayListState::removeItem(VurCIH* holder)
{
    VurCIH* previous = holder->Previous();
    VurCIH* next = holder->Next();
    if (previous)
        previous->SetLinks(previous->Previous(), next);
    if (next)
        next->SetLinks(previous, next->Next());
    if (mFirst == holder)
        mFirst = next;
    holder->SetLinks(nullptr, nullptr);
}

// Relinks by hand rather than through insert, which would take a second reference for a holder the
// list already counts.
void VurDisplayListState::ChangeDepth(std::int32_t depth, VurCIH* holder)
{
    removeItem(holder);
    VurCIH* found = nullptr;
    VurCIH* previous = nullptr;
    findInst(depth, nullptr, found, previous);
    VurCIH* next = previous ? previous->Next() : mFirst;
    holder->SetLinks(previous, next);
    if (next)
        next->SetLinks(holder, next->Next());
    if (previous)
        previous->SetLinks(previous->Previous(), holder);
    else
        mFirst = holder;
    holder->SetDepth(depth);
}

void VurDisplayListState::swapDepths(VurCIH* a, VurCIH* b)
{
    // Without this exit the second put would find the holder already at its depth and link it to
    // itself.
    if (a == b)
        return;
    const std::int32_t depthA = a->GetDepth();
    const std::int32_t depthB = b->GetDepth();
    // Both taken out and put back at each other's depth: the adjacent cases
    // need nothing of their own.
    removeItem(a);
    removeItem(b);
    // Like ChangeDepth it adds no reference, since both holders keep the one they had. With a at
    // 3, another at 4 and b at 5, removal leaves 4, putting a at 5 gives 4, a, and putting b at 3
    // gives b, 4, a.
    auto put = [this](VurCIH* holder, std::int32_t depth) {
        VurCIH* found = nullptr;
        VurCIH* previous = nullptr;
        findInst(depth, nullptr, found, previous);
        VurCIH* next = previous ? previous->Next() : mFirst;
        holder->SetLinks(previous, next);
        if (next)
            next->SetLinks(holder, next->Next());
        if (previous)
            previous->SetLinks(previous->Previous(), holder);
        else
            mFirst = holder;
        holder->SetDepth(depth);
    };
    put(a, depthB);
    put(b, depthA);
}

// Reports each linked holder as a reference held by the owner, so that whoever installed the
// callback learns of the links this list keeps.
void VurDisplayListState::RegisterReferences(VurValue* owner)
{
    for (VurCIH* h = mFirst; h; h = h->Next())
    {
        VurValue* slot = h;
        VurValue::sReferenceRegistrationCb(owner, slot, "VurDisplayListState::DisplayListItem", 2);
    }
}

int VurDisplayListState::Count() const
{
    int n = 0;
    for (VurCIH* h = mFirst; h; h = h->Next())
        ++n;
    return n;
}

// The list is found through the parent; a holder without one is looked for among the levels of the
// current animation target. When neither gives a state nothing happens. The list's reference is
// not dropped here.
void VurRemoveFromList(VurCIH* holder)
{
    VurDisplayListState* state = nullptr;
    if (holder->Parent())
        state = holder->Parent()->GetDisplayListState();
    else if (VurAnimationTarget::Current())
        state = VurAnimationTarget::Current()->Levels().State();
    if (state)
        state->removeItem(holder);
}

// ---------------------------------------------------------------------------

void VurPseudoDisplayList::FindInst(std::int32_t depth, VurPseudoCIH*& found, VurPseudoCIH*& previous)
{
    // The head is a sentinel that is no entry itself, so previous is never null and inserting at
    // the front needs no case of its own.
    previous = &mHead;
    while (previous->next && previous->next->depth < depth)
        previous = previous->next;
    found = previous->next && previous->next->depth == depth ? previous->next : nullptr;
}

// Takes ownership of a heap entry and keeps depths unique: an older entry at the same depth is
// deleted, so pointers to it must not be kept. The last command given for a depth is therefore the
// one that mergeState sees.
void VurPseudoDisplayList::Insert(VurPseudoCIH* entry)
{
    VurPseudoCIH* found = nullptr;
    VurPseudoCIH* previous = nullptr;
    FindInst(entry->depth, found, previous);
    if (found)
        Remove(found);
    FindInst(entry->depth, found, previous);
    Insert(previous, entry);
}

void VurPseudoDisplayList::Insert(VurPseudoCIH* previous, VurPseudoCIH* entry)
{
    entry->previous = previous;
    entry->next = previous->next;
    if (previous->next)
        previous->next->previous = entry;
    previous->next = entry;
}

// Deletes the entry, so it must come from new and must not be the embedded head.
void VurPseudoDisplayList::Remove(VurPseudoCIH* entry)
{
    if (entry->previous)
        entry->previous->next = entry->next;
    if (entry->next)
        entry->next->previous = entry->previous;
    delete entry;
}

void VurPseudoDisplayList::ClearList()
{
    while (mHead.next)
        Remove(mHead.next);
}

// ---------------------------------------------------------------------------

VurDisplayList::VurDisplayList() : mState(new VurDisplayListState()) {}

// An earlier PreDestroy is fine, as it leaves a null state and the second call returns at once.
VurDisplayList::~VurDisplayList()
{
    PreDestroy();
}

// Ends in one of three ways. A defined holder already at the depth stays when replace is false,
// and created comes back false so that the caller queues no start events for it. An undefined
// holder of the same name is revived, moved to the depth and given a fresh instance. Otherwise a
// new holder is inserted, after removeObject has been called on the old one if replace is set.
VurCIH* VurDisplayList::instantiateCharacter(std::int32_t depth, const VurCharacter* character, const char* name,
                                             VurCIH* parent, bool replace, std::int32_t clipDepth, bool& created)
{
    created = true;
    VurCIH* found = nullptr;
    VurCIH* previous = nullptr;
    mState->findInst(depth, name, found, previous);
    VurCIH* reuse = nullptr;
    bool stayed = false;
    if (found)
    {
        if (replace)
        {
            removeObject(found);
        }
        else if (!found->isUndefined())
        {
            stayed = true;
        }
        else if (name && *name && std::strcmp(found->Name().c_str(), name) == 0)
        {
            reuse = found;
            reuse->setIsDefined(true);
        }
    }
    VurCIH* holder = nullptr;
    if (stayed)
    {
        holder = found;
        created = false;
        if (holder->Parent() != parent)
            holder->SetParent(parent);
        // The holder itself survives with its name and depth, so references to it stay good while
        // the instance behind it changes.
        if (holder->GetCharacterInst() && holder->GetCharacterInst()->Character() != character)
            holder->SetCharacterInst(VurCharacterInst::CreateCharacterInst(character), true);
    }
    else
    {
        if (reuse)
        {
            holder = reuse;
            if (holder->GetDepth() != depth)
                mState->ChangeDepth(depth, holder);
            holder->SetCharacterInst(VurCharacterInst::CreateCharacterInst(character), true);
        }
        else
        {
            holder = mState->insert(depth, character, parent);
            if (!holder)
                return nullptr;
        }
        // mergeState compares this frame with the one the timeline entry carries to tell whether a
        // holder is still the same placement. A parent that is not a sprite has no frame to offer,
        // hence -1.
        holder->SetCreatedOnFrame(parent && parent->IsSpriteInstBase() ? parent->CurrentFrame() : -1);
        if (name)
        {
            holder->SetName(name);
            VurNativeHash* table = parent ? parent->GetNativeHash() : nullptr;
            if (*name && table)
            {
                VurValue* there = table->Lookup(holder->Name());
                // A holder already registered under the name keeps it, so the first of two
                // siblings with equal names is the one reached by name. A plain value there is
                // overwritten.
                if (!there || !there->isCIH(true))
                    table->Set(holder->Name(), holder);
            }
        }
        if (IsSpriteOrButton(holder))
            VurAnimationTarget::AddNewInst(holder);
        if (holder->IsDynamicTextInst() && character)
        {
            // Text is read from the character's own file, which for an imported character need not
            // be the parent's. The fields are filled before SetText and Change are called, so both
            // see the complete settings.
            const VurFile& file = *character->file;
            VurCharacterTextInst* text = holder->GetDynamicTextInst();
            text->initial = std::string(file.Text(character->at + vurformat::kTextInitial)).c_str();
            text->text = text->initial;
            text->variable = std::string(file.Text(character->at + vurformat::kTextVariable)).c_str();
            text->alignment = file.S32(character->at + vurformat::kTextAlign);
            text->boxAlignment = VurCharacterTextInst::kNone;
            text->multiline = file.U32(character->at + vurformat::kTextMultiline) != 0;
            text->wordWrap = file.U32(character->at + vurformat::kTextWordWrap) != 0;
            text->SetText(parent);
            text->Change(VurCharacterTextInst::kPending);
        }
    }
    if (holder->GetCharacterInst() && holder->GetCharacterInst()->Character() != character)
        holder->GetCharacterInst()->SetCharacter(character);
    if (holder->GetCharacterInst())
        holder->GetCharacterInst()->SetClipDepth(clipDepth);
    return holder;
}

// All placing ends here. A null holder is first instantiated; a given one is only updated, and
// then depth, character, name, parent, replace and clip depth are not used. A null transform
// pointer leaves the present value alone. Start events, input registration and the init object
// apply only to a created holder, so moving an object never queues its initialize or construct
// event again.
VurCIH* VurDisplayList::placeObject(VurCIH* holder, std::int32_t depth, const VurCharacter* character, const char* name,
                                    VurCIH* parent, bool replace, std::int32_t clipDepth, const VurCXForm* cxform,
                                    const VurMatrix* matrix, const VurFile* clipFile, std::uint32_t clipActions,
                                    float ratio, VurValue* initObject)
{
    bool created = false;
    if (!holder)
    {
        holder = instantiateCharacter(depth, character, name, parent, replace, clipDepth, created);
        if (!holder)
            return nullptr;
    }
    VurCharacterInst* inst = holder->GetCharacterInst();
    if (!inst)
        return holder;
    if (cxform)
        inst->GetRenderItemWritable().cxform = *cxform;
    if (matrix)
        inst->GetRenderItemWritable().matrix = *matrix;
    if (clipActions && holder->IsSpriteInstBase())
    {
        // Stored before the events are queued further down, so the sprite already knows its
        // handlers by then.
        holder->GetSpriteInstBase()->clipFile = clipFile;
        holder->GetSpriteInstBase()->clipActions = clipActions;
    }
    if (holder->IsMorphInst())
        inst->GetRenderItemWritable().ratio = ratio;
    if (!created)
        return holder;

    // The clip events of a new holder.
    VurAnimationTarget* target = VurAnimationTarget::Current();
    if (holder->IsSpriteInstBase() && clipActions && clipFile)
    {
        VurCharacterSpriteInstBase* sprite = holder->GetSpriteInstBase();
        const std::int32_t count = clipFile->S32(clipActions + vurformat::kClipCount);
        bool input = false;
        for (std::int32_t e = 0; e < count; ++e)
        {
            // Event records lie back to back, so record 2 starts at the table's base plus twice
            // kEventSize.
            const std::uint32_t event = clipFile->U32(clipActions + vurformat::kClipEvents) + vurformat::kEventSize * e;
            const std::uint32_t bits = clipFile->U32(event + vurformat::kEventFlags);
            if (bits & vurevent::kScanMask)
                sprite->AddClipEvents(bits);
            if (bits & vurevent::kInputMask)
                input = true;
        }
        // Input events need the holder in the target's input set; the search keeps it from being
        // listed twice.
        if (input && target)
        {
            auto& set = target->inputSet;
            if (std::find(set.begin(), set.end(), holder) == set.end())
                set.push_back(holder);
        }
        // Initialize and construct run now, while the holder is new.
        const std::uint32_t once = vurevent::kInitialize | vurevent::kConstruct;
        sprite->AddClipEvents(once);
        holder->queueClipEvents(vurevent::kInitialize, gNullInput, 1);
        holder->queueClipEvents(vurevent::kConstruct, gNullInput, 1);
        sprite->flags &= ~(once << 8);
    }
    if (holder->IsDynamicTextInst() && gVurInitParms.Flag(vurhost::VurInitParmsT::kDefaultMouseWheel) && target)
    {
        if (target->mouseListenerSet)
            target->mouseListenerSet->add(holder);
        target->inputSet.push_back(holder);
    }
    if (holder->IsSpriteInst() && initObject && !initObject->isUndefined())
    {
        VurNativeHash* from = VurHashOf(initObject);
        VurNativeHash* to = holder->GetNativeHash();
        if (from && to)
        {
            for (VurHashItem* item = from->GetFirstItem(); item; item = from->GetNextItem(item))
            {
                // Copying these two keys would swap the holder's own prototype for that of the
                // init object, cutting it off from its class.
                if (item->key.EqualNoCase("__proto__") || item->key.EqualNoCase("prototype"))
                    continue;
                to->Set(item->key, item->value);
            }
        }
    }
    return holder;
}

// Carries out one placement command from the file. The new-character flag wins even when the move
// flag is set too, and then an occupied depth keeps its holder with the character exchanged. A
// move alone updates the holder at the depth, or places the named character if the depth is empty.
// With neither flag nothing is placed.
VurCIH* VurDisplayList::placeObject(std::uint32_t control, VurCIH* parent)
{
    VurFile* file = parent ? parent->OwnerFile() : nullptr;
    if (!file)
        return nullptr;
    using namespace vurformat;
    const std::uint32_t flags = file->U32(control + kPlaceFlags);
    const std::int32_t depth = file->S32(control + kPlaceDepth);
    VurMatrix matrix;
    matrix.a = file->F32(control + kPlaceMatrix);
    matrix.b = file->F32(control + kPlaceMatrix + 4);
    matrix.c = file->F32(control + kPlaceMatrix + 8);
    matrix.d = file->F32(control + kPlaceMatrix + 12);
    matrix.tx = file->F32(control + kPlaceMatrix + 16);
    matrix.ty = file->F32(control + kPlaceMatrix + 20);
    const VurCXForm cxform = VurUnpackCXForm(file->U32(control + kPlaceCxform), file->U32(control + kPlaceCxform + 4));
    // Zero stands for no clip actions, which placeObject tests before it reads the table.
    const std::uint32_t clip = (flags & kPlaceHasClipActions) ? file->U32(control + kPlaceClipActions) : 0;
    const float ratio = file->F32(control + kPlaceRatio);
    const std::string name = (flags & kPlaceHasName) ? std::string(file->Text(control + kPlaceName)) : std::string();
    auto placeNew = [&]() {
        const std::int32_t index = file->S32(control + kPlaceCharacter);
        // A pure move at an empty depth names no character: nothing to place.
        if (index < 0)
            return static_cast<VurCIH*>(nullptr);
        return placeObject(nullptr, depth, file->Character(index), (flags & kPlaceHasName) ? name.c_str() : nullptr,
                           parent, false, file->S32(control + kPlaceClipDepth),
                           (flags & kPlaceHasCxform) ? &cxform : nullptr, (flags & kPlaceHasMatrix) ? &matrix : nullptr,
                           file, clip, ratio, nullptr);
    };
    if (flags & kPlaceNewCharacter)
        return placeNew();
    if (!(flags & kPlaceMove))
        return nullptr;
    VurCIH* found = nullptr;
    VurCIH* previous = nullptr;
    mState->findInst(depth, nullptr, found, previous);
    if (!found)
        return placeNew();
    // Once script has changed the object, timeline moves no longer touch it.
    if (found->IsASChanged())
        return found;
    // With a holder given, the null character, null name and clip depth 0 are mere fillers that
    // are not read.
    return placeObject(found, depth, nullptr, nullptr, parent, false, 0, (flags & kPlaceHasCxform) ? &cxform : nullptr,
                       (flags & kPlaceHasMatrix) ? &matrix : nullptr, file, clip, ratio, nullptr);
}

// Places an entry gathered during a jump. Replace is true here, so a defined holder at the depth
// is removed first, unlike placement by a command. The name is not kept in the entry's data and is
// read again from its control.
VurCIH* VurDisplayList::placeObject(const VurPseudoCIH& entry, VurCIH* parent)
{
    const VurPseudoData* data = entry.data;
    if (!data)
        return nullptr;
    VurFile* file = parent ? parent->OwnerFile() : nullptr;
    std::string name;
    if (file && (data->flags & vurformat::kPlaceHasName))
        name = std::string(file->Text(entry.control + vurformat::kPlaceName));
    // One word packs two values: the low half is the clip depth as a signed 16-bit number, the
    // high half the frame. 0x0005ffff gives clip depth -1 and frame 5.
    VurCIH* holder = placeObject(nullptr, entry.depth, data->character,
                                 (data->flags & vurformat::kPlaceHasName) ? name.c_str() : nullptr, parent, true,
                                 static_cast<std::int16_t>(data->frameAndClipDepth & 0xffffu),
                                 data->hasCxform ? &data->cxform : nullptr, data->hasMatrix ? &data->matrix : nullptr,
                                 file, data->clipActions, data->ratio, nullptr);
    // instantiateCharacter stored the parent's current frame, but after a jump the object belongs
    // to the frame whose command placed it, so that one is written over it.
    if (holder)
        holder->SetCreatedOnFrame(static_cast<std::int32_t>(data->frameAndClipDepth >> 16));
    return holder;
}

// Null and undefined holders are ignored, so callers may pass a failed lookup straight in. A loop
// that relies on the holder leaving the list must handle the undefined case itself, as clear does.
void VurDisplayList::removeObject(VurCIH* holder)
{
    if (!holder || holder->isUndefined())
        return;
    VurCIH* parent = holder->Parent();
    if (parent && !holder->Name().IsEmpty())
    {
        VurNativeHash* table = parent->GetNativeHash();
        // The name may by now lead to another holder or to a value set by script, so the entry
        // goes only if it still points at this one.
        if (table && table->Lookup(holder->Name()) == holder)
            table->Unset(holder->Name());
    }
    VurDisplayListState::AddToDelayReleaseList(holder, false);
}

void VurDisplayListState::AddToDelayReleaseList(VurCIH* holder, bool flag)
{
    // This reference keeps the holder alive through unlinking and Remove, and accounts for one in
    // the count tested below.
    holder->AddRef();
    VurRemoveFromList(holder);
    holder->Remove(flag);
    // Still referenced elsewhere: it goes at the end of the next action run.
    if (holder->getRefCount() > 1)
        VurAnimationTarget::AddToRemList(holder);
    holder->Release();
}

void VurDisplayList::removeObjectAt(std::int32_t depth)
{
    VurCIH* found = nullptr;
    VurCIH* previous = nullptr;
    mState->findInst(depth, nullptr, found, previous);
    removeObject(found);
}

void VurDisplayList::removeClonedObject(VurCIH* holder)
{
    if (holder)
        removeObjectAt(holder->GetDepth());
}

// Ticks sprites and buttons in depth order and ORs their results together. By level, the mask
// chooses which holders run; otherwise those still waiting for a load are passed over.
int VurDisplayList::tick(std::uint32_t levelMask, bool byLevel)
{
    int result = 0;
    for (VurCIH* h = mState->First(); h;)
    {
        // A tick may remove the holder: keep it while it runs.
        h->AddRef();
        bool take = true;
        if (byLevel)
        {
            // Depth 5 is picked by mask bit 5, and depth 64 wraps to bit 0. Values from 32 to 63
            // are refused before the shift, which would be undefined for a 32-bit mask.
            const std::uint32_t n = static_cast<std::uint32_t>(h->GetDepth()) & 63u;
            take = n < 32 && (levelMask & (1u << n)) != 0;
        }
        else
        {
            take = h->GetCIHState() != VurCIH::kPendingLoad;
        }
        if (take && IsSpriteOrButton(h))
            result |= h->tick();
        VurCIH* next = h->Next();
        h->Release();
        h = next;
    }
    return result;
}

// Removes from the front until the list is empty, with full removal work for each defined holder.
// With release set the holder is also cleared, which suits a list that will not be shown again.
void VurDisplayList::clear(bool release)
{
    if (!mState)
        return;
    while (VurCIH* h = mState->First())
    {
        // The loop still uses the holder after it has left the list, so it needs a reference of
        // its own, dropped as the last step.
        h->AddRef();
        removeObject(h);
        if (mState->First() == h)
        {
            // An undefined holder is not removed by removeObject: unlink it.
            mState->removeItem(h);
            // Gives back the list's reference, which removeItem leaves standing.
            h->Release();
        }
        if (release)
        {
            if (h->getGCRoot() > 0)
                h->decGCRoot();
            h->ClearCIH(false);
        }
        // Pending values are let go only while the interpreter's stack is empty, since running
        // script may still hold them there.
        if (gpValuesToRelease && gpValuesToRelease->Count() > 0 && gVurActionInterpreter.stackCount() == 0)
            gpValuesToRelease->ReleaseValues();
        h->Release();
    }
}

void VurDisplayList::PreDestroy()
{
    if (!mState)
        return;
    // Without removal work: the holders only lose the list's reference.
    while (VurCIH* h = mState->First())
    {
        // Unlinking comes before Release, which may destroy the holder and its links with it.
        mState->removeItem(h);
        h->Release();
    }
    delete mState;
    mState = nullptr;
}

void VurDisplayList::GetBoundingRect(const VurMatrix& matrix, VurRect& rect) const
{
    if (!mState)
        return;
    for (VurCIH* h = mState->First(); h; h = h->Next())
    {
        // Undefined holders, levels and holders without an instance add nothing to the bounds.
        if (h->isUndefined() || h->IsLevelInst() || !h->GetCharacterInst())
            continue;
        // Masks do not count.
        if (h->GetCharacterInst()->RenderItem().clipDepth > 0)
            continue;
        h->GetBoundingRect(matrix, rect);
    }
}

// Entries without a character are moves and are ignored here. Init actions run before the instance
// is placed, so what they set up is there when it is created.
void VurDisplayList::AddToDisplayList(const VurPseudoCIH& entry, VurCIH* parent, VurNativeHash* memberTable)
{
    if (!entry.data || !entry.data->character)
        return;
    // The control's index: an imported character's own index is another
    // file's.
    VurFile* file = parent ? parent->OwnerFile() : nullptr;
    if (file && entry.control)
        VurCharacterAnimation::ExecuteInitActions(*file, parent, file->S32(entry.control + vurformat::kPlaceCharacter));
    VurCIH* holder = placeObject(entry, parent);
    if (!holder)
        return;
    // Placing put a sprite on the new-instance list already.
    if (memberTable && !holder->Name().IsEmpty())
        memberTable->Set(holder->Name(), holder);
}

// An entry with a character replaces the holder outright. One without is a move for an object
// already there, so only the transforms it carries are written, and none if script has changed the
// holder.
void VurDisplayList::ReplaceDisplayListItem(VurCIH* holder, const VurPseudoCIH& entry, VurCIH* parent,
                                            VurNativeHash* memberTable)
{
    if (entry.data && entry.data->character)
    {
        removeObject(holder);
        AddToDisplayList(entry, parent, memberTable);
        return;
    }
    if (holder->IsASChanged() || !entry.data || !holder->GetCharacterInst())
        return;
    if (entry.data->flags & vurformat::kPlaceHasCxform)
        holder->GetColorMatrixWritable() = entry.data->cxform;
    if (entry.data->flags & vurformat::kPlaceHasMatrix)
        holder->GetPositionMatrixWritable() = entry.data->matrix;
}

// Walks both lists in step by depth, which works only because both are sorted. Take live 1, 3, 7
// and entries 2, 3 without data, and 9, with keep false and nothing made by script: 1 has no entry
// and goes, 2 is placed before 3, 3 is removed by its empty entry, 7 goes and 9 is added, leaving
// 2 and 9. With keep true, 1 and 7 would stay.
void VurDisplayList::mergeState(VurPseudoDisplayList& pseudo, VurNativeHash* memberTable, bool keep)
{
    VurCIH* parent = pseudo.Holder();
    VurPseudoCIH* r = pseudo.GetFirstItem();
    // Places entries up to a depth, or all that are left. An entry without data marks a removal
    // and has nothing to place.
    auto addRemaining = [&](std::int32_t below, bool bounded) {
        while (r && (!bounded || r->depth < below))
        {
            VurPseudoCIH* entry = r;
            r = r->next;
            if (entry->data)
                AddToDisplayList(*entry, parent, memberTable);
        }
    };
    VurCIH* s = mState->First();
    while (s)
    {
        if (s->GetDepth() >= kKeptDepth)
        {
            // Depths only rise from here, so no later live holder can be up for removal and only
            // entries remain.
            addRemaining(0, false);
            return;
        }
        // Read before any removal, because removeItem clears the holder's links.
        VurCIH* next = s->Next();
        if (r && r->depth == s->GetDepth())
        {
            VurPseudoCIH* entry = r;
            r = r->next;
            const VurPseudoData* data = entry->data;
            // The entry is used up all the same, so the timeline's object for this depth is not
            // placed beside the one script made.
            if (CreatedDynamically(s))
            {
                // left alone
            }
            else if (!data)
            {
                removeObject(s);
            }
            else
            {
                const std::int32_t frame = static_cast<std::int32_t>(data->frameAndClipDepth >> 16);
                // A different frame means another placement at the same depth. A holder created on
                // frame 5 meeting an entry from frame 10 is replaced, even if both show the same
                // character.
                if (s->GetCreatedOnFrame() != frame && !s->IsAnimationInst())
                {
                    ReplaceDisplayListItem(s, *entry, parent, memberTable);
                }
                else if (!data->character)
                {
                    if (!s->IsASChanged() && s->GetCharacterInst())
                    {
                        if (data->flags & vurformat::kPlaceHasCxform)
                            s->GetColorMatrixWritable() = data->cxform;
                        if (data->flags & vurformat::kPlaceHasMatrix)
                            s->GetPositionMatrixWritable() = data->matrix;
                    }
                }
                else
                {
                    VurCharacterInst* inst = s->GetCharacterInst();
                    const bool differs =
                        !inst || inst->Character() != data->character || s->GetCreatedOnFrame() != frame;
                    if (differs && !s->IsAnimationInst())
                    {
                        ReplaceDisplayListItem(s, *entry, parent, memberTable);
                    }
                    else if (!s->IsASChanged() && inst)
                    {
                        // The entry describes the object's whole state, so a missing colour
                        // transform means identity; otherwise the tint of the frame left behind
                        // would remain. The matrix is written only when the entry has one.
                        s->GetColorMatrixWritable() = data->hasCxform ? data->cxform : VurIdentityCXForm();
                        if (data->flags & vurformat::kPlaceHasMatrix)
                            s->GetPositionMatrixWritable() = data->matrix;
                    }
                }
            }
            s = next;
            continue;
        }
        if (r && r->depth < s->GetDepth())
        {
            // The live holder is not advanced: once the lower entries are placed, it is compared
            // again with the next entry, which may share its depth.
            addRemaining(s->GetDepth(), true);
            continue;
        }
        // A sprite that script made is script's to remove, at any depth.
        if (!keep && !CreatedDynamically(s))
            removeObject(s);
        s = next;
    }
    addRemaining(0, false);
}
