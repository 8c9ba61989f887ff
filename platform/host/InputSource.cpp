/*
 * Guards the installed source with a mutex and returns a shared copy, so reads run outside the
 * lock.
 */
#include "platform/host/InputSource.h"

namespace
{

std::mutex gSourceMutex;
std::shared_ptr<InputSource> gSource;

} // namespace

void InputHostSetSource(std::shared_ptr<InputSource> source)
{
    std::lock_guard<std::mutex> lock(gSourceMutex);
    gSource = std::move(source);
}

std::shared_ptr<InputSource> InputHostSource()
{
    std::lock_guard<std::mutex> lock(gSourceMutex);
    return gSource;
}
