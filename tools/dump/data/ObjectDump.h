// A readable listing of the object database, read through the game's own
// object-data readers: every object file's definitions, tree tables (entries
// with their flags decoded, advertisements and attenuation), slots, function
// table, constants, string sets and sound infos.
#pragma once

#include <string>

class ObjectDatabase;

// The database must be the installed object folder.
std::string DescribeObjectDatabase(ObjectDatabase& database);
