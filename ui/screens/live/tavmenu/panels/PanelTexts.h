// Small text rules the Tav menu's panels share: the percent text built from
// a translated format, and the quality of an inventory item as the movie's
// step and as the word the description shows.
#pragma once

#include <optional>
#include <string>

namespace UI
{

// The translated percent format with `whole` and `tenth` put into its first
// two "%d" places and "%%" made a single "%". The format comes from the data
// files, so it is never handed to printf: anything else after a "%" (a third
// "%d", "%s", "%n", a width, a lone "%" at the end) stays as it is written.
std::u16string FormatPercentText(const std::u16string& format, int whole, int tenth);

// The movie's quality step: 1 for qualities 0 to 2, 2 for 3 to 5, 3 for 6,
// 0 for no quality or any other value.
int ItemQualityStep(std::optional<int> quality);

// The key of the quality word for a quality; shopping's random qualities can
// go below 0, which reads as the lowest word. Null above the highest, where
// the word is left as it was.
const char* ItemQualityWordKey(int quality);

} // namespace UI
