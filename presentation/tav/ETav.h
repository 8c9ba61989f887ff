// The display instance of one simulated person: its assembled, skinned
// model (or a service person's one fixed model), its shadow, its 3-D head
// for portraits and the cursor ring under it. Clothing and skin changes
// rebuild the model on the resource loader's thread while the old parts go
// on being drawn; the space above the head passes between the selection
// marker and the skill meter.
#pragma once

#include "anim/person/core/PersonAnimServices.h"
#include "appearance/mak/ETavsDataManager.h"
#include "engine/core/EScene.h"
#include "level/draw/ELevelDrawData.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/overhead/OverheadTav.h"

#include <atomic>

class cXPerson;
class EResource;
class ERModel;
class ESpriteRender;
class ETavs3DHead;
class SAnimator2;
class TavModelQLM6;
class TavPartInstance;

// The person's shadow: a static model the level draws as a shadow, with the
// shadows of the props the person carries.
class ETavShadow : public EIStaticModel
{
public:
    explicit ETavShadow(cXPerson* person);
    ~ETavShadow() override;

    int VisibilityTest(E3DWindow& window) override;
    void DrawShadow(ELevelDrawData& data) override;
    void GetShadowCenter(EVec3& centre) const override;
    cXPerson* GetPerson() const { return m_person; }

private:
    cXPerson* m_person = nullptr;
};

// The tuning of a person's lighting.
struct TavLightingTuning
{
    float ambientScale = 1.0f;
    float lightScale = 1.0f;
    float third = 0.8f;
    float minAmbientIntensity = 0.2f;
};
extern TavLightingTuning g_tavLightingTuning;

// Its overhead state and skill-meter sprite are what the sprites and the
// selection marker ask of a tav.
class ETav : public ITavInstance, public PersonDisplay, public ETavsDataManagerClient, public OverheadTav
{
    ESTORABLE_DECLARE(ETav)

public:
    // Display flags.
    enum : unsigned short
    {
        kChangingOutfit = 0x0001,
        kNoCurtain = 0x0004,
        kDrawOn = 0x0008,
        kCommandPosted = 0x0040,
        kDrawnThisFrame = 0x0080,
        kReleaseMorphs = 0x0100,
        kHidden = 0x0200,
        kFirstFrame = 0x0400,
        kModelSetUp = 0x0800,
        kSkinRequested = 0x1000,
        kThumbnailDirty = 0x2000,
        kPulseDirection = 0x4000,
        // Drawn with its morphs for the last time: they go at the next
        // update, once the processor has read them.
        kMorphsToRelease = 0x0010,
    };
    // Model commands.
    enum : unsigned int
    {
        kInitModelCommand = 0,
        kChangeClothingCommand = 1,
    };
    // Overhead states.
    enum : int
    {
        kMarker = 0,
        kMeterAtRest = 1,
        kMarkerLeaving = 3,
        kMeterLeaving = 5,
        kMarkerReturning = 7,
        kMeterArriving = 8,
        kOverheadOff = 10,
    };
    // Person data fields and the misc flag the instance reads.
    static constexpr int kFieldNeverCached = 2;
    static constexpr int kFieldCensor = 11;
    static constexpr int kNeighborSkinColour = 38;
    static constexpr int kObjectFieldHidden = 34;
    static constexpr unsigned int kMiscCreated = 0x80;
    // The longest InitModel waits for the person's creation to finish.
    static constexpr int kCreationWaitMs = 2000;
    static constexpr unsigned int kSortKey = 8192;
    static constexpr unsigned int kShadowHiddenFlag = 0x200000;

    // For the type registry: the base, the entries and the prop lights only.
    ETav();
    explicit ETav(cXPerson* person);
    ~ETav() override;

    // The level's side.
    void Update() override;
    void DoAnimation() override;
    int VisibilityTest(E3DWindow& window) override;
    void Draw(ELevelDrawData& data) override;
    // In view this frame: the frame's draw decision is taken, and a body
    // that would be drawn is stamped with the game time it was seen.
    void Seen() override;
    bool CanDestroy() override;
    EIStaticModel* GetShadow() override;
    EVec3 GetObCenter() override;
    void DrawGeometry(ERC* rc) override;
    void SetOrient(const EMat4& orient) override;
    const char* GetInstName(InstType& type) override;

    // The animator's side.
    void SetDontDrawCurtainWhenChangingSkin(bool on) override;
    bool HasQueuedOperation() const override;
    void DrawTav(bool on) override;
    bool GetIsModelLoaded() const override { return (m_flags & kModelSetUp) != 0; }
    void UpdateTavModel() override { m_flags |= kSkinRequested; }
    void SetIsChangingOutfit(bool on) override;
    bool GetIsChangingOutfit() const override { return (m_flags & (kChangingOutfit | kSkinRequested)) != 0; }
    void SetTavIsHidden(bool on) override;
    bool GetTavIsHidden() const { return (m_flags & kHidden) != 0; }
    float GetCharacterScale() const override;
    bool IsModelChangePending() const override { return m_skinChangeState != -1; }
    void SetCensorMode(unsigned char mode) override { m_censorMode = mode; }
    unsigned char GetCensorMode() const { return m_censorMode; }
    bool HasPersonModel() const override { return m_model != nullptr; }
    void SetVisibilitySphere(const EBoundSphere& sphere) override { m_visibilitySphere = sphere; }
    void SetBounds(const EBound3& box) override { EInstance::SetBounds(box); }
    bool HasShadowInstance() const override { return m_shadow != nullptr; }
    void SetShadowBounds(const EBound3& box) override;

    void InitModel();
    cXPerson* GetPerson() const { return m_person; }
    TavModelQLM6* GetTavModel() const { return m_model; }
    ETavShadow* GetTavShadow() const { return m_shadow; }
    ETavs3DHead* GetTavHead() const { return m_head; }
    TavPartInstance* GetModelPart(int bodyPart) const;
    bool CreateSkinAsync();
    void UpdateQueuedOperation();
    void tProcessCommand(unsigned int command) override;
    bool AbortClothingChange();
    void CreateThumbnail();
    int GetPlayerIndex() const;
    void SetSkillMeterRenderer(ESpriteRender* renderer) override { m_skillMeterRenderer = renderer; }
    ESpriteRender* GetSkillMeterRenderer() const override { return m_skillMeterRenderer; }
    bool IsCensorRequired() const;
    bool IsServiceNPC() const;

    // Drawing.
    static void TavOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);
    static void ServiceNpcOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);
    static void CensorOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);
    static void PropOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);
    static void SkillMeterOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);
    void DrawTavAndNpcCommonItems(ERC* rc);
    void DrawCursorHighLight(ERC* rc, bool pulse);
    // A request: 0 the marker, 1 the skill meter, 10 neither.
    void SetGlimmetState(int request) override;
    int GetGlimmetState() const override { return m_overheadState; }
    void UpdateGlimmet();
    void DrawGlimmet(ERC* rc);
    float UpdateGlimmet(EVec3& inner, EVec3& outer);
    void DrawSkillMeter(ERC* rc);
    static float CalcColorIntensity(const EVec3& colour)
    {
        return 0.3f * colour.x + 0.59f * colour.y + 0.11f * colour.z;
    }
    static const ELights& GetGreenLights();
    // The person's own light set made to the tuning: the ambient scaled and
    // raised to the minimum intensity, every light scaled.
    static void TuneLights(ELights& lights, const TavLightingTuning& tuning);
    // A clothing set named "nude", in any case.
    static bool IsNudeSetName(const char* name);

    // The application's thread: the only one that runs the change states.
    // Until it is named, the first thread to make an instance is taken.
    static void SetApplicationThread();
    static ETav* GetChangingTav() { return s_changingTav.load(); }

    // What tests and the report read.
    unsigned short GetFlags() const { return m_flags; }
    int GetSkinChangeState() const { return m_skinChangeState; }
    float GetOverheadTimer() const { return m_overheadTimer; }
    float GetHighlightTimer() const { return m_highlightTimer; }
    int GetPendingCommands() const;
    // Clothing changes finished (or swapped in by an abort).
    int GetClothingChanges() const { return m_clothingChanges; }
    const EOrderTableData& GetBodyEntry() const { return m_bodyEntry; }
    const EOrderTableData& GetCensorEntry() const { return m_censorEntry; }
    const EOrderTableData& GetOverheadEntry() const { return m_overheadEntry; }
    const EOrderTableData& GetPropEntry() const { return m_propEntry; }
    const ELights& GetPropLights() const { return m_propLights; }
    const ELights& GetBodyLights() const { return m_bodyLights; }
    EResource* GetCursorModel() const { return m_cursorModel; }

protected:
    // Into the level's order table; a test records the entries instead.
    virtual void FileInOrderTable(EOrderTableData& entry);

private:
    void SetupEntries();
    // The frame's draw decision (drawn, first frame, censor's alpha); false
    // when nothing of the person can be drawn.
    bool PrepareFrame();
    bool WouldDrawBody() const;
    void InitShadow();
    void InitServiceNPC();
    void InitNormalTav();
    bool ReadModelFromCache();
    bool TryCacheModel(bool release);
    // On the loader's thread: the model alone.
    void ChangeClothing();
    // On the application thread, once the model's change has run: what the
    // simulation sees of the new outfit.
    void ApplyClothingChange();
    void OnClothingChanged();
    void UpdateSkinChange();
    void UpdateShadow();
    void ComputeLights();
    SAnimator2* GetAnimator() const;
    EAnimController* GetController() const;
    unsigned int GetTypeGUID() const;
    void DeleteModel();

    EOrderTableData m_bodyEntry;
    EOrderTableData m_censorEntry;
    EOrderTableData m_overheadEntry;
    EOrderTableData m_propEntry;
    ELights m_propLights;
    cXPerson* m_person = nullptr;
    TavModelQLM6* m_model = nullptr;
    ETavShadow* m_shadow = nullptr;
    int m_overheadState = kMarker;
    float m_overheadTimer = 0.0f;
    EResource* m_cursorModel = nullptr;
    float m_highlightTimer = 0.0f;
    ESpriteRender* m_skillMeterRenderer = nullptr;
    ETavs3DHead* m_head = nullptr;
    int m_lastCensorFlags = 0;
    int m_skinChangeState = -1;
    unsigned short m_flags = 0;

    // Host state: the light set the level's instance carries, the sort
    // position of the entries and the far point of the censor entry.
    ELights m_bodyLights;
    EVec3 m_sortPosition;
    EVec3 m_farPoint{1e10f, 1e10f, 1e10f};
    EBoundSphere m_visibilitySphere;
    EMat4 m_cursorMatrix;
    ELights m_cursorLights;
    unsigned char m_censorMode = 1;
    bool m_serviceNPC = false;
    int m_clothingChanges = 0;
    // The engine frame whose draw decision Seen took, and that decision.
    int m_preparedFrame = -1;
    bool m_prepared = false;

    static std::atomic<ETav*> s_changingTav;
};

// The model of the ring under a pointed-at person.
inline constexpr const char* kTrackingCursorModel = "TRACKING_CURSOR";
