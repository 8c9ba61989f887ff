// The animation tables of the tav shown in the tav maker: one table per
// species, each row meaning the same in every table (the idles, the looks in
// the mirror after a change of clothes, one row per trait, the fat and flex
// flavours), so that a row keeps its meaning across an age or gender change.
// The ids are the names' resource ids, worked out when the program starts.
//
// The renderer of one edited tav: it owns the tav's person model and its
// skeleton controller, stands it where the scene says, turns it with the
// controller, plays idles, looks in the mirror after a change of clothes and
// shows off its traits. A change of clothes or body rebuilds the model into
// its second set of parts on the resource loader thread while the old look
// is still drawn; at most one renderer rebuilds at a time.
#pragma once

#include "anim/controller/EAnimController.h"
#include "anim/data/ERNoteTracks.h"
#include "appearance/mak/ETavsDataManager.h"
#include "appearance/mak/MakListener.h"
#include "appearance/model/TavModelQLM6.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "simulation/base/common/CommodityKind.h"

#include <memory>

class ERC;
class ETexture;
class MakTavState;

class MakTavRenderer : public MakListener
{
public:
    // Flag bits.
    enum Flag : unsigned int
    {
        kLineUp = 0,
        kAutoIdle = 2,
        kDrawCharacter = 3,
        kRotationLocked = 5,
        kPlayCheckTop = 7,
        kPlayCheckBottom = 8,
        kPlayCheckShoes = 9,
        kPlayTrait = 10,
        kPlayFlavor = 11,
        kChangeRequested = 12,
        kResetRig = 13,
        kChangeInProgress = 14,
        kLoaderQueued = 15,
        kBlockOnLoad = 16,
    };
    static constexpr float kModelScaler = 1.0f / 4096.0f;
    static constexpr float kGlobalSpeed = 1.18f;
    static constexpr unsigned int kTurnLeftCommand = 0x45;
    static constexpr unsigned int kTurnRightCommand = 0x46;
    static constexpr unsigned int kChangeClothingCommand = 3;
    static constexpr int kNoMorphRegion = 12;

    MakTavRenderer(MakTavState* state, int slot, bool lineUp);
    ~MakTavRenderer() override;

    void HandleEventInitCharacter(const MakEventInitCharacter& event) override;
    void HandleEventResetCharacterDraw(const MakEventResetCharacterDraw& event) override;
    void HandleEventChangeCharacter(const MakEventChangeCharacter& event) override;
    void HandleEventChangeFocus(const MakEventChangeFocus& event) override;
    void HandleEventMorphCharacter(const MakEventMorphCharacter& event) override;
    void HandleEventSetMorphRegion(const MakEventSetMorphRegion& event) override;
    void HandleEventPlayAnim(const MakEventPlayAnim& event) override;

    void Update(float dt);
    void Draw(ERC* rc);
    void SetPositionNum(unsigned int number) { positionNum = number; }
    void SetBaseOrient(const EMat4& orient) { *baseOrient = orient; }
    bool GetBonePos(unsigned int node, EVec3& out) const;
    // A portrait of the tav, owned by the caller; null without a model or
    // when no image could be made.
    ETexture* CreateImage(Tav::eImageModelSetType set, unsigned int width, unsigned int height, unsigned int depth,
                          unsigned int background);
    bool AllMorphDataDeallocated() const;
    bool HasQueuedOperation() const;
    // Runs on the resource loader's thread.
    void ProcessDataManagerCommand(unsigned int command);

    void SetupTavCommon(bool reset);
    void SetupTav();
    unsigned int SetNextAnimation(unsigned int id);
    bool CheckPending();
    void SetNextRandomRegularIdle();
    void SelectNextStandingAnimation();
    void UpdateIdleAnimation();
    void DoSoundEvents(float dt);
    void processEvents(unsigned int animation, int from, int span);
    // The first note of [from, from + span) (from `from` on for a negative
    // span), a sound note counted 400 ms early and a time before the start
    // counted at the start with the part before it as the sound's start
    // offset; -1 when none.
    static int FindNoteInWindow(const EAnimNoteList& notes, int from, int span, float& startOffset);
    bool StartClothingChange();
    void UpdateClothingChange();
    void UpdateQueuedOperation();

    bool GetFlag(Flag flag) const { return (flags >> flag) & 1u; }
    void SetFlag(Flag flag, bool on) { flags = on ? flags | (1u << flag) : flags & ~(1u << flag); }

    // State, read by the screens and tests.
    MakTavState* state;
    std::unique_ptr<EMat4> baseOrient;
    EAnimController animController;
    float soundClock = 0.0f;
    int soundCursor = 0;
    std::unique_ptr<TavModelQLM6> model;
    EVec3 position;
    EVec3 scale = {1.0f, 1.0f, 1.0f};
    unsigned int loadingAnim = 0;
    float facing = 0.0f;
    float yaw = 0.0f;
    unsigned int positionNum = 0;
    int morphRegion = kNoMorphRegion;
    int slot;
    const unsigned int* animTable;
    unsigned int currentAnim = 0;
    unsigned int pendingTraitAnim = 0;
    unsigned int pendingFlavorAnim = 0;
    int lastFocusArea = 0;
    unsigned int flags = 0;
    // Changed on the loader's thread under the data manager's mutex.
    DataManagerCount queuedOperations;
    int clothingStage = -1;

    // The renderer in the middle of a rebuild; null when none.
    static MakTavRenderer* s_changingTav;

    static constexpr int kNumAnimationsPerGender = 67;
    static constexpr int kNumSpecies = 8;
    // Rows with a meaning of their own.
    static constexpr int kRegularIdleRows[3] = {0, 1, 2};
    static constexpr int kCheckOutSelfBottomRow = 6;
    static constexpr int kCheckOutSelfTopRow = 7;
    static constexpr int kCheckOutSelfShoesRow = 8;
    static constexpr int kFatFlavourRow = 61;
    static constexpr int kFlexFlavourRow = 62;
    static constexpr int kLineUpIdleRow = 63;
    // Traits are commodity kinds from this base on.
    static constexpr unsigned int kFirstTraitKind = 0x11000000;

    static int GetNumAnimationsPerGender() { return kNumAnimationsPerGender; }
    // The row of a trait's animation; -1 for trait 19 and for a kind that
    // names no trait of the tables.
    static int GetTraitAnimationRow(Simulation::CommodityKind trait);

    static unsigned int s_nMakAdultMaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakChildMaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakTeenMaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakElderMaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakAdultFemaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakChildFemaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakTeenFemaleTavAnimations[kNumAnimationsPerGender];
    static unsigned int s_nMakElderFemaleTavAnimations[kNumAnimationsPerGender];
    // The tables by species (0 adult male ... 7 elder female).
    static const unsigned int* const genderAnimationSetNames[kNumSpecies];
};
