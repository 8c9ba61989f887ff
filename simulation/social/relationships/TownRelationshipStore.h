// The town's questions about relationships, answered by a relationship
// store: the one given, else the game's.
#pragma once

#include "simulation/town/record/Relationships.h"

namespace Simulation::Socializing
{

// Declarations are enough here, as the header only handles pointers to these two types; the source
// file includes the full ones.
class Relationship;
class RelationshipManager;

class TownRelationshipStore : public TownRelationships
{
public:
    // Null, the default, defers to the game's manager at each call. A given manager is not owned
    // and must outlive the store.
    explicit TownRelationshipStore(RelationshipManager* manager = nullptr) : mpManager(manager) {}

    bool GetRelationship(const Neighbor* a, const Neighbor* b, bool create) override;
    int GetState(const Neighbor* a, const Neighbor* b) override;
    float GetLiking(const Neighbor* a, const Neighbor* b) override;
    // The result says whether there was a relationship to change, not whether the liking moved.
    bool UpdateLiking(const Neighbor* a, const Neighbor* b, float delta) override;
    bool Test(const Neighbor* a, const Neighbor* b, Predicate predicate) override;
    bool HasInteractionFlag(const Neighbor* a, const Neighbor* b, unsigned int bits) override;
    // Quiet runs the liking change under the manager's consistency pass.
    void TieFamily(const Neighbor* a, const Neighbor* b, bool quiet) override;
    void SetPartnerKnown(const Neighbor* a, const Neighbor* b) override;
    void UpdateLearnedInfoForBoss(const Neighbor* a, const Neighbor* b) override;
    void ForgetTrait(const Neighbor* tav, int trait) override;
    void MakeAcquaintances(const Neighbor* a, const Neighbor* b) override;
    // The context is the number of a short-term context, cast to STC::Names inside.
    void MoveTowardContext(const Neighbor* actor, const Neighbor* other, int context) override;
    std::vector<Neighbor*> GetOthers(const Neighbor* tav) override;
    void DeleteTavRelationships(const Neighbor* tav) override;
    bool AllowSameSexGenderPreferences() override;
    void IncreaseSameSexPreferenceLevel() override;

private:
    RelationshipManager* Manager() const;
    // Null also when create is true, if a person is missing or both are the same.
    Relationship* Find(const Neighbor* a, const Neighbor* b, bool create) const;

    RelationshipManager* mpManager;
};

} // namespace Simulation::Socializing
