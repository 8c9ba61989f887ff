// The display model of an ordinary simulated object: the model, shader,
// particle effects and lights its graphic state asks for, placed from its
// tile, facing and container, animated on the object's own controller
// (notes play sounds, start effects and hand numbered events to the trees),
// lit by its room or tinted for the tools and the pie menu, and drawn with a
// pulsing cursor ring while highlighted. The wall, multi-tile, counter-top
// and shrub variants place themselves their own way.
#pragma once

#include "anim/data/ERNoteTracks.h"
#include "engine/core/EScene.h"
#include "foundation/math/EMat4.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/house/ITavInstance.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/chunk/ResFile.h"
#include "simulation/objects/services/ObjectSceneServices.h"

#include <map>
#include <memory>
#include <vector>

class EAnimController;
class EILight;
class ERModel;
class cXMTObject;
class CTilePt;
class EIWallPart;
class ERShader;

namespace Effects
{
class EParticleObj;
}

// The trees' request to play or stop an overlay animation.
struct AnimateObjectParam
{
    short index = 0;
    unsigned char flags = 0;
    bool GetMirrored() const { return (flags & 0x1) != 0; }
    bool GetPlayOverlay() const { return (flags & 0x2) != 0; }
    bool GetStopOverlay() const { return (flags & 0x4) != 0; }
};

// The leading fields of the object-animation definition now shown.
class TavsObjAnimDef
{
public:
    void SetModelID(unsigned int id) { m_model = id; }
    unsigned int GetModelID() const { return m_model; }
    void SetEffectID(unsigned int id) { m_effect = id; }
    unsigned int GetEffectID() const { return m_effect; }
    void SetAnimationID(unsigned int id) { m_animation = id; }
    unsigned int GetAnimationID() const { return m_animation; }
    void SetSearchShaderID(unsigned int id) { m_searchShader = id; }
    unsigned int GetSearchShaderID() const { return m_searchShader; }
    void SetShaderID(unsigned int id) { m_shader = id; }
    unsigned int GetShaderID() const { return m_shader; }
    void SetLight(unsigned int state) { m_light = state; }
    unsigned int GetLight() const { return m_light; }

private:
    unsigned int m_model = 0;
    unsigned int m_effect = 0;
    unsigned int m_animation = 0;
    unsigned int m_searchShader = 0;
    unsigned int m_shader = 0;
    unsigned int m_light = 0;
};

// One record of the counter-model table: a counter's model, the model of
// the sink piece drawn on it, and the counter's model with the sink's hole.
struct ECntrMdlLkupNode
{
    unsigned int counterModel = 0;
    unsigned int sinkModel = 0;
    unsigned int counterWithSinkModel = 0;
    unsigned int unused = 0;
};

// What the models ask of the game above them. The defaults answer for a
// shell without a game: the main view, no pie menu, no debug options, no
// counter table, a 30 Hz frame, the simulator's own speed.
class ObjectModelServices
{
public:
    virtual ~ObjectModelServices();
    virtual float GetFrameTime();
    // The simulator's speed multiplier when it runs in mode 1, else 1.0.
    virtual float GetSimSpeed();
    virtual bool GetDebugOption(const char* /*name*/) { return false; }
    // The game-wide draw-pass word: 0 the main view.
    virtual int GetDrawPass() { return 0; }
    // The object the open interaction pie menu has selected; null without.
    virtual cXObject* GetPieMenuSelectedObject() { return nullptr; }
    virtual bool IsInSocialModePlayerControlledCameraMode() { return false; }
    virtual const std::vector<ECntrMdlLkupNode>& GetCounterModelTable();
    // The selection marker's colour, the pulsing ring's.
    virtual EVec3 GetGlimmetColor() { return EVec3(1.0f, 1.0f, 1.0f); }
    // The elevated height of the tile's story in the town's layout.
    virtual float GetStoryHeight(const CTilePt& tile);
    // The object's animation table entries (table 135 of its own file and
    // of its semi-global file): the animation id of an entry, 0 for none.
    virtual int GetAnimTableCount(cXObject* object, bool semiGlobal);
    virtual unsigned int GetAnimTableEntry(cXObject* object, bool semiGlobal, int index);
};

ObjectModelServices& GetObjectModelServices();
// Null restores the defaults.
void SetObjectModelServices(ObjectModelServices* services);

class ITavsObjectModel : public ITavInstance, public IObjectAnimationModel
{
    ESTORABLE_DECLARE(ITavsObjectModel)

public:
    // Model flags.
    static constexpr unsigned int kEnableDeferred = 0x80000000u;
    static constexpr unsigned int kEffectsHidden = 0x40000000u;
    static constexpr unsigned int kOutdoors = 0x20000000u;
    static constexpr unsigned int kFrozen = 0x10000000u;
    // Tile (x, y) covers x to x + 1 in the world, as the floors, the walls
    // and the people standing on it have it, while the placement counts a
    // tile by its index; the models are built around their pivot, which
    // belongs on the tile's centre, where a person using the object stands.
    static constexpr float kTileCentre = 0.5f;
    // Track states.
    enum TrackState : int
    {
        kNoTrack = 0,
        kStartedImmediate = 1,
        kBlendingIn = 2,
    };
    // Note kinds.
    enum NoteType : int
    {
        kNoteSound = 5,
        kNoteEvent = 6,
        kNoteEffectToggle = 10,
        kNoteEffectContinual = 16,
        kNoteEffectStart = 17,
        kNoteEffectStop = 18,
    };
    // Object animation flags (data field 56).
    static constexpr unsigned short kAnimFromTable = 1;
    static constexpr unsigned short kAnimRestartEveryFrame = 2;
    static constexpr unsigned short kAnimRestartOnce = 4;
    static constexpr unsigned short kAnimInProgress = 8;
    static constexpr unsigned short kAnimMirror = 16;

    ITavsObjectModel();
    ~ITavsObjectModel() override;
    ITavsObjectModel(const ITavsObjectModel&) = delete;
    ITavsObjectModel& operator=(const ITavsObjectModel&) = delete;

    virtual const char* GetModelClassName() const { return "ITavsObjectModel"; }

    // Lifetime and frame.
    virtual void Create(cXObject* object, EHouse* house, EIObjectMan::eLevelOfDetailInstance lod);
    void Init() override;
    void Update() override;
    void DoAnimation() override;
    void DoLightingCalculation() override;
    int VisibilityTest(E3DWindow& window) override;
    void Draw(ELevelDrawData& data) override;
    void CleanupStuff(ERLevel* level) override;
    void DrawAsShadow(ELevelDrawData& data) override;
    void SetObjOrient() override;
    void CreateShadow() override;
    void InsertSubModelsInHouse(ERLevel* level) override;
    void RemoveSubModelsFromHouse(ERLevel* level) override;
    void PropigateFlagsToSubModels() override;
    EIStaticModel* GetShadow() override { return m_pShadow; }
    bool IsMultiTilePart() override;
    void SetupLights() override;
    virtual void OrentSubObject();
    virtual int GetTreeType();

    // Graphic state.
    void SetInitalObjectState();
    void UpdateModel(const ObjAnimDef& definition);
    void SetSOMModel(unsigned int id);
    void SetShellModel();
    void UpdateShader(const ObjAnimDef& definition);
    void ChageShader(unsigned int search, unsigned int shader);
    void UpdateParticle(const ObjAnimDef& definition);
    void SetupCharacter();
    void TurnLights(bool on);
    void SaveLightsState();
    void RestoreLightsState();
    void CalcOrient();
    void CalcDynamicOrient();
    int GetAdjacentRoom(bool recompute);
    void SetWallForPortal();
    void OrientSubObjects();
    float GetHeightOffset();
    float GetRot() const { return m_rotation; }
    bool IsVisible();
    bool IsBeingInteractedWith();
    void DrawSubModels(ELevelDrawData& data, EOrderTableData* entry);
    void DrawCursorHighLight(ELevelDrawData& data, const EVec3& position, bool pulsing);
    static void CursorOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);

    // The ring's horizontal scale at a pulse time in whole milliseconds.
    static float CursorRingScale(int milliseconds);
    // The substitutes for the palm, date palm, banana and papaya trees
    // (types 0 to 3); type 4 and others keep the ids.
    static unsigned int GetTreeModelId(int type, unsigned int model);
    static unsigned int GetTreeAnimationId(int type, unsigned int animation);

    // Placement.
    void ApplyMatrix(float rotation, const EVec3& position, const EVec3& scale);

    // Animation.
    ObjAnimDef GetAnimDef(int state, bool warn) const;
    unsigned int GetAnimRefByIndex(short index, bool warn);
    unsigned int GetAnimationToCheck(const ObjAnimDef& definition);
    bool PreloadAnimation(unsigned int id);
    void ClearPreloadedAnims();
    void CheckAnimationPreload();
    void CheckModelPreload(const ObjAnimDef& definition);
    void SetPreloadedModel(unsigned int id);
    void StartNewAnimTrack(const ObjAnimDef& definition, bool restart);
    void AnimStartImmediate(unsigned int anim, float startSeconds);
    void AnimStartBlendIn(unsigned int anim, float startSeconds);
    void KillAllAnimTracks();
    bool ShouldAnimStartBlendIn(unsigned int anim) const { return m_curAnimDef.GetAnimationID() != 0 && anim != 0; }
    bool ShouldAnimStartImmediate(unsigned int anim) const { return anim != 0; }
    bool ShouldKillAllAnimTracks(unsigned int anim) const { return anim == 0; }
    void UpdateAnimTrack(const ObjAnimDef& definition, bool restart);
    void UpdateTracks();
    void UpdateAnimController();
    void ProcessPropertyEventTags(const ObjAnimDef& definition, float speed);
    int processAnimEvents(const EAnimNoteList& notes, int from, int count, bool backwards);
    bool animEventHandler(const EAnimNote& note, int index, int delay);
    void UpdateAnimOverlayTracks();
    void ProcessOverlayEventTags();
    // One overlay's notes for this frame.
    void ProcessOverlayNotes(int n, const EAnimNoteList& notes, int lengthMs, float speed);
    bool TryAnimateObjectOverlay(const AnimateObjectParam* param);
    void SetOverlayAnimRunning(unsigned int n, bool on);
    bool GetOverlayAnimMirrored(unsigned int n);
    void SetOverlayAnimMirrored(unsigned int n, bool on);
    int TryAnimateObject(short index, short* event, short forwardTarget);

    // What the animate-object primitive drives.
    int TryAnimateObject(unsigned int anim, short* events, short tagTarget) override;
    int TryAnimateObjectOverlay(const XPrimParam& param) override;
    int PreloadAnimationById(unsigned int anim) override { return PreloadAnimation(anim) ? 1 : 2; }
    unsigned int GetAnimRefByIndex(int index, bool warn) override;
    unsigned int GetAnimDefAnimationID(int index) override;

    // State for the owner, the tests and the run report.
    EHouse* GetHouse() const { return m_pHouse; }
    void SetHouse(EHouse* house) { m_pHouse = house; }
    unsigned int GetModelFlags() const { return m_modelFlags; }
    void SetModelFlags(unsigned int flags) { m_modelFlags = flags; }
    int GetCurrentState() const { return m_curState; }
    int GetPendingState() const { return m_pendingState; }
    const TavsObjAnimDef& GetCurrentDef() const { return m_curAnimDef; }
    int GetTrackState() const { return m_trackState; }
    int GetEventCursor() const { return m_eventCursor; }
    bool IsWaitingForPickup() const { return m_waitingForPickup != 0; }
    bool IsEventsMuted() const { return m_eventsMuted != 0; }
    const std::vector<int>& GetPendingEvents() const { return m_pendingEvents; }
    int GetEffectCount() const { return static_cast<int>(m_effects.size()); }
    unsigned int GetEffectId(int i) const { return m_effects[static_cast<std::size_t>(i)].id; }
    bool IsEffectContinual(int i) const { return m_effects[static_cast<std::size_t>(i)].continual; }
    const std::vector<ITavInstance*>& GetSubObjects() const { return m_subObjects; }
    const std::vector<EILight*>& GetLights() const { return m_lights; }
    const EVec3& GetScale() const { return m_scale; }
    const EVec3& GetPositionField() const { return m_position; }
    float GetCursorTime() const { return m_cursorTime; }
    float GetLastRingScale() const { return m_lastRingScale; }
    const EVec3& GetLastRingColour() const { return m_lastRingColour; }
    const ELights& GetObjectLights() const { return m_lights1; }
    int GetOverlayCursor(int n) const { return m_overlayCursor[n]; }
    int GetLastOverlay() const { return m_lastOverlay; }
    unsigned int GetPreloadedModel() const { return m_preloadedModel; }
    bool IsPreloadedModelLoaded() const { return m_preloadedLoaded != 0; }
    const std::map<unsigned int, bool>& GetPreloadedAnims() const { return m_preloaded; }
    EAnimController* GetController() const { return m_pController.get(); }
    // Counts graphic-state changes and animation starts for the run report.
    int GetStateChangeCount() const { return m_stateChanges; }
    int TakeStateChanges()
    {
        const int changes = m_stateChanges - m_reportedChanges;
        m_reportedChanges = m_stateChanges;
        return changes;
    }
    const std::vector<unsigned int>& GetStartedAnims() const { return m_startedAnims; }
    void ClearStartedAnims() { m_startedAnims.clear(); }

    // The white shader the tools tint with, loaded by the game.
    static ERShader* m_pWhiteShader;
    static unsigned char _ISOM_bUpdateWarn;

protected:
    // The animation's notes and length (ms); null when it has none. Virtual
    // so a shell without a disc can give its own.
    virtual const EAnimNoteList* GetAnimNotes(unsigned int anim, int& lengthMs);
    // Whether the animation is resident, and its duration in ms.
    virtual bool IsAnimLoaded(unsigned int anim);
    virtual int GetAnimDurationMs(unsigned int anim);
    virtual bool IsModelLoaded(unsigned int model);
    // The controller's main track: its animation, whether it has run to its
    // end, and its play mode (-1 without an executing track).
    virtual unsigned int GetMainTrackAnimId();
    virtual bool IsMainTrackComplete();
    virtual int GetMainTrackPlayMode();

    void StoreCreateArguments(cXObject* object, EHouse* house)
    {
        SetXOb(object);
        m_pHouse = house;
    }
    EVec3 HouseOrigin() const;
    bool IsInRoom(const CTilePt& tile) const;
    float StoryHeight(const CTilePt& tile) const;
    void MovePointLights();
    void DeleteNonContinualParticleEffects();
    void DeleteAllEffects();
    void CreateEffect(unsigned int id, bool continual);
    int FindEffect(unsigned int id) const;
    ERShader* PickLights();

    struct RunningEffect
    {
        std::unique_ptr<Effects::EParticleObj> obj;
        unsigned int id = 0;
        bool continual = false;
    };

    EHouse* m_pHouse = nullptr;
    // The window's last answer for the object's box.
    E3DWindow::KeptTest m_keptTest;
    unsigned int m_modelFlags = 0;
    int m_curState = -1;
    int m_pendingState = -1;
    int m_trackState = kNoTrack;
    float m_timeInAnim = 0.0f;
    float m_rotation = 0.0f;
    EVec3 m_position;
    TavsObjAnimDef m_curAnimDef;
    unsigned int m_heldShader = 0;
    std::vector<RunningEffect> m_effects;
    EIStaticModel* m_pShadow = nullptr;
    std::vector<ITavInstance*> m_subObjects;
    EIWallPart* m_pPortalWall = nullptr;
    std::vector<EILight*> m_lights;
    EVec3 m_scale{0.0f, 0.0f, 0.0f};
    float m_eventRemainder = 0.0f;
    int m_eventCursor = 0;
    unsigned char m_started = 0;
    unsigned char m_clampAtEnd = 0;
    unsigned char m_eventsMuted = 0;
    unsigned char m_waitingForPickup = 0;
    std::vector<int> m_pendingEvents;
    // Animation id -> whether a reference is held.
    std::map<unsigned int, bool> m_preloaded;
    int m_overlayCursor[2] = {0, 0};
    float m_overlayRemainder[2] = {0.0f, 0.0f};
    int m_lastOverlay = -1;
    unsigned int m_preloadedModel = 0;
    unsigned char m_preloadedLoaded = 0;
    ERModel* m_pCursorModel = nullptr;
    float m_cursorTime = 0.0f;
    EIObjectMan::eLevelOfDetailInstance m_lod = EIObjectMan::kLODHigh;
    std::unique_ptr<EAnimController> m_pController;
    // What the lighting calculation chose, for both sides.
    ELights m_lights1;
    ELights m_lights2;
    float m_lastRingScale = 0.0f;
    EVec3 m_lastRingColour;
    bool m_restartedUnchanged = false;
    int m_stateChanges = 0;
    int m_reportedChanges = 0;
    std::vector<unsigned int> m_startedAnims;
};

// Wall-mounted objects stand at the wall, half a tile less a little from
// their tile's centre.
class ITavsWallObjectModel : public ITavsObjectModel
{
    ESTORABLE_DECLARE(ITavsWallObjectModel)

public:
    const char* GetModelClassName() const override { return "ITavsWallObjectModel"; }
    void Create(cXObject* object, EHouse* house, EIObjectMan::eLevelOfDetailInstance lod) override;
    void SetObjOrient() override;
};

// Objects of several tiles stand at their pivot part, or the middle of their
// tiles.
class ITavsMultiTileObjectModel : public ITavsObjectModel
{
    ESTORABLE_DECLARE(ITavsMultiTileObjectModel)

public:
    const char* GetModelClassName() const override { return "ITavsMultiTileObjectModel"; }
    void Create(cXObject* object, EHouse* house, EIObjectMan::eLevelOfDetailInstance lod) override;
    void SetObjOrient() override;
    void SetSlotOffsets(cXMTObject* part, EVec2& centre);
};

// Counter tops: a sink on the counter's tile swaps the counter's model for
// one with the sink's hole and adds the sink piece.
class ITavsCounterTopObject : public ITavsObjectModel
{
    ESTORABLE_DECLARE(ITavsCounterTopObject)

public:
    const char* GetModelClassName() const override { return "ITavsCounterTopObject"; }
    void Create(cXObject* object, EHouse* house, EIObjectMan::eLevelOfDetailInstance lod) override;
    void SetObjOrient() override;
    static bool IsSinkId(cXObject* object);
};

// Hedges stretch toward their neighbours so a row of them closes up.
class IShrubObject : public ITavsObjectModel
{
    ESTORABLE_DECLARE(IShrubObject)

public:
    const char* GetModelClassName() const override { return "IShrubObject"; }
    void Create(cXObject* object, EHouse* house, EIObjectMan::eLevelOfDetailInstance lod) override;
    void SetObjOrient() override;
};

bool IsShrubId(cXObject* object);

// Makes the object manager create these classes.
void InitObjectModels();
