/*
 * Resolves the animation an animate node names to its id, and hands such ids to the simulator's
 * passive influence system.
 */
#include "simulation/person/services/PersonSceneServices.h"

#include "simulation/base/tree/cSimulator.h"
#include "simulation/person/influence/PassiveInfluenceSystem.h"
#include "simulation/person/presentation/AnimationLookup.h"
#include "simulation/person/presentation/AnimationRecords.h"

int PersonSceneServices::ResolvePassiveInfluenceAnim(cXObject* object, StackElem* frame, const XPrimParam& params,
                                                     unsigned int* anim)
{
    const AnimateNewParam animate(params);
    AnimRef ref;
    // The id is copied out whatever the result says, so the caller must pass a valid pointer and
    // check the result before using the id.
    const int result = resolveSkillForPassiveInfluence(object, frame, &animate, ref);
    *anim = ref.id;
    return result;
}

void PersonSceneServices::SetSkillNameID(cXObject* target, unsigned int anim)
{
    cSimulator* simulator = GetSimulator();
    // With no simulator, or a system of another type, the pointer is null and the call does
    // nothing.
    auto* influences =
        simulator ? dynamic_cast<Simulation::PassiveInfluenceSystem*>(simulator->GetPassiveInfluenceSystem()) : nullptr;
    if (influences)
        influences->SetSkillNameID(target, anim);
}
