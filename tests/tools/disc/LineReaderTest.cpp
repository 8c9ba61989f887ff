#include "tools/disc/LineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using tavsdisc::LineReader;

// Each statement as "N:first|rest".
std::vector<std::string> Statements(const std::string& text, LineReader::Comments comments)
{
    LineReader lines(text, comments);
    std::vector<std::string> out;
    while (lines.Next())
    {
        std::string rest;
        std::getline(lines.Words() >> std::ws, rest);
        out.push_back(std::to_string(lines.Number()) + ":" + lines.First() + "|" + rest);
    }
    return out;
}

TEST(LineReader, SkipsBlankAndCommentLinesButCountsThem)
{
    const std::string text = "# heading\n\n  a 1 #2\n#b\n  \nc #x\n";
    EXPECT_EQ(Statements(text, LineReader::Comments::kFromHash), (std::vector<std::string>{"3:a|1 ", "6:c|"}));
    // Where '#' only opens a comment as a line's first word, it stays in the
    // statement elsewhere (an id, a file's text).
    EXPECT_EQ(Statements(text, LineReader::Comments::kFirstWord), (std::vector<std::string>{"3:a|1 #2", "6:c|#x"}));
}

TEST(LineReader, RefusalsNameTheLine)
{
    LineReader lines("one\n\ntwo\n", LineReader::Comments::kFromHash);
    std::string error;
    ASSERT_TRUE(lines.Next());
    ASSERT_TRUE(lines.Next());
    EXPECT_FALSE(lines.Fail(error, "bad word"));
    EXPECT_EQ(error, "line 3: bad word");
    EXPECT_FALSE(lines.Next());
}

} // namespace
