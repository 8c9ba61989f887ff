// The object's primitive handlers by opcode, for a kind whose own dispatch
// falls back on them.
#pragma once

#include "simulation/objects/object/cXObject.h"

using ObjectPrimitiveHandler = int (cXObject::*)(StackElem*, XPrimParam*);

// Null for an opcode outside the table or one without a handler. The table
// is constant-initialized: it may be read while other tables are built.
ObjectPrimitiveHandler GetObjectPrimitiveHandler(int opcode);
