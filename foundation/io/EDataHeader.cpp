/*
 * Writes and reads the fixed head of a resource file. Read works in stages that each depend on the
 * one before: the 16 bytes, the extra data, then the payload size word, with announced lengths
 * compared with the file's length. A failure at any stage ends in the same place, which clears the
 * object and seeks back to the start, and most refusals leave their cause in the file's read
 * reason.
 */
#include "foundation/io/EDataHeader.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/io/EFile.h"
#include "foundation/memory/QZHeap.h"

// `out` must have room for kHeaderSize bytes. `extraLength` has to equal the extra bytes written
// next, because Read looks for the payload size word at 16 + extraLength.
void EDataHeader::WriteHead(unsigned char* out, unsigned int version, unsigned int magic, unsigned int thirdWord,
                            unsigned int extraLength)
{
    WriteU32BE(out + kVersionAt, version);
    WriteU32BE(out + kMagicAt, magic);
    WriteU32BE(out + kThirdWordAt, thirdWord);
    WriteU32BE(out + kExtraLengthAt, extraLength);
}

void EDataHeader::Clear()
{
    if (mpExtraData)
        MainHeap()->Free(mpExtraData);
    // Reset so that a second Clear, such as the destructor's after a failed Read, does not free
    // the block again.
    mpExtraData = nullptr;
    mExtraLength = 0;
    mVersion = 0;
    mMagic = 0;
    mThirdWord = kNoHeader;
    mPayloadSize = 0;
    mCutShort = false;
}

bool EDataHeader::Read(EFile& file, unsigned int magic, unsigned int minVersion, unsigned int maxVersion)
{
    const unsigned int start = file.Tell();
    unsigned int extraLength = 0;
    bool passed = false;
    bool whole = false;
    // The check is made twice, each time from a fresh read of the header.
    for (int attempt = 0; attempt < 2 && !passed; ++attempt)
    {
        // Drops what an earlier Read or attempt left, so a short read cannot be judged by old
        // fields.
        Clear();
        file.Seek(start, EFile::eSeekStart);
        unsigned char bytes[kHeaderSize];
        whole = file.Read(bytes, kHeaderSize) == kHeaderSize;
        if (!whole)
            continue;
        mVersion = ReadU32BE(bytes + kVersionAt);
        mMagic = ReadU32BE(bytes + kMagicAt);
        mThirdWord = ReadU32BE(bytes + kThirdWordAt);
        extraLength = ReadU32BE(bytes + kExtraLengthAt);
        passed = mMagic == magic && mVersion >= minVersion && mVersion <= maxVersion;
    }
    // Kept apart because `passed` goes on to carry the later checks, while IsCutShort needs to
    // know that magic and version were right.
    const bool matched = passed;
    EReadReason& reason = file.GetReason();
    // Shortness is tested first: after a short read the fields hold only Clear's values, and
    // comparing them would blame the magic.
    if (!whole)
        reason.Set(EReadCode::kTruncated, start, "data header: %u bytes wanted, fewer present", kHeaderSize);
    else if (mMagic != magic)
        reason.Set(EReadCode::kBadMagic, start + kMagicAt, "data header: magic %08x, %08x expected", mMagic, magic);
    else if (!passed)
        reason.Set(EReadCode::kBadVersion, start, "data header: version %u, %u to %u expected", mVersion, minVersion,
                   maxVersion);

    // The extra data and the payload size word must lie within the file
    // before anything is allocated for them.
    if (passed)
    {
        // Summed in 64 bits, as an extra length near 0xFFFFFFFF would wrap in 32 and pass. With
        // start 0 and 100 extra bytes the file must hold at least 120.
        unsigned long long end = static_cast<unsigned long long>(start) + kHeaderSize + extraLength + 4;
        passed = end <= file.GetLength();
        if (!passed)
            reason.Set(EReadCode::kTruncated, start + kExtraLengthAt,
                       "data header: %u extra bytes and a size announced, %llu present", extraLength,
                       file.GetLength() > start + kHeaderSize ? file.GetLength() - start - kHeaderSize : 0ull);
    }
    if (passed && extraLength != 0)
    {
        mpExtraData = static_cast<unsigned char*>(MainHeap()->MallocWrapper(extraLength, 0));
        mExtraLength = extraLength;
        passed = mpExtraData && file.Read(mpExtraData, extraLength) == extraLength;
    }
    if (passed)
    {
        unsigned char bytes[4];
        passed = file.Read(bytes, 4) == 4;
        if (passed)
            mPayloadSize = ReadU32BE(bytes);
    }
    // The payload size is what the resource reads and records: a payload
    // that would run past the end of the file is a damaged resource.
    if (passed)
    {
        unsigned int position = file.Tell();
        unsigned int length = file.GetLength();
        // The position test guards the subtraction from wrapping. With length 100 and position 20,
        // a payload of 80 passes and 81 is refused.
        passed = position <= length && mPayloadSize <= length - position;
        if (!passed)
            reason.Set(EReadCode::kTruncated, position, "data header: %u payload bytes announced, %u present",
                       mPayloadSize, position <= length ? length - position : 0u);
    }
    if (!passed)
    {
        Clear();
        file.Seek(start, EFile::eSeekStart);
        // Set after Clear, which resets the flag.
        mCutShort = matched;
    }
    return passed;
}
