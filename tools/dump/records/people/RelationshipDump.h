// The town's relationship record, written and read by the relationship
// manager's own streaming, and described readably. Every GUID the record
// names stands for a person of its own, so nothing is dropped for a person
// the reader does not know.
#pragma once

#include "simulation/social/relationships/RelationshipHooks.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A person for every GUID asked for: an object definition holding only the
// GUID, its kind, and a record of that kind. No clock: time stands at 0.
class AnyGuidPersons : public Simulation::Socializing::RelationshipHooks
{
public:
    AnyGuidPersons();
    ~AnyGuidPersons() override;
    Neighbor* FindTav(int guid) override;
    int Now() override { return 0; }

private:
    struct Person;
    std::map<int, std::unique_ptr<Person>> mPersons;
};

struct RelationshipSample
{
    int guidA = 0;
    int guidB = 0;
    float liking = 0.0f;
    unsigned int flags = 0;
};

// The record of the given relationships, made in order, and the same-sex
// preference level raised `sameSexLevel` times.
std::vector<unsigned char> WriteRelationshipRecord(const std::vector<RelationshipSample>& samples, int sameSexLevel,
                                                   int version);

// What the game reads of a record: one line per relationship kept, the
// same-sex level, and the reason when it is refused. `passes`, when given,
// says whether the game reads the whole record.
std::string DescribeRelationshipRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);
