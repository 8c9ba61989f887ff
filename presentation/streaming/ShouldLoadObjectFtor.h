// The region manager's load filters: for an ordinary object, given the
// streaming centre, whether the object is a person, the lot under the
// centre and whether the object is in range, load (true) or unload (false).
// Live mode uses the in-game filter; the build/buy screen its own.
#pragma once

#include "foundation/math/EVector.h"

class cXObject;

class ShouldLoadObjectFtor
{
public:
    // The mailbox's definition.
    static constexpr unsigned int kMailboxGUID = 0x0402ED15;

    virtual ~ShouldLoadObjectFtor() = default;
    virtual bool operator()(const EVec3& centre, cXObject* object, bool isPerson, int lotId, bool inRange) = 0;
    // Kept whatever the distance: an object marked so, the selected Tav's
    // mailbox, conversation partner and housemates.
    bool ShouldKeepObjectLoaded(cXObject* object);
};

class InGameShouldLoadObjectFtor : public ShouldLoadObjectFtor
{
public:
    bool operator()(const EVec3& centre, cXObject* object, bool isPerson, int lotId, bool inRange) override;
};

class BBShouldLoadObjectFtor : public ShouldLoadObjectFtor
{
public:
    bool operator()(const EVec3& centre, cXObject* object, bool isPerson, int lotId, bool inRange) override;
};
