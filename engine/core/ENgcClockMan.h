// The console's clock manager: clocks read the time base at the timer rate.
#pragma once

#include "engine/core/EClock.h"

class ENgcClockMan : public EClockMan
{
public:
    // Constant-initialised (the frequencies and coefficients are constants of
    // the timer rate), so clocks work from the first static initialiser on.
    constexpr ENgcClockMan() = default;
    ~ENgcClockMan() override;
    void Start(EClock* clock) override;
    // Elapsed time is taken from the low 32 bits of the time base, so a clock
    // must be read at least once every 2^31 ticks (about 35 s) or the time
    // since its last reading is lost.
    float GetSec(EClock* clock) override;
};

extern constinit ENgcClockMan _ngcClockMan;
