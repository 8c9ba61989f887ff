/*
 * Builds an array of heap strings from one pattern and hands them out by index. The object owns
 * them, so a returned pointer lasts only until the next GenerateString or DeleteString, or the
 * destructor.
 */
#include "ui/screens/system/support/UIStringGenerator.h"

#include "foundation/text/Printf.h"

#include <cstring>

void FillNumberField(char* out, int value, int digits)
{
    char format[16];
    // The doubled percent sign survives as one, making a format for the second call: 3 digits
    // build %03d, which prints 7 as 007.
    Snprintf(format, sizeof(format), "%%0%dd", digits);
    Snprintf(out, static_cast<unsigned long>(digits > 11 ? digits : 11) + 1, format, value);
}

UIStringGenerator::UIStringGenerator(const char* pattern, int count, int digits)
{
    GenerateString(pattern, count, digits);
}

UIStringGenerator::~UIStringGenerator()
{
    DeleteString();
}

void UIStringGenerator::GenerateString(const char* pattern, int count, int digits)
{
    // This runs before the arguments are checked, so a refused call leaves an empty set and not
    // the old keys.
    DeleteString();
    if (!pattern || count <= 0 || digits < 0)
        return;
    if (digits > kNumberFieldSize - 1)
        digits = kNumberFieldSize - 1;
    // The pattern's "%s" gives its two characters to the number, which
    // leaves room for digits + 2 of them.
    const std::size_t size = static_cast<std::size_t>(digits) + std::strlen(pattern) + 1;
    mStrings = new char*[static_cast<std::size_t>(count)];
    mCount = count;
    for (int i = 0; i < count; ++i)
    {
        char number[kNumberFieldSize];
        FillNumberField(number, i, digits);
        mStrings[i] = new char[size];
        Snprintf(mStrings[i], size, pattern, number);
    }
}

void UIStringGenerator::DeleteString()
{
    for (int i = 0; i < mCount; ++i)
        delete[] mStrings[i];
    delete[] mStrings;
    mStrings = nullptr;
    mCount = 0;
}

const char* UIStringGenerator::GetString(int i) const
{
    if (i < 0 || i >= mCount)
        return nullptr;
    return mStrings[i];
}
