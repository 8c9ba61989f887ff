/*
 * Builds a simulated object from its selector's definition and gives guarded access to the result.
 * The constructor sizes the attribute arrays from counts in the definition and asks the town for
 * an inventory, which the destructor hands back. Attribute reads outside an array give 0 and such
 * writes are dropped. Idle status and the tree flags live in the object module, are reached by the
 * object's id and are skipped when there is no module. The free will and dialog settings are
 * static, so one value serves all objects.
 */
#include "simulation/objects/cXObject.h"

#include "simulation/base/ObjectDataTables.h"
#include "simulation/base/cSimulator.h"
#include "simulation/objects/ObjSelector.h"
#include "simulation/objects/ObjectTownServices.h"

// The two tables are read as pairs: index 0 steps (0, -1), index 2 steps (1, 0), odd indexes step
// diagonally, and index 8 is (0, 0), no step at all.
const int cXObject::sXDirTable[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
const int cXObject::sYDirTable[9] = {-1, -1, 0, 1, 1, 1, 0, -1, 0};
int cXObject::gPersonWidth = 6;
bool cXObject::sFreeWill = true;
bool cXObject::sFreeWillClassic = true;
BString2 cXObject::sLastUserTypedName;
bool cXObject::sCameraAnimPending = false;
bool cXObject::sbModalDialogDisplayed = false;
short cXObject::overrideDialogReturnCode = 4;
int cXObject::gPlacementError = 0;
cXObject* cXObject::gPlacementConflict = nullptr;

namespace
{
const unsigned int kTVGuids[6] = {0x1E2E9249, 0x1C635767, 0x1CB63CFC, 0x8D570158, 0x915D7D5E, 0x917721D8};

// A count read from a definition; a negative one holds nothing.
std::size_t Count(short value)
{
    // Without the test, a count of -1 cast to size_t would ask for the largest possible array.
    return value > 0 ? static_cast<std::size_t>(value) : 0;
}
} // namespace

cXObject::cXObject(ObjSelector* selector) : mpSelector(selector)
{
    const ObjDefinition def = GetDef();
    const short attributes = def.Field(ObjDefinition::kAttrCountOffset);
    // A count of zero does not mean an empty array here: it gives 8 attributes, while a negative
    // count gives none. The static attributes and the object array have no such default.
    mAttributes.assign(attributes != 0 ? Count(attributes) : 8, 0);
    mStaticAttributes.assign(Count(def.Field(ObjDefinition::kStaticAttrCountOffset)), 0);
    // The semi-global attributes are named by string set 256 of the kind's
    // semi-global file: one attribute a name.
    if (selector && selector->mSemiGlobalNamespace != kNoObjectFile)
    {
        ConsoleAutoRefCount<QuickStringSet> names(new QuickStringSet);
        // LoadRes reports success with 0. When the set is missing or empty the array stays empty,
        // so semi-global reads give 0 and writes are dropped.
        if (names->LoadRes(selector->mSemiGlobalNamespace, kSemiAttrNamesID) == 0 && names->size() > 0)
            mSemiAttributes.assign(static_cast<std::size_t>(names->size()), 0);
    }
    mObjectArray.assign(Count(def.Field(ObjDefinition::kArraySizeOffset)), 0);
    // The object is still under construction: the parts of a derived class do not exist yet when
    // the town receives this pointer, so the town should not call into them from CreateInventory.
    mpInventory = GetObjectTownServices().CreateInventory(this);
}

cXObject::~cXObject()
{
    // The inventory goes to whichever town is installed now, not to the one that made it. Swapping
    // towns while objects carry inventories would hand them to the wrong owner, and the default
    // town deletes nothing.
    if (mpInventory)
        GetObjectTownServices().DestroyInventory(mpInventory);
    mpSelector = nullptr;
}

unsigned int cXObject::GetGUID() const
{
    return mpSelector ? mpSelector->GetGUID() : 0;
}

ObjDefinition cXObject::GetDef() const
{
    return mpSelector ? mpSelector->GetDefinition() : ObjDefinition();
}

short cXObject::GetAttr(int index) const
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. The other attribute accessors follow the same pattern.
    return index >= 0 && static_cast<std::size_t>(index) < mAttributes.size() ? mAttributes[static_cast<std::size_t>(index)]
                                                                             : 0;
}

void cXObject::SetAttr(int index, short value)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mAttributes.size())
        mAttributes[static_cast<std::size_t>(index)] = value;
}

short cXObject::GetSemiAttr(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mSemiAttributes.size()
               ? mSemiAttributes[static_cast<std::size_t>(index)]
               : 0;
}

void cXObject::SetSemiAttr(int index, short value)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mSemiAttributes.size())
        mSemiAttributes[static_cast<std::size_t>(index)] = value;
}

short cXObject::GetStaticAttr(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mStaticAttributes.size()
               ? mStaticAttributes[static_cast<std::size_t>(index)]
               : 0;
}

void cXObject::SetStaticAttr(int index, short value)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mStaticAttributes.size())
        mStaticAttributes[static_cast<std::size_t>(index)] = value;
}

short cXObject::GetDepreciationThreshold() const
{
    return GetDefField(76);
}

short cXObject::GetTreeID(ObjEntryPoint entry) const
{
    return GetTreeID(static_cast<int>(entry));
}

short cXObject::GetTreeID(int entry) const
{
    return mpSelector ? mpSelector->GetTreeID(entry) : 0;
}

bool cXObject::IsMultiTile() const
{
    return mpSelector && !GetDef().IsSingleTile();
}

Behavior* cXObject::GetBehavior()
{
    return mpSelector ? mpSelector->mpBehavior : nullptr;
}

int cXObject::TryElement(StackElem*, short, XPrimParam*)
{
    // The primitives arrive with the instruction set; until then a tree
    // that reaches one stops.
    return kPrimStop;
}

void cXObject::Error(short)
{
    // The error number is not kept. The object is marked as having an error pending, and the
    // module's flag for its id asks for the check.
    SetMiscFlag(kMiscTreeErrorPending, true);
    if (SimObjectModule* registry = GetObjectModule())
        registry->SetTavFlag(mID, SimObjectModule::kTavFlagCheckError, true);
}

bool cXObject::HaveGraphicsBeenTagged()
{
    // Reading the tag also clears it, so one tagging is reported to one caller only; a second call
    // gives false until the object is tagged again.
    const bool tagged = mGraphicsTagged;
    mGraphicsTagged = false;
    return tagged;
}

short cXObject::GetBuildModeType() const
{
    // A selector with a master takes the build mode type from the master's definition; one without
    // a master answers for itself.
    const ObjSelector* master = mpSelector && mpSelector->mpMaster ? mpSelector->mpMaster : mpSelector;
    return master ? master->GetDefinition().Field(ObjDefinition::kBuildModeTypeOffset) : 0;
}

bool cXObject::IsFromCatalog() const
{
    return GetDefField(78) != 0 || GetDefField(80) != 0 || GetDefField(ObjDefinition::kBuildModeTypeOffset) != 0;
}

const char* cXObject::GetName() const
{
    return mpSelector ? mpSelector->mName.c_str() : "";
}

ObjectFolder* cXObject::GetFolder() const
{
    return mpSelector ? mpSelector->mpFolder : nullptr;
}

bool cXObject::IsTVObject() const
{
    // An object without a selector has GUID 0, which matches no entry of the list.
    const unsigned int guid = GetGUID();
    for (unsigned int tv : kTVGuids)
    {
        if (guid == tv)
            return true;
    }
    return false;
}

EVec3 cXObject::GetLocationVec() const
{
    // Positions count sixteenths: x = 40 gives 2.5. The factor 0.0625 is also 1/16, so the three
    // axes share one scale.
    return {static_cast<float>(mLocation.x) / 16.0f, static_cast<float>(mLocation.y) / 16.0f, mElevation * 0.0625f};
}

cXObject* cXObject::GetObjectFromID(short id)
{
    SimObjectModule* registry = GetObjectModule();
    // Id 0 stands for no object and is not looked up. The cast also gives null for a registered
    // object of another class.
    return registry && id != 0 ? dynamic_cast<cXObject*>(registry->GetObjectFromID(id)) : nullptr;
}

cXObject* cXObject::GetAnimForwardPerson() const
{
    // The target is held as an id and looked up on each call; a target that is not a person counts
    // as none.
    cXObject* target = GetObjectFromID(mAnimForwardTarget);
    return target && target->IsPerson() ? target : nullptr;
}

int cXObject::GetIdleStatus() const
{
    SimObjectModule* registry = GetObjectModule();
    return registry ? registry->GetIdleStatus(mID) : 0;
}

void cXObject::SetIdleStatus(int count)
{
    if (SimObjectModule* registry = GetObjectModule())
        registry->SetIdleStatus(mID, count);
}

void cXObject::EnableTav(bool on)
{
    if (SimObjectModule* registry = GetObjectModule())
        registry->SetTavFlag(mID, SimObjectModule::kTavFlagSimulated, on);
}

void cXObject::SetFreeWill(bool on)
{
    // The static flag and the simulator's global 30 hold the same setting, so a change made to one
    // alone would let them disagree. Without a simulator only the flag is set.
    sFreeWill = on;
    if (cSimulator* simulator = GetSimulator())
        simulator->SetGlobal(30, on ? 1 : 0);
}

void cXObject::SetFreeWillClassic(bool on)
{
    sFreeWillClassic = on;
    if (cSimulator* simulator = GetSimulator())
        simulator->SetGlobal(47, on ? 1 : 0);
}

void cXObject::SetOverrideDialogReturnCode(short code)
{
    // A code is accepted only while a dialog is displayed. Codes 0 and 1 also end the display, so
    // later codes are ignored; a code such as 2 is stored but can still be replaced by the next
    // call.
    if (!sbModalDialogDisplayed)
        return;
    overrideDialogReturnCode = code;
    if (code == 0 || code == 1)
        sbModalDialogDisplayed = false;
}
