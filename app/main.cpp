// The program's entry point: names the start-up thread "Idle", runs the
// application on a thread of its own and waits for it.
#include "foundation/EThread.h"

#include <cstdio>

namespace
{

class ApplicationThread : public EThread
{
public:
    void Main() override { std::puts("tavs: application thread running"); }
};

constexpr int kIdlePriority = 0;
constexpr int kApplicationPriority = 5;
constexpr unsigned int kApplicationStackSize = 128 * 1024;

} // namespace

int main()
{
    EThread idle;
    idle.AttachToCallingThread();
    idle.SetThreadName("Idle");

    ApplicationThread application;
    application.SetThreadName("Application");
    if (!application.Create(kApplicationPriority, kApplicationStackSize, nullptr))
    {
        std::fputs("tavs: cannot create the application thread\n", stderr);
        return 1;
    }
    application.Start();
    idle.SetPriority(kIdlePriority);
    OSJoinThread(application.GetHandle(), nullptr);
    return 0;
}
