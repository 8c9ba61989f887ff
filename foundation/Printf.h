// The program's own formatted printing. Every subsystem formats text through
// these, never through the C library's printf family.
#pragma once

#include <cstdarg>

// Each returns the length of the complete output (also when it was cut), or
// -1 when a writer failed.
int Vsnprintf(char* buffer, unsigned long size, const char* format, va_list arguments);
int Snprintf(char* buffer, unsigned long size, const char* format, ...);
int Sprintf(char* buffer, const char* format, ...);
int Vsprintf(char* buffer, const char* format, va_list arguments);
// The debug print: at most 511 characters, to the platform's console print.
int Printf(const char* format, ...);
