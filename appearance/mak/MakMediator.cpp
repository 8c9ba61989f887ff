/*
 * Keeps an ordered list of listener pointers and passes each posted event along it, telling a
 * listener who its mediator is when it joins and clearing that when it leaves, and holds the
 * filter ids used for controller polling.
 */
#include "appearance/mak/MakMediator.h"

#include "appearance/record/MakGameServices.h"

#include <algorithm>

MakMediator::~MakMediator()
{
    // Calls into each listener still registered, so a listener must either outlive this mediator
    // or be removed before it is destroyed.
    RemoveAllListeners();
}

void MakMediator::AddListener(MakListener* listener)
{
    if (!listener || std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
        return;
    listener->SetMediator(this);
    listeners.push_back(listener);
}

void MakMediator::RemoveListener(MakListener* listener)
{
    if (!listener)
        return;
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found == listeners.end())
        return;
    listener->SetMediator(nullptr);
    listeners.erase(found);
}

void MakMediator::RemoveAllListeners()
{
    for (MakListener* listener : listeners)
        listener->SetMediator(nullptr);
    listeners.clear();
}

void MakMediator::PostEvent(const MakEvent& event) const
{
    // Runs once per post, nested posts included, before the first listener sees the event.
    event.OnPost();
    // By index: a nested post reads the same list, which nobody changes
    // while a post is under way.
    for (std::size_t i = 0; i < listeners.size(); ++i)
        listeners[i]->HandleEvent(event);
}

unsigned int MakMediator::GetControllerFilterId(unsigned int index) const
{
    return index < kNumControllerFilterIds ? controllerFilterIds[index] : 0;
}

void MakMediator::SetControllerFilterId(unsigned int index, unsigned int id)
{
    if (index < kNumControllerFilterIds)
        controllerFilterIds[index] = id;
}

void MakMediator::SetMakMode(int mode)
{
    makMode = mode;
    GetMakGameServices().UIDBSetInt("MAK_mode", mode);
}
