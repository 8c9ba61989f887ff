// The engine's typed byte stream. Every number goes out most significant
// byte first, the console's own order, which files and peers rely on.
//
// Reading keeps a sticky error: a read that finds fewer bytes than it needs
// sets it, and the value read is then zero. A parser checks HasError() once
// per record rather than after every field.
#pragma once

#include "foundation/io/EReadReason.h"
#include "foundation/io/ETypedRead.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

class EStorable;
class EString;
struct ENodeListNode;
template <typename T>
class TNodeList;
template <typename Key, typename Value>
class TRedBlackTree;

struct StructureGraph;
class ETypeInfo;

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
    // Bytes left to read, or -1 when the stream cannot tell. Readers of
    // counts from outside bound them by it before they allocate.
    virtual int GetRemaining() { return -1; }

    bool HasError() const { return mError; }
    void SetError() { mError = true; }
    void ClearError()
    {
        mError = false;
        mReason.Clear();
    }
    // Why a reader refused the stream (a short read sets one too); the
    // first reason stays until ClearError.
    EReadReason& GetReason() { return mReason; }
    const EReadReason& GetReason() const { return mReason; }

    // Reads exactly size bytes or sets the error and zero-fills the buffer.
    bool ReadExact(void* buffer, int size);

    bool IsStreamingStructure() const { return mStreamingStructure; }
    // The type the root of the next structure read must have; a structure
    // whose root is of another type is refused whole. Null: any type.
    void ExpectStructureRoot(const ETypeInfo* type) { mpExpectedRoot = type; }
    // Writes every object reachable from root; answers the bytes written.
    int WriteStructure(EStorable& root);
    // Reads a structure of count objects and answers its root. Null, with
    // every object made so far destroyed and the stream in error, when the
    // data is short, names a type no record answers, or is inconsistent.
    EStorable* ReadStructure(unsigned int count);

protected:
    bool mStreamingStructure = false;

private:
    bool mError = false;
    EReadReason mReason;
    // While a structure is written, shared with the scratch stream that
    // collects the bodies. A placeholder is 4 bytes, too few for a host
    // pointer, so the objects referenced are listed beside their positions.
    TNodeList<int>* mpReferencePositions = nullptr;
    TNodeList<EStorable*>* mpReferenceTargets = nullptr;
    TNodeList<EStorable*>* mpPending = nullptr;
    ENodeListNode* mpInsertion = nullptr;
    TRedBlackTree<EStorable*, int>* mpObjectMap = nullptr;
    // While a structure is read.
    EStorable** mppObjectTable = nullptr;
    unsigned int mObjectCount = 0;
    StructureGraph* mpStructureGraph = nullptr;
    const ETypeInfo* mpExpectedRoot = nullptr;

    friend EStream& operator<<(EStream& stream, EStorable* object);
    friend EStream& operator>>(EStream& stream, EStorable*& object);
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

// Numbers and math types are read by foundation/io/ETypedRead.h.

// The text and its zero byte; read back through a 1024-byte buffer (so at
// most 79 bytes of a longer text).
EStream& operator<<(EStream& stream, const EString& value);
EStream& operator>>(EStream& stream, EString& value);
