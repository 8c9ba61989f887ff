// Names and paths: how a stream's variable names are split into an owner
// and a leaf, looked up and assigned. Script functions' scope chains and the
// display tree's absolute paths come with their families.
#include "uiplayer/interp/VurActionInterpreter.h"

#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/value/QZStringC.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValue.h"

#include <string>

namespace
{

// The path's segment buffer: a longer segment is cut, as the player's fixed
// buffer cut it, never written past.
constexpr std::size_t kSegmentBytes = 256;

VurValue* FindChild(VurValue* owner, const std::string& segment, VurValue* override)
{
    if (!owner)
        return nullptr;
    const QZStringC name(segment.c_str());
    return owner->findChild(name, override);
}

bool IsUndefinedHolder(VurValue* value)
{
    return value == nullptr || value->isNone();
}

} // namespace

bool VurActionInterpreter::getContext(VurValue* context, VurValue* override, const char* path, VurValue*& owner,
                                      std::string& leaf, bool& absolute)
{
    absolute = false;
    const std::string text = path ? path : "";
    bool fast = override == nullptr;
    for (char c : text)
        if (c < '0' || c == ':')
            fast = false;
    if (fast)
    {
        owner = context;
        leaf = text;
        return true;
    }
    owner = context;
    std::size_t i = 0;
    if (!text.empty() && text[0] == '/')
    {
        // The display tree's level 0 is not in this family yet: an absolute
        // path names nothing.
        absolute = true;
        owner = nullptr;
        leaf.clear();
        return false;
    }
    std::string segment;
    bool first = true;
    const auto append = [&segment](char c) {
        if (segment.size() < kSegmentBytes - 1)
            segment.push_back(c);
    };
    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '.' && i + 1 < text.size() && text[i + 1] == '.')
        {
            append('.');
            append('.');
            ++i;
        }
        else if (c == '.' && i + 1 == text.size())
        {
            owner = nullptr;
            leaf.clear();
            return false;
        }
        else if (c == '.')
        {
            owner = FindChild(owner, segment, first ? override : nullptr);
            first = false;
            segment.clear();
            if (!owner)
            {
                leaf.clear();
                return false;
            }
        }
        else if (c == ':')
        {
            VurValue* found = FindChild(owner, segment, first ? override : nullptr);
            segment.clear();
            if (found)
            {
                owner = found;
                leaf = text.substr(i + 1);
                return true;
            }
        }
        else
            append(c);
    }
    leaf = segment;
    if (first && override)
        owner = override;
    return true;
}

VurValue* VurActionInterpreter::getVariable(VurValue* context, VurValue* override, const char* name, bool plainName)
{
    if (IsUndefinedHolder(context))
        return gpUndefinedValue;
    VurValue* owner = context;
    std::string leaf = name ? name : "";
    bool absolute = false;
    if (!plainName)
        getContext(context, override, name, owner, leaf, absolute);
    if (leaf.empty())
        return owner ? owner : gpUndefinedValue;
    const QZStringC leafText(leaf.c_str());
    if (IsUndefinedHolder(owner))
    {
        if (override)
            return getVariable(context, nullptr, name, false);
        return gpUndefinedValue;
    }
    if (VurValue* found = owner->objectMemberLookup(owner, &leafText))
        return found;
    if (VurValue* found = owner->findChild(leafText, override))
        return found;
    if (override)
        return getVariable(context, nullptr, name, false);
    vurhost::NotifyUndefinedVariable(name);
    return gpUndefinedValue;
}

bool VurActionInterpreter::setVariable(VurValue* context, VurValue* override, const char* name, VurValue* value,
                                       bool plainName)
{
    VurValue* owner = context;
    std::string leaf = name ? name : "";
    bool absolute = false;
    if (!plainName && !getContext(context, override, name, owner, leaf, absolute))
        return false;
    if (IsUndefinedHolder(owner))
        return false;
    const QZStringC leafText(leaf.c_str());
    if (owner->objectMemberSet(owner, &leafText, value))
        return true;
    auto* table = static_cast<VurNativeHash*>(owner->GetNativeHashVirtual());
    if (!table)
        return false;
    if (value)
        return table->Set(leafText, value);
    table->Unset(leafText);
    return true;
}
