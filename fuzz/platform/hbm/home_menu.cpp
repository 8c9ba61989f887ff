// The home menu's readers: a layout archive and the icon texture, and the
// menu shown over a layout it took and asked to close.
#include "platform/hbm/HBM.h"
#include "platform/hbm/HBMFiles.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    HBMIconTexture icon;
    if (HBMReadIconTexture(data, size, icon, error))
    {
        volatile std::uint8_t last = icon.texels[std::size_t{icon.width} * icon.height * 4 - 1];
        (void)last;
    }
    HBMLayout layout;
    if (!HBMReadLayout(data, size, layout, error))
        return 0;
    std::vector<std::uint8_t> copy(data, data + size);
    HBMDataInfo info;
    info.layoutBuf = copy.data();
    info.layoutSize = static_cast<std::uint32_t>(copy.size());
    HBMCreate(&info);
    HBMInit();
    KPADStatus pad;
    pad.dpdValid = 1;
    pad.trig = WPAD_BUTTON_A;
    HBMControllerData controllers;
    controllers.wiiCon[0].kpad = &pad;
    for (const HBMLayoutButton& button : layout.buttons)
    {
        pad.posX = button.x / 304.0f;
        pad.posY = -button.y / 228.0f;
        HBMCalc(&controllers);
        HBMInit();
    }
    HBMDelete();
    return 0;
}
