/*
 * Compares KnownIs and KnownCast with dynamic_cast over a small family of polymorphic classes,
 * some derived from the wanted class and some not. The objects are reached through base pointers,
 * so each answer depends on the dynamic type.
 */
#include "simulation/base/common/KnownCast.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

struct CastBase
{
    virtual ~CastBase() = default;
};
struct CastWanted : CastBase
{
};
struct BelowCastWanted : CastWanted
{
};
struct CastOther : CastBase
{
};
// Each N makes a distinct class with its own type identity, which is a cheap way to get many
// classes. This one is unrelated to the wanted class; the template below derives from it.
template <int N>
struct ManyCast : CastBase
{
};
template <int N>
struct ManyCastWanted : CastWanted
{
};

// The kept answers are dynamic_cast's whatever order the classes come in,
// the wanted class's own descendants included, and after more classes than
// the answers kept have pushed the first ones out.
TEST(KnownIs, AnswersAsDynamicCastForEveryClassMet)
{
    std::vector<std::unique_ptr<CastBase>> objects;
    objects.push_back(std::make_unique<CastWanted>());
    objects.push_back(std::make_unique<BelowCastWanted>());
    objects.push_back(std::make_unique<CastOther>());
    objects.push_back(std::make_unique<ManyCast<0>>());
    objects.push_back(std::make_unique<ManyCastWanted<0>>());
    objects.push_back(std::make_unique<ManyCast<1>>());
    objects.push_back(std::make_unique<ManyCastWanted<1>>());
    objects.push_back(std::make_unique<ManyCast<2>>());
    objects.push_back(std::make_unique<ManyCastWanted<2>>());
    objects.push_back(std::make_unique<ManyCast<3>>());
    objects.push_back(std::make_unique<ManyCastWanted<3>>());
    // The first round meets each of the eleven classes for the first time; later rounds ask about
    // them again.
    for (int round = 0; round < 3; ++round)
        for (const auto& object : objects)
        {
            const CastBase& held = *object;
            EXPECT_EQ(KnownIs<CastWanted>(object.get()), dynamic_cast<CastWanted*>(object.get()) != nullptr)
                << typeid(held).name() << " round " << round;
        }
    // A null pointer is of no class, so the answer is false and nothing is dereferenced.
    EXPECT_FALSE(KnownIs<CastWanted>(static_cast<CastBase*>(nullptr)));
}

TEST(KnownCast, GivesDynamicCastsPointerForTheClassAndItsDescendants)
{
    BelowCastWanted below;
    CastWanted wanted;
    CastOther other;
    CastBase* objects[] = {&below, &wanted, &other, nullptr};
    for (CastBase* object : objects)
        EXPECT_EQ(KnownCast<CastWanted>(object), dynamic_cast<CastWanted*>(object));
}

} // namespace
