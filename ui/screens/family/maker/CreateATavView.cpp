/*
 * Turns edits from the create-a-tav screen into events on a private mediator, to which the tav
 * state, the renderer, the scene and this view are attached. Construction builds those parts,
 * borrows the family view's scene or makes one, and loads the first description; after that the
 * getters read the state's working description, while setters such as SetSkinColor just post an
 * event. Names also pass through UIDB strings, from which SaveName writes them back into the
 * description. Teardown undoes the wiring before it destroys the parts.
 */
#include "ui/screens/family/maker/CreateATavView.h"

#include "appearance/bodyparts/TavBodyPart.h"
#include "appearance/mak/MakMediator.h"
#include "appearance/mak/MakScene.h"
#include "appearance/mak/MakTavRenderer.h"
#include "appearance/mak/MakTavState.h"
#include "appearance/model/parts/MorphUtilities.h"
#include "appearance/record/MakEvents.h"
#include "appearance/record/MakTavDescription.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "simulation/town/neighborhood/ENeighborhoodCustomChar.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/family/household/CreateAFamilyView.h"
#include "ui/screens/family/household/FamilySlots.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

namespace UI
{

namespace
{

constexpr int kCreateATavScreen = 3;
constexpr int kRandomizeTutorial = 30;
// Skin colour and tone go out in the same MakEventChangeCharacter as clothing, with these two
// numbers in the body part argument to tell them apart.
constexpr int kSkinColorPart = 60;
constexpr int kSkinTonePart = 61;
constexpr int kSetChange = 2;
constexpr int kPortraitSize = 64;
constexpr unsigned int kPortraitDepth = 32;
// The head's model code of each face region, from region 3 on.
constexpr unsigned char kFaceRegionModelCodes[4] = {2, 4, 3, 1};

const unsigned short* UnknownDescriptionText()
{
    static const unsigned short* text = [] {
        static unsigned short units[32] = {};
        const char* ascii = "Unknown TAV description";
        // Stops after 31 units at the latest, which leaves the zeroed last unit as terminator; the
        // present text takes 23, so units 23 to 31 stay zero.
        for (int i = 0; ascii[i] && i < 31; ++i)
            units[i] = static_cast<unsigned short>(ascii[i]);
        return units;
    }();
    return text;
}

const unsigned short* EmptyText()
{
    static const unsigned short empty[1] = {0};
    return empty;
}

// The edited in-game tav's looks when no family slot holds them: the
// person's own.
const MakTavDescription* NeighbourDescription(int neighborId)
{
    Neighborhood* town = GetNeighborhood();
    Neighbor* record = town ? town->FindNeighborByID(static_cast<short>(neighborId)) : nullptr;
    ITavDescription* own = record ? GetSelectorTavDescription(record->GetSelector()) : nullptr;
    return dynamic_cast<const MakTavDescription*>(own);
}

} // namespace

CreateATavView::CreateATavView()
{
    Init();
}

// ShutdownMediator has to come first, as it uses the scene, the listeners and the mediator while
// they still exist. A borrowed scene is left alone; one made by StartupMediator is deleted.
CreateATavView::~CreateATavView()
{
    ShutdownMediator();
    if (GetFlag(kOwnsScene))
        delete m_scene;
    m_scene = nullptr;
    UISimulatorSupport::show_loading_clock(false);
    // Listeners still registered must not be told of a bus gone after them.
    m_ownMediator->RemoveAllListeners();
    // The renderer was built with a raw pointer to the state, so it goes before the state.
    m_renderer.reset();
    m_tavState.reset();
    m_ownMediator.reset();
}

void CreateATavView::Init()
{
    m_ownMediator = std::make_unique<MakMediator>();
    SetMediator(m_ownMediator.get());
    m_tavState = std::make_unique<MakTavState>();
    m_renderer = std::make_unique<MakTavRenderer>(m_tavState.get(), 0, false);
    m_renderer->SetPositionNum(0);
    m_ownMediator->AddListener(m_tavState.get());
    m_ownMediator->AddListener(m_renderer.get());
    StartupMediator();
    ChangeDescription(nullptr);
    if (MakTavDescription* description = GetTavDesc())
        m_ownMediator->PostEvent(MakEventInitCharacter(description, false, 0, false));
}

// The flags are bit positions, not masks: kMediatorStarted is 6, so its bit is 1 << 6 = 64. With
// that bit set a second call returns early and neither adds listeners again nor makes another
// scene.
void CreateATavView::StartupMediator()
{
    if (GetFlag(kMediatorStarted))
        return;
    MakMediator& mediator = *m_ownMediator;
    mediator.SetMakMode(UIDB::UIDBGetInt("MAK_mode"));
    if (CreateAFamilyView* family = GetGameCreateAFamilyView(); family && family->GetScene())
        m_scene = family->GetScene();
    else
    {
        m_scene = new MakSceneDefault();
        m_scene->Init();
        m_flags |= 1u << kOwnsScene;
    }
    mediator.scene = m_scene;
    mediator.AddListener(m_scene);
    mediator.view = this;
    mediator.AddListener(this);
    m_flags |= 1u << kMediatorStarted;
}

void CreateATavView::ShutdownMediator()
{
    if (!GetFlag(kMediatorStarted))
        return;
    MakMediator& mediator = *m_ownMediator;
    if (GetFlag(kDescriptionLoaded))
    {
        mediator.RemoveListener(m_renderer.get());
        mediator.RemoveListener(m_tavState.get());
    }
    mediator.RemoveListener(this);
    mediator.view = nullptr;
    if (m_scene)
    {
        mediator.RemoveListener(m_scene);
        mediator.scene = nullptr;
        // A borrowed scene is tied to the family view's mediator again, in both directions, so
        // that it doesn't go on relying on the mediator the destructor is about to free.
        if (CreateAFamilyView* family = GetGameCreateAFamilyView(); family && !GetFlag(kOwnsScene))
        {
            m_scene->SetMediator(&family->GetOwnMediator());
            family->GetOwnMediator().scene = m_scene;
        }
    }
    // Clears bits 7 and 6 (128 + 64 = 192) but leaves kOwnsScene (256) set, because the destructor
    // tests it after this returns.
    m_flags &= ~((1u << kDescriptionLoaded) | (1u << kMediatorStarted));
}

// Empty slots are skipped and the lowest matching slot wins. Slot 0 is a valid result, so a caller
// has to test for >= 0.
int CreateATavView::GetSlotNumFromPreSavedNeighborID()
{
    const int neighborId = UIDB::UIDBGetInt("MAK_neighborID");
    for (int slot = 0; slot < GetMembersPerFamily(); ++slot)
        if (ENeighborhoodCustomChar* record = GetFamilySlot(slot); record && record->GetNeighborID() == neighborId)
            return slot;
    return -1;
}

// Works in two parts: a given record is posted at once, then a first load runs if
// kDescriptionLoaded isn't set yet. Init triggers that load with null, so while the mediator stays
// started later calls end after the first part.
void CreateATavView::ChangeDescription(const MakTavDescription* description)
{
    if (!GetFlag(kMediatorStarted))
        return;
    if (description)
    {
        // The names are stored after the post because SaveNamesForKeyboard reads the working
        // record, not the argument.
        m_ownMediator->PostEvent(MakEventInitCharacter(description, false, 0, false));
        SaveNamesForKeyboard();
    }
    if (GetFlag(kDescriptionLoaded))
        return;
    const int mode = m_ownMediator->GetMakMode();
    if (mode >= 1 && mode <= 4)
    {
        // An in-game edit: the family slot that holds the edited tav, else
        // the tav's own looks (never another slot's tav).
        const int slot = GetSlotNumFromPreSavedNeighborID();
        const MakTavDescription* edited =
            slot >= 0 ? GetFamilySlotDescription(slot) : NeighbourDescription(UIDB::UIDBGetInt("MAK_neighborID"));
        if (edited)
            m_ownMediator->PostEvent(MakEventInitCharacter(edited, false, 0, false));
    }
    m_flags |= 1u << kDescriptionLoaded;
    SaveNamesForKeyboard();
    m_ownMediator->PostEvent(MakEventStoreCharacter());
}

void CreateATavView::Update(float dt)
{
    if (!m_scene)
        return;
    m_scene->Update(dt);
    m_renderer->Update(dt);
}

void CreateATavView::Draw(ERC* rc)
{
    if (!m_scene)
        return;
    m_scene->Draw(rc);
    m_renderer->Draw(rc);
}

// Input is accepted in kNormal alone, and the loading clock shows in the two other states.
// m_canHandleInput starts false although m_state starts as kNormal, so a new view takes no input
// until this is called with kNormal.
void CreateATavView::SetState(eCSViewStates state)
{
    if (state == kNormal)
    {
        m_canHandleInput = true;
        UISimulatorSupport::show_loading_clock(false);
    }
    else if (state == kBusy || state == kLeaving)
    {
        m_canHandleInput = false;
        UISimulatorSupport::show_loading_clock(true);
    }
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->SetHandlesInput(kCreateATavScreen, m_canHandleInput);
    m_state = state;
}

MakTavDescription* CreateATavView::GetTavDesc() const
{
    return m_tavState ? m_tavState->GetWorking() : nullptr;
}

TavBodyPart* CreateATavView::GetBodyPart(int part) const
{
    const MakTavDescription* description = GetTavDesc();
    return description ? description->GetBodyPart(part) : nullptr;
}

bool CreateATavView::IsChild() const
{
    const MakTavDescription* description = GetTavDesc();
    return description &&
           (description->GetSpecies() == Character::kChildMale || description->GetSpecies() == Character::kChildFemale);
}

bool CreateATavView::IsTeen() const
{
    const MakTavDescription* description = GetTavDesc();
    return description && (description->GetAge() & Character::kTeen);
}

bool CreateATavView::IsMale() const
{
    const MakTavDescription* description = GetTavDesc();
    return description && description->GetGender() == Character::kMale;
}

unsigned char CreateATavView::GetSkinColor() const
{
    const MakTavDescription* description = GetTavDesc();
    return description ? description->GetSkinColor() : 0;
}

unsigned char CreateATavView::GetSkinTone() const
{
    const MakTavDescription* description = GetTavDesc();
    return description ? description->GetSkinTone() : 0;
}

const unsigned short* CreateATavView::GetFirstName() const
{
    if (const MakTavDescription* description = GetTavDesc())
        return description->GetFirstName();
    return _globals.GetNewUIString("DEF_unknown").c_str();
}

const unsigned short* CreateATavView::GetLastName() const
{
    if (const MakTavDescription* description = GetTavDesc())
        return description->GetLastName();
    return _globals.GetNewUIString("DEF_unknown").c_str();
}

unsigned int CreateATavView::GetCurrentDressSetInfo() const
{
    const MakTavDescription* description = GetTavDesc();
    return description ? description->GetCurrentDressSet() : 0;
}

// False means there is no record, not that the list is empty: with a record the answer is true
// whatever was found. The call below takes flag before dressSet, the reverse of the order here.
bool CreateATavView::GetClothSet(int part, std::vector<Tav::ClothingSetIndexInfo>& list, int dressSet, int flag) const
{
    MakTavDescription* description = GetTavDesc();
    if (!description)
        return false;
    description->GetValidClothingSetIndexes(part, list, flag, dressSet);
    return true;
}

ETexture* CreateATavView::GetTavTexture() const
{
    return m_renderer ? m_renderer->CreateImage(Tav::kImagePortrait, kPortraitSize, kPortraitSize, kPortraitDepth, 0)
                      : nullptr;
}

// Numbers above 6 become 7, kNoMorphRegion, so 9 is stored and posted as 7. The stored region is
// the one SetMorphingValue acts on.
void CreateATavView::SetMorphingRegion(unsigned int region)
{
    m_morphRegion = region > kLastMorphRegion ? kNoMorphRegion : region;
    m_ownMediator->PostEvent(MakEventSetMorphRegion(static_cast<int>(m_morphRegion)));
}

// Regions 0 to 2 take a scale that is converted for the tav's species, 3 to 6 take the value
// unchanged, and 7 sends 0 whatever was passed. With value 2, region 4 sends 2 and region 7 sends
// 0.
void CreateATavView::SetMorphingValue(float value)
{
    float sent = 0.0f;
    if (m_morphRegion >= 3 && m_morphRegion <= kLastMorphRegion)
        sent = value;
    else if (m_morphRegion <= 2)
    {
        const MakTavDescription* description = GetTavDesc();
        const int species = description ? description->GetSpecies() : 0;
        sent = MorphTargetParam::ConvertScaleToMorphVal(
            value, species,
            MorphTargetParam::ConvertEventRegionToMorphTargetParamRegion(static_cast<int>(m_morphRegion)));
    }
    m_ownMediator->PostEvent(MakEventMorphCharacter(static_cast<int>(m_morphRegion), sent));
}

// Answers in the terms SetMorphingValue takes: regions 0 to 2 are converted back to a scale, 3 to
// 6 returned as stored. The record is indexed by the mapped region number, not by the caller's.
float CreateATavView::GetMorphingValue(unsigned int region) const
{
    const MakTavDescription* description = GetTavDesc();
    if (!description || region > kLastMorphRegion)
        return 0.0f;
    const int engineRegion = MorphTargetParam::ConvertEventRegionToMorphTargetParamRegion(static_cast<int>(region));
    const float value = description->GetMorphTargetValue(engineRegion);
    if (region >= 3)
        return value;
    return MorphTargetParam::ConvertMorphValToScale(value, description->GetSpecies(), engineRegion);
}

// Subtracting 3 indexes the code table: region 3 gives entry 0, code 2, and region 6 gives entry
// 3, code 1. The range test keeps the index within the four entries; other regions count 0.
int CreateATavView::GetMorphingCount(unsigned int region) const
{
    if (region < 3 || region > kLastMorphRegion)
        return 0;
    TavBodyPart* head = GetBodyPart(Character::kHead);
    return head ? head->GetNumPossibleStyles(kFaceRegionModelCodes[region - 3]) : 0;
}

void CreateATavView::SetAgeGroup(int species)
{
    m_ownMediator->PostEvent(MakEventResetCharacter(species));
}

void CreateATavView::UpdateCurrentClothing()
{
    if (GetTavDesc())
        m_ownMediator->PostEvent(MakEventResetCharacterDraw(false, true, 0, false));
}

void CreateATavView::UpdateClothing(unsigned int dressSet)
{
    MakTavDescription* description = GetTavDesc();
    if (!description || description->GetCurrentDressSet() == dressSet)
        return;
    description->SetCurrentDressSet(dressSet);
    m_ownMediator->PostEvent(MakEventResetCharacterDraw(false, true, 0, false));
}

void CreateATavView::ChangeClothSet(int bodyPart, unsigned int clothingSet)
{
    m_ownMediator->PostEvent(MakEventChangeCharacter(bodyPart, kSetChange, clothingSet, 0, false));
}

void CreateATavView::SetSkinColor(unsigned char colour)
{
    // Caps the colour at 3, so 200 is sent as 3.
    const unsigned int sent = colour > kMaxSkinColor ? kMaxSkinColor : colour;
    m_ownMediator->PostEvent(MakEventChangeCharacter(kSkinColorPart, kSetChange, sent, 0, false));
}

void CreateATavView::SetSkinTone(unsigned char tone)
{
    m_ownMediator->PostEvent(MakEventChangeCharacter(kSkinTonePart, kSetChange, tone, 0, false));
}

void CreateATavView::SetTraits(const Simulation::TraitManager& traits)
{
    m_ownMediator->PostEvent(MakEventSetTraits(traits));
}

void CreateATavView::SetWishes(const Simulation::WishesManager& wishes)
{
    m_ownMediator->PostEvent(MakEventSetWishes(wishes));
}

void CreateATavView::PlayPersonnalityAnim(Simulation::CommodityKind trait)
{
    m_ownMediator->PostEvent(MakEventPlayAnim(trait));
}

// The event takes the focus area first and the UI focus second, the reverse of this method's
// order.
void CreateATavView::ZoomCamera(int uiFocus, int focusArea)
{
    m_ownMediator->PostEvent(MakEventChangeFocus(focusArea, uiFocus, 0, 0));
}

// Changes the working record directly, so the keyboard strings and the drawing have to be
// refreshed afterwards. The tutorial is marked as played even without a record.
void CreateATavView::Randomize()
{
    if (MakTavDescription* description = GetTavDesc())
    {
        description->Randomize(true);
        description->RandomizeName();
        SaveNamesForKeyboard();
        m_ownMediator->PostEvent(MakEventResetCharacterDraw(false, true, 0, false));
    }
    GetOptionsRecon().SetTutorialPlayed(static_cast<Tutorial>(kRandomizeTutorial), 1);
}

void CreateATavView::SaveNamesForKeyboard()
{
    const MakTavDescription* description = GetTavDesc();
    UIDB::UIDBSetString("Player1FirstName", description ? description->GetFirstName() : UnknownDescriptionText());
    UIDB::UIDBSetString("Player1LastName", description ? description->GetLastName() : UnknownDescriptionText());
}

// Flags are masks and can be combined: 1 or 2 writes a single name, 4 both, 8 the family name.
// With 10 (8 + 2) the family name and the record's last name are set and its first name stays.
void CreateATavView::SaveName(unsigned int flags)
{
    // Comes before the record test, so the family name is stored even without a record.
    if (flags & kFamilyName)
    {
        const unsigned short* last = UIDB::UIDBGetString("Player1LastName");
        UIDB::UIDBSetString("FamilyName", last ? last : EmptyText());
    }
    MakTavDescription* description = GetTavDesc();
    if (!description)
        return;
    const unsigned short* first = UIDB::UIDBGetString("Player1FirstName");
    const unsigned short* last = UIDB::UIDBGetString("Player1LastName");
    // A string that comes back null leaves that name in the record as it was.
    if ((flags & (kFirstName | kBothNames)) && first)
        description->SetFirstName(first);
    if ((flags & (kLastName | kBothNames)) && last)
        description->SetLastName(last);
}

} // namespace UI
