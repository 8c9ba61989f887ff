// How a built-in function reads its arguments: entry i below the top of the
// interpreter's operand stack, the first argument at 0. The interpreter
// installs its reader; without one every argument reads as undefined.
#pragma once

class VurValue;

using VurStackReader = VurValue* (*)(int i);
void VurSetStackReader(VurStackReader reader);
// Never null: a missing reader or entry gives the undefined value.
VurValue* VurStackAt(int i);
