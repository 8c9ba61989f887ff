/*
 * Parses the lot language one line at a time into tile data. Build strips comments, splits each
 * line into words and passes them to a single Builder, whose Line checks the statement and applies
 * it; Finish then hands out the result. Size, levels and origin are only remembered until the
 * first statement that touches tiles, when Make creates the data from them, so they cannot change
 * after that. The first error ends the parse and no partial lot is returned.
 */
#include "tools/lot/LotText.h"

#include <sstream>
#include <vector>

namespace lottext
{
namespace
{

// Accepts a word only if the whole of it is a number within low to high; "12x" fails because just
// two of its three characters are used. Both limits must fit an int, as the result is narrowed to
// one. On failure out keeps its old value.
bool Number(const std::string& word, long long low, long long high, int& out)
{
    if (word.empty())
        return false;
    size_t used = 0;
    long long value = 0;
    try
    {
        // Base 0 lets the prefix choose the base, so "0x10" is 16 and "010" is 8. stoll throws
        // when there are no digits or the value overflows, and both cases end as a plain false.
        value = std::stoll(word, &used, 0);
    }
    catch (...)
    {
        return false;
    }
    if (used != word.size() || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

// Holds one lot under construction. Levels are 1-based in the statements and in CTilePt, but
// 0-based when a layer is indexed with At.
class Builder
{
public:
    bool Line(const std::vector<std::string>& words, std::string& error);
    std::shared_ptr<TileDataSet> Finish(std::string& error);

private:
    bool Numbers(const std::vector<std::string>& words, size_t from, size_t count, std::vector<int>& out,
                 std::string& error) const;
    bool Make(std::string& error);
    bool Rect(const std::vector<int>& n, std::string& error) const;
    bool Run(const std::vector<int>& n, int style, std::string& error);

    int mX = 0;
    int mY = 0;
    int mLevels = 1;
    int mOriginX = 0;
    int mOriginY = 0;
    bool mSized = false;
    // Null until Make creates it, and a non-null value marks the levels and origin as fixed.
    // Finish returns this same pointer.
    std::shared_ptr<TileDataSet> mData;
};

// Reads count words starting at words[from]. On success out holds exactly count values, so callers
// can index it without checking its size. Words after that range are not looked at here. The limit
// of 100000 either way keeps later sums and differences of coordinates far from int overflow.
bool Builder::Numbers(const std::vector<std::string>& words, size_t from, size_t count, std::vector<int>& out,
                      std::string& error) const
{
    out.clear();
    for (size_t i = from; i < from + count; ++i)
    {
        int value = 0;
        if (i >= words.size() || !Number(words[i], -100000, 100000, value))
        {
            error = i >= words.size() ? "'" + words[0] + "' needs " + std::to_string(count) + " numbers"
                                      : "'" + words[i] + "' is not a number";
            return false;
        }
        out.push_back(value);
    }
    return true;
}

// Creates the data on the first call and does nothing on later ones, so each tile statement can
// call it first.
bool Builder::Make(std::string& error)
{
    if (!mSized)
    {
        error = "the lot's size ('lot X Y') comes first";
        return false;
    }
    if (!mData)
    {
        mData = std::make_shared<TileDataSet>(mX, mY, mOriginX, mOriginY, mLevels, CTilePt(0, 0, 1));
        // Every tile starts out buildable. A flags statement replaces the whole byte, so it has to
        // include this bit for tiles that should keep it.
        mData->GetFlagLayer().Clear(TileDataSet::kFlagBuildable);
    }
    return true;
}

// Level, then a rectangle of tiles inside the lot.
bool Builder::Rect(const std::vector<int>& n, std::string& error) const
{
    // n[1], n[2] is the first tile and n[3], n[4] lies one past the last. On a 10 by 8 lot, 0 0 10
    // 8 covers everything, while 3 3 3 5 is empty and refused. With the first corner below the
    // second, testing one end of each range is enough.
    if (n[0] < 1 || n[0] > mLevels)
        error = "level " + std::to_string(n[0]) + " is not one of the lot's";
    else if (n[1] < 0 || n[2] < 0 || n[3] > mX || n[4] > mY || n[1] >= n[3] || n[2] >= n[4])
        error = "the rectangle is empty or leaves the lot";
    else
        return true;
    return false;
}

// Marks a run edge by edge: "wall 1 2 3 2 6" has length 3 and sets the -x edge of tiles (2, 3),
// (2, 4) and (2, 5). If a later tile holds a diagonal, the edges before it are already stored,
// which does no harm because Build then drops the lot.
bool Builder::Run(const std::vector<int>& n, int style, std::string& error)
{
    const int level = n[0];
    int x0 = n[1], y0 = n[2], x1 = n[3], y1 = n[4];
    if (level < 1 || level > mLevels)
    {
        error = "level " + std::to_string(level) + " is not one of the lot's";
        return false;
    }
    // Refuses slanted runs and runs of no length. After this exactly one axis differs, which the
    // choice of alongY depends on.
    if ((x0 != x1 && y0 != y1) || (x0 == x1 && y0 == y1))
    {
        error = "a wall runs along one axis between two corners";
        return false;
    }
    // Sorting the ends lets a run be written in either direction. Only the pair that differs can
    // swap.
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    // These are grid corners, not tiles, so mX and mY themselves are allowed: 10 tiles in a row
    // have corners 0 to 10.
    if (x0 < 0 || y0 < 0 || x1 > mX || y1 > mY)
    {
        error = "the wall leaves the lot";
        return false;
    }
    CWallArray& walls = mData->GetWallLayer();
    const bool alongY = x0 == x1;
    const int length = alongY ? y1 - y0 : x1 - x0;
    for (int i = 0; i < length; ++i)
    {
        // The tile on the + side of the edge owns it; on the lot's far
        // side the tile before it marks it as its + edge.
        const int x = alongY ? x0 : x0 + i;
        const int y = alongY ? y0 + i : y0;
        // On a lot 10 tiles wide, a run at x = 10 has no tile of its own, so tile 9 takes it as
        // its +x edge.
        const bool farSide = alongY ? x == mX : y == mY;
        const CTilePt tile(farSide && alongY ? x - 1 : x, farSide && !alongY ? y - 1 : y, level);
        const unsigned int segment = alongY ? (farSide ? kWallEast : kWallWest) : (farSide ? kWallSouth : kWallNorth);
        TileWalls w = walls.GetWallTile(tile);
        if (w.HasDiagonal())
        {
            error = "a wall meets the diagonal on tile (" + std::to_string(tile.GetX()) + ", " +
                    std::to_string(tile.GetY()) + ")";
            return false;
        }
        w.AddWall(segment);
        w.SetStyle(static_cast<WallStyle>(style), segment);
        walls.SetWallTile(tile, w);
    }
    return true;
}

// Applies one statement. words must not be empty, which Build ensures by skipping blank lines. The
// set-up verbs come before the call to Make because they must work while there is no data yet.
// That order also means an unknown verb ahead of the size is reported as a missing size.
bool Builder::Line(const std::vector<std::string>& words, std::string& error)
{
    const std::string& verb = words[0];
    std::vector<int> n;
    if (verb == "lot")
    {
        if (mSized || !Numbers(words, 1, 2, n, error))
        {
            if (mSized)
                error = "the lot's size is given twice";
            return false;
        }
        if (n[0] < 1 || n[1] < 1 || n[0] > 256 || n[1] > 256)
        {
            error = "a lot is 1 to 256 tiles on a side";
            return false;
        }
        mX = n[0];
        mY = n[1];
        mSized = true;
        return true;
    }
    if (verb == "levels" || verb == "origin")
    {
        // The data is constructed from these values, so a change after that would not reach it.
        if (mData)
        {
            error = "'" + verb + "' comes before the tiles";
            return false;
        }
        if (!Numbers(words, 1, verb == "levels" ? 1 : 2, n, error))
            return false;
        if (verb == "levels")
        {
            if (n[0] < 1 || n[0] > TileDataSet::kMaxLevels)
            {
                error = "a lot has 1 to 4 levels";
                return false;
            }
            mLevels = n[0];
        }
        else
        {
            mOriginX = n[0];
            mOriginY = n[1];
        }
        return true;
    }
    if (!Make(error))
        return false;
    if (verb == "floor" || verb == "flags")
    {
        if (!Numbers(words, 1, 6, n, error) || !Rect(n, error))
            return false;
        if (n[5] < 0 || n[5] > 255)
        {
            error = "a cell holds 0 to 255";
            return false;
        }
        // The casts to the common base give both arms of the choice one type, so the same loop
        // fills either layer.
        auto& layer = verb == "floor" ? static_cast<cArray3d<unsigned char>&>(mData->GetFloorLayer())
                                      : static_cast<cArray3d<unsigned char>&>(mData->GetFlagLayer());
        for (int x = n[1]; x < n[3]; ++x)
            for (int y = n[2]; y < n[4]; ++y)
                layer.At(x, y, n[0] - 1) = static_cast<unsigned char>(n[5]);
        // Seven words are the verb and its six numbers. The comma expression sets the message and
        // yields false; the cells are already written by then, but the failure makes Build discard
        // them.
        return words.size() == 7 || (error = "too many words", false);
    }
    if (verb == "wall" || verb == "fence")
    {
        if (!Numbers(words, 1, 5, n, error))
            return false;
        int style = verb == "wall" ? 1 : 2;
        // With six words there is no style and the verb's default stands.
        if (words.size() == 7 && !Number(words[6], 1, 255, style))
        {
            error = "a style is 1 to 255";
            return false;
        }
        if (words.size() > 7)
        {
            error = "too many words";
            return false;
        }
        return Run(n, style, error);
    }
    if (verb == "diagonal")
    {
        if (!Numbers(words, 1, 3, n, error))
            return false;
        if (words.size() < 5 || (words[4] != "up" && words[4] != "down"))
        {
            error = "a diagonal is 'up' or 'down'";
            return false;
        }
        // A diagonal names a tile, not a corner, so mX and mY are already outside.
        if (n[0] < 1 || n[0] > mLevels || n[1] < 0 || n[1] >= mX || n[2] < 0 || n[2] >= mY)
        {
            error = "the diagonal's tile is not on the lot";
            return false;
        }
        int style = 1, first = 0, second = 0;
        // Five words give no style, six give a style, and eight add both floor codes. Seven would
        // give a floor for one half only and is refused. A floor code may be 0, a style may not.
        if ((words.size() != 5 && words.size() != 6 && words.size() != 8) ||
            (words.size() >= 6 && !Number(words[5], 1, 255, style)) ||
            (words.size() == 8 && (!Number(words[6], 0, 255, first) || !Number(words[7], 0, 255, second))))
        {
            error = "a diagonal takes a style and then two floor codes";
            return false;
        }
        const unsigned int segment = words[4] == "up" ? kWallDiagonalA : kWallDiagonalB;
        const CTilePt tile(n[1], n[2], n[0]);
        TileWalls w = mData->GetWallLayer().GetWallTile(tile);
        // Asked before the diagonal is added, so a refused one leaves the layer unchanged.
        if (!w.CanAdd(segment))
        {
            error = "the diagonal meets walls on its tile or a neighbour's diagonal";
            return false;
        }
        w.AddWall(segment);
        w.SetStyle(static_cast<WallStyle>(style), segment);
        // The -x half: 4 (up) or 1 (down); the other: 2 or 3.
        w.SetFloorValue(static_cast<unsigned int>(first),
                        segment == kWallDiagonalA ? kSideMinusXMinusY : kSideMinusXPlusY);
        w.SetFloorValue(static_cast<unsigned int>(second),
                        segment == kWallDiagonalA ? kSidePlusXPlusY : kSidePlusXMinusY);
        mData->GetWallLayer().SetWallTile(tile, w);
        return true;
    }
    error = "unknown statement '" + verb + "'";
    return false;
}

// Calls Make again so that a text with nothing but a size still yields a lot.
std::shared_ptr<TileDataSet> Builder::Finish(std::string& error)
{
    if (!Make(error))
        return nullptr;
    return mData;
}

} // namespace

std::shared_ptr<TileDataSet> Build(const std::string& text, std::string& error)
{
    Builder builder;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // The comment is cut before the line is split, so '#' may touch the last word: "levels
        // 2#two" reads as "levels 2".
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;)
            words.push_back(word);
        // Blank and comment lines still advance number, so errors point at the line as an editor
        // counts it.
        if (words.empty())
            continue;
        std::string why;
        if (!builder.Line(words, why))
        {
            error = "line " + std::to_string(number) + ": " + why;
            return nullptr;
        }
    }
    // Finish fails only when no size was ever given. That concerns the whole text, so its message
    // carries no line number.
    std::string why;
    auto data = builder.Finish(why);
    if (!data)
        error = why;
    return data;
}

} // namespace lottext
