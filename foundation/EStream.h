// The engine's typed byte stream. Every number goes out most significant
// byte first, the console's own order, which files and peers rely on.
//
// Reading keeps a sticky error: a read that finds fewer bytes than it needs
// sets it, and the value read is then zero. A parser checks HasError() once
// per record rather than after every field.
#pragma once

#include "foundation/EBound.h"
#include "foundation/EMat4.h"
#include "foundation/EVector.h"

class EStorable;
class EString;

class EStream
{
public:
    // The longest text ReadString consumes while looking for its zero byte;
    // a text that runs on is cut there and the stream marked in error.
    static constexpr int kMaxStringLength = 65536;

    EStream() = default;
    virtual ~EStream() = default;
    EStream(const EStream&) = delete;
    EStream& operator=(const EStream&) = delete;

    // Reads bytes up to and including a zero byte and stores the first
    // `size`. A text longer than the buffer comes back cut to at most 79
    // bytes (the engine's cut, whatever the buffer). Answers the bytes
    // consumed, the zero included.
    virtual int ReadString(char* buffer, int size);
    // Writes the bytes and a zero byte; answers the count with the zero.
    virtual int WriteString(const char* text);
    // Bytes written or read so far.
    virtual int GetPosition() = 0;
    virtual int Read(void* buffer, int size) = 0;
    virtual int Write(const void* data, int size) = 0;

    bool HasError() const { return mError; }
    void SetError() { mError = true; }
    void ClearError() { mError = false; }

    // Reads exactly size bytes or sets the error and zero-fills the buffer.
    bool ReadExact(void* buffer, int size);

    bool IsStreamingStructure() const { return mStreamingStructure; }

protected:
    bool mStreamingStructure = false;

private:
    bool mError = false;
};

EStream& operator<<(EStream& stream, unsigned char value);
EStream& operator<<(EStream& stream, bool value);
EStream& operator<<(EStream& stream, unsigned short value);
EStream& operator<<(EStream& stream, unsigned int value);
EStream& operator<<(EStream& stream, int value);
EStream& operator<<(EStream& stream, float value);
EStream& operator<<(EStream& stream, const EVec3& value);
EStream& operator<<(EStream& stream, const EBound3& value);
EStream& operator<<(EStream& stream, const EBoundSphere& value);
EStream& operator<<(EStream& stream, const EMat4& value);

EStream& operator>>(EStream& stream, unsigned char& value);
// Any non-zero byte reads as true.
EStream& operator>>(EStream& stream, bool& value);
EStream& operator>>(EStream& stream, unsigned short& value);
EStream& operator>>(EStream& stream, unsigned int& value);
EStream& operator>>(EStream& stream, int& value);
EStream& operator>>(EStream& stream, float& value);
EStream& operator>>(EStream& stream, EVec3& value);
EStream& operator>>(EStream& stream, EBound3& value);
EStream& operator>>(EStream& stream, EBoundSphere& value);
EStream& operator>>(EStream& stream, EMat4& value);
