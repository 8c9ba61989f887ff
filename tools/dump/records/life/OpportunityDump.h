// A tav's opportunity records, written and read by the opportunities' own
// streaming, described readably: one opportunity's status record and the
// whole manager's record (the taken, completed and offered opportunities).
#pragma once

#include <string>
#include <vector>

struct OpportunityStatusSpec
{
    struct Event
    {
        unsigned int id = 0;
        int subId = 0;
        int countType = 0;
        unsigned short count = 1;
    };
    unsigned int name = 1;
    int status = 4;
    int partnerGUID = 0;
    int targetId = 0;
    int statusTime = 0;
    int deadline = 0;
    unsigned char targetTime = 0;
    bool targetDone = false;
    std::vector<unsigned int> alarms;
    std::vector<Event> events;
};

struct OpportunityManagerSpec
{
    std::vector<OpportunityStatusSpec> active;
    std::vector<OpportunityStatusSpec> completed;
    std::vector<OpportunityStatusSpec> requests;
    int lastRefresh = 0;
};

// The records as the game writes them at the version.
std::vector<unsigned char> WriteOpportunityStatusRecord(const OpportunityStatusSpec& spec, int version);
std::vector<unsigned char> WriteOpportunityManagerRecord(const OpportunityManagerSpec& spec, int version);

// What the game reads of a record: one line per opportunity and per event,
// and the reason when it is refused. `passes`, when given, says whether the
// game reads the whole record.
std::string DescribeOpportunityStatusRecord(const std::vector<unsigned char>& record, int version,
                                            bool* passes = nullptr);
std::string DescribeOpportunityManagerRecord(const std::vector<unsigned char>& record, int version,
                                             bool* passes = nullptr);
