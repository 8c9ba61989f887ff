// Writes the source of the opportunity tables for the table compiler: the
// definition rows of "OpportunityData" with every field at the offset the
// game's row layout gives, and the event, requirement, reward and object
// sub-records as rows of their own tables that the definitions name, so the
// tables the disc carries and the ones the tests and tools build read the
// same.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavsdisc
{

struct OpportunityEventSource
{
    unsigned int id = 0;
    int subId = 0;
    unsigned int countType = 0;
    int count = 1;
};

struct OpportunityRequirementSource
{
    unsigned int kind = 0;
    int value = 0;
    unsigned int minimum = 0;
    unsigned int maximum = 0;
};

struct OpportunityRewardSource
{
    unsigned int type = 0;
    unsigned int data = 0;
    int amount = 0;
};

struct OpportunityObjectSource
{
    unsigned int kind = 0;
    int value = 0;
    int extra = 0;
};

struct OpportunityDataSourceRow
{
    unsigned int name = 0;
    // Title, description, hint, completion, secondary completion, failure,
    // progress, target interaction name.
    unsigned int textKeys[8] = {};
    unsigned int careerId = 0;
    unsigned int icon = 0;
    unsigned int flag40 = 0;
    unsigned int ordered = 0;
    unsigned int timingKind = 0;
    unsigned int timeoutDays = 0;
    int timeoutTimeOfDay = 0;
    std::optional<OpportunityEventSource> events[3];
    std::optional<OpportunityEventSource> completion;
    unsigned int category = 0;
    unsigned int targetType = 0;
    unsigned int targetData = 0;
    unsigned int byte84 = 0;
    unsigned int targetLength = 0;
    unsigned int targetDays = 0;
    int targetStartTime = 0;
    int targetEndTime = 0;
    std::optional<OpportunityObjectSource> targetObject;
    unsigned int targetItemsRequired = 0;
    unsigned int targetItemsDeleted = 0;
    std::optional<OpportunityObjectSource> startObject;
    unsigned int startObjectState = 0;
    unsigned int objectRequired = 0;
    unsigned int startObjectCounted = 0;
    std::optional<OpportunityRequirementSource> requirements[4];
    unsigned int byte140 = 0;
    std::optional<OpportunityRewardSource> rewards[3];
    std::optional<OpportunityRewardSource> failureRewards[3];
    unsigned int byte208 = 0;
};

// The five tables' entries of a "tables" list, comma-separated.
std::string OpportunityTablesSource(const std::vector<OpportunityDataSourceRow>& rows);
// A whole compiler source holding only them.
std::string OpportunityDataSource(const std::vector<OpportunityDataSourceRow>& rows);

} // namespace tavsdisc
