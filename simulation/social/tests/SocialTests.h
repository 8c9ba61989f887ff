// The named social tests: a further condition of an action row, written in
// code and found by the CRC-32 of the name the row gives. An empty or
// unregistered name imposes no condition.
#pragma once

#include "simulation/social/vocabulary/SocialNames.h"

#include <memory>
#include <unordered_map>

class Neighbor;

namespace Simulation::Socializing
{

class ActiveTopic;

class SocialTests
{
public:
    // The topic may be changed by the test (a subject found in the room).
    using TestFunction = bool (*)(Neighbor* actor, Neighbor* target, std::shared_ptr<ActiveTopic>& topic,
                                  bool autonomous);

    // Once the table exists: every name of the registry.
    void Initialize();
    std::size_t CountRegistered() const { return mTests.size(); }
    // The function of a name; null when it is not registered.
    TestFunction Find(const char* name) const;

    // The game's registry: false when the action has no row; otherwise the
    // row's test.
    static bool SpecificActionTest(Action::Names action, Neighbor* actor, Neighbor* target,
                                   std::shared_ptr<ActiveTopic>& topic, bool autonomous);
    // A null or empty name, or one not registered, passes.
    static bool SpecificActionTest(const char* name, Neighbor* actor, Neighbor* target,
                                   std::shared_ptr<ActiveTopic>& topic, bool autonomous);
    // The same over a registry given (the game's when null).
    static bool RunTest(const SocialTests* registry, const char* name, Neighbor* actor, Neighbor* target,
                        std::shared_ptr<ActiveTopic>& topic, bool autonomous);

    static bool TestFight(Neighbor* actor, Neighbor* target, std::shared_ptr<ActiveTopic>& topic, bool autonomous);

private:
    void Register(const char* name, TestFunction function);
    std::unordered_map<unsigned int, TestFunction> mTests;
};

} // namespace Simulation::Socializing
