// The codes a reader gives for refusing its input. Kept below every layer,
// so that the host's own readers (movies) report in the program's terms.
#pragma once

enum class EReadCode : unsigned char
{
    kNone = 0,
    // The data ends before what it announces.
    kTruncated,
    kBadMagic,
    kBadVersion,
    // A count that the bytes cannot hold, or above the format's limit.
    kBadCount,
    // An offset or size that points outside the data.
    kBadOffset,
    // A field whose value the format does not allow.
    kBadValue,
    kNoMemory,
};
