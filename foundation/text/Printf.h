// The program's own formatted printing. Every subsystem formats text through
// these, never through the C library's printf family.
//
// The format language is close to the C library's, with these differences:
// - extra sizes 'I8', 'I16', 'I32', 'I64' and 'I128' ('I128' prints the low
//   64 bits), and the binary conversion 'b' ('%#b' gives "0b101");
// - 'h' and 'hh' do not truncate; the sign flags '+' and ' ' apply to the
//   unsigned conversions too; '%#x' of 0 is "0x0";
// - floats are printed in single precision and always in fixed-point
//   notation ('%e' and '%g' included, '%g' defaulting to one decimal), and the
//   point is written even with precision 0 ("3.");
// - a width or precision above 512, an unknown conversion, 'a', 'A' and 'C'
//   print the conversion's own text ("%600d" stays "%600d").
// - sizes follow the host's types: 'l', 'j', 'z' and 't' take 64-bit values
//   and '%p' prints the whole pointer.
// No printf format attribute is given: the compiler's checker would reject
// the extra sizes and conversions.
#pragma once

#include <cstdarg>
#include <cstdint>

// Each returns the length of the complete output (also when it was cut), or
// -1 when a writer failed.
int Vsnprintf(char* buffer, unsigned long size, const char* format, va_list arguments);
int Vsnprintf8(char* buffer, unsigned long size, const char* format, va_list arguments);
int Snprintf(char* buffer, unsigned long size, const char* format, ...);
int Sprintf(char* buffer, const char* format, ...);
int Vsprintf(char* buffer, const char* format, va_list arguments);
// The debug print: at most 511 characters, to the platform's console print.
int Printf(const char* format, ...);
// A fault in data from outside that the user must hear of with the debug
// print off (a damaged index, archive or resource): at most 511 characters,
// to the platform's fault report, which prints each distinct text once.
int FaultPrintf(const char* format, ...);

// ---------------------------------------------------------------------------
// The formatting core, for callers that send formatted text somewhere other
// than a buffer.

// One parsed conversion specification.
struct FormatData
{
    static constexpr int kLeftJustify = 0;
    static constexpr int kRightJustify = 1;
    static constexpr int kZeroPad = 2;

    static constexpr int kSignMinusOnly = 1;
    static constexpr int kSignPlus = 2;
    static constexpr int kSignSpace = 3;

    static constexpr int kNoPrecision = 0x7FFFFFFF;

    static constexpr int kSizeNone = 0;
    static constexpr int kSizeChar = 1;  // hh
    static constexpr int kSizeShort = 2; // h
    static constexpr int kSizeLong = 3;  // l
    static constexpr int kSizeLongLong = 4;
    static constexpr int kSizeIntMax = 5; // j
    static constexpr int kSizeSize = 6;   // z
    static constexpr int kSizePtrDiff = 7;
    static constexpr int kSizeLongDouble = 8; // L
    static constexpr int kSizeWideText = 9;   // set for wide 's' and 'c'
    static constexpr int kSizeI8 = 10;
    static constexpr int kSizeI16 = 11;
    static constexpr int kSizeI32 = 12;
    static constexpr int kSizeI64 = 13;
    static constexpr int kSizeI128 = 14;

    int justification = kRightJustify;
    int sign = kSignMinusOnly;
    int alternateForm = 0;
    int width = 0;
    int precision = kNoPrecision;
    int size = kSizeNone;
    int conversion = 0; // 0: the conversion is invalid
};

// Widths and precisions above this are refused, so that every number fits a
// stack buffer of kFormatNumberCapacity bytes.
inline constexpr int kFormatMaxField = 512;
inline constexpr int kFormatMaxFloatPrecision = 520;
// Room for the longest number text: 520 decimals, 39 integer digits of the
// largest float, a carry digit, the sign and the point.
inline constexpr int kFormatNumberCapacity = 576;

// Receives each piece of output; false stops the formatting with result -1.
using PrintfWriter8 = bool (*)(const char* text, int length, void* context);

int VprintfCore8(PrintfWriter8 writer, void* context, const char* format, va_list arguments);

// The context of the buffer writers. The buffer may be null (measuring only).
struct SnprintfContext8
{
    char* buffer = nullptr;
    unsigned long position = 0; // bytes accounted so far, at most the capacity
    unsigned long capacity = 0;
    bool unusedFlag = false; // always false
};

// Copy what still fits below the capacity and advance by the amount copied;
// always succeed. The 16-bit form stores the low byte of each unit.
bool StringWriter8(const char* text, int length, void* context);
bool StringWriter16To8(const unsigned short* text, int count, void* context);

// Parses the conversion that starts at `at` (its '%') and returns the
// position after it; on a refused conversion data->conversion is 0 and the
// position is where parsing stopped. '*' widths and precisions are taken
// from `arguments`.
const char* ReadFormat8(const char* at, FormatData* data, va_list* arguments);

// Write a number's text so that it ends just before `end` and return its
// first character, or null when it cannot be written (a field too wide).
// `end` must have kFormatNumberCapacity bytes of room before it. WriteLong
// takes the 32-bit arguments, WriteLongLong the 64-bit ones; both are signed
// only for 'd' and 'i'.
char* WriteLong(const FormatData& data, std::int32_t value, char* end);
char* WriteLongLong(const FormatData& data, std::int64_t value, char* end);
char* WriteDouble(const FormatData& data, double value, char* end);
// The fixed-point digits of a finite, non-negative float ("12.50" for 12.5
// and precision 2), rounded half up, written to end just before `end`.
char* local_fcvt(float magnitude, int precision, char* end);
