/*
 * Keeps one home menu for the whole program, behind one mutex, and turns the remotes' read-outs
 * into a chosen button. HBMCreate decodes the layout, HBMInit opens the menu, and HBMCalc then
 * moves the pointer, finds the button under it and closes the menu once there is an answer.
 * HBMDraw paints from the same state, so it shows the pointer and highlight of the last HBMCalc.
 * HBMCreate and HBMDelete reset everything, so the wide and sound flags have to be set after
 * HBMCreate.
 */
#include "platform/hbm/HBM.h"

#include "platform/gx/GX.h"
#include "platform/hbm/HBMFiles.h"
#include "platform/os/OS.h"

#include <mutex>

namespace
{

struct Menu
{
    bool created = false;
    HBMDataInfo info;
    bool layoutValid = false;
    HBMLayout layout;
    std::string error;
    bool open = false;
    HBMSelectBtnNum selected = HBM_SELECT_NULL;
    std::int32_t hover = -1;
    bool pointerSeen = false;
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    bool wide = false;
    bool sound = false;
};

// Not recursive, and the functions that touch gMenu hold it until they return, so none of them may
// call another.
std::mutex gMenuMutex;
Menu gMenu;

constexpr float kHalfHeight = 228.0f;

// Both scales the pointer in HBMCalc and sizes the backdrop in HBMDraw, so a pointer at 1.0 lies
// on the backdrop's edge.
float HalfWidth(bool wide)
{
    return wide ? 416.0f : 304.0f;
}

// Red is the top byte of rgba and alpha the lowest. Each vertex goes out as position, then colour,
// as HBMDraw's vertex description has it, so that set-up must come first.
void Quad(float left, float bottom, float right, float top, std::uint32_t rgba)
{
    const std::uint8_t r = static_cast<std::uint8_t>(rgba >> 24);
    const std::uint8_t g = static_cast<std::uint8_t>(rgba >> 16);
    const std::uint8_t b = static_cast<std::uint8_t>(rgba >> 8);
    const std::uint8_t a = static_cast<std::uint8_t>(rgba);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXWritePosition3f(left, top, 0.0f);
    GXWriteColor4u8(r, g, b, a);
    GXWritePosition3f(right, top, 0.0f);
    GXWriteColor4u8(r, g, b, a);
    GXWritePosition3f(right, bottom, 0.0f);
    GXWriteColor4u8(r, g, b, a);
    GXWritePosition3f(left, bottom, 0.0f);
    GXWriteColor4u8(r, g, b, a);
    GXEnd();
}

// A pointed-at button shows a third brighter.
std::uint32_t Lighter(std::uint32_t rgba)
{
    std::uint32_t out = rgba & 0xFF;
    for (int shift = 8; shift <= 24; shift += 8)
    {
        const std::uint32_t channel = (rgba >> shift) & 0xFF;
        // Adds a third of the distance to 255, so a channel cannot spill into its neighbour: 64
        // becomes 64 + 191 / 3 = 127, and 255 stays 255. Alpha is kept as it was.
        out |= (channel + (255 - channel) / 3) << shift;
    }
    return out;
}

} // namespace

void HBMCreate(const HBMDataInfo* info)
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    gMenu = Menu{};
    if (!info)
        return;
    gMenu.created = true;
    gMenu.info = *info;
    gMenu.layoutValid =
        HBMReadLayout(static_cast<const std::uint8_t*>(info->layoutBuf), info->layoutSize, gMenu.layout, gMenu.error);
    // The lock is still held here, so the report must not lead back into the menu's functions.
    if (!gMenu.layoutValid)
        OSHostReportFault((gMenu.error + "; HOME goes straight back to the game\n").c_str());
}

void HBMDelete()
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    gMenu = Menu{};
}

void HBMInit()
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    // Without an HBMCreate before it the menu stays closed, and HBMCalc goes on answering
    // HBM_SELECT_NULL.
    gMenu.open = gMenu.created;
    gMenu.selected = HBM_SELECT_NULL;
    gMenu.hover = -1;
    gMenu.pointerSeen = false;
}

HBMSelectBtnNum HBMCalc(const HBMControllerData* controllers)
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    // A closed menu repeats its last answer until it is opened afresh or reset.
    if (!gMenu.open)
        return gMenu.selected;
    if (!gMenu.layoutValid)
    {
        gMenu.selected = HBM_SELECT_HOMEBTN;
        gMenu.open = false;
        return gMenu.selected;
    }
    for (int channel = 0; controllers && channel < WPAD_MAX_CONTROLLERS; ++channel)
    {
        const KPADStatus* pad = controllers->wiiCon[channel].kpad;
        if (!pad || pad->wpadErr != WPAD_ERR_NONE)
            continue;
        if (pad->dpdValid > 0)
        {
            gMenu.pointerSeen = true;
            gMenu.pointerX = pad->posX * HalfWidth(gMenu.wide);
            // The sign turns the remote's y round to the menu's upward one: posY 0.5 becomes -114.
            // On a wide screen posX 0.5 becomes 208.
            gMenu.pointerY = -pad->posY * kHalfHeight;
        }
        gMenu.hover = -1;
        // The search does not stop at a hit: where buttons overlap the later one wins, which is
        // also the one HBMDraw paints on top.
        for (std::size_t i = 0; gMenu.pointerSeen && i < gMenu.layout.buttons.size(); ++i)
        {
            const HBMLayoutButton& button = gMenu.layout.buttons[i];
            if (gMenu.pointerX >= button.x - button.width / 2.0f && gMenu.pointerX <= button.x + button.width / 2.0f &&
                gMenu.pointerY >= button.y - button.height / 2.0f && gMenu.pointerY <= button.y + button.height / 2.0f)
                gMenu.hover = static_cast<std::int32_t>(i);
        }
        if (pad->trig & WPAD_BUTTON_HOME)
            gMenu.selected = HBM_SELECT_HOMEBTN;
        else if ((pad->trig & WPAD_BUTTON_A) && gMenu.hover >= 0)
            gMenu.selected = gMenu.layout.buttons[static_cast<std::size_t>(gMenu.hover)].result;
        // HBMReadLayout refuses negative results, so a chosen button cannot be mistaken for
        // HBM_SELECT_NULL.
        if (gMenu.selected != HBM_SELECT_NULL)
        {
            gMenu.open = false;
            break;
        }
    }
    return gMenu.selected;
}

// Replaces the caller's vertex, channel, combiner, blend and depth settings without putting them
// back, so the caller must set its own again before it draws on.
void HBMDraw()
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    if (!gMenu.open || !gMenu.layoutValid)
        return;
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, false, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(0);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    // With the first three inputs zero, the stage passes on the fourth, the vertex colour; the
    // alpha line does the same.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
    GXSetZMode(false, GX_ALWAYS, false);

    const float half = HalfWidth(gMenu.wide);
    Quad(-half, -kHalfHeight, half, kHalfHeight, gMenu.layout.backdrop);
    for (std::size_t i = 0; i < gMenu.layout.buttons.size(); ++i)
    {
        const HBMLayoutButton& b = gMenu.layout.buttons[i];
        const float w = b.width / 2.0f;
        const float h = b.height / 2.0f;
        const bool pointed = static_cast<std::int32_t>(i) == gMenu.hover;
        Quad(b.x - w, b.y - h, b.x + w, b.y + h, pointed ? Lighter(b.colour) : b.colour);
    }
    // With the depth test off, order alone decides what is on top, so the pointer's 12 by 12
    // square comes last.
    if (gMenu.pointerSeen)
        Quad(gMenu.pointerX - 6.0f, gMenu.pointerY - 6.0f, gMenu.pointerX + 6.0f, gMenu.pointerY + 6.0f, 0xFFFFFFFF);
}

HBMSelectBtnNum HBMGetSelectBtnNum()
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    return gMenu.selected;
}

void HBMSetAdjustFlag(bool wide)
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    gMenu.wide = wide;
}

void HBMCreateSound(void*, void*, std::uint32_t)
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    gMenu.sound = true;
}

void HBMDeleteSound()
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    gMenu.sound = false;
}

void HBMUpdateSound() {}

bool HBMHostIsCreated()
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    return gMenu.created;
}

bool HBMHostIsSoundCreated()
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    return gMenu.sound;
}

bool HBMHostGetAdjustFlag()
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    return gMenu.wide;
}

std::int32_t HBMHostGetRegion()
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    return gMenu.info.region;
}

std::int32_t HBMHostGetHover()
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    return gMenu.hover;
}

// Returns a copy made under the lock, so the text outlives a later reset.
std::string HBMHostGetError()
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    return gMenu.error;
}

void HBMHostReset()
{
    std::lock_guard<std::mutex> lock(gMenuMutex);
    gMenu = Menu{};
}
