// The floor tool of build mode: floor covering laid over a rectangle of
// tiles dragged out from an anchor or over one whole room, and taken up again
// in the remove variant. A tile split by a diagonal wall keeps 255 in the
// floor layer and its two halves in its wall record. Every change must pass
// the display floors' test and is rolled back whole when they refuse it; the
// last one can be undone once, and the floors replaced or taken up are
// reported per floor index so that the household's stock can take them back.
#pragma once

#include "interactors/build/ObjectManipulator.h"
#include "interactors/build/RayManipulator.h"
#include "interactors/tools/WallManipulator.h"
#include "interactors/visual/FloorPreviews.h"

#include <cstdint>
#include <vector>

class TileDataSet;
struct TileWalls;

namespace InteractorModule
{

// The catalogue's record of a floor item, as far as the tools read it.
struct FloorTile
{
    std::int32_t price = 0;
    std::uint32_t name = 0;
    std::uint32_t icon = 0;
    std::uint32_t shaderId = 0;
    std::uint32_t type = 0;
    // Clear for floors the player may neither take up nor pick.
    bool catalogue = true;
};

// Where the floor tool finds the items of the floor set by floor index:
// the build catalogue installs its own. The default knows none.
class FloorCatalog
{
public:
    virtual ~FloorCatalog() = default;
    virtual int GetFloorSetSize() { return 0; }
    // Null for an index without an item.
    virtual const FloorTile* GetFloorTile(int index)
    {
        (void)index;
        return nullptr;
    }
    // The display floors' test of the lot's floors as they are now.
    virtual bool TestCreateFloors(const TileDataSet& tiles);
};
FloorCatalog& GetFloorCatalog();
// Null restores the default.
void SetFloorCatalog(FloorCatalog* catalog);

class FloorPainter : public RayManipulator, public FloorToolView
{
public:
    struct FloorPainterParams : Interactor::InteractorParams
    {
        FloorPainterParams() { type = kFloorPainter; }
        InteractorParams* Clone() const override { return new FloorPainterParams(*this); }

        const FloorTile* item = nullptr;
        std::int32_t floorIndex = 0;
        // Tiles the household can afford.
        std::int32_t availableCount = 0;
        // The caller's stock list; null hands the tool's own.
        std::vector<InvStock>* stockList = nullptr;
        // False for the remove variant.
        bool placeMode = false;
    };

    struct CallbackData : Interactor::CallbackData
    {
        bool removeMode = false;
        bool armed = false;
        std::int32_t count = 0;
        std::vector<InvStock>* stockList = nullptr;
        const FloorTile* const* item = nullptr;
    };

    enum : std::uint8_t
    {
        kAnchor = 0x01,
        kFill = 0x02,
        kBuild = 0x04,
        kRemove = 0x08,
        kApplying = 0x10,
        kInvalid = 0x20,
    };

    static constexpr std::int32_t kUndoFloorRemoved = 200;
    static constexpr std::int32_t kUndoFloorLaid = 201;
    // Taken-up floors above the ground story leave this floor behind.
    static constexpr unsigned char kUpperStoryFloor = 197;
    static constexpr unsigned char kSplitFloor = 255;
    static constexpr unsigned char kAnyRoom = 251;
    static constexpr int kUnlimited = 0x3FFFFFFF;
    static constexpr int kFilterPriority = 100;
    static constexpr int kNotifyLeaveTool = 9;
    static constexpr int kNotifyFloorPicked = 10;
    static constexpr int kNotifyUndone = 11;

    FloorPainter();
    ~FloorPainter() override;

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
    EVec3 GetObjectPos() const override { return snapPosition_; }

    bool OnUndoButton();
    // Unlimited with free building, without a selected person or record, or
    // for a price of 0; nothing for a record without a household; else what
    // the household's funds buy.
    static int CalculateAvailableItemCount(int price);

    bool CurrentSelectionIsValid(int& count) const;
    bool IsValidFloorPlacement(const CTilePt& tile, unsigned int floor, unsigned char room) const;
    bool SetFloorTile(const CTilePt& tile, unsigned int floor, std::vector<int>* counts);
    bool SetFloorTile(const CTilePt& tile, unsigned int floor, unsigned char room, std::vector<int>* counts);
    bool RemoveFloorTile(const CTilePt& tile, std::vector<int>* counts);
    // The rectangle's world tiles, anchor to end point, on the current story.
    std::vector<CTilePt> GetSelectedRectPoints() const;
    // The world tiles of the room under the end point and its id; empty
    // over the outside or no room.
    std::vector<CTilePt> GetSelectedRoomPoints(unsigned char* id = nullptr) const;

    bool IsInFreeState() const { return state_ == 0; }
    bool IsInAnchorState() const override { return (state_ & kAnchor) != 0; }
    bool IsInFillState() const override { return (state_ & kFill) != 0; }
    bool IsInBuildState() const override { return (state_ & kBuild) != 0; }
    bool IsInRemoveState() const override { return (state_ & kRemove) != 0; }
    bool IsInInvalidState() const override { return (state_ & kInvalid) != 0; }
    bool IsArmed() const { return (state_ & (kAnchor | kFill)) != 0; }
    bool IsInRemoveMode() const { return !params_.placeMode; }
    bool IsInPlaceMode() const override { return params_.placeMode; }
    const FloorTile* GetSelectedFloorData() const { return params_.item; }
    const EVec3& GetAnchorPos() const override { return anchor_; }
    EVec3 GetEndPoint() const override { return snapPosition_; }
    Interactor& GetFloorInteractor() override { return *this; }
    unsigned int GetSelectedFloorShader() const override { return params_.item ? params_.item->shaderId : 0; }
    bool GetIsAnchorDrawingOn() const override { return drawingEnabled_; }
    std::uint8_t GetState() const { return state_; }
    int GetAvailableCount() const { return available_; }
    const FloorPainterParams& GetParams() const { return params_; }
    const std::vector<InvStock>& GetStockList() const { return *stock_; }

    void SendBuildItemCountChangeEvent(int count);
    void SendSuccessEvent(int count);
    void SwapTools();

private:
    bool FreeBuilding() const;
    int PaintFloor();
    int PaintRoom();
    bool RemoveFloor(const std::vector<CTilePt>& tiles);
    // The display floors' verdict on the change just made; refused restores
    // the floor layer.
    bool FloorsAccepted();
    void HandleActionCmdInPlaceMode();
    void HandleActionCmdInRemoveMode();
    void UpdateStockChanges();
    void PickFloor();
    void Notify(int state, CallbackData& data);
    const FloorTile* ItemAt(unsigned int index) const;
    bool CountsFloor(unsigned int index) const;
    void Count(std::vector<int>* counts, unsigned int index) const;

    std::uint8_t state_ = 0;
    EVec3 anchor_;
    std::int32_t available_ = 0;
    FloorPainterParams params_;
    std::vector<InvStock> ownStock_;
    std::vector<InvStock>* stock_ = &ownStock_;
    std::vector<int> counts_;
    bool drawingEnabled_ = true;
};

void InstallFloorPainter();

} // namespace InteractorModule
