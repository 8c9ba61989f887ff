/*
 * Tracks the vertex state that later draws depend on and turns flushed command lists into text.
 * The recording back end passes every command to the state tracker before formatting it, so a
 * display list is parsed with the vertex layout in force at that point. Its lines gather under a
 * mutex until they are taken; the null back end ignores its list.
 */
#include "platform/gx/GXBackend.h"

#include "platform/gx/GXVertexState.h"

// Returns true when the command was vertex state and has been dealt with, false when the caller
// must look at it itself. An out-of-range attribute or format is dropped but still counts as
// handled.
bool GXVertexState::Follow(const GXCommand& command)
{
    switch (command.op)
    {
    case GXOp::ClearVtxDesc:
        // Only the description is cleared; the vertex formats and arrays keep their values.
        for (GXAttrType& type : layout.type)
            type = GX_NONE;
        return true;
    case GXOp::SetVtxDesc:
    {
        std::uint64_t attr = command.U("attr");
        // The mask keeps the type within the four GXAttrType values, so 5 would be stored as 1,
        // GX_DIRECT.
        if (attr < GX_VA_MAX_ATTR)
            layout.type[attr] = static_cast<GXAttrType>(command.U("type") & 3);
        return true;
    }
    case GXOp::SetVtxAttrFmt:
    {
        std::uint64_t format = command.U("format");
        std::uint64_t attr = command.U("attr");
        if (format < GX_MAX_VTXFMT && attr < GX_VA_MAX_ATTR)
        {
            GXAttrFormat& f = layout.format[format][attr];
            f.count = static_cast<GXCompCnt>(command.U("count"));
            f.type = static_cast<GXCompType>(command.U("type"));
            f.frac = static_cast<std::uint8_t>(command.U("frac"));
        }
        return true;
    }
    case GXOp::SetArray:
    {
        std::uint64_t attr = command.U("attr");
        if (attr < GX_VA_MAX_ATTR)
        {
            // Only the address is kept, not the array's contents.
            arrayBase[attr] = command.in;
            arrayStride[attr] = static_cast<std::uint32_t>(command.U("stride"));
        }
        return true;
    }
    default:
        return false;
    }
}

void GXNullBackend::Run(const GXCommandList& list)
{
    (void)list;
}

void GXRecordingBackend::Run(const GXCommandList& list)
{
    std::vector<std::string> lines;
    // The state outlives the call, so a description set in one list still holds for the next.
    GXVertexState& state = mState;
    for (const GXCommand& command : list)
    {
        state.Follow(command);
        lines.push_back(GXFormatCommand(command));
        if (command.op == GXOp::CallDisplayList && command.in != nullptr)
        {
            std::vector<GXListDraw> draws;
            std::string error;
            if (!GXParseList(static_cast<const std::uint8_t*>(command.in), command.inSize, state.layout, draws, error))
                lines.push_back("  refused: " + error);
            for (const GXListDraw& draw : draws)
                lines.push_back("  draw primitive=" + std::string(GXNamePrimitive(draw.primitive)) +
                                " format=" + std::to_string(draw.format) +
                                " vertices=" + std::to_string(draw.vertices) + " at=" + std::to_string(draw.offset));
        }
    }
    // Lines are built without the lock and appended in one go, so TakeLines sees a list's lines
    // all together or not at all.
    std::lock_guard lock(mMutex);
    mLines.insert(mLines.end(), lines.begin(), lines.end());
}

std::vector<std::string> GXRecordingBackend::TakeLines()
{
    std::lock_guard lock(mMutex);
    std::vector<std::string> lines = std::move(mLines);
    // A moved-from vector has unspecified contents; clearing it makes sure no line is returned
    // twice.
    mLines.clear();
    return lines;
}
