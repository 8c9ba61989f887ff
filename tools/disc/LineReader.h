// The text sources of the disc builder are read a statement a line: this
// walks them, passes over blank lines and comments, and words a refusal as
// "line N: why" so that every compiler reports its errors alike.
#pragma once

#include <sstream>
#include <string>

namespace tavsdisc
{

class LineReader
{
public:
    enum class Comments
    {
        // '#' begins a comment anywhere on a line.
        kFromHash,
        // A line whose first word begins with '#' is a comment; elsewhere
        // '#' is part of the statement (an id, a file's text).
        kFirstWord,
    };

    LineReader(const std::string& text, Comments comments) : mLines(text), mComments(comments) {}

    // Moves to the next line that holds a statement; false at the end.
    bool Next()
    {
        std::string line;
        while (std::getline(mLines, line))
        {
            ++mNumber;
            if (mComments == Comments::kFromHash)
            {
                if (std::size_t hash = line.find('#'); hash != std::string::npos)
                    line.erase(hash);
            }
            mWords.clear();
            mWords.str(line);
            if (!(mWords >> mFirst) || (mComments == Comments::kFirstWord && mFirst[0] == '#'))
                continue;
            return true;
        }
        return false;
    }

    // The statement's first word, and the rest of its line.
    const std::string& First() const { return mFirst; }
    std::istringstream& Words() { return mWords; }
    // The number of the line last read, from 1.
    int Number() const { return mNumber; }

    // Sets `error` to "line N: why" and returns false, for `return Fail(...)`.
    bool Fail(std::string& error, const std::string& why) const
    {
        error = "line " + std::to_string(mNumber) + ": " + why;
        return false;
    }

private:
    std::istringstream mLines;
    std::istringstream mWords;
    std::string mFirst;
    Comments mComments;
    int mNumber = 0;
};

} // namespace tavsdisc
