/*
 * Turns the raw Read and Write of an open file into typed transfers and keeps the pointer to the
 * installed file manager. Numbers and strings all go through ReadBytes and WriteBytes, which
 * report a short or failed transfer as false. A failed call does not seek back, so the position
 * may be left inside a value.
 */
#include "simulation/base/save/PVNFileManager.h"

#include "foundation/io/ByteOrder.h"

#include <cstring>

namespace
{
PVNFileManager* s_pvnFileManager = nullptr;
} // namespace

bool PVNFile::ReadBytes(unsigned char* buffer, int bytes)
{
    if (!buffer || bytes < 0)
        return false;
    // A request for zero bytes succeeds without reaching Read, which is how an empty string
    // passes.
    return bytes == 0 || Read(buffer, bytes) == bytes;
}

bool PVNFile::WriteBytes(const unsigned char* buffer, int bytes)
{
    if (!buffer || bytes < 0)
        return false;
    return bytes == 0 || Write(buffer, bytes) == bytes;
}

bool PVNFile::ReadByte(unsigned char* value)
{
    return ReadBytes(value, 1);
}

bool PVNFile::WriteByte(unsigned char value)
{
    return WriteBytes(&value, 1);
}

bool PVNFile::ReadInteger(int* value)
{
    unsigned char stored[4];
    if (!value || !ReadBytes(stored, 4))
        return false;
    *value = ReadS32BE(stored);
    return true;
}

bool PVNFile::WriteInteger(int value)
{
    unsigned char stored[4];
    WriteS32BE(stored, value);
    return WriteBytes(stored, 4);
}

bool PVNFile::ReadFloat(float* value)
{
    unsigned char stored[4];
    if (!value || !ReadBytes(stored, 4))
        return false;
    *value = ReadF32BE(stored);
    return true;
}

bool PVNFile::WriteFloat(float value)
{
    unsigned char stored[4];
    WriteF32BE(stored, value);
    return WriteBytes(stored, 4);
}

bool PVNFile::ReadString(char* buffer, int size)
{
    unsigned char shortLength = 0;
    if (!buffer || size <= 0 || !ReadByte(&shortLength))
        return false;
    int length = shortLength;
    if (shortLength == kLongStringLength && !ReadInteger(&length))
        return false;
    // The terminator needs a place too: a buffer of 16 takes at most 15 characters. A refusal
    // comes after the length field has been consumed.
    if (length < 0 || length >= size)
        return false;
    if (!ReadBytes(reinterpret_cast<unsigned char*>(buffer), length))
        return false;
    buffer[length] = '\0';
    return true;
}

bool PVNFile::WriteString(const char* text)
{
    if (!text)
        return false;
    const std::size_t length = std::strlen(text);
    if (length > 0x7FFFFFFFu)
        return false;
    // 254 characters get a one-byte length; 255 get five bytes, FF 00 00 00 FF.
    if (length < kLongStringLength)
    {
        if (!WriteByte(static_cast<unsigned char>(length)))
            return false;
    }
    else if (!WriteByte(kLongStringLength) || !WriteInteger(static_cast<int>(length)))
        return false;
    return WriteBytes(reinterpret_cast<const unsigned char*>(text), static_cast<int>(length));
}

PVNFileManager* GetPVNFileManager()
{
    return s_pvnFileManager;
}

// Nothing is deleted here; the previous manager goes back to the caller, who can reinstall it
// later.
PVNFileManager* SetPVNFileManager(PVNFileManager* manager)
{
    PVNFileManager* previous = s_pvnFileManager;
    s_pvnFileManager = manager;
    return previous;
}
