// The wall tool of build mode: interior walls and fences drawn along the
// grid lines from an anchor, a whole room dragged as a rectangle, walls and
// fences knocked down, and the style of a standing wall or fence picked up
// from the world. Plain walls only go between two indoor tiles (the houses
// come as prefabricated shells), fences anywhere on the lot; every build is
// checked against the house's wall budget and rolled back whole when it is
// refused, and the last build or removal can be undone once.
#pragma once

#include "interactors/build/BuildBuyServices.h"
#include "interactors/build/ObjectManipulator.h"
#include "interactors/core/WallGeometry.h"
#include "interactors/tools/FenceCatalog.h"
#include "interactors/visual/WallPreviews.h"
#include "simulation/objects/placement/WallStyle.h"

#include <cstdint>
#include <vector>

class CWallArray;
class EIWallPart;

namespace InteractorModule
{

// What the wall tool asks of the house and the screens above it.
class WallToolHost
{
public:
    virtual ~WallToolHost() = default;
    // The house's wall budget for the walls as they are now (the answers of
    // ERoom::PreviewWallBuild); the default asks the player lot's wall
    // manager and allows everything without one.
    virtual int PreviewWallBuild(bool fencesOnly);
    // The message window of a refused build, by its text key.
    virtual void ShowImportantText(const char* key) { (void)key; }
    // The household's wishes hear that the house gained a room.
    virtual void NotifyRoomAdded() {}
    // A global event of the simulation.
    virtual void Dispatch(short code, int argument);
};
WallToolHost& GetWallToolHost();
// Null restores the default.
void SetWallToolHost(WallToolHost* host);

struct FenceSellCount
{
    int style = 0;
    int count = 0;
    bool operator==(const FenceSellCount&) const = default;
};

// The catalogue's stock records; the wall tool passes an empty list on.
struct InvStock
{
    int index = 0;
    int count = 0;
    bool operator==(const InvStock&) const = default;
};

class WallManipulator : public RayManipulator, public WallToolView
{
public:
    struct WallManipulatorParams : Interactor::InteractorParams
    {
        WallManipulatorParams() { type = kWallManipulator; }
        InteractorParams* Clone() const override { return new WallManipulatorParams(*this); }

        bool fenceMode = false;
        bool destroyMode = false;
        const FenceData* item = nullptr;
        WallStyle style = 1;
        // Segments the household can afford; -1 never limits.
        std::int32_t availableCount = 0;
        // The screen's fire-code checker; without one no line is anchored.
        FireCodeCheck* fireMarshall = nullptr;
    };

    struct CallbackData : Interactor::CallbackData
    {
        const FenceData* const* item = nullptr;
        std::int32_t count = 0;
        bool drawing = false;
        std::vector<FenceSellCount> fenceSellCounts;
        std::vector<PatternSellCount> patternSellCounts;
        std::vector<InvStock> stock;
    };

    // State bits.
    enum : std::uint32_t
    {
        kAnchored = 0x0001,
        kAnchorPending = 0x0002,
        kAdd = 0x0004,
        kRemove = 0x0008,
        kRoomMode = 0x0010,
        kFinalizeRequest = 0x0020,
        kExitRequest = 0x0040,
        kValidSegment = 0x0080,
        kFenceBit = 0x0100,
        kDestroyBit = 0x0200,
        kStickHeld = 0x0400,
        kStickMoved = 0x0800,
        kSwapRequest = 0x1000,
    };

    // The undo codes of the wall tool in the build tools' one record.
    static constexpr std::int32_t kUndoWallsRemoved = 300;
    static constexpr std::int32_t kUndoWallsBuilt = 301;
    // The wallpaper every new wall face starts with.
    static constexpr unsigned int kNewWallPattern = 116;
    // The input session's priority among the filters of the controller.
    static constexpr int kFilterPriority = 100;
    // The notification states of the tool beyond the shared ones.
    static constexpr int kNotifyLeaveTool = 9;
    static constexpr int kNotifyStylePicked = 10;
    static constexpr int kNotifyUndone = 11;

    WallManipulator();
    ~WallManipulator() override;

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart(const InteractorParams* params) override;
    void OnStop() override;
    void Update(float dt) override;
    void OnCommandPressed(InteractorCommand command, float value) override;
    void OnCommandReleased(InteractorCommand command) override;
    void OnCommandUpdate(InteractorCommand command, float value) override;
    void OnCommandRepeated(InteractorCommand command, float value) override;
    void PreDraw(InteractorVisualizer& visualizer) override;
    void Draw(InteractorVisualizer& visualizer) override;
    EVec3 GetObjectPos() const override { return anchorDrawPos_; }

    bool OnUndoButton();
    // -1 (unlimited) with free building or a price of 0; else what the
    // selected household's funds buy; 0 without one.
    static int CalculateAvailableItemCount(int price);

    // The walls' own tests, on world tiles of the current story.
    bool LegalWallTile(const CTilePt& tile, unsigned int segment) const;
    static bool DoesNotConflictWithExistingArchitecture(const CTilePt& tile, unsigned int segment, cXObject** object,
                                                        int* reason);
    bool CanChangeTileAdd(const CTilePt& tile, unsigned int segment) const;
    bool CanChangeTileDelete(const CTilePt& tile, unsigned int segment) const;
    // Existing segments along the line, or -1 when it cannot be drawn;
    // counts the legal segments into the placeable count.
    int CheckForAffectedWalls(const EVec3& start, const EVec3& end);
    int CountWallsInRoomSelection();
    int GetWallLineCost(const EVec3& start, const EVec3& end, bool& any, bool remove) const;
    bool SubmitLine(const EVec3& start, const EVec3& end, int& count, bool remove);
    void ValidateWallSegment();

    // The preview's view of the tool.
    Interactor& GetInteractor() override { return *this; }
    bool GetIsDrawingEnabled() const override { return drawingEnabled_; }
    bool IsAnchored() const override { return (state_ & kAnchored) != 0; }
    bool IsRoomPreview() const override { return (state_ & kRoomMode) != 0; }
    bool IsValidWallSegment() const override { return (state_ & kValidSegment) != 0; }
    bool IsSellMode() const override { return (state_ & kRemove) != 0; }
    bool IsFenceMode() const override { return (state_ & kFenceBit) != 0; }
    bool IsDestructMode() const override { return (state_ & kDestroyBit) != 0; }
    int GetTexGenMode() const override { return IsValidWallSegment() ? 2 : 0; }
    EVec3 GetAnchorDrawPos() const override { return anchorDrawPos_; }
    EVec3 GetAnchorPoint() const override { return anchor_; }
    EVec3 GetEndPoint() const override { return snapPosition_; }
    void FillRoomEndpointsArray(EVec3 corners[4]) const override;

    void SetAnchorPoint(const EVec3& p) { anchor_ = p; }
    void SetAnchorPointDrawPos(const EVec3& p) { anchorDrawPos_ = p; }
    std::uint32_t GetState() const { return state_; }
    int GetAvailableCount() const { return available_; }
    int GetAffectedCount() const { return affected_; }
    int GetPlaceableCount() const { return placeable_; }
    WallStyle GetBuildStyle() const { return buildStyle_; }
    const FenceData* GetCurrentItem() const { return currentItem_; }
    const WallManipulatorParams& GetParams() const { return params_; }
    const std::vector<FenceSellCount>& GetFenceSellCounts() const { return fenceSellCounts_; }
    const std::vector<PatternSellCount>& GetPatternSellCounts() const { return patternSellCounts_; }
    const EVec3& GetWallSideOffset() const { return wallSideOffset_; }

private:
    bool AddWallAtTile(const CTilePt& tile, TileWalls walls, unsigned int segment);
    int HandleAddLine(const CTilePt& start, const CTilePt& end, int direction);
    int HandleDeleteLine(const CTilePt& start, const CTilePt& end, int direction);
    bool FinalizePlacement();
    bool FinalizeRoom();
    bool FinalizeWallDel(const EVec3& start, const EVec3& end, int& count);
    // The wall budget after a change; false (and the walls restored by the
    // caller) when the house refuses it.
    bool BudgetAllows();
    void HandleFinalizeRequest();
    void HandleSwapRequest();
    void HandleExitRequest();
    void CommitTransaction(int state);
    void SendBuildItemCountChangeEvent(int count);
    void PickStyle();
    void ClearFadeOffList();
    void IncrementFenceSellCount(int style);
    // The tiles and direction of a line on the current story; direction 8
    // when the two ends share a tile.
    int LineTiles(const EVec3& start, const EVec3& end, CTilePt& a, CTilePt& b) const;
    bool FreeBuilding() const;
    bool Unlimited() const { return available_ == -1; }
    void Notify(int state, CallbackData& data);

    EVec3 anchor_;
    EVec3 anchorDrawPos_;
    std::vector<FenceSellCount> fenceSellCounts_;
    std::vector<PatternSellCount> patternSellCounts_;
    std::vector<InvStock> stockChanges_;
    std::vector<EIWallPart*> fadeOffList_;
    EVec3 wallSideOffset_;
    std::uint32_t state_ = 0;
    std::int32_t available_ = 0;
    std::int32_t affected_ = 0;
    std::int32_t placeable_ = 0;
    WallStyle buildStyle_ = 0;
    const FenceData* currentItem_ = nullptr;
    WallStyle currentStyle_ = 0;
    WallManipulatorParams params_;
    bool drawingEnabled_ = true;
    CWallArray* roomSnapshot_ = nullptr;
};

// Puts the wall tool into its slot of every player's set.
void InstallWallManipulator();

} // namespace InteractorModule
