/*
 * Binds member functions to objects through makeFunctor and checks which body runs and on which
 * object. Take and Own leave their result in seen and Name returns it, so a test can tell an
 * override from its base version by the text.
 */
#include "foundation/callbacks/CBFunctor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct Base
{
    virtual ~Base() = default;
    virtual std::string Name(const char* prefix) { return std::string(prefix) + "base"; }
    virtual void Take(int a, short b, bool c) { seen = std::to_string(a + b) + (c ? "+" : "-"); }
    std::string seen;
};

struct Derived : Base
{
    std::string Name(const char* prefix) override { return std::string(prefix) + "derived"; }
    void Take(int a, short b, bool c) override { seen = "derived " + std::to_string(a * b) + (c ? "+" : "-"); }
    void Own(int value) { seen = "own " + std::to_string(value); }
};

TEST(CBFunctor, ABoundVirtualMemberReachesTheOverride)
{
    Derived object;
    CBFunctor1wRet<const char*, std::string> name;
    // The object is passed as a Base and the member is named through Base, so "a derived" can only
    // come from virtual dispatch at call time.
    name = makeFunctor(&name, static_cast<Base&>(object), &Base::Name);
    EXPECT_EQ(name("a "), "a derived");

    CBFunctor3<int, short, bool> take;
    take = makeFunctor(&take, object, &Base::Take);
    take(3, 4, true);
    // The override multiplies, 3 * 4 = 12; the base version would leave "7+".
    EXPECT_EQ(object.seen, "derived 12+");

    CBFunctor1<int> own;
    own = makeFunctor(&own, object, &Derived::Own);
    own(7);
    EXPECT_EQ(object.seen, "own 7");
}

TEST(CBFunctor, AnEmptyFunctorIsFalseAndACopyCallsTheSameObject)
{
    CBFunctor1<int> empty;
    EXPECT_FALSE(empty);

    Derived first, second;
    CBFunctor1<int> bound = makeFunctor(&bound, first, &Derived::Own);
    EXPECT_TRUE(bound);
    CBFunctor1<int> copy;
    copy = bound;
    EXPECT_TRUE(copy);
    copy(5);
    EXPECT_EQ(first.seen, "own 5");
    EXPECT_EQ(second.seen, "");
    copy = empty;
    EXPECT_FALSE(copy);
}

} // namespace
