// The opportunity popup ("PPO"): an opportunity's icon, title and
// description beside the selected Tav's portrait; it answers with the
// number of the button pressed (0 accepts). It pauses the game while open
// and closes by its exit flag once it has answered.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "foundation/text/ELocString.h"
#include "ui/core/base/UIObjectBase.h"

#include <string>

namespace UI
{

class OpportunityTarget : public UIObjectBase
{
public:
    static constexpr int kScreen = 12;
    static constexpr const char* kMoviePath = "_root.PPO";
    // What a popup with nobody to give the button to answers the tree.
    static constexpr int kDeclined = 0;
    // The button a close without one answers: any but 0 refuses.
    static constexpr int kRefused = 1;

    // The texts are kept as copies: the request's own may not outlive it.
    struct stOpportunityInfo
    {
        std::u16string title;
        std::u16string description;
    };

    OpportunityTarget(unsigned int icon, ELocString title, ELocString description, CBFunctor1<int>& answer);
    ~OpportunityTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Draw(ERC*) override {}

    void OnButtonSelect(int value);
    const stOpportunityInfo& GetInfo() const { return mInfo; }

private:
    stOpportunityInfo mInfo;
    CBFunctor1<int>* mpAnswer;
    bool mAnswered = false;
};

} // namespace UI
