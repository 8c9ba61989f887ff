// Scripts as the clips run them: functions that outlive their frame,
// classes made by init actions and the built-in objects in frame code.
#include "tests/support/VurClipTree.h"
#include "uiplayer/clip/VurCIH.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const char kTwoFrames[] = R"(movie version 8 stage 640 480 frame 20
frame
action {
  definefunction greet (who) {
    push "hello "
    pushstringgetvar "who"
    add2
    trace
  }
}
frame
action {
  push "menu", 1, "greet"
  callfunction
  pop
}
)";

TEST(VurClipScripts, AFrameCallsAFunctionAnEarlierFrameDefinedWhichHoldsItsMovie)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kTwoFrames)) << tree.error;
    tree.Tick();
    EXPECT_TRUE(tree.Traces().empty());
    // The function defined on the root keeps the root's movie waiting.
    EXPECT_EQ(tree.Root()->GetZombieCount(), 1);
    tree.Tick();
    tree.Tick();
    EXPECT_EQ(tree.Traces(), std::vector<std::string>{"VurTrace: hello menu"});
}

const char kClassInInitAction[] = R"(movie version 8 stage 640 480 frame 20
sprite 2
frame
end
export 2 "__Packages.Widget"
frame
initaction 2 {
  push "_global"
  getvariable
  push "Widget"
  definefunction "" (n) {
    push "this"
    getvariable
    push "size"
    pushstringgetvar "n"
    setmember
  }
  setmember
  push "first", 4, 1, "Widget"
  newobject
  setvariable
}
action {
  pushstringgetvar "first"
  push "size"
  getmember
  trace
  push 7, 1, "Widget"
  newobject
  pushstringgetvar "Widget"
  instanceof
  trace
  pushstringgetvar "Key"
  push "UP"
  getmember
  trace
  push 2.5, 1
  pushstringgetvar "Math"
  push "floor"
  callmethod
  trace
}
)";

TEST(VurClipScripts, AnInitActionMakesAClassAndFrameCodeReachesKeyAndMath)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kClassInInitAction)) << tree.error;
    tree.Tick();
    EXPECT_EQ(tree.Traces(),
              (std::vector<std::string>{"VurTrace: 4", "VurTrace: true", "VurTrace: 38", "VurTrace: 2"}));
}

} // namespace
