// The percent text built from a translated format that the data files hold,
// and the inventory's quality step and word.
#include "ui/screens/live/tavmenu/panels/PanelTexts.h"

#include <gtest/gtest.h>

namespace
{

std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

TEST(PercentText, OnlyTwoNumbersAndThePercentSignAreSubstituted)
{
    const struct
    {
        const char16_t* format;
        const char* text;
    } cases[] = {
        {u"%d.%d%%", "42.5%"},
        {u"%d,%d %%", "42,5 %"},
        {u"%%%d", "%42"},
        // Conversions that would read arguments that are not there, or
        // write through one, are shown as they are written.
        {u"%s%n", "%s%n"},
        {u"%d.%d.%d", "42.5.%d"},
        {u"%5d%x%p", "%5d%x%p"},
        {u"100%", "100%"},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(UI::FormatPercentText(c.format, 42, 5)), c.text) << Narrow(c.format);
}

TEST(ItemQuality, StepsAndWords)
{
    const struct
    {
        std::optional<int> quality;
        int step;
        const char* word;
    } cases[] = {
        {std::nullopt, 0, nullptr},   {-2, 0, "ui:Quality_Normal"},
        {0, 1, "ui:Quality_Normal"},  {2, 1, "ui:Quality_VeryNice"},
        {3, 2, "ui:Quality_Great"},   {5, 2, "ui:Quality_Outstanding"},
        {6, 3, "ui:Quality_Perfect"}, {7, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(UI::ItemQualityStep(c.quality), c.step) << c.quality.value_or(-99);
        if (c.quality)
        {
            const char* word = UI::ItemQualityWordKey(*c.quality);
            EXPECT_STREQ(word ? word : "(none)", c.word ? c.word : "(none)") << *c.quality;
        }
    }
}

} // namespace
