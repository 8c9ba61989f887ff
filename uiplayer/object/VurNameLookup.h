// The reserved names of findChild that belong to the interpreter and the
// display tree ("this", "super", "_root", "_parent", "_levelN", "extern" and
// the built-in objects): their owners install the resolver at start-up.
#pragma once

class VurValue;

using VurReservedNameResolver = VurValue* (*)(VurValue* self, VurValue* holder, const char* name);
void VurSetReservedNameResolver(VurReservedNameResolver resolver);
// Whether findChild resolves the name by itself (exact case).
bool VurIsReservedName(const char* name);
