// The script version that two conversions follow, and the C library's text
// readers as the conversions use them: every one saturates at the ends of
// its type, so no text, however long or malformed, converts undefinedly.
#pragma once

#include <cstdint>

// 7 turns an undefined value's text into "undefined" and makes every
// non-empty text true; any other version keeps the older rows.
int VurGetSwfVersion();
void VurSetSwfVersion(int version);

// atoi's reading, with the 32-bit saturation of strtol.
std::int32_t Vur_atoi(const char* text);
// strtol in base 16, saturated to 32 bits.
std::int32_t Vur_atoh(const char* text);
// atof's reading narrowed to a float; past the float range it is infinite.
float Vur_atoff(const char* text);
// Truncation toward zero, saturated; NaN gives the smallest integer.
std::int32_t VurFloatToInteger(float value);
