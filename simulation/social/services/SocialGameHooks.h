// The social subsystem's part of a game: the town's game layer asks it for
// its singletons (the social tables, the relationships, the rules, the conversations and
// the topic tests), and the object primitives read the social action rows through
// it.
#pragma once

#include "simulation/base/common/SimServices.h"
#include "simulation/objects/services/ObjectSocialServices.h"
#include "simulation/town/neighborhood/Globs.h"

namespace Simulation::Socializing
{

class SocialGameHooks : public GameHooks
{
public:
    void* CreateManager(GameManager which) override;
    void DestroyManager(GameManager which, void* manager) override;
    void BuildTable(GameTable table) override;
    void ReleaseTable(GameTable table) override;
};

class SocialManagerData;

// The simulator's record carries the game's relationships and its open
// conversations; after a load the families' relationships are repaired.
class SocialSimServices : public SimSocialServices
{
public:
    bool HasConversationManager() override;
    void UpdateConversations() override;
    void StreamConversations(ReconBuffer* buffer, int version) override;
    bool HasRelationshipManager() override;
    void StreamRelationships(ReconBuffer* buffer, int version) override;
    void CheckRelationships() override;
};

// The balloon and the leave-after flag of the action rows: those of the
// game's social tables, or of the tables given.
class SocialActionRows : public SocialActionSource
{
public:
    explicit SocialActionRows(const SocialManagerData* data = nullptr) : mpData(data) {}
    bool GetSocialAction(int action, SocialActionView* out) const override;

private:
    const SocialManagerData* mpData;
};

// Installs the hooks for GameSubsystem::kSocial and the action rows for the
// objects; once for the process.
void InstallSocialServices();

} // namespace Simulation::Socializing
