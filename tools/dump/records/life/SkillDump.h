// The skills' table of the objects database, described as the skills' parse
// takes it: each row's tuning, picture and text keys, or why it is left out.
#pragma once

#include <string>

class EQTableSet;

// `passes`, when given, says whether the table was read (an absent table is
// read as no rows; a table whose rows do not fit is refused whole).
std::string DescribeSkillTable(const EQTableSet& tables, bool* passes = nullptr);
