// The streaming state of a thing that has a display instance only while the
// world streaming wants one: whether its full instance is in place and
// whether a load or an unload of it is in flight. Only the streaming sets
// and clears these bits.
#pragma once

class StreamFlaggedObject
{
public:
    enum StreamFlag : unsigned char
    {
        kLoaded = 1,
        kLoading = 2,
        kUnloading = 4,
    };

    unsigned char GetStreamFlags() const { return mStreamFlags; }
    bool HasStreamFlag(StreamFlag flag) const { return (mStreamFlags & flag) != 0; }
    void SetStreamFlag(StreamFlag flag) { mStreamFlags = static_cast<unsigned char>(mStreamFlags | flag); }
    void ClearStreamFlag(StreamFlag flag) { mStreamFlags = static_cast<unsigned char>(mStreamFlags & ~flag); }
    bool IsStreamLoaded() const { return HasStreamFlag(kLoaded) && !HasStreamFlag(kUnloading); }
    bool IsStreamInFlight() const { return (mStreamFlags & (kLoading | kUnloading)) != 0; }

private:
    unsigned char mStreamFlags = 0;
};
