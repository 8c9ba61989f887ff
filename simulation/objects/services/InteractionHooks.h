// What an object's interaction services need of the subsystems above it:
// the person's autonomy, which scales and collects the scored candidates of
// an object, the availability test of an interaction for a person, and the
// pie-menu builder's list of what an object offers. The person subsystem
// installs its implementation; the defaults keep an object usable alone.
#pragma once

class BString2;
class StackElem;
class cXObject;
class Interaction;

class InteractionHooks
{
public:
    virtual ~InteractionHooks();

    // The sum of autonomy's at-home, visiting and reuse modifiers of the
    // person for the object; 0 by default.
    virtual float GetAutonomyModifier(cXObject* /*person*/, cXObject* /*object*/) { return 0.0f; }
    // One scored candidate for the person's autonomy.
    virtual void AddInteraction(cXObject* /*person*/, short /*objectId*/, int /*entry*/, float /*score*/) {}
    // Leaves the outcome in the interaction's flags. By default an
    // interaction with an entry is available.
    virtual void TestInteraction(cXObject* person, cXObject* object, Interaction& interaction, bool autonomous,
                                 bool prefixTree, bool checkTree);
    // How many items the pie menu would offer for the object; by default
    // the entries of its tree table that are not debug-only.
    virtual int CollectInteractionsForObject(cXObject* object);
    // While a pie menu is built, the action-string primitive names its items.
    virtual bool IsMenuInProgress() { return false; }
    virtual void MakeNewMenuItem(const BString2& /*text*/, const short* /*stackValues*/, StackElem*, short /*code*/,
                                 unsigned int /*shaderIcon*/, bool /*iconHidden*/)
    {
    }
    // Build/buy mode keeps the answers cached.
    virtual bool IsInBuildBuyMode() { return false; }
};

InteractionHooks& GetInteractionHooks();
// Null restores the defaults.
void SetInteractionHooks(InteractionHooks* hooks);
