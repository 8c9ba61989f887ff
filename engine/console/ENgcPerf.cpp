/*
 * Steps the graphics processor's first performance counter through a table of twelve metrics, one
 * step per ClearMetrics call, and does nothing while statistics are disabled or there is no
 * renderer.
 */
#include "engine/console/ENgcPerf.h"

#include "engine/core/ERenderServices.h"

namespace
{
// The second counter's selector that samples nothing.
constexpr int kPerf1None = 21;
} // namespace

ENgcPerfStat _ngcPerf0Stats[_ngcPerf0StatCount] = {
    {0, 0, 0, "P0_VERTICES:"},      {0, 0, 11, "P0_TRIANGLES:"},    {0, 0, 1, "P0_CLIP_VTX:"},
    {0, 0, 2, "P0_CLIP_CLKS:"},     {0, 0, 3, "P0_XF_WAIT_IN:"},    {0, 0, 4, "P0_XF_WAIT_OUT:"},
    {0, 0, 5, "P0_XF_XFRM_CLKS:"},  {0, 0, 6, "P0_XF_LIT_CLKS:"},   {0, 0, 7, "P0_XF_BOT_CLKS:"},
    {0, 0, 8, "P0_XF_REGLD_CLKS:"}, {0, 0, 9, "P0_XF_REGRD_CLKS:"}, {0, 0, 10, "P0_CLIP_RATIO:"},
};
bool _ngcPerfStatsEnabled = false;
int currentPerf0Stat = 0;

void ENgcPerf::ClearMetrics()
{
    if (!_ngcPerfStatsEnabled || !_pRenderServices)
        return;
    _pRenderServices->DrawDone();
    // The index advances before it is used and wraps, so the first call selects entry 1 and entry
    // 11 is followed by entry 0.
    currentPerf0Stat = (currentPerf0Stat + 1) % _ngcPerf0StatCount;
    _pRenderServices->SetGPMetric(static_cast<int>(_ngcPerf0Stats[currentPerf0Stat].metric), kPerf1None);
    _pRenderServices->ClearGPMetric();
}
