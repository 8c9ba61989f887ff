// What every host program does alike with its command line and the files it
// is given: numbers are read strictly, a file that cannot be read says why,
// and no exception leaves a program's main.
#pragma once

#include <string>
#include <vector>

namespace tavscli
{

// A whole number in decimal or, after "0x", in hexadecimal, that is the whole
// of `text` and lies in [low, high]. No sign unless `low` is negative; no
// spaces; no octal (a leading 0 is decimal).
bool ParseInteger(const char* text, long long low, long long high, long long& out);
// A decimal number (a point and fraction allowed) in [low, high].
bool ParseReal(const char* text, double low, double high, double& out);
// "WHAT must be a whole number from LOW to HIGH, not 'TEXT'".
std::string NumberError(const char* what, const char* text, long long low, long long high);

// "--help" or "-h".
bool IsHelp(const char* arg);
// An option's value: present and not itself an option. When it is not, the
// reason ("--disc needs a value") goes into `error`.
bool TakeValue(int argc, char** argv, int& i, const char*& value, std::string& error);

// The whole of a regular file. False, with a reason naming the file, when it
// is missing, a folder or unreadable.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out, std::string& error);

// Writes `bytes` as the whole of the file at `path`. False, with a reason
// naming the file, when it cannot be written.
bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);

// Runs `body` and turns any exception that leaves it into a message on
// standard error and exit status 1.
int GuardedMain(const char* program, int (*body)(int, char**), int argc, char** argv);

} // namespace tavscli
