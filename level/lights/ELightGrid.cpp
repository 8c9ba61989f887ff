/*
 * Keeps a table of light slots sorted by room and answers which lights reach a place and how
 * strongly. Update either rebuilds the table from the list of lights or, when nothing has moved,
 * evaluates the existing slots again in place. A rebuild gives each room a contiguous range of
 * point slots and another of portal slots, evaluates them, then ranks the strongest lights for
 * every room registered at a grid vertex. Portal lights take their colour from the room on their
 * other side, so they are evaluated after the point, ambient and directional lights. Room 0 is the
 * outdoors; it keeps no vertex lists and its point lights are returned whole.
 */
#include "level/lights/ELightGrid.h"

#include "foundation/text/Printf.h"
#include "level/lights/EILight.h"

#include <algorithm>

namespace
{

using LightData = ELightGrid::LightData;
using LightWeight = ELightGrid::LightWeight;

// Ranks the slots first..end-1 into weights (kept in descending order) by
// radius squared over their ground distance squared; a light goes before
// the first entry it strictly outweighs and the last entry falls off.
void FindClosestLights(const EVec3& pos, int first, int end, const LightData* table, LightWeight* weights, int n)
{
    for (int s = first; s < end; ++s)
    {
        const float dx = pos.x - table[s].position.x;
        const float dy = pos.y - table[s].position.y;
        float d2 = dx * dx + dy * dy;
        if (d2 == 0.0f)
            d2 = 0.0001f;
        const float weight = table[s].radius * table[s].radius / d2;
        for (int k = 0; k < n; ++k)
        {
            if (weight > weights[k].weight)
            {
                // Shifts from the back, so that no entry is overwritten before it has been copied.
                for (int m = n - 1; m > k; --m)
                    weights[m] = weights[m - 1];
                weights[k].index = static_cast<short>(s);
                weights[k].weight = weight;
                break;
            }
        }
    }
}

// Components may go above 1, up to 2, so a bright light keeps some headroom: 2.5 becomes 2 and
// -0.1 becomes 0.
void ClampColour(EVec3& c)
{
    c.x = std::clamp(c.x, 0.0f, 2.0f);
    c.y = std::clamp(c.y, 0.0f, 2.0f);
    c.z = std::clamp(c.z, 0.0f, 2.0f);
}

// The group number is what the grid uses as its room index. It starts at 0, the outdoors.
short GroupOf(EILight* light)
{
    short location = 0;
    short group = 0;
    light->GetLocationId(location, group);
    return group;
}

short OtherSideOf(EILight* light)
{
    short location = 0;
    short group = 0;
    light->GetOtherSide(location, group);
    return group;
}

// The integer part of a grid coordinate clamped to the table's 0..64.
int NearestVertex(float coordinate)
{
    // Adding a half before the cut rounds to the nearest vertex: 3.6 gives 4, 3.4 gives 3, and 70
    // ends at 64.
    const float v = coordinate + 0.5f;
    // Written as a negated comparison so that a NaN also ends at 0 and does not reach the
    // conversion to int.
    if (!(v >= 0.0f))
        return 0;
    if (v >= 64.0f)
        return 64;
    return static_cast<int>(v);
}

} // namespace

void ELightGrid::LightData::Clear()
{
    position = EVec3(0.0f, 0.0f, 0.0f);
    radius = 0.0f;
    colour = EVec3(0.0f, 0.0f, 0.0f);
    light = nullptr;
}

// Leaves the room with empty ranges: first equals end, so loops over them do nothing. Portal slots
// begin at 0 and point slots at kPortalSlots because both kinds share one table, split at that
// index.
void ELightGrid::RoomData::Flush()
{
    ambient.Clear();
    for (LightData& slot : directional)
        slot.Clear();
    dirCount = 0;
    portalFirst = 0;
    portalEnd = 0;
    pointFirst = kPortalSlots;
    pointEnd = kPortalSlots;
}

int ELightGrid::RoomData::GetStrongestDirectionalLightIndex() const
{
    int best = -1;
    // The start value lies below ordinary intensities, so a light of intensity 0 can still be
    // chosen. On a tie the earlier light stays. The result is -1 when no light qualifies, and
    // callers must test for it before indexing.
    float intensity = -10.0f;
    for (int i = 0; i < dirCount && i < kMaxDirLights; ++i)
    {
        if (directional[i].light && directional[i].light->GetIntensity() > intensity)
        {
            intensity = directional[i].light->GetIntensity();
            best = i;
        }
    }
    return best;
}

void ELightGrid::RoomData::FindClosestPointLights(const EVec3& pos, const LightData* table, LightWeight* weights,
                                                  int n) const
{
    FindClosestLights(pos, pointFirst, pointEnd, table, weights, n);
}

void ELightGrid::RoomData::FindClosestPortalLights(const EVec3& pos, const LightData* table, LightWeight* weights,
                                                   int n) const
{
    FindClosestLights(pos, portalFirst, portalEnd, table, weights, n);
}

ELightGrid::ELightGrid()
{
    Flush();
}

ELightGrid::~ELightGrid() = default;

// Also drops the rooms registered at the vertices. They have to be added again with
// AddRoomToVertex before a rebuild, which fills the lists it finds and creates none.
void ELightGrid::Flush()
{
    for (VertexData& vertex : m_vertices)
        vertex.clear();
    for (RoomData& room : m_rooms)
        room.Flush();
    m_roomCount = 0;
    m_portalFirst = 0;
    m_portalEnd = 0;
    m_pointFirst = kPortalSlots;
    m_pointEnd = kPortalSlots;
    m_outdated = true;
}

void ELightGrid::NoteGroupBeyondTable(int group)
{
    // The counter goes up on each call but the message is printed just for the first, so a level
    // with many such groups does not flood the log.
    if (m_groupsBeyondTable++ == 0)
        Printf("light grid: lighting group %d is beyond the %d rooms of the table; it is lit as outdoors\n", group,
               kMaxRooms);
}

// Maps any group number to a valid index into m_rooms. The outdoor alias, negative numbers and
// numbers past the table become 0; a group inside the table but above the current room count keeps
// its own, flushed entry.
int ELightGrid::TableGroup(int group) const
{
    if (group == kOutdoorAlias || group < 0 || group >= kMaxRooms)
        return 0;
    return group;
}

const ELightGrid::RoomData& ELightGrid::GetRoomData(int group) const
{
    return m_rooms[TableGroup(group)];
}

void ELightGrid::AddRoomToVertex(int x, int y, int group)
{
    // The cast turns a negative coordinate into a huge unsigned number, so one comparison covers
    // both ends of 0..64. Group 0 is skipped because the outdoors is answered without vertex
    // lists.
    if (group == 0 || static_cast<unsigned>(x) > 64u || static_cast<unsigned>(y) > 64u)
        return;
    // A group the table has no room for is lit as outdoors, which keeps no
    // vertex lists.
    if (group < 0 || group >= kMaxRooms)
    {
        NoteGroupBeyondTable(group);
        return;
    }
    // The index operator creates the list if this room is new to the vertex. That entry is what
    // later makes the rebuild rank lights for the room here.
    m_vertices[x * kVertexSide + y][group].clear();
    m_outdated = true;
}

const ELightGrid::LightList* ELightGrid::GetVertexList(int x, int y, int group) const
{
    if (static_cast<unsigned>(x) > 64u || static_cast<unsigned>(y) > 64u)
        return nullptr;
    const VertexData& vertex = m_vertices[x * kVertexSide + y];
    // Uses find, so a lookup does not register a room by accident. Null means that the room is not
    // registered at this vertex or that the vertex lies outside the table.
    const auto it = vertex.find(group);
    return it == vertex.end() ? nullptr : &it->second;
}

void ELightGrid::Update(const TNodeList<EILight*>& lights, int roomCount)
{
    // With no move and no new registration the slots still belong to the right lights, so
    // evaluating them again picks up changed colours and intensities at a much lower cost than a
    // rebuild.
    if (!m_outdated && !EILight::HaveLightsChanged())
    {
        EvaluateLights();
        return;
    }
    // Both marks are reset before the work starts, so a change reported while the rebuild runs is
    // kept for the next Update.
    m_outdated = false;
    EILight::SetHaveLightsChanged(false);
    // Every room is flushed, not only those below the new count: a room
    // beyond it would otherwise keep lights that may since have been
    // removed and destroyed, and the outdoors' lookups still read it.
    for (RoomData& room : m_rooms)
        room.Flush();
    m_portalEnd = 0;
    m_pointEnd = kPortalSlots;
    m_roomCount = 0;
    if (lights.IsEmpty() || roomCount <= 0)
        return;
    if (roomCount > kMaxRooms)
    {
        NoteGroupBeyondTable(kMaxRooms);
        roomCount = kMaxRooms;
    }
    m_roomCount = roomCount;
    for (int g = 0; g < roomCount; ++g)
    {
        RoomData& room = m_rooms[g];
        room.portalFirst = m_portalEnd;
        room.pointFirst = m_pointEnd;
        // The whole list is walked once per room. This is what places the lights of a room in
        // neighbouring slots, so that two indices describe its range.
        for (ENodeListNode* it = lights.Head(); it; it = ENodeList::Next(it))
        {
            EILight* light = TNodeList<EILight*>::GetData(it);
            if (!light || GroupOf(light) != g)
                continue;
            switch (light->GetLightType())
            {
            case EILight::kLightPortal:
            {
                const int other = OtherSideOf(light);
                // A portal light needs a different, existing room on its other side to draw light
                // from; otherwise it gets no slot. Lights beyond the portal part of the table are
                // left out as well.
                if (other != g && other >= 0 && other < roomCount && m_portalEnd < kPortalSlots)
                {
                    LightData& slot = m_lights[m_portalEnd++];
                    slot.Clear();
                    slot.light = light;
                }
                break;
            }
            case EILight::kLightAmbient:
                // A later ambient light of the same room replaces an earlier one.
                room.ambient.Clear();
                room.ambient.light = light;
                break;
            case EILight::kLightDirectional:
                if (room.dirCount < kMaxDirLights)
                {
                    LightData& slot = room.directional[room.dirCount++];
                    slot.Clear();
                    slot.light = light;
                }
                break;
            case EILight::kLightPoint:
                if (m_pointEnd < kLightSlots)
                {
                    LightData& slot = m_lights[m_pointEnd++];
                    slot.Clear();
                    slot.light = light;
                }
                break;
            default:
                break;
            }
        }
        // The ranges are half open: the end of this room is the first slot of the next one.
        room.portalEnd = m_portalEnd;
        room.pointEnd = m_pointEnd;
        EvaluatePointLights(room.pointFirst, room.pointEnd);
        EvaluateAmbientAndDirectional(room);
    }
    // A second pass, because a portal light reads the ambient colour and point slots of another
    // room, which may have a higher number and has to be evaluated first.
    for (int g = 0; g < roomCount; ++g)
    {
        ConnectPortalLights(m_rooms[g]);
        EvaluatePortalLights(m_rooms[g].portalFirst, m_rooms[g].portalEnd);
    }
    // Ranking portal lights needs the position and radius in their slots, and these are filled by
    // the evaluation just above.
    AddLightsToVertices();
    EvaluateOuterLotLights();
}

void ELightGrid::EvaluatePointSlot(LightData& slot)
{
    if (!slot.light)
        return;
    EVec3 direction;
    // The range a light reports becomes the radius used for ranking. The direction has no field in
    // a point slot and is dropped.
    slot.light->LightingParameters(direction, slot.radius, slot.position, slot.colour);
    ClampColour(slot.colour);
}

void ELightGrid::EvaluateAmbientAndDirectional(RoomData& room)
{
    EVec3 unused;
    // The first argument receives a direction, so for ambient and directional slots the position
    // field holds a direction, not a place. The readers of these slots rely on that.
    if (room.ambient.light)
        room.ambient.light->LightingParameters(room.ambient.position, room.ambient.radius, unused, room.ambient.colour);
    for (int i = 0; i < room.dirCount && i < kMaxDirLights; ++i)
    {
        LightData& slot = room.directional[i];
        if (slot.light)
            slot.light->LightingParameters(slot.position, slot.radius, unused, slot.colour);
    }
}

void ELightGrid::EvaluatePointLights(int first, int end)
{
    for (int s = first; s < end; ++s)
        EvaluatePointSlot(m_lights[s]);
}

void ELightGrid::EvaluatePortalLights(int first, int end)
{
    for (int s = first; s < end; ++s)
        EvaluatePortalLight(&m_lights[s], &m_portalLinks[s]);
}

void ELightGrid::EvaluateAmbientAndDirectionalLights()
{
    for (int g = 0; g < m_roomCount; ++g)
        EvaluateAmbientAndDirectional(m_rooms[g]);
}

// Refreshes the existing slots without moving any light to another. Portal lights come after the
// lights they gather from, and the outer lot copy comes last so that it takes the new outdoor
// values.
void ELightGrid::EvaluateLights()
{
    EvaluatePointLights();
    EvaluateAmbientAndDirectionalLights();
    EvaluatePortalLights();
    EvaluateOuterLotLights();
}

// Leaves ambient and directional slots alone; the portal lights gather from the colours these got
// at their last evaluation.
void ELightGrid::EvaluateLamps()
{
    EvaluatePointLights();
    EvaluatePortalLights();
}

void ELightGrid::ConnectPortalLights(RoomData& room)
{
    for (int i = room.portalFirst; i < room.portalEnd; ++i)
    {
        PortalData& links = m_portalLinks[i];
        // Cleared before the early exits below, so a portal light that cannot be connected has no
        // links left from an earlier table.
        for (LightData*& link : links.links)
            link = nullptr;
        EILight* light = m_lights[i].light;
        if (!light)
            continue;
        EVec3 p;
        // Asks the light itself, because during a rebuild its slot has not been evaluated yet.
        light->GetPosition(p);
        const int other = OtherSideOf(light);
        if (other < 0 || other >= m_roomCount)
            continue;
        LightWeight weights[kPortalLinks];
        m_rooms[other].FindClosestPointLights(p, m_lights, weights, kPortalLinks);
        // Links point straight into m_lights and hold until slots are handed out again. As the
        // weights are in descending order, unfilled entries come at the end.
        for (int k = 0; k < kPortalLinks; ++k)
            links.links[k] = weights[k].index >= 0 ? &m_lights[weights[k].index] : nullptr;
    }
}

void ELightGrid::EvaluatePortalLight(LightData* slot, PortalData* links)
{
    // The cast relies on the rebuild, which puts nothing but lights of type kLightPortal into the
    // portal slots.
    auto* light = static_cast<EIPortalPointLight*>(slot->light);
    if (!light)
        return;
    EVec3 c(0.0f, 0.0f, 0.0f);
    const int other = OtherSideOf(light);
    // A light standing outdoors takes on part of the ambient colour of the room behind its portal.
    if (light->GetRoomId() == 0 && other != 0 && other >= 0 && other < kMaxRooms)
        c += m_rooms[other].ambient.colour * sAmbientPortalScaler;
    // A light whose other side is the outdoors takes the colour of the strongest directional light
    // there.
    if (other == 0)
    {
        const int strongest = m_rooms[0].GetStrongestDirectionalLightIndex();
        if (strongest >= 0)
            c += m_rooms[0].directional[strongest].colour;
    }
    for (const LightData* link : links->links)
    {
        // Links are filled from the front, so the first null ends them.
        if (!link)
            break;
        const EVec3 d = link->position - slot->position;
        float d2 = d * d;
        if (d2 == 0.0f)
            d2 = 0.0001f;
        // A linked light counts in full up to its own radius and fades with the square of the
        // distance beyond it: a radius of 10 and a d2 of 400 give 100 / 400 = 0.25.
        const float f = std::min(link->radius * link->radius / d2, 1.0f);
        c += link->colour * f;
    }
    // Dividing by the largest component keeps the hue while limiting the sum. If c is (3, 1.5, 0)
    // and k_maxPortalColor is below 3, the result is (1, 0.5, 0). Having the constant among the
    // candidates keeps a black sum from dividing by zero.
    const float m = std::max({k_maxPortalColor, c.x, c.y, c.z});
    c *= 1.0f / m;
    // The colour has to be stored in the light first, as evaluating the slot asks the light for
    // its parameters. Any colour set on a portal light before is overwritten here.
    light->SetColor(c);
    EvaluatePointSlot(*slot);
}

// Fills the lists of the registered rooms at vertices 2 to 63 in both directions. Each list holds
// slot numbers, strongest light first.
void ELightGrid::AddLightsToVertices()
{
    for (int x = 2; x < 64; ++x)
    {
        for (int y = 2; y < 64; ++y)
        {
            for (auto& [group, list] : m_vertices[x * kVertexSide + y])
            {
                list.clear();
                // A group past the rooms of this rebuild has no lights.
                if (group <= 0 || group >= m_roomCount)
                    continue;
                const RoomData& room = m_rooms[group];
                const EVec3 pos(static_cast<float>(x), static_cast<float>(y), 0.0f);
                LightWeight weights[kVertexLights];
                room.FindClosestPointLights(pos, m_lights, weights, kVertexLights);
                int n = 0;
                while (n < kVertexLights && weights[n].index >= 0)
                    ++n;
                // The two strongest point lights are certain of their place. A third or later one
                // stays in the array but can be pushed out by a portal light that outweighs it.
                if (n > 2)
                    n = 2;
                // Starts behind the kept entries, so portal lights compete for the remaining
                // places alone.
                room.FindClosestPortalLights(pos, m_lights, weights + n, kVertexLights - n);
                // Picks the largest remaining weight in each round, since the two kept point
                // lights and the entries after them are ordered separately. A used entry drops to
                // -2, which the strict comparison with best then passes over.
                for (int round = 0; round < kVertexLights; ++round)
                {
                    float best = -2.0f;
                    int pick = -1;
                    for (int k = 0; k < kVertexLights; ++k)
                    {
                        if (weights[k].weight > best)
                        {
                            best = weights[k].weight;
                            pick = k;
                        }
                    }
                    if (pick < 0)
                        break;
                    if (weights[pick].index != -1)
                        list.push_back(static_cast<unsigned short>(weights[pick].index));
                    weights[pick].weight = -2.0f;
                }
            }
        }
    }
}

// Copies the outdoor ambient and directional light into a separate record. It hands over no point
// lights, and without rooms it leaves the record as it was.
void ELightGrid::EvaluateOuterLotLights()
{
    if (m_roomCount == 0)
        return;
    const RoomData& outdoors = m_rooms[0];
    m_outerLotLights.ambient.colour = outdoors.ambient.colour;
    m_outerLotLights.numDirLights = outdoors.dirCount;
    for (int i = 0; i < outdoors.dirCount && i < ELights::kMaxDirLights; ++i)
    {
        m_outerLotLights.dirLights[i].colour = outdoors.directional[i].colour;
        // The position field of a directional slot holds the direction.
        m_outerLotLights.dirLights[i].direction = outdoors.directional[i].position;
    }
    m_outerLotLights.numPointLights = 0;
}

void ELightGrid::GetAmbient(EVec3& out, int group) const
{
    out = GetRoomData(group).ambient.colour;
}

void ELightGrid::GetDirectional(EDirLight& out, int group) const
{
    const RoomData& room = GetRoomData(group);
    const int strongest = room.GetStrongestDirectionalLightIndex();
    // Without a directional light the result is black with a unit direction along z, so callers
    // still get a direction of length 1.
    if (strongest < 0)
    {
        out.colour = EVec3(0.0f, 0.0f, 0.0f);
        out.direction = EVec3(0.0f, 0.0f, 1.0f);
        return;
    }
    out.colour = room.directional[strongest].colour;
    out.direction = room.directional[strongest].position;
}

// Outdoors the position is ignored and each point slot of room 0 is returned. That list is a
// member refilled on the next outdoor call, so the reference should not be kept across calls.
// Indoors the result is the list of the nearest vertex.
const ELightGrid::LightList& ELightGrid::GetLightsAtLocation(const EVec3& gridPos, int group)
{
    const int g = TableGroup(group);
    if (g == 0)
    {
        m_lightVertexOutside.clear();
        const RoomData& outdoors = m_rooms[0];
        for (int s = outdoors.pointFirst; s < outdoors.pointEnd; ++s)
            m_lightVertexOutside.push_back(static_cast<unsigned short>(s));
        return m_lightVertexOutside;
    }
    const LightList* list = GetVertexList(NearestVertex(gridPos.x), NearestVertex(gridPos.y), g);
    return list ? *list : m_lightVertexDummy;
}

// Blends the vertex lists over the triangle of the cell that contains the point. The number of
// entries is not returned and unused ones are not written, so the caller has to prepare out, with
// room for kMaxWeights entries, beforehand. Outdoors there are no vertex lists and nothing is
// written.
void ELightGrid::GetLightWeightsAtLocation(const EVec3& gridPos, int group, LightWeight* out) const
{
    // Cells from 64 on have their far corners outside the table: nothing is
    // written for them, as for any cell beyond it.
    if (!(gridPos.x > -1.0f && gridPos.x < 64.0f && gridPos.y > -1.0f && gridPos.y < 64.0f))
        return;
    const int ix = static_cast<int>(gridPos.x);
    const int iy = static_cast<int>(gridPos.y);
    const float fx = gridPos.x - static_cast<float>(ix);
    const float fy = gridPos.y - static_cast<float>(iy);
    const int g = TableGroup(group);
    struct Corner
    {
        int x, y;
        float weight;
    } corners[3];
    // The cell is cut along the diagonal where fx + fy is 1. At (10.25, 20.5) w0 is 0.25, so
    // vertex (10, 20) counts 0.25, (11, 20) 0.25 and (10, 21) 0.5.
    const float w0 = 1.0f - fx - fy;
    if (w0 > 0.0f)
    {
        corners[0] = {ix, iy, w0};
        corners[1] = {ix + 1, iy, fx};
        corners[2] = {ix, iy + 1, fy};
    }
    else
    {
        // The far half of the cell: at (10.75, 20.5) vertex (11, 21) counts 0.25, (11, 20) 0.5 and
        // (10, 21) 0.25, again 1 in total.
        corners[0] = {ix + 1, iy + 1, fx + fy - 1.0f};
        corners[1] = {ix + 1, iy, 1.0f - fy};
        corners[2] = {ix, iy + 1, 1.0f - fx};
    }
    int count = 0;
    for (int c = 0; c < 3; ++c)
    {
        const LightList* list = GetVertexList(corners[c].x, corners[c].y, g);
        // A corner where the room is not registered adds nothing and the other shares are not
        // scaled up, so the weights shrink towards the edge of a room.
        if (!list)
            continue;
        for (unsigned short index : *list)
        {
            int k = 0;
            // The base corner's lists are copied; the others merge in.
            if (c > 0)
                while (k < count && out[k].index != static_cast<short>(index))
                    ++k;
            else
                k = count;
            // A light listed at several corners gathers their shares in one entry. Once
            // kMaxWeights entries are in use, further lights are left out, while those already
            // present still gain weight.
            if (k < count)
                out[k].weight += corners[c].weight;
            else if (count < kMaxWeights)
            {
                out[count].index = static_cast<short>(index);
                out[count].weight = corners[c].weight;
                ++count;
            }
        }
    }
}
