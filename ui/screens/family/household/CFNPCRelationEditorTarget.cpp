/*
 * Edits the family ties of households that already live in the town, on the screen and tree of its
 * base class. A household is loaded by turning its members into list nodes and their recorded ties
 * into the family tree; the player's changes then live in that tree alone until SaveToNeighborhood
 * writes them back to the person records. Writing the town's file is a separate, later step that
 * does not look at the tree, so the records have to be brought up to date first. Town, files and
 * buttons are reached through a replaceable services object.
 */
#include "ui/screens/family/household/CFNPCRelationEditorTarget.h"

#include "appearance/record/MakTavDescription.h"
#include "engine/console/input/EControllerManager.h"
#include "foundation/text/Printf.h"
#include "game/ETavsApp.h"
#include "simulation/base/save/FlashFile.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/social/vocabulary/SocialNames.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"
#include "ui/core/base/UI2D.h"

namespace UI
{

namespace
{

CFNPCRelationEditorTarget::Services sGameEditorServices;
// Not owned, and null only if someone assigns it directly: SetServices(nullptr) puts the game's
// own services back. An object set here must outlive its use, and must be set before an editor is
// constructed, because the constructor already loads a household.
CFNPCRelationEditorTarget::Services* sEditorServices = &sGameEditorServices;

} // namespace

// HandleButtons uses the entries by position: 0 goes to the next household, 1 to the previous one,
// 2 writes the file. Reordering them changes what the buttons do.
const CFNPCRelationEditorTarget::ButtonInfo CFNPCRelationEditorTarget::s_buttonInfo[3] = {
    {"Z", 0x2}, {"A", 0x20}, {"R", 0x8}};

CFNPCRelationEditorTarget::Services::~Services() = default;

Neighborhood* CFNPCRelationEditorTarget::Services::GetTown()
{
    return GetNeighborhood();
}

Simulation::Socializing::RelationshipManager* CFNPCRelationEditorTarget::Services::GetRelationships()
{
    return GetRelationshipManager();
}

NghResFile* CFNPCRelationEditorTarget::Services::GetSaveFile()
{
    return GetNghResFile();
}

const char* CFNPCRelationEditorTarget::Services::GetNghName()
{
    return ETavsApp::GetNghName();
}

std::uint32_t CFNPCRelationEditorTarget::Services::GetPressedButtons()
{
    // Without a controller manager or a pad the mask is 0, which HandleButtons treats as nothing
    // pressed.
    EController* pad = _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr;
    return pad ? pad->GetBtnPressedMask(kNoFilter) : 0;
}

void CFNPCRelationEditorTarget::SetServices(Services* services)
{
    sEditorServices = services ? services : &sGameEditorServices;
}

CFNPCRelationEditorTarget::CFNPCRelationEditorTarget()
{
    InstallDraw(kDrawPriority);
    // m_currentFamily is still -1 here, so the forward search begins at household 0.
    LoadFamily(NextFamily());
}

CFNPCRelationEditorTarget::~CFNPCRelationEditorTarget()
{
    m_nodeGuids.clear();
}

std::unique_ptr<UIObjectBase> CFNPCRelationEditorTarget::Make(CreateAFamilyTarget&)
{
    return std::make_unique<CFNPCRelationEditorTarget>();
}

Family* CFNPCRelationEditorTarget::GetHousehold(int n) const
{
    Neighborhood* town = sEditorServices->GetTown();
    return town ? town->GetFamilyByIndex(n) : nullptr;
}

// Returns the index of the next household worth editing and changes no state; LoadFamily makes it
// the current one. When no other household qualifies the current index comes back, -1 included.
int CFNPCRelationEditorTarget::CycleFamily(int direction)
{
    Neighborhood* town = sEditorServices->GetTown();
    const int count = town ? town->GetNumFamilies() : 0;
    // A tie needs two persons, so households of one are passed over.
    const auto editable = [this](int n) {
        const Family* household = GetHousehold(n);
        return household && household->CountMembers() > 1;
    };
    // With a single household there is nowhere to move; it is chosen only if nothing is current
    // yet and it has two or more members.
    if (count <= 1)
        return m_currentFamily < 0 && count == 1 && editable(0) ? 0 : m_currentFamily;
    // At most one full turn: a town without a household of two or more would
    // otherwise be walked for ever.
    int n = m_currentFamily;
    for (int step = 0; step < count; ++step)
    {
        // Both directions wrap. With 3 households, forward from 2 gives 0 and backward from 0
        // gives 2; from -1, forward starts at 0 and backward at 2.
        if (direction == 0)
            n = n < 0 ? 0 : (n + 1) % count;
        else
            n = n <= 0 ? count - 1 : n - 1;
        if (n == m_currentFamily)
            break;
        if (editable(n))
            return n;
    }
    return m_currentFamily;
}

// Forgets the loaded household, unsaved tree changes included. All kMaxTavs slots are blanked, not
// just the used ones, or a smaller household would show faces left by a larger one.
void CFNPCRelationEditorTarget::CleanUI()
{
    m_tavList.Clear();
    m_nodes.clear();
    m_nodeGuids.clear();
    m_tree.DestroyAllFamilyList();
    m_tree.ResetCurrentNode();
    m_relations = stRSCRelation();
    m_input = stRSCInputData();
    for (int i = 0; i < kMaxTavs; ++i)
    {
        Install2DObject(m_tavIcons[i], get_blank_shader_id(), 0);
        for (int kind = 0; kind < kNumKinds; ++kind)
            Install2DObject(m_relationIcons[GetButtonIndex(i, kind)], get_blank_shader_id(), 0);
    }
}

// A household that cannot be found returns before CleanUI, so the one on screen stays loaded and
// editable.
void CFNPCRelationEditorTarget::LoadFamily(int n)
{
    Family* household = GetHousehold(n);
    Neighborhood* town = sEditorServices->GetTown();
    if (!household || !town)
        return;
    CleanUI();
    UI2D* pictures = UI2D::Instance();
    for (int i = 0; i < household->CountMembers(); ++i)
    {
        const FamilyMember* member = household->GetIndexedMember(i);
        Neighbor* neighbor = member ? town->FindNeighborByGUID(member->guid) : nullptr;
        ObjSelector* selector = neighbor ? neighbor->GetSelector() : nullptr;
        const auto* record = dynamic_cast<const MakTavDescription*>(GetSelectorTavDescription(selector));
        const SelectorThumbnail* thumbnail = selector ? selector->GetThumbnail() : nullptr;
        // The size test has to stand here as well as in AddTavToList: that method returns silently
        // when the list is full, and the GUID pushed below would then have no node. If member 1 of
        // four has no thumbnail, members 0, 2 and 3 become nodes 0, 1 and 2.
        if (!record || !thumbnail || m_tavList.Size() >= static_cast<size_t>(kMaxTavs))
            continue;
        ERShader* face = pictures ? pictures->MakeThumbnailPicture(*thumbnail) : nullptr;
        AddTavToList(*record, face);
        m_nodeGuids.push_back(neighbor->GetGUID());
        // Dropped only after AddTavToList has installed the picture on the icons.
        if (face)
            pictures->DropPicture(face);
    }
    m_currentFamily = n;
    if (!m_tree.SetCurrentNode(GetNode(0)))
        m_tree.ResetCurrentNode();
    LoadFromNeighborhood();
    FirstUpdate();
}

// Here i counts household members, not list nodes; GetNodeNeighbor is the way from a node to its
// person.
Neighbor* CFNPCRelationEditorTarget::FindNeighborFromMemberIndex(int i) const
{
    Family* household = GetHousehold(m_currentFamily);
    Neighborhood* town = sEditorServices->GetTown();
    if (!household || !town || i < 0 || i >= household->CountMembers())
        return nullptr;
    const FamilyMember* member = household->GetIndexedMember(i);
    return member ? town->FindNeighborByGUID(member->guid) : nullptr;
}

// Also serves as the filter for ties that lead out of the list: a partner, child or sibling
// without a node gives null, and LoadFromNeighborhood skips it.
FamilyNode* CFNPCRelationEditorTarget::FindFamilyNodeFromGUID(int guid) const
{
    if (guid == 0)
        return nullptr;
    for (size_t i = 0; i < m_nodeGuids.size(); ++i)
        if (m_nodeGuids[i] == guid)
            return m_tavList.GetNthNode(i);
    return nullptr;
}

// Accepts a null node, so SaveToNeighborhood can pass node->partner without testing it.
Neighbor* CFNPCRelationEditorTarget::GetNodeNeighbor(const FamilyNode* node) const
{
    Neighborhood* town = sEditorServices->GetTown();
    if (!node || !town || node->id >= m_nodeGuids.size())
        return nullptr;
    return town->FindNeighborByGUID(m_nodeGuids[node->id]);
}

void CFNPCRelationEditorTarget::LoadFromNeighborhood()
{
    for (size_t i = 0; i < m_nodeGuids.size(); ++i)
    {
        FamilyNode* node = m_tavList.GetNthNode(i);
        Neighbor* neighbor = GetNodeNeighbor(node);
        if (!neighbor)
            continue;
        // The Add calls of the tree work on its current node, so each person is made current
        // before their ties are added.
        m_tree.SetCurrentNode(node);
        if (FamilyNode* partner = FindFamilyNodeFromGUID(neighbor->GetPartnerGUID()))
            m_tree.AddPartner(partner);
        // Parents are not read separately: a parent's turn in this loop links the child when both
        // are listed.
        for (int guid : neighbor->ChildrenGUIDs())
            if (FamilyNode* child = FindFamilyNodeFromGUID(guid))
                m_tree.AddChild(child);
        for (int guid : neighbor->SiblingGUIDs())
        {
            FamilyNode* sibling = FindFamilyNodeFromGUID(guid);
            // Siblings name each other, so a pair turns up twice. The group is fetched again for
            // each GUID so that siblings added a moment ago are seen and not added a second time.
            const FamilyList* group = m_tree.GetSiblingList();
            if (sibling && !(group && group->IsFamilyNodeExist(sibling->id)))
                m_tree.AddSibling(sibling);
        }
    }
    // The loop leaves the last person current; the screen starts from the first.
    m_tree.SetCurrentNode(GetNode(0));
}

// Clears the ties of all shown persons first and rebuilds them in a second loop. In a single loop,
// clearing the second person could wipe out a tie just made with the first.
void CFNPCRelationEditorTarget::SaveToNeighborhood()
{
    Neighborhood* town = sEditorServices->GetTown();
    if (town)
        town->SetCheckRelationshipConsistency(true);
    if (!town || !GetHousehold(m_currentFamily))
        return;
    Simulation::Socializing::RelationshipManager* relationships = sEditorServices->GetRelationships();
    // Only the persons the editor shows are rewritten: one it left out keeps
    // the ties it had, which the player never saw to change.
    for (size_t i = 0; i < m_nodeGuids.size(); ++i)
        if (Neighbor* neighbor = GetNodeNeighbor(m_tavList.GetNthNode(i)))
        {
            if (relationships)
                relationships->DeleteTavRelationships(neighbor);
            neighbor->RemoveAllRelationships();
        }
    for (size_t i = 0; i < m_nodeGuids.size(); ++i)
    {
        const FamilyNode* node = m_tavList.GetNthNode(i);
        Neighbor* neighbor = GetNodeNeighbor(node);
        if (!neighbor)
            continue;
        if (Neighbor* partner = GetNodeNeighbor(node->partner); partner && relationships)
            if (Simulation::Socializing::Relationship* tie = relationships->GetRelationship(partner, neighbor, true))
                tie->TryForceChangeState(Simulation::Socializing::LTR::kSpouse);
        // Parenthood is written from the parent's side only; the father and mother of a node are
        // not consulted here.
        if (node->children)
            for (auto it = node->children->Begin(); it != node->children->End(); ++it)
                if (Neighbor* child = GetNodeNeighbor(*it))
                    neighbor->SetParentTo(child);
        // An entry that resolves to the person in hand is skipped, so nobody becomes their own
        // sibling.
        if (node->siblings)
            for (auto it = node->siblings->Begin(); it != node->siblings->End(); ++it)
                if (Neighbor* sibling = GetNodeNeighbor(*it); sibling && sibling != neighbor)
                    neighbor->SetSiblingTo(sibling);
    }
}

// Saves the person records as they stand, so SaveToNeighborhood must run before it. The chain
// stops at the first failure: the town goes into the resource file, that into kEditedFileName, and
// only a complete write is copied over the target name.
int CFNPCRelationEditorTarget::SaveToNgh()
{
    m_lastError.clear();
    Neighborhood* town = sEditorServices->GetTown();
    NghResFile* file = sEditorServices->GetSaveFile();
    const char* target = sEditorServices->GetNghName();
    // The first two refusals below do not assign a result, so this value is what they return.
    int result = NghResFile::kResultWriteFailed;
    // A name that could lead out of the flash's home folder (a folder part,
    // "..") is refused before anything is written.
    if (!FlashReplacement::IsPlainName(target))
        m_lastError =
            std::string("the neighbourhood file name \"") + (target ? target : "") + "\" is not a plain file name";
    else if (!town || !file)
        m_lastError = "there is no town or save file";
    else if ((result = town->Save(file, GetSaveFileVersion())) != 0)
        m_lastError = "the town could not be saved (" + std::to_string(result) + ")";
    else if ((result = file->SaveToFileInMemoryBlocks(kEditedFileName, &m_lastError)) == 0 &&
             !CopyFlashFile(kEditedFileName, target, MemoryCardCache::GetTotalSaveGameSize(), kCopyPiece, m_lastError))
        result = NghResFile::kResultWriteFailed;
    if (!m_lastError.empty())
        Printf("CFNPCRelationEditorTarget: %s; the neighbourhood file was left as it was\n", m_lastError.c_str());
    return result;
}

void CFNPCRelationEditorTarget::HandleInputs()
{
    HandleButtons(sEditorServices->GetPressedButtons());
}

// Handles one action per call, the earlier table entry winning if several buttons are down. Saving
// comes before loading because LoadFamily throws away the tree that holds the edits.
void CFNPCRelationEditorTarget::HandleButtons(std::uint32_t pressed)
{
    if (pressed & s_buttonInfo[0].mask)
    {
        SaveToNeighborhood();
        LoadFamily(NextFamily());
    }
    else if (pressed & s_buttonInfo[1].mask)
    {
        SaveToNeighborhood();
        LoadFamily(PreviousFamily());
    }
    else if (pressed & s_buttonInfo[2].mask)
    {
        SaveToNeighborhood();
        SaveToNgh();
    }
}

} // namespace UI
