/*
 * Key and text exclude each other: setting one clears the other. SetPtr reads the slot once, at
 * the call.
 */
#include "foundation/text/ELocString.h"

namespace
{

const unsigned short s_emptyText[1] = {0};

} // namespace

void ELocString::SetPtrKey(const char* newKey)
{
    key = newKey;
    text = nullptr;
}

void ELocString::SetPtr(const unsigned short* const* slot)
{
    key = nullptr;
    text = slot ? *slot : nullptr;
}

const unsigned short* ELocString::c_str() const
{
    return text && text[0] ? text : s_emptyText;
}
