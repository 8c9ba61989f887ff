/*
 * Describes an options block in two passes over the same bytes. The header pass works on a copy
 * padded to full size and prints the checksum, its verdict and the build. The record pass hands
 * the caller's own bytes to OptionsRecon, whose answer alone decides whether the block counts as
 * taken, and then prints the settings and the preview. A refusal at either stage returns the text
 * gathered so far.
 */
#include "tools/dump/OptionsBlockDump.h"

#include "game/save/OptionsBlock.h"
#include "game/save/OptionsRecon.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace
{

// Goes by the stored length and not by a terminator, so a zero inside the text becomes '?' and
// does not end it.
std::string Narrow(const BString2& text)
{
    std::string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
    {
        const unsigned short c = text[i];
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return out;
}

void Line(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(std::string& out, const char* format, ...)
{
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    out += text;
}

} // namespace

// `taken` is written without a test, so it must point to a bool. It turns true only once TakeBlock
// has accepted the block.
std::string DescribeOptionsBlock(const std::vector<unsigned char>& bytes, bool* taken)
{
    std::string out;
    *taken = false;
    if (bytes.size() < OptionsBlock::kRecordAt)
    {
        Line(out, "options block: %zu bytes, shorter than its %u-byte header\n", bytes.size(), OptionsBlock::kRecordAt);
        return out;
    }
    // The header functions get a buffer of kSize bytes whatever the input's length: a shorter
    // input is followed by zeros, a longer one is cut.
    std::vector<unsigned char> block(OptionsBlock::kSize, 0);
    std::copy(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), OptionsBlock::kSize), block.begin());
    const OptionsBlock::Layout layout = OptionsBlock::CheckCrc(block.data());
    Line(out, "options block: %zu bytes; CRC %08x (%s), build %08x (this build %08x)\n", bytes.size(),
         OptionsBlock::StoredCrc(block.data()),
         layout == OptionsBlock::Layout::kCurrent  ? "right for 40,960 bytes"
         : layout == OptionsBlock::Layout::kLegacy ? "right for the 16,384-byte layout"
                                                   : "wrong",
         OptionsBlock::StoredBuild(block.data()), OptionsBlock::CurrentBuild());
    OptionsRecon record;
    std::string why;
    // The reader gets the real length here, not the padded one, so it can judge a short block for
    // itself. Any answer but 1 is a refusal.
    if (record.TakeBlock(bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), OptionsBlock::kSize)),
                         &why) != 1)
    {
        Line(out, "refused: %s\n", why.c_str());
        return out;
    }
    *taken = true;
    Line(out, "free will %d, classic %d; settings 3-6: %d %d %d %d; camera inversion A %d B %d\n", record.freeWill,
         record.freeWillClassic, record.setting3, record.setting4, record.setting5, record.setting6,
         record.cameraRotationInversionA, record.cameraRotationInversionB);
    Line(out, "volumes: effects %d, music %d, voice %d, ambient %d; setting 10 %d\n", record.sfxVolume,
         record.musicVolume, record.voxVolume, record.ambientVolume, record.setting10);
    Line(out, "screen offset %d %d; direct control %d; setting 22 %d, 23 %d, 24 %d, 28 %d, 29 %d\n",
         record.screenOffsetX, record.screenOffsetY, record.directControlSetting, record.setting22, record.setting23,
         record.setting24, record.setting28, record.setting29);
    Line(out, "tutorials played %016llx\n", record.tutorialsPlayed);
    for (int t = 0; t < kTutorialCount; ++t)
        if (record.tutorialTimes[static_cast<std::size_t>(t)] != 0)
            Line(out, "  tutorial %d shown at game second %u\n", t, record.tutorialTimes[static_cast<std::size_t>(t)]);
    const LoadGameData& preview = record.loadGameData;
    // The stored month counts from 0, so 0 prints as 01 and 11 as 12.
    Line(out, "preview: household \"%s\", funds %d, saved %04u-%02u-%02u %02u:%02u:%02u (day %u of the year)\n",
         Narrow(preview.householdName).c_str(), preview.funds, preview.year, preview.month + 1u, preview.dayOfMonth,
         preview.hour, preview.minute, preview.second, preview.dayOfYear);
    for (std::size_t i = 0; i < preview.memberNames.size(); ++i)
        Line(out, "  member %zu: \"%s\"\n", i, Narrow(preview.memberNames[i]).c_str());
    for (std::size_t i = 0; i < preview.thumbnails.size(); ++i)
        Line(out, "  portrait %zu: %ux%u\n", i, preview.thumbnails[i].width, preview.thumbnails[i].height);
    return out;
}
