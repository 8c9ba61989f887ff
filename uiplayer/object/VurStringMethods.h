// What the string methods share with the classes that build on them.
#pragma once

#include "uiplayer/value/QZStringC.h"

// split's limit when none is given.
constexpr int kVurSplitNoLimit = 999999;

// Cuts a text the way split does, handing each piece to `add` in order: one
// piece per character for an empty separator, at most `limit` of them;
// otherwise at each occurrence of the separator, byte by byte from the last
// cut, the rest of the text (possibly empty) last when no further separator
// comes before the limit.
void VurSplitText(const QZStringC& text, const QZStringC& separator, int limit,
                  void (*add)(void* context, const QZStringC& piece), void* context);
