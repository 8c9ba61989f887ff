// The 16-byte header every resource file begins with (version, four-character
// magic, a word kept for the resource, extra length), then the extra data and
// the 32-bit payload size, all most significant byte first.
#pragma once

class EFile;

class EDataHeader
{
public:
    static constexpr unsigned int kHeaderSize = 16;
    static constexpr unsigned int kNoHeader = 0xFFFFFFFFu;
    // The words of the 16 bytes.
    static constexpr unsigned int kVersionAt = 0;
    static constexpr unsigned int kMagicAt = 4;
    static constexpr unsigned int kThirdWordAt = 8;
    static constexpr unsigned int kExtraLengthAt = 12;

    // Writes the 16 bytes to `out`; the extra data and the payload size word
    // follow them.
    static void WriteHead(unsigned char* out, unsigned int version, unsigned int magic, unsigned int thirdWord,
                          unsigned int extraLength);

    EDataHeader() { Clear(); }
    ~EDataHeader() { Clear(); }
    EDataHeader(const EDataHeader&) = delete;
    EDataHeader& operator=(const EDataHeader&) = delete;

    // Frees the extra data; version, magic and payload size read 0 and the
    // third word 0xFFFFFFFF.
    void Clear();

    // Reads and checks the header at the file's position. On true the file
    // stands after the payload size word. On false (wrong magic, version
    // outside [minVersion, maxVersion], or extra data, a payload size word or
    // a payload that the file does not hold) the header is cleared and the
    // file stands where it stood, so another reader may try.
    bool Read(EFile& file, unsigned int magic, unsigned int minVersion, unsigned int maxVersion);
    // After a failed Read: true when magic and version were right but the
    // file ends inside the extra data, the payload size word or the payload
    // (a damaged resource rather than another kind of file).
    bool IsCutShort() const { return mCutShort; }

    // Null when there is none.
    const unsigned char* GetExtraData() const { return mpExtraData; }
    unsigned int GetExtraLength() const { return mExtraLength; }
    unsigned int GetVersion() const { return mVersion; }
    unsigned int GetMagic() const { return mMagic; }
    unsigned int GetThirdWord() const { return mThirdWord; }
    unsigned int GetPayloadSize() const { return mPayloadSize; }

private:
    unsigned char* mpExtraData = nullptr;
    unsigned int mVersion = 0;
    unsigned int mMagic = 0;
    unsigned int mThirdWord = kNoHeader;
    unsigned int mPayloadSize = 0;
    unsigned int mExtraLength = 0;
    bool mCutShort = false;
};
