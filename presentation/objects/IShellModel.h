// The display model of a prefab house shell. Its model is organised by
// story: sub-model 0 is the base, story s has the exterior 2s - 1 and the
// interior 2s. So that the player can look into the house story by story,
// fade single walls and repaper them, the interior walls are cut into
// pieces, one per wall position (tile, story, segment) with display lists,
// wallpaper, lights and a visible flag of their own; the interior's other
// shaders (trims, decorations) follow the nearest piece.
#pragma once

#include "engine/core/EScene.h"
#include "foundation/io/EStorable.h"
#include "foundation/math/EVector.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/walls/WallServices.h"

#include <list>
#include <map>
#include <vector>

class EDL;
class ERShader;
class ESubModelShader;
class TileDataSet;

// One triangle of interior wall geometry, in model units.
struct WallTriangle
{
    EVec3 v[3];
    EVec3 normal;
    float uv[3][2] = {};
};

// One display entry of a wall piece.
struct DigestWallShader
{
    short boneIndex = -1;
    short flags = 0;
    ERShader* shader = nullptr;
    EDL* displayList = nullptr;
    unsigned char visible = 1;
};

// One wall piece: entry 0 the wall, entry 1 its base strip.
struct DLData
{
    DigestWallShader entries[2];
    unsigned int wallpaperId = 0;
    ELights lights;
};

struct EVec3Less
{
    bool operator()(const EVec3& a, const EVec3& b) const
    {
        if (a.x != b.x)
            return a.x < b.x;
        if (a.y != b.y)
            return a.y < b.y;
        return a.z < b.z;
    }
};

using WallTriangleMap = std::map<WallPosition, std::vector<WallTriangle>>;
using WallPieceMap = std::map<WallPosition, DLData*>;
using ShaderList = std::list<const ESubModelShader*>;

class IShellModel : public ITavInstance
{
    ESTORABLE_DECLARE(IShellModel)

public:
    static constexpr int kDefaultStoryLimit = 4;
    static constexpr int kScratchTriangles = 20;
    static constexpr const char* kInsideWall = "GL_INSIDEWALL";
    static constexpr const char* kInsideWallBase = "GL_INSIDEWALLBASE";

    IShellModel();
    ~IShellModel() override;

    void DoLightingCalculation() override;
    void Draw(ELevelDrawData& data) override;
    void SetObjOrient() override;
    void DrawGeometry(ERC* rc) override;

    // Builds the wall pieces once the object holds this instance.
    void FinalizeShell();
    void SetVisibleUpToStory(int story, bool exteriorOnly);
    void SetWallVisible(const CTilePt& tile, unsigned int segment, bool visible);
    void SetWallPaper(const CTilePt& tile, unsigned int segment, unsigned int wallpaperId);
    DLData* GetWallDLData(const WallPosition& at) const;
    const WallPieceMap& GetWalls() const { return m_walls; }
    // Unique to this shell and its set of pieces among every shell's: it
    // moves when a piece is added or the pieces go, so a piece found under
    // one stamp is still the one at its position while the stamp holds.
    unsigned long long GetWallsStamp() const { return m_wallsStamp; }
    const std::map<WallPosition, ShaderList>& GetAttachedShaders() const { return m_attached; }
    // The instance matrix with x and y swapped; a direction takes only its
    // rotation.
    void TransformToWorld(EVec3& v, bool direction) const;
    void Deallocate();

    // The steps of FinalizeShell, in order.
    void BuildWallDigests();
    void PostProcessUnworthyShaders();
    void UpdateLotObjectHeights();
    void UpdateDynWallVisibility();

    void SplitMeshes(WallTriangleMap& walls, WallTriangleMap& bases);
    void CreateWallDisplayLists(const WallTriangleMap& map, int kind);
    // The model's sub-models that are visible (SetVisibleUpToStory).
    void DrawVisibleSubModels(ELevelDrawData& data);
    void DrawWalls(ELevelDrawData& data, int story, int kind);
    void DrawUnworthyShaders(ELevelDrawData& data, int story);
    // The story limit and the story whose pieces draw, for this frame.
    void ChooseStories(int& limit, int& wallStory, bool& hideAll) const;

    float GetRotation() const { return m_rotation; }
    const ELights& GetOwnLights() const { return m_ownLights; }

private:
    void ProcessInsideWallShader(int subModel, const ESubModelShader& shader, WallTriangleMap& walls,
                                 WallTriangleMap& bases, bool isBase);
    void ProcessUnworthyShader(int subModel, const ESubModelShader& shader);
    // The non-degenerate triangles of a part, in model units.
    void ReadTriangles(const ESubModelShader& shader, std::vector<WallTriangle>& out) const;

    void NewWallsStamp();

    WallPieceMap m_walls;
    unsigned long long m_wallsStamp = 0;
    std::map<WallPosition, ShaderList> m_attached;
    std::map<EVec3, ShaderList, EVec3Less> m_loose;
    float m_rotation = 0.0f;
    // The shell's own light set.
    ELights m_ownLights;
    // Where the faded trims sort among the level's translucent work.
    EVec3 m_trimSortCentre;
};

// Sub-model numbering of a shell.
int TransformSubModelIdxToStory(int index);
int TransformStoryToSubModelIdx(int story);
bool IsShellBase(int index);
bool IsShellExterior(int index);
// Half away from zero.
int RoundUpToInt(float value);
// The tile a wall triangle lies on, by its segment.
void CalculateWallTrianglePosition(unsigned int segment, const EVec3& a, const EVec3& b, const EVec3& c,
                                   const EVec3& normal, int& x, int& y);
CTilePt AdjustWallTileForPainting(const CTilePt& tile, const EVec3& normal, short direction, unsigned int segment,
                                  unsigned int& side);
CTilePt AdjustWallTileForShell(const CTilePt& tile, unsigned int segment, unsigned int side);
