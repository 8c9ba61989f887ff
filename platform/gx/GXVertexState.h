// The vertex state a back end follows through a list: description, formats
// and arrays, as GXCallDisplayList needs them to read a list's vertices.
#pragma once

#include "platform/gx/GXCommand.h"
#include "platform/gx/GXList.h"

struct GXVertexState
{
    GXVertexLayout layout;
    const void* arrayBase[GX_VA_MAX_ATTR] = {};
    std::uint32_t arrayStride[GX_VA_MAX_ATTR] = {};

    // Follows the command when it is one of the vertex state's; false
    // otherwise.
    bool Follow(const GXCommand& command);
};
