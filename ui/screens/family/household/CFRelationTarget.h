// The relations editor of create-a-family: the "RSC" screen where the
// player picks one tav of the new family and says, for every other one,
// whether it is that tav's parent, partner, child or sibling. Every change
// goes through the family tree, which keeps the whole family consistent;
// the screen only shows which ties the tree holds and which it would allow.
#pragma once

#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/family/household/CreateAFamilyTarget.h"
#include "ui/screens/family/household/FamilyTree.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <cstdint>
#include <memory>
#include <vector>

class ERShader;
class MakTavDescription;

namespace UI
{

class CFRelationTarget : public MouseEventBase, public CreateAFamilyTarget::RelationSubScreen
{
public:
    static constexpr int kScreenId = 2;
    static constexpr int kUpdatePriority = 75;
    static constexpr int kMaxTavs = 6;
    static constexpr int kNumKinds = 4;
    static constexpr int kNumButtons = kMaxTavs * kNumKinds;

    // What the button's tav is to the selected tav.
    enum eRSCRelationTypes : int
    {
        kRelationParent = 0,
        kRelationPartner = 1,
        kRelationChild = 2,
        kRelationSibling = 3,
        kRelationNone = -1,
    };
    struct stRSCInputData
    {
        int selectedTav = 0;
        int selectedRelation = 0;
        // Above 0: the player continued.
        int continueSelected = 0;
    };
    // One bit a button.
    struct stRSCRelation
    {
        std::uint32_t enabled = 0;
        std::uint32_t unavailable = 0;
        std::uint32_t active = 0;
    };

    CFRelationTarget();
    ~CFRelationTarget() override;

    static std::unique_ptr<UIObjectBase> Make(CreateAFamilyTarget& owner);

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override {}
    void Draw(ERC*) override {}
    void UpdateFromFlash(const char* value) override;
    void OnHighlight(const char* value) override;
    void OnButtonSelect(const char* value) override;

    void AddTavToList(const MakTavDescription& record, ERShader* face) override;
    bool IsContinue() const override { return m_input.continueSelected > 0; }
    const FamilyList& GetTavList() const override { return m_tavList; }

    void FirstUpdate();
    int GetFirstValidRelationSelected();
    bool IsRelationValid(int button) const;
    bool IsRelationActive(int button) const;
    bool IsRelationEnabled(int button) const { return Bit(m_relations.enabled, button); }
    const stRSCInputData& GetInput() const { return m_input; }
    FamilyTree& GetTree() { return m_tree; }

    // Button index = tav + 6 x kind; an index past the last button is 0.
    static int GetButtonIndex(int tav, int kind);
    static void SplitButtonIndex(int button, int& tav, int& kind);

protected:
    // What a value from the movie names.
    enum class Target
    {
        kNone,
        kTav,
        kRelation,
        kContinue,
        kBack,
    };

    void OnHighlightTavs();
    void RefreshRelationship();
    bool IsRelationPossible(int other, int kind) const;
    void OnButtonSelectRelationship();
    void ToggleRelationship(FamilyNode* node, int kind, bool add);
    int HasActiveRelationWith(int tav) const;
    // The first tav in list order holding the relation; -1 when none.
    int HasRelationWithOtherTavs(int kind) const;
    bool IsDifferentGender(const FamilyNode* a, const FamilyNode* b) const;
    static bool CanBeParentOf(const FamilyNode* a, const FamilyNode* b);
    static bool CanBeSiblingOf(const FamilyNode* a, const FamilyNode* b);
    static bool CanBePartner(const FamilyNode* node);
    FamilyNode* GetNode(int tav) const { return m_tavList.GetNthNode(static_cast<size_t>(tav < 0 ? kMaxTavs : tav)); }

    void CallMovie(const char* function);
    static bool Bit(std::uint32_t bits, int button)
    {
        return button >= 0 && button < kNumButtons && ((bits >> button) & 1u);
    }
    static void SetBit(std::uint32_t& bits, int button, bool on);

    UIStringGenerator m_tavIcons;
    UIStringGenerator m_tavTitles;
    UIStringGenerator m_relationIcons;
    UIStringGenerator m_relationEnable;
    UIStringGenerator m_relationActive;
    stRSCInputData m_input;
    FamilyList m_tavList;
    std::vector<std::unique_ptr<FamilyNode>> m_nodes;
    FamilyTree m_tree;
    stRSCRelation m_relations;
    Target m_parsed = Target::kNone;
    int m_parsedIndex = 0;
};

} // namespace UI
