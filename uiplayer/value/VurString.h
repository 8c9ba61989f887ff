// The script string value: a text and the link that chains it in its string
// pool bucket, or on the free list of recycled string values once destroyed.
#pragma once

#include "uiplayer/value/QZStringC.h"
#include "uiplayer/value/VurValue.h"

class VurString : public VurValueNoGC
{
public:
    // Made through Create; public for the pool's placement.
    VurString();

    // A string value with the empty text, a recycled one when there is one;
    // null when the pool has no memory.
    static VurString* Create();
    static VurString* Create(const char* text);
    // Destroys every recycled string value.
    static void ClearFreeList();
    static int FreeCount();

    void cpy(const char* text) { mText = text; }
    // Shares the other string's record.
    void cpy(const QZStringC* text) { mText = *text; }
    const QZStringC& Text() const { return mText; }
    QZStringC& Text() { return mText; }

    // The bucket chain of the string pool.
    VurString* mNext = nullptr;

    static void RegisterOps();

private:
    static void Destroy(VurValue* self);
    QZStringC mText;
    static VurString* spFirstFree;
};

struct VurValueFactory
{
    static VurString* CreateString(const char* text) { return VurString::Create(text); }
};
