// Operands of the instruction set on registered objects: the packed byte,
// the scopes over the object's own stores, the frame, the stack object and
// the simulator's globals, and their writes.
#include "simulation/base/common/SimServices.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace regtest;

// The two halves differ so that the tests can tell them apart: global 32 reads the high half,
// 0x1234, and global 46 the low half, 0x5678.
class Cheats : public SimGameServices
{
public:
    int GetPlayerCheatsValue() override { return static_cast<int>(0x12345678); }
};

// A person as operands see one: person-data cells and an action queue.
class FakePerson : public cXObject
{
public:
    using cXObject::cXObject;
    short* GetPersonDataArray() override { return cells; }
    InteractionQueue* GetActionQueue() override { return &queue; }
    Neighbor* GetNeighbor() override { return record; }
    // Knows one motive and one other commodity. Null stands for a person who lacks the kind: scope
    // 15 then reads 0, while scope 73 raises error 125.
    float* GetCommodityRef(int kind) override
    {
        if (kind == 0x01000003)
            return &hunger;
        if (kind == 0x11000002)
            return &trait;
        return nullptr;
    }
    // Index 2 lives in the person's own cell 5. The -1 for other indexes sends the reader on to
    // the person's record.
    int TranslatePersonDataIndex(int index) override { return index == 2 ? 5 : -1; }
    bool HasTavDescription() override { return described; }
    bool described = false;
    // The halves test rounding away from zero: 42.5 is read as 43 and the trait's -3.5 as -4.
    float hunger = 42.5f;
    float trait = -3.5f;
    short cells[kPersonDataCells] = {};
    Neighbor* record = nullptr;
    InteractionQueue queue;
};

// Person records by person id, each 109 cells.
class Town : public ObjectTownServices
{
public:
    // The address of a row serves as the record handle. GetRecordPersonData finds the row again by
    // comparing addresses, so no Neighbor is ever read through it.
    Neighbor* Record(int n) { return reinterpret_cast<Neighbor*>(&data[n]); }
    short* GetRecordPersonData(Neighbor* record) override
    {
        for (auto& cells : data)
            if (record == reinterpret_cast<Neighbor*>(&cells))
                return cells;
        return nullptr;
    }
    bool SetRecordPersonData(Neighbor* record, int index, short value) override
    {
        short* cells = GetRecordPersonData(record);
        // 108 is the last cell. The refusal of 109 surfaces as error 33 in RecordData.
        if (!cells || index < 0 || index > 108)
            return false;
        cells[index] = value;
        // Counts writes that come through this method, so a test can tell them from writes made
        // straight into a cell.
        ++sets;
        return true;
    }
    // Person id 30 leads to record 1, while record 0 is reached only through a person object that
    // points to it.
    Neighbor* GetRecordByPersonID(short id) override { return id == 30 ? Record(1) : nullptr; }
    // Shifts 0 to 79 up to cells 10 to 89, so index 3 lands in cell 13. Anything else gives -1.
    int TranslateRecordPersonDataIndex(int index) override { return index >= 0 && index < 80 ? index + 10 : -1; }
    ObjSelector* GetRecordSelector(Neighbor* record) override { return record == Record(1) ? kind : nullptr; }
    // Index 1 hands out a cell and can therefore be written. Other indexes give a computed value,
    // id + index, and a null cell.
    short GetNeighborData(short id, int index, short** cell) override
    {
        *cell = index == 1 ? &neighborCell : nullptr;
        return index == 1 ? neighborCell : static_cast<short>(id + index);
    }
    // Does no range check of its own; scope 34 refuses 0 and 36 and lets 35 through.
    short* GetNeighborhoodVarRef(int index) override { return &vars[index]; }
    // Null past the last stat, 24, which scope 46 reads as 0 and not as an error.
    short* GetHouseholdStatRef(Neighbor* record, int index) override
    {
        return record == Record(1) && index >= 0 && index < 25 ? &stats[index] : nullptr;
    }
    short neighborCell = 11;
    short vars[36] = {};
    short stats[25] = {};
    ObjSelector* kind = nullptr;
    short data[2][109] = {};
    int sets = 0;
};

class Rooms : public World
{
public:
    // Only room 7 is known. The fractions show that values are cut off and not rounded: 0.456 is
    // read as 45 and -3.7 as -3.
    bool GetRoomInfo(cXObject*, int room, RoomInfo& info) override
    {
        if (room != 7)
            return false;
        info.ambientLight = 0.456f;
        info.tiles = 9;
        info.environmentScore = -3.7f;
        return true;
    }
};

class Careers : public SimCareerServices
{
public:
    bool HasCareer(int career) override { return career == 4; }
    // Builds the answer from its arguments so that a swapped one shows: career 4, level 2, query 5
    // gives 425.
    bool GetBehCareerData(int career, int level, int query, short* out) override
    {
        if (query > 9)
            return false;
        *out = static_cast<short>(career * 100 + level * 10 + query);
        return true;
    }
    bool GetCareerConstant(int index, short* out) override
    {
        // Only constant 2 exists. Scope 71 reads 0 for the others, unlike the career and skill
        // scopes, which raise an error.
        if (index != 2)
            return false;
        *out = 77;
        return true;
    }
    bool GetSkillData(SimObject*, int skill, int query, short* out) override
    {
        if (query > 3)
            return false;
        *out = static_cast<short>(skill * 10 + query);
        return true;
    }
};

// The motive operands here name motive n as number n.
struct MotiveNumbers : ObjectDataServices
{
    // Motives 1 to 15 map to the kinds after kFirstMotiveKind; 0 means there is no such motive.
    int GetCommodityKindFromOldIndex(int index) override
    {
        return index > 0 && index < 16 ? kFirstMotiveKind + index : 0;
    }
};

class Operands : public Registry
{
protected:
    Operands()
    {
        SetObjectDataServices(&kinds);
        me = Add(kVase);
        other = Add(kLamp);
        me->TreeTav::Initialize(4, me->GetTemps());
        // Taken after Initialize, which sets up the stack. With two parameters and three locals,
        // the first indexes out of range are parameter 2 and local 3.
        frame = me->GetStack().GetNewFrame();
        frame->stackObject = other->GetID();
        frame->SetNbParams(2);
        frame->SetNbLocals(3);
        frame->params[1] = 44;
        frame->locals[2] = 55;
        SimServices services;
        services.game = &cheats;
        SetSimServices(services);
    }
    ~Operands() override
    {
        SetSimServices(SimServices{});
        SetObjectDataServices(nullptr);
        // A raised error leaves this global set, as ReadsByScope checks, so it is lowered for the
        // tests that follow.
        g_bTreeAssert = false;
    }
    MotiveNumbers kinds;
    // The value read, or the error raised (as a negative code).
    int Read(short scope, short index)
    {
        // Without this, the code of an earlier failure could be returned for this read.
        me->ClearError();
        short value = 0x7777;
        if (me->InterpValue(scope, index, nullptr, nullptr, &value, nullptr) == TreeTav::kPrimTrue)
            return value;
        EXPECT_EQ(value, 0x7777) << "a failed read stores nothing";
        // A negative result may be a value or a code. In ReadsByScope, scope 11 reads the -9 held
        // in temp 6, while scope 81 gives -9 for error 9.
        return -me->GetError();
    }
    // Works in two steps: the first call only fetches the cell's address, the second writes
    // through it. The code returned may come from either one, and 1 means the write was taken.
    int Write(short scope, short index, short value)
    {
        me->ClearError();
        const short* ref = nullptr;
        if (me->InterpValue(scope, index, &ref, nullptr, nullptr, nullptr) != TreeTav::kPrimTrue)
            return -me->GetError();
        return me->InterpWriteValue(scope, index, &ref, value) == TreeTav::kPrimTrue ? 1 : -me->GetError();
    }

    Cheats cheats;
    cSimulator simulator;
    cXObject* me = nullptr;
    cXObject* other = nullptr;
    StackElem* frame = nullptr;
};

TEST(OperandByte, PacksTheCommonOperands)
{
    // Bytes 2 to 9 are temps 0 to 7, 10 to 17 locals, 18 to 25 parameters. From 26 on the byte is
    // a literal less 126, so 26 is -100 and 255 is 129.
    const struct
    {
        unsigned char packed;
        short scope, index;
    } cases[] = {{0, 3, 11}, {1, 10, 0}, {2, 8, 0},     {9, 8, 7},   {10, 25, 0},  {17, 25, 7},
                 {18, 9, 0}, {25, 9, 7}, {26, 7, -100}, {126, 7, 0}, {255, 7, 129}};
    for (const auto& c : cases)
    {
        short scope = -1;
        short index = -1;
        cXObject::GetShortComboValue(c.packed, &scope, &index);
        EXPECT_EQ(scope, c.scope) << int{c.packed};
        EXPECT_EQ(index, c.index) << int{c.packed};
    }
}

TEST(OperandByte, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(fround(2.5f), 3);
    EXPECT_EQ(fround(2.49f), 2);
    // Adding a half and rounding down would give -2 here, so the sign has to be taken into
    // account.
    EXPECT_EQ(fround(-2.5f), -3);
    EXPECT_EQ(fround(-0.4f), 0);
}

TEST_F(Operands, ReadsByScope)
{
    me->SetTemp(0, 0x01FB);
    // Scope 11 goes through a temp to another temp: index 3 finds 6, and temp 6 holds -9. Index 6
    // finds that -9, which names no temp, hence error 2.
    me->SetTemp(3, 6);
    me->SetTemp(6, -9);
    me->SetAttr(2, 31);
    me->SetStaticAttr(1, 32);
    other->SetTemp(4, 33);
    other->GetObjectArray() = {5, 6, 7};
    // Many rows pair the last good index with the first bad one: parameter 1 reads 44 and
    // parameter 2 is error 8. The literal rows span the whole range of a short.
    const struct
    {
        short scope, index;
        int expected;
    } cases[] = {
        {0, 2, 31},          {0, 3, -6},        {0, -1, -6},  {64, 1, 32},  {64, 2, -6},
        {7, -32768, -32768}, {7, 32767, 32767}, {8, 3, 6},    {8, 8, -2},   {8, -1, -2},
        {9, 1, 44},          {9, 2, -8},        {25, 2, 55},  {25, 3, -8},  {10, 0, other->GetID()},
        {10, 1, -15},        {11, 3, -9},       {11, 6, -2},  {13, 4, 33},  {27, 3, -50},
        {21, 98, -35},       {21, -1, -35},     {39, 5, 0},   {40, 5, 0},   {41, 5, 0},
        {67, 0, 0},          {68, 0, 1},        {79, 0, 1},   {79, 13, 14}, {79, 14, 0},
        {79, -1, 0},         {81, 0, -9},       {-1, 0, -9},  {22, 1, -6},  {22, 2, -8},
        {80, 1, -6},         {20, 0, -27},      {20, 9, -27}, {16, 0, 0},   {16, 2, -27},
        {3, 74, -7},         {6, 48, -63},      {6, -1, -63}, {6, 5, 0},    {12, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.scope, c.index), c.expected) << c.scope << " " << c.index;
    // Scope 27 takes its array index from a temp. The 6 held before lies past the three entries
    // and gave error 50; 1 picks the second entry, 6.
    me->SetTemp(3, 1);
    EXPECT_EQ(Read(27, 3), 6);
    EXPECT_TRUE(g_bTreeAssert);
}

TEST_F(Operands, AParameterHeldIndexMustNotBeNegative)
{
    // For scopes 22 and 80 the operand picks a parameter and that parameter's value picks the
    // attribute. A bad value is error 6, whereas a parameter that does not exist is error 8.
    frame->params[0] = -1;
    EXPECT_EQ(Read(22, 0), -6);
    EXPECT_EQ(Read(80, 0), -6);
    frame->params[0] = 0;
    EXPECT_EQ(Read(80, 0), -6); // the lamp has no semi-attributes
}

TEST_F(Operands, StackObjectScopesNeedALiveStackObject)
{
    // No object has this id. Parameter 1 still holds 44, a bad attribute index, yet scopes 22 and
    // 80 report the missing object, so that is checked first.
    frame->stackObject = 999;
    const struct
    {
        short scope, index;
        int expected;
    } cases[] = {{1, 0, -10},  {4, 0, -21},  {5, 0, -10},  {13, 0, -10}, {16, 0, -21}, {21, 0, -10},
                 {22, 1, -10}, {27, 0, -10}, {35, 1, -10}, {37, 0, -10}, {65, 0, -10}, {80, 1, -10}};
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.scope, c.index), c.expected) << c.scope;
    // Writing the stack object's data tells a missing object apart.
    EXPECT_EQ(me->InterpWriteValue(4, 0, nullptr, 1), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 10);
}

TEST_F(Operands, KindScopes)
{
    cXObject* ticker = Add(kTicker);
    frame->stackObject = ticker->GetID();
    EXPECT_EQ(Read(35, 1), 1);
    EXPECT_EQ(Read(35, 2), 0);
    // Scope 21 reads the stack object's definition, so it is compared with the ticker's own field.
    EXPECT_EQ(Read(21, 0), ticker->GetDefField(0));
    // Only kinds with type attributes have them.
    EXPECT_EQ(Read(36, 0), -64);
    EXPECT_EQ(Read(37, 0), -64);
}

TEST_F(Operands, RawPersonDataStopsShortOfTheLastCellButDirectly)
{
    auto* person = new FakePerson(Kind(kVisitor));
    ASSERT_NE(registry.AddObject(person, 0), 0);
    person->Initialize();
    // Cell 35 is the last that the stack person's scopes reach, and 36 only opens to the person's
    // own direct scope, 48. Temps 1 and 2 hold these indexes for the indirect scopes 49 and 51.
    person->cells[35] = 350;
    person->cells[36] = 360;
    frame->stackObject = person->GetID();
    me->SetTemp(1, 35);
    me->SetTemp(2, 36);
    // I am no person: my own scopes refuse; the stack person's answer.
    EXPECT_EQ(Read(48, 36), -28);
    EXPECT_EQ(Read(50, 35), 350);
    EXPECT_EQ(Read(50, 36), -33);
    EXPECT_EQ(Read(51, 1), 350);
    EXPECT_EQ(Read(51, 2), -33);
    EXPECT_EQ(Read(51, 9), -2);
    frame->stackObject = other->GetID();
    EXPECT_EQ(Read(50, 0), -28);
    frame->stackObject = 999;
    EXPECT_EQ(Read(50, 0), -21);
    // The stack object is still missing, but the index is checked first, so the answer is 33 and
    // not 21.
    EXPECT_EQ(Read(50, 40), -33);

    // The person's own view.
    person->TreeTav::Initialize(4, person->GetTemps());
    person->SetTemp(1, 35);
    person->SetTemp(2, 36);
    // The same as Read, but evaluated on the person, whose own scopes refuse any object that is
    // not one.
    auto read = [&](short scope, short index) {
        person->ClearError();
        short value = 0;
        return person->InterpValue(scope, index, nullptr, nullptr, &value, nullptr) == TreeTav::kPrimTrue
                   ? value
                   : -person->GetError();
    };
    EXPECT_EQ(read(48, 36), 360);
    EXPECT_EQ(read(48, 37), -33);
    EXPECT_EQ(read(48, -1), -33);
    EXPECT_EQ(read(49, 1), 350);
    EXPECT_EQ(read(49, 2), -33);
    const short* ref = nullptr;
    ASSERT_EQ(person->InterpValue(48, 36, &ref, nullptr, nullptr, nullptr), TreeTav::kPrimTrue);
    EXPECT_EQ(person->InterpWriteValue(48, 36, &ref, 7), TreeTav::kPrimTrue);
    EXPECT_EQ(person->cells[36], 7);
}

TEST_F(Operands, RecordData)
{
    Town town;
    SetObjectTownServices(&town);
    // Clears the service even when an ASSERT leaves the test early. It is declared after town, so
    // it is destroyed first and the pointer does not outlive town.
    struct Restore
    {
        ~Restore() { SetObjectTownServices(nullptr); }
    } restore;
    auto* person = new FakePerson(Kind(kVisitor));
    ASSERT_NE(registry.AddObject(person, 0), 0);
    person->Initialize();
    person->record = town.Record(0);
    town.data[0][108] = 1080;
    town.data[0][5] = 50;
    town.data[1][7] = 70;
    frame->stackObject = person->GetID();
    me->SetTemp(1, 108);
    me->SetTemp(2, 109);
    me->SetTemp(3, 7);
    const struct
    {
        short scope, index;
        int expected;
    } cases[] = {{52, 5, -28}, {53, 1, -28}, {54, 108, 1080}, {54, 109, -33}, {55, 1, 1080}, {55, 2, -33},
                 {55, 8, -2},  {56, 7, -56}, {60, 108, 1080}, {61, 1, 1080},  {58, 0, -28}};
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.scope, c.index), c.expected) << c.scope << " " << c.index;
    // Scopes 56, 57 and 62 take the stack object's number as a person id, so 30 reaches record 1
    // though no such object exists. Scope 54 wants a live object and reports 21.
    frame->stackObject = 30;
    EXPECT_EQ(Read(56, 7), 70);
    EXPECT_EQ(Read(57, 3), 70);
    EXPECT_EQ(Read(62, 7), 70);
    EXPECT_EQ(Read(56, -1), -33);
    EXPECT_EQ(Read(54, 0), -21);
    EXPECT_EQ(Write(56, 7, 71), 1);
    EXPECT_EQ(town.data[1][7], 71);
    frame->stackObject = other->GetID();
    EXPECT_EQ(Read(54, 0), -28);

    // The person's own record is written through the town.
    person->TreeTav::Initialize(4, person->GetTemps());
    const short* ref = nullptr;
    ASSERT_EQ(person->InterpValue(52, 5, &ref, nullptr, nullptr, nullptr), TreeTav::kPrimTrue);
    EXPECT_EQ(person->InterpWriteValue(52, 5, &ref, 55), TreeTav::kPrimTrue);
    EXPECT_EQ(town.data[0][5], 55);
    EXPECT_EQ(town.sets, 1);
    // The index is passed again on the write, and the town refuses 109 although ref still points
    // to cell 5.
    EXPECT_EQ(person->InterpWriteValue(52, 109, &ref, 1), TreeTav::kPrimError);
    EXPECT_EQ(person->GetError(), 33);
    ASSERT_EQ(person->InterpValue(58, 5, &ref, nullptr, nullptr, nullptr), TreeTav::kPrimTrue);
    EXPECT_EQ(person->InterpWriteValue(58, 5, &ref, 56), TreeTav::kPrimTrue);
    EXPECT_EQ(town.data[0][5], 56);
    // Still one: scope 58 wrote straight into the cell, while scope 52 went through
    // SetRecordPersonData.
    EXPECT_EQ(town.sets, 1);
}

TEST_F(Operands, MotivesAndCommodities)
{
    auto* person = new FakePerson(Kind(kVisitor));
    ASSERT_NE(registry.AddObject(person, 0), 0);
    person->Initialize();
    frame->stackObject = person->GetID();
    // Scope 17 takes the motive number from a temp: temp 4 leads to motive 3, read as 43, and temp
    // 5 to motive 9, which the person lacks.
    me->SetTemp(4, 3);
    me->SetTemp(5, 9);
    const struct
    {
        short scope, index;
        int expected;
    } cases[] = {{14, 3, -28}, {15, 3, 43},  {15, 9, 0},  {15, 0, 0},    {17, 4, 43}, {17, 5, 0},    {17, 0, -26},
                 {17, 9, -2},  {72, 3, -28}, {73, 3, 43}, {73, 4, -125}, {75, 2, -4}, {77, 1, -125}, {73, -1, -26}};
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.scope, c.index), c.expected) << c.scope << " " << c.index;
    float* floatRef = nullptr;
    // Asks for the float's address only, which must be the person's own value and not a rounded
    // copy.
    ASSERT_EQ(me->InterpValue(15, 3, nullptr, &floatRef, nullptr, nullptr), TreeTav::kPrimTrue);
    EXPECT_EQ(floatRef, &person->hunger);
    // Motives take no write but through their float.
    EXPECT_EQ(Write(15, 3, 1), -9);
    frame->stackObject = other->GetID();
    EXPECT_EQ(Read(15, 3), -28);
    frame->stackObject = 999;
    EXPECT_EQ(Read(15, 3), -21);
    // The person's own motives.
    person->TreeTav::Initialize(4, person->GetTemps());
    short value = 0;
    EXPECT_EQ(person->InterpValue(14, 3, nullptr, nullptr, &value, nullptr), TreeTav::kPrimTrue);
    EXPECT_EQ(value, 43);
}

TEST_F(Operands, TranslatedPersonData)
{
    Town town;
    town.kind = Kind(kVisitor);
    SetObjectTownServices(&town);
    struct Restore
    {
        ~Restore() { SetObjectTownServices(nullptr); }
    } restore;
    auto* person = new FakePerson(Kind(kVisitor));
    ASSERT_NE(registry.AddObject(person, 0), 0);
    person->Initialize();
    person->record = town.Record(0);
    // Index 2 is translated by the person to cell 5 and reads 55. Index 3 is not, so the record
    // translates it to 3 + 10 = 13 and reads 130. Index 90 is refused by both and gives error 33.
    person->cells[5] = 55;
    town.data[0][13] = 130;
    town.data[1][14] = 140;
    frame->stackObject = person->GetID();
    me->SetTemp(1, 2);
    me->SetTemp(2, 3);
    me->SetTemp(3, 90);
    const struct
    {
        short scope, index;
        int expected;
    } cases[] = {{18, 2, -28}, {30, 1, -28}, {19, 2, 55},  {19, 3, 130}, {19, 90, -33}, {19, -1, -33},
                 {31, 1, 55},  {31, 2, 130}, {31, 3, -33}, {31, 9, -2},  {32, 4, -56},  {38, 0, -56}};
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.scope, c.index), c.expected) << c.scope << " " << c.index;
    // The write follows the same translation and ends in cell 13 of the record. Scope 32, which
    // goes by person id, is refused with error 9 at the end.
    EXPECT_EQ(Write(19, 3, 131), 1);
    EXPECT_EQ(town.data[0][13], 131);
    frame->stackObject = other->GetID();
    EXPECT_EQ(Read(19, 2), -28);
    frame->stackObject = 999;
    EXPECT_EQ(Read(19, 2), -21);
    frame->stackObject = 30;
    EXPECT_EQ(Read(32, 4), 140);
    EXPECT_EQ(Read(32, 80), -33);
    // The fields come from the kind that the town gives for record 1, with no object needed; 98
    // lies past the last field.
    EXPECT_EQ(Read(38, 0), town.kind->GetDefinition().Field(0));
    EXPECT_EQ(Read(38, 98), -35);
    EXPECT_EQ(Write(32, 4, 1), -9);
}

TEST_F(Operands, NeighbourhoodAndHousehold)
{
    Town town;
    SetObjectTownServices(&town);
    struct Restore
    {
        ~Restore() { SetObjectTownServices(nullptr); }
    } restore;
    // Variables run from 1 to 35 for scope 34, so 0 and 36 are both error 60 although the array
    // has a cell 0.
    town.vars[35] = 350;
    town.stats[24] = 240;
    EXPECT_EQ(Read(24, 1), 11);
    EXPECT_EQ(Read(24, 5), other->GetID() + 5);
    EXPECT_EQ(Write(24, 1, 12), 1);
    EXPECT_EQ(town.neighborCell, 12);
    EXPECT_EQ(Read(34, 35), 350);
    EXPECT_EQ(Read(34, 0), -60);
    EXPECT_EQ(Read(34, 36), -60);
    EXPECT_EQ(Write(34, 1, 5), 1);
    EXPECT_EQ(town.vars[1], 5);
    // The stack object's number is taken as a person id, and the lamp's has no record; 30 below
    // has one.
    EXPECT_EQ(Read(46, 24), -56);
    frame->stackObject = 30;
    EXPECT_EQ(Read(46, 24), 240);
    EXPECT_EQ(Read(46, 25), 0);
    EXPECT_EQ(Write(46, 0, 3), 1);
    EXPECT_EQ(town.stats[0], 3);

    auto* person = new FakePerson(Kind(kVisitor));
    ASSERT_NE(registry.AddObject(person, 0), 0);
    person->Initialize();
    frame->stackObject = person->GetID();
    EXPECT_EQ(Read(43, 0), -28);
    // This flag alone turns the refusal above into a value.
    person->described = true;
    EXPECT_EQ(Read(43, 0), 9);
    EXPECT_EQ(Read(44, 0), 0);
    frame->stackObject = other->GetID();
    EXPECT_EQ(Read(44, 0), -28);
    frame->stackObject = 999;
    EXPECT_EQ(Read(44, 0), -21);
}

TEST_F(Operands, CareersAndSkills)
{
    Careers careers;
    SimServices services;
    // The new set replaces the one from the constructor, so the cheats have to be named again.
    services.game = &cheats;
    services.career = &careers;
    SetSimServices(services);
    // Scope 33 takes the career from temp 0 and the level from temp 1, and its index is the query.
    me->SetTemp(0, 4);
    me->SetTemp(1, 2);
    EXPECT_EQ(Read(33, 5), 425);
    EXPECT_EQ(Read(33, 10), -58);
    EXPECT_EQ(Read(71, 2), 77);
    EXPECT_EQ(Read(71, 3), 0);
    me->SetTemp(0, 5);
    EXPECT_EQ(Read(33, 5), -57);
    auto* person = new FakePerson(Kind(kVisitor));
    ASSERT_NE(registry.AddObject(person, 0), 0);
    person->Initialize();
    frame->stackObject = person->GetID();
    // For scopes 69 and 70 temp 0 names the skill: skill 13, query 1 gives 131.
    me->SetTemp(0, 13);
    EXPECT_EQ(Read(69, 1), -28);
    EXPECT_EQ(Read(70, 1), 131);
    EXPECT_EQ(Read(70, 4), -117);
    // The fake service would answer for 14 as well, so error 115 is raised before it is asked.
    me->SetTemp(0, 14);
    EXPECT_EQ(Read(70, 1), -115);
    me->SetTemp(0, 1);
    frame->stackObject = 999;
    EXPECT_EQ(Read(70, 1), -21);
}

TEST_F(Operands, TheStackPersonsQueuedInteractions)
{
    auto* person = new FakePerson(Kind(kVisitor));
    ASSERT_NE(registry.AddObject(person, 0), 0);
    person->Initialize();
    frame->stackObject = person->GetID();
    // Query 0 gives the id of the interaction's object and query 1 its number, 6.
    ASSERT_TRUE(person->queue.Enqueue(Interaction(person, other, 6, 0)));
    EXPECT_EQ(Read(47, 0), other->GetID());
    EXPECT_EQ(Read(47, 1), 6);
    EXPECT_EQ(Read(47, 2), -1);
    EXPECT_EQ(Read(47, 3), -1);
    // Shows that the -1 of query 3 was a value, since Read would also return -1 for an error
    // numbered 1.
    EXPECT_EQ(me->GetError(), 0);
    // Read cannot be used for query 4: it expects a failed read to store nothing, and this one
    // stores -1 before it fails.
    short value = 0;
    EXPECT_EQ(me->InterpValue(47, 4, nullptr, nullptr, &value, nullptr), TreeTav::kPrimError);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(me->GetError(), 7);
    frame->stackObject = other->GetID();
    EXPECT_EQ(Read(47, 0), -28);
}

TEST_F(Operands, RoomQueries)
{
    Rooms rooms;
    SetObjectWorldServices(&rooms);
    // Puts the fixture's world back, not null, because the objects of the fixture go on using it
    // after rooms is gone.
    struct Restore
    {
        World* world;
        ~Restore() { SetObjectWorldServices(world); }
    } restore{&world};
    // Only the low byte of temp 0 names the room, so 0x0107 answers as room 7. Room 0 and 0x01FB
    // are unknown to Rooms but are answered without it. An unknown room is error 40, a bad query
    // error 41.
    const struct
    {
        short temp0;
        short index;
        int expected;
    } cases[] = {{0x01FB, 1, 1}, {0x01FB, 0, 0}, {0x01FB, 4, 0}, {0, 1, 1},   {0, 2, 0},
                 {0, 5, -41},    {7, 0, 45},     {7, 1, 0},      {7, 2, 1},   {7, 3, 4},
                 {7, 4, -3},     {7, 5, -41},    {0x0107, 2, 1}, {8, 1, -40}, {8, 2, -40}};
    for (const auto& c : cases)
    {
        me->SetTemp(0, c.temp0);
        EXPECT_EQ(Read(23, c.index), c.expected) << c.temp0 << " " << c.index;
    }
    me->SetTemp(0, 7);
    EXPECT_EQ(Write(23, 2, 1), -9);
}

TEST(OperandTables, BooksIngredientsAndInventoryTokens)
{
    // Values are picked to show how they are cut to 16 bits. 65537 is 0x10001 and reads as 1;
    // 131075 is 2 * 65536 + 3 and is read as the halves 3 and 2.
    const char* tables = R"({"tables": [
        {"name": "BooksData", "rowSize": 20, "fields": [{"name": "id", "type": "i32"}, {"name": "kind", "type": "u8", "offset": 4}],
         "rows": [{"name": "a", "id": 1, "kind": 7}, {"name": "b", "id": 2, "kind": 200}]},
        {"name": "Ingredient", "rowSize": 36, "fields": [{"name": "token", "type": "i16", "offset": 0},
            {"name": "cost", "type": "i16", "offset": 2}, {"name": "x", "type": "i32", "offset": 16},
            {"name": "y", "type": "i32", "offset": 20}, {"name": "z", "type": "i32", "offset": 24}],
         "rows": [{"name": "egg", "token": 12, "cost": -4, "x": 65537, "y": 2, "z": -1}]},
        {"name": "InventoryTokens", "rowSize": 24, "fields": [{"name": "guid", "type": "u32", "offset": 0},
            {"name": "value", "type": "u32", "offset": 4}, {"name": "token", "type": "u16", "offset": 12},
            {"name": "count", "type": "i16", "offset": 14}],
         "rows": [{"name": "gem", "guid": 305419896, "value": 131075, "token": 40, "count": 9}]}]})";
    cattest::Catalog catalog(cattest::Database(""), true, tables);
    class Bare : public cXObject
    {
    public:
        // The scopes read here need the tables and temp 0 but nothing of the object's kind, so a
        // null kind will do.
        Bare() : cXObject(nullptr) {}
        ~Bare() override { mReleased = true; }
    } me;
    me.TreeTav::Initialize(4, me.GetTemps());
    auto read = [&](short scope, short index) {
        me.ClearError();
        short value = 0;
        return me.InterpValue(scope, index, nullptr, nullptr, &value, nullptr) == TreeTav::kPrimTrue ? value
                                                                                                     : -me.GetError();
    };
    EXPECT_EQ(read(78, 0), 7);
    // The kind is an unsigned byte; taken as signed, 200 would read as -56.
    EXPECT_EQ(read(78, 1), 200);
    EXPECT_EQ(read(78, 2), -9);
    EXPECT_EQ(read(78, -1), -9);
    me.SetTemp(0, 12);
    const int ingredient[] = {-4, 1, 2, -1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(read(42, static_cast<short>(i)), ingredient[i]) << i;
    me.SetTemp(0, 40);
    // The 32-bit columns come low half first: 3 then 2 for the value, 0x5678 then 0x1234 for the
    // GUID.
    const int token[] = {0, 9, 3, 2, 0x5678, 0x1234, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(read(66, static_cast<short>(i)), token[i]) << i;
    // Temp 0 still holds 40, which is an inventory token but not an ingredient's, hence error 94.
    EXPECT_EQ(read(42, 0), -94);
    me.SetTemp(0, 0);
    EXPECT_EQ(read(66, 1), -94);
    // This test has no fixture to lower the flag that the failed reads set.
    g_bTreeAssert = false;
}

TEST_F(Operands, GlobalsAndTheCheatWord)
{
    simulator.SetGlobal(5, 21);
    EXPECT_EQ(Read(6, 5), 21);
    EXPECT_EQ(Read(6, 46), 0x5678);
    EXPECT_EQ(Read(6, 32), 0x1234);
    EXPECT_EQ(Write(6, 5, 22), 1);
    EXPECT_EQ(simulator.GetGlobal(5), 22);
    // The cheat word's halves take a write and keep their value.
    EXPECT_EQ(Write(6, 46, 1), 1);
    EXPECT_EQ(Read(6, 46), 0x5678);
    // Control goes only to a person, through the game's selection.
    cXObject* person = Add(kVisitor);
    EXPECT_EQ(Write(6, 3, person->GetID()), 1);
    EXPECT_EQ(world.selected, person);
    EXPECT_EQ(Write(6, 3, other->GetID()), -28);
    // An id without an object is error 51, while an object that is no person is error 28.
    EXPECT_EQ(Write(6, 3, 999), -51);
    EXPECT_EQ(world.selected, person) << "a refused write switches nobody";
    world.selected = nullptr;
}

TEST_F(Operands, ReadingTheCountdownWakesTheObject)
{
    // Reading the countdown has a side effect: the object's idle status drops from 5 to 0 or less.
    // This holds for my own data and for the stack object's.
    registry.SetIdleStatus(me->GetID(), 5);
    me->SetData(kFieldCountdown, 4);
    EXPECT_EQ(Read(3, kFieldCountdown), 4);
    EXPECT_LE(registry.GetIdleStatus(me->GetID()), 0);
    registry.SetIdleStatus(other->GetID(), 5);
    EXPECT_EQ(Read(4, kFieldCountdown), 0);
    EXPECT_LE(registry.GetIdleStatus(other->GetID()), 0);
}

TEST_F(Operands, WritesGoThroughTheCellRead)
{
    const struct
    {
        short scope, index;
    } cells[] = {{0, 1}, {8, 2}, {9, 0}, {25, 1}, {64, 0}, {13, 7}, {3, 7}, {4, 7}};
    for (const auto& c : cells)
    {
        EXPECT_EQ(Write(c.scope, c.index, 123), 1) << c.scope;
        EXPECT_EQ(Read(c.scope, c.index), 123) << c.scope;
    }
    // Scope 4 must reach the stack object's data and not mine, which scope 3 wrote just before
    // with the same number.
    EXPECT_EQ(other->GetData(7), 123);
    // The stack-object id is a cell of the frame.
    EXPECT_EQ(Write(10, 0, me->GetID()), 1);
    EXPECT_EQ(frame->stackObject, me->GetID());
    for (short readOnly : {7, 21, 35, 39, 67, 68, 79})
        EXPECT_EQ(Write(readOnly, 0, 1), -9) << readOnly;
    // Outside a check tree the advertisement cells do not keep a write.
    EXPECT_EQ(Write(12, 0, 9), 1);
    EXPECT_EQ(Read(12, 0), 0);
}

TEST_F(Operands, PackedOperandsReadAndWrite)
{
    EXPECT_EQ(me->GetValueFromShortOwnerCombo(1), other->GetID());
    EXPECT_EQ(me->GetValueFromShortOwnerCombo(0), me->GetID());
    EXPECT_EQ(me->GetValueFromShortOwnerCombo(26), -100);
    EXPECT_EQ(me->GetValueFromShortOwnerCombo(255), 129);
    // Byte 4 is temp 4 - 2 = 2, and byte 12 below is local 12 - 10 = 2.
    me->SetValueInShortOwnerCombo(4, 77);
    EXPECT_EQ(me->GetTemp(2), 77);
    me->SetValueInShortOwnerCombo(12, 78);
    EXPECT_EQ(frame->locals[2], 78);
    // A failed read gives 0 and writes nothing.
    EXPECT_EQ(me->GetValueFromShortOwnerCombo(13), 0);
    EXPECT_EQ(me->GetError(), 8);
    me->SetValueInShortOwnerCombo(13, 5);
    EXPECT_EQ(frame->locals[2], 78);
    // A literal takes no write.
    me->SetValueInShortOwnerCombo(200, 5);
    EXPECT_EQ(me->GetError(), 9);
}

} // namespace
