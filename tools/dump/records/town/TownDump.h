// The town's own records of a save, read by the game's own streaming and
// described one fact a line: the town record ('NGBH'), the person list
// ('NBRS') and a house's record ('HOUS').
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the town's records say of who the player is, for the records that
// follow them in a save: the households name their members by GUID only.
struct TownFacts
{
    // The town value that holds the player's primary person's neighbour id.
    static constexpr int kPrimaryPersonVar = 4;
    // That neighbour id; 0 when the town record said none or was not read.
    int primaryId = 0;
    // Each person record's GUID by its neighbour id.
    std::map<int, int> guidOfId;
    // The player's primary person's GUID; 0 when unknown.
    int PrimaryGuid() const;
};

bool IsTownRecordType(std::uint32_t type);
// `block`: the stored resource, its record header first. `passes`, when
// given, says whether the game reads the whole record. `facts`, when
// given, gathers what the record tells of the player's person.
std::string DescribeTownRecords(std::uint32_t type, const std::vector<unsigned char>& block, bool* passes = nullptr,
                                TownFacts* facts = nullptr);
