// The influences the passive influence system keeps, one item each: area
// influences that reach persons (custom, or from the tuning), influences of
// persons that reach others by distance, influences that act on objects, and
// the objects such influences act on.
#pragma once

#include "simulation/person/influence/PassiveInfluenceTuning.h"

#include <utility>
#include <vector>

class cXObject;

// A whole tile of the influence grid.
struct PassiveInfluenceTile
{
    int x = 0;
    int y = 0;
    bool operator==(const PassiveInfluenceTile&) const = default;
};
using PassiveInfluenceTiles = std::vector<PassiveInfluenceTile>;

class PassiveInfluenceItem
{
public:
    enum Type
    {
        kPersonCustom = 0,
        kObject = 1,
        kTarget = 2,
        kMovable = 3,
        kPersonTemplate = 5,
    };

    explicit PassiveInfluenceItem(cXObject* object) : mpObject(object) {}
    PassiveInfluenceItem(const PassiveInfluenceItem&) = delete;
    PassiveInfluenceItem& operator=(const PassiveInfluenceItem&) = delete;
    virtual cXObject* GetObject() const { return mpObject; }
    virtual int GetType() const = 0;
    virtual const PassiveInfluenceTiles& GetTileVector() const = 0;
    virtual PassiveInfluenceTiles& GetTileVector() = 0;
    virtual ~PassiveInfluenceItem() = default;

private:
    cXObject* mpObject;
};

// An influence that acts on persons.
class PassiveInfluencePerson : public PassiveInfluenceItem
{
public:
    enum RoomLotLimitation
    {
        kNoLimitation = 0,
        kRoom = 1,
        kLot = 2,
    };
    // The person carrying the object is not affected.
    static constexpr unsigned char kFlagNotCarrier = 0x01;
    // Nobody is affected while a person carries the object.
    static constexpr unsigned char kFlagNotCarried = 0x02;

    PassiveInfluencePerson(cXObject* object, signed char shape, signed char radius, unsigned char flags,
                           RoomLotLimitation limitation)
        : PassiveInfluenceItem(object), mShape(shape), mRadius(radius), mFlags(flags), mLimitation(limitation)
    {
    }

    virtual signed char GetAnimation(Simulation::CommodityKind trait) const = 0;
    virtual const std::vector<Simulation::Moodlets::MoodletWithOrigin>&
    GetMoodlets(Simulation::CommodityKind trait) const = 0;
    virtual const std::vector<Simulation::ActiveTopicNumber>&
    GetActiveTopics(Simulation::CommodityKind trait) const = 0;
    virtual const Simulation::Skills::SkillIncrement& GetSkillIncrement(Simulation::CommodityKind trait) const = 0;

    signed char GetShape() const { return mShape; }
    signed char GetRadiusInTiles() const { return mRadius; }
    unsigned char GetFlags() const { return mFlags; }
    unsigned int GetSkillAnimation() const { return mSkillAnimation; }
    void SetSkillAnimation(unsigned int animation) { mSkillAnimation = animation; }
    RoomLotLimitation GetLimitation() const { return mLimitation; }

protected:
    static const std::vector<Simulation::Moodlets::MoodletWithOrigin> sNoMoodlets;
    static const std::vector<Simulation::ActiveTopicNumber> sNoTopics;
    static const Simulation::Skills::SkillIncrement sNoSkill;

private:
    signed char mShape;
    signed char mRadius;
    unsigned char mFlags;
    unsigned int mSkillAnimation = 0;
    RoomLotLimitation mLimitation;
};

// An area influence giving the one moodlet its tree named.
class PassiveInfluencePersonCustom : public PassiveInfluencePerson
{
public:
    PassiveInfluencePersonCustom(cXObject* object, signed char animation, signed char shape, signed char radius,
                                 unsigned char flags, Simulation::Moodlets::MoodletWithOrigin moodlet,
                                 RoomLotLimitation limitation)
        : PassiveInfluencePerson(object, shape, radius, flags, limitation), mAnimation(animation), mMoodlets{moodlet}
    {
    }
    int GetType() const override { return kPersonCustom; }
    const PassiveInfluenceTiles& GetTileVector() const override { return mTiles; }
    PassiveInfluenceTiles& GetTileVector() override { return mTiles; }
    signed char GetAnimation(Simulation::CommodityKind) const override { return mAnimation; }
    const std::vector<Simulation::Moodlets::MoodletWithOrigin>& GetMoodlets(Simulation::CommodityKind) const override
    {
        return mMoodlets;
    }
    const std::vector<Simulation::ActiveTopicNumber>& GetActiveTopics(Simulation::CommodityKind) const override
    {
        return sNoTopics;
    }
    const Simulation::Skills::SkillIncrement& GetSkillIncrement(Simulation::CommodityKind) const override
    {
        return sNoSkill;
    }

private:
    PassiveInfluenceTiles mTiles;
    signed char mAnimation;
    std::vector<Simulation::Moodlets::MoodletWithOrigin> mMoodlets;
};

// A person influence whose effects come from the tuning, by the person's
// trait.
class PassiveInfluenceTemplate : public PassiveInfluencePerson
{
public:
    PassiveInfluenceTemplate(const Simulation::PassiveInfluenceEntry* entry, cXObject* object, signed char shape,
                             signed char radius, unsigned char flags, RoomLotLimitation limitation)
        : PassiveInfluencePerson(object, shape, radius, flags, limitation), mpEntry(entry)
    {
    }
    signed char GetAnimation(Simulation::CommodityKind trait) const override;
    const std::vector<Simulation::Moodlets::MoodletWithOrigin>&
    GetMoodlets(Simulation::CommodityKind trait) const override;
    const std::vector<Simulation::ActiveTopicNumber>& GetActiveTopics(Simulation::CommodityKind trait) const override;
    const Simulation::Skills::SkillIncrement& GetSkillIncrement(Simulation::CommodityKind trait) const override;

private:
    const Simulation::PassiveInfluenceEffect* Effect(Simulation::CommodityKind trait) const
    {
        return mpEntry ? mpEntry->GetEffect(trait) : nullptr;
    }
    const Simulation::PassiveInfluenceEntry* mpEntry;
};

// The influence a person emits: it reaches whoever is within its radius,
// whatever lies between, and is on no tile.
class PassiveInfluenceMovable : public PassiveInfluenceTemplate
{
public:
    PassiveInfluenceMovable(const Simulation::PassiveInfluenceEntry* entry, cXObject* object, int radius,
                            unsigned char flags, RoomLotLimitation limitation, unsigned short templateIndex)
        : PassiveInfluenceTemplate(entry, object, 0, static_cast<signed char>(radius), flags, limitation),
          mRadius(radius), mTemplate(templateIndex)
    {
    }
    int GetType() const override { return kMovable; }
    const PassiveInfluenceTiles& GetTileVector() const override { return sNoTiles; }
    PassiveInfluenceTiles& GetTileVector() override { return sNoTiles; }
    virtual int GetRadius() const { return mRadius; }
    // Which tuning it came from: a person may emit one of each.
    unsigned short GetTemplateIndex() const { return mTemplate; }

private:
    static PassiveInfluenceTiles sNoTiles;
    int mRadius;
    unsigned short mTemplate;
};

// A tuned area influence of an object.
class PassiveInfluencePersonTemplate : public PassiveInfluenceTemplate
{
public:
    using PassiveInfluenceTemplate::PassiveInfluenceTemplate;
    int GetType() const override { return kPersonTemplate; }
    const PassiveInfluenceTiles& GetTileVector() const override { return mTiles; }
    PassiveInfluenceTiles& GetTileVector() override { return mTiles; }

private:
    PassiveInfluenceTiles mTiles;
};

// An area influence that triggers a tree of the target objects of its kind.
class PassiveInfluenceObject : public PassiveInfluenceItem
{
public:
    PassiveInfluenceObject(cXObject* object, signed char targetKind, signed char shape, signed char radius,
                           unsigned char flags)
        : PassiveInfluenceItem(object), mShape(shape), mRadius(radius), mFlags(flags), mTargetKind(targetKind)
    {
    }
    int GetType() const override { return kObject; }
    const PassiveInfluenceTiles& GetTileVector() const override { return mTiles; }
    PassiveInfluenceTiles& GetTileVector() override { return mTiles; }
    signed char GetShape() const { return mShape; }
    signed char GetRadiusInTiles() const { return mRadius; }
    unsigned char GetFlags() const { return mFlags; }
    signed char GetTargetKind() const { return mTargetKind; }

private:
    PassiveInfluenceTiles mTiles;
    signed char mShape;
    signed char mRadius;
    unsigned char mFlags;
    signed char mTargetKind;
};

// An object that object influences of its kind can act on.
class PassiveInfluenceTarget : public PassiveInfluenceItem
{
public:
    PassiveInfluenceTarget(cXObject* object, unsigned char targetKind)
        : PassiveInfluenceItem(object), mTargetKind(targetKind)
    {
    }
    int GetType() const override { return kTarget; }
    const PassiveInfluenceTiles& GetTileVector() const override { return mTiles; }
    PassiveInfluenceTiles& GetTileVector() override { return mTiles; }
    unsigned char GetTargetKind() const { return mTargetKind; }
    // Influencing objects and the ticks they stay locked out.
    std::vector<std::pair<cXObject*, int>>& GetLockouts() { return mLockouts; }
    bool IsLockedOut(const cXObject* object) const;

private:
    PassiveInfluenceTiles mTiles;
    unsigned char mTargetKind;
    std::vector<std::pair<cXObject*, int>> mLockouts;
};
