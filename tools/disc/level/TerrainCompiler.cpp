/*
 * Compiles text into two kinds of model: an island of land, lots and sea, and a sky dome.
 * ParseTerrain fills and checks a Terrain, and the later arithmetic rests on those checks.
 * CompileTerrainText then fixes an elevation for each lot, samples a Surface for the land
 * vertices, lays flat pieces over the lots and adds the sea as a second sub-model. ReadTerrainLots
 * can supply the lots from a table source beforehand. Both compilers finish with
 * AddPrecompiledLists and ComputeModelBounds, once the geometry is complete.
 */
#include "tools/disc/level/TerrainCompiler.h"

#include "tools/disc/DiscWriter.h"
#include "tools/disc/LineReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace tavsdisc
{

namespace
{

constexpr unsigned int kPartFlags = 0x200 | 0x8 | 0x2;
// A depth the quad tree reaches without its cells growing too small to
// name in floats of the island's size.
constexpr int kMaxDepth = 10;
// Tiles a texture repeat covers.
constexpr float kTilesPerRepeat = 8.0f;

// The description as read. The starting values of size, depth, step and the two shaders are ones
// an accepted statement cannot give, so ParseTerrain can tell what was left out; depth starts at
// -1 because 0 is a real depth.
struct Terrain
{
    float size = 0.0f;
    int depth = -1;
    float step = 0.0f;
    int lotDepth = -1;
    float sea = 0.0f;
    std::string seaShader;
    std::string flatLotShader;
    std::map<char, std::string> kinds;
    int gridPoints = 0;
    // Row after row, gridPoints to a row: the point (a, b) is at b * gridPoints + a, with the
    // first row at y 0.
    std::vector<float> heights;
    std::vector<std::string> kindRows;
};

// Rounds halves away from zero, so 0.5 gives 63.5 and then 64. The clamp keeps -128 out, which
// leaves the range equal on both sides.
std::int8_t NormalByte(float v)
{
    return static_cast<std::int8_t>(std::clamp(std::lround(v * 127.0f), -127L, 127L));
}

// Appends one vertex to three arrays that must stay in step: three positions, three normal bytes,
// two texture coordinates. The normal may have any length, and a zero one stays zero, avoiding a
// division by 0. Texture coordinates follow the position, so the pattern runs on across parts: x
// 12 gives 1.5.
void PushVertex(ModelStrip& strip, float x, float y, float z, float nx, float ny, float nz)
{
    strip.positions.insert(strip.positions.end(), {x, y, z});
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    const float k = length > 0.0f ? 1.0f / length : 0.0f;
    strip.normals.insert(strip.normals.end(), {NormalByte(nx * k), NormalByte(ny * k), NormalByte(nz * k)});
    strip.texCoords.insert(strip.texCoords.end(), {x / kTilesPerRepeat, y / kTilesPerRepeat});
}

// The quadrant of cell (i, j) of a level within its parent: odd i lies
// right, odd j upper.
std::int32_t Quadrant(int i, int j)
{
    const bool right = (i % 2) == 1;
    const bool upper = (j % 2) == 1;
    // Clockwise from the upper left: 0, 1, then 2 at the lower right and 3 at the lower left. Cell
    // (5, 2) is right and lower, so 2.
    return upper ? (right ? 1 : 0) : (right ? 2 : 3);
}

class Surface
{
public:
    Surface(const Terrain& terrain, const std::vector<TerrainLot>& lots, const std::vector<float>& elevations)
        : mTerrain(terrain), mLots(lots), mElevations(elevations)
    {
    }

    // The coarse grid, bilinear.
    float Ground(float x, float y) const
    {
        // Points off the island take the height of its edge, which Normal relies on when it looks
        // a step beyond the border. The cell index stops at n - 2 so that i + 1 stays in the grid:
        // with size 256 and 5 points, x 256 gives gx 4, i 3 and fx 1, the last point exactly.
        const int n = mTerrain.gridPoints;
        const float gx = std::clamp(x / mTerrain.size, 0.0f, 1.0f) * static_cast<float>(n - 1);
        const float gy = std::clamp(y / mTerrain.size, 0.0f, 1.0f) * static_cast<float>(n - 1);
        const int i = std::min(static_cast<int>(gx), n - 2);
        const int j = std::min(static_cast<int>(gy), n - 2);
        const float fx = gx - static_cast<float>(i);
        const float fy = gy - static_cast<float>(j);
        auto h = [&](int a, int b) { return mTerrain.heights[static_cast<std::size_t>(b * n + a)]; };
        return (h(i, j) * (1 - fx) + h(i + 1, j) * fx) * (1 - fy) +
               (h(i, j + 1) * (1 - fx) + h(i + 1, j + 1) * fx) * fy;
    }

    // The ground, sunk below any lot the point lies on.
    float Height(float x, float y) const
    {
        // Lot borders count as inside, and on a border shared by two lots the earlier one decides.
        // The sinking keeps the land beneath the lot's flat piece, which is drawn at the elevation
        // itself.
        for (std::size_t k = 0; k < mLots.size(); ++k)
        {
            const TerrainLot& lot = mLots[k];
            if (x >= lot.x && x <= lot.x + lot.width && y >= lot.y && y <= lot.y + lot.height)
                return mElevations[k] - kTerrainBelowLot;
        }
        return Ground(x, y);
    }

    // Differences across two steps, not normalised; PushVertex does that. With a step of 2 and
    // ground rising 1 a step along x, the result is (-2, 0, 4), leaning downhill. Height is used,
    // so the drop at a lot's border tilts the normals beside it.
    void Normal(float x, float y, float& nx, float& ny, float& nz) const
    {
        const float d = mTerrain.step;
        nx = Height(x - d, y) - Height(x + d, y);
        ny = Height(x, y - d) - Height(x, y + d);
        nz = 2.0f * d;
    }

private:
    const Terrain& mTerrain;
    const std::vector<TerrainLot>& mLots;
    const std::vector<float>& mElevations;
};

// Statements may come in nearly any order, so a line is checked alone as it is read, and whatever
// depends on several statements waits until the end.
bool ParseTerrain(const std::string& text, Terrain& terrain, std::string& error)
{
    LineReader lines(text, LineReader::Comments::kFromHash);
    auto fail = [&](const std::string& why) { return lines.Fail(error, why); };
    bool readingHeights = false;
    bool readingKinds = false;
    while (lines.Next())
    {
        std::istringstream& in = lines.Words();
        const std::string& word = lines.First();
        if (word == "size")
        {
            if (!(in >> terrain.size) || !(terrain.size > 0.0f))
                return fail("size needs a number of tiles above 0");
        }
        else if (word == "depth")
        {
            if (!(in >> terrain.depth) || terrain.depth < 0 || terrain.depth > kMaxDepth)
                return fail("depth must be 0 to " + std::to_string(kMaxDepth));
        }
        else if (word == "lotdepth")
        {
            if (!(in >> terrain.lotDepth) || terrain.lotDepth < 0 || terrain.lotDepth > kMaxDepth)
                return fail("lotdepth must be 0 to " + std::to_string(kMaxDepth));
        }
        else if (word == "step")
        {
            if (!(in >> terrain.step) || !(terrain.step > 0.0f))
                return fail("step needs a number of tiles above 0");
        }
        else if (word == "sea")
        {
            if (!(in >> terrain.sea >> terrain.seaShader))
                return fail("sea needs a height and a shader");
        }
        else if (word == "flatlot")
        {
            if (!(in >> terrain.flatLotShader))
                return fail("flatlot needs a shader");
        }
        else if (word == "kind")
        {
            std::string letter, shader;
            if (!(in >> letter >> shader) || letter.size() != 1)
                return fail("kind needs a letter and a shader");
            terrain.kinds[letter[0]] = shader;
        }
        else if (word == "heights")
        {
            if (!(in >> terrain.gridPoints) || terrain.gridPoints < 2 || terrain.gridPoints > 1025)
                return fail("heights needs a grid of 2 to 1025 points a side");
            readingHeights = true;
            readingKinds = false;
        }
        else if (word == "h")
        {
            if (!readingHeights)
                return fail("a row of heights before \"heights\"");
            float value;
            int count = 0;
            while (in >> value)
            {
                terrain.heights.push_back(value);
                ++count;
            }
            if (count != terrain.gridPoints)
                return fail("a row of " + std::to_string(count) + " heights, " + std::to_string(terrain.gridPoints) +
                            " expected");
        }
        else if (word == "kinds")
        {
            readingKinds = true;
            readingHeights = false;
        }
        else if (word == "k")
        {
            std::string row;
            if (!readingKinds || !(in >> row))
                return fail("a row of kinds needs \"kinds\" first and its letters");
            // Length and letters are checked at the end, because the depth and kind lines may
            // still follow.
            terrain.kindRows.push_back(row);
        }
        else
            return fail("unknown statement \"" + word + "\"");
    }
    auto missing = [&](const char* what) {
        error = std::string("the terrain has no ") + what;
        return false;
    };
    if (terrain.size <= 0.0f)
        return missing("size");
    if (terrain.depth < 0)
        return missing("depth");
    if (terrain.step <= 0.0f)
        return missing("step");
    if (terrain.seaShader.empty())
        return missing("sea");
    if (terrain.flatLotShader.empty())
        return missing("flat lot shader");
    if (terrain.lotDepth < 0)
        terrain.lotDepth = terrain.depth;
    if (terrain.lotDepth < terrain.depth)
    {
        error = "lotdepth " + std::to_string(terrain.lotDepth) + " is above depth " + std::to_string(terrain.depth);
        return false;
    }
    // Each row was held to the right length as it was read, so a mismatch here means missing or
    // extra rows. A grid of 0 is tested by itself, as 0 heights would equal 0 points.
    const std::size_t points = static_cast<std::size_t>(terrain.gridPoints) * terrain.gridPoints;
    if (terrain.gridPoints == 0 || terrain.heights.size() != points)
    {
        error = "the height grid has " + std::to_string(terrain.heights.size()) + " heights, " +
                std::to_string(points) + " expected";
        return false;
    }
    const std::size_t cells = std::size_t{1} << terrain.depth;
    if (terrain.kindRows.size() != cells)
    {
        error = "the kinds have " + std::to_string(terrain.kindRows.size()) + " rows, " + std::to_string(cells) +
                " expected";
        return false;
    }
    for (std::size_t j = 0; j < cells; ++j)
    {
        const std::string& row = terrain.kindRows[j];
        if (row.size() != cells)
        {
            error = "kind row " + std::to_string(j) + " has " + std::to_string(row.size()) + " letters, " +
                    std::to_string(cells) + " expected";
            return false;
        }
        // CompileTerrainText looks the shader up with kinds[letter], which would add an empty name
        // for an unknown letter.
        for (char letter : row)
            if (!terrain.kinds.count(letter))
            {
                error = std::string("kind row ") + std::to_string(j) + " names the unknown kind '" + letter + "'";
                return false;
            }
    }
    // The remainder must be exactly 0. A size of 256 at depth 3 has cells of 32 tiles: step 0.5
    // gives 64 quads and 0.25 the limit of 128, while a step of 64 is refused because 32 remains.
    const float cell = terrain.size / static_cast<float>(cells);
    if (std::fmod(cell, terrain.step) != 0.0f || cell / terrain.step > 128.0f)
    {
        error = "step " + std::to_string(terrain.step) + " must divide the cells of " + std::to_string(cell) +
                " tiles at most 128 times";
        return false;
    }
    return true;
}

ModelTree TreeFor(const std::string& shader, float size)
{
    ModelTree tree;
    tree.key = ResourceId(shader);
    tree.bounds = {0.0f, 0.0f, -1000.0f, size, size, 1000.0f};
    return tree;
}

// Only the depth and the quadrant within the parent are stored, not i and j. The root has no
// parent, so depth 0 gets quadrant 0.
ModelPart PartAt(const std::string& shader, int depth, int i, int j)
{
    ModelPart part;
    part.flags = kPartFlags;
    part.shaderId = ResourceId(shader);
    part.quadTreeDepth = static_cast<std::uint32_t>(depth);
    part.quadrant = depth == 0 ? 0 : Quadrant(i, j);
    part.quadScaleX = 1.0f;
    part.quadScaleY = 1.0f;
    return part;
}

} // namespace

bool ReadTerrainLots(const std::string& tableSource, std::vector<TerrainLot>& lots, std::string& error)
{
    lots.clear();
    nlohmann::json source = nlohmann::json::parse(tableSource, nullptr, false);
    if (source.is_discarded() || !source.is_object() || !source.contains("tables") || !source["tables"].is_array())
    {
        error = "the table source is not a JSON object with tables";
        return false;
    }
    for (const nlohmann::json& table : source["tables"])
    {
        // Only the first LotData table with rows is read; finding no lots in it is still success.
        if (!table.is_object() || table.value("name", "") != "LotData" || !table.contains("rows"))
            continue;
        for (const nlohmann::json& row : table["rows"])
        {
            if (!row.is_object())
                continue;
            const std::string kind = row.value("kind", "");
            if (kind != "LogicalLot" && kind != "RabbitHole")
                continue;
            // The table is in tile order; the island in world order.
            TerrainLot lot;
            // The axes change places, and the extents with them: originX 10, originY 40, width 3
            // and height 6 become x 40, y 10, width 6 and height 3.
            lot.x = row.value("originY", 0.0f);
            lot.y = row.value("originX", 0.0f);
            lot.width = row.value("height", 0.0f);
            lot.height = row.value("width", 0.0f);
            lots.push_back(lot);
        }
        return true;
    }
    error = "the table source has no \"LotData\" table";
    return false;
}

bool CompileTerrainText(const std::string& text, const std::vector<TerrainLot>& lots, ModelDesc& model,
                        std::string& error)
{
    Terrain terrain;
    if (!ParseTerrain(text, terrain, error))
        return false;
    // Cleared only after the text has parsed, so a faulty text leaves the caller's model alone; a
    // later failure leaves it empty or partly built.
    model = ModelDesc{};
    const float size = terrain.size;
    for (std::size_t k = 0; k < lots.size(); ++k)
    {
        const TerrainLot& lot = lots[k];
        if (!(lot.width > 0.0f) || !(lot.height > 0.0f) || lot.x < 0.0f || lot.y < 0.0f || lot.x + lot.width > size ||
            lot.y + lot.height > size)
        {
            error = "lot " + std::to_string(k) + " at " + std::to_string(lot.x) + ", " + std::to_string(lot.y) +
                    " of " + std::to_string(lot.width) + " x " + std::to_string(lot.height) +
                    " tiles does not lie on the island of " + std::to_string(size);
            return false;
        }
    }
    // A lot is flat at the ground height of its centre, but at least half a unit above the sea:
    // with the sea at 2, ground of 1.2 gives 2.5 and ground of 6 stays 6. This comes before the
    // surface below because Height reads these values.
    std::vector<float> elevations;
    {
        Surface ground(terrain, {}, {});
        for (const TerrainLot& lot : lots)
            elevations.push_back(
                std::max(ground.Ground(lot.x + lot.width / 2, lot.y + lot.height / 2), terrain.sea + 0.5f));
    }
    Surface surface(terrain, lots, elevations);

    ModelSubModel land;
    std::vector<std::string> treeShaders;
    // One tree a shader, in the order of first use, however many cells share it.
    auto addTree = [&](const std::string& shader) {
        if (std::find(treeShaders.begin(), treeShaders.end(), shader) == treeShaders.end())
        {
            treeShaders.push_back(shader);
            land.trees.push_back(TreeFor(shader, size));
        }
    };

    // The terrain: one part a leaf cell, a strip a row of quads.
    const int cells = 1 << terrain.depth;
    const float cell = size / static_cast<float>(cells);
    // ParseTerrain made sure the step divides the cell, so the cast drops no fraction.
    const int quads = static_cast<int>(cell / terrain.step);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
        {
            const std::string& shader =
                terrain.kinds[terrain.kindRows[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]];
            addTree(shader);
            ModelPart part = PartAt(shader, terrain.depth, i, j);
            const float x0 = cell * static_cast<float>(i);
            const float y0 = cell * static_cast<float>(j);
            for (int row = 0; row < quads; ++row)
            {
                ModelStrip strip;
                const float ya = y0 + terrain.step * static_cast<float>(row);
                const float yb = ya + terrain.step;
                // One column more than quads, as both ends need points: 4 quads take 5 columns and
                // 10 vertices.
                for (int col = 0; col <= quads; ++col)
                {
                    const float x = x0 + terrain.step * static_cast<float>(col);
                    // The far edge goes first, which makes the strip's triangles counterclockwise
                    // seen from above; swapping the two would turn the land face down.
                    for (float y : {yb, ya})
                    {
                        float nx, ny, nz;
                        // Normal and height depend on the position alone, so neighbouring parts
                        // agree along a shared edge and no crack opens.
                        surface.Normal(x, y, nx, ny, nz);
                        PushVertex(strip, x, y, surface.Height(x, y), nx, ny, nz);
                    }
                }
                part.strips.push_back(std::move(strip));
            }
            land.parts.push_back(std::move(part));
        }

    // The lots' flat pieces, one a lot cell, a cell holding one lot.
    if (!lots.empty())
        addTree(terrain.flatLotShader);
    const int lotCells = 1 << terrain.lotDepth;
    const float lotCell = size / static_cast<float>(lotCells);
    std::map<std::pair<int, int>, std::size_t> owner;
    for (std::size_t k = 0; k < lots.size(); ++k)
    {
        const TerrainLot& lot = lots[k];
        // From the first cell touched to one past the last. With cells of 32, a lot from 40 to 70
        // covers cells 1 and 2; one ending at exactly 64 does not enter cell 2, so lots may meet
        // on a cell line.
        const int i0 = static_cast<int>(std::floor(lot.x / lotCell));
        const int i1 = static_cast<int>(std::ceil((lot.x + lot.width) / lotCell));
        const int j0 = static_cast<int>(std::floor(lot.y / lotCell));
        const int j1 = static_cast<int>(std::ceil((lot.y + lot.height) / lotCell));
        for (int j = j0; j < j1; ++j)
            for (int i = i0; i < i1; ++i)
            {
                // emplace leaves an existing entry alone, so at->second is the earlier lot, which
                // the message names.
                auto [at, fresh] = owner.emplace(std::make_pair(i, j), k);
                if (!fresh)
                {
                    error = "lots " + std::to_string(at->second) + " and " + std::to_string(k) +
                            " share the lot cell (" + std::to_string(i) + ", " + std::to_string(j) + ") of " +
                            std::to_string(lotCell) + " tiles; a deeper lotdepth parts them";
                    return false;
                }
                // The piece is the part of the lot inside this cell: the lot from 40 to 70 gives
                // 40 to 64 and 64 to 70.
                const float xa = std::max(lot.x, lotCell * static_cast<float>(i));
                const float xb = std::min(lot.x + lot.width, lotCell * static_cast<float>(i + 1));
                const float ya = std::max(lot.y, lotCell * static_cast<float>(j));
                const float yb = std::min(lot.y + lot.height, lotCell * static_cast<float>(j + 1));
                ModelPart part = PartAt(terrain.flatLotShader, terrain.lotDepth, i, j);
                ModelStrip strip;
                const float z = elevations[k];
                PushVertex(strip, xa, yb, z, 0, 0, 1);
                PushVertex(strip, xa, ya, z, 0, 0, 1);
                PushVertex(strip, xb, yb, z, 0, 0, 1);
                PushVertex(strip, xb, ya, z, 0, 0, 1);
                part.strips.push_back(std::move(strip));
                land.parts.push_back(std::move(part));
            }
    }
    model.subModels.push_back(std::move(land));

    // The sea reaches under the sky's edge: three island widths beyond the
    // near shores, four beyond the far ones.
    ModelSubModel sea;
    ModelPart water;
    water.flags = kPartFlags;
    water.shaderId = ResourceId(terrain.seaShader);
    ModelStrip strip;
    // An island of 256 gets a sea from -768 to 1024 on both axes, a single quad seven widths
    // across.
    const float nearEdge = -3.0f * size;
    const float farEdge = 4.0f * size;
    PushVertex(strip, nearEdge, farEdge, terrain.sea, 0, 0, 1);
    PushVertex(strip, nearEdge, nearEdge, terrain.sea, 0, 0, 1);
    PushVertex(strip, farEdge, farEdge, terrain.sea, 0, 0, 1);
    PushVertex(strip, farEdge, nearEdge, terrain.sea, 0, 0, 1);
    water.strips.push_back(std::move(strip));
    sea.parts.push_back(std::move(water));
    model.subModels.push_back(std::move(sea));

    if (!AddPrecompiledLists(model, error))
        return false;
    ComputeModelBounds(model);
    return true;
}

// Reads the dome and builds it as one part with a strip for each ring. If the text has several
// dome lines, the last one counts.
bool CompileSkyText(const std::string& text, ModelDesc& model, std::string& error)
{
    LineReader lines(text, LineReader::Comments::kFromHash);
    float radius = 0.0f;
    int rings = 0;
    int segments = 0;
    std::string shader;
    while (lines.Next())
    {
        std::istringstream& in = lines.Words();
        if (lines.First() != "dome")
            return lines.Fail(error, "unknown statement \"" + lines.First() + "\"");
        if (!(in >> radius >> rings >> segments >> shader) || !(radius > 0.0f) || rings < 1 || rings > 64 ||
            segments < 3 || segments > 256)
            return lines.Fail(error, "dome needs a radius above 0, 1 to 64 rings, 3 to 256 segments and a shader");
    }
    if (shader.empty())
    {
        error = "the sky has no dome";
        return false;
    }
    model = ModelDesc{};
    ModelSubModel sub;
    ModelPart part;
    part.flags = kPartFlags;
    part.shaderId = ResourceId(shader);
    const float pi = 3.14159265f;
    // Writes the vertex at a ring and segment of the upper half of a sphere. With 4 rings, ring 2
    // lies 45 degrees from the top, where sin and cos are both about 0.71. The normal is the unit
    // direction reversed.
    auto point = [&](int ring, int segment, ModelStrip& strip) {
        // Ring 0 is the top, the last ring the horizon.
        const float polar = 0.5f * pi * static_cast<float>(ring) / static_cast<float>(rings);
        const float around = 2.0f * pi * static_cast<float>(segment) / static_cast<float>(segments);
        const float x = std::sin(polar) * std::cos(around);
        const float y = std::sin(polar) * std::sin(around);
        const float z = std::cos(polar);
        strip.positions.insert(strip.positions.end(), {radius * x, radius * y, radius * z});
        // Lit from inside.
        strip.normals.insert(strip.normals.end(), {NormalByte(-x), NormalByte(-y), NormalByte(-z)});
        strip.texCoords.insert(strip.texCoords.end(), {static_cast<float>(segment) / static_cast<float>(segments),
                                                       static_cast<float>(ring) / static_cast<float>(rings)});
    };
    for (int ring = 0; ring < rings; ++ring)
    {
        ModelStrip strip;
        // The last step repeats the first direction, closing the dome, but with texture coordinate
        // 1 in place of 0 so the picture does not run backwards over the last segment.
        for (int segment = 0; segment <= segments; ++segment)
        {
            // At the top all points of ring 0 fall together, so the first strip closes to a cap.
            point(ring, segment, strip);
            point(ring + 1, segment, strip);
        }
        part.strips.push_back(std::move(strip));
    }
    sub.parts.push_back(std::move(part));
    model.subModels.push_back(std::move(sub));
    if (!AddPrecompiledLists(model, error))
        return false;
    ComputeModelBounds(model);
    return true;
}

} // namespace tavsdisc
