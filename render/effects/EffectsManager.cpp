/*
 * Carries effects from creation to release through two lists. CreateEffect and AddEffect wrap an
 * effect in an entry on the active list; Update runs the active entries and moves finished ones to
 * the deletion list, where a counter delays the delete. DeleteEffect and DeleteAll use that same
 * list, so nothing is freed until a later Update or the destructor. InitializeEffectsSystem has to
 * come first: before Initialize, CreateEffect answers null and Update leaves the lists alone.
 */
#include "render/effects/EffectsManager.h"

#include "engine/core/EEngine.h"
#include "render/effects/EffectsRandom.h"
#include "render/effects/FastParticleEmitter.h"

#include <new>

namespace Effects
{

EffectsManager* EffectsManager::s_pSingleton = nullptr;

namespace
{

bool sSystemInitialised = false;

} // namespace

EffectsManager& EffectsManager::GetSingleton()
{
    if (!s_pSingleton)
        s_pSingleton = new EffectsManager;
    return *s_pSingleton;
}

EffectsManager::~EffectsManager()
{
    // A scheduled entry may still be on the active list too; it is freed
    // from the deletion list only.
    for (ENodeListNode* it = mActive.Head(); it; it = mActive.Next(it))
    {
        EffectEntry* entry = TNodeList<EffectEntry*>::GetData(it);
        if (!entry->scheduled)
        {
            delete entry->effect;
            delete entry;
        }
    }
    mActive.RemoveAll();
    for (ENodeListNode* it = mDeletion.Head(); it; it = mDeletion.Next(it))
    {
        EffectEntry* entry = TNodeList<EffectEntry*>::GetData(it);
        delete entry->effect;
        delete entry;
    }
    mDeletion.RemoveAll();
}

bool EffectsManager::Initialize()
{
    if (mInitialized)
        return false;
    mInitialized = true;
    return true;
}

Effect* EffectsManager::CreateEffect(REffectsEmitter& resource, Effect::ClientParams* params)
{
    if (!mInitialized)
        return nullptr;
    auto* emitter = params ? new (std::nothrow) FastParticleEmitter(*params) : new (std::nothrow) FastParticleEmitter;
    if (!emitter)
        return nullptr;
    // A failed Init may already hold a resource reference and packets; the destructor gives them
    // back.
    if (!emitter->Init(resource))
    {
        delete emitter;
        return nullptr;
    }
    AddEffect(emitter);
    return emitter;
}

void EffectsManager::AddEffect(Effect* effect)
{
    auto* entry = new (std::nothrow) EffectEntry;
    if (!entry)
        return;
    entry->effect = effect;
    // A null effect never gets onto the list, which lets the loops over it use entry->effect
    // unchecked. Once the entry is added, the manager owns the effect and deletes it.
    if (!effect || !mActive.AddTail(entry))
        delete entry;
}

bool EffectsManager::DeleteEffect(Effect& effect)
{
    if (!mInitialized)
        return true;
    for (ENodeListNode* it = mActive.Head(); it; it = mActive.Next(it))
    {
        EffectEntry* entry = TNodeList<EffectEntry*>::GetData(it);
        // The break matters: Remove has taken the node away, so the loop must not step on from it.
        if (entry->effect == &effect)
        {
            mActive.Remove(it);
            ScheduleEffectForDeletion(entry);
            break;
        }
    }
    return true;
}

void EffectsManager::ScheduleEffectForDeletion(EffectEntry* entry)
{
    // The flag keeps an entry from being put on the deletion list twice, which would free it
    // twice.
    if (!entry || entry->scheduled)
        return;
    entry->scheduled = 1;
    mDeletion.AddTail(entry);
}

void EffectsManager::DeleteAll()
{
    while (ENodeListNode* it = mActive.Head())
    {
        EffectEntry* entry = TNodeList<EffectEntry*>::GetData(it);
        mActive.Remove(it);
        ScheduleEffectForDeletion(entry);
    }
}

bool EffectsManager::ForEachActiveEffect(EffectsVisitor& visitor)
{
    for (ENodeListNode* it = mActive.Head(); it; it = mActive.Next(it))
    {
        if (!TNodeList<EffectEntry*>::GetData(it)->effect->Accept(visitor))
            return false;
    }
    return true;
}

EffectsManager::EffectEntry* EffectsManager::FindEntry(const Effect* effect) const
{
    for (const TNodeList<EffectEntry*>* list : {&mActive, &mDeletion})
    {
        for (ENodeListNode* it = list->Head(); it; it = list->Next(it))
        {
            if (TNodeList<EffectEntry*>::GetData(it)->effect == effect)
                return TNodeList<EffectEntry*>::GetData(it);
        }
    }
    return nullptr;
}

void EffectsManager::Update(float dt)
{
    // A second Update in the same engine frame passes no time, so emitters neither age nor emit,
    // but the deletion counters still advance.
    if (_framecount == mLastFrame)
        dt = 0.0f;
    mLastFrame = _framecount;
    if (!mInitialized)
        return;
    PreComputeRand32Table();
    for (ENodeListNode* it = mActive.Head(); it;)
    {
        ENodeListNode* next = mActive.Next(it);
        EffectEntry* entry = TNodeList<EffectEntry*>::GetData(it);
        Effect* effect = entry->effect;
        if (effect->GetEffectFlag(Effect::kActive))
        {
            if (effect->GetEffectFlag(Effect::kFinished))
            {
                // The deletion loop below runs in the same call: an entry moved here in update N
                // counts 1 now, 2 in N + 1 and is freed in N + 2.
                mActive.Remove(it);
                ScheduleEffectForDeletion(entry);
            }
            else
                effect->Update(dt, mLightColour);
        }
        it = next;
    }
    for (ENodeListNode* it = mDeletion.Head(); it;)
    {
        ENodeListNode* next = mDeletion.Next(it);
        EffectEntry* entry = TNodeList<EffectEntry*>::GetData(it);
        if (++entry->counter >= kDeletionDelay)
        {
            // An entry scheduled straight from outside is still active: it
            // leaves that list too rather than stay there freed.
            if (ENodeListNode* active = mActive.Search(entry))
                mActive.Remove(active);
            delete entry->effect;
            delete entry;
            mDeletion.Remove(it);
        }
        it = next;
    }
}

int InitializeEffectsSystem()
{
    if (sSystemInitialised)
        return 0;
    sSystemInitialised = true;
    FastParticleEmitter::InitModule();
    EffectsManager::GetSingleton().Initialize();
    return 1;
}

int ShutdownEffectsSystem()
{
    // Only the flag is cleared. A later InitializeEffectsSystem runs again, but InitParticlePool
    // finds its memory and Initialize its flag, so both keep what they have.
    const int was = sSystemInitialised ? 1 : 0;
    sSystemInitialised = false;
    return was;
}

} // namespace Effects
