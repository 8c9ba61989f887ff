// The bytes of one resource, taken from its file into a main-heap block so
// that its parser can check every count against what remains before it
// allocates anything, and helpers for such parsers.
#pragma once

#include "engine/resource/EResourceFormats.h"

class EDataHeader;
class EFile;
class EStream;
class EString;

class EResourceBytes
{
public:
    EResourceBytes() = default;
    ~EResourceBytes() { Free(); }
    EResourceBytes(const EResourceBytes&) = delete;
    EResourceBytes& operator=(const EResourceBytes&) = delete;

    // Reads `count` bytes at the file's position. False when the file does
    // not hold them or no memory can be had.
    bool Read(EFile& file, unsigned int count);
    void Free();

    const unsigned char* GetData() const { return mpData; }
    unsigned int GetSize() const { return mSize; }

private:
    unsigned char* mpData = nullptr;
    unsigned int mSize = 0;
};

// Reads the data header of a resource of `size` bytes at the file's position
// and checks that the payload it announces lies within them. False, with the
// file's reason set ("<family>: N payload bytes announced, M present"), when
// either fails.
bool ReadResourceHeader(EFile& file, unsigned int size, const EResourceFormat& format, EDataHeader& header,
                        const char* family);

// After ReadResourceHeader refused into `header`: true when the bytes are
// another kind or version of file (or too few for any header), which some
// readers load as their default; that is no damage, so the reason is
// cleared. False when the resource is of the kind but damaged.
bool ClearIfAnotherKind(EFile& file, const EDataHeader& header);

// What a resource of `size` bytes (0: unknown, up to the end of the file)
// may read from the file's position.
unsigned int ResourceBytesAvailable(EFile& file, unsigned int size);

// Whether the stream still holds `count` records of at least `each` bytes;
// a count that does not fit marks the stream in error, with a reason that
// names the records as `what`.
bool StreamHolds(EStream& stream, unsigned long long count, unsigned long long each, const char* what = "records");

// A zero-terminated text of any length up to the stream's limit; a text
// that the data cuts short marks the stream in error.
void ReadZeroTerminated(EStream& stream, EString& text);
