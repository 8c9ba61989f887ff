/*
 * Defines eight strings that start out empty and a table giving each one's name, address and
 * position; because the table holds pointers, a string assigned later shows its new value there
 * too.
 */
#include "foundation/text/CodeVersionInfo.h"

namespace VersionInfoNS
{

std::string BUILD_TIMESTAMP;
std::string BUILD_TYPE;
std::string BUILD_OUTPUT;
std::string BUILD_USER;
std::string BUILD_HOST;
std::string BUILD_NUMBER;
std::string BUILD_CHANGELIST;
std::string BUILD_VERSION;

CodeVersionInfoStruct CodeVersionInfoTable[kCodeVersionInfoCount] = {
    {"BUILD_TIMESTAMP", &BUILD_TIMESTAMP, 0},
    {"BUILD_TYPE", &BUILD_TYPE, 1},
    {"BUILD_OUTPUT", &BUILD_OUTPUT, 2},
    {"BUILD_USER", &BUILD_USER, 3},
    {"BUILD_HOST", &BUILD_HOST, 4},
    {"BUILD_NUMBER", &BUILD_NUMBER, 5},
    {"BUILD_CHANGELIST", &BUILD_CHANGELIST, 6},
    {"BUILD_VERSION", &BUILD_VERSION, 7},
};

} // namespace VersionInfoNS
