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

// Whether `from` is a To, for a question asked of many objects of a few
// classes, most of them not To: dynamic_cast's answer for each dynamic class
// is kept (a few slots a thread, by the class's descriptor), so a class met
// before costs a look-up. For one From, dynamic_cast's answer depends on the
// object's class alone.
namespace knowncast
{
struct Answer
{
    const std::type_info* type = nullptr;
    bool is = false;
};
} // namespace knowncast

template <class To, class From>
bool KnownIs(From* from)
{
    if (!from)
        return false;
    constexpr unsigned kAnswers = 8;
    thread_local knowncast::Answer answers[kAnswers];
    thread_local unsigned next = 0;
    const std::type_info* type = &typeid(*from);
    for (const knowncast::Answer& answer : answers)
        if (answer.type == type)
            return answer.is;
    const bool is = dynamic_cast<To*>(from) != nullptr;
    answers[next] = knowncast::Answer{type, is};
    next = (next + 1) % kAnswers;
    return is;
}
