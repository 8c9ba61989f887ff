// A purchase from the buy catalogue to the lot, through the game's own
// pieces: the catalogue lists the folder's sofa under the living room, the
// choice starts the placement tool through the interactor manager, the tool
// puts the sofa down on the lot and charges the household its price.
#include "engine/core/EEngine.h"
#include "interactors/build/PlaceManipulator.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "presentation/house/ITavInstance.h"
#include "tests/interactors/build/BuyScreen.h"
#include "tests/support/BuildLot.h"
#include "tests/ui/screens/buildbuy/catalog/ToolsGame.h"

namespace
{

using UI::BBBuyCatalogTarget;
using UI::BBCatalogTarget;

// The guid and the price of 350 appear again in the sofa's entry in kCatalogueKinds, so a change
// to one has to be made in both places.
constexpr unsigned int kSofa = 28928;
constexpr short kSofaPrice = 350;
const char* kCatalogueKinds = R"(,
    {"name": "sofa", "definitions": [{"id": 1, "guid": 28928, "price": 350, "catalogType": 29}]},
    {"name": "bed", "definitions": [{"id": 1, "guid": 29184, "price": 300, "catalogType": 18}]})";

using buildbuytest::LotFolder;
using buildbuytest::NoFireCode;
using buildbuytest::ToolsGame;

class BuySofa : public buildlot::BuildLot
{
protected:
    // Sets up process-wide state: the frame time, the camera's parameters, the current camera and
    // two service pointers. The destructor undoes each of these, so any further global set here
    // needs its counterpart there.
    BuySofa() : BuildLot(kCatalogueKinds)
    {
        savedDt_ = _dt;
        _dt = 1.0f / 60.0f;
        savedParams_ = *camera.GetParamsRecord();
        const EVec3 target(8.0f, 8.0f, 0.0f);
        // The eye goes 10 units back along y and 8 up from the target, at (8, -2, 8), looking at
        // (8, 8, 0) with z as the up axis.
        camera.SetPos(target + EVec3(0.0f, -10.0f, 8.0f), target, EVec3(0.0f, 0.0f, 1.0f));
        camera.SetTarget(target);
        camera.UpdateWin();
        CameraManager::GetSingleton()->SetCamera(&camera);
        tools = std::make_unique<buyscreen::BuyScreen>();
        folder.household = &family;
        UI::BuildBuyTarget::SetServices(&game);
        BBCatalogTarget::SetServices(&folder);
    }
    // The catalogue goes first, while the services it was used with are still registered. The
    // pointers are cleared in the body because game and folder, being members, are destroyed only
    // after it ends.
    ~BuySofa() override
    {
        buy.reset();
        BBCatalogTarget::SetServices(nullptr);
        UI::BuildBuyTarget::SetServices(nullptr);
        tools.reset();
        registry.KillAllObjects();
        CameraManager::GetSingleton()->SetCamera(nullptr);
        *camera.GetParamsRecord() = savedParams_;
        _dt = savedDt_;
    }
    // Picks an entry as a player would, highlight first and then select, both by the same name:
    // slot 3 becomes "catalog_3".
    void Choose(unsigned int slot)
    {
        const std::string name = "catalog_" + std::to_string(slot);
        buy->OnHighlight(name.c_str());
        buy->OnButtonSelect(name.c_str());
    }

    ETavsCam camera;
    std::unique_ptr<buyscreen::BuyScreen> tools;
    ToolsGame game;
    LotFolder folder;
    NoFireCode fire;
    std::unique_ptr<BBBuyCatalogTarget> buy;
    ITavInstance instance;

private:
    float savedDt_ = 0.0f;
    TavsCameraParameters savedParams_;
};

TEST_F(BuySofa, FromTheLivingRoomsSofasOntoTheLotAndPaidFor)
{
    SelectPerson();
    // Read before the purchase, so the later check measures the 350 charged and does not depend on
    // the starting balance.
    const int funds = family.GetFunds();
    buy = std::make_unique<BBBuyCatalogTarget>(fire);
    buy->SetInitialData(false, 1);
    buy->OnEnter();
    buy->UpdateCatalogFilter(BBBuyCatalogTarget::kByRoom);
    Choose(3); // the living room
    Choose(6); // its sofas
    ASSERT_TRUE(buy->IsLastLevel());
    // Stops the test here if the list is not exactly one item long, since the next lines read
    // index 0.
    ASSERT_EQ(buy->GetLastBranch().size(), 1u);
    EXPECT_EQ(buy->GetLastBranch()[0]->guid, kSofa);
    EXPECT_EQ(buy->GetItemPrice(0), kSofaPrice);

    Choose(0); // the sofa: the placement tool starts on the manager's next update
    InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    manager->Update(0.0f);
    // The cast yields null if the active interactor is of another type, which the assertion below
    // catches.
    auto* tool = dynamic_cast<InteractorModule::PlaceManipulator*>(
        manager->GetPlayerInteractor(0, InteractorModule::kPlaceManipulator));
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->HasObjectInHand());
    tool->SetPosition(EVec3(9.5f, 3.5f, 0.0f));
    tool->OnCommandUpdate(29, -2000.0f);
    tool->Update(1.0f / 60.0f);
    cXObject* sofa = tool->GetPlacementObject().GetObject();
    ASSERT_NE(sofa, nullptr);
    if (!sofa->GetITavInstance())
        sofa->SetInstance(&instance);
    ++_framecount;
    tool->OnCommandPressed(0, 1.0f);
    tool->OnCommandReleased(0);

    EXPECT_EQ(family.GetFunds(), funds - kSofaPrice);
    EXPECT_TRUE(sofa->IsInWorld());
    EXPECT_EQ(sofa->GetGUID(), kSofa);
    EXPECT_TRUE(sofa->GetWasPlacedByPlayer());
    manager->ChangeActiveInteractorToNull(0);
    manager->Update(0.0f);
    // The sofa stays in the registry until the fixture's destructor, so its pointer to the
    // fixture's own instance is dropped here.
    sofa->SetInstance(nullptr);
}

} // namespace
