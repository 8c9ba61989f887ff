// The layouts of the lot tables: "LotData" of the "WORLD" tables, and
// "TimeSlices" and "VenuesTuningData" of the objects' tables. Shared by the
// game's reader, the disc's writer of their source and the dumper.
#pragma once

struct LotDataLayout
{
    static constexpr const char* kDatabase = "WORLD";
    static constexpr const char* kTable = "LotData";
    static constexpr unsigned kSize = 60;
    enum FieldOffset : unsigned
    {
        kNameKey = 0,
        kDescriptionKey = 4,
        kShaderID = 8,
        kTerrainPrice = 12,
        kChunkName = 16,
        kOffsetX = 20,
        kOffsetY = 24,
        kWidth = 28,
        kHeight = 32,
        kKind = 36,
        kAccess = 40,
        kEdit = 44,
        kLotKind = 48,
        kOriginX = 52,
        kOriginY = 56,
    };
};

struct TimeSlicesLayout
{
    static constexpr const char* kTable = "TimeSlices";
    static constexpr unsigned kSize = 4;
};

struct VenuesTuningLayout
{
    static constexpr const char* kTable = "VenuesTuningData";
    static constexpr unsigned kSize = 184;
    static constexpr unsigned kMinPopulation = 0;
    static constexpr unsigned kMaxPopulation = 1;
    static constexpr unsigned kInsidePopulation = 2;
    static constexpr unsigned kModifiers = 4;
    static constexpr unsigned kModifierCount = 90;
};
