// Why a reader refused its input: a code a test can check, the byte offset in
// the file where the check failed, and a sentence with the numbers involved
// ("model: 3 strips announced, 5 present at offset 0x1A4"). Files and streams
// keep one; the first reason set stays until it is cleared, so the check that
// failed first is the one reported.
#pragma once

#include "platform/ReadCode.h"

#include <cstdarg>

// "truncated", "bad magic", ...
const char* EReadCodeName(EReadCode code);

class EReadReason
{
public:
    static constexpr unsigned long kTextSize = 192;

    bool IsSet() const { return mCode != EReadCode::kNone; }
    EReadCode GetCode() const { return mCode; }
    unsigned long long GetOffset() const { return mOffset; }
    // The sentence, ending in " at offset 0x..."; empty when none is set.
    const char* GetText() const { return mText; }
    // The sentence without the offset.
    const char* GetMessage() const { return mMessage; }

    // Formats the sentence with the program's printing; does nothing when a
    // reason is already set.
    void Set(EReadCode code, unsigned long long offset, const char* format, ...);
    void SetV(EReadCode code, unsigned long long offset, const char* format, va_list arguments);
    // Takes the reason of a reader that worked on a part of this file (a
    // payload read into memory): its code, its offset moved by `base`, and
    // its sentence after "prefix: ".
    void SetFrom(const EReadReason& inner, unsigned long long base, const char* prefix);
    void Clear();

private:
    EReadCode mCode = EReadCode::kNone;
    unsigned long long mOffset = 0;
    char mMessage[kTextSize] = {};
    char mText[kTextSize + 32] = {};
};
