// The level's order table: copies from the pool and beyond it, the sort,
// how one entry draws, the foreground and house-object lists.
#include "level/instances/EIStaticModel.h"
#include "tests/level/draw/DrawFixture.h"

#include <algorithm>

using namespace leveldraw;

namespace
{

std::vector<int>* gDrawn = nullptr;

void NoteKey(ELevelDrawData&, EOrderTableData* entry)
{
    gDrawn->push_back(entry->sortKey);
}

class OrderTable : public testing::Test
{
protected:
    OrderTable() : mLevel(new ERLevel) { gDrawn = &mDrawn; }
    ~OrderTable() override { gDrawn = nullptr; }

    void SetUp() override { mLevel->GetDrawData().Setup(&mRC, nullptr, EVec3(0.0f, 0.0f, 1.0f)); }

    // The eye is at the origin: the entry's distance is its x.
    void Insert(int tag, unsigned int flags, float distance, unsigned int kind = 0, std::uintptr_t list = 0)
    {
        mPositions.push_back(std::make_unique<EVec3>(distance, 0.0f, 5.0f));
        EOrderTableData entry;
        entry.sortKey = tag;
        entry.flags = flags;
        entry.kind = kind;
        entry.position = mPositions.back().get();
        entry.displayList = reinterpret_cast<void*>(list);
        entry.callback = NoteKey;
        mLevel->InsertInOrderTable(entry);
    }

    Calls mRC;
    LevelPtr mLevel;
    std::vector<int> mDrawn;
    std::vector<std::unique_ptr<EVec3>> mPositions;
};

TEST_F(OrderTable, AnEmptyTableLeavesTheAlphaAlone)
{
    mLevel->DrawOrderTable();
    EXPECT_TRUE(mRC.calls.empty());
}

TEST_F(OrderTable, EndsWithTheAlphaBackAtOne)
{
    for (int n : {1, 3})
    {
        mRC.calls.clear();
        for (int i = 0; i < n; ++i)
            Insert(i, 0x2000, 1.0f);
        mLevel->DrawOrderTable();
        ASSERT_FALSE(mRC.calls.empty());
        EXPECT_EQ(mRC.calls.back(), "SetAlpha 1.000000") << n;
        EXPECT_EQ(mLevel->GetOrderTableCount(), 0);
        EXPECT_EQ(mLevel->GetOrderTableHead(), nullptr);
    }
}

TEST_F(OrderTable, SortsByKindFlagsKeyDistanceAndList)
{
    // Keys are the tags, so a tag also orders by key: higher first.
    Insert(100, 0x0200, 1.0f, EOrderTableData::kKindAlone);
    Insert(1, 0x4000, 5.0f);
    Insert(2, 0x2000, 5.0f);
    Insert(3, 0x2000, 5.0f);
    // Equal flags and key: far first; equal distance: lower list first.
    Insert(7, 0x0400, 2.0f, 0, 0x30);
    Insert(7, 0x0400, 9.0f, 0, 0x20);
    Insert(7, 0x0400, 2.0f, 0, 0x10);
    // Flag bits outside the draw layer are dropped on the way in.
    Insert(8, 0x0400 | 0x1, 1.0f);
    mLevel->DrawOrderTable();
    EXPECT_EQ(mDrawn, (std::vector<int>{8, 7, 7, 7, 3, 2, 1, 100}));
}

TEST_F(OrderTable, EqualFlagsAndKeyDrawFarFirstThenByList)
{
    std::vector<const EOrderTableData*> order;
    Insert(7, 0x0400, 2.0f, 0, 0x30);
    Insert(7, 0x0400, 9.0f, 0, 0x20);
    Insert(7, 0x0400, 2.0f, 0, 0x10);
    std::vector<OrderTableSortReference> index;
    for (const EOrderTableData* e = mLevel->GetOrderTableHead(); e; e = e->next)
        index.push_back({const_cast<EOrderTableData*>(e), e->floatKey, e->cameraDistance});
    std::sort(index.begin(), index.end(),
              [](const auto& a, const auto& b) { return OrderTableSortReferenceCompare(&a, &b) < 0; });
    ASSERT_EQ(index.size(), 3u);
    EXPECT_FLOAT_EQ(index[0].distance, 9.0f);
    EXPECT_EQ(index[1].entry->displayList, reinterpret_cast<void*>(0x10));
    EXPECT_EQ(index[2].entry->displayList, reinterpret_cast<void*>(0x30));
    mLevel->FreeOrderTable();
}

TEST_F(OrderTable, The257thEntryComesFromTheMainHeapAndGoesBack)
{
    for (int i = 0; i < 257; ++i)
        Insert(i, 0x2000, 1.0f);
    int inPool = 0;
    for (const EOrderTableData* e = mLevel->GetOrderTableHead(); e; e = e->next)
        inPool += IsPoolOTD(e) ? 1 : 0;
    EXPECT_EQ(inPool, 256);
    // The head is the last one in: the one beyond the pool.
    EXPECT_FALSE(IsPoolOTD(mLevel->GetOrderTableHead()));
    mLevel->DrawOrderTable();
    EXPECT_EQ(mDrawn.size(), 257u);
    // Everything went back: the next frame has its 256 pool entries again.
    for (int i = 0; i < 256; ++i)
        Insert(i, 0x2000, 1.0f);
    for (const EOrderTableData* e = mLevel->GetOrderTableHead(); e; e = e->next)
        EXPECT_TRUE(IsPoolOTD(e));
    mLevel->FreeOrderTable();
}

TEST_F(OrderTable, AnEntryDrawsWithItsMatrixLightsAndOwnersAlpha)
{
    std::vector<std::string> log;
    Piece owner("owner", log, EBound3());
    owner.SetInstAlpha(0.25f);
    EMat4 matrix;
    ELights lights;
    bool drawingSeen = false;
    static bool* seen = nullptr;
    seen = &drawingSeen;
    EOrderTableData entry;
    entry.modelMatrix = &matrix;
    entry.lights = &lights;
    entry.instance = &owner;
    entry.callback = [](ELevelDrawData&, EOrderTableData*) { *seen = ERLevel::m_drawingOrderTable; };
    mLevel->DrawOrderTableEntry(&entry, &mRC);
    EXPECT_EQ(mRC.calls, (std::vector<std::string>{"Matrix", "Lights", "SetAlpha 0.250000"}));
    EXPECT_TRUE(drawingSeen);
    EXPECT_FALSE(ERLevel::m_drawingOrderTable);

    // Kind bit 4: the callback alone.
    mRC.calls.clear();
    drawingSeen = true;
    entry.kind = EOrderTableData::kKindAlone;
    mLevel->DrawOrderTableEntry(&entry, &mRC);
    EXPECT_TRUE(mRC.calls.empty());
    EXPECT_FALSE(drawingSeen);
}

// What each entry is lit with, as the context last received it: the light
// set an entry carries, or none when it carries none, whatever an earlier
// entry or frame left behind.
class LitCalls : public Calls
{
public:
    void Lights(ELights* lights) override
    {
        Calls::Lights(lights);
        current = lights;
    }
    ELights* current = nullptr;
};

TEST(OrderTableLights, AnEntryWithoutLightsIsDrawnWithNoneAfterAnyEarlierEntryOrFrame)
{
    static ELights own;
    static ELights marker;
    static LitCalls* rc = nullptr;
    static std::vector<ELights*>* seen = nullptr;
    // Draws itself with lights of its own straight on the context, as the
    // selection marker does, and marks the draw data's lights dirty.
    const EOrderTableCallback litItself = [](ELevelDrawData& data, EOrderTableData*) {
        data.GetRC()->Lights(&marker);
        data.DirtyLights();
    };
    const EOrderTableCallback note = [](ELevelDrawData&, EOrderTableData*) { seen->push_back(rc->current); };
    struct Row
    {
        const char* name;
        ELights* before;
        EOrderTableCallback beforeDraws;
        bool newFrame;
    };
    const Row rows[] = {
        {"the frame's first entry after a frame that ended with the marker", nullptr, litItself, true},
        {"after an entry that lit itself", nullptr, litItself, false},
        {"after an entry with lights", &own, note, false},
        {"after an entry without lights", nullptr, note, false},
    };
    for (const Row& row : rows)
    {
        LitCalls calls;
        rc = &calls;
        std::vector<ELights*> drawn;
        seen = &drawn;
        LevelPtr level(new ERLevel);
        level->GetDrawData().Setup(&calls, nullptr, EVec3(0.0f, 0.0f, 1.0f));
        EOrderTableData before;
        before.lights = row.before;
        before.callback = row.beforeDraws;
        level->DrawOrderTableEntry(&before, &calls);
        if (row.newFrame)
            level->GetDrawData().Setup(&calls, nullptr, EVec3(0.0f, 0.0f, 1.0f));
        drawn.clear();
        EOrderTableData unlit;
        unlit.callback = note;
        level->DrawOrderTableEntry(&unlit, &calls);
        EXPECT_EQ(drawn, std::vector<ELights*>{nullptr}) << row.name;
        EXPECT_EQ(level->GetDrawData().GetLastLights(), nullptr) << row.name;
    }
    rc = nullptr;
    seen = nullptr;
}

TEST(OrderTableLights, TheSameLightsAreSentOnceUntilMarkedDirty)
{
    Calls calls;
    ELevelDrawData data;
    data.Setup(&calls, nullptr, EVec3(0.0f, 0.0f, 1.0f));
    ELights lights;
    data.Lights(&lights);
    data.Lights(&lights);
    EXPECT_EQ(calls.Count("Lights"), 1);
    data.DirtyLights();
    data.Lights(&lights);
    EXPECT_EQ(calls.Count("Lights"), 2);
    data.Lights(nullptr);
    data.Lights(nullptr);
    EXPECT_EQ(calls.Count("Lights"), 3);
    EXPECT_EQ(data.GetLastLights(), nullptr);
}

TEST_F(OrderTable, ForegroundListKeepsFlagsAscendingAndHouseObjectsJoinTheFrame)
{
    for (unsigned int flags : {0x0800u, 0x0200u, 0x0800u, 0x0400u})
    {
        EOrderTableData entry;
        entry.flags = flags;
        entry.sortKey = static_cast<int>(flags);
        mLevel->InsertInDOFForegroundObjectList(entry);
    }
    std::vector<unsigned int> flags;
    for (const EOrderTableData* e = mLevel->GetDOFForeground(); e; e = e->next)
        flags.push_back(e->flags);
    EXPECT_EQ(flags, (std::vector<unsigned int>{0x0200, 0x0400, 0x0800, 0x0800}));

    // A house object is the caller's own entry, copied into the frame's
    // table by the draw and the list emptied.
    FrameState frame;
    EOrderTableData house;
    house.sortKey = 42;
    house.callback = NoteKey;
    mLevel->InsertHouseObject(&house);
    EXPECT_EQ(mLevel->GetHouseObjects(), &house);
    mLevel->Draw(&mRC);
    EXPECT_EQ(mDrawn, (std::vector<int>{42}));
    EXPECT_EQ(mLevel->GetHouseObjects(), nullptr);
    mLevel->FreeOrderTable();
}

} // namespace
