// The family being put together in the relations editors: one node a tav,
// linked as father, mother, partner, siblings and children. Children of the
// same parents share one list, which is at once each parent's children list
// and each child's sibling group. A new relation first takes away whatever
// earlier link between the two tavs and their close relatives it would
// contradict, so the tree never says two tavs are, say, siblings and
// partners at once.
#pragma once

#include "appearance/record/AppearanceTypes.h"

#include <memory>
#include <vector>

namespace UI
{

class FamilyList;

struct FamilyNode
{
    // The tav's index in its editor's list.
    unsigned int id = 0;
    // Not owned.
    const unsigned short* firstName = nullptr;
    const unsigned short* lastName = nullptr;
    Character::eSpecies species = Character::kNoSpecies;
    // One age flag: 1 baby, 2 child, 4 teen, 8 young adult, 16 adult, 32 elder.
    unsigned int age = 0;
    FamilyNode* father = nullptr;
    FamilyNode* mother = nullptr;
    FamilyNode* partner = nullptr;
    // The group the tav belongs to, itself included.
    FamilyList* siblings = nullptr;
    // The group of the tav's children.
    FamilyList* children = nullptr;

    bool IsMale() const { return species >= Character::kAdultMale && species <= Character::kElderMale; }
    bool CanBeFather() const { return species == Character::kAdultMale || species == Character::kElderMale; }
    bool CanBeMother() const { return species == Character::kAdultFemale || species == Character::kElderFemale; }
    // A grown tav of either gender.
    bool CanBePartner() const { return CanBeFather() || CanBeMother(); }
};

// Pointers to nodes owned elsewhere, in the order they were added.
class FamilyList
{
public:
    using const_iterator = std::vector<FamilyNode*>::const_iterator;

    // Null and a node whose id is already present are ignored.
    void Add(FamilyNode* node);
    // The first node with the id.
    void Remove(unsigned int id);
    void Clear() { m_nodes.clear(); }
    FamilyNode* GetNthNode(size_t n) const { return n < m_nodes.size() ? m_nodes[n] : nullptr; }
    size_t Size() const { return m_nodes.size(); }
    bool Empty() const { return m_nodes.empty(); }
    const_iterator Begin() const { return m_nodes.begin(); }
    const_iterator End() const { return m_nodes.end(); }
    FamilyNode* FindFamilyNode(unsigned int id) const;
    bool IsFamilyNodeExist(unsigned int id) const { return FindFamilyNode(id) != nullptr; }
    static bool CompareIdentifier(const FamilyNode* node, unsigned int id) { return node && node->id == id; }

private:
    std::vector<FamilyNode*> m_nodes;
};

enum eFamilyListParents : int
{
    kFather = 0,
    kMother = 1,
};

struct stFamilyTreeStatus
{
    enum : unsigned int
    {
        // Unlinking a parent takes only that child out of its children list
        // (clear: the parent's whole children link goes).
        kRemoveOnlyChild = 1u << 0,
        // A child losing a parent takes its siblings with it.
        kSiblingsLoseParent = 1u << 1,
        // A child losing one parent loses the other too.
        kLoseBothParents = 1u << 2,
        kKeepPartnersSet = 1u << 3,
        kKeepParentsSet = 1u << 4,
    };

    unsigned int flags = 0;
    FamilyNode* partnersToKeep[2] = {};
    FamilyNode* parentsKeepingChildren[2] = {};

    void Reset() { *this = stFamilyTreeStatus(); }
};

class FamilyTree
{
public:
    FamilyTree() = default;
    ~FamilyTree() { DestroyAllFamilyList(); }
    FamilyTree(const FamilyTree&) = delete;
    FamilyTree& operator=(const FamilyTree&) = delete;

    // Each operation works on the current node and answers whether it did
    // anything.
    bool SetCurrentNode(FamilyNode* node);
    FamilyNode* GetCurrentNode() const { return m_current; }
    // No current node, for when the nodes go.
    void ResetCurrentNode() { m_current = nullptr; }
    bool AddParent(FamilyNode* parent);
    bool AddChild(FamilyNode* child);
    bool AddPartner(FamilyNode* partner);
    bool AddSibling(FamilyNode* sibling);
    bool RemoveParent(FamilyNode* parent);
    bool RemoveChild(FamilyNode* child);
    bool RemovePartner(FamilyNode* partner);
    bool RemoveSibling(FamilyNode* sibling);

    FamilyNode* GetFather() const { return m_current ? m_current->father : nullptr; }
    FamilyNode* GetMother() const { return m_current ? m_current->mother : nullptr; }
    FamilyNode* GetPartner() const { return m_current ? m_current->partner : nullptr; }
    FamilyList* GetSiblingList() const { return m_current ? m_current->siblings : nullptr; }
    FamilyList* GetChildrenList() const { return m_current ? m_current->children : nullptr; }

    // (kFather, kMother) for a possible father, the reverse for a possible
    // mother; false for anyone else.
    static bool GetParentType(const FamilyNode* node, eFamilyListParents& own, eFamilyListParents& partner);
    static FamilyNode* GetParent(const FamilyNode* child, eFamilyListParents type);
    // The child joins the parent's group of children.
    static void SetParent(FamilyNode* child, FamilyNode* parent, eFamilyListParents type);

    FamilyList* CreateNewFamilyList();
    void DestroyAllFamilyList() { m_lists.clear(); }
    size_t GetNumFamilyLists() const { return m_lists.size(); }

private:
    bool SetupParent(FamilyNode* parent, FamilyNode* child);
    bool SetupChild(FamilyNode* parent, FamilyNode* child);
    void SetupSiblings(FamilyList* group, FamilyNode* father, FamilyNode* mother);
    void RemoveAllPreviousRelations(FamilyNode* a, FamilyNode* b);
    void RemoveAllRelativesPreviousRelations(FamilyNode* a, FamilyNode* b);
    void RemoveEachOtherPreviousRelations(FamilyNode* a, FamilyNode* b);
    void RemovePrevRelations(FamilyNode* a, FamilyNode* b);
    void RemovePrevParent(FamilyNode* child, eFamilyListParents type);
    // The parent's children link goes, or only the child with
    // kRemoveOnlyChild.
    void UnlinkChild(FamilyNode* parent, FamilyNode* child);
    // The node leaves its group and both parents.
    static void LeaveGroup(FamilyNode* node);
    static void DissolvePartnership(FamilyNode* node);

    bool IsPartnerToKeep(const FamilyNode* node) const;
    bool IsParentKeepingChildren(const FamilyNode* node) const;

    FamilyNode* m_current = nullptr;
    std::vector<std::unique_ptr<FamilyList>> m_lists;
    stFamilyTreeStatus m_status;
};

} // namespace UI
