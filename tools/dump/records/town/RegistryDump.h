// The records a saved house keeps of its objects and their kinds, and the
// user-made person kinds of the town, described one fact a line: the
// definition table ('objt'), the type attributes ('TATT'), a user-made kind
// ('User'), the registry ('ObjM') with its object table and the start of
// each object's record, and the kinds listed as demolished ('DUMP').
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether `DescribeObjectRecords` knows the type.
bool IsObjectRecordType(std::uint32_t type);
// `block`: the stored resource, its 12-byte record header first ('DUMP' has
// none). `passes`, when given, says whether the whole record reads.
std::string DescribeObjectRecords(std::uint32_t type, const std::vector<unsigned char>& block, int id,
                                  bool* passes = nullptr);
