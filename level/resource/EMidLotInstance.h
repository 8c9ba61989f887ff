// The light-weight instance that shows a mid-lot object at one level of
// detail: one model, animated on the record's skeleton when it has one,
// with the model's own lights and the particle effects its animation
// notes start. The record owns it; the level registers, updates and draws
// it; the streaming replaces it.
#pragma once

#include "anim/controller/EAnimController.h"
#include "anim/data/ERNoteTracks.h"
#include "level/instances/EBaseInstance.h"
#include "level/instances/InstanceData.h"

#include <list>
#include <vector>

class MidLotObject;
class ERC;
class EILight;
class WorldLighting;
class ERLevel;
class EResource;
struct EOrderTableData;

class EMidLotInstance : public EBaseInstance
{
public:
    static constexpr unsigned int kInstShadowReceiver = 0x80000;
    static constexpr float kPointLightRadius = 16.0f;
    // Lead of a sound note, so the sound is heard with the frame it belongs to.
    static constexpr unsigned int kSoundLeadMs = 400;
    enum eMidLotObjectType
    {
        kMidLotObject = 0,
    };
    enum NoteType
    {
        kNoteSound = 5,
        kNoteStartEffect = 10,
        kNoteStartEffect2 = 16,
        kNoteStartEffect3 = 17,
        kNoteStopEffect = 18,
    };

    // What the instance reaches outside the level: the sound player, the
    // particle effects and the simulator's speed. The game fills them;
    // without them sounds are not played and effects are not made.
    struct Hooks
    {
        // The sound event by name; false when none played.
        bool (*playSound)(const char* name, unsigned int flags) = nullptr;
        // A running effect of the attachment at the matrix; null when none
        // can be made.
        void* (*createEffect)(const EMat4& at, unsigned int attachmentId) = nullptr;
        void (*deleteEffect)(void* effect) = nullptr;
        // Moves an effect with its owner.
        void (*followEffect)(void* effect, EAnimController& controller, const EMat4& at, const EVec3& centre) = nullptr;
        // The simulator's speed multiplier while it runs; 1.0 otherwise.
        float (*simulatorRate)() = nullptr;
    };
    static void SetHooks(const Hooks& hooks);
    static const Hooks& GetHooks();

    // A running particle effect and the attachment it came from.
    struct MidLotEffect
    {
        unsigned int attachmentId = 0;
        void* effect = nullptr;
    };
    using EffectList = std::list<MidLotEffect>;

    // A stand-in without a record (tests' and tools' subclasses).
    EMidLotInstance() = default;
    explicit EMidLotInstance(const MidLotObject& object);
    ~EMidLotInstance() override;
    EMidLotInstance(const EMidLotInstance&) = delete;
    EMidLotInstance& operator=(const EMidLotInstance&) = delete;

    void DrawShadow(ELevelDrawData& data) override;
    void DrawWithShadow(ELevelDrawData& data, EMat4& shadowMatrix, float alpha) override;
    int VisibilityTest(E3DWindow& window) override;
    const EBound3& GetBounds() const override { return m_bounds; }
    void GetBoundSphere(EBoundSphere& sphere) override { sphere = m_data.sphere; }
    unsigned int GetInstanceFlags() override { return m_flags; }
    InstanceData* GetInstanceData() override { return &m_data; }

    virtual void Deallocate();
    // Deletes the instance once, whoever asks twice.
    virtual void SafeDelete();
    virtual void Update();
    virtual void DoAnimation();
    virtual void Draw(ERC* rc);
    virtual void Init(int lod);
    virtual void SetupBounds();
    virtual void SetupCharacter();
    // The model data's shadow-receiving flag.
    virtual bool ReceivesShadows() const { return false; }
    // Starts the record's animation again (it changed).
    virtual void SetupAnimation();

    void SetupModel();
    // The model's lights into the world lighting of the current level.
    void SetupLights();
    void CalculateLocalPosition();
    void LightingCalculation();
    void ProcessAnimationNotes();
    // The notes that fall in this step of the cursor through an animation
    // of `lengthMs`; the cursor moves on.
    void ProcessNotes(const EAnimNoteList& notes, unsigned int lengthMs, unsigned int stepMs);
    void HandleAnimationEvent(const EAnimNote& note, unsigned int flags);
    void HandleSoundEvent(const char* name, unsigned int flags);
    void HandleEffectsEvent(const EAnimNote& note);
    bool FindMidLotParticleEffect(unsigned int attachmentId, EffectList::iterator& found);

    void DrawSetup(ERC* rc, InstanceData* data);
    // The world matrix, or a character's palette.
    void DrawMatrices(ERC* rc);
    void DrawDigests(ERC* rc, EOrderTableData& entry, bool sort, InstanceData* data);
    void DrawDigest(ERC* rc, const DigestGeomShaderPtr* digest);
    void DrawFinish(ERC* rc);
    static void MidlotOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);

    void SetDrawMatrix(const EMat4& matrix) { m_world = matrix; }
    const EMat4& GetDrawMatrix() const { return m_world; }
    EAnimController* GetAnimController() { return &m_controller; }
    const EffectList& GetEffects() const { return m_effects; }
    const std::vector<EILight*>& GetLights() const { return m_lights; }
    // Where the bound sphere's centre lies on the light grid.
    const EVec3& GetLocalPosition() const { return m_localPosition; }
    unsigned int GetNoteCursor() const { return m_noteCursor; }
    void SetNoteCursor(unsigned int ms) { m_noteCursor = ms; }
    bool IsDrawable() const { return m_drawable != 0; }
    // The data set of the near detail, held while the instance shows it.
    EResource* GetHiResDataset() const { return m_hiDataset; }
    void AddFlags(unsigned int flags) { m_flags |= flags; }
    // The level that registered the instance: its order table and world
    // lighting; without one the engine's current level's.
    void SetLevel(ERLevel* level) { m_level = level; }
    ERLevel* GetLevel() const;

protected:
    unsigned char m_drawable = 1;
    unsigned char m_deleting = 0;
    unsigned int m_flags = 0;
    InstanceData m_data;
    EMat4 m_world;
    EMat4 m_effectMatrix;
    EAnimController m_controller;
    const MidLotObject* m_record = nullptr;
    unsigned char m_matsInLists = 0;
    EBound3 m_bounds;
    unsigned int m_noteCursor = 0;
    EffectList m_effects;
    EResource* m_hiDataset = nullptr;
    ERLevel* m_level = nullptr;
    std::vector<EILight*> m_lights;
    // Where the lights went, so they leave the same lighting whatever level
    // is current when they go.
    WorldLighting* m_lightsIn = nullptr;
    EVec3 m_localPosition;
    unsigned int m_heldNotes = 0;

private:
    void RemoveLights();
    // Holds the note track of the animation played (0: none), releasing the
    // one held before.
    void HoldNotes(unsigned int noteTrackId);
};

// Makes the instance of an object at a level of detail (0 the low one);
// null when it cannot. Without a factory no instance is made.
using MidLotInstanceAllocFn = EMidLotInstance* (*)(MidLotObject& object, int lod);
void SetMidLotInstanceAllocator(MidLotInstanceAllocFn fn);
MidLotInstanceAllocFn GetMidLotInstanceAllocator();

// The factory's own form: a new instance of the record, initialised.
namespace MidLotInstanceFactory
{
EMidLotInstance* CreateMidLotInstance(MidLotObject& object, int lod);
}
