// The one keeper of the live effects: it updates the active ones once a
// frame with the frame time and the ambient colour, and frees a finished one
// three updates after it asked to go, so that a display list recorded in an
// earlier frame never meets a freed emitter.
#pragma once

#include "foundation/containers/ENodeList.h"
#include "foundation/math/EVector.h"
#include "render/effects/Effect.h"

#include <cstdint>

class REffectsEmitter;

namespace Effects
{

class EffectsManager
{
public:
    // Updates an entry waits on the deletion list before it is freed.
    static constexpr std::uint32_t kDeletionDelay = 3;

    struct EffectEntry
    {
        std::uint32_t counter = 0;
        std::uint8_t scheduled = 0;
        Effect* effect = nullptr;
    };

    static EffectsManager* s_pSingleton;
    // Made on first use.
    static EffectsManager& GetSingleton();

    EffectsManager() = default;
    ~EffectsManager();
    EffectsManager(const EffectsManager&) = delete;
    EffectsManager& operator=(const EffectsManager&) = delete;

    // False when it already was.
    bool Initialize();
    bool IsInitialized() const { return mInitialized; }

    // A new emitter from the resource, added to the active list; null
    // without initialisation or when the emitter cannot start.
    Effect* CreateEffect(REffectsEmitter& resource, Effect::ClientParams* params);
    void AddEffect(Effect* effect);
    // Answers true whether or not the effect was found.
    bool DeleteEffect(Effect& effect);
    void ScheduleEffectForDeletion(EffectEntry* entry);
    void DeleteAll();
    // True when every effect's Accept answered true; stops at the first
    // false.
    bool ForEachActiveEffect(EffectsVisitor& visitor);
    void Update(float dt);

    EVec3& GetLightColour() { return mLightColour; }
    void SetLightColour(const EVec3& colour) { mLightColour = colour; }
    // Whether this engine frame has had its update (and its table of
    // random numbers) already.
    bool IsUpdatedInFrame(long long frame) const { return mLastFrame == frame; }
    int GetActiveCount() const { return mActive.GetSize(); }
    int GetDeletionCount() const { return mDeletion.GetSize(); }
    // The entry of an effect on either list; null when on neither.
    EffectEntry* FindEntry(const Effect* effect) const;

private:
    EVec3 mLightColour{1.0f, 1.0f, 1.0f};
    bool mInitialized = false;
    TNodeList<EffectEntry*> mActive;
    TNodeList<EffectEntry*> mDeletion;
    // The engine frame of the previous update; none at first.
    long long mLastFrame = -1;
};

// Once: the particle pool and the manager. 0 when already done.
int InitializeEffectsSystem();
// 1 when the system was initialised, else 0; the manager and its effects
// stay.
int ShutdownEffectsSystem();

} // namespace Effects
