/*
 * Turns a fired alarm's parameter block into an interaction on a person's queue, resets the count
 * of persons routed this frame, and creates the passive influence system.
 */
#include "simulation/person/services/PersonSimServices.h"

#include "simulation/objects/interaction/Interaction.h"
#include "simulation/person/influence/PassiveInfluenceSystem.h"
#include "simulation/person/person/cXPerson.h"

void PersonSimServices::QueueInteraction(const InteractionAlarmParam& param)
{
    SimObject* found = cXObject::GetObjectFromID(param.personId);
    // A multi-tile object is swapped for its interaction leader before the cast, so the cast
    // judges the leader.
    if (found && found->IsMultiTile())
        found = found->GetInteractionLeader();
    auto* person = PersonCast(found);
    cXObject* object = cXObject::GetObjectFromID(param.objectId);
    // If either id no longer resolves when the alarm fires, nothing is queued.
    if (!person || !object)
        return;
    Interaction interaction(person, object, param.entryIndex, param.priority);
    // An id of 0 means no stack object.
    if (cXObject* stack = param.stackObjectId != 0 ? cXObject::GetObjectFromID(param.stackObjectId) : nullptr)
        interaction.SetStackObject(stack);
    interaction.SetCarryNameOver(param.carryNameOver);
    interaction.SetContinuation(param.continuation);
    interaction.SetPushToHead(param.pushToHead);
    interaction.SetRunAsSub(param.runAsSub);
    person->AddAction(&interaction, false);
}

void PersonSimServices::ResetPerFrameCounters()
{
    cXPerson::ResetNumRoutedThisFrame();
}

PassiveInfluenceSystem* PersonSimServices::CreatePassiveInfluenceSystem()
{
    return new Simulation::PassiveInfluenceSystem;
}
