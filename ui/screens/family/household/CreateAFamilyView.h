// The 3D side of create-a-family and the keeper of the family being built:
// one edited state and one renderer a slot, the line-up standing in the
// tav maker's room with the marker over the current tav, and the moves
// between the screen and the create-a-family slots of the game data. Slots
// holding a tav stay contiguous from 0: a deletion closes the gap.
#pragma once

#include "appearance/mak/MakListener.h"
#include "appearance/mak/MakMediator.h"
#include "appearance/mak/MakViews.h"
#include "engine/core/EScene.h"
#include "ui/screens/family/household/FamilySlots.h"

#include <array>
#include <memory>

class ERC;
class ERShader;
class ETexture;
class GlimmetModel;
class MakScene;
class MakTavDescription;
class MakTavRenderer;
class MakTavState;

namespace UI
{

class FamilyList;

class CreateAFamilyView : public MakListener, public CreateAFamilyViewBase
{
public:
    // Where the camera looks.
    enum eCFViewFocus : int
    {
        kFocusFamily = 0,
        kFocusCreateATav = 1,
        kFocusGenetics = 2,
    };
    static constexpr int kFocusArea = 49;
    static constexpr int kMarkerBone = 27;
    static constexpr int kPortraitSize = 64;

    CreateAFamilyView();
    ~CreateAFamilyView() override;

    // The slots' tavs and the scene; safe on the background thread.
    void Init();
    // The idle animations and the marker's model, taken on the application
    // thread, whose resource managers nothing locks. Once.
    void TakeResourceReferences();
    void StartupMediator();
    void ShutdownMediator();
    void Update(float dt);
    void Draw(ERC* rc);

    int GetNumSlots() const { return m_numSlots; }
    bool IsSlotValid(int slot) const { return slot >= 0 && slot < m_numSlots; }
    bool HasTavInSlot(int slot) const;
    int GetNumberOfCreatedTavs() const;
    const unsigned short* GetTavFirstName(int slot) const;
    const unsigned short* GetTavLastName(int slot) const;
    ERShader* GetTavFaceShader(int slot) const;
    MakTavRenderer* GetTavRenderer(int slot) const;
    MakTavState* GetTavState(int slot) const override;
    MakTavState* GetCurrentTavState() const override { return GetTavState(m_currentSlot); }
    void SetCurrentTavSlot(int slot) { m_currentSlot = slot; }
    int GetCurrentTavSlot() const { return m_currentSlot; }
    eCFViewStates GetCurrentState() const { return m_state; }
    void SetState(eCFViewStates state) override;
    eCFViewFocus GetCameraFocus() const { return m_focus; }
    void ChangeCameraFocus(eCFViewFocus focus);
    void ZoomCamera(int focus);
    void GetFamilySizeInfo(int& total, int& grownMales, int& grownFemales) const;
    bool DoesFamilyContainAdult() const;
    const unsigned short* GetFamilyName() const { return m_familyName.data(); }
    // The name the player gives the household.
    void SetFamilyName(const unsigned short* name);
    // The name the household goes into the town with: the family name,
    // unless it is only the name of a household none of whose tavs stays;
    // otherwise the lowest tav's last name.
    const unsigned short* GetNameForHousehold(int lowestSlot) const;

    MakMediator& GetOwnMediator() { return m_ownMediator; }
    MakScene* GetScene() const { return m_scene.get(); }
    GlimmetModel* GetGlimmet() const { return m_glimmet.get(); }

    bool AddFamilyMember(int slot);
    // False for a slot out of range or one already holding a tav.
    bool SaveNewTav(const MakTavDescription& record, int slot, bool isNew);
    unsigned int PickFreeTavPositionNum(const MakTavRenderer* renderer) const;
    void Save2CurrentTav(const MakTavDescription& record);
    bool DeleteCurrentTav();
    // The view keeps the texture for the slot's face picture.
    void SetTavFaceTexture(int slot, ETexture* texture);
    void SetupTavs();
    void DrawRenderer(ERC* rc);
    void DrawGlimmet(ERC* rc);
    void SaveRelationsToFamilySlots(const FamilyList& list);
    void SaveTav2FamilySlot(int slot);
    // False when nothing could be written or the neighbourhood was not
    // saved.
    bool SaveData2Neighborhood();

private:
    void ReleaseFaceShader(int slot);
    void DestroySlot(int slot);

    MakMediator m_ownMediator;
    std::unique_ptr<MakScene> m_scene;
    int m_numSlots = kMaxFamilySlots;
    std::array<std::unique_ptr<MakTavState>, kMaxFamilySlots> m_states;
    std::array<std::unique_ptr<MakTavRenderer>, kMaxFamilySlots> m_renderers;
    std::array<ETexture*, kMaxFamilySlots> m_faceTextures = {};
    std::array<ERShader*, kMaxFamilySlots> m_faceShaders = {};
    std::array<unsigned short, 256> m_familyName = {};
    // The family name is the edited household's, not one the player gave.
    bool m_familyNameFromHousehold = false;
    std::unique_ptr<GlimmetModel> m_glimmet;
    ELights m_lights;
    bool m_lightsSet = false;
    eCFViewFocus m_focus = kFocusFamily;
    int m_currentSlot = -1;
    bool m_mediatorStarted = false;
    bool m_referencesTaken = false;
    eCFViewStates m_state = kNormal;
};

} // namespace UI
