#include "platform/os/OS.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

bool RegisterHeavyFence()
{
    long supported = syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    if (supported < 0 || !(supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED))
        return false;
    return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

} // namespace

namespace os_detail
{
// Settled by a static initialiser, while the process has a single thread:
// the two halves of the fence must agree on which kind they are.
bool gHeavyFenceFromHost = RegisterHeavyFence();
} // namespace os_detail

void OSHeavyFence()
{
    if (!os_detail::gHeavyFenceFromHost)
        std::atomic_thread_fence(std::memory_order_seq_cst);
    else if (syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0)
        // The light halves already rely on it: going on could lose a wake-up.
        OSPanic(__FILE__, __LINE__, "the host refused a process-wide barrier it had accepted");
}
