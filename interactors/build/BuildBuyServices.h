// What the object tools ask of the build and buy screens above them: the
// catalogue price and the sell-back value of an object, the household's
// inventory, the fire code of the lot, the tutorial windows. The screens
// install their implementation; the default answers from the catalogue
// and the selected household and knows no fire code and no tutorials.
#pragma once

class Family;
class InventoryItems;
class ObjSelector;
class cXObject;

namespace InteractorModule
{

// The lot's fire code as the build screens keep it: each placement asks it
// first and tells it after a build. The build/buy screen's checker fills it.
class FireCodeCheck
{
public:
    virtual ~FireCodeCheck() = default;
    // False once the lot's composite fire value has reached its limit.
    virtual bool AllowPlacement() { return GetCompositeFireValue() < 1.0f; }
    virtual float GetCompositeFireValue() { return 0.0f; }
    virtual void UpdateFireCode() {}
};

} // namespace InteractorModule

namespace InteractorModule
{

// The door-placing tutorial of the options record.
constexpr int kTutorialPlaceDoors = 17;

class BuildBuyServices
{
public:
    virtual ~BuildBuyServices() = default;

    // The catalogue price of the kind's master definition.
    virtual int GetPrice(ObjSelector* selector);
    // What selling the object gives back: its current value.
    virtual int GetObjectValue(cXObject* object);
    virtual void NotifyInventoryOfObjectDeletion(cXObject* object) { (void)object; }
    // The selected person's household inventory; null without one.
    virtual InventoryItems* GetInventoryFromCurrentFamily();
    // A full-screen 2D screen (a dialog) is up over the tools.
    virtual bool IsTwoDScreenSpawned() { return false; }
    virtual bool GetTutorialPlayed(int tutorial)
    {
        (void)tutorial;
        return true;
    }
    virtual void SetTutorialPlayed(int tutorial) { (void)tutorial; }
    // The tutorial window with the UI text of the key.
    virtual void ShowTutorial(const char* key) { (void)key; }
};

// The selected person's household; null without one.
Family* GetSelectedHousehold();

BuildBuyServices& GetBuildBuyServices();
// Null restores the default.
void SetBuildBuyServices(BuildBuyServices* services);

} // namespace InteractorModule
