/*
 * Drives the genetics screen, where a father, a mother, a gender and an age are picked and a child
 * is generated from them. The movie sends its choices as text through SetVariable; UpdateFromFlash
 * splits them into a level and a value, and OnButtonSelect dispatches on the level. The child
 * lives in the family view as an ordinary tav from the first run on, and m_status.childSlot
 * remembers where, so further runs overwrite it and backing out deletes it. Both ways out end in
 * RequestExit, after which Update and Draw do nothing.
 */
#include "ui/screens/family/household/CreateATavFromParentsTarget.h"

#include "appearance/mak/MakScene.h"
#include "appearance/mak/MakTavRenderer.h"
#include "appearance/mak/MakTavState.h"
#include "appearance/record/LooksRandom.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/core/EEngine.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/family/household/CreateAFamilyView.h"
#include "ui/screens/system/support/MovieAnswers.h"

#include <cstdlib>
#include <cstring>

namespace UI
{

namespace
{

constexpr const char* kGenMoviePath = "_root.GEN";
constexpr const char* kGenGetNames[] = {
    "GEN_exists",        "GEN_nbTavs_males",        "GEN_nbTavs_females", "GEN_lvl2_selected", "GEN_idSelected_gender",
    "GEN_lvl3_selected", "GEN_idSelected_evolution"};
constexpr const char* kGenSetNames[] = {"qlm7_genetics_ready", "GEN_Highlight", "GEN_Choice", "GEN_Back",
                                        "GEN_mouseOver",       "GEN_mouseOut"};
// The child's age flag by the movie's age choice: there is no baby.
constexpr unsigned int kAgeFlags[] = {2, 2, 4, 8, 16, 32};
constexpr int kCreateATavFocus = 4;
constexpr unsigned int kPortraitSize = 64;
constexpr unsigned int kPortraitDepth = 32;
constexpr int kNameUnits = 31;

bool IsFatherSpecies(int species)
{
    return species == Character::kAdultMale || species == Character::kElderMale;
}

bool IsMotherSpecies(int species)
{
    return species == Character::kAdultFemale || species == Character::kElderFemale;
}

} // namespace

// The view is borrowed and may be null. The variable names are installed before the screen is
// loaded, so they are in place when its movie starts asking.
CreateATavFromParentsTarget::CreateATavFromParentsTarget(CreateAFamilyView* view)
    : m_view(view), m_child(std::make_unique<MakTavDescription>(Character::kAdultMale)),
      m_fatherIcons("GEN_lvl0Icon_%s", kIconNames, 1), m_motherIcons("GEN_lvl1Icon_%s", kIconNames, 1)
{
    BindCallbacks();
    SetName("CreateATavFromParentsTarget");
    UIObjectBaseInit();
    InitParentsIcon();
    InstallUpdate(kUpdatePriority);
    for (const char* name : kGenGetNames)
        InstallGetVariableCommand(name);
    for (const char* name : kGenSetNames)
        InstallSetVariableCommand(name);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreenId);
}

CreateATavFromParentsTarget::~CreateATavFromParentsTarget()
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreenId);
    UIObjectBaseClean();
}

// Answers null for a missing view, a negative slot or an empty slot, so a parent not chosen yet,
// held as -1, needs no check of its own.
const MakTavDescription* CreateATavFromParentsTarget::RecordInSlot(int slot) const
{
    MakTavState* state = m_view && slot >= 0 ? m_view->GetTavState(slot) : nullptr;
    return state ? state->GetWorking() : nullptr;
}

// Sorts the family into the two parent lists; only adults and elders qualify. The lists hold slot
// numbers, and the movie picks by list position: with an adult male in slot 0, a child in 1 and an
// elder male in 2, m_fathers is {0, 2} and choice 1 means slot 2.
void CreateATavFromParentsTarget::InitParentsIcon()
{
    if (!m_view)
        return;
    for (int slot = 0; slot < m_view->GetNumSlots(); ++slot)
    {
        const MakTavDescription* record = RecordInSlot(slot);
        if (!record)
            continue;
        const int species = record->GetSpecies();
        std::vector<int>* list =
            IsFatherSpecies(species) ? &m_fathers : (IsMotherSpecies(species) ? &m_mothers : nullptr);
        if (!list)
            continue;
        // Four pictures each: a fifth parent is listed without one.
        const char* icon = (list == &m_fathers ? m_fatherIcons : m_motherIcons)[static_cast<int>(list->size())];
        if (icon)
            if (ERShader* face = m_view->GetTavFaceShader(slot))
                Install2DObject(icon, face, 0);
        // Comes after the picture is installed, because the list's size up to here is the new
        // parent's position and selects the matching icon.
        list->push_back(slot);
    }
}

void CreateATavFromParentsTarget::CallMovie(const char* function, const char* argument)
{
    const char* arguments[1] = {argument};
    VurViewer_CallFunction(function, nullptr, kGenMoviePath, argument ? 1 : 0, argument ? arguments : nullptr);
}

void CreateATavFromParentsTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (varcmp(name, "qlm7_genetics_ready"))
    {
        SetFlashReady(kScreenId);
        FirstUpdate();
    }
    else if (varcmp(name, "GEN_Highlight"))
        OnHighlight(value);
    else if (varcmp(name, "GEN_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "GEN_Back"))
        OnButtonBack(value);
    else if (varcmp(name, "GEN_mouseOver"))
        OnMouseOver(value);
    else if (varcmp(name, "GEN_mouseOut"))
        OnMouseOut();
    else
        MouseEventBase::SetVariable(name, value);
}

char* CreateATavFromParentsTarget::GetVariable(const char* name)
{
    if (!name)
        return NewMovieAnswer("");
    if (varcmp(name, "GEN_exists"))
        return NewMovieAnswer("loaded");
    if (varcmp(name, "GEN_nbTavs_males"))
        return NewNumberAnswer(static_cast<int>(m_fathers.size()));
    if (varcmp(name, "GEN_nbTavs_females"))
        return NewNumberAnswer(static_cast<int>(m_mothers.size()));
    if (varcmp(name, "GEN_lvl2_selected") || varcmp(name, "GEN_idSelected_gender"))
        return NewNumberAnswer(m_status.selectedGender);
    if (varcmp(name, "GEN_lvl3_selected") || varcmp(name, "GEN_idSelected_evolution"))
        return NewNumberAnswer(m_status.selectedAge);
    return MouseEventBase::GetVariable(name);
}

// Has the movie refresh its parent menus and keeps validation locked. OnButtonSelectRunGenetics
// unlocks it once there is a child to accept.
void CreateATavFromParentsTarget::FirstUpdate()
{
    CallMovie("Engine_updateSelectTavsMenu_lvl0_lvl1_Flash");
    CallMovie("Engine_unlockValidation", "0");
}

// "lvl3_4" gives level 3 and value 4, and "-1" gives level 0 and value -1, which the father
// handler takes as back. Other text, such as "lvl6_1", leaves level -1 and is ignored by
// OnButtonSelect. The rows stored here are what GetVariable reports to the movie; the child's own
// gender and age change only in the select handlers.
void CreateATavFromParentsTarget::UpdateFromFlash(const char* value)
{
    m_level = -1;
    m_value = 0;
    if (!value)
        return;
    if (std::strncmp(value, "lvl", 3) == 0 && value[3] >= '0' && value[3] <= '5' && value[4] == '_')
    {
        m_level = value[3] - '0';
        m_value = std::atoi(value + 5);
        if (m_level == 2)
            m_status.selectedGender = m_value;
        else if (m_level == 3)
            m_status.selectedAge = m_value;
    }
    else if (std::atoi(value) < 0)
    {
        m_level = 0;
        m_value = std::atoi(value);
    }
}

void CreateATavFromParentsTarget::OnButtonSelect(const char* value)
{
    // The base handler runs before the switch reads m_level.
    MouseEventBase::OnButtonSelect(value);
    switch (m_level)
    {
    case 0:
        OnButtonSelectFather();
        break;
    case 1:
        OnButtonSelectMother();
        break;
    case 2:
        OnButtonSelectBabyGender();
        break;
    case 3:
        OnButtonSelectBabyAge();
        break;
    case 4:
        OnButtonSelectRunGenetics();
        break;
    case 5:
        OnButtonDone();
        break;
    default:
        break;
    }
}

// A missing view counts as loading, so callers that get false may use m_view without testing it.
bool CreateATavFromParentsTarget::IsModelCurrentlyLoading() const
{
    return !m_view || m_view->GetCurrentState() == CreateAFamilyViewBase::kBusy;
}

// Also handles back, which arrives as a negative value on this level. Back is ignored while the
// view is busy.
void CreateATavFromParentsTarget::OnButtonSelectFather()
{
    if (m_value < 0)
    {
        if (IsModelCurrentlyLoading())
            return;
        if (m_status.childSlot >= 0)
        {
            // DeleteCurrentTav removes whichever tav is current, so the child has to be selected
            // first. It was added behind the last tav, so its removal does not renumber the
            // parents.
            m_view->SetCurrentTavSlot(m_status.childSlot);
            m_view->DeleteCurrentTav();
            m_status.childSlot = -1;
        }
        RequestExit();
        return;
    }
    if (m_value >= static_cast<int>(m_fathers.size()))
        return;
    m_status.fatherSlot = m_fathers[static_cast<size_t>(m_value)];
    if (ERShader* face = m_view ? m_view->GetTavFaceShader(m_status.fatherSlot) : nullptr)
        Install2DObject("tavGen_father", face, 0);
    ShowBabyOptions();
}

void CreateATavFromParentsTarget::OnButtonSelectMother()
{
    if (m_value < 0 || m_value >= static_cast<int>(m_mothers.size()))
        return;
    m_status.motherSlot = m_mothers[static_cast<size_t>(m_value)];
    if (ERShader* face = m_view ? m_view->GetTavFaceShader(m_status.motherSlot) : nullptr)
        Install2DObject("tavGen_mother", face, 0);
    ShowBabyOptions();
}

// Opens the options once, when the second of the two parents is picked. Choosing another parent
// later changes the slot but does not open them again.
void CreateATavFromParentsTarget::ShowBabyOptions()
{
    if (m_status.babyOptionsShown || m_status.fatherSlot < 0 || m_status.motherSlot < 0)
        return;
    m_status.babyOptionsShown = true;
    CallMovie("Engine_openBabyOptions", "1");
}

// A value other than 0 or 1 keeps the gender chosen before.
void CreateATavFromParentsTarget::OnButtonSelectBabyGender()
{
    if (m_value == 0)
        m_status.childGender = kMale;
    else if (m_value == 1)
        m_status.childGender = kFemale;
}

// Choices 0 and 1 both give flag 2, and choice 4 gives 16. A value outside the table keeps the
// former age.
void CreateATavFromParentsTarget::OnButtonSelectBabyAge()
{
    if (m_value >= 0 && m_value < static_cast<int>(std::size(kAgeFlags)))
        m_status.childAge = kAgeFlags[m_value];
}

// May be run again and again: the first run adds a tav to the family, later ones replace that
// tav's record with a newly generated one. Without two parents it does nothing.
void CreateATavFromParentsTarget::OnButtonSelectRunGenetics()
{
    const MakTavDescription* father = RecordInSlot(m_status.fatherSlot);
    const MakTavDescription* mother = RecordInSlot(m_status.motherSlot);
    if (!m_view || !father || !mother)
        return;
    m_child->CreateFromParents(father, mother, m_status.childAge | m_status.childGender);
    // Must come before SetLastName, so that the parent's last name is the one that stays.
    m_child->RandomizeName();
    // The child's last name is one parent's, drawn as the looks are.
    const unsigned short* from = (Appearance::LooksRand() % 2 == 0 ? mother : father)->GetLastName();
    // One unit longer than the copy limit and zeroed, so the name is terminated even when it is
    // cut at 31 units.
    unsigned short lastName[kNameUnits + 1] = {};
    for (int i = 0; from && i < kNameUnits && from[i]; ++i)
        lastName[i] = from[i];
    m_child->SetLastName(lastName);
    if (m_status.childSlot >= 0)
    {
        m_view->SetCurrentTavSlot(m_status.childSlot);
        m_view->Save2CurrentTav(*m_child);
    }
    else
    {
        // Filled slots are contiguous from 0, so their count is the first free slot: three tavs
        // put the child in slot 3. In a full family that number is out of range, SaveNewTav
        // refuses it, and validation is not unlocked by this run.
        m_status.childSlot = m_view->GetNumberOfCreatedTavs();
        if (!m_view->SaveNewTav(*m_child, m_status.childSlot, true))
        {
            m_status.childSlot = -1;
            return;
        }
    }
    if (MakTavRenderer* renderer = m_view->GetTavRenderer(m_status.childSlot))
        renderer->SetupTavCommon(true);
    m_view->ZoomCamera(kCreateATavFocus);
    CallMovie("Engine_unlockValidation", "1");
}

// Takes the child's portrait before leaving, so that the family screen has a face shader for it.
// If no image can be made, the child is still kept, just without a picture.
void CreateATavFromParentsTarget::OnButtonDone()
{
    if (IsModelCurrentlyLoading() || m_status.childSlot < 0)
        return;
    if (MakTavRenderer* renderer = m_view->GetTavRenderer(m_status.childSlot))
        if (ETexture* face =
                renderer->CreateImage(Tav::kImagePortrait, kPortraitSize, kPortraitSize, kPortraitDepth, 0))
            m_view->SetTavFaceTexture(m_status.childSlot, face);
    RequestExit();
}

void CreateATavFromParentsTarget::Update()
{
    if (m_view && !ToExit())
        m_view->Update(_dt);
}

// Draws the room and the child alone, not the line-up and marker that the view's own Draw would
// add. Before the first run the room is empty.
void CreateATavFromParentsTarget::Draw(ERC* rc)
{
    if (!m_view || ToExit())
        return;
    if (MakScene* scene = m_view->GetScene())
        scene->Draw(rc);
    if (m_status.childSlot >= 0)
        if (MakTavRenderer* renderer = m_view->GetTavRenderer(m_status.childSlot))
            renderer->Draw(rc);
}

} // namespace UI
