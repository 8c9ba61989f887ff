// A person's social manager record (inside the person's record), a topic
// list record and the simulator's conversation record, read by the game's
// own streaming and described readably. The persons they name are shown by
// GUID; no town is needed.
#pragma once

#include <string>
#include <vector>

// `passes`, when given, says whether the game reads the whole record.
std::string DescribeSocialManagerRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);
std::string DescribeConversationRecord(const std::vector<unsigned char>& record, int version, bool* passes = nullptr);
