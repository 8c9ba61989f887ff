// Object models over a small catalogue of display records compiled by the
// disc's compiler: a plain object whose graphic states are named by id, one
// addressed by position, a painting, a hedge, a counter and a sink, a tree,
// a table, a plate and a cup with slots, a two-tile sofa with a pivot
// part, a roof, a placement cursor and an object with its own skeleton. The world is 16 x 16 tiles; the
// tiles from x 8 on are a room. The models under test say which models and
// animations are loaded, and which notes an animation has.
#pragma once

#include "presentation/objects/ITavsObjectModel.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tools/disc/DiscWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace objmodeltest
{

// Source() repeats these values in decimal, 0x2100 as 8448 for instance, because JSON has no hex
// numbers. A constant changed here must be changed there too, or Add() asks the catalog for a guid
// it does not hold.
enum Guid : unsigned int
{
    kPlain = 0x2100,
    kPositional = 0x2200,
    kPainting = 0x2300,
    kHedge = 0x2400,
    kCounter = 0x2500,
    kSink = 0x2600,
    kBanana = 0x2700,
    kTable = 0x2800,
    kPlate = 0x2900,
    kCup = 0x2A00,
    kSofaMaster = 0x2B00,
    kSofaLeft = 0x2B01,
    kSofaRight = 0x2B02,
    kRoof = 0x2C00,
    kCursor = 0x2D00,
    kRigged = 0x2E00,
};

inline unsigned int Id(const char* name)
{
    // The same name-to-id function the disc tools offer, so a test can name a resource as the
    // records do and compare ids.
    return tavsdisc::ResourceId(name);
}

// Field 29 (offset 58) marks the pivot; 43 and 47 (offsets 86 and 94) its
// offsets in thirty-seconds; 78 (offset 156) the tree type.
inline std::string Source()
{
    // "plain" gives each definition a state id, with no model for 20, while "positional" starts
    // with state -1 and is addressed by index. The banana's field 156 holds 3 and reads back as
    // tree type 2. The right sofa tile is the pivot: 8 and -16 thirty-seconds move the sofa by
    // 0.25 and -0.5 tile.
    return R"({"props": [], "extensions": [
    {"name": "plain", "character": 0, "animDefs": [
        {"model": "m10", "shader": "s10", "searchShader": "q10", "effect": "fx10", "state": 10},
        {"model": 0, "state": 20},
        {"model": "m30", "animation": "a30", "light": 1, "state": 30}]},
    {"name": "positional", "animDefs": [{"model": "p0", "state": -1}, {"model": "p1"}, {"model": "p2"}]},
    {"name": "painting", "animDefs": [{"model": "painting"}], "wallMounted": 1},
    {"name": "hedge", "animDefs": [{"model": "BOXWOOD_HEDGE"}]},
    {"name": "counter", "animDefs": [{"model": "counter"}], "counterTop": 1},
    {"name": "sink", "animDefs": [{"model": "sink"}], "sink": 1},
    {"name": "banana", "animDefs": [{"model": "ISBANANATREETRUNK", "animation": "a_any"}]},
    {"name": "tableware", "animDefs": [{"model": "tableware"}]},
    {"name": "sofa", "animDefs": [{"model": "sofa"}]},
    {"name": "roof", "animDefs": [{"model": "roof"}]},
    {"name": "cursor", "animDefs": [{"model": "cursor"}]},
    {"name": "rigged", "character": "rig", "animDefs": [{"model": "rigged"}]}],
  "objects": [
    {"name": "global", "definitions": [{"id": 1, "guid": 1000}]},
    {"name": "template_person", "definitions": [{"id": 128, "guid": 2144955220, "type": 2, "typeAttributeCount": 3}]},
    {"name": "qlm7_baby", "definitions": [{"id": 128, "guid": 3000, "type": 2}]},
    {"name": "plain", "definitions": [{"id": 1, "guid": 8448, "extension": "plain"}]},
    {"name": "positional", "definitions": [{"id": 1, "guid": 8704, "extension": "positional"}]},
    {"name": "painting", "definitions": [{"id": 1, "guid": 8960, "extension": "painting"}]},
    {"name": "hedge", "definitions": [{"id": 1, "guid": 9216, "extension": "hedge"}]},
    {"name": "counter", "definitions": [{"id": 1, "guid": 9472, "extension": "counter"}]},
    {"name": "sink", "definitions": [{"id": 1, "guid": 9728, "extension": "sink"}]},
    {"name": "banana", "definitions": [{"id": 1, "guid": 9984, "extension": "banana", "fields": {"156": 3}}]},
    {"name": "table", "definitions": [{"id": 1, "guid": 10240, "slotResource": 5, "extension": "tableware"}],
     "slots": [{"id": 5, "slots": [{"type": "object", "x": 4.0, "y": 2.0, "z": 1.0}]}]},
    {"name": "plate", "definitions": [{"id": 1, "guid": 10496, "slotResource": 5, "extension": "tableware"}],
     "slots": [{"id": 5, "slots": [{"type": "object", "x": 0.0, "y": 8.0, "z": 0.5}]}]},
    {"name": "cup", "definitions": [{"id": 1, "guid": 10752, "extension": "tableware"}]},
    {"name": "sofa", "definitions": [
        {"id": 1, "guid": 11008, "group": 4, "subIndex": -1},
        {"id": 2, "guid": 11009, "group": 4, "subIndex": [0, 0], "lead": 1, "extension": "sofa"},
        {"id": 3, "guid": 11010, "group": 4, "subIndex": [1, 0], "extension": "sofa",
         "fields": {"58": 1, "86": 8, "94": -16}}]},
    {"name": "roof", "definitions": [{"id": 1, "guid": 11264, "type": 14, "extension": "roof"}]},
    {"name": "cursor", "definitions": [{"id": 1, "guid": 11520, "type": 9, "extension": "cursor"}]},
    {"name": "rigged", "definitions": [{"id": 1, "guid": 11776, "extension": "rigged"}]}]})";
}

class World : public ObjectWorldServices
{
public:
    int GetWorldColumns() override { return 16; }
    int GetWorldRows() override { return 16; }
};

// 16 x 16 tiles; x from 8 on is room 1.
class Grid : public WorldGrid
{
public:
    int GetWidth() const override { return 16; }
    int GetHeight() const override { return 16; }
    // There is no border strip: a tile on the grid's edge is as usable as one in the middle.
    bool OutOfBounds(const CTilePt& t) const override { return OutOfGrid(t); }
    bool OutOfGrid(const CTilePt& t) const override
    {
        // The level is not looked at, so a tile of an upper story passes whenever its x and y lie
        // in 0 to 15.
        return t.GetX() < 0 || t.GetX() >= 16 || t.GetY() < 0 || t.GetY() >= 16;
    }
    // Fine positions count sixteen to a tile: x 127 is still tile 7 and room 0, x 128 is tile 8
    // and room 1. The story makes no difference.
    int ResolveRoomID(const FTilePt& p, int) const override { return p.x / 16 >= 8 ? 1 : 0; }
};

class Services : public ObjectModelServices
{
public:
    float GetFrameTime() override { return frame; }
    float GetSimSpeed() override { return speed; }
    // An option is on by being in the set; there is no value to it.
    bool GetDebugOption(const char* name) override { return options.count(name) != 0; }
    cXObject* GetPieMenuSelectedObject() override { return pie; }
    int GetDrawPass() override { return drawPass; }
    bool IsInSocialModePlayerControlledCameraMode() override { return socialCamera; }
    const std::vector<ECntrMdlLkupNode>& GetCounterModelTable() override { return counters; }
    // Stories count from 1 and are 3 units high: level 1 lies at 0, level 2 at 3.
    float GetStoryHeight(const CTilePt& tile) override { return tile.GetLevel() * 3.0f - 3.0f; }
    int GetAnimTableCount(cXObject*, bool semi) override
    {
        // The object is ignored: all objects of a test share the two tables, and only the semi
        // flag chooses between them.
        return static_cast<int>((semi ? semiTable : ownTable).size());
    }
    unsigned int GetAnimTableEntry(cXObject*, bool semi, int index) override
    {
        // The index is not checked, so it must stay below the count given for the same flag.
        return (semi ? semiTable : ownTable)[static_cast<std::size_t>(index)];
    }

    // Seconds, not milliseconds: a test that sets 0.4 moves the cursor ring on by 400 ms in one
    // draw.
    float frame = 1.0f / 30.0f;
    float speed = 1.0f;
    std::set<std::string> options;
    cXObject* pie = nullptr;
    // 0 is the main view; the ring test uses 1 for the second view's pass.
    int drawPass = 0;
    bool socialCamera = false;
    std::vector<ECntrMdlLkupNode> counters;
    std::vector<unsigned int> ownTable;
    std::vector<unsigned int> semiTable;
};

// A model whose resources are what the test says.
template <typename Base>
class Scripted : public Base
{
public:
    using Base::m_eventCursor;
    using Base::m_pendingEvents;

    // Both sets start empty, so a change to a state with a model waits until the test inserts the
    // ids it needs.
    std::set<unsigned int> loadedModels;
    std::set<unsigned int> loadedAnims;
    std::map<unsigned int, int> durations;
    // The lists are borrowed, not owned. A Notes whose List() is entered here has to outlive its
    // use by the model.
    std::map<unsigned int, EAnimNoteList*> notes;
    unsigned int mainTrack = 0;
    bool mainComplete = false;
    int playMode = -1;

protected:
    const EAnimNoteList* GetAnimNotes(unsigned int anim, int& length) override
    {
        auto found = notes.find(anim);
        // The length is set even when there are no notes, so an animation can have a duration and
        // a null list. Asking count() first keeps operator[] from adding an entry for an unknown
        // id.
        length = durations.count(anim) ? durations[anim] : 0;
        return found == notes.end() ? nullptr : found->second;
    }
    // Id 0 means no animation and has nothing to wait for. Without this a state that names none
    // could not be entered until the test listed 0 as loaded.
    bool IsAnimLoaded(unsigned int anim) override { return anim == 0 || loadedAnims.count(anim) != 0; }
    int GetAnimDurationMs(unsigned int anim) override { return durations.count(anim) ? durations[anim] : 0; }
    // As with animations, 0 is no model: plain's state 20 is entered at once, with both sets
    // empty.
    bool IsModelLoaded(unsigned int model) override { return model == 0 || loadedModels.count(model) != 0; }
    unsigned int GetMainTrackAnimId() override { return mainTrack; }
    bool IsMainTrackComplete() override { return mainComplete; }
    int GetMainTrackPlayMode() override { return playMode; }
};

using Model = Scripted<ITavsObjectModel>;

// Notes built by hand, freed with the list.
class Notes
{
public:
    // Returns the object itself, so that several notes can be chained in one expression.
    Notes& Add(int time, int kind, const char* text)
    {
        auto* note = new EAnimNote();
        note->time = time;
        note->kind = kind;
        note->text = text;
        mList.Add(note);
        return *this;
    }
    ~Notes()
    {
        // The list holds plain pointers made in Add(), and this is where they are freed.
        for (int i = 0; i < mList.GetSize(); ++i)
            delete mList[i];
    }
    EAnimNoteList& List() { return mList; }

private:
    EAnimNoteList mList;
};

class Fixture : public testing::Test
{
protected:
    Fixture()
    {
        // The services go in before registry.Init(), so whatever the registry asks for while it
        // starts already has an answer.
        SetObjectWorldServices(&world);
        SetWorldGrid(&grid);
        SetObjectModelServices(&services);
        SetObjectModule(&registry);
        registry.Init();
        // The sound player is reached through a global and outlives the fixture, so its log is
        // emptied at both ends to keep one test's sounds out of the next.
        GetObjectSoundPlayer().ClearLog();
    }
    ~Fixture() override
    {
        // The registry goes down first, while the world, grid and model services are still set.
        // Only then are the globals cleared, as they point at members that are about to die.
        registry.Destroy();
        SetObjectModule(nullptr);
        SetObjectModelServices(nullptr);
        SetWorldGrid(nullptr);
        SetObjectWorldServices(nullptr);
        GetObjectSoundPlayer().ClearLog();
    }

    cXObject* Add(unsigned int guid)
    {
        cXObject* object = registry.ConstructObject(catalog.Guid(guid), nullptr);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(object, nullptr);
        // An id of 0 is a failure here. The object joins the registry before Initialize() runs on
        // it.
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        return object;
    }
    // On a tile of story `level`, facing `direction`.
    static void Stand(cXObject* object, int x, int y, int direction = 0, int level = 1)
    {
        object->SetData(kFieldDirection, static_cast<short>(direction));
        // Sixteen fine units to a tile and 8 for its middle: tile 3 gives 56.
        object->SetLocation(FTilePt{x * 16 + 8, y * 16 + 8});
        // No holder and slot -1: the object stands on the floor.
        PlacementSpec spec(object->GetLocation(), level, nullptr, -1);
        object->Place(&spec);
        // No ground here to stand on: the floor's height.
        object->SetElevation(0.0f);
    }
    static void Hold(cXObject* holder, cXObject* held)
    {
        // Slot 0 is the one slot that the table and the plate have. The holder's location and
        // level are read now, so place the holder before what it holds.
        PlacementSpec spec(holder->GetLocation(), holder->GetLevel(), holder, 0);
        held->Place(&spec);
    }

    World world;
    Grid grid;
    Services services;
    // Declared before the registry and so destroyed after it: the registry constructs its objects
    // from this catalog's selectors.
    cattest::Catalog catalog{Source()};
    ObjectModule registry;
};

} // namespace objmodeltest
