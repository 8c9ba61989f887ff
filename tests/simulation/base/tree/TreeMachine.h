// A tree machine on a test object with eight temporaries, for the tests of
// the machine and of its stack.
#pragma once

#include "tests/simulation/base/tree/TreeFixture.h"

namespace tavtest
{

using namespace treetest;

struct Machine
{
    TestBehavior behavior;
    TestObject object{1, &behavior};
    // The object's eight temporaries.
    short defaults[8] = {7, 8, 9, 10, 11, 12, 13, 14};

    Machine() { object.Initialize(8, defaults); }
    void Start(short tree) { object.Reset(&behavior, tree); }
};

} // namespace tavtest
