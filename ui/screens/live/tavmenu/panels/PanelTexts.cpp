#include "ui/screens/live/tavmenu/panels/PanelTexts.h"

#include "simulation/town/household/InventoryItem.h"

#include <iterator>

namespace UI
{

namespace
{

void AppendNumber(std::u16string& out, int value)
{
    for (const char c : std::to_string(value))
        out.push_back(static_cast<char16_t>(c));
}

} // namespace

std::u16string FormatPercentText(const std::u16string& format, int whole, int tenth)
{
    const int numbers[] = {whole, tenth};
    std::size_t used = 0;
    std::u16string out;
    out.reserve(format.size() + 8);
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        const char16_t c = format[i];
        const char16_t next = i + 1 < format.size() ? format[i + 1] : u'\0';
        if (c == u'%' && next == u'%')
        {
            out.push_back(u'%');
            ++i;
        }
        else if (c == u'%' && next == u'd' && used < std::size(numbers))
        {
            AppendNumber(out, numbers[used++]);
            ++i;
        }
        else
            out.push_back(c);
    }
    return out;
}

int ItemQualityStep(std::optional<int> quality)
{
    if (!quality)
        return 0;
    if (*quality >= 0 && *quality <= 2)
        return 1;
    if (*quality >= 3 && *quality <= 5)
        return 2;
    return *quality == 6 ? 3 : 0;
}

const char* ItemQualityWordKey(int quality)
{
    const auto& words = InventoryTokens::kPositiveQualityStrings;
    if (quality < 0)
        return words[0];
    return quality < static_cast<int>(std::size(words)) ? words[quality] : nullptr;
}

} // namespace UI
