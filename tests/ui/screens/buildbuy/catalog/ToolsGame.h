// The game's answers to the catalogues, as far as a purchase on a real lot
// needs them: the tools start through the real interactor manager and the
// funds are the lot's household's.
#pragma once

#include "simulation/town/household/Family.h"
#include "tests/ui/screens/buildbuy/BuildBuyFixture.h"

namespace buildbuytest
{

// The fake's answers but the tools, their counts and the wall's item, which
// are the game's.
struct ToolsGame : FakeBuildBuy
{
    bool ChangeActiveInteractor(const InteractorModule::Interactor::InteractorParams& params) override
    {
        FakeBuildBuy::ChangeActiveInteractor(params);
        return UI::BuildBuyTarget::Services::ChangeActiveInteractor(params);
    }
    const InteractorModule::FenceData* GetFenceDataFromWallStyle(int style) override
    {
        return UI::BuildBuyTarget::Services::GetFenceDataFromWallStyle(style);
    }
    int WallAvailableCount(int price) override { return UI::BuildBuyTarget::Services::WallAvailableCount(price); }
    int WallPaintAvailableCount(int price) override
    {
        return UI::BuildBuyTarget::Services::WallPaintAvailableCount(price);
    }
    int FloorAvailableCount(int price) override { return UI::BuildBuyTarget::Services::FloorAvailableCount(price); }
};

// The folder as the game reads it; the funds are the lot's household's.
struct LotFolder : UI::BBCatalogTarget::Services
{
    bool GetFunds(int& funds) override
    {
        funds = household ? household->GetFunds() : 0;
        return household != nullptr;
    }
    Family* household = nullptr;
};

struct NoFireCode : InteractorModule::FireCodeCheck
{
    float GetCompositeFireValue() override { return 0.0f; }
};

} // namespace buildbuytest
