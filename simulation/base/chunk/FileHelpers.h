// Path splitting on the 8-bit string builders, and in-place byte swapping for
// readers of data stored in the other byte order.
#pragma once

#include "foundation/text/StringBuffer.h"

// The separator is the last backslash or slash; the extension starts at the
// last full stop after it and keeps its full stop. Each output is emptied
// first; directory keeps its separator.
void SplitPath(const StringBuffer& path, StringBuffer& directory, StringBuffer& name, StringBuffer& extension);
// Appends the path without its directory to out.
void ExtractFileName(const StringBuffer& path, StringBuffer& out);
// base receives the path without its extension, extension the extension.
void ExtractExtension(const StringBuffer& path, StringBuffer& base, StringBuffer& extension);

// Exchanges the two bytes at p.
void Swizzle2(void* p);
// Reverses the four bytes at p.
void Swizzle4(void* p);
