/*
 * Passes variable reads and writes from the movie host to the command tables. The key decides
 * which command runs, and the full name goes along so that the command can read the rest.
 */
#include "ui/core/base/UIRouter.h"

#include "ui/core/base/CommandTables.h"
#include "ui/core/base/UIObjectLinks.h"

#include <cstring>

namespace
{
void CopyKey(char (&key)[UIRouter::kKeySize], const char* name)
{
    std::strncpy(key, name, UIRouter::kKeySize - 1);
    // strncpy adds no terminator when the name fills the buffer. Longer names are looked up by
    // their first kKeySize - 1 characters.
    key[UIRouter::kKeySize - 1] = 0;
}

void SetKey(char (&key)[UIRouter::kKeySize], const char* prefix)
{
    std::strcpy(key, prefix);
}
} // namespace

UIRouter::UIRouter()
    : mRouterGetTable(GetVariableCommandTable::Instance()), mRouterSetTable(SetVariableCommandTable::Instance())
{
    SetName("UIRouter");
    if (UIMovieHost* host = GetUIMovieHost())
        host->NewSetMessageHandler(this);
}

UIRouter::~UIRouter()
{
    if (UIMovieHost* host = GetUIMovieHost())
        host->NewRemoveMessageHandler(this);
}

char* UIRouter::GetVariable(const char* name)
{
    if (!name || !*name)
        return nullptr;
    char key[kKeySize];
    CopyKey(key, name);
    // Names with a family prefix share one command: "qd:abc" is looked up as "qd:" but still
    // passed on whole.
    if (std::strncmp(name, "qd:", 3) == 0)
        SetKey(key, "qd:");
    else if (std::strncmp(name, "uidb:", 5) == 0)
        SetKey(key, "uidb:");
    return mRouterGetTable->ExecuteCommand(key, name);
}

void UIRouter::SetVariable(const char* name, const char* value)
{
    if (!name || !*name)
        return;
    char key[kKeySize];
    CopyKey(key, name);
    // Writes take the family by four characters: "uidbX..." is a UIDB write
    // too, while its read is looked up whole.
    if (std::strncmp(name, "uidb", 4) == 0)
        SetKey(key, "uidb:");
    else if (std::strncmp(name, "audio:", 6) == 0)
        SetKey(key, "audio:");
    mRouterSetTable->ExecuteCommand(key, name, value);
}
