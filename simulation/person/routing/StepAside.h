// Telling the interaction that sends a person off another's path.
#pragma once

class Interaction;
class cXPerson;

// On the step-aside marker's entry 3.
bool IsMoveOutOfWay(const Interaction* interaction);
// Some queued or running action of the person is a step aside.
bool IsAskedToMove(cXPerson* person);
