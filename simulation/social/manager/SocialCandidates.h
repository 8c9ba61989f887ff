// The entries a social menu is made of: a pre-candidate names an action,
// the topic it is about and the trait that tags it; a candidate adds what
// the menu shows and what autonomy scores. Pre-candidates are gathered in a
// set ordered by action, one per action.
#pragma once

#include "simulation/base/common/BString.h"
#include "simulation/social/vocabulary/SocialNames.h"

#include <map>
#include <memory>
#include <vector>

class Neighbor;

namespace Simulation::Socializing
{

class ActiveTopic;

class SocialActionPreCandidate
{
public:
    SocialActionPreCandidate() = default;
    SocialActionPreCandidate(Action::Names action, std::shared_ptr<ActiveTopic> topic)
        : mAction(action), mpTopic(std::move(topic))
    {
    }
    virtual ~SocialActionPreCandidate() = default;
    SocialActionPreCandidate(const SocialActionPreCandidate&) = default;
    SocialActionPreCandidate& operator=(const SocialActionPreCandidate&) = default;

    Action::Names GetAction() const { return mAction; }
    const std::shared_ptr<ActiveTopic>& GetTopic() const { return mpTopic; }
    void SetTopic(std::shared_ptr<ActiveTopic> topic) { mpTopic = std::move(topic); }
    unsigned int GetTrait() const { return mTrait; }
    bool IsRequiredByTrait() const { return mRequired; }
    void SetTrait(unsigned int trait, bool required)
    {
        mTrait = trait;
        mRequired = required;
    }
    // Which of two entries for a menu place wins; the receiver loses ties.
    bool HasHigherPriorityThan(const SocialActionPreCandidate& other) const;

private:
    Action::Names mAction = Action::kNone;
    std::shared_ptr<ActiveTopic> mpTopic;
    unsigned int mTrait = 0;
    bool mRequired = false;
};

// One pre-candidate per action, in ascending action.
using PreCandidateSet = std::map<int, SocialActionPreCandidate>;

// Inserts unless the action is present; true when it went in.
inline bool InsertPreCandidate(PreCandidateSet& set, const SocialActionPreCandidate& entry)
{
    return set.emplace(static_cast<int>(entry.GetAction()), entry).second;
}

class SocialActionCandidate : public SocialActionPreCandidate
{
public:
    SocialActionCandidate() = default;
    explicit SocialActionCandidate(const SocialActionPreCandidate& pre) : SocialActionPreCandidate(pre) {}

    const BString2& GetName() const { return mName; }
    void SetName(const BString2& name) { mName = name; }
    const BString2& GetPath() const { return mPath; }
    void SetPath(const BString2& path) { mPath = path; }
    float GetScore() const { return mScore; }
    void SetScore(float score) { mScore = score; }
    unsigned int GetIcon() const { return mIcon; }
    void SetIcon(unsigned int icon) { mIcon = icon; }
    unsigned int GetExtra() const { return mExtra; }
    void SetExtra(unsigned int extra) { mExtra = extra; }

    // The four stack arguments of the social interaction. The topic's
    // subject goes as its town id, which fits the 16-bit argument; a GUID
    // cut to 16 bits would not find its person again.
    void SetupActionParam(short* params) const;
    // The menu label; empty when it cannot be made (then the entry is not
    // shown).
    BString2 GetNameText(const Neighbor* target) const;

private:
    BString2 mName;
    BString2 mPath;
    float mScore = 0.0f;
    unsigned int mIcon = 0;
    unsigned int mExtra = 0;
};

using CandidateList = std::vector<SocialActionCandidate>;

// The pre-candidates not required by a trait, by their action's commodity.
void BuildCommodityActionMap(const PreCandidateSet& set, std::map<int, PreCandidateSet>& out);
// Every pre-candidate under each trait of its action's requiring list.
void BuildTraitActionMap(const PreCandidateSet& set, std::map<unsigned int, PreCandidateSet>& out);

// The path separator of the pie menu's levels.
BString2 MenuLevelSeparator();

} // namespace Simulation::Socializing
