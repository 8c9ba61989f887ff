// A prop reference row as the suits' wearers read it: the model worn (its
// default id, and the id adults wear when that is not 0) and the flag byte
// that becomes its draw flag. The object database writes the same fields.
#pragma once

#include "simulation/base/chunk/ObjectDbLayout.h"
#include "simulation/base/chunk/ResFile.h"

struct PropRefRowLayout
{
    static constexpr unsigned int kIdAt = PropRefLayout::kIdAt;
    static constexpr unsigned int kAdultIdAt = 4;
    static constexpr unsigned int kFlagsAt = 8;
    static constexpr ObjectDbField kFields[] = {
        {"id", "u32", kIdAt}, {"adultId", "u32", kAdultIdAt}, {"flags", "u8", kFlagsAt}};
};

struct PropRefRow : PropRef
{
    explicit PropRefRow(const PropRef& ref) : PropRef(ref) {}
    unsigned int GetDefaultID() const { return U32(PropRefRowLayout::kIdAt); }
    unsigned int GetAdultID() const { return U32(PropRefRowLayout::kAdultIdAt); }
    unsigned char GetFlags() const { return U8(PropRefRowLayout::kFlagsAt); }
    // The model an adult wears when the reference names one for adults.
    unsigned int GetCorrectID(bool adult) const
    {
        const unsigned int grown = GetAdultID();
        return adult && grown != 0 ? grown : GetDefaultID();
    }
};
