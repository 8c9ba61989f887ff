// The lots as a person sees them: each lot keeps the persons standing on it.
// Which lot lies under a place is the world grid's answer; lot id 0 is the
// root of the lot tree, the ground outside every lot, which keeps no
// persons.
#pragma once

#include "foundation/math/EVector.h"

#include <map>
#include <memory>
#include <vector>

class cXObject;

class AbstractLot
{
public:
    explicit AbstractLot(int id) : mID(id) {}
    virtual ~AbstractLot() = default;
    AbstractLot(const AbstractLot&) = delete;
    AbstractLot& operator=(const AbstractLot&) = delete;

    int GetLogicalLotID() const { return mID; }
    int GetAbstractLotID() const { return mID; }
    bool IsRoot() const { return mID == 0; }
    virtual void RegisterTav(cXObject* person);
    virtual void UnregisterTav(cXObject* person);
    const std::vector<cXObject*>& GetTavs() const { return mTavs; }

private:
    int mID;
    std::vector<cXObject*> mTavs;
};

class LotsLayout
{
public:
    virtual ~LotsLayout() = default;
    // The lot under the x and y of a position; the root where no lot lies.
    virtual AbstractLot* GetLotAt(const EVec3& position);
    AbstractLot* GetLot(int id);
    AbstractLot* GetRoot() { return GetLot(0); }

private:
    std::map<int, std::unique_ptr<AbstractLot>> mLots;
};

LotsLayout& GetLotsLayout();
// Null restores the default.
void SetLotsLayout(LotsLayout* layout);
