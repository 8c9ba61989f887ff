/*
 * Edits the links between family nodes around one current node, keeping both ends of a link in
 * step. The public add and remove operations start by resetting m_status, and the private helpers
 * then read its flags and kept nodes to decide how far a cut may spread. Adding a parent or child
 * runs SetupParent, which clears contradicting links and settles the parent's children list, and
 * then SetupChild, which spreads one pair of parents over that whole list. Partners and siblings
 * are cleared first in the same way and linked afterwards. Nodes are only pointed at, while the
 * lists belong to the tree.
 */
#include "ui/screens/family/household/FamilyTree.h"

#include <algorithm>

namespace UI
{

namespace
{

// Lists change while relations are taken away; every walk goes over a copy.
std::vector<FamilyNode*> Snapshot(const FamilyList* list)
{
    if (!list)
        return {};
    return std::vector<FamilyNode*>(list->Begin(), list->End());
}

bool Contains(const FamilyList* list, const FamilyNode* node)
{
    // Compares the node found by id with the pointer itself, so another node that happens to carry
    // the same id does not count as a member.
    return list && node && list->FindFamilyNode(node->id) == node;
}

// A parent whose group of children has emptied has no children link.
void DropEmptyChildren(FamilyNode* parent)
{
    if (parent && parent->children && parent->children->Empty())
        parent->children = nullptr;
}

// The node leaves its old list before its link changes, as the link is the only way back to that
// list. Add ignores a node already present, so moving a node to the group it is in changes
// nothing, and a null group just takes it out.
void MoveToGroup(FamilyNode* node, FamilyList* group)
{
    if (node->siblings != group && node->siblings)
        node->siblings->Remove(node->id);
    node->siblings = group;
    if (group)
        group->Add(node);
}

FamilyNode*& ParentSlot(FamilyNode* child, eFamilyListParents type)
{
    return type == kFather ? child->father : child->mother;
}

} // namespace

void FamilyList::Add(FamilyNode* node)
{
    if (!node || IsFamilyNodeExist(node->id))
        return;
    m_nodes.push_back(node);
}

void FamilyList::Remove(unsigned int id)
{
    auto it = std::find_if(m_nodes.begin(), m_nodes.end(),
                           [id](const FamilyNode* node) { return CompareIdentifier(node, id); });
    if (it != m_nodes.end())
        m_nodes.erase(it);
}

FamilyNode* FamilyList::FindFamilyNode(unsigned int id) const
{
    for (FamilyNode* node : m_nodes)
        if (CompareIdentifier(node, id))
            return node;
    return nullptr;
}

// On false neither output is written, so callers must test the answer before they read own or
// partner.
bool FamilyTree::GetParentType(const FamilyNode* node, eFamilyListParents& own, eFamilyListParents& partner)
{
    if (node && node->CanBeFather())
    {
        own = kFather;
        partner = kMother;
        return true;
    }
    if (node && node->CanBeMother())
    {
        own = kMother;
        partner = kFather;
        return true;
    }
    return false;
}

FamilyNode* FamilyTree::GetParent(const FamilyNode* child, eFamilyListParents type)
{
    if (!child)
        return nullptr;
    return type == kFather ? child->father : child->mother;
}

void FamilyTree::SetParent(FamilyNode* child, FamilyNode* parent, eFamilyListParents type)
{
    if (!child)
        return;
    // A null parent only clears the slot: the child stays in its sibling group, and the old
    // parent's children link is not touched here.
    ParentSlot(child, type) = parent;
    if (!parent)
        return;
    // A parent and its children share one list: a parent without one takes
    // the child's group, else the child joins the parent's.
    if (!parent->children)
        parent->children = child->siblings;
    if (parent->children)
        MoveToGroup(child, parent->children);
}

FamilyList* FamilyTree::CreateNewFamilyList()
{
    // Nodes hold raw pointers to these lists, so a list that empties stays in m_lists until
    // DestroyAllFamilyList. Links into it therefore remain valid while the tree lives.
    m_lists.push_back(std::make_unique<FamilyList>());
    return m_lists.back().get();
}

bool FamilyTree::IsPartnerToKeep(const FamilyNode* node) const
{
    // Without the flag the two entries mean nothing. With it the second may still be null, for a
    // child with no other parent, which the test on node keeps from matching.
    return node && (m_status.flags & stFamilyTreeStatus::kKeepPartnersSet) &&
           (m_status.partnersToKeep[0] == node || m_status.partnersToKeep[1] == node);
}

bool FamilyTree::IsParentKeepingChildren(const FamilyNode* node) const
{
    return node && (m_status.flags & stFamilyTreeStatus::kKeepParentsSet) &&
           (m_status.parentsKeepingChildren[0] == node || m_status.parentsKeepingChildren[1] == node);
}

bool FamilyTree::SetCurrentNode(FamilyNode* node)
{
    if (!node)
        return false;
    m_current = node;
    return true;
}

// SetupParent has to come first: it leaves parent->children set, and SetupChild takes its group
// from there. A parent who can be neither father nor mother is refused before any link changes.
bool FamilyTree::AddParent(FamilyNode* parent)
{
    // Nodes kept for the previous operation would otherwise still be shielded from having their
    // links cut in this one.
    m_status.Reset();
    if (!m_current || !parent || parent == m_current)
        return false;
    if (!SetupParent(parent, m_current))
        return false;
    return SetupChild(parent, m_current);
}

bool FamilyTree::AddChild(FamilyNode* child)
{
    m_status.Reset();
    if (!m_current || !child || child == m_current || !m_current->CanBePartner())
        return false;
    if (!SetupParent(m_current, child))
        return false;
    return SetupChild(m_current, child);
}

bool FamilyTree::AddPartner(FamilyNode* partner)
{
    m_status.Reset();
    if (!m_current || !partner || partner == m_current || !partner->CanBePartner())
        return false;
    FamilyNode* current = m_current;
    // A parent and child becoming partners stay parent and child.
    m_status.parentsKeepingChildren[0] = current;
    m_status.parentsKeepingChildren[1] = partner;
    m_status.flags |= stFamilyTreeStatus::kKeepParentsSet;
    // Old links go before the new one is made. Were the two already partners, this call would cut
    // that link as well, and the assignments below restore it. Dissolving both partnerships also
    // frees the former partners, who would otherwise still point here.
    RemoveAllPreviousRelations(current, partner);
    DissolvePartnership(partner);
    DissolvePartnership(current);
    current->partner = partner;
    partner->partner = current;
    return true;
}

bool FamilyTree::AddSibling(FamilyNode* sibling)
{
    m_status.Reset();
    FamilyNode* current = m_current;
    if (!current || !sibling || sibling == current)
        return false;
    // When both have a group the sibling gives up its own, along with both its parents, so the
    // current node's group and parents win. When just one has a group, that one is used for both.
    if (current->siblings && sibling->siblings)
        LeaveGroup(sibling);
    RemoveAllPreviousRelations(current, sibling);

    // Group and parents are read only now, because the clearing above can change them. Example: A
    // has no links and B is in a group with C under father F. A joins B's group, father becomes F,
    // mother stays null, and SetupSiblings gives A the father F.
    FamilyList* group = current->siblings ? current->siblings : sibling->siblings;
    if (!group)
        group = CreateNewFamilyList();
    MoveToGroup(current, group);
    MoveToGroup(sibling, group);

    FamilyNode* father = current->father ? current->father : sibling->father;
    FamilyNode* mother = current->mother ? current->mother : sibling->mother;
    SetupSiblings(group, father, mother);
    return true;
}

bool FamilyTree::RemoveParent(FamilyNode* parent)
{
    m_status.Reset();
    FamilyNode* current = m_current;
    if (!current || !parent || !parent->children)
        return false;
    m_status.flags &= ~stFamilyTreeStatus::kRemoveOnlyChild;
    parent->children = nullptr;
    m_status.flags |= stFamilyTreeStatus::kSiblingsLoseParent;
    // The whole group loses the parent, since the parent's single children link covered them all.
    // With father F, mother M and children A and B, removing F from A clears it for B too, while M
    // keeps the list with both. The current node is added by hand in case it has no group.
    std::vector<FamilyNode*> group = Snapshot(current->siblings);
    if (std::find(group.begin(), group.end(), current) == group.end())
        group.push_back(current);
    for (FamilyNode* member : group)
    {
        if (member->father == parent)
            member->father = nullptr;
        if (member->mother == parent)
            member->mother = nullptr;
    }
    return true;
}

bool FamilyTree::RemoveChild(FamilyNode* child)
{
    m_status.Reset();
    FamilyNode* current = m_current;
    if (!current || !child || !Contains(current->children, child))
        return false;
    m_status.flags |= stFamilyTreeStatus::kRemoveOnlyChild;
    FamilyList* group = current->children;
    // Father and mother normally share this list, so one removal takes the child from both. The
    // parents are noted before the child's slots are cleared, so that their links can be dropped
    // if the list is now empty.
    group->Remove(child->id);
    m_status.flags |= stFamilyTreeStatus::kLoseBothParents;
    FamilyNode* father = child->father;
    FamilyNode* mother = child->mother;
    child->father = nullptr;
    child->mother = nullptr;
    if (child->siblings == group)
        child->siblings = nullptr;
    DropEmptyChildren(current);
    DropEmptyChildren(father);
    DropEmptyChildren(mother);
    return true;
}

bool FamilyTree::RemovePartner(FamilyNode* partner)
{
    m_status.Reset();
    if (!m_current || !partner)
        return false;
    // Taken before the cuts, which erase the evidence. It is true if either tav had a partner,
    // whoever that was, as both partnerships end.
    const bool had = m_current->partner || partner->partner;
    DissolvePartnership(m_current);
    DissolvePartnership(partner);
    return had;
}

bool FamilyTree::RemoveSibling(FamilyNode* sibling)
{
    m_status.Reset();
    FamilyNode* current = m_current;
    if (!current || !sibling || sibling == current)
        return false;
    // Must be worked out before LeaveGroup clears these links. The sibling loses its parents along
    // with the group, because the group is also their children list; the current node keeps its
    // group even when left alone in it.
    const bool had = sibling->father || sibling->mother || sibling->siblings || Contains(current->siblings, sibling);
    if (current->siblings && current->siblings != sibling->siblings)
        current->siblings->Remove(sibling->id);
    LeaveGroup(sibling);
    return had;
}

// The parents are remembered first and checked last: only after the node is out can the list be
// seen to be empty. If B leaves a group of A and B, the parents still list A; if B was alone,
// their children links become null. The node's partner and own children stay.
void FamilyTree::LeaveGroup(FamilyNode* node)
{
    FamilyNode* father = node->father;
    FamilyNode* mother = node->mother;
    node->father = nullptr;
    node->mother = nullptr;
    if (node->siblings)
        node->siblings->Remove(node->id);
    node->siblings = nullptr;
    DropEmptyChildren(father);
    DropEmptyChildren(mother);
}

void FamilyTree::DissolvePartnership(FamilyNode* node)
{
    if (!node || !node->partner)
        return;
    // The other side is cleared only if it points back, so a partner already linked to someone
    // else keeps that link.
    if (node->partner->partner == node)
        node->partner->partner = nullptr;
    node->partner = nullptr;
}

// Ends with parent->children set whenever it returns true. Example: C and D share a group under
// mother M, and father F without children is added to C. The co-parent is M, F takes the group of
// C and D, and SetupChild then makes F the father of D as well.
bool FamilyTree::SetupParent(FamilyNode* parent, FamilyNode* child)
{
    eFamilyListParents own;
    eFamilyListParents other;
    if (!GetParentType(parent, own, other))
        return false;
    FamilyNode* coParent = GetParent(child, other);

    // Marked before anything is cleared, so that RemovePrevParent refuses to unlink either of the
    // two and a partnership between them survives the cleaning.
    m_status.partnersToKeep[0] = parent;
    m_status.partnersToKeep[1] = coParent;
    m_status.flags |= stFamilyTreeStatus::kKeepPartnersSet;
    RemoveAllPreviousRelations(parent, child);
    RemoveAllRelativesPreviousRelations(parent, coParent);

    if (parent->children)
    {
        RemovePrevParent(child, own);
        FamilyNode* first = parent->children->GetNthNode(0);
        if (coParent && first && GetParent(first, other))
            RemovePrevParent(child, other);
        parent->children->Add(child);
        return true;
    }
    bool tookCoParents = false;
    if (coParent && coParent->children)
    {
        parent->children = coParent->children;
        tookCoParents = true;
    }
    // The child's own group is preferred to the co-parent's list, so siblings it already has come
    // along. A new list is needed only when neither exists.
    if (child->siblings)
        parent->children = child->siblings;
    else if (!tookCoParents)
    {
        parent->children = CreateNewFamilyList();
        parent->children->Add(child);
    }
    return true;
}

bool FamilyTree::SetupChild(FamilyNode* parent, FamilyNode* child)
{
    if (!child->siblings)
    {
        if (!parent->children)
            return false;
        child->siblings = parent->children;
        parent->children->Add(child);
    }
    FamilyList* group = parent->children ? parent->children : child->siblings;
    eFamilyListParents own;
    eFamilyListParents other;
    if (!GetParentType(parent, own, other))
        return false;
    // The first member with a parent of the other kind supplies it for the whole group, so list
    // order decides if members differ. If none has one, null is passed and that side is left as it
    // is.
    FamilyNode* coParent = nullptr;
    for (FamilyNode* member : Snapshot(group))
        if ((coParent = GetParent(member, other)) != nullptr)
            break;
    if (own == kFather)
        SetupSiblings(group, parent, coParent);
    else
        SetupSiblings(group, coParent, parent);
    return true;
}

void FamilyTree::SetupSiblings(FamilyList* group, FamilyNode* father, FamilyNode* mother)
{
    // The copy is needed because moving a member or changing its parent edits the lists being
    // walked. A differing old parent is unlinked before the slot is overwritten, or it would go on
    // listing a child that no longer names it.
    for (FamilyNode* member : Snapshot(group))
    {
        MoveToGroup(member, group);
        if (father)
        {
            if (member->father && member->father != father)
                RemovePrevParent(member, kFather);
            SetParent(member, father, kFather);
        }
        if (mother)
        {
            if (member->mother && member->mother != mother)
                RemovePrevParent(member, kMother);
            SetParent(member, mother, kMother);
        }
    }
}

void FamilyTree::RemoveAllPreviousRelations(FamilyNode* a, FamilyNode* b)
{
    RemoveAllRelativesPreviousRelations(a, b);
    RemoveEachOtherPreviousRelations(a, b);
}

void FamilyTree::RemoveAllRelativesPreviousRelations(FamilyNode* a, FamilyNode* b)
{
    // SetupParent passes a null co-parent when the child has no other parent, and there is then
    // nothing to compare.
    if (!a || !b)
        return;
    // Runs both ways round, cutting y from x's partner, parents, parents' siblings, children,
    // grandchildren, siblings and their children. Example: A takes B, a brother of A's father, as
    // partner. The father's sibling group contains B, so B leaves it and loses its own parents.
    FamilyNode* pairs[2][2] = {{a, b}, {b, a}};
    for (auto& pair : pairs)
    {
        FamilyNode* x = pair[0];
        FamilyNode* y = pair[1];
        RemovePrevRelations(x->partner, y);
        // Both are read up front: if x and y share a father, cutting y from him clears x->father
        // as well, and his siblings must still be visited.
        FamilyNode* father = x->father;
        FamilyNode* mother = x->mother;
        RemovePrevRelations(father, y);
        RemovePrevRelations(mother, y);
        if (father)
            for (FamilyNode* member : Snapshot(father->siblings))
                RemovePrevRelations(member, y);
        if (mother)
            for (FamilyNode* member : Snapshot(mother->siblings))
                RemovePrevRelations(member, y);
        for (FamilyNode* child : Snapshot(x->children))
        {
            RemovePrevRelations(child, y);
            for (FamilyNode* grandchild : Snapshot(child->children))
                RemovePrevRelations(grandchild, y);
        }
        for (FamilyNode* sibling : Snapshot(x->siblings))
        {
            RemovePrevRelations(sibling, y);
            for (FamilyNode* nephew : Snapshot(sibling->children))
                RemovePrevRelations(nephew, y);
        }
    }
}

void FamilyTree::RemoveEachOtherPreviousRelations(FamilyNode* a, FamilyNode* b)
{
    RemovePrevRelations(a, b);
    RemovePrevRelations(b, a);
}

// Cuts at most one kind of link per call, tested in the order b as parent, partner, child, sibling
// of a. A protected link fails its test and falls through to the next.
void FamilyTree::RemovePrevRelations(FamilyNode* a, FamilyNode* b)
{
    if (!a || !b || a == b)
        return;
    const unsigned int saved = m_status.flags;
    if ((b == a->father || b == a->mother) && !IsParentKeepingChildren(b))
    {
        m_status.flags |= stFamilyTreeStatus::kSiblingsLoseParent;
        RemovePrevParent(a, b == a->father ? kFather : kMother);
    }
    else if (b == a->partner && !(IsPartnerToKeep(a) && IsPartnerToKeep(b)))
    {
        DissolvePartnership(a);
    }
    else if (!IsParentKeepingChildren(a) && Contains(a->children, b))
    {
        eFamilyListParents own;
        eFamilyListParents other;
        if (GetParentType(a, own, other))
        {
            m_status.flags |= stFamilyTreeStatus::kSiblingsLoseParent;
            RemovePrevParent(b, own);
        }
    }
    else if (Contains(a->siblings, b))
    {
        LeaveGroup(b);
    }
    // The wider cut applies to this call alone. Left set, kSiblingsLoseParent would make later
    // RemovePrevParent calls in the same operation strip siblings too.
    m_status.flags = saved;
}

void FamilyTree::UnlinkChild(FamilyNode* parent, FamilyNode* child)
{
    if (!parent->children)
        return;
    if (m_status.flags & stFamilyTreeStatus::kRemoveOnlyChild)
    {
        parent->children->Remove(child->id);
        DropEmptyChildren(parent);
    }
    else
        parent->children = nullptr;
}

void FamilyTree::RemovePrevParent(FamilyNode* child, eFamilyListParents type)
{
    FamilyNode* parent = GetParent(child, type);
    // A kept parent is left wholly alone, slot included, so adding a parent the child already has
    // does not break up the family.
    if (!parent || IsPartnerToKeep(parent))
        return;
    UnlinkChild(parent, child);
    ParentSlot(child, type) = nullptr;
    if (m_status.flags & stFamilyTreeStatus::kLoseBothParents)
    {
        child->father = nullptr;
        child->mother = nullptr;
    }
    // The parent's whole children link may have just gone, so siblings still naming that parent
    // would hold a one-way link. Those with a different parent of this type are left alone.
    if (m_status.flags & stFamilyTreeStatus::kSiblingsLoseParent)
        for (FamilyNode* sibling : Snapshot(child->siblings))
            if (GetParent(sibling, type) == parent)
                ParentSlot(sibling, type) = nullptr;
}

} // namespace UI
