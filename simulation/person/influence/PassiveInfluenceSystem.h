// Every passive influence of the house as an item: area influences that
// reach persons on the influence grid, influences persons emit by distance,
// influences on objects and the objects they act on. Each tick object
// influences act on their targets; each person's awareness check asks what
// reaches the person. Nothing of it is saved: trees place influences again
// after a load.
#pragma once

#include "simulation/base/common/SimServices.h"
#include "simulation/person/influence/PassiveInfluenceItem.h"

#include <memory>
#include <vector>

class cXObject;
class cXPerson;

namespace Simulation
{

class PassiveInfluenceSystem : public ::PassiveInfluenceSystem
{
public:
    // The object kinds that object influences act on.
    static constexpr short kTargetKinds[3] = {35, 110, 111};
    static constexpr unsigned char kClassBits = 0x8C;
    static constexpr unsigned char kClassCustom = 0x00;
    static constexpr unsigned char kClassTemplate = 0x80;
    static constexpr unsigned char kClassObject = 0x04;
    // The shape that places nothing.
    static constexpr signed char kNoShape = 5;
    // The moodlet of a form that gives none.
    static constexpr unsigned int kNoMoodlet = 208;

    static PassiveInfluenceSystem* s_passiveInfluenceSystem;
    // The game-wide switches that keep every passive influence from persons
    // while either is set.
    static bool s_personSwitches[2];

    PassiveInfluenceSystem();
    ~PassiveInfluenceSystem() override;

    bool AddObjectToMap(cXObject* object, signed char kind, signed char shape, signed char radius, signed char flags,
                        short triggerTree, short lockoutObject, Moodlets::MoodletWithOrigin moodlet,
                        unsigned short templateIndex, PassiveInfluencePerson::RoomLotLimitation limitation);
    bool AddObjectToMap(cXObject* object, signed char shape, signed char radius, unsigned short templateIndex,
                        PassiveInfluencePerson::RoomLotLimitation limitation);
    void RemoveObjectFromMap(cXObject* object);
    // Takes out only the object's movable of that template, so that givers of
    // different influences of one person leave each other's alone.
    void RemoveMovable(cXObject* object, unsigned short templateIndex);
    void MoveObjectInWorld(cXObject* object);
    bool CheckObjectsOnce(int elapsed);
    PassiveInfluenceItem* NotifySimulator(cXPerson* person, int x, int y,
                                          std::vector<Moodlets::MoodletWithOrigin>& moodlets,
                                          std::vector<ActiveTopicNumber>& topics,
                                          std::vector<Skills::SkillIncrement>& skills);
    bool SetSkillNameID(cXObject* object, unsigned int animation);
    void FlushSystem() override;

    static bool ShouldItemAffectPerson(const PassiveInfluenceItem* item, const cXPerson* person);

    // The simulator's and the other subsystems' view.
    void CheckObjects(int elapsed) override { CheckObjectsOnce(elapsed); }
    void DoStream(ReconBuffer*, int) override {}
    bool AddObjectToMap(SimObject* object, signed char shape, signed char radius, unsigned short templateIndex,
                        int limitation) override;
    bool AddObjectToMap(SimObject* object, const PassiveInfluenceRequest& request) override;
    void RemoveObjectFromMap(SimObject* object) override;
    void RemoveMovable(SimObject* object, unsigned short templateIndex) override;
    void MoveObjectInWorld(SimObject* object) override;

    const std::vector<std::unique_ptr<PassiveInfluenceItem>>& GetPersonList() const { return mPersons; }
    const std::vector<std::unique_ptr<PassiveInfluenceItem>>& GetObjectList() const { return mObjects; }
    const std::vector<std::unique_ptr<PassiveInfluenceItem>>& GetTargetList() const { return mTargets; }
    const std::vector<std::unique_ptr<PassiveInfluenceItem>>& GetMovableList() const { return mMovables; }

private:
    using ItemList = std::vector<std::unique_ptr<PassiveInfluenceItem>>;
    static ItemList::iterator Find(ItemList& list, const cXObject* object);
    void DropTarget(const cXObject* object);
    PassiveInfluenceItem* HandlePersonInfluences(const std::vector<PassiveInfluenceItem*>& items, cXPerson* person,
                                                 std::vector<Moodlets::MoodletWithOrigin>& moodlets,
                                                 std::vector<ActiveTopicNumber>& topics,
                                                 std::vector<Skills::SkillIncrement>& skills);
    PassiveInfluenceItem* HandleMovableInfluences(cXPerson* person, std::vector<Moodlets::MoodletWithOrigin>& moodlets,
                                                  std::vector<ActiveTopicNumber>& topics,
                                                  std::vector<Skills::SkillIncrement>& skills);

    ItemList mPersons;
    ItemList mObjects;
    ItemList mTargets;
    ItemList mMovables;
    // The target whose tree runs, and whether its object went meanwhile.
    PassiveInfluenceTarget* mpChecking = nullptr;
    bool mCheckingDropped = false;
    // The items a person's check walks: every person asks every frame, so
    // the lists keep their room instead of being made anew.
    std::vector<PassiveInfluenceItem*> mTileItems;
    std::vector<PassiveInfluenceItem*> mReaching;
};

} // namespace Simulation
