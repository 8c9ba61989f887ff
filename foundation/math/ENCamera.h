// Named marker objects that a model carries: a dummy is a named list of placed
// points (attachment and reference positions); a camera a named list of
// camera points that also carry a field of view and three further values.
//
// The file, memory and stream forms share one big-endian layout: version
// (only 0 is read), 64 name bytes, a 32-bit value kept as read, the point
// count, then the points: key, vector, 16 matrix floats row by row, and for
// cameras the field of view and three floats.
#pragma once

#include "foundation/containers/TArray.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

class EFile;
class EStream;

struct ENDummyPoint
{
    static constexpr unsigned int kFileSize = 80;

    unsigned int key = 0;
    EVec3 vector;
    EMat4 transform;
};

struct ENCameraPoint
{
    static constexpr unsigned int kFileSize = 96;

    unsigned int key = 0;
    EVec3 vector;
    EMat4 transform;
    // Radians; 0 lets the viewer use its own default.
    float fieldOfView = 0.0f;
    float values[3] = {};
};

// The shared shape of the two marker types. Every reader leaves the object
// unchanged unless it reads a whole version-0 record; the name loses every
// space after a read.
template <typename Point>
class ENMarkerNode
{
public:
    static constexpr unsigned int kNameSize = 64;
    static constexpr unsigned int kFixedSize = 76; // version, name, value, count

    ENMarkerNode() = default;
    virtual ~ENMarkerNode() = default;

    // False when the file does not hold a whole record (the object is then
    // unchanged); true, changing nothing, for a version other than 0.
    virtual bool Read(EFile* file);
    // Answers the bytes consumed of the size given: 4 for a version other
    // than 0, 0 when the block does not hold a whole record.
    virtual unsigned int Read(const unsigned char* block, unsigned int size);
    // False, with the object unchanged, when the stream runs short.
    virtual bool Read(EStream& stream);
    virtual void Write(EStream& stream) const;

    const char* GetName() const { return mName; }
    // Cut to 63 bytes.
    void SetName(const char* name);
    unsigned int GetValue() const { return mValue; }
    void SetValue(unsigned int value) { mValue = value; }
    int GetPointCount() const { return mPoints.GetSize(); }
    const Point& GetPoint(int i) const { return mPoints[i]; }
    bool AddPoint(const Point& point) { return mPoints.Add(point); }

private:
    bool Adopt(const char* name, unsigned int value, TArray<Point>& points);

    char mName[kNameSize] = {};
    unsigned int mValue = 0;
    TArray<Point> mPoints;
};

class ENDummy : public ENMarkerNode<ENDummyPoint>
{
};

class ENCamera : public ENMarkerNode<ENCameraPoint>
{
};

extern template class ENMarkerNode<ENDummyPoint>;
extern template class ENMarkerNode<ENCameraPoint>;
