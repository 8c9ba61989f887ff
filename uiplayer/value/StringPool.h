// The player's interned strings and its constant names. Movies' texts are
// interned as script string values, so that equal texts share one value whose
// GC-root count counts the movie references that interned it; the constant
// names are the property, event and class names the player's own code uses.
#pragma once

#include "uiplayer/value/QZStringC.h"

#include <cstdint>

class VurString;

enum StringCode : int
{
    kStrProto = 0,
    kStr_alpha = 1,
    kStr_currentframe = 2,
    kStr_down = 3,
    kStr_droptarget = 4,
    kStr_focusrect = 5,
    kStr_framesloaded = 6,
    kStr_global = 7,
    kStr_height = 8,
    kStr_highquality = 9,
    kStr_left = 10,
    kStr_name = 11,
    kStr_quality = 12,
    kStr_right = 13,
    kStr_rotation = 14,
    kStr_soundbuftime = 15,
    kStr_target = 16,
    kStr_totalframes = 17,
    kStr_type = 18,
    kStr_up = 19,
    kStr_url = 20,
    kStr_visible = 21,
    kStr_width = 22,
    kStr_x = 23,
    kStr_xmouse = 24,
    kStr_xscale = 25,
    kStr_y = 26,
    kStr_ymouse = 27,
    kStr_yscale = 28,
    kStrAa = 29,
    kStrAb = 30,
    kStrArray = 31,
    kStrBa = 32,
    kStrBb = 33,
    kStrBoolean = 34,
    kStrCenter = 35,
    kStrColor = 36,
    kStrController = 37,
    kStrDate = 38,
    kStrError = 39,
    kStrFalse = 40,
    kStrFunction = 41,
    kStrGa = 42,
    kStrGb = 43,
    kStrGetRGB = 44,
    kStrGetTransform = 45,
    kStrLeft = 46,
    kStrLoadvars = 47,
    kStrMovieclip = 48,
    kStrNone = 49,
    kStrNull = 50,
    kStrNumber = 51,
    kStrObject = 52,
    kStrOnData = 53,
    kStrOnDragOut = 54,
    kStrOnDragOver = 55,
    kStrOnEnterFrame = 56,
    kStrOnKeyDown = 57,
    kStrOnKeyUp = 58,
    kStrOnLoad = 59,
    kStrOnMouseDown = 60,
    kStrOnMouseMove = 61,
    kStrOnMouseUp = 62,
    kStrOnMouseWheel = 63,
    kStrOnPress = 64,
    kStrOnRelease = 65,
    kStrOnReleaseOutside = 66,
    kStrOnRollOut = 67,
    kStrOnRollOver = 68,
    kStrOnUnload = 69,
    kStrPrototype = 70,
    kStrRa = 71,
    kStrRb = 72,
    kStrRight = 73,
    kStrSetRGB = 74,
    kStrSetTransform = 75,
    kStrSound = 76,
    kStrString = 77,
    kStrSuper = 78,
    kStrTextformat = 79,
    kStrThis = 80,
    kStrTrue = 81,
    kStrUndefined = 82,
    kStrXMax = 83,
    kStrXMin = 84,
    kStrXML = 85,
    kStrYMax = 86,
    kStrYMin = 87,
    kStringCodeCount = 88,
};

class StringPool
{
public:
    static constexpr std::uint32_t kDefaultBucketCount = 1024;

    // Points every constant at its text and makes the buckets; false when the
    // pool has no memory for them.
    static bool Initialize(std::uint32_t bucketCount = kDefaultBucketCount);
    // The constant for a code: the empty string before Initialize and for a
    // code outside the table.
    static const QZStringC& GetString(StringCode code);
    static const char* ConstantText(StringCode code);
    // The interned value of a text, one more interning reference on it; null
    // when the pool has no memory or no buckets.
    static VurString* GetFromPool(const char* text);
    // Drops one interning reference; the last one unlinks and releases it. A
    // string interned 63 times stays for good.
    static void RemoveFromPool(VurString* string);
    // Destroys the recycled string values.
    static void ClearTemporaryPool();
    // Releases every pooled string, flushing the release list after each
    // bucket that held some, frees the buckets and resets the constants.
    static void Teardown();

    static std::uint32_t BucketCount();
    static std::uint32_t PooledCount();
    // The pooled strings interned so often that they stay for good.
    static std::uint32_t StuckCount();
};
