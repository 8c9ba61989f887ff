/*
 * Holds a non-owning pointer to the installed relationship store; while it is null, callers get a
 * shared default object, so the reference is usable before installation.
 */
#include "simulation/town/record/Relationships.h"

TownRelationships::~TownRelationships() = default;

namespace
{
TownRelationships* s_pInstalled = nullptr;
} // namespace

TownRelationships& GetTownRelationships()
{
    static TownRelationships s_none;
    return s_pInstalled ? *s_pInstalled : s_none;
}

TownRelationships* SetTownRelationships(TownRelationships* relationships)
{
    TownRelationships* before = s_pInstalled;
    s_pInstalled = relationships;
    return before;
}
