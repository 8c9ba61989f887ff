// A record of how the program was built, for a tool or a debug screen to
// list. The values are empty in this build.
#pragma once

#include <string>

namespace VersionInfoNS
{

extern std::string BUILD_TIMESTAMP;
extern std::string BUILD_TYPE;
extern std::string BUILD_OUTPUT;
extern std::string BUILD_USER;
extern std::string BUILD_HOST;
extern std::string BUILD_NUMBER;
extern std::string BUILD_CHANGELIST;
extern std::string BUILD_VERSION;

struct CodeVersionInfoStruct
{
    std::string key;
    const std::string* value;
    int index;
};

inline constexpr int kCodeVersionInfoCount = 8;
extern CodeVersionInfoStruct CodeVersionInfoTable[kCodeVersionInfoCount];

} // namespace VersionInfoNS
