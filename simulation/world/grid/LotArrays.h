// The per-tile layers of a lot: one 2-D array of cells per level, over the
// named arrays of the base, that also knows the lot's origin so that it can
// be indexed by world tiles as well as lot-local ones. Cell (x, y) is row x,
// position y; levels are 1-based in tiles and 0-based as indexes.
#pragma once

#include "simulation/base/common/c2DArray.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/placement/WorldGrid.h"

#include <atomic>
#include <memory>
#include <vector>

class ReconBuffer;

// The next layer storage stamp; 0 is never handed out.
inline unsigned long long NextLayerShapeStamp()
{
    static std::atomic<unsigned long long> next{0};
    return ++next;
}

template <typename T>
class cArray : public c2DArray<T>
{
public:
    cArray(int xSize, int ySize) : c2DArray<T>(xSize, ySize, BString()) {}
    T& At(int x, int y) const { return (*this)[x][y]; }
};

template <typename T>
class cArray3d
{
public:
    cArray3d(int xSize, int ySize, int levels) : mXSize(xSize), mYSize(ySize) { SetZSize(levels); }
    virtual ~cArray3d() = default;
    cArray3d(const cArray3d&) = delete;
    cArray3d& operator=(const cArray3d&) = delete;

    int GetXSize() const { return mXSize; }
    int GetYSize() const { return mYSize; }
    int GetZSize() const { return mLevelCount; }
    // Unique among all layers ever made, and renewed whenever a level's
    // cells may have moved or the level count changed (sizing, a read, a
    // copy), never by writing cells: the address of a cell found under one
    // stamp is that cell while the stamp holds.
    unsigned long long GetShapeStamp() const { return mShapeStamp; }
    // Cuts the list or appends zero-filled levels.
    void SetZSize(int levels)
    {
        mShapeStamp = NextLayerShapeStamp();
        if (levels < 0)
            levels = 0;
        mLevels.resize(static_cast<size_t>(levels));
        for (auto& level : mLevels)
            if (!level)
                level = std::make_shared<cArray<T>>(mXSize, mYSize);
        mLevelCount = levels;
    }
    // The level index is clamped into the list; x and y are not checked.
    cArray<T>& Level(int index) const
    {
        if (index >= mLevelCount)
            index = mLevelCount - 1;
        if (index < 0)
            index = 0;
        return *mLevels[static_cast<size_t>(index)];
    }
    T& At(int x, int y, int levelIndex) const { return Level(levelIndex).At(x, y); }
    // The tile's level is clamped into 1..levels.
    T& At(const CTilePt& t) const { return At(t.GetX(), t.GetY(), t.GetLevel() - 1); }
    T& operator()(const CTilePt& t) const { return At(t); }
    // The level grid, the index clamped into the list.
    cArray<T>& operator[](int index) const { return Level(index); }
    T GetValue(const CTilePt& t) const { return At(t); }
    void SetValue(const CTilePt& t, const T& value) { At(t) = value; }

    void Clear(const T& value)
    {
        for (int l = 0; l < mLevelCount; ++l)
            for (int x = 0; x < mXSize; ++x)
                for (int y = 0; y < mYSize; ++y)
                    At(x, y, l) = value;
    }
    // A level count, then each level from level 1 up as a packed 2-D array
    // record. A stream with more levels than the layer, or a level whose
    // shape or cell size is not the layer's, fails the buffer; the level it
    // was reading is left empty. Levels above the stream's are emptied. A layer that is only read to be dropped
    // takes any shape.
    void DoStream(ReconBuffer* buffer, bool anyShape = false)
    {
        mShapeStamp = NextLayerShapeStamp();
        int levels = mLevelCount;
        buffer->ReconInt(&levels);
        if (buffer->Failed())
            return;
        if (buffer->IsReading() && (levels < 0 || levels > mLevelCount))
        {
            buffer->CheckCount(-1);
            return;
        }
        for (int l = 0; l < levels && !buffer->Failed(); ++l)
        {
            auto& level = mLevels[static_cast<size_t>(l)];
            level->DoStream(buffer, true);
            if (buffer->IsReading() &&
                (buffer->Failed() || level->GetCellSize() != static_cast<int>(sizeof(T)) ||
                 (!anyShape && (level->GetRows() != mXSize || level->GetCellsPerRow() != mYSize))))
            {
                level = std::make_shared<cArray<T>>(mXSize, mYSize);
                buffer->CheckCount(-1);
            }
        }
        // The record is the whole layer: levels it does not hold are empty,
        // not what the layer held before the read.
        if (buffer->IsReading())
            for (int l = levels; l < mLevelCount; ++l)
                mLevels[static_cast<size_t>(l)] = std::make_shared<cArray<T>>(mXSize, mYSize);
    }
    // Level index i in resource (baseId | i), a packed array record each.
    // Reading stops at the first error and returns it; a level whose shape
    // or cell size is not the layer's is an error and is left empty.
    int ReadFromDisk(iResFile* file, int type, int baseId, ResConvertCallback callback = nullptr)
    {
        mShapeStamp = NextLayerShapeStamp();
        for (int l = 0; l < mLevelCount; ++l)
        {
            auto& level = mLevels[static_cast<size_t>(l)];
            int error = level->ReadFromDisk(file, type, static_cast<short>(baseId | l), callback);
            if (error == 0 && (level->GetCellSize() != static_cast<int>(sizeof(T)) || level->GetRows() != mXSize ||
                               level->GetCellsPerRow() != mYSize))
                error = kResErrBadBlock;
            if (error != 0)
            {
                level = std::make_shared<cArray<T>>(mXSize, mYSize);
                return error;
            }
        }
        return 0;
    }
    int WriteToDisk(iResFile* file, int type, int baseId) const
    {
        for (int l = 0; l < mLevelCount; ++l)
            if (const int error =
                    mLevels[static_cast<size_t>(l)]->WriteToDisk(file, type, static_cast<short>(baseId | l), true))
                return error;
        return 0;
    }
    void CopyFrom(const cArray3d& other)
    {
        SetZSize(other.mLevelCount);
        for (int l = 0; l < mLevelCount; ++l)
            Level(l).CopyFrom(&other.Level(l));
        mShapeStamp = NextLayerShapeStamp();
    }

protected:
    std::vector<std::shared_ptr<cArray<T>>> mLevels;
    int mXSize;
    int mYSize;
    int mLevelCount = 0;
    unsigned long long mShapeStamp = 0;
};

template <typename T>
class MultiLevelArray : public cArray3d<T>
{
public:
    MultiLevelArray(int xSize, int ySize, int originX, int originY, int levels)
        : cArray3d<T>(xSize, ySize, levels), mOriginX(originX), mOriginY(originY), mEndX(originX + xSize),
          mEndY(originY + ySize)
    {
    }
    int GetOriginX() const { return mOriginX; }
    int GetOriginY() const { return mOriginY; }
    // World tiles, not checked.
    T GetValueWorld(const CTilePt& t) const
    {
        return this->At(t.GetX() - mOriginX, t.GetY() - mOriginY, t.GetLevel() - 1);
    }
    // Stored level counted from 0.
    T GetValueWorld(int x, int y, int level) const { return this->At(x - mOriginX, y - mOriginY, level); }
    // The world tile lies off the array; the level is not tested.
    bool IsOutside(const CTilePt& t) const
    {
        return t.GetX() < mOriginX || t.GetX() >= mEndX || t.GetY() < mOriginY || t.GetY() >= mEndY;
    }
    void SetValueWorld(const CTilePt& t, const T& value)
    {
        this->At(t.GetX() - mOriginX, t.GetY() - mOriginY, t.GetLevel() - 1) = value;
    }

private:
    int mOriginX;
    int mOriginY;
    int mEndX;
    int mEndY;
};

class CFloorArray : public MultiLevelArray<unsigned char>
{
public:
    using MultiLevelArray::MultiLevelArray;
    ~CFloorArray() override;
};

class CRoomArray : public MultiLevelArray<unsigned char>
{
public:
    using MultiLevelArray::MultiLevelArray;
    ~CRoomArray() override;
};

class CFlagArray : public MultiLevelArray<unsigned char>
{
public:
    using MultiLevelArray::MultiLevelArray;
    ~CFlagArray() override;
    // After an older file: buildable on, not-editable and blocking off.
    void Init();
    void AndAll(unsigned char mask);
};

class CWallArray : public MultiLevelArray<TileWallStorage>
{
public:
    using MultiLevelArray::MultiLevelArray;
    ~CWallArray() override;
    // Lot-local tiles. Outside the array: a record with no walls.
    TileWalls GetWallTile(const CTilePt& tile) const;
    // As GetWallTile without the marks of the neighbours' diagonals, which
    // only adding a wall reads: a room's count of its walls reads thousands
    // of tiles at a time.
    TileWalls GetWallFaces(const CTilePt& tile) const;
    // The tile holds no wall segment; a tile outside the array holds none.
    bool IsWallFree(const CTilePt& tile) const;
    // Lot-local tiles; a tile outside the array is left alone. Shared edges
    // are marked on both tiles, their style and placement kept on the one
    // that owns the edge.
    void SetWallTile(const CTilePt& tile, TileWalls walls);

private:
    TileWalls ReadWallTile(const CTilePt& tile, bool neighbourDiagonals) const;
};
