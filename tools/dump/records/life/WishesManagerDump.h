// A tav's wishes manager record, read by the manager's own streaming over a
// wishes resource that names its trees and nodes, described readably.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WishesDatabase;

// What the game reads of the record at the save version: the six slots and
// which are promised, the four waiting lists, what became of wishes let go
// and what the lifetime wish keeps, and the reason when it is refused.
// `resource`: the wishes resource's bytes (a wish whose tree it lacks reads
// as an empty slot, as in the game). `passes`, when given, says whether the
// game reads the whole record.
std::string DescribeWishesManagerRecord(const std::vector<unsigned char>& record, int version,
                                        const std::vector<std::uint8_t>& resource, bool* passes = nullptr);

// The wishes resource's database as the game's for as long as it lives, so
// that records read meanwhile (a person's lifetime wish) find their wishes,
// as they do in the game; the one before is put back after.
class WishesResourceScope
{
public:
    explicit WishesResourceScope(const std::vector<std::uint8_t>& resource);
    ~WishesResourceScope();
    WishesResourceScope(const WishesResourceScope&) = delete;
    WishesResourceScope& operator=(const WishesResourceScope&) = delete;

    // False, with the reason, when the resource is refused: no wish is known.
    bool Loaded(std::string& reason) const;

private:
    std::unique_ptr<WishesDatabase> mDatabase;
    WishesDatabase* mPrevious;
};
