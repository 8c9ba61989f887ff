/*
 * Builds the default start-up record and the host's variant, and keeps the player's copy by value,
 * so the caller's record need not outlive the call.
 */
#include "uiplayer/host/VurInitParms.h"

vurhost::VurInitParmsT gVurInitParms;

namespace vurhost
{

// The words follow the order of the Word enum: 384, the ninth, is kOperandStack at 8.
VurInitParmsT::VurInitParmsT()
    : words{512, 512, 64, 256, 64, 256, 2048, 64, 384, 32, 256, 1024, 128, 128, 8}, bytes{0, 0, 0, 0}
{
}

VurInitParmsT VurInitParmsT::HostParms()
{
    VurInitParmsT parms;
    parms.words[kOtherStacks] = 128;
    parms.words[kReleaseListCapacity] = 32768;
    parms.words[kLookups] = 2048;
    parms.words[kZombieCapacity] = 10;
    parms.bytes[kPrintZombieReferences] = 1;
    return parms;
}

void VurCopyInitParms(const VurInitParmsT* parms)
{
    gVurInitParms = parms ? *parms : VurInitParmsT();
}

} // namespace vurhost
