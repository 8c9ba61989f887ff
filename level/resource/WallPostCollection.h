// The level's wall posts: a grid rectangle (the first mask's header once a
// lot world has taken the masks over) and the posts themselves, which the
// level updates and draws like small mid-lot pieces. The storage owns the
// posts it holds.
#pragma once

#include <cstdint>

class EInstance;
class ERLevel;
class BitArray2D;

class WallPostStorage
{
public:
    WallPostStorage() = default;
    // Frees the array and every post left in it.
    ~WallPostStorage();
    WallPostStorage(const WallPostStorage&) = delete;
    WallPostStorage& operator=(const WallPostStorage&) = delete;

    // An array of `count` empty slots in place of the old one (whose posts
    // go); false, with nothing held, when it cannot be had.
    bool Allocate(std::uint16_t count);
    // Frees the pointer array (destroying the posts still in it) and sets
    // the rectangle and the count to 0.
    void Deallocate();

    // Takes the post into the slot, destroying the one it held; false for a
    // slot outside the array.
    bool SetPost(int slot, EInstance* post);
    EInstance* GetPost(int slot) const;
    std::uint16_t GetCount() const { return m_count; }

    // The grid rectangle: the four header bytes of a mask.
    void SetRect(std::uint8_t xOffset, std::uint8_t yOffset, std::uint8_t xSize, std::uint8_t ySize);
    void SetRectFromMask(const BitArray2D& mask);
    std::uint8_t GetXOffset() const { return m_xOffset; }
    std::uint8_t GetYOffset() const { return m_yOffset; }
    std::uint8_t GetXSize() const { return m_xSize; }
    std::uint8_t GetYSize() const { return m_ySize; }

protected:
    static void DestroyPost(EInstance* post);

    std::uint8_t m_xOffset = 0;
    std::uint8_t m_yOffset = 0;
    std::uint8_t m_xSize = 0;
    std::uint8_t m_ySize = 0;
    std::uint16_t m_count = 0;
    EInstance** m_posts = nullptr;
};

class WallPostCollection : public WallPostStorage
{
public:
    explicit WallPostCollection(ERLevel* level = nullptr) : m_level(level) {}
    ~WallPostCollection() { Deallocate(); }
    WallPostCollection(const WallPostCollection&) = delete;
    WallPostCollection& operator=(const WallPostCollection&) = delete;

    // Every post that is there runs its update.
    void Update();
    // Destroys every post and clears its slot; the array, the rectangle
    // and the count stay.
    void Deallocate();

    ERLevel* GetLevel() const { return m_level; }
    std::uint8_t GetFlags() const { return m_flags; }

private:
    ERLevel* m_level;
    std::uint8_t m_flags = 0;
};
