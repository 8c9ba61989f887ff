/*
 * Keeps the family under construction as parallel arrays indexed by slot: a state with the edited
 * record, a renderer made from that state, and a face texture with its shader. Init fills the
 * slots from the game data, and edits then go through SaveNewTav, Save2CurrentTav and
 * DeleteCurrentTav, which act on or move m_currentSlot. The view's own mediator carries events to
 * the scene, the states and the renderers, so it has to be started before a tav is added and shut
 * down before those objects go. SaveData2Neighborhood takes the finished family back to the game
 * data's slots and then to the neighbourhood file.
 */
#include "ui/screens/family/household/CreateAFamilyView.h"

#include "appearance/mak/MakScene.h"
#include "appearance/mak/MakTavRenderer.h"
#include "appearance/mak/MakTavState.h"
#include "appearance/model/CharacterImageMaker.h"
#include "appearance/model/TavModelQLM6.h"
#include "appearance/record/MakEvents.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "game/save/EFamilyConstructData.h"
#include "presentation/overhead/Glimmet.h"
#include "render/context/ERC.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/town/neighborhood/ENeighborhoodCustomChar.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/family/household/FamilyTree.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <new>

namespace UI
{

namespace
{

constexpr int kGeneticsScreen = 4;
constexpr int kSourceNoWrite = 5;

bool IsEmpty(const unsigned short* text)
{
    return !text || text[0] == 0;
}

// Null and empty text count as equal. The loop stops at the first difference or at an end, and the
// units found there decide: "ab" against "a" stops with 'b' against 0, so they differ.
bool SameText(const unsigned short* a, const unsigned short* b)
{
    for (; a && b && *a && *a == *b; ++a, ++b)
    {
    }
    return (a ? *a : 0) == (b ? *b : 0);
}

constexpr unsigned short kNoText[1] = {0};

// The size counts units including the terminator and must be at least 1. Longer text is cut: a
// 256-unit buffer takes 255 units and the closing 0. A null source gives empty text.
void CopyText(unsigned short* to, size_t size, const unsigned short* from)
{
    size_t i = 0;
    for (; from && i + 1 < size && from[i]; ++i)
        to[i] = from[i];
    to[i] = 0;
}

} // namespace

CreateAFamilyView::CreateAFamilyView()
{
    Init();
}

// The mediator goes first, while the listeners it has to let go of still exist. The slot loop runs
// to kMaxFamilySlots, the length of the arrays, rather than to m_numSlots.
CreateAFamilyView::~CreateAFamilyView()
{
    ShutdownMediator();
    for (int slot = 0; slot < kMaxFamilySlots; ++slot)
        DestroySlot(slot);
    m_scene.reset();
    m_glimmet.reset();
    UIDB::UIDBSetInt("MAK_mode", 5);
    ReleaseIdleAnimations();
}

// Builds the line-up from the family slots already marked as filled. Each AddFamilyMember makes
// its slot the current one, so the highest slot loaded ends up current, or -1 stays when there is
// none.
void CreateAFamilyView::Init()
{
    m_numSlots = GetMembersPerFamily();
    // AddFamilyMember refuses to work until the mediator is started, so this comes before the slot
    // loop.
    StartupMediator();
    for (int slot = 0; slot < m_numSlots; ++slot)
        if (ENeighborhoodCustomChar* record = GetFamilySlot(slot); record && record->IsTavInSlot())
            AddFamilyMember(slot);
    if (EFamilyConstructData* data = _gd.GetFamilyConstructData(); data && !IsEmpty(data->GetText()))
    {
        SetFamilyName(data->GetText());
        // SetFamilyName clears this flag, because it treats a name as the player's own; it has to
        // be set again after the call.
        m_familyNameFromHousehold = true;
    }
    // The marker gets no model here. DrawGlimmet draws nothing until TakeResourceReferences has
    // supplied one.
    m_glimmet = std::make_unique<GlimmetModel>();
    m_glimmet->SetRotating(true);
    m_glimmet->SetBobbing(true);
    m_glimmet->SetPosition(EVec3(0.0f, 0.0f, 0.0f));
    m_glimmet->SetBaseHeight(Glimmet::s_glimmetParms.m_baseHeight);
    m_lights = ELights();
    m_lightsSet = false;
}

void CreateAFamilyView::TakeResourceReferences()
{
    if (m_referencesTaken)
        return;
    m_referencesTaken = true;
    PreloadIdleAnimations();
    m_glimmet->SetModel(EResourceManager::CalcId("DIAMOND"));
}

void CreateAFamilyView::StartupMediator()
{
    if (m_mediatorStarted)
        return;
    m_scene = std::make_unique<MakSceneDefault>();
    m_scene->Init();
    m_ownMediator.scene = m_scene.get();
    m_ownMediator.AddListener(m_scene.get());
    m_ownMediator.familyView = this;
    m_ownMediator.AddListener(this);
    m_mediatorStarted = true;
}

// Detaches the listeners but leaves the scene, states and renderers alive. The flag makes a second
// call do nothing, and AddFamilyMember refuses from here on.
void CreateAFamilyView::ShutdownMediator()
{
    if (!m_mediatorStarted)
        return;
    m_ownMediator.RemoveListener(m_scene.get());
    m_ownMediator.scene = nullptr;
    m_ownMediator.RemoveListener(this);
    m_ownMediator.familyView = nullptr;
    for (int slot = 0; slot < kMaxFamilySlots; ++slot)
    {
        m_ownMediator.RemoveListener(m_renderers[slot].get());
        m_ownMediator.RemoveListener(m_states[slot].get());
    }
    m_mediatorStarted = false;
}

void CreateAFamilyView::Update(float dt)
{
    if (!m_scene)
        return;
    m_scene->Update(dt);
    for (auto& renderer : m_renderers)
        if (renderer)
            renderer->Update(dt);
    m_glimmet->Update(dt);
}

void CreateAFamilyView::Draw(ERC* rc)
{
    if (!m_scene)
        return;
    m_scene->Draw(rc);
    DrawRenderer(rc);
    DrawGlimmet(rc);
}

// A slot counts as filled only with both a state and a renderer. A slot number out of range is
// simply empty, so callers may pass -1.
bool CreateAFamilyView::HasTavInSlot(int slot) const
{
    return IsSlotValid(slot) && m_states[slot] && m_renderers[slot];
}

int CreateAFamilyView::GetNumberOfCreatedTavs() const
{
    int count = 0;
    for (int slot = 0; slot < m_numSlots; ++slot)
        count += HasTavInSlot(slot) ? 1 : 0;
    return count;
}

// The edited record is the source, so a name changed in the editor shows before anything is saved.
// An empty slot or one without a working record answers the localized text for an unknown name.
const unsigned short* CreateAFamilyView::GetTavFirstName(int slot) const
{
    if (MakTavState* state = GetTavState(slot); state && state->GetWorking())
        return state->GetWorking()->GetFirstName();
    return _globals.GetNewUIString("DEF_unknown").c_str();
}

const unsigned short* CreateAFamilyView::GetTavLastName(int slot) const
{
    if (MakTavState* state = GetTavState(slot); state && state->GetWorking())
        return state->GetWorking()->GetLastName();
    return _globals.GetNewUIString("DEF_unknown").c_str();
}

ERShader* CreateAFamilyView::GetTavFaceShader(int slot) const
{
    return HasTavInSlot(slot) ? m_faceShaders[slot] : nullptr;
}

MakTavRenderer* CreateAFamilyView::GetTavRenderer(int slot) const
{
    return IsSlotValid(slot) ? m_renderers[slot].get() : nullptr;
}

MakTavState* CreateAFamilyView::GetTavState(int slot) const
{
    return IsSlotValid(slot) ? m_states[slot].get() : nullptr;
}

// While busy, the loading clock is shown and the genetics screen, if it is managed, takes no
// input. CreateATavFromParentsTarget also reads this state to refuse its back and done buttons.
void CreateAFamilyView::SetState(eCFViewStates state)
{
    UISimulatorSupport::show_loading_clock(state == kBusy);
    if (UIScreenManager* screens = UIScreenManager::Existing(); screens && screens->IsScreenManaged(kGeneticsScreen))
        screens->SetHandlesInput(kGeneticsScreen, state != kBusy);
    m_state = state;
}

// The event carries both the new focus and the one being left, so m_focus may only be updated
// after the post.
void CreateAFamilyView::ChangeCameraFocus(eCFViewFocus focus)
{
    m_ownMediator.PostEvent(MakEventChangeFocus(kFocusArea, focus, m_focus, 0));
    m_focus = focus;
}

// Goes through the inherited m_mediator, which may be null, and not through m_ownMediator as
// ChangeCameraFocus does. It leaves m_focus as it was.
void CreateAFamilyView::ZoomCamera(int focus)
{
    if (m_mediator)
        m_mediator->PostEvent(MakEventChangeFocus(0, focus, 0, 0));
}

// Grown means the adult and elder species only; other ages count in the total alone. An adult
// male, an elder female and a child give 3, 1 and 1.
void CreateAFamilyView::GetFamilySizeInfo(int& total, int& grownMales, int& grownFemales) const
{
    total = grownMales = grownFemales = 0;
    for (int slot = 0; slot < m_numSlots; ++slot)
    {
        const MakTavState* state = HasTavInSlot(slot) ? m_states[slot].get() : nullptr;
        if (!state || !state->GetWorking())
            continue;
        ++total;
        const int species = state->GetWorking()->GetSpecies();
        grownMales += species == Character::kAdultMale || species == Character::kElderMale ? 1 : 0;
        grownFemales += species == Character::kAdultFemale || species == Character::kElderFemale ? 1 : 0;
    }
}

// Tests age flags, so a young adult is enough here although GetFamilySizeInfo does not count one
// as grown. Stopping at the number of created tavs relies on filled slots being contiguous from 0.
bool CreateAFamilyView::DoesFamilyContainAdult() const
{
    const int created = GetNumberOfCreatedTavs();
    for (int slot = 0; slot < created; ++slot)
    {
        const MakTavState* state = HasTavInSlot(slot) ? m_states[slot].get() : nullptr;
        if (state && state->GetWorking() &&
            (state->GetWorking()->GetAge() & (Character::kYoungAdult | Character::kAdult | Character::kElder)))
            return true;
    }
    return false;
}

void CreateAFamilyView::SetFamilyName(const unsigned short* name)
{
    CopyText(m_familyName.data(), m_familyName.size(), name);
    m_familyNameFromHousehold = false;
}

// Suppose the edited household came in as Oak. While one tav is still called Oak the name stays
// Oak; once the only tav left is an Elm, the result is Elm. A name given through SetFamilyName
// wins without that search. The pointer returned belongs to the view, to a tav's record or to a
// constant, so it should be used before any of them changes.
const unsigned short* CreateAFamilyView::GetNameForHousehold(int lowestSlot) const
{
    const unsigned short* lowest =
        HasTavInSlot(lowestSlot) ? m_states[lowestSlot]->GetWorking()->GetLastName() : kNoText;
    if (IsEmpty(GetFamilyName()))
        return lowest;
    if (!m_familyNameFromHousehold)
        return GetFamilyName();
    // A household whose tavs were all sent away and made anew is a new
    // family: the old household's name would outlive everyone who bore it.
    for (int slot = 0; slot < m_numSlots; ++slot)
        if (HasTavInSlot(slot) && SameText(m_states[slot]->GetWorking()->GetLastName(), GetFamilyName()))
            return GetFamilyName();
    return lowest;
}

bool CreateAFamilyView::AddFamilyMember(int slot)
{
    if (!m_mediatorStarted || !IsSlotValid(slot) || m_states[slot] || m_renderers[slot])
        return false;
    const MakTavDescription* record = GetFamilySlotDescription(slot);
    return record && SaveNewTav(*record, slot, false);
}

// The one place where a slot gets its state and renderer, for loaded tavs as well as new ones. The
// new tav becomes the current one, and isNew is passed on to the slot's record in the game data.
bool CreateAFamilyView::SaveNewTav(const MakTavDescription& record, int slot, bool isNew)
{
    if (!IsSlotValid(slot) || m_renderers[slot] || m_states[slot])
        return false;
    m_states[slot] = std::make_unique<MakTavState>(record, slot);
    m_ownMediator.AddListener(m_states[slot].get());
    // The renderer is given a plain pointer to the state, so the state is made first; DestroySlot
    // takes them down in the reverse order.
    m_renderers[slot] = std::make_unique<MakTavRenderer>(m_states[slot].get(), slot, true);
    m_renderers[slot]->SetPositionNum(PickFreeTavPositionNum(m_renderers[slot].get()));
    m_ownMediator.AddListener(m_renderers[slot].get());
    m_currentSlot = slot;
    if (ENeighborhoodCustomChar* family = GetFamilySlot(slot))
        family->SetNewTavInSlot(isNew);
    // Posted last, when the new state and renderer are both listening and the renderer has its
    // place.
    m_ownMediator.PostEvent(MakEventInitCharacter(m_states[slot]->GetWorking(), true, slot, false));
    return true;
}

// A place in the line-up is separate from the slot number and survives a deletion. With three tavs
// on places 0, 1 and 2, deleting slot 1 leaves places 0 and 2 in use, so the next tav gets slot 2
// but place 1. The renderer asking is skipped because it already sits in m_renderers.
unsigned int CreateAFamilyView::PickFreeTavPositionNum(const MakTavRenderer* renderer) const
{
    if (!renderer)
        return 0;
    for (int place = 0; place < m_numSlots; ++place)
    {
        bool used = false;
        for (const auto& other : m_renderers)
            used = used || (other && other.get() != renderer && other->positionNum == static_cast<unsigned>(place));
        if (!used)
            return static_cast<unsigned int>(place);
    }
    return 0;
}

// Overwrites the working record in place instead of making a new state, so the renderer's pointer
// to the state still holds. The renderer is then set up again from the changed record.
void CreateAFamilyView::Save2CurrentTav(const MakTavDescription& record)
{
    if (!IsSlotValid(m_currentSlot))
        return;
    MakTavState* state = m_states[m_currentSlot].get();
    if (state && state->GetWorking())
    {
        state->GetWorking()->CopyFrom(record);
        if (MakTavRenderer* renderer = m_renderers[m_currentSlot].get())
            renderer->SetupTavCommon(true);
    }
    m_ownMediator.PostEvent(MakEventResetCharacterDraw(false, true, m_currentSlot, false));
}

// Drops the shader through the shader manager's reference count and forgets both pointers. The
// slot must be a valid array index; callers check that.
void CreateAFamilyView::ReleaseFaceShader(int slot)
{
    if (m_faceShaders[slot])
        _shaderman.DelRef(m_faceShaders[slot], kDelRefDefault);
    m_faceShaders[slot] = nullptr;
    m_faceTextures[slot] = nullptr;
}

void CreateAFamilyView::DestroySlot(int slot)
{
    m_ownMediator.RemoveListener(m_renderers[slot].get());
    m_ownMediator.RemoveListener(m_states[slot].get());
    m_renderers[slot].reset();
    m_states[slot].reset();
    ReleaseFaceShader(slot);
}

// Removes the current tav and moves the later ones down by one to keep the slots contiguous. With
// slots 0 to 2 filled, deleting 1 moves 2 into 1 and 1 stays current; deleting 2 makes 1 current;
// deleting the only tav leaves -1.
bool CreateAFamilyView::DeleteCurrentTav()
{
    if (!IsSlotValid(m_currentSlot))
        return false;
    DestroySlot(m_currentSlot);
    for (int slot = m_currentSlot + 1; slot < m_numSlots && HasTavInSlot(slot); ++slot)
    {
        // Only the owning pointers move, not the objects, so the mediator's listeners and the
        // renderer's pointer to its state remain good.
        m_states[slot - 1] = std::move(m_states[slot]);
        m_renderers[slot - 1] = std::move(m_renderers[slot]);
        m_faceShaders[slot - 1] = m_faceShaders[slot];
        m_faceTextures[slot - 1] = m_faceTextures[slot];
        // The shaders are raw pointers, so the old slot has to forget them; otherwise two slots
        // would release the same reference.
        m_faceShaders[slot] = nullptr;
        m_faceTextures[slot] = nullptr;
        // The renderer and the state each hold their own copy of the slot number, and both have to
        // follow the move.
        m_renderers[slot - 1]->slot = slot - 1;
        m_states[slot - 1]->SetIndex(slot - 1);
    }
    while (m_currentSlot >= 0 && !m_states[m_currentSlot])
        --m_currentSlot;
    return true;
}

// Replaces the slot's face picture: the old shader is released before the new one is made. A null
// texture just clears the picture, and if no shader can be allocated GetTavFaceShader answers
// null.
void CreateAFamilyView::SetTavFaceTexture(int slot, ETexture* texture)
{
    if (!IsSlotValid(slot))
        return;
    ReleaseFaceShader(slot);
    m_faceTextures[slot] = texture;
    if (!texture)
        return;
    if (auto* shader = new (std::nothrow) ERShader)
    {
        shader->CreateEShaderForTexture(texture);
        m_faceShaders[slot] = shader;
    }
}

void CreateAFamilyView::SetupTavs()
{
    const unsigned int idle = EResourceManager::CalcId("a_idle_neutral_loop_1");
    for (auto& renderer : m_renderers)
    {
        if (!renderer)
            continue;
        renderer->Update(0.0f);
        renderer->yaw = 0.0f;
        renderer->SetNextAnimation(idle);
    }
}

// Each tav stands where the scene puts its place number, not its slot number, so nobody shifts in
// the room when a deletion renumbers the slots. m_scene must exist; Draw checks it.
void CreateAFamilyView::DrawRenderer(ERC* rc)
{
    for (auto& renderer : m_renderers)
    {
        if (!renderer)
            continue;
        EMat4 orient;
        m_scene->GetTavOrient(renderer->positionNum, orient);
        renderer->SetBaseOrient(orient);
        renderer->Draw(rc);
        // The line-up's morphs are drawn once; their data is not kept.
        if (!renderer->AllMorphDataDeallocated() && renderer->model)
            renderer->model->DeallocateMorphResources();
    }
}

void CreateAFamilyView::DrawGlimmet(ERC* rc)
{
    if (!m_glimmet || !m_glimmet->GetModel() || !IsSlotValid(m_currentSlot) || !m_renderers[m_currentSlot])
        return;
    // The lights are built on the first draw that gets this far and then kept; later changes to
    // the marker's parameters do not reach them.
    if (!m_lightsSet)
    {
        const GlimmetParms& parms = Glimmet::s_glimmetParms;
        m_lights.numDirLights = 1;
        m_lights.dirLights[0].colour = parms.m_color;
        m_lights.dirLights[0].direction = EVec3(0.5773f, 0.5773f, -0.5773f);
        m_lights.ambient.colour = parms.m_color * parms.m_ambientFactor;
        m_lightsSet = true;
    }
    const MakTavState* state = m_states[m_currentSlot].get();
    const int species = state && state->GetWorking() ? state->GetWorking()->GetSpecies() : Character::kNoSpecies;
    // A record without a usable species falls back to bone 0. If the bone has no position this
    // frame, the marker stays where it was last put.
    const unsigned int bone = species >= 0 && species < Character::kNumSpecies ? kMarkerBone : 0;
    EVec3 position;
    if (m_renderers[m_currentSlot]->GetBonePos(bone, position))
        m_glimmet->SetPosition(position);
    if (rc)
        rc->Lights(&m_lights);
    m_glimmet->Draw(rc);
}

// Node n is written to family slot n, and node ids are used as slot numbers too. If nodes 0 and 1
// are partners with child 2, slots 0 and 1 name each other as spouse and slot 2 names both 0 and 1
// as parents.
void CreateAFamilyView::SaveRelationsToFamilySlots(const FamilyList& list)
{
    for (size_t n = 0; n < list.Size(); ++n)
    {
        const FamilyNode* node = list.GetNthNode(n);
        ENeighborhoodCustomChar* record = GetFamilySlot(static_cast<int>(n));
        if (!node || !record)
            continue;
        if (node->partner)
            record->AddRelation(node->partner->id, kConstructRelationSpouse);
        // The game reads a parent link from the child's slot (the other
        // slot's person is this one's parent), so each child's slot is
        // the one that names its parent.
        if (node->children)
            for (auto it = node->children->Begin(); it != node->children->End(); ++it)
                if (ENeighborhoodCustomChar* child = *it ? GetFamilySlot(static_cast<int>((*it)->id)) : nullptr)
                    child->AddRelation(node->id, kConstructRelationParent);
        // A sibling list can contain the node itself, which must not become its own sibling.
        if (node->siblings)
            for (auto it = node->siblings->Begin(); it != node->siblings->End(); ++it)
                if (*it && *it != node)
                    record->AddRelation((*it)->id, kConstructRelationSibling);
    }
}

void CreateAFamilyView::SaveTav2FamilySlot(int slot)
{
    ENeighborhoodCustomChar* record = GetFamilySlot(slot);
    if (!record || !HasTavInSlot(slot))
        return;
    record->SetTavInSlot(true);
    // The species given here is only a starting value; CopyFrom then brings in the edited record.
    // release() passes the copy to the slot's record, so it is not deleted here.
    auto copy = std::make_unique<MakTavDescription>(Character::kAdultMale);
    copy->CopyFrom(*m_states[slot]->GetWorking());
    record->SetCustomTavDescription(copy.release());
    record->SetThumbnail(m_renderers[slot]->CreateImage(Tav::kImagePortrait, kPortraitSize, kPortraitSize,
                                                        CharacterImageMaker::kDefaultImageDepth, 0));
}

// Works in order: slots, household name, household into the town, town into its file. Each later
// step needs the result of the one before, and a failure returns false at once.
bool CreateAFamilyView::SaveData2Neighborhood()
{
    // With this source nothing is written, and the call still reports success.
    if (UIDB::UIDBGetInt("MEM_source") == kSourceNoWrite)
        return true;
    // The first filled slot supplies the last name GetNameForHousehold may fall back on. Empty
    // slots are marked as such, so a deleted tav does not stay in the game data.
    int lowest = -1;
    for (int slot = 0; slot < m_numSlots; ++slot)
    {
        if (HasTavInSlot(slot))
        {
            SaveTav2FamilySlot(slot);
            if (lowest < 0)
                lowest = slot;
        }
        else if (ENeighborhoodCustomChar* record = GetFamilySlot(slot))
            record->SetTavInSlot(false);
    }
    if (lowest < 0)
        return false;
    if (EFamilyConstructData* data = _gd.GetFamilyConstructData())
    {
        if (!data->GetText())
            data->CreateText();
        CopyText(data->GetText(), EFamilyConstructData::kTextCharacters, GetNameForHousehold(lowest));
    }
    // A household that did not reach the town, or a town that did not
    // reach its file, is a failed finish: the caller stays to say so.
    if (!_gd.SaveCreateAFamily(true, 0))
        return false;
    Neighborhood* town = GetNeighborhood();
    NghResFile* file = GetNghResFile();
    if (!town || !file)
        return false;
    const int error = town->Save(file, GetSaveFileVersion());
    if (error != 0)
        Printf("CreateAFamilyView: the neighbourhood was not saved (%d)\n", error);
    return error == 0;
}

} // namespace UI
