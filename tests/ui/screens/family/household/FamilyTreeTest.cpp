/*
 * Drives FamilyTree through short tables of edits and compares the links each named tav ends up
 * with. Apply plays a step on the fixture's seven nodes, selecting the acting node first, and
 * Links turns a node's father, mother, partner, sibling group and children into one line of ids to
 * hold against the expected text. The steps of a case share one tree, so their order matters; each
 * case starts from nodes without links. A separate test at the end covers FamilyList by itself.
 */
#include "ui/screens/family/household/FamilyTree.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace UI;

namespace
{

// Seven tavs: a father, a mother, two young children, a teen and two more
// grown-ups to be former partners or other parents.
enum : unsigned int
{
    // The values serve as index into the fixture's nodes and as node id, so the digits in the
    // expected links read back through this list: 5 is kExWife and 6 is kExHusband. Moving an
    // entry changes the expected texts and the species table.
    kDad,
    kMum,
    kBoy,
    kGirl,
    kTeen,
    kExWife,
    kExHusband,
    kNumNodes,
};

enum class Op
{
    AddParent,
    AddChild,
    AddPartner,
    AddSibling,
    RemoveParent,
    RemoveChild,
    RemovePartner,
    RemoveSibling,
};

// Both numbers are indices of nodes: {Op::AddParent, kBoy, kDad} selects the boy and gives him the
// father.
struct Step
{
    Op op;
    unsigned int current;
    unsigned int other;
    // What the tree must answer for the edit; a row writes false where the edit has to be refused.
    bool done = true;
};

struct Expect
{
    unsigned int node;
    // "f=father m=mother p=partner s=[group] c=[children]", "-" for none.
    const char* links;
};

struct TreeCase
{
    const char* name;
    std::vector<Step> steps;
    std::vector<Expect> expect;
};

// GoogleTest finds this by argument lookup and prints the case's name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const TreeCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Id(const FamilyNode* node)
{
    return node ? std::to_string(node->id) : "-";
}

// A missing list gives "-" while an empty one would give "[]", so the two stay distinct in a
// comparison. The order of the list shows too: [6,1] does not match [1,6].
std::string Ids(const FamilyList* list)
{
    if (!list)
        return "-";
    std::string out = "[";
    // A size above 1 means an id already follows the bracket, so the comma comes before the second
    // id and later ones.
    for (auto it = list->Begin(); it != list->End(); ++it)
        out += (out.size() > 1 ? "," : "") + Id(*it);
    return out + "]";
}

std::string Links(const FamilyNode& node)
{
    return "f=" + Id(node.father) + " m=" + Id(node.mother) + " p=" + Id(node.partner) + " s=" + Ids(node.siblings) +
           " c=" + Ids(node.children);
}

bool Apply(FamilyTree& tree, FamilyNode* nodes, const Step& step)
{
    // The edits take just the other tav and work on the tree's current node, so it is set anew
    // before every step.
    tree.SetCurrentNode(&nodes[step.current]);
    FamilyNode* other = &nodes[step.other];
    switch (step.op)
    {
    case Op::AddParent:
        return tree.AddParent(other);
    case Op::AddChild:
        return tree.AddChild(other);
    case Op::AddPartner:
        return tree.AddPartner(other);
    case Op::AddSibling:
        return tree.AddSibling(other);
    case Op::RemoveParent:
        return tree.RemoveParent(other);
    case Op::RemoveChild:
        return tree.RemoveChild(other);
    case Op::RemovePartner:
        return tree.RemovePartner(other);
    case Op::RemoveSibling:
        return tree.RemoveSibling(other);
    }
    return false;
}

class FamilyTreeOps : public testing::TestWithParam<TreeCase>
{
protected:
    FamilyTreeOps()
    {
        // Both tables follow the order of the enumeration above: index 3, kGirl, gets kChildFemale
        // and the age 2.
        const Character::eSpecies species[kNumNodes] = {
            Character::kAdultMale, Character::kAdultFemale, Character::kChildMale, Character::kChildFemale,
            Character::kTeenMale,  Character::kAdultFemale, Character::kAdultMale,
        };
        const unsigned int ages[kNumNodes] = {16, 16, 2, 2, 4, 8, 32};
        for (unsigned int i = 0; i < kNumNodes; ++i)
        {
            nodes[i].id = i;
            nodes[i].species = species[i];
            nodes[i].age = ages[i];
        }
    }

    FamilyNode nodes[kNumNodes];
    FamilyTree tree;
};

TEST_P(FamilyTreeOps, LinksAfterTheSteps)
{
    const TreeCase& c = GetParam();
    // A wrong answer is reported with its step number and the remaining steps still run, so the
    // links below are compared in any event.
    for (size_t i = 0; i < c.steps.size(); ++i)
        EXPECT_EQ(Apply(tree, nodes, c.steps[i]), c.steps[i].done) << "step " << i;
    for (const Expect& e : c.expect)
        EXPECT_EQ(Links(nodes[e.node]), e.links) << "node " << e.node;
}

// A sibling group lists the tav itself as well, which is why two siblings both show s=[2,3]. In
// the case of the former partnerships, 0 and 5, then 1 and 6 are paired, 0 and 1 become siblings,
// and pairing 0 with 1 frees 5 and 6; the father keeps a group of himself, s=[0], and the mother
// is left without one.
const TreeCase kTreeCases[] = {
    {"AFatherGivenToOneSiblingIsTheOthersToo",
     {{Op::AddSibling, kBoy, kGirl}, {Op::AddParent, kBoy, kDad}},
     {{kBoy, "f=0 m=- p=- s=[2,3] c=-"}, {kGirl, "f=0 m=- p=- s=[2,3] c=-"}, {kDad, "f=- m=- p=- s=- c=[2,3]"}}},
    {"ALaterSiblingInheritsBothParents",
     {{Op::AddChild, kDad, kBoy}, {Op::AddParent, kBoy, kMum}, {Op::AddSibling, kBoy, kGirl}},
     {{kGirl, "f=0 m=1 p=- s=[2,3] c=-"}, {kMum, "f=- m=- p=- s=- c=[2,3]"}, {kDad, "f=- m=- p=- s=- c=[2,3]"}}},
    {"PartnersEndBothFormerPartnershipsAndTheirSiblingLink",
     {{Op::AddPartner, kDad, kExWife},
      {Op::AddPartner, kMum, kExHusband},
      {Op::AddSibling, kDad, kMum},
      {Op::AddPartner, kDad, kMum}},
     {{kDad, "f=- m=- p=1 s=[0] c=-"},
      {kMum, "f=- m=- p=0 s=- c=-"},
      {kExWife, "f=- m=- p=- s=- c=-"},
      {kExHusband, "f=- m=- p=- s=- c=-"}}},
    {"PartnersWhoAreParentAndChildStaySo",
     {{Op::AddParent, kExHusband, kMum}, {Op::AddPartner, kMum, kExHusband}},
     {{kMum, "f=- m=- p=6 s=- c=[6]"}, {kExHusband, "f=- m=1 p=1 s=[6] c=-"}}},
    {"ATeenOrAChildTakesNoChild",
     {{Op::AddChild, kTeen, kBoy, false}, {Op::AddChild, kGirl, kBoy, false}},
     {{kTeen, "f=- m=- p=- s=- c=-"}, {kGirl, "f=- m=- p=- s=- c=-"}, {kBoy, "f=- m=- p=- s=- c=-"}}},
    {"AChildCannotBeAPartner", {{Op::AddPartner, kDad, kBoy, false}}, {{kDad, "f=- m=- p=- s=- c=-"}}},
    {"RemovingOneChildLeavesItsSiblingsWithTheParent",
     {{Op::AddChild, kDad, kBoy},
      {Op::AddChild, kDad, kGirl},
      {Op::AddChild, kDad, kTeen},
      {Op::RemoveChild, kDad, kBoy}},
     {{kBoy, "f=- m=- p=- s=- c=-"},
      {kGirl, "f=0 m=- p=- s=[3,4] c=-"},
      {kTeen, "f=0 m=- p=- s=[3,4] c=-"},
      {kDad, "f=- m=- p=- s=- c=[3,4]"}}},
    {"RemovingTheOnlyChildDropsTheChildrenOfBothParents",
     {{Op::AddChild, kDad, kBoy}, {Op::AddParent, kBoy, kMum}, {Op::RemoveChild, kMum, kBoy}},
     {{kBoy, "f=- m=- p=- s=- c=-"}, {kDad, "f=- m=- p=- s=- c=-"}, {kMum, "f=- m=- p=- s=- c=-"}}},
    {"ANotherFatherReplacesTheFirstForTheWholeGroup",
     {{Op::AddChild, kDad, kBoy}, {Op::AddChild, kDad, kGirl}, {Op::AddParent, kBoy, kExHusband}},
     {{kBoy, "f=6 m=- p=- s=[2,3] c=-"},
      {kGirl, "f=6 m=- p=- s=[2,3] c=-"},
      {kDad, "f=- m=- p=- s=- c=-"},
      {kExHusband, "f=- m=- p=- s=- c=[2,3]"}}},
    {"RemovingAParentTakesItFromTheWholeGroup",
     {{Op::AddChild, kDad, kBoy}, {Op::AddChild, kDad, kGirl}, {Op::RemoveParent, kGirl, kDad}},
     {{kBoy, "f=- m=- p=- s=[2,3] c=-"}, {kGirl, "f=- m=- p=- s=[2,3] c=-"}, {kDad, "f=- m=- p=- s=- c=-"}}},
    {"ASiblingFromAnotherGroupLeavesItsParentsForTheNewGroupsOnes",
     {{Op::AddChild, kDad, kBoy}, {Op::AddChild, kMum, kTeen}, {Op::AddSibling, kBoy, kTeen}},
     {{kTeen, "f=0 m=- p=- s=[2,4] c=-"}, {kMum, "f=- m=- p=- s=- c=-"}, {kDad, "f=- m=- p=- s=- c=[2,4]"}}},
    {"RemovingASiblingTakesItsParentsToo",
     {{Op::AddChild, kDad, kBoy}, {Op::AddChild, kDad, kGirl}, {Op::RemoveSibling, kBoy, kGirl}},
     {{kBoy, "f=0 m=- p=- s=[2] c=-"}, {kGirl, "f=- m=- p=- s=- c=-"}, {kDad, "f=- m=- p=- s=- c=[2]"}}},
    {"ParentsBecomingSiblingsOfTheirChildLoseTheChild",
     {{Op::AddChild, kMum, kExHusband}, {Op::AddSibling, kMum, kExHusband}},
     {{kMum, "f=- m=- p=- s=[6,1] c=-"}, {kExHusband, "f=- m=- p=- s=[6,1] c=-"}}},
    {"RemovingAPartnershipFreesBoth",
     {{Op::AddPartner, kDad, kMum}, {Op::RemovePartner, kDad, kMum}, {Op::RemovePartner, kDad, kMum, false}},
     {{kDad, "f=- m=- p=- s=- c=-"}, {kMum, "f=- m=- p=- s=- c=-"}}},
};

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, FamilyTreeOps, testing::ValuesIn(kTreeCases),
                         [](const testing::TestParamInfo<TreeCase>& row) { return std::string(row.param.name); });

TEST(FamilyList, IgnoresNullAndAnIdAlreadyThereAndAnswersNullOutOfRange)
{
    FamilyNode a;
    a.id = 3;
    FamilyNode twin;
    // A different node with the id of the first: the list must tell nodes apart by id, not by
    // address, and keep the one added first.
    twin.id = 3;
    FamilyList list;
    list.Add(nullptr);
    list.Add(&a);
    list.Add(&twin);
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.GetNthNode(0), &a);
    EXPECT_EQ(list.GetNthNode(1), nullptr);
    list.Remove(3);
    EXPECT_TRUE(list.Empty());
}

} // namespace
