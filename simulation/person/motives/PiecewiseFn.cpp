/*
 * Stores points in arrays from the main heap, inserts them in x order and keeps the reciprocal
 * widths in step. SetMaxPoints has to come before any point is added, as it sets the room and
 * drops earlier points. Text goes through AddPointsFromText, which cuts out items, has ParseItem
 * read them and hands the results to AddPoint.
 */
#include "simulation/person/motives/PiecewiseFn.h"

#include "foundation/memory/QZHeap.h"

PiecewiseFn::~PiecewiseFn()
{
    SetMaxPoints(0);
}

void PiecewiseFn::SetMaxPoints(int n)
{
    if (mpPoints)
        MainHeap()->Free(mpPoints);
    if (mpReciprocals)
        MainHeap()->Free(mpReciprocals);
    // Clearing the pointers and counts before any return lets the destructor and the failure path
    // below call this again without freeing twice.
    mpPoints = nullptr;
    mpReciprocals = nullptr;
    mCount = 0;
    mMaximum = 0;
    if (n <= 0)
        return;
    mpPoints =
        static_cast<PiecewisePt*>(MainHeap()->MallocWrapper(sizeof(PiecewisePt) * static_cast<unsigned long>(n), 0));
    if (n > 1)
        mpReciprocals =
            static_cast<float*>(MainHeap()->MallocWrapper(sizeof(float) * static_cast<unsigned long>(n - 1), 0));
    // Half an allocation is given back, leaving room for no points, so AddPoint never writes
    // through a null array.
    if (!mpPoints || (n > 1 && !mpReciprocals))
    {
        SetMaxPoints(0);
        return;
    }
    mMaximum = n;
}

void PiecewiseFn::AddPoint(const PiecewisePt& point)
{
    if (mCount >= mMaximum)
        return;
    int at = mCount;
    for (int i = 0; i < mCount; ++i)
    {
        // Refusing an equal x keeps segment widths from being zero, which UpdateReciprocals
        // divides by.
        if (mpPoints[i].x == point.x)
            return;
        if (mpPoints[i].x > point.x)
        {
            at = i;
            break;
        }
    }
    // Shifts from the end so no point is overwritten before it is copied.
    for (int i = mCount; i > at; --i)
        mpPoints[i] = mpPoints[i - 1];
    mpPoints[at] = point;
    ++mCount;
    UpdateReciprocals();
}

void PiecewiseFn::UpdateReciprocals()
{
    for (int j = 0; j + 1 < mCount; ++j)
        mpReciprocals[j] = 1.0f / (mpPoints[j + 1].x - mpPoints[j].x);
}

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A signed decimal after optional white space, as "%d" reads it; false when
// no digit comes or the value leaves 32 bits.
bool ReadInt(const char*& at, const char* end, int& value)
{
    while (at < end && IsSpace(*at))
        ++at;
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-'))
        negative = *at++ == '-';
    if (at >= end || *at < '0' || *at > '9')
        return false;
    long long magnitude = 0;
    while (at < end && *at >= '0' && *at <= '9')
    {
        magnitude = magnitude * 10 + (*at++ - '0');
        // Checking after each digit keeps the 64-bit sum from overflowing. One past the positive
        // limit passes here because -2147483648 needs it; the sign is checked after the loop.
        if (magnitude > 0x80000000ll)
            return false;
    }
    if (!negative && magnitude > 0x7FFFFFFFll)
        return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace

bool PiecewiseFn::ParseItem(const char* item, int length, int& x, int& y)
{
    const char* at = item;
    const char* end = item + length;
    if (at >= end || *at++ != '(')
        return false;
    if (!ReadInt(at, end, x))
        return false;
    if (at >= end || *at++ != ';')
        return false;
    // What follows the second number is not looked at, so "(1;2 x)" reads as 1 and 2.
    return ReadInt(at, end, y);
}

void PiecewiseFn::AddPointsFromText(const char* text)
{
    if (!text)
        return;
    const char* at = text;
    for (;;)
    {
        while (*at && *at != '(')
            ++at;
        if (!*at)
            return;
        const char* close = at;
        while (*close && *close != ')')
            ++close;
        // An item without its closing parenthesis ends the reading; points already added stay.
        if (!*close)
            return;
        const int length = static_cast<int>(close - at) + 1;
        int x = 0;
        int y = 0;
        // An item the work buffer could not hold is refused, not cut short.
        if (length <= kMaxItemLength && ParseItem(at, length, x, y))
            AddPoint(PiecewisePt{static_cast<float>(x), static_cast<float>(y)});
        at = close + 1;
    }
}
