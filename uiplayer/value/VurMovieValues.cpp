/*
 * Builds one script value for each decoded item of a movie and keeps them in a single array, which
 * the copied item lists divide into ranges. Resolve first gives back what an earlier call made,
 * and on failure gives back its own partial work, so the object holds either a whole movie or
 * nothing.
 */
#include "uiplayer/value/VurMovieValues.h"

#include "foundation/text/Printf.h"
#include "uiplayer/value/StringPool.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"

#include <bit>

namespace
{

std::string Describe(std::size_t position, const char* what, std::uint32_t word, std::uint32_t limit)
{
    char text[160];
    Snprintf(text, sizeof(text), "list word %zu names %s %u, past the %u the player holds", position, what,
             static_cast<unsigned>(word), static_cast<unsigned>(limit));
    return text;
}

// A size of zero or less makes no table, so it is reported as 0; a plain cast would turn -1 into
// 4294967295.
std::uint32_t TableLimit(std::int32_t size)
{
    return size > 0 ? static_cast<std::uint32_t>(size) : 0;
}

} // namespace

bool VurMovieValues::Resolve(const vurformat::ResolvedMovie& movie, std::string& reason)
{
    Unresolve();
    reason.clear();
    if (!movie.IsResolved())
    {
        reason = "the movie is not resolved";
        return false;
    }
    const std::vector<vurformat::DecodedItem>& items = movie.Values();
    mValues.reserve(items.size());
    for (std::size_t k = 0; k < items.size(); ++k)
    {
        const vurformat::DecodedItem& item = items[k];
        VurValue* value = nullptr;
        switch (item.type)
        {
        case vurformat::kItemString:
            // The checker found the text's zero byte inside the constant file.
            value = StringPool::GetFromPool(item.text.data());
            break;
        case vurformat::kItemUndefined:
            value = gpUndefinedValue;
            break;
        case vurformat::kItemRegister:
            value = VurRegister::Create(item.word);
            if (!value)
                reason = Describe(k, "register", item.word, TableLimit(VurRegister::s_nMaxRegisters));
            break;
        case vurformat::kItemLookup:
            value = VurLookup::Create(item.word);
            if (!value)
                reason = Describe(k, "constant", item.word, TableLimit(VurLookup::s_nMaxLookups));
            break;
        case vurformat::kItemBoolean:
            value = VurBoolean::Create(static_cast<int>(item.word));
            break;
        // The word holds the float's bit pattern, not a number to convert: 0x3F800000 becomes 1.0.
        case vurformat::kItemFloat:
            value = VurFloat::Create(std::bit_cast<float>(item.word));
            // This reference is the movie's own hold on the number, and Unresolve releases it.
            if (value)
                value->AddRef();
            break;
        case vurformat::kItemInteger:
            value = VurInteger::Create(static_cast<std::int32_t>(item.word));
            if (value)
                value->AddRef();
            break;
        default:
            break;
        }
        if (!value)
        {
            if (item.type != vurformat::kItemRegister && item.type != vurformat::kItemLookup)
            {
                char text[120];
                Snprintf(text, sizeof(text), "list word %zu of type %u has no value: the player is out of memory", k,
                         static_cast<unsigned>(item.type));
                reason = text;
            }
            // The failed item is null and was not stored, so this returns exactly the references
            // taken by the items before it.
            Unresolve();
            return false;
        }
        // One push per item keeps value k at item k's position, which the first and count of the
        // lists rely on.
        mValues.push_back(value);
    }
    mLists = movie.Movie().lists;
    mResolved = true;
    return true;
}

// Interned strings go back through the pool, which counts their interning references; other values
// take a plain Release. Each value's type is read here, so this must run, also from the
// destructor, before the shared values are shut down. A second call finds nothing to do.
void VurMovieValues::Unresolve()
{
    for (VurValue* value : mValues)
    {
        if (value->getVtblIndex() == kVurString)
            StringPool::RemoveFromPool(static_cast<VurString*>(value));
        else
            value->Release(); // the shared values ignore it
    }
    mValues.clear();
    mLists.clear();
    mResolved = false;
}

// A list with first 4 and count 2 gives values 4 and 5. An unknown offset gives an empty span, as
// an empty list does. The span views mValues, so the next Resolve or Unresolve invalidates it.
std::span<VurValue* const> VurMovieValues::ListValues(std::uint32_t at) const
{
    for (const vurformat::ItemList& list : mLists)
    {
        if (list.at == at)
            return std::span<VurValue* const>(mValues).subspan(list.first, list.count);
    }
    return {};
}
