/*
 * Resets the host side of the platform layers one after another, either fully or, for a restart,
 * with the input source and audio sink taken out first and put back last.
 */
#include "platform/PlatformHost.h"

#include "platform/ai/AI.h"
#include "platform/ax/AX.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/GXBackend.h"
#include "platform/hbm/HBM.h"
#include "platform/host/AudioSink.h"
#include "platform/host/InputSource.h"
#include "platform/mix/MIX.h"
#include "platform/nand/NAND.h"
#include "platform/os/OS.h"
#include "platform/pad/PAD.h"
#include "platform/sc/SC.h"
#include "platform/thp/THPPlayer.h"
#include "platform/vi/VI.h"
#include "platform/wpad/WPAD.h"

void PlatformHostReset()
{
    // Consumers before their producers: the movie player feeds the audio
    // mixer, the mixer feeds the output.
    HBMHostReset();
    THPHostReset();
    MIXHostReset();
    AXHostReset();
    HostCloseAudioOutput();
    AIHostReset();
    WPADHostReset();
    PADHostReset();
    InputHostSetSource(nullptr);
    DVDHostReset();
    NANDHostReset();
    GXHostReset();
    VIHostReset();
    SCHostReset();
    OSHostReset();
}

void PlatformHostRestart()
{
    const std::shared_ptr<InputSource> input = InputHostSource();
    // AIHostReset forgets the sink, so it is taken out here to be put back once the resets are
    // done.
    AudioSink* output = AIHostSetAudioSink(nullptr);
    THPHostReset();
    MIXHostReset();
    AXHostReset();
    AIHostReset();
    WPADHostReset();
    PADHostReset();
    DVDHostReset();
    NANDHostReset();
    SCHostReset();
    AIHostSetAudioSink(output);
    // Must follow AIHostReset, which returns the clock to real time. That reset also forgets
    // AIInit, so passing false starts no thread yet.
    AIHostSetManualClock(VIHostHasFrameClock());
    InputHostSetSource(input);
}
