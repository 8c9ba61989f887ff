// The kick-out screen: the other adults of the selected tav's household in
// two columns, those who stay and those who move out; confirming takes the
// marked ones out of the household, and out of the town when they are in
// the world. The in-game arbiter opens it for a tree, which hears the result.
#pragma once

#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <memory>
#include <vector>

class Family;
class Neighbor;

namespace UI
{

class KickOutTarget : public MouseEventBase
{
public:
    static constexpr int kScreen = 22;
    static constexpr const char* kMoviePath = "_root.KO1";
    static constexpr int kMaxMembers = 5;
    static constexpr int kUpdatePriority = 75;
    static constexpr int kScratchUnits = 8192 / 2;
    static constexpr int kTextUnits = 4096;
    // Selection levels: a member, the done button, cancel.
    static constexpr int kLevelMember = 0;
    static constexpr int kLevelDone = 1;
    static constexpr int kLevelCancel = 2;

    struct stKOTavData
    {
        const Neighbor* neighbor = nullptr;
        bool kickedOut = false;
    };

    KickOutTarget();
    ~KickOutTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;

    void UpdateFromFlash(const char* name) override;
    void OnHighlight(const char* name) override;
    void OnButtonSelect(const char* name) override;

    // The yes/no window's answer: 0 yes, 1 no.
    void OnConfirmAnswer(int answer);

    int GetMemberCount() const { return static_cast<int>(mMembers.size()); }
    const stKOTavData* GetMember(int i) const
    {
        return i >= 0 && i < GetMemberCount() ? mMembers[static_cast<std::size_t>(i)].get() : nullptr;
    }
    int GetSelected() const { return mSelected; }

private:
    void BuildMemberList();
    void RefreshList();
    void Leave(int code);
    // The member index after a name's prefix, -1 when none follows.
    static int IndexAfter(const char* name, const char* prefix);

    UIStringGenerator mActionTitles{"KO1_actionTitle_%s", kMaxMembers, 1};
    UIStringGenerator mNames{"KO1_tavName_%s", kMaxMembers, 1};
    UIStringGenerator mIsOut{"KO1_isOut_%s", kMaxMembers, 1};
    UIStringGenerator mLeft{"leftTav_%s", kMaxMembers, 1};
    UIStringGenerator mRight{"rightTav_%s", kMaxMembers, 1};
    Family* mpFamily = nullptr;
    std::vector<std::shared_ptr<stKOTavData>> mMembers;
    int mSelected = 0;
};

} // namespace UI
