/*
 * Owns an array of post pointers and destroys a post when its slot is overwritten or emptied. The
 * storage's Deallocate frees the array as well, while the collection's hides it without being
 * virtual and keeps the array, so the static type of the caller decides which one runs.
 */
#include "level/resource/WallPostCollection.h"

#include "level/instances/EInstance.h"
#include "level/resource/BitArray2D.h"

#include <new>

WallPostStorage::~WallPostStorage()
{
    WallPostStorage::Deallocate();
}

void WallPostStorage::DestroyPost(EInstance* post)
{
    // A post still in a level leaves it as it goes.
    if (post)
        post->SafeDelete();
}

bool WallPostStorage::Allocate(std::uint16_t count)
{
    Deallocate();
    if (count == 0)
        return true;
    // The trailing parentheses zero the slots, so an unfilled one reads as null.
    m_posts = new (std::nothrow) EInstance*[count]();
    if (!m_posts)
        return false;
    m_count = count;
    return true;
}

void WallPostStorage::Deallocate()
{
    for (int i = 0; i < m_count && m_posts; ++i)
    {
        // The slot is cleared before its post is destroyed, so GetPost cannot return a dying post.
        EInstance* post = m_posts[i];
        m_posts[i] = nullptr;
        DestroyPost(post);
    }
    delete[] m_posts;
    m_posts = nullptr;
    m_count = 0;
    m_xOffset = m_yOffset = m_xSize = m_ySize = 0;
}

bool WallPostStorage::SetPost(int slot, EInstance* post)
{
    // On refusal the post is not stored and stays with the caller.
    if (slot < 0 || slot >= m_count)
        return false;
    EInstance* old = m_posts[slot];
    m_posts[slot] = post;
    // Putting a post into the slot it already holds must not destroy it.
    if (old != post)
        DestroyPost(old);
    return true;
}

EInstance* WallPostStorage::GetPost(int slot) const
{
    return slot >= 0 && slot < m_count ? m_posts[slot] : nullptr;
}

void WallPostStorage::SetRect(std::uint8_t xOffset, std::uint8_t yOffset, std::uint8_t xSize, std::uint8_t ySize)
{
    m_xOffset = xOffset;
    m_yOffset = yOffset;
    m_xSize = xSize;
    m_ySize = ySize;
}

void WallPostStorage::SetRectFromMask(const BitArray2D& mask)
{
    SetRect(mask.GetXOffset(), mask.GetYOffset(), mask.GetXExtent(), mask.GetYExtent());
}

void WallPostCollection::Update()
{
    for (int i = 0; i < m_count; ++i)
    {
        if (EInstance* post = m_posts[i])
            post->Update();
    }
}

void WallPostCollection::Deallocate()
{
    for (int i = 0; i < m_count; ++i)
    {
        EInstance* post = m_posts[i];
        m_posts[i] = nullptr;
        DestroyPost(post);
    }
}
