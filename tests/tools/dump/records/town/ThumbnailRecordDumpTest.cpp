/*
 * Writes thumbnail records with and without a picture, damages copies of them and compares the
 * description and the verdict with a table.
 */
#include "tools/dump/records/town/ThumbnailRecordDump.h"
#include "simulation/objects/catalog/ObjSelector.h"

#include <gtest/gtest.h>

TEST(ThumbnailRecordDump, DescribesWhatTheGameReads)
{
    SelectorThumbnail picture;
    picture.palette[3] = 40;
    picture.palette[7] = 128;
    // A picture takes 5120 bytes, and version 134 adds one byte, which makes 5121. Without a
    // picture version 134 writes that one byte alone, while version 133 still writes all 5120.
    const std::vector<unsigned char> with = WriteThumbnailRecord(&picture, 134);
    std::vector<unsigned char> longer = with;
    longer.push_back(9);
    // The copies miss the right size from both sides: 5122 bytes leave one over, and 100 bytes end
    // inside the picture.
    std::vector<unsigned char> shorter = with;
    shorter.resize(100);
    const struct
    {
        const char* name;
        std::vector<unsigned char> record;
        int version;
        bool passes;
        const char* text;
    } cases[] = {
        {"picture", with, 134, true,
         "thumbnail record, version 134, 5121 bytes\n  picture 64 x 64, alpha as read 0 to 255\n"},
        {"none", WriteThumbnailRecord(nullptr, 134), 134, true,
         "thumbnail record, version 134, 1 bytes\n  no picture\n"},
        {"old", WriteThumbnailRecord(nullptr, 133), 133, true,
         "thumbnail record, version 133, 5120 bytes\n  picture 64 x 64, alpha as read 0 to 0\n"},
        {"longer", longer, 134, false,
         "thumbnail record, version 134, 5122 bytes\n  picture 64 x 64, alpha as read 0 to 255\n  1 bytes after "
         "the record\n"},
        {"shorter", shorter, 134, false,
         "thumbnail record, version 134, 100 bytes\n  damaged: the record ends before its picture does\n"},
    };
    for (const auto& c : cases)
    {
        // Starts as the opposite of what the row expects, so the comparison holds only if the
        // describer writes the verdict itself.
        bool passes = !c.passes;
        EXPECT_EQ(DescribeThumbnailRecord(c.record, c.version, &passes), c.text) << c.name;
        EXPECT_EQ(passes, c.passes) << c.name;
    }
}
