// The display instance of one side of one wall segment of one lot tile: a
// prefabricated wall model turned to its edge, papered, lit by at most four
// point lights, drawn full height (up) or cut down. A wall with the
// outdoors on one face exists for collision and fading only, and a wall the
// house shell draws is left to the shell. A fence part shows a fence model
// instead.
#pragma once

#include "level/instances/EIStaticModel.h"
#include "render/window/E3DWindow.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/placement/WorldGrid.h"

#include <memory>
#include <vector>

class CameraWallFade;
class ERoomWall;
class ERModel;
class ERShader;
class ESubModelShader;
class LogicalLot;
class TileDataSet;

// The display state: 0 up, 2 down.
using EWallUpDownStateType = int;

class EIWallPart : public EIStaticModel
{
    ESTORABLE_DECLARE(EIWallPart)

public:
    static constexpr EWallUpDownStateType kWallUp = 0;
    static constexpr EWallUpDownStateType kWallDown = 2;
    // Bit j draws the shader of kWallShaderOrder index j.
    static constexpr int kMaskUp = 0x25f;
    static constexpr int kMaskDown = 0x221;
    static constexpr int kMaskAll = -1;
    // A point light with less than this in every colour channel is dark.
    static constexpr float lightColorEpsilon = 1.0f / 255.0f;

    EIWallPart();
    EIWallPart(TileWalls& walls, TileWallsSegment segment, DiagonalSideSelector side, const CTilePt& tile,
               LogicalLot* lot);
    ~EIWallPart() override;
    EIWallPart(const EIWallPart&) = delete;
    EIWallPart& operator=(const EIWallPart&) = delete;

    int VisibilityTest(E3DWindow& window) override;
    void Draw(ELevelDrawData& data) override;
    void DrawShadow(ELevelDrawData& data) override;
    void SetOrient(const EMat4& orient) override;
    // Walls keep their shaders as loaded.
    void RealizeShaderTuning() override {}
    void SetupNoModelBounds() override;
    void SetupNoModelBounds(EBound3& box, EBoundSphere& sphere) const;
    virtual bool IsOpaque();

    // The model of the segment, its door and window marks and its turn
    // (radians about z); may set a door or window style whose portal has
    // gone back to the plain style in walls.
    void SetWallModelId(const CTilePt& tile, TileWalls& walls, TileWallsSegment segment, DiagonalSideSelector side,
                        float& angle, const std::shared_ptr<TileDataSet>& tiles);
    static int GetWallType(unsigned char flags);
    static bool isDiagonal(unsigned int segment) { return (segment & 0x30) != 0; }

    // The part's own tile, or with far set the tile diagonally across for
    // a diagonal part.
    void GetPoint(CTilePt& point, bool far) const;
    void GetPoint(CTilePt& point) const { point = m_tile; }
    // The tiles on the two faces.
    void GetPoints(CTilePt& first, CTilePt& second, bool far) const;
    unsigned int GetSegments() const { return m_segment; }
    unsigned int GetSide() const { return m_side; }
    const CTilePt& GetTile() const { return m_tile; }
    int GetRoom() const { return m_roomId; }
    int GetAdjacentRoom() const { return m_adjacentRoomId; }
    // The part on the other face of the same wall; null without a wall
    // manager.
    EIWallPart* GetAdjacentWall() const;
    void GetNormal(EVec3& normal) const { normal = m_normal; }
    unsigned int GetWallModelId() const { return m_wallModelId; }
    bool IsDiagonal() const { return isDiagonal(m_segment); }
    bool IsFaceCulled() const { return m_bFaceCulled; }
    bool IsCollisionWallOnly() const { return m_bCollisionWallOnly; }
    bool IsDown() const { return m_stateMask == kMaskDown; }
    bool IsDoor() const { return m_bDoor; }
    bool IsWindow() const { return m_bWindow; }
    int GetStateMask() const { return m_stateMask; }
    const EVec3& GetEndA() const { return m_endA; }
    const EVec3& GetEndB() const { return m_endB; }
    float GetPlaneDist() const { return m_planeDist; }
    const ELights& GetPartLights() const { return m_lights; }

    // Whether the part, as drawn for an eye at `from`, stands across the
    // line of sight to `to`: drawn (its shell piece shown, or its own model
    // up), facing the eye (a shell piece of a collision-only wall from both
    // sides), and neither a door nor a window, which are seen through. The
    // line counts from the fraction `nearest` of it on, where the camera's
    // near plane lies.
    bool BlocksSight(const EVec3& from, const EVec3& to, float nearest = 0.0f) const;

    void SetWallState(EWallUpDownStateType state);
    // Bit 0 (main view) and bit 1 (second view) of the part's own
    // visibility marks.
    void SetVisible(bool visible);
    bool GetVisible(int view) const;
    void SetForceFadeOff(bool on) { m_bForceFadeOff = on; }
    bool IsForceFadeOff() const { return m_bForceFadeOff; }

    // The wall fade's states for the parts of every run of a list, and for
    // the parts of one run.
    static void DoFadeCollisonForList(CameraWallFade& fade, std::vector<ERoomWall*>& list);
    static void DoFadeCollisonWallList(CameraWallFade& fade, std::vector<EIWallPart*>& parts);
    // The active lot as the fade reads it: nothing of it changes while the
    // fade walks the runs, so a list's runs look it up once between them.
    struct FadeLot
    {
        LogicalLot* lot = nullptr;
        const TileDataSet* tiles = nullptr;
        // Whether its shell has a model whose wall pieces follow the parts.
        bool shellPieces = false;
        unsigned long long stamp = 0;
        static FadeLot Active();
    };
    static void DoFadeCollisonWallList(CameraWallFade& fade, std::vector<EIWallPart*>& parts, const FadeLot& active);

    // The floor cell in front of the part's face as the wall fade last
    // found it, under the shape stamp of the floor layer it looked in (null:
    // the tile lies off the layer). A cell's value is read through it each
    // time, so a changed floor needs no telling; a new normal drops it.
    struct FrontFloorCache
    {
        unsigned long long shape = 0;
        const unsigned char* cell = nullptr;
    };
    FrontFloorCache& GetFrontFloorCache() const { return m_frontFloor; }

    void ChangeWallpaper(unsigned int shaderId);
    ERShader* GetWallpaperShader() const;

    void AddWallPartToLevel(const EVec3& position);
    bool ShouldRenderWall(const CTilePt& first, const CTilePt& second, unsigned int segment, LogicalLot* const& lot);
    void GetShadowModel();
    ERModel* GetShadowModelPtr() const { return m_pShadowModel; }
    void OptimizeOrderTable();
    // After the model has loaded: shadow, shader order and wallpaper.
    void FinalizeStupidWall();
    ESubModelShader* GetOrderShader(int j) const { return m_orderShaders[j]; }
    // Gives the wall model up for good, as for a wall a house shell turns
    // out to draw: the part draws and shadows nothing from then on, and a
    // load still in flight gives its reference back. The wall model it was
    // chosen stays its own: the wall fade lowers it as a wall between rooms
    // (and the shell's piece with it), not as an outside wall.
    void DeallocateWallModel();

protected:
    // Without the model: the room ids at both faces, the location function.
    void ResolveRooms(const CTilePt& first, const CTilePt& second, const TileDataSet* tiles);
    void ReleaseShadowModel();
    void DrawSlot(ELevelDrawData& data, int j);

    TileWallsSegment m_segment = kWallNone;
    DiagonalSideSelector m_side = kSideNone;
    CTilePt m_tile;
    int m_stateMask = kMaskAll;
    ESubModelShader* m_orderShaders[10] = {};
    signed char m_orderShaderIndex[10] = {};
    unsigned int m_wallModelId = 0;
    short m_roomId = 0;
    short m_adjacentRoomId = 0;
    EVec2 m_localNormal;
    EVec2 m_localCentre;
    EVec2 m_localEndA;
    EVec2 m_localEndB;
    EVec3 m_normal;
    float m_planeDist = 0.0f;
    EVec3 m_endA;
    EVec3 m_endB;
    ERShader* m_pWallpaperShader = nullptr;
    ERModel* m_pShadowModel = nullptr;
    bool m_bForceFadeOff = false;
    bool m_bDoor = false;
    bool m_bWindow = false;
    bool m_bFaceCulled = false;
    bool m_bCollisionWallOnly = false;
    unsigned char m_visible = 0;
    ELights m_lights;

    // The shell piece this part shows or hides, as found under a shell's
    // stamp with the lot's tile origin; the fade finds it again when
    // either moves.
    struct ShellPieceCache
    {
        unsigned long long stamp = 0;
        int originX = 0;
        int originY = 0;
        unsigned char* flag = nullptr;
    };
    ShellPieceCache m_shellPiece;
    // The window's last answer for the part's box.
    E3DWindow::KeptTest m_keptTest;
    mutable FrontFloorCache m_frontFloor;
};

extern ETypeInfo* gpTypeInfo_EIWallPart;

// Whether the line from `from` to `to`, ends excluded, passes through the
// upright wall between the ground points endA and endB from height `bottom`
// to `top`, further along it than the fraction `nearest` (what the camera
// draws starts at its near plane: a wall crossed before it is cut away).
bool SightCrossesWall(const EVec3& from, const EVec3& to, const EVec3& endA, const EVec3& endB, float bottom, float top,
                      float nearest = 0.0f);

// The lot's wall models, diagonal tables and shader order; called by the
// presentation's start-up before any wall is built.
void InitWallPresentation();
