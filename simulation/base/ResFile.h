// The object file record of the compiled object database, in the host form
// the object-data readers use once the database is loaded. Only the parts
// that the resource files read are here; the readers of definitions, tables
// and trees add theirs.
#pragma once

// An 8-bit string set: its texts (entries may be null) and its id. Sets are
// kept sorted by id.
struct AStringSet
{
    const char* const* strings = nullptr;
    int count = 0;
    short id = 0;
};

struct ResFile
{
    const AStringSet* stringSets = nullptr;
    int stringSetCount = 0;
    // The object file's name; its address is also the file's identity.
    const char* name = nullptr;
};

// Binary search over sets sorted by their signed 16-bit id, in [first, last).
template <class Set> const Set* FindRes(const Set* first, const Set* last, short id)
{
    while (first < last)
    {
        const long count = last - first;
        if (count == 1)
            return first->id == id ? first : nullptr;
        const Set* middle = first + count / 2;
        if (middle->id == id)
            return middle;
        if (id > middle->id)
            first = middle + 1;
        else
            last = middle;
    }
    return nullptr;
}
