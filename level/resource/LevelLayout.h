// The numbers of the stored level that its readers, its writer in tools/ and
// the dumper share: versions, thresholds, array capacities and the fixed
// words around the records.
#pragma once

namespace LevelLayout
{

// The class version the writer produces, and the oldest the file form takes.
inline constexpr unsigned short kClassVersion = 8;
inline constexpr unsigned short kOldestFileClassVersion = 2;
inline constexpr unsigned int kWrittenFileVersion = 52;
// File versions from which class versions 6 to 8 carry mid-lot objects and
// then masks.
inline constexpr unsigned int kMidLotFileVersion = 39;
inline constexpr unsigned int kMaskFileVersion = 40;
inline constexpr int kReservedWords = 3;

inline constexpr int kMaxFadeInstances = 50;
inline constexpr int kMaxLegacyInstancesB = 100;
inline constexpr int kMaxLegacyInstancesD = 100;
inline constexpr int kMaxRaycastInstances = 10;
inline constexpr int kMaxInstances = 5000;
inline constexpr int kMaskCount = 3;
inline constexpr unsigned short kMaskVersion = 1;

// The instance record: its version, and the two words version 0 adds.
inline constexpr unsigned short kInstanceVersion = 1;
inline constexpr int kInstanceVersion0ExtraWords = 2;

// The words around the resource body's structure; read and ignored.
inline constexpr unsigned int kLeadWord = 0;
inline constexpr unsigned int kTrailWord = 0;

} // namespace LevelLayout
