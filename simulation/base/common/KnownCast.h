// A checked down-cast for the simulation's hot paths. An object of exactly
// the class asked for, the common case there, costs a comparison of type
// descriptors; anything else (a class derived from it, another class) goes
// through dynamic_cast, so the answer is always dynamic_cast's.
#pragma once

#include <typeinfo>

template <class To, class From>
To* KnownCast(From* from)
{
    if (!from)
        return nullptr;
    if (typeid(*from) == typeid(To))
        return static_cast<To*>(from);
    return dynamic_cast<To*>(from);
}
