// How a built-in function reads its arguments: entry i below the top of the
// interpreter's operand stack, the first argument at 0. The interpreter
// installs its reader; without one every argument reads as undefined.
#pragma once

class VurValue;

using VurStackReader = VurValue* (*)(int i);
void VurSetStackReader(VurStackReader reader);
// Never null: a missing reader or entry gives the undefined value.
VurValue* VurStackAt(int i);

// How native code calls a function value (a script function or another
// native): `arguments` in order, the first at index 0. The result comes
// with one reference the caller gives back; the undefined value when the
// call threw, failed or no caller is installed. Inside a running script a
// throw stays pending and unwinds the script that called the native. The
// interpreter installs the caller at start-up.
using VurFunctionCaller = VurValue* (*)(VurValue* thisObject, VurValue* function, int argc, VurValue* const* arguments);
void VurSetFunctionCaller(VurFunctionCaller caller);
VurValue* VurCallFunctionValue(VurValue* thisObject, VurValue* function, int argc, VurValue* const* arguments);
