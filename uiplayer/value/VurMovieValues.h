// The values of a resolved movie's item lists: every item the resolver
// decoded becomes a script value, in walk order. Texts are interned, so that
// a text named twice is one value with two interning references; numbers are
// new values the movie holds one reference to; the undefined value, the
// booleans, registers and lookups are the shared ones. Unresolving gives every
// reference back, so that once the release list is flushed and the recycled
// values cleared the pools hold what they held before.
#pragma once

#include "uiplayer/format/VurMovie.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class VurValue;

class VurMovieValues
{
public:
    VurMovieValues() = default;
    ~VurMovieValues() { Unresolve(); }
    VurMovieValues(const VurMovieValues&) = delete;
    VurMovieValues& operator=(const VurMovieValues&) = delete;

    // Makes the values of a resolved movie; false, with the reason and with
    // nothing made, for a register or lookup past its table or a pool with no
    // memory.
    bool Resolve(const vurformat::ResolvedMovie& movie, std::string& reason);
    void Unresolve();

    bool IsResolved() const { return mResolved; }
    const std::vector<VurValue*>& Values() const { return mValues; }
    // The values of the item list whose {count, offset} lies at `at`.
    std::span<VurValue* const> ListValues(std::uint32_t at) const;

private:
    std::vector<VurValue*> mValues;
    std::vector<vurformat::ItemList> mLists;
    bool mResolved = false;
};
