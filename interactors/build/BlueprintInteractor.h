// The layer every build and buy tool shares: the top-down blueprint view
// that stays on from one tool to the next, the lot bound the tools keep to,
// and the grid of red tiles that shows where the object in hand cannot go.
#pragma once

#include "foundation/math/EBound.h"
#include "interactors/core/Interactor.h"

#include <cstdint>
#include <vector>

class ERC;
class ERShader;

namespace InteractorModule
{

// One 64 x 64 texel piece of the grid, its span in grid points.
struct GridSegment
{
    static constexpr int kSide = 64;

    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y0 = 0;
    std::int32_t y1 = 0;
    // The segment's texture in its only pass; none without a graphics
    // device. The segment holds the one reference it was made with.
    ERShader* shader = nullptr;
    // The texture's texels as the CPU writes them, a row of kSide each.
    std::vector<std::uint32_t> texels;

    GridSegment() = default;
    ~GridSegment();
    GridSegment(GridSegment&& other) noexcept;
    GridSegment& operator=(GridSegment&&) = delete;
    GridSegment(const GridSegment&) = delete;
    GridSegment& operator=(const GridSegment&) = delete;
    void InitializeShader(const char* name);
    // Copies the texels into the texture.
    void Upload();
};

class BluePrintGrid
{
public:
    static constexpr int kColourCount = 7;
    static constexpr unsigned char m_Colors[kColourCount][4] = {
        {0, 0, 0, 0},      {255, 0, 0, 63},   {0, 255, 0, 63},   {0, 0, 255, 63},
        {255, 255, 0, 63}, {0, 255, 255, 63}, {255, 0, 255, 63},
    };
    // Floor tiles (a single-tile object of this type) need buildable ground.
    static constexpr short kFloorObjectType = 16;

    explicit BluePrintGrid(const EBound3& bound);
    ~BluePrintGrid() = default;
    BluePrintGrid(const BluePrintGrid&) = delete;
    BluePrintGrid& operator=(const BluePrintGrid&) = delete;

    static void SetObjectInHand(cXObject* object);
    static cXObject* GetObjectInHand() { return m_pObjectInHand; }
    static bool HasGridModeChanged() { return m_bGridModeHasChanged; }
    static std::uint32_t GetPaletteEntry(int index) { return m_Palette[index]; }

    // Rewrites every segment's texels when the object in hand changed.
    void BuildTextures();
    void Draw(ERC* rc);

    const EBound3& GetBounds() const { return bound_; }
    // The corners, truncated towards zero.
    int GetX0() const { return static_cast<int>(bound_.min.x); }
    int GetY0() const { return static_cast<int>(bound_.min.y); }
    int GetX1() const { return static_cast<int>(bound_.max.x); }
    int GetY1() const { return static_cast<int>(bound_.max.y); }
    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    int GetSegmentCount() const { return segmentCount_; }
    const GridSegment& GetSegment(int index) const { return segments_[static_cast<std::size_t>(index)]; }

private:
    static void InitializePalette();

    EBound3 bound_;
    int columns_ = 0;
    int rows_ = 0;
    int segmentCount_ = 0;
    std::vector<GridSegment> segments_;

    static cXObject* m_pObjectInHand;
    static bool m_bGridModeHasChanged;
    static std::uint32_t m_Palette[kColourCount];
};

class BlueprintInteractor : public Interactor
{
public:
    // The camera's own mode numbers.
    static constexpr int kRayCameraMode = 2;
    static constexpr int kBlueprintCameraMode = 3;
    static constexpr float kBlueprintMaxZoom = 80.0f;
    static constexpr float kBlueprintTilt = 80.0f;

    explicit BlueprintInteractor(InteractorType slot) : Interactor(slot) {}
    ~BlueprintInteractor() override;

    virtual EBound3 GetBound() const;

    void UpdateCameraMode(bool force);
    void EnterBlueprintMode(bool reapply);
    void ExitBlueprintMode();
    void SetBlueprintModeInteractorChanging();
    void CheckAndReapplyBlueprintMode();
    static void BlueprintNotifyQuittingBuildbuy();
    void EnableShowGrid(bool show);
    bool IsGridShowing() const { return gridShowing_; }
    void CreateBluePrintGrid();
    static void DestroyBluePrintGrid();
    void SetDeflateBound(bool on) { deflateBound_ = on; }

    static bool GetIsBlueprintModeEnabled() { return m_blueprintMode; }
    static void SetBlueprintMode(bool on) { m_blueprintMode = on; }
    // Back to the state of a game that never entered build mode.
    static void ResetBlueprintState();

    static bool m_blueprintMode;
    static bool m_lastBlueprintMode;
    static bool m_blueprintModeChangeInteractor;
    static float m_lastMaxZoom;
    static float m_lastTilt;
    static float m_lastRotAng;
    static EVec3 m_vUp;
    // The four values above hold the camera of an entry not yet left.
    static bool m_cameraSaved;

protected:
    // The tool's camera, or the game's first one, kept once found.
    ETavsCam* FindCamera();

    bool deflateBound_ = true;
    bool gridShowing_ = false;
};

// What every build tool shows under its cursor while its grid is on: the
// grid's base over the whole lot, then the grid's own tiles. The tool's set
// holds the base's shader; without it nothing of the grid is drawn.
void DrawBPVisuals(InteractorVisualizer& visualizer, Interactor& interactor);
void DrawBPGrid(InteractorVisualizer& visualizer, Interactor& interactor);

} // namespace InteractorModule
