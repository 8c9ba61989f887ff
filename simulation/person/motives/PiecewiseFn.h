// A function of one variable as points sorted by x, with the reciprocal of
// each segment's width kept beside them for interpolation. Curves written as
// text, "(0;100)(50;0)(100;-100)", load into it.
#pragma once

struct PiecewisePt
{
    float x = 0.0f;
    float y = 0.0f;
};

class PiecewiseFn
{
public:
    // An item longer than this, parentheses included, is refused whole.
    static constexpr int kMaxItemLength = 255;

    PiecewiseFn() = default;
    PiecewiseFn(const PiecewiseFn&) = delete;
    PiecewiseFn& operator=(const PiecewiseFn&) = delete;
    ~PiecewiseFn();

    // Frees the arrays and allocates room for n points (none for n <= 0).
    void SetMaxPoints(int n);
    // Forgets the points, keeping the arrays.
    void Reset() { mCount = 0; }
    // Ignored when full or when a point has the same x.
    void AddPoint(const PiecewisePt& point);
    // Adds every "(x;y)" item of the text.
    void AddPointsFromText(const char* text);
    void UpdateReciprocals();

    int GetCount() const { return mCount; }
    int GetMaxPoints() const { return mMaximum; }
    const PiecewisePt* GetPoints() const { return mpPoints; }
    const float* GetReciprocals() const { return mpReciprocals; }

    // Reads one item, "(" to ")" inclusive, as "(%d;%d)" would; false when
    // the two numbers are not both there, or either needs more than 32 bits.
    static bool ParseItem(const char* item, int length, int& x, int& y);

private:
    PiecewisePt* mpPoints = nullptr;
    float* mpReciprocals = nullptr;
    int mCount = 0;
    int mMaximum = 0;
};
