/*
 * Reads a social manager or conversation record into a new manager and describes what it then
 * holds. Both public functions stream the record first, then give Describe the used stream and a
 * lambda that builds the body. Describe runs that lambda only when the stream has not failed, so a
 * refused record shows its reason and none of the manager's contents. Topics is shared by both
 * kinds of record.
 */
#include "tools/dump/records/people/SocialDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/social/conversation/Conversation.h"
#include "simulation/social/manager/PersonSocialManager.h"

#include <cstdio>

using namespace Simulation::Socializing;

namespace
{

// Gives the count and then one line per topic, so an empty list still shows as 0.
std::string Topics(const char* what, const ActiveTopicList& list)
{
    std::string text = "  " + std::string(what) + ": " + std::to_string(list.size()) + "\n";
    for (const ActiveTopicPtr& topic : list)
    {
        char line[160];
        std::snprintf(line, sizeof line, "    topic %d about %d held by %d since %d\n", static_cast<int>(topic->topic),
                      topic->subjectGuid, topic->holderGuid, topic->recency);
        text += line;
    }
    return text;
}

// The common head and tail: version, size, refusal and what is left over.
template <class Body>
std::string Describe(const char* kind, const std::vector<unsigned char>& record, int version, bool* passes,
                     ReconBuffer& stream, Body&& body)
{
    std::string text = std::string(kind) + " record, version " + std::to_string(version) + ", " +
                       std::to_string(record.size()) + " bytes\n";
    const bool read = !stream.Failed();
    // Passing needs a clean read that ends exactly at the last byte. A 200-byte record read up to
    // 196 prints its body, reports 4 bytes after the record and sets passes to false.
    const bool whole = read && stream.GetPosition() == static_cast<int>(record.size());
    if (!read)
        text += std::string("  refused: ") + stream.GetReason().GetText() + "\n";
    else
        text += body();
    if (read && !whole)
        text += "  " + std::to_string(record.size() - static_cast<std::size_t>(stream.GetPosition())) +
                " bytes after the record\n";
    if (passes)
        *passes = whole;
    return text;
}

// Works for any map whose keys and values are numbers. An entry of 7 with value 2 prints as "
// 7=2", and an empty map as " none".
template <class Map>
std::string Pairs(const char* what, const Map& map)
{
    std::string text = "  " + std::string(what) + ":";
    if (map.empty())
        text += " none";
    for (const auto& [key, value] : map)
        text += " " + std::to_string(key) + "=" + std::to_string(value);
    return text + "\n";
}

} // namespace

std::string DescribeSocialManagerRecord(const std::vector<unsigned char>& record, int version, bool* passes)
{
    PersonSocialManager manager(nullptr);
    // The reader works on a copy, which leaves the caller's bytes untouched and must live as long
    // as the stream.
    std::vector<unsigned char> copy(record);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    // The lambda captures by reference, which holds because Describe calls it before returning,
    // while the manager is still alive.
    return Describe("social manager", record, version, passes, stream, [&] {
        const TavActiveTopics* topics = manager.GetTopics();
        std::string text = Topics("trait topics", topics->GetTraitTopics()) +
                           Topics("limited event topics", topics->GetLimitedEventTopics()) +
                           Topics("event topics", topics->GetEventTopics());
        text += Pairs("intended commodity by person", manager.GetIntendedCommodities());
        char line[200];
        // The two times are printed as seconds, and the fight flag as 1 or 0.
        std::snprintf(line, sizeof line,
                      "  last socialised %d, daredevil %d, animation 0x%X, opportunity %u, socials %d of %d, won "
                      "fight %d\n",
                      manager.GetWhenLastSocialized().GetSeconds(), manager.GetDaredevilWatchThisTime().GetSeconds(),
                      manager.GetSocialAnimRefID(), manager.GetCurrentOpportunity(), manager.GetSocialsPerformed(),
                      manager.GetMaxSocialsInConversation(), manager.GetHasWonFight() ? 1 : 0);
        text += line;
        std::string guests = "  party guests:";
        for (int guest : manager.GetPartyGuests())
            guests += " " + std::to_string(guest);
        // Guests 5 and 9 give "party guests: 5 9". The word "none" shows that the list was read
        // and is empty.
        text += guests + (manager.GetPartyGuests().empty() ? " none\n" : "\n");
        std::string passive = "  passive topics:";
        for (ActiveTopics::Names topic : manager.GetPassiveTopics())
            passive += " " + std::to_string(static_cast<int>(topic));
        return text + passive + (manager.GetPassiveTopics().empty() ? " none\n" : "\n");
    });
}

// Describes every slot the manager holds, the empty ones included, with a conversation's event
// topics listed below its line.
std::string DescribeConversationRecord(const std::vector<unsigned char>& record, int version, bool* passes)
{
    ConversationManager manager;
    std::vector<unsigned char> copy(record);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    return Describe("conversation", record, version, passes, stream, [&] {
        std::string text = "  " + std::to_string(manager.GetConversations().size()) + " slots\n";
        int slot = 0;
        for (const Conversation* conversation : manager.GetConversations())
        {
            char line[200];
            // An empty slot is a null pointer, so this test must come before any getter is called.
            if (!conversation)
                std::snprintf(line, sizeof line, "  slot %d: empty\n", slot);
            else
                std::snprintf(line, sizeof line,
                              "  slot %d: state %d, %d to %d, action %d, topic %d, loop %d of %d, jealousy told %d\n",
                              slot, conversation->GetState(), conversation->GetSavedActorGuid(),
                              conversation->GetSavedTargetGuid(), static_cast<int>(conversation->GetAction()),
                              static_cast<int>(conversation->GetCurrentTopic()), conversation->GetLoopIndex(),
                              conversation->GetLoopCount(), conversation->GetLastJealousyBroadcast().GetSeconds());
            text += line;
            if (conversation)
                text += Topics("event topics", conversation->GetEventTopics());
            // Counted for empty slots too, so the printed number is the position in the list: with
            // only the third slot in use, its line says slot 2.
            ++slot;
        }
        return text;
    });
}
