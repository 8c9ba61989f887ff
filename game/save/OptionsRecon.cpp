#include "game/save/OptionsRecon.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/io/EChecksum.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsBlock.h"
#include "simulation/base/common/StringBuffer2.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/SharedOptionsManager.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

OptionsRecordServices s_defaultServices;
OptionsRecordServices* s_services = &s_defaultServices;

Neighbor* FindRecord(std::uint32_t guid)
{
    Neighborhood* town = GetNeighborhood();
    return town && guid != 0 ? town->FindNeighborByGUID(static_cast<int>(guid)) : nullptr;
}

void ReconClamped(ReconBuffer* stream, std::int8_t* field, int low, int high)
{
    stream->Recon8(reinterpret_cast<signed char*>(field), 1);
    if (stream->IsReading())
        *field = static_cast<std::int8_t>(std::clamp<int>(*field, low, high));
}

void ReconBool(ReconBuffer* stream, bool& field)
{
    stream->ReconBool(&field);
}

// A portrait whose alpha bytes all lie in the lower half was stored at half
// range: it is stretched back to the full one.
void ExpandHalfAlpha(std::array<std::uint8_t, 1024>& palette)
{
    for (unsigned i = 0; i < OptionsBlock::kPaletteEntries; ++i)
        if (palette[i * 4 + 3] > 128)
            return;
    for (unsigned i = 0; i < OptionsBlock::kPaletteEntries; ++i)
        palette[i * 4 + 3] = static_cast<std::uint8_t>(std::clamp(2 * palette[i * 4 + 3] - 1, 0, 255));
}

// The game's record, which the options manager reads the volumes of.
class RecordVolumes : public SharedOptionsServices
{
public:
    signed char GetSFXVolume() override { return GetOptionsRecon().sfxVolume; }
    signed char GetMusicVolume() override { return GetOptionsRecon().musicVolume; }
};

} // namespace

// ---------------------------------------------------------------------------
// The block

std::uint32_t OptionsBlock::CurrentBuild()
{
    return MemoryCardCache::GetCurrentBuildVerNum(66, 8, 9, 0);
}

std::uint32_t OptionsBlock::Crc(const unsigned char* block, unsigned size)
{
    return size <= kRecordAt ? 0 : EChecksum::Compute(block + kRecordAt, static_cast<int>(size - kRecordAt));
}

std::uint32_t OptionsBlock::StoredCrc(const unsigned char* block)
{
    return ReadU32BE(block + kCrcAt);
}

std::uint32_t OptionsBlock::StoredBuild(const unsigned char* block)
{
    return ReadU32BE(block + kBuildAt);
}

OptionsBlock::Layout OptionsBlock::CheckCrc(const unsigned char* block)
{
    const std::uint32_t stored = StoredCrc(block);
    if (stored == Crc(block, kSize))
        return Layout::kCurrent;
    if (stored == Crc(block, kLegacySize))
        return Layout::kLegacy;
    return Layout::kNone;
}

// ---------------------------------------------------------------------------
// The services

OptionsRecordServices::~OptionsRecordServices() = default;

Family* OptionsRecordServices::PlayerHousehold()
{
    if (Family* selected = Neighborhood::ControlledFamily())
        return selected;
    Neighborhood* town = GetNeighborhood();
    NghResFile* file = GetNghResFile();
    return town && file ? town->GetFamilyInHouse(static_cast<int>(file->GetCurrentHouse())) : nullptr;
}

bool OptionsRecordServices::MemberName(std::uint32_t guid, BString2& name)
{
    Neighbor* record = FindRecord(guid);
    if (!record)
        return false;
    name = BString2();
    if (const ObjSelector* selector = record->GetSelector())
    {
        const std::u16string& user = selector->GetUserName();
        std::vector<unsigned short> text(user.begin(), user.end());
        name = BString2(text.data(), static_cast<std::uint32_t>(text.size()));
    }
    return true;
}

int OptionsRecordServices::MemberThumbnail(std::uint32_t guid, OptionsThumbnail& out)
{
    Neighbor* record = FindRecord(guid);
    ObjSelector* selector = record ? record->GetSelector() : nullptr;
    if (!selector)
        return 0;
    const SelectorThumbnail* picture = selector->GetThumbnail();
    if (!picture)
        return 1;
    out.width = SelectorThumbnail::kSide;
    out.height = SelectorThumbnail::kSide;
    out.indexes.assign(picture->texels, picture->texels + SelectorThumbnail::kTexelBytes);
    std::copy(picture->palette, picture->palette + SelectorThumbnail::kPaletteBytes, out.palette.begin());
    return 2;
}

void OptionsRecordServices::LocalTime(OSCalendarTime& out)
{
    OSTicksToCalendarTime(OSGetTime(), &out);
}

bool OptionsRecordServices::IgnoreBuildVersion()
{
    return _globals.dont_check_savegame_version;
}

OptionsRecordServices& GetOptionsRecordServices()
{
    return *s_services;
}

void SetOptionsRecordServices(OptionsRecordServices* services)
{
    s_services = services ? services : &s_defaultServices;
}

// ---------------------------------------------------------------------------
// The record

void LoadGameData::Reset()
{
    memberNames.clear();
    memberGUIDs.clear();
    householdName = BString2();
    funds = 0;
    houseNumber = 0;
    dayOfMonth = month = hour = minute = second = 0;
    year = dayOfYear = 0;
    Destroy();
}

void OptionsRecon::ResetToDefaults()
{
    freeWill = true;
    freeWillClassic = true;
    rumbleEnabled = false;
    setting3 = true;
    setting4 = false;
    setting5 = false;
    setting6 = true;
    cameraRotationInversionA = false;
    sfxVolume = 100;
    musicVolume = 100;
    setting10 = 100;
    screenOffsetX = 0;
    screenOffsetY = 0;
    cameraRotationInversionB = false;
    voxVolume = 100;
    ambientVolume = 100;
    directControlSetting = 10;
    streamOnlyByte = 255;
    setting22 = 10;
    setting23 = false;
    setting24 = 0;
    setting28 = false;
    setting29 = false;
    tutorialsPlayed = 0;
    tutorialTimes.fill(0);
    SetTutorialFilter(0);
    loadGameData.Reset();
}

void OptionsRecon::DoStream(ReconBuffer* stream, int version)
{
    ReconBool(stream, freeWill);
    ReconBool(stream, rumbleEnabled);
    rumbleEnabled = false;
    ReconBool(stream, setting3);
    ReconBool(stream, setting4);
    ReconBool(stream, setting5);
    ReconClamped(stream, &sfxVolume, 0, 100);
    ReconClamped(stream, &musicVolume, 0, 100);
    ReconClamped(stream, &setting10, 0, 100);
    stream->Recon8(reinterpret_cast<signed char*>(&screenOffsetX), 1);
    stream->Recon8(reinterpret_cast<signed char*>(&screenOffsetY), 1);
    std::uint8_t dropped = streamOnlyByte;
    stream->Recon8(&dropped, 1);
    stream->Recon32(&setting24, 1);
    ReconBool(stream, setting28);
    ReconBool(stream, setting29);
    ReconBool(stream, setting6);
    ReconBool(stream, cameraRotationInversionA);
    ReconClamped(stream, &voxVolume, 0, 100);
    ReconClamped(stream, &ambientVolume, 0, 100);
    ReconBool(stream, cameraRotationInversionB);
    int unused[6] = {};
    stream->Recon32(unused, 6);
    if (version >= 11)
    {
        ReconClamped(stream, &setting22, 1, 10);
        ReconBool(stream, setting23);
    }
    else if (stream->IsReading())
    {
        setting22 = 10;
        setting23 = false;
    }
    if (version >= 12)
        ReconClamped(stream, &directControlSetting, 1, 10);
    else if (stream->IsReading())
        directControlSetting = 10;
    if (version >= 13)
        ReconBool(stream, freeWillClassic);
    if (version <= 13)
        return;

    std::uint32_t low = static_cast<std::uint32_t>(tutorialsPlayed);
    std::uint32_t high = static_cast<std::uint32_t>(tutorialsPlayed >> 32);
    if (stream->IsReading())
        low = high = 0;
    stream->Recon32(&low, 1);
    if (version >= 15)
        stream->Recon32(&high, 1);
    if (stream->IsReading())
        tutorialsPlayed = static_cast<unsigned long long>(high) << 32 | low;
    if (version >= 17)
        stream->Recon32(tutorialTimes.data(), kTutorialCount);

    LoadGameData& preview = loadGameData;
    std::uint8_t count = static_cast<std::uint8_t>(std::min<std::size_t>(preview.memberNames.size(), 255));
    stream->Recon8(&count, 1);
    if (stream->IsReading())
    {
        // Each member stores at least its name's terminator and its flag.
        if (!stream->CheckCount(count, 2))
            return;
        preview.memberNames.clear();
        preview.Destroy();
    }
    for (unsigned i = 0; i < count && !stream->Failed(); ++i)
    {
        if (stream->IsReading())
        {
            BString2 name;
            stream->ReconString(name);
            bool hasThumbnail = true;
            if (version >= 18)
                ReconBool(stream, hasThumbnail);
            if (stream->Failed())
                return;
            preview.memberNames.push_back(name);
            if (hasThumbnail)
            {
                OptionsThumbnail picture;
                if (!DoStreamTexture(stream, version, picture))
                    return;
                preview.thumbnails.push_back(std::move(picture));
            }
            continue;
        }
        stream->ReconString(preview.memberNames[i]);
        const std::uint32_t guid = i < preview.memberGUIDs.size() ? preview.memberGUIDs[i] : 0;
        OptionsThumbnail picture;
        bool hasThumbnail = GetOptionsRecordServices().MemberThumbnail(guid, picture) == 2;
        ReconBool(stream, hasThumbnail);
        if (hasThumbnail)
            DoStreamTexture(stream, version, picture);
    }
    stream->ReconString(preview.householdName);
    stream->Recon32(&preview.funds, 1);
    stream->Recon8(&preview.dayOfMonth, 1);
    stream->Recon8(&preview.month, 1);
    stream->Recon16(&preview.year, 1);
    stream->Recon8(&preview.hour, 1);
    stream->Recon8(&preview.minute, 1);
    stream->Recon8(&preview.second, 1);
    stream->Recon16(&preview.dayOfYear, 1);
}

bool OptionsRecon::DoStreamTexture(ReconBuffer* stream, int, OptionsThumbnail& texture)
{
    std::uint16_t width = texture.width;
    std::uint16_t height = texture.height;
    // A picture whose pixels do not match its size is written empty.
    if (!stream->IsReading() && texture.indexes.size() != static_cast<std::size_t>(width) * height)
        width = height = 0;
    stream->Recon16(&width, 1);
    stream->Recon16(&height, 1);
    if (stream->Failed())
        return false;
    const unsigned long long texels = static_cast<unsigned long long>(width) * height;
    if (stream->IsReading())
    {
        const long long remaining = stream->GetSize() - stream->GetPosition();
        if (static_cast<long long>(texels + OptionsBlock::kPaletteBytes) > remaining)
        {
            stream->Refuse(EReadCode::kBadCount,
                           "options record: a %ux%u portrait needs %llu bytes with its palette, %lld remain", width,
                           height, texels + OptionsBlock::kPaletteBytes, remaining);
            return false;
        }
        texture.width = width;
        texture.height = height;
        texture.indexes.assign(static_cast<std::size_t>(texels), 0);
    }
    if (texels)
        stream->Recon8(texture.indexes.data(), static_cast<int>(texels));
    stream->Recon8(texture.palette.data(), static_cast<int>(OptionsBlock::kPaletteBytes));
    if (stream->Failed())
        return false;
    if (stream->IsReading())
        ExpandHalfAlpha(texture.palette);
    return true;
}

int OptionsRecon::BuildBlock(unsigned char* block, std::string* why)
{
    Memory::HandleNode* handle = ReconSaveObject(this, OptionsBlock::kRecordVersion);
    const int size = Memory::HGetSize(handle);
    if (!handle || size > static_cast<int>(OptionsBlock::kRecordRoom))
    {
        if (why)
        {
            char text[160];
            if (handle)
                Snprintf(text, sizeof text, "the options record takes %d bytes; the block holds %u", size,
                         OptionsBlock::kRecordRoom);
            else
                Snprintf(text, sizeof text, "the options record cannot be compacted");
            *why = text;
        }
        Memory::HFree(handle);
        return 0;
    }
    std::memset(block, 0, OptionsBlock::kSize);
    std::memcpy(block + OptionsBlock::kRecordAt, handle->data, static_cast<std::size_t>(size));
    Memory::HFree(handle);
    WriteU32BE(block + OptionsBlock::kCrcAt, OptionsBlock::Crc(block, OptionsBlock::kSize));
    WriteU32BE(block + OptionsBlock::kBuildAt, OptionsBlock::CurrentBuild());
    return 1;
}

int OptionsRecon::TakeBlock(const unsigned char* data, unsigned size, std::string* why)
{
    std::vector<unsigned char> block(OptionsBlock::kSize, 0);
    if (data && size > 0)
        std::memcpy(block.data(), data, std::min(size, OptionsBlock::kSize));
    char text[200] = {};
    int result = -4;
    const OptionsBlock::Layout layout =
        !data || size < OptionsBlock::kRecordAt ? OptionsBlock::Layout::kNone : OptionsBlock::CheckCrc(block.data());
    const std::uint32_t build = OptionsBlock::StoredBuild(block.data());
    if (!data || size < OptionsBlock::kRecordAt)
        Snprintf(text, sizeof text, "the options block holds %u bytes, fewer than the %u of its header",
                 data ? size : 0u, static_cast<unsigned>(OptionsBlock::kRecordAt));
    else if (layout == OptionsBlock::Layout::kNone)
        Snprintf(text, sizeof text,
                 "the options block's CRC %08x matches neither %08x (40,960 bytes) nor %08x (16,384)",
                 OptionsBlock::StoredCrc(block.data()), OptionsBlock::Crc(block.data(), OptionsBlock::kSize),
                 OptionsBlock::Crc(block.data(), OptionsBlock::kLegacySize));
    else if (build != OptionsBlock::CurrentBuild() && !GetOptionsRecordServices().IgnoreBuildVersion())
        Snprintf(text, sizeof text, "the options block was written by build %08x, this is %08x", build,
                 OptionsBlock::CurrentBuild());
    else
    {
        const unsigned end = layout == OptionsBlock::Layout::kLegacy ? OptionsBlock::kLegacySize : OptionsBlock::kSize;
        Memory::HandleNode handle;
        handle.size = static_cast<int>(end - OptionsBlock::kRecordAt);
        handle.data = block.data() + OptionsBlock::kRecordAt;
        OptionsRecon loaded(*this);
        int status = 0;
        ReconLoadObject(&loaded, &handle, status);
        if (status == 0)
        {
            *this = std::move(loaded);
            result = 1;
        }
        else
            Snprintf(text, sizeof text, "the options record in the block is damaged (%d)", status);
    }
    if (why)
        *why = text;
    return result;
}

int OptionsRecon::WriteOut()
{
    CollectLoadGameData();
    NghResFile* file = GetNghResFile();
    if (!file)
        return 0;
    std::vector<unsigned char> block(OptionsBlock::kSize, 0);
    std::string why;
    if (BuildBlock(block.data(), &why) != 1)
    {
        Printf("OptionsRecon: %s; the previous options block stays\n", why.c_str());
        return 0;
    }
    return file->GetMemoryCardCache()->PutConfig(reinterpret_cast<const char*>(block.data()), OptionsBlock::kSize) ? 1
                                                                                                                   : 0;
}

int OptionsRecon::ReadIn(const MemoryDevicePort_t& port, bool withSharedOptions)
{
    NghResFile* file = GetNghResFile();
    if (!file)
        return 0;
    std::vector<unsigned char> block(OptionsBlock::kSize, 0);
    if (!file->GetMemoryCardCache()->GetConfig(reinterpret_cast<char*>(block.data()), OptionsBlock::kSize, port,
                                               withSharedOptions))
        return 0;
    std::string why;
    const int result = TakeBlock(block.data(), OptionsBlock::kSize, &why);
    if (result != 1)
        Printf("OptionsRecon: %s\n", why.c_str());
    return result;
}

void OptionsRecon::CollectLoadGameData()
{
    LoadGameData& preview = loadGameData;
    preview.Reset();
    OptionsRecordServices& services = GetOptionsRecordServices();
    if (Family* household = services.PlayerHousehold())
    {
        for (int i = 0; i < household->CountMembers(); ++i)
        {
            const FamilyMember* member = household->GetIndexedMember(i);
            BString2 name;
            if (member && services.MemberName(static_cast<std::uint32_t>(member->guid), name))
            {
                preview.memberNames.push_back(name);
                preview.memberGUIDs.push_back(static_cast<std::uint32_t>(member->guid));
            }
        }
        unsigned short text[128] = {};
        StringBuffer2 buffer(text, 128);
        household->GetName(&buffer);
        preview.householdName = BString2(buffer.c_str());
        preview.funds = household->GetFunds();
        preview.houseNumber = static_cast<std::uint8_t>(household->GetHouseNumber());
    }
    OSCalendarTime now{};
    services.LocalTime(now);
    preview.dayOfMonth = static_cast<std::uint8_t>(now.dayOfMonth);
    preview.month = static_cast<std::uint8_t>(now.month);
    preview.year = static_cast<std::uint16_t>(now.year);
    preview.hour = static_cast<std::uint8_t>(now.hour);
    preview.minute = static_cast<std::uint8_t>(now.minute);
    preview.second = static_cast<std::uint8_t>(now.second);
    preview.dayOfYear = static_cast<std::uint16_t>(now.dayOfYear);
}

void OptionsRecon::SetTutorialPlayed(Tutorial t, unsigned char on)
{
    if (t < 0 || t >= kTutorialCount)
        return;
    if (on)
    {
        tutorialsPlayed |= 1ull << t;
        tutorialTimes[static_cast<std::size_t>(t)] = static_cast<std::uint32_t>(GameTime::Now().GetSeconds());
    }
    else
        tutorialsPlayed &= ~(1ull << t);
}

bool OptionsRecon::GetTutorialPlayed(Tutorial t) const
{
    if (tutorialFilter != 0)
        return true;
    return t >= 0 && t < kTutorialCount && (tutorialsPlayed >> t & 1) != 0;
}

bool OptionsRecon::WasTutorialDisplayedSince(Tutorial t, int seconds) const
{
    if (t < 0 || t >= kTutorialCount || (tutorialsPlayed >> t & 1) == 0)
        return false;
    const long long now = GameTime::Now().GetSeconds();
    const long long then = static_cast<std::int32_t>(tutorialTimes[static_cast<std::size_t>(t)]);
    return std::llabs(now - then) > seconds;
}

OptionsRecon& GetOptionsRecon()
{
    static OptionsRecon record;
    return record;
}

void ReplaceOptionsRecon(const OptionsRecon& loaded)
{
    GetOptionsRecon() = loaded;
}

void InstallOptionsVolumes()
{
    static RecordVolumes volumes;
    SetSharedOptionsServices(&volumes);
}
