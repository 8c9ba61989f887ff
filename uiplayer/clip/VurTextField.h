// The text fields scripts read and write: the request the host lays a
// field's text out from, the template characters that script-made fields
// and clips share, and the field members and methods the clip handle
// answers before its movie-clip members.
#pragma once

#include "uiplayer/timeline/VurCharacterInst.h"

#include <cstdint>

class VurCIH;
class VurValue;
class QZStringC;

// What the host's allocate-string entry is handed to lay a dynamic text out:
// the box, the colours and the settings in, the box and the measures out.
struct VurAllocateStringParameters
{
    const char* fontName = nullptr;
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;
    std::int32_t alignment = 0;
    std::int32_t boxAlignment = 3;
    std::uint32_t multiline = 0;
    std::uint32_t wordWrap = 0;
    std::uint32_t colour = 0;
    std::uint32_t backgroundColour = 0;
    std::uint32_t borderColour = 0;
    std::uint32_t drawsBackground = 0;
    std::uint32_t drawsBorder = 0;
    float fontSize = 0.0f;
    std::uint32_t scroll = 1;
    std::uint32_t unused = 0;
    const char* text = nullptr;
    std::uint32_t stateFlags = 0;
    std::uint32_t styleFlags = 0;
    std::int32_t indent = -1;
    std::int32_t leftMargin = -1;
    std::int32_t rightMargin = -1;
    float laidOutWidth = 0.0f;
    float laidOutHeight = 0.0f;
    // The host of the game leaves it as it found it: 0.
    float length = 0.0f;
    std::uint32_t lineCount = 1;
    void* previousHandle = nullptr;
};

// The two characters script-made clips are made of: a text field's and an
// empty movie's. Both stand in the movie of level 0 and are made on first
// use, once, and shared.
namespace VurCharacterHelper
{

void Initialize();
void Shutdown();
// A text of box (-2, -2, 2, 2), size 12, in the first font of the movie of
// level 0 (none when it has none). Null without a level 0.
const VurCharacter* GetVurTextCharacter();
// A movie without frames.
const VurCharacter* GetVurMovieCharacter();

} // namespace VurCharacterHelper

namespace vurtext
{

// A field's own members, before the movie-clip ones: null (or false) when
// the name is not one of them, or when the clip members go on after it.
VurValue* MemberLookup(VurCIH* field, const QZStringC& name);
bool MemberSet(VurCIH* field, const QZStringC& name, VurValue* value);

// The methods on a field (the text formats) and on a clip (a new field).
VurValue* GetTextFormat(VurValue* self, int argc);
VurValue* GetNewTextFormat(VurValue* self, int argc);
VurValue* SetTextFormat(VurValue* self, int argc);
VurValue* CreateTextField(VurValue* self, int argc);

} // namespace vurtext
