/*
 * Reads and writes the records of named marker points. Each Read wraps its file, block or stream
 * in a ByteSource and hands it to Parse, which fills local variables; only a whole record goes on
 * to Adopt, which replaces the object's contents. Write puts out the fields in the order in which
 * Parse takes them.
 */
#include "foundation/math/ENCamera.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/io/EFile.h"
#include "foundation/io/EStream.h"

#include <cstring>

namespace
{

// Where a record's bytes come from. Remaining() is -1 when the source cannot
// tell.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Delivers exactly size bytes and moves past them, or answers false, after which the contents
    // of out must not be used.
    virtual bool Take(void* out, unsigned int size) = 0;
    virtual long long Remaining() = 0;
};

class FileSource : public ByteSource
{
public:
    explicit FileSource(EFile& file) : mFile(file) {}
    bool Take(void* out, unsigned int size) override { return mFile.Read(out, size) == size; }
    long long Remaining() override
    {
        return static_cast<long long>(mFile.GetLength()) - static_cast<long long>(mFile.Tell());
    }

private:
    EFile& mFile;
};

class BlockSource : public ByteSource
{
public:
    // A null block counts as empty, so the first Take fails before any byte is touched.
    BlockSource(const unsigned char* block, unsigned int size) : mpBlock(block), mSize(block ? size : 0) {}
    bool Take(void* out, unsigned int size) override
    {
        // Compared with what is left, not as mUsed + size, which could wrap around; mUsed never
        // passes mSize, so the subtraction cannot.
        if (size > mSize - mUsed)
            return false;
        std::memcpy(out, mpBlock + mUsed, size);
        mUsed += size;
        return true;
    }
    long long Remaining() override { return mSize - mUsed; }
    unsigned int Used() const { return mUsed; }

private:
    const unsigned char* mpBlock;
    unsigned int mSize;
    unsigned int mUsed = 0;
};

class StreamSource : public ByteSource
{
public:
    explicit StreamSource(EStream& stream) : mStream(stream) {}
    bool Take(void* out, unsigned int size) override
    {
        return mStream.ReadExact(out, static_cast<int>(size)) && !mStream.HasError();
    }
    long long Remaining() override { return mStream.GetRemaining(); }

private:
    EStream& mStream;
};

// Decodes the 80 bytes that both point types begin with: key at 0, vector at 4, matrix from 16.
// Element 6, for example, is read at byte 40 and goes to row 1, column 2.
void DecodeCommon(const unsigned char* bytes, unsigned int& key, EVec3& vector, EMat4& transform)
{
    key = ReadU32BE(bytes);
    vector = EVec3(ReadF32BE(bytes + 4), ReadF32BE(bytes + 8), ReadF32BE(bytes + 12));
    for (int i = 0; i < 16; ++i)
        transform.m[i / 4][i % 4] = ReadF32BE(bytes + 16 + 4 * i);
}

void Decode(const unsigned char* bytes, ENDummyPoint& point)
{
    DecodeCommon(bytes, point.key, point.vector, point.transform);
}

void Decode(const unsigned char* bytes, ENCameraPoint& point)
{
    DecodeCommon(bytes, point.key, point.vector, point.transform);
    point.fieldOfView = ReadF32BE(bytes + 80);
    for (int i = 0; i < 3; ++i)
        point.values[i] = ReadF32BE(bytes + 84 + 4 * i);
}

void WriteCommon(EStream& stream, unsigned int key, const EVec3& vector, const EMat4& transform)
{
    stream << key << vector << transform;
}

void WritePoint(EStream& stream, const ENDummyPoint& point)
{
    WriteCommon(stream, point.key, point.vector, point.transform);
}

void WritePoint(EStream& stream, const ENCameraPoint& point)
{
    WriteCommon(stream, point.key, point.vector, point.transform);
    stream << point.fieldOfView << point.values[0] << point.values[1] << point.values[2];
}

// OtherVersion is no failure: the readers leave the object alone and report no error. Short also
// covers a count that cannot be right and a point that could not be added.
enum class Outcome
{
    Whole,
    OtherVersion,
    Short,
};

// Reads one record into the outputs, which the caller adopts only when the
// record is whole.
template <typename Point>
Outcome Parse(ByteSource& source, char* name, unsigned int& value, TArray<Point>& points)
{
    unsigned char word[4];
    if (!source.Take(word, 4))
        return Outcome::Short;
    if (ReadU32BE(word) != 0)
        return Outcome::OtherVersion;
    // The name is taken as raw bytes and may lack a closing zero; Adopt deals with that.
    if (!source.Take(name, ENMarkerNode<Point>::kNameSize) || !source.Take(word, 4))
        return Outcome::Short;
    value = ReadU32BE(word);
    if (!source.Take(word, 4))
        return Outcome::Short;
    std::int32_t count = ReadS32BE(word);
    // The count comes from outside: it must fit in what the source holds
    // before a single point is allocated for it.
    long long remaining = source.Remaining();
    // Dividing what is left avoids a product that could overflow. With 200 bytes left and points
    // of 80, at most 2 fit, so a count of 3 is refused. When the source cannot tell, the check is
    // skipped and the loop stops at the first point that falls short.
    if (count < 0 || (remaining >= 0 && count > remaining / Point::kFileSize))
        return Outcome::Short;
    for (std::int32_t i = 0; i < count; ++i)
    {
        unsigned char bytes[Point::kFileSize];
        Point point;
        if (!source.Take(bytes, Point::kFileSize))
            return Outcome::Short;
        Decode(bytes, point);
        if (!points.Add(point))
            return Outcome::Short;
    }
    return Outcome::Whole;
}

} // namespace

template <typename Point>
void ENMarkerNode<Point>::SetName(const char* name)
{
    // Clearing the whole array keeps the last byte zero and leaves no remains of a longer old name
    // for Write to put out. Spaces are kept here, unlike after a read.
    std::memset(mName, 0, sizeof(mName));
    if (name)
        std::strncpy(mName, name, sizeof(mName) - 1);
}

template <typename Point>
bool ENMarkerNode<Point>::Adopt(const char* name, unsigned int value, TArray<Point>& points)
{
    // The name is a text of at most 63 bytes, whatever the record held, and
    // keeps no spaces.
    int used = 0;
    // At most 63 bytes are looked at, so the fill below has at least one byte left to end the
    // text. A name of "ab cd" becomes "abcd".
    for (unsigned int i = 0; i < kNameSize - 1 && name[i]; ++i)
    {
        if (name[i] != ' ')
            mName[used++] = name[i];
    }
    std::memset(mName + used, 0, sizeof(mName) - static_cast<unsigned int>(used));
    mValue = value;
    mPoints.RemoveAll();
    return mPoints.Insert(points.GetData(), 0, points.GetSize());
}

// A short record also marks the file in error; a null file only answers false.
template <typename Point>
bool ENMarkerNode<Point>::Read(EFile* file)
{
    if (!file)
        return false;
    FileSource source(*file);
    char name[kNameSize];
    unsigned int value = 0;
    TArray<Point> points;
    switch (Parse(source, name, value, points))
    {
    case Outcome::Whole:
        return Adopt(name, value, points);
    case Outcome::OtherVersion:
        return true;
    case Outcome::Short:
        break;
    }
    file->SetReadError();
    return false;
}

template <typename Point>
unsigned int ENMarkerNode<Point>::Read(const unsigned char* block, unsigned int size)
{
    BlockSource source(block, size);
    char name[kNameSize];
    unsigned int value = 0;
    TArray<Point> points;
    switch (Parse(source, name, value, points))
    {
    case Outcome::Whole:
        // For a whole record this is 76 bytes plus the points: two dummy points give 76 + 160 =
        // 236.
        return Adopt(name, value, points) ? source.Used() : 0;
    case Outcome::OtherVersion:
        return 4;
    case Outcome::Short:
        break;
    }
    return 0;
}

template <typename Point>
bool ENMarkerNode<Point>::Read(EStream& stream)
{
    StreamSource source(stream);
    char name[kNameSize];
    unsigned int value = 0;
    TArray<Point> points;
    switch (Parse(source, name, value, points))
    {
    case Outcome::Whole:
        return Adopt(name, value, points);
    // Only the version word has been taken, so the stream stands right after it, with no error
    // set.
    case Outcome::OtherVersion:
        return true;
    case Outcome::Short:
        break;
    }
    stream.SetError();
    return false;
}

template <typename Point>
void ENMarkerNode<Point>::Write(EStream& stream) const
{
    stream << 0u;
    // All 64 bytes go out, padding included, because Parse expects a name of fixed size.
    stream.Write(mName, kNameSize);
    stream << mValue << mPoints.GetSize();
    for (int i = 0; i < mPoints.GetSize(); ++i)
        WritePoint(stream, mPoints[i]);
}

// The header declares both instantiations extern, so the member bodies other files link to are
// produced here. A new point type needs its own line, as well as Decode and WritePoint overloads.
template class ENMarkerNode<ENDummyPoint>;
template class ENMarkerNode<ENCameraPoint>;
