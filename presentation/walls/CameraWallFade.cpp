/*
 * Works out which walls hide the point of interest and lowers them run by run. SetupInterestFade
 * reads the scene, aims the pyramid, line and height fades and leaves the eye, the interest, the
 * rooms and the story in g_wallFade. The DoFadeCollison methods of EIWallPart read that state:
 * PartAlpha judges single parts, one falling part takes its kind in the run along, and the result
 * goes to the parts' wall states and to the flags of the shell's pieces. SetupInterestFade has to
 * run first, or the walls are judged by older values.
 */
#include "presentation/walls/CameraWallFade.h"

#include "presentation/walls/EIWallPart.h"
#include "presentation/walls/ERoom.h"
#include "presentation/walls/WallServices.h"
#include "render/window/EFadeVolumes.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/TileDataSet.h"

#include <cmath>

CameraWallFade g_wallFade;

namespace
{

InterestFadeFrame gLastFrame;

const TileDataSet* ActiveTiles()
{
    LogicalLot* lot = GetWallServices().GetActiveLot();
    return lot ? lot->GetTileDataSet().get() : nullptr;
}

// The room layer's value at a world tile of the active lot; 0 without tile
// data or outside the lot.
unsigned char LotRoomAt(const EVec3& at, int story)
{
    const TileDataSet* tiles = ActiveTiles();
    // Tile x follows world y.
    const CTilePt tile(at.y, at.x, story);
    if (!tiles || tiles->WorldPosOutOfBounds(tile))
        return 0;
    return tiles->GetRoomLayer().GetValueWorld(tile);
}

// The body of CalcAlpha, here so that a run's walk over its parts takes it
// in without a call a part.
inline float PartAlpha(CameraWallFade& fade, const EIWallPart& part, const TileDataSet* tiles)
{
    if (!fade.IsEnabled())
        return 1.0f;
    if (fade.IsDirty())
        fade.Setup();
    // A part with its own wall model gets 0 before any direction is looked at, so in
    // DoFadeCollisonWallList one such part is enough to lower the run's model parts.
    if (part.GetWallModelId() != 0 || part.IsFaceCulled())
        return 0.0f;
    const EBound3& bounds = part.GetBounds();
    const EVec3 centre((bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.y + bounds.max.y) * 0.5f,
                       (bounds.min.z + bounds.max.z) * 0.5f);
    EVec3 n;
    part.GetNormal(n);
    const EVec3 interest = fade.GetInterest();
    // The sign of the dot product with the normal tells the side. With normal (1, 0) and centre
    // (10, 10), an interest at (14, 10) gives 4 and the part stands; at (6, 10) it gives -4 and
    // the floor in front decides. An interest exactly in the wall's plane gives 0 and counts as
    // facing.
    const float dx = interest.x - centre.x;
    const float dy = interest.y - centre.y;
    // A part facing the interest stands whatever lies in front of it.
    if (n.x * dx + n.y * dy >= 0.0f)
        return 1.0f;
    if (!tiles)
        return 0.0f;
    // Which cell lies in front follows only from the part and the layer's
    // storage, so it is found again only when either changed.
    const CFloorArray& floor = tiles->GetFloorLayer();
    EIWallPart::FrontFloorCache& cache = part.GetFrontFloorCache();
    // The cache keeps a pointer into the floor layer's storage, so it must not be used past a
    // change of the shape stamp. The floor value is read through it on each call, so a changed
    // floor shows without a new search.
    if (cache.shape != floor.GetShapeStamp())
    {
        CTilePt front;
        part.GetPoint(front, false);
        // Tile x follows world y here too: a normal of (0, 1) steps from tile (5, 8) to (6, 8). A
        // diagonal normal of about (0.71, 0.71) passes both tests and steps to (6, 9).
        if (n.y > 0.5f)
            front.SetX(front.GetX() + 1);
        else if (n.y < -0.5f)
            front.SetX(front.GetX() - 1);
        if (n.x > 0.5f)
            front.SetY(front.GetY() + 1);
        else if (n.x < -0.5f)
            front.SetY(front.GetY() - 1);
        cache.cell = floor.IsOutside(tiles->LocalToWorld(front)) ? nullptr : &floor.At(front);
        cache.shape = floor.GetShapeStamp();
    }
    // A cell outside the layer was stored as null and counts like one without floor: the part
    // fades.
    return cache.cell && *cache.cell != 0 ? 1.0f : 0.0f;
}

} // namespace

CameraWallFade::CameraWallFade() = default;

float CameraWallFade::CalcAlpha(const EIWallPart& part, const TileDataSet* tiles)
{
    return PartAlpha(*this, part, tiles);
}

float CameraWallFade::CalcAlpha(const EIWallPart& part)
{
    return CalcAlpha(part, ActiveTiles());
}

// Reads the lot, its tiles and the shell's stamp once, so that a list of runs does not ask the
// services again for each run. Shell pieces count only when lot, tiles, shell and shell model are
// all there.
EIWallPart::FadeLot EIWallPart::FadeLot::Active()
{
    FadeLot active;
    WallServices& services = GetWallServices();
    active.lot = services.GetActiveLot();
    active.tiles = active.lot ? active.lot->GetTileDataSet().get() : nullptr;
    active.shellPieces = active.lot && active.tiles && active.lot->GetShell() && services.HasShellModel(active.lot);
    active.stamp = active.shellPieces ? services.GetShellWallsStamp(active.lot) : 0;
    return active;
}

void EIWallPart::DoFadeCollisonForList(CameraWallFade& fade, std::vector<ERoomWall*>& list)
{
    const FadeLot active = FadeLot::Active();
    for (ERoomWall* run : list)
        DoFadeCollisonWallList(fade, run->GetParts(), active);
}

void EIWallPart::DoFadeCollisonWallList(CameraWallFade& fade, std::vector<EIWallPart*>& parts)
{
    DoFadeCollisonWallList(fade, parts, FadeLot::Active());
}

void EIWallPart::DoFadeCollisonWallList(CameraWallFade& fade, std::vector<EIWallPart*>& parts, const FadeLot& active)
{
    bool sameStory = true;
    if (!parts.empty())
    {
        CTilePt first;
        parts.front()->GetPoint(first, true);
        sameStory = first.GetLevel() == fade.GetStoryToDisplay();
    }
    bool fadeModel = false;
    bool fadeBare = false;
    // When this test fails both flags stay false and the loop below raises every part, which
    // brings back walls lowered earlier. The story is judged by the run's first part alone.
    if (fade.IsEnabled() && (fade.GetInterestRoomID() != 0 || fade.GetEyeRoomID() != 0) && sameStory)
    {
        for (EIWallPart* part : parts)
        {
            if (fadeModel && fadeBare)
                break;
            if (part->IsForceFadeOff())
            {
                fadeModel = fadeBare = true;
                continue;
            }
            // Once one part of a kind has gone down, the run's others of
            // that kind go with it whatever their own alpha.
            bool& fades = part->GetWallModelId() != 0 ? fadeModel : fadeBare;
            // In a run of three bare parts with alphas 1, 0 and 1 the second sets fadeBare, the
            // third is no longer judged, and all three go down.
            if (!fades && PartAlpha(fade, *part, active.tiles) <= 0.0f)
                fades = true;
        }
    }
    for (EIWallPart* part : parts)
    {
        const bool model = part->GetWallModelId() != 0;
        part->SetWallState((fadeModel && model) || (fadeBare && !model) ? kWallDown : kWallUp);
    }
    // The shell also draws walls that have models of their own (the house's
    // inside walls): its piece goes down with the part it stands for, or a
    // lowered inside wall would still stand full height in the shell.
    auto shown = [&](const EIWallPart* part) { return part->GetWallModelId() != 0 ? !fadeModel : !fadeBare; };
    if (!active.shellPieces)
        return;
    WallServices& services = GetWallServices();
    LogicalLot* lot = active.lot;
    const TileDataSet* tiles = active.tiles;
    // The parts' shell pieces stay while the shell's stamp and the lot's
    // origin hold, so each frame only writes their flags.
    const unsigned long long stamp = active.stamp;
    const int originX = tiles->GetOriginX();
    const int originY = tiles->GetOriginY();
    for (EIWallPart* part : parts)
    {
        ShellPieceCache& cache = part->m_shellPiece;
        // The look-up position depends on the origin and the flag pointer on the shell, so a
        // change of either calls for a new search. A null answer is cached too and is not asked
        // for again until then. Stamp 0 never uses the cache.
        if (stamp == 0 || cache.stamp != stamp || cache.originX != originX || cache.originY != originY)
        {
            CTilePt first;
            CTilePt second;
            part->GetPoints(first, second, true);
            const CTilePt world = tiles->LocalToWorld(first);
            const WallPosition at{world.GetX(), world.GetY(), world.GetLevel(), part->GetSegments()};
            if (stamp == 0)
            {
                services.SetShellWallVisible(lot, at, shown(part));
                continue;
            }
            cache = ShellPieceCache{stamp, originX, originY, services.FindShellWallFlag(lot, at)};
        }
        if (cache.flag)
            *cache.flag = shown(part) ? 1 : 0;
    }
}

WallFadeParms::WallFadeParms(const char*, float start, float end, bool flag)
    : m_fadeEnd(end), m_fadeStart(start), m_fadeSpan(end - start), m_invFadeSpan(1.0f / (end - start)), m_flag(flag)
{
}

void WallFadeParms::Validate()
{
    // An end below the start is pulled up to it: start 5 and end 3 give end 5, span 0 and, below,
    // an inverse of 0.
    if (m_fadeEnd < m_fadeStart)
        m_fadeEnd = m_fadeStart;
    if (m_tuning[3] < m_fadeStart)
        m_tuning[4] = m_fadeStart;
    m_fadeSpan = m_fadeEnd - m_fadeStart;
    // A set whose end met its start has no span to divide by.
    m_invFadeSpan = m_fadeSpan != 0.0f ? 1.0f / m_fadeSpan : 0.0f;
}

const InterestFadeFrame& GetLastInterestFade()
{
    return gLastFrame;
}

void SetupInterestFade()
{
    WallServices& services = GetWallServices();
    InterestFadeScene scene;
    if (!services.GetInterestFadeScene(scene))
        scene = InterestFadeScene{};
    gLastFrame = InterestFadeFrame{};

    const bool allowed = !scene.lotIntro && !(scene.hasDirector && scene.letterBox);
    gLastFrame.fadesAllowed = allowed;
    g_pyramidFade.SetEnabled(allowed);
    g_lineFade.SetEnabled(allowed);
    g_pyramidFade.SetInstantFade(false);

    // Leaves before any fade is aimed: the pyramid, line and height fades keep their last set-up,
    // and the frame record shows wallFadeRan false.
    if (!scene.wallFadeOption || !scene.hasCamera)
    {
        g_wallFade.Enable(false);
        return;
    }
    gLastFrame.wallFadeRan = true;
    const EVec3 eye = scene.eye;

    const bool direct = scene.hasInteractor && scene.interactorType == 0;
    ERoom::s_wallFadeParms = direct ? &ERoom::s_wallFadeParmsDC : &ERoom::s_wallFadeParmsClassic;
    ERoom::s_wallFadeParms->Validate();

    EVec3 centre(scene.infoPosition.x, scene.infoPosition.y, scene.infoExtents.y);
    const float half = scene.infoExtents.x * 0.5f;
    // The look direction turned a quarter in the ground plane, so that the base lies across the
    // view: looking along (0, 1) gives (1, 0). With centre (10, 10) and an extent of 4 the base
    // runs from (8, 10) to (12, 10). A look straight down leaves dir at zero, and both ends fall
    // on the centre.
    EVec3 dir(scene.lookDir.y, -scene.lookDir.x, 0.0f);
    const float lenSq = dir.x * dir.x + dir.y * dir.y;
    if (lenSq > 0.0f)
        dir = dir * (1.0f / std::sqrt(lenSq));
    EVec3 p0(centre.x - dir.x * half, centre.y - dir.y * half, 0.0f);
    EVec3 p1(centre.x + dir.x * half, centre.y + dir.y * half, 0.0f);

    EInstance* inst0 = nullptr;
    EInstance* inst1 = nullptr;
    bool pointTest = true;
    if (scene.hasSelected)
    {
        inst0 = scene.actedOn;
        inst1 = inst0 ? scene.actedOnContainer : nullptr;
        if (scene.hasDirector && scene.directorInControl)
        {
            g_pyramidFade.SetMinFadeHeight(0.25f);
            if (scene.hasOffsetMatrix)
            {
                const EVec3 t(scene.offsetMatrix.m[3][0], scene.offsetMatrix.m[3][1], 0.0f);
                if (inst0)
                {
                    const EBound3& b = scene.actedOnBounds;
                    const EVec3 c((b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f, 0.0f);
                    if (std::fabs(c.x - t.x) <= 2.0f && std::fabs(c.y - t.y) <= 2.0f)
                    {
                        pointTest = false;
                        // The two points are ordered along dir, as the default base is. With dir
                        // (1, 0), the object at (11, 10) and the matrix at (10, 10), 11 is not
                        // below 10, so p0 is the matrix's point, p1 the object's and the centre
                        // (10.5, 10).
                        const float dc = c.x * dir.x + c.y * dir.y;
                        const float dt = t.x * dir.x + t.y * dir.y;
                        p0 = dc < dt ? c : t;
                        p1 = dc < dt ? t : c;
                        centre.x = (p0.x + p1.x) * 0.5f;
                        centre.y = (p0.y + p1.y) * 0.5f;
                    }
                }
                else
                {
                    centre.x = t.x;
                    centre.y = t.y;
                    p0 = EVec3(t.x - dir.x * half, t.y - dir.y * half, 0.0f);
                    p1 = EVec3(t.x + dir.x * half, t.y + dir.y * half, 0.0f);
                }
            }
        }
        else
        {
            g_pyramidFade.SetMinFadeHeight(1.75f);
        }
        g_pyramidFade.SetAlphaMin(0.5f);
    }

    g_pyramidFade.SetExcluded(inst0, inst1);
    g_pyramidFade.SetPointTest(pointTest);
    g_pyramidFade.SetTavPos(centre);
    // An upright rectangle: the base ends at height 0, then the top ends in reverse order, so that
    // the corners run round its edge.
    const EVec3 corners[4] = {EVec3(p0.x, p0.y, 0.0f), EVec3(p1.x, p1.y, 0.0f), EVec3(p1.x, p1.y, centre.z),
                              EVec3(p0.x, p0.y, centre.z)};
    g_pyramidFade.Setup(eye, corners);
    g_lineFade.Setup(eye, EVec3(centre.x, centre.y, 0.5f));
    gLastFrame.p0 = corners[0];
    gLastFrame.p1 = corners[1];
    gLastFrame.centre = centre;
    gLastFrame.pointTest = pointTest;

    g_wallFade.SetEye(eye);
    g_wallFade.SetUp(scene.up);
    if (scene.window)
        g_wallFade.SetLookWindow(*scene.window);

    if (scene.hasInteractor)
    {
        const int story = scene.insideStory;
        g_wallFade.Enable(direct);
        g_wallFade.SetInterest(scene.interactorPosition);
        g_wallFade.SetInterestRoomID(LotRoomAt(scene.interactorPosition, story));
        g_wallFade.SetEyeRoomID(LotRoomAt(eye, story));
        g_heightFade.Setup(EVec3(eye.x, eye.y, eye.z - scene.insideStoryHeight), scene.actualStory);
        g_wallFade.SetStoryToDisplay(static_cast<short>(story));
        return;
    }
    g_wallFade.Enable(true);
    // Without a selected person the wall fade keeps the interest it had, and the room below is
    // looked up for that point. No world, or a tile outside it, gives room 0.
    if (scene.hasSelected)
        g_wallFade.SetInterest(scene.selectedPosition);
    const EVec3 interest = g_wallFade.GetInterest();
    const cFixedWorld* world = GetFixedWorld();
    const CTilePt tile(interest.y, interest.x, 1);
    g_wallFade.SetInterestRoomID(world && !world->OutOfBounds(tile) ? world->GetRoom(tile) : 0);
    g_heightFade.Setup(eye, 1);
    g_wallFade.SetStoryToDisplay(1);
}
