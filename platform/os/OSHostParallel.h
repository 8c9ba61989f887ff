// Work the console did on one processor that the host can spread over its
// cores: the parts must be independent and each must write only its own
// output, so the result is the same however the parts are shared out.
#pragma once

#include <functional>

// Runs `part(first, last)` over [0, count) in at most a few ranges of at
// least `leastEach` items, one on the calling thread and the others on host
// threads of their own; returns once every range is done. A count too small
// to share, or a process held to one processor, runs in one call here.
void OSHostParallelFor(int count, int leastEach, const std::function<void(int first, int last)>& part);

// The ranges a count is shared into (the calling thread's is the first).
int OSHostParallelWays(int count, int leastEach);
