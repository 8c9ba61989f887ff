/*
 * Ranks social menu entries, builds their labels, packs them into interaction arguments and groups
 * them by commodity or trait. Game data and topics are reached through GetSocialManagerHooks, so
 * an installed hook object changes the results here. A label starts from the candidate's own name
 * or, failing that, from the action's data row, and then has a person's name put in where the
 * action calls for one. The two map builders add to the caller's map without clearing it.
 */
#include "simulation/social/manager/SocialCandidates.h"

#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"

#include <string>

namespace Simulation::Socializing
{

namespace
{

// The units are copied one by one because char16_t and unsigned short are distinct types, even
// where their size is the same.
BString2 Text(const std::u16string& text)
{
    std::vector<unsigned short> units(text.begin(), text.end());
    return BString2(units.data(), static_cast<std::uint32_t>(units.size()));
}

BString2 Text(const char* ascii)
{
    BString2 out;
    out.assignDebug(ascii);
    return out;
}

// A null person or one without a selector gives an empty name rather than a failure.
BString2 FullName(const Neighbor* tav)
{
    const ObjSelector* selector = tav ? tav->GetSelector() : nullptr;
    return selector ? Text(selector->GetUserFullName()) : BString2();
}

// Every "$TavFullName" of the text replaced by the name; empty when the
// text holds none.
BString2 ReplaceTokenInText(const BString2& text, const BString2& name)
{
    const BString2 token = Text("$TavFullName");
    std::uint32_t at = text.find(token, 0);
    if (at == BString2::npos)
        return BString2();
    BString2 out;
    std::uint32_t from = 0;
    // The search runs on the source text, so a name that itself held the token would not be
    // expanded again. For "Ask $TavFullName out" the token is found at 4, "Ask " and the name are
    // appended, from becomes 4 + 12 = 16, and the tail " out" follows after the loop.
    while (at != BString2::npos)
    {
        out.append(text, from, at - from);
        out += name;
        from = at + token.length();
        at = text.find(token, from);
    }
    out.append(text, from, BString2::npos);
    return out;
}

// Whose full name replaces the token in an action's label; kNone leaves the label as it is.
enum class NameSource
{
    kNone,
    kTarget,
    kTargetPartner,
    kTopicSubject,
};

NameSource NameSourceOf(int action)
{
    switch (action)
    {
    case 37:
    case 38:
    case 126:
    case 131:
    case 289:
        return NameSource::kTarget;
    case 40:
        return NameSource::kTargetPartner;
    case 90:
    case 122:
    case 169:
    case 190:
    case 221:
    case 240:
    case 297:
    case 299:
        return NameSource::kTopicSubject;
    default:
        return NameSource::kNone;
    }
}

} // namespace

// Compares in fixed steps, the first difference deciding: lower action, then tagged over untagged,
// then required, then having a topic. Action 12 beats action 40 whatever their traits.
bool SocialActionPreCandidate::HasHigherPriorityThan(const SocialActionPreCandidate& other) const
{
    if (mAction != other.mAction)
        return mAction < other.mAction;
    const bool tagged = mTrait != 0;
    const bool otherTagged = other.mTrait != 0;
    if (tagged != otherTagged)
        return tagged;
    // Two entries tagged by different traits are unordered: neither beats the other, and the later
    // steps are not consulted.
    if (tagged && mTrait != other.mTrait)
        return false;
    if (mRequired != other.mRequired)
        return mRequired;
    const bool topic = mpTopic != nullptr;
    const bool otherTopic = other.mpTopic != nullptr;
    if (topic != otherTopic)
        return topic;
    return false;
}

// The caller provides room for four shorts. Without a topic, slots 1 and 2 stay 0; a topic whose
// subject is not found still fills slot 1.
void SocialActionCandidate::SetupActionParam(short* params) const
{
    SocialManagerHooks& hooks = GetSocialManagerHooks();
    params[0] = static_cast<short>(GetAction());
    params[1] = 0;
    params[2] = 0;
    if (const ActiveTopic* topic = GetTopic().get())
    {
        params[1] = static_cast<short>(hooks.GetTopicName(topic));
        const Neighbor* subject = GUIDToNeighbor(hooks.GetTopicSubject(topic));
        params[2] = subject ? subject->GetID() : short{0};
    }
    // Just the low 16 bits survive: an extra of 0x12345 arrives as 0x2345.
    params[3] = static_cast<short>(mExtra);
}

BString2 SocialActionCandidate::GetNameText(const Neighbor* target) const
{
    BString2 text = mName;
    // A name set on the candidate takes precedence over the data row's text; the row is looked up
    // when there is none.
    if (text.length() == 0)
    {
        const SocialManagerData* data = GetSocialManagerHooks().GetData();
        const SocialActionDataRow* row = data ? data->GetActionQuickData().GetSocialAction(GetAction()) : nullptr;
        if (!row)
            return BString2();
        text = BString2(GetLocStringOfKey(row->NameKey(), false));
    }
    switch (NameSourceOf(GetAction()))
    {
    case NameSource::kNone:
        return text;
    case NameSource::kTarget:
        // The replacement is also empty when the text lacks the token, so such a label hides the
        // entry even though the target exists.
        return target ? ReplaceTokenInText(text, FullName(target)) : BString2();
    case NameSource::kTargetPartner:
    {
        const Neighbor* partner = target ? target->GetPartner() : nullptr;
        // Without a target or a partner the text goes back unreplaced, unlike the other two
        // sources, which then give an empty label.
        return partner ? ReplaceTokenInText(text, FullName(partner)) : text;
    }
    case NameSource::kTopicSubject:
    {
        const ActiveTopic* topic = GetTopic().get();
        const Neighbor* subject = topic ? GUIDToNeighbor(GetSocialManagerHooks().GetTopicSubject(topic)) : nullptr;
        return subject ? ReplaceTokenInText(text, FullName(subject)) : BString2();
    }
    }
    return text;
}

// Without social data the entries gather under key 0. emplace keeps an entry already present for
// the same action.
void BuildCommodityActionMap(const PreCandidateSet& set, std::map<int, PreCandidateSet>& out)
{
    const SocialManagerData* data = GetSocialManagerHooks().GetData();
    for (const auto& [action, pre] : set)
        if (!pre.IsRequiredByTrait())
            out[data ? data->GetActionQuickData().GetActionCommodity(pre.GetAction()) : 0].emplace(action, pre);
}

// An action requiring traits 5 and 9 lands under both keys. Zero traits are skipped, and actions
// without a data row are left out.
void BuildTraitActionMap(const PreCandidateSet& set, std::map<unsigned int, PreCandidateSet>& out)
{
    const SocialManagerData* data = GetSocialManagerHooks().GetData();
    for (const auto& [action, pre] : set)
    {
        const SocialActionDataRow* row = data ? data->GetActionQuickData().GetSocialAction(pre.GetAction()) : nullptr;
        if (!row)
            continue;
        const VECTOR<unsigned int> traits = row->RequiredTraits();
        for (unsigned int i = 0; i < traits.size(); ++i)
            if (traits[i] != 0)
                out[traits[i]].emplace(action, pre);
    }
}

BString2 MenuLevelSeparator()
{
    return Text(".../");
}

} // namespace Simulation::Socializing
