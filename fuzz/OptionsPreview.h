// The running game as the options record sees it when it saves, for the
// options block's seeds and target: no household, a fixed clock, and the
// portraits given by member GUID.
#pragma once

#include "game/save/OptionsRecon.h"

#include <cstdint>
#include <map>

class OptionsPreview : public OptionsRecordServices
{
public:
    OptionsPreview() { SetOptionsRecordServices(this); }
    ~OptionsPreview() override { SetOptionsRecordServices(nullptr); }
    OptionsPreview(const OptionsPreview&) = delete;
    OptionsPreview& operator=(const OptionsPreview&) = delete;

    Family* PlayerHousehold() override { return nullptr; }
    int MemberThumbnail(std::uint32_t guid, OptionsThumbnail& out) override
    {
        auto found = pictures.find(guid);
        if (found == pictures.end())
            return 0;
        out = found->second;
        return 2;
    }
    void LocalTime(OSCalendarTime& out) override
    {
        out = {};
        out.year = 2026;
        out.month = 11;
        out.dayOfMonth = 19;
        out.hour = 12;
    }
    bool IgnoreBuildVersion() override { return ignoreBuild; }

    std::map<std::uint32_t, OptionsThumbnail> pictures;
    bool ignoreBuild = false;
};
