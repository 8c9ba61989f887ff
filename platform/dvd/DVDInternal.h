// Shared by the pieces of the disc layer; never included outside it.
#pragma once

#include <cstdint>

namespace dvd_detail
{

// Opens the disc file that the path names, for reading. Answers the host
// descriptor and sets size, or -1 (with a report saying why) when the path
// is refused or names no regular file inside the disc folder.
int OpenOnDisc(const char* path, std::uint64_t& size);

} // namespace dvd_detail
