/*
 * Checks the process-wide command tables through which a name reaches the object that installed
 * it. Screens install and remove names through their own methods, and the tests then execute names
 * on the table's Instance() to see who answers. The tables are shared by the tests, so a name left
 * behind by one would upset the counts and orders another expects. Names shows the list order and
 * Read shows the answer.
 */
#include "ui/core/base/CommandTables.h"

#include "tests/ui/core/base/TestScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using uitest::TestScreen;

// Walks the linked records from the head, so the result is the table's current search order and
// not just its contents.
template <class Table>
std::vector<std::string> Names(const Table& table)
{
    std::vector<std::string> names;
    for (auto* r = table.GetHead(); r; r = r->next)
        names.push_back(r->name);
    return names;
}

// The answer belongs to the caller, so its text is copied before the buffer is given back. A null
// answer becomes "(none)", which keeps a miss apart from an empty answer.
std::string Read(const char* name)
{
    char* answer = GetVariableCommandTable::Instance()->ExecuteCommand(name, name);
    if (!answer)
        return "(none)";
    std::string text = answer;
    TavsVurFreeFunc(answer);
    return text;
}

TEST(CommandTables, TheTwoHundredAndFirstNameIsRefusedUntilOneGoes)
{
    TestScreen screen("Full");
    std::vector<std::string> names;
    // One name more than the table holds: name0 to name199 fill it, and names[200] is the one left
    // over.
    for (int i = 0; i < GetVariableCommandTable::kRecords + 1; ++i)
        names.push_back("name" + std::to_string(i));
    for (int i = 0; i < GetVariableCommandTable::kRecords; ++i)
        ASSERT_TRUE(screen.InstallGetVariableCommand(names[i].c_str())) << i;
    EXPECT_FALSE(screen.InstallGetVariableCommand(names[200].c_str()));
    EXPECT_EQ(Read(names[200].c_str()), "(none)");

    // Removing any one name must free a record for reuse, not only the last one installed.
    EXPECT_TRUE(screen.UnInstallGetVariableCommand("name7"));
    EXPECT_TRUE(screen.InstallGetVariableCommand(names[200].c_str()));
    EXPECT_EQ(Read("name200"), "Full:name200");
    EXPECT_EQ(Read("name7"), "(none)");
}

TEST(CommandTables, EachTableHoldsItsOwnNumberOfRecords)
{
    EXPECT_EQ(GetVariableCommandTable::Instance()->GetCapacity(), 200);
    EXPECT_EQ(SetVariableCommandTable::Instance()->GetCapacity(), 200);
    EXPECT_EQ(GetLocalizableCommandTable::Instance()->GetCapacity(), 300);
}

TEST(CommandTables, ANameInstalledByASecondObjectKeepsTheFirst)
{
    TestScreen first("First");
    TestScreen second("Second");
    EXPECT_TRUE(first.InstallGetVariableCommand("shared"));
    EXPECT_FALSE(second.InstallGetVariableCommand("shared"));
    // Equal text under another pointer is the same name.
    const std::string copy = "shared";
    EXPECT_FALSE(second.InstallGetVariableCommand(copy.c_str()));
    EXPECT_EQ(Read("shared"), "First:shared");
}

TEST(CommandTables, AnExecutedNameMovesToTheFront)
{
    TestScreen screen("Order");
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(screen.InstallGetVariableCommand(name));
    GetVariableCommandTable& table = *GetVariableCommandTable::Instance();
    EXPECT_EQ(Names(table), (std::vector<std::string>{"a", "b", "c"}));
    // New names join at the tail, giving a, b, c. Executing b unlinks it from the middle and puts
    // it at the head, while a and c keep their order.
    EXPECT_EQ(Read("b"), "Order:b");
    EXPECT_EQ(Names(table), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(Read("b"), "Order:b");
    EXPECT_EQ(Names(table), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(Read("c"), "Order:c");
    EXPECT_EQ(Names(table), (std::vector<std::string>{"c", "b", "a"}));
    // A miss changes nothing.
    EXPECT_EQ(Read("d"), "(none)");
    EXPECT_EQ(Names(table), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(CommandTables, UnInstallAllCommandsRemovesOnlyThatObjectsNames)
{
    // On the heap so that it can be destroyed while the other screen still has names installed.
    // The installs alternate, so the removal has to step over records it must keep.
    auto* mine = new TestScreen("Mine");
    TestScreen other("Other");
    mine->InstallSetVariableCommand("m1");
    other.InstallSetVariableCommand("o1");
    mine->InstallSetVariableCommand("m2");
    other.InstallSetVariableCommand("o2");
    delete mine;
    EXPECT_EQ(Names(*SetVariableCommandTable::Instance()), (std::vector<std::string>{"o1", "o2"}));

    uitest::Log().clear();
    SetVariableCommandTable::Instance()->ExecuteCommand("m1", "m1", "1");
    SetVariableCommandTable::Instance()->ExecuteCommand("o2", "o2", "2");
    EXPECT_EQ(uitest::Log(), (std::vector<std::string>{"Other set o2=2"}));
}

TEST(CommandTables, UnInstallFindsTheNameByPointerOrText)
{
    TestScreen screen("Names");
    const char* name = "gone";
    ASSERT_TRUE(screen.InstallGetLocalizableCommand(name));
    // The copy has the same text at another address, so this removal can only match by text. The
    // second removal then fails, because the record is already gone.
    const std::string copy = "gone";
    EXPECT_TRUE(screen.UnInstallGetLocalizableCommand(copy.c_str()));
    EXPECT_FALSE(screen.UnInstallGetLocalizableCommand(name));
    EXPECT_EQ(GetLocalizableCommandTable::Instance()->GetUsedCount(), 0);
}

TEST(CommandTables, AnObjectNotInitialisedOrANullNameInstallsNothing)
{
    struct Bare : UIObjectBase
    {
    } bare;
    EXPECT_FALSE(bare.InstallGetVariableCommand("bare"));
    EXPECT_FALSE(bare.UnInstallGetVariableCommand("bare"));
    TestScreen screen("Null");
    EXPECT_FALSE(screen.InstallGetVariableCommand(nullptr));
    EXPECT_FALSE(screen.InstallSetVariableCommand(nullptr));
    // Counts the whole shared table, so refused installs must not use up a record.
    EXPECT_EQ(GetVariableCommandTable::Instance()->GetUsedCount(), 0);
}

} // namespace
