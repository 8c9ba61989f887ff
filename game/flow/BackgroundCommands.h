// The game's background commands: a plain function, or a member function of
// a game object, run on the background command thread.
#pragma once

#include "engine/core/Background.h"

class ExecuteRoutineBackgroundCmd : public BackgroundCmd
{
public:
    explicit ExecuteRoutineBackgroundCmd(void (*routine)()) : mpRoutine(routine) {}
    void Execute() override
    {
        if (mpRoutine)
            mpRoutine();
    }

private:
    void (*mpRoutine)();
};

template <typename T>
class ExecuteMemberRoutineBackgroundCmd : public BackgroundCmd
{
public:
    ExecuteMemberRoutineBackgroundCmd(T* object, void (T::*routine)()) : mpObject(object), mpRoutine(routine) {}
    void Execute() override
    {
        if (mpObject && mpRoutine)
            (mpObject->*mpRoutine)();
    }

private:
    T* mpObject;
    void (T::*mpRoutine)();
};
