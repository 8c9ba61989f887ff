// The options block as it comes from the save device, read by the game's
// own record in sequences the operation bytes choose: read into a record
// that holds other values (a refused block must leave every one of them),
// save what was read and read it back (the same record), and reading with
// the build check on or off. Nothing may crash or read past the block.
#include "fuzz/FuzzOps.h"
#include "fuzz/OptionsPreview.h"
#include "game/save/OptionsBlock.h"
#include "game/save/OptionsRecon.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// What survives a save and a reload. Portraits are compared by size and
// pixels: a palette of low alpha is stretched at every read.
bool SameRecord(const OptionsRecon& a, const OptionsRecon& b)
{
    const LoadGameData& p = a.loadGameData;
    const LoadGameData& q = b.loadGameData;
    if (p.thumbnails.size() != q.thumbnails.size())
        return false;
    for (std::size_t i = 0; i < p.thumbnails.size(); ++i)
        if (p.thumbnails[i].width != q.thumbnails[i].width || p.thumbnails[i].height != q.thumbnails[i].height ||
            p.thumbnails[i].indexes != q.thumbnails[i].indexes)
            return false;
    return a.freeWill == b.freeWill && a.freeWillClassic == b.freeWillClassic && a.setting3 == b.setting3 &&
           a.setting4 == b.setting4 && a.setting5 == b.setting5 && a.setting6 == b.setting6 &&
           a.cameraRotationInversionA == b.cameraRotationInversionA && a.sfxVolume == b.sfxVolume &&
           a.musicVolume == b.musicVolume && a.setting10 == b.setting10 && a.screenOffsetX == b.screenOffsetX &&
           a.screenOffsetY == b.screenOffsetY && a.cameraRotationInversionB == b.cameraRotationInversionB &&
           a.voxVolume == b.voxVolume && a.ambientVolume == b.ambientVolume &&
           a.directControlSetting == b.directControlSetting && a.setting22 == b.setting22 &&
           a.setting23 == b.setting23 && a.setting24 == b.setting24 && a.setting28 == b.setting28 &&
           a.setting29 == b.setting29 && a.tutorialsPlayed == b.tutorialsPlayed && a.tutorialTimes == b.tutorialTimes &&
           p.memberNames == q.memberNames && p.householdName == q.householdName && p.funds == q.funds &&
           p.dayOfMonth == q.dayOfMonth && p.month == q.month && p.year == q.year && p.hour == q.hour &&
           p.minute == q.minute && p.second == q.second && p.dayOfYear == q.dayOfYear;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "options block: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    // Exactly the input's bytes, so that a read past them is caught.
    const std::vector<unsigned char> block(input.data.begin(), input.data.end());
    const auto length = static_cast<unsigned>(std::min<std::size_t>(block.size(), OptionsBlock::kSize));
    OptionsPreview preview;
    OptionsRecon record;
    record.sfxVolume = 42;
    record.setting24 = -7;
    record.loadGameData.memberNames.resize(1);
    for (std::uint8_t op : input.ops.empty() ? std::vector<std::uint8_t>{0, 1} : input.ops)
    {
        switch (op % 3)
        {
        case 0:
        {
            const OptionsRecon before = record;
            if (record.TakeBlock(block.data(), length, nullptr) != 1 && !SameRecord(record, before))
                Fail("a refused block changed the record");
            break;
        }
        case 1:
        {
            // Each member gets its portrait back when saving.
            preview.pictures.clear();
            LoadGameData& data = record.loadGameData;
            data.memberGUIDs.clear();
            const bool aligned = data.thumbnails.size() == data.memberNames.size();
            for (std::size_t i = 0; i < data.memberNames.size(); ++i)
            {
                data.memberGUIDs.push_back(static_cast<std::uint32_t>(i + 1));
                if (aligned)
                    preview.pictures[static_cast<std::uint32_t>(i + 1)] = data.thumbnails[i];
            }
            std::vector<unsigned char> saved(OptionsBlock::kSize, 0);
            if (record.BuildBlock(saved.data(), nullptr) != 1)
                break; // too large for the block: refused by design
            OptionsRecon reread;
            if (reread.TakeBlock(saved.data(), OptionsBlock::kSize, nullptr) != 1)
                Fail("a block the record wrote is refused");
            if (!aligned)
                reread.loadGameData.thumbnails = data.thumbnails = {};
            if (!SameRecord(reread, record))
                Fail("what was saved reads back otherwise");
            break;
        }
        default:
            preview.ignoreBuild = !preview.ignoreBuild;
            break;
        }
    }
    return 0;
}
