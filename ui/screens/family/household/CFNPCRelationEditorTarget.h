// A development tool on the relations editor's screen: instead of a new
// family it edits the family ties of the households already in the town,
// one household at a time, writes them back into the person records and,
// on request, into the town's file. Create-a-family opens it in place of
// its main menu when the debug option "enable_caf_relation_editing" is on.
#pragma once

#include "ui/screens/family/household/CFRelationTarget.h"

#include <cstdint>
#include <string>
#include <vector>

class Family;
class Neighbor;
class Neighborhood;
class NghResFile;

namespace Simulation::Socializing
{
class RelationshipManager;
}

namespace UI
{

class CFNPCRelationEditorTarget : public CFRelationTarget
{
public:
    static constexpr int kDrawPriority = 25;
    static constexpr const char* kEditedFileName = "new-default.ngh";
    static constexpr std::uint32_t kCopyPiece = 1024;

    struct ButtonInfo
    {
        const char* label;
        std::uint32_t mask;
    };
    static const ButtonInfo s_buttonInfo[3];

    // What the tool works on: the game's town, relationships, save file,
    // neighbourhood file name and controller by default; tests put their own.
    class Services
    {
    public:
        virtual ~Services();
        virtual Neighborhood* GetTown();
        virtual Simulation::Socializing::RelationshipManager* GetRelationships();
        virtual NghResFile* GetSaveFile();
        virtual const char* GetNghName();
        // The buttons player 0 pressed this frame.
        virtual std::uint32_t GetPressedButtons();
    };
    static void SetServices(Services* services);

    CFNPCRelationEditorTarget();
    ~CFNPCRelationEditorTarget() override;

    static std::unique_ptr<UIObjectBase> Make(CreateAFamilyTarget& owner);

    void Update() override { HandleInputs(); }
    void Draw(ERC*) override {}

    int NextFamily() { return CycleFamily(0); }
    int PreviousFamily() { return CycleFamily(1); }
    // 0 forward, 1 backward.
    int CycleFamily(int direction);
    void LoadFamily(int n);
    void LoadFromNeighborhood();
    void SaveToNeighborhood();
    // 0 once the town's file holds the town; else why in GetLastError.
    int SaveToNgh();
    void CleanUI();
    // Member i of the current household's record; null out of range or
    // without a household.
    Neighbor* FindNeighborFromMemberIndex(int i) const;
    // The list node of the person with that GUID; null when not listed.
    FamilyNode* FindFamilyNodeFromGUID(int guid) const;
    void HandleInputs();
    void HandleButtons(std::uint32_t pressed);

    int GetCurrentFamily() const { return m_currentFamily; }
    const std::string& GetLastError() const { return m_lastError; }

private:
    // The n-th household in the town's order; null when there is none.
    Family* GetHousehold(int n) const;
    Neighbor* GetNodeNeighbor(const FamilyNode* node) const;

    int m_currentFamily = -1;
    // Node i stands for the person of GUID m_nodeGuids[i]: members the list
    // leaves out take no node, so nodes and member indexes part.
    std::vector<int> m_nodeGuids;
    std::string m_lastError;
};

} // namespace UI
