// Prints a display list as text, one record a line, following Goto entries
// and the lists it calls: for tests, which compare whole recordings, and for
// debugging. Addresses vary from run to run, so a pointer field prints as
// "set" or "null" (a called list prints its records, indented, instead).
#pragma once

#include <string>

class EDL;
struct EDLEntry;

// Lines "block:entry Name fields", in execution order; a called list's lines
// follow its DisplayList line, indented by two spaces a level. Stops at End;
// a walk that runs on past maxRecords records says so.
std::string EDLPrint(const EDL* list, int maxRecords = 100000);
// The fields of one record, without its position.
std::string EDLPrintRecord(const EDLEntry& record);
