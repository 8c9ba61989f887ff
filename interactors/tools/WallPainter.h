// The wallpaper tool of build mode: wallpaper painted onto the faces of
// standing walls, along a straight run dragged out from a wall corner or on
// every wall face of one room at once, and stripped back to the bare pattern
// in its sell variant. The face painted is the one the camera sees; the
// house shell's model hears of every change, and the last paint or strip can
// be undone once while the tool stays on.
#pragma once

#include "interactors/build/ObjectManipulator.h"
#include "interactors/build/RayManipulator.h"
#include "interactors/core/WallGeometry.h"
#include "interactors/visual/WallpaperPreviews.h"

#include <cstdint>
#include <vector>

class EIWallPart;
class IShellModel;

namespace InteractorModule
{

// The catalogue's record of a wallpaper item, as far as the tools read it.
struct WallTile
{
    std::int32_t price = 0;
    std::uint32_t name = 0;
    std::uint32_t shaderId = 0;
    std::uint32_t wallType = 0;
    // The catalogue's picture of the covering.
    std::uint32_t icon = 0;
};

// Where the wallpaper tool finds the items of the wall set by pattern, and
// the house around the walls: the build catalogue and the game install
// their own. The default knows no items and no shell.
class WallpaperCatalog
{
public:
    virtual ~WallpaperCatalog() = default;
    virtual int GetWallSetSize() { return 0; }
    // Null for a pattern without an item.
    virtual const WallTile* GetWallTile(int pattern)
    {
        (void)pattern;
        return nullptr;
    }
    // The wall pieces the house's wall display holds for a room; the
    // default asks the player lot's wall manager.
    virtual int GetNumWalls(unsigned char roomId);
    // The display model of the player lot's house shell; null without one.
    virtual IShellModel* GetPlayerShell() { return nullptr; }
};
WallpaperCatalog& GetWallpaperCatalog();
// Null restores the default.
void SetWallpaperCatalog(WallpaperCatalog* catalog);

class WallPainter : public RayManipulator, public WallpaperToolView
{
public:
    struct WallPainterParams : Interactor::InteractorParams
    {
        WallPainterParams() { type = kWallPainter; }
        InteractorParams* Clone() const override { return new WallPainterParams(*this); }

        bool sellMode = false;
        const WallTile* item = nullptr;
        std::int32_t pattern = 0;
        // Faces the household can afford; -1 never limits.
        std::int32_t availableCount = 0;
    };

    struct CallbackData : Interactor::CallbackData
    {
        std::int32_t pattern = 0;
        bool drawing = false;
        std::int32_t count = 0;
        std::vector<PatternSellCount> patternSellCounts;
        const WallTile* const* item = nullptr;
    };

    enum : std::uint32_t
    {
        kAnchored = 0x0001,
        kHasAnchored = 0x0002,
        kPaint = 0x0004,
        kSell = 0x0008,
        kRoomMode = 0x0010,
        kFinalizeRequest = 0x0020,
        kExitRequest = 0x0040,
        kValidSegment = 0x0080,
        kStickHeld = 0x0100,
        kStickMoved = 0x0200,
        kHoldSaveRequest = 0x0400,
        kHoldRestoreRequest = 0x0800,
        kHoldSaved = 0x1000,
        kSwapRequest = 0x2000,
    };

    static constexpr std::int32_t kUndoPaperStripped = 400;
    static constexpr std::int32_t kUndoPaperPainted = 401;
    // The bare wallpaper of every wall face.
    static constexpr unsigned int kBarePattern = 116;
    static constexpr int kUnlimited = 0x7FFFFFFF;
    static constexpr int kFilterPriority = 100;
    static constexpr float kPaperToolHeight = 3.5f;
    static constexpr int kNotifyLeaveTool = 9;
    static constexpr int kNotifyPatternPicked = 10;
    static constexpr int kNotifyUndone = 11;

    WallPainter();
    ~WallPainter() override;

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart(const InteractorParams* params) override;
    void OnStop() override;
    void Update(float dt) override;
    bool SameNotify(Callback* callback) const override { return callback && *callback == params_.callback; }
    void OnCommandPressed(InteractorCommand command, float value) override;
    void OnCommandReleased(InteractorCommand command) override;
    void OnCommandUpdate(InteractorCommand command, float value) override;
    void OnCommandRepeated(InteractorCommand, float) override {}
    void PreDraw(InteractorVisualizer& visualizer) override;
    void Draw(InteractorVisualizer& visualizer) override;
    EVec3 GetObjectPos() const override { return anchorDrawPos_; }

    bool OnUndoButton();
    // Unlimited with free building or a price of 0; nothing without a
    // selected person, record or household; else what the funds buy.
    static int CalculateAvailableItemCount(int price);

    // Anchors a line at a wall corner, as command 0 does on the corner under
    // the cursor.
    void AnchorAt(const EVec3& corner);
    void ValidateWallSegment();
    int CountWallsInRoomSelection();
    bool SubmitPaperLine(const EVec3& start, const EVec3& end, unsigned int pattern, int side);

    unsigned int GetShaderID() const override { return currentItem_ ? currentItem_->shaderId : 0; }
    float GetPaperToolHeight() const override { return kPaperToolHeight; }
    bool GetIsAnchorDrawingOn() const override { return anchorDrawing_; }
    bool IsAnchored() const override { return (state_ & kAnchored) != 0; }
    bool IsValidWallSegment() const override { return (state_ & kValidSegment) != 0; }
    bool IsRoomPreview() const override { return (state_ & kRoomMode) != 0; }
    bool IsSellMode() const override { return (state_ & kSell) != 0; }
    bool IsValidAnchorPoint() const override { return validAnchorPoint_; }
    EIWallPart* GetCurrentValidAnchorPoint() const override { return hoveredWall_; }
    float GetCursorRotationAdjustment() const override { return cursorRotationAdjustment_; }
    const EVec3& GetAnchorPoint() const override { return anchor_; }
    const EVec3& GetAnchorDrawPos() const override { return anchorDrawPos_; }
    const EVec3& GetEndPoint() const override { return snapPosition_; }
    Interactor& GetPaperInteractor() override { return *this; }
    std::uint32_t GetState() const { return state_; }
    int GetAvailableCount() const { return available_; }
    int GetWallCount() const { return wallCount_; }
    const WallPainterParams& GetParams() const { return params_; }
    const std::vector<PatternSellCount>& GetPatternSellCounts() const { return patternSellCounts_; }

private:
    bool FreeBuilding() const;
    bool Limited() const { return available_ != -1 && !FreeBuilding(); }
    // The face side handed on for the camera's side of the line.
    int CameraSide(const EVec3& a, const EVec3& b);
    void AdjustCursorPosition();
    bool FinalizePaperForLine();
    bool FinalizeSellPaperForLine();
    bool FinalizePaperForRoom();
    void HandleFinalizeRequest();
    void HandleSwapRequest();
    void HandleExitRequest();
    void CommitTransaction(int state);
    void PickPattern();
    void TellShell(const CTilePt& tile, unsigned int segment, unsigned int side, unsigned int pattern);
    void Notify(int state, CallbackData& data);
    unsigned char RoomUnderAnchor() const;

    EVec3 anchor_;
    EVec3 anchorDrawPos_;
    EVec3 holdPosition_;
    float cursorRotationAdjustment_ = 0.0f;
    std::uint32_t state_ = 0;
    const WallTile* currentItem_ = nullptr;
    std::int32_t available_ = 0;
    std::int32_t wallCount_ = 0;
    std::vector<PatternSellCount> patternSellCounts_;
    WallPainterParams params_;
    bool anchorDrawing_ = false;
    bool validAnchorPoint_ = false;
    EIWallPart* hoveredWall_ = nullptr;
};

void InstallWallPainter();

} // namespace InteractorModule
