// The hand that carries a whole prefab house: the footprint of a catalogue
// shell's recipe follows the cursor, kept inside the lot and shaded where it
// cannot stand, and is built there (floors, walls and objects) when dropped.
// The lot's protected objects stay taken up while the tool runs, and the
// lot's household is sent to the mailbox when it stops.
#pragma once

#include "interactors/build/ObjectManipulator.h"
#include "level/lots/HUTIO.h"

#include <memory>

class HutRecipe;
class HutServices;

namespace InteractorModule
{

class HutPlaceManipulator : public ObjectManipulator
{
public:
    struct HutPlaceManipulatorParams : ObjectManipulatorParams
    {
        HutPlaceManipulatorParams() { type = kHutPlaceManipulator; }
        InteractorParams* Clone() const override { return new HutPlaceManipulatorParams(*this); }
        unsigned int guid = 0;
        // The upgraded form of the hut, whose recipe gives the carried
        // footprint while "place_with_upgraded_recipe" is on.
        unsigned int variantGuid = 0;
        unsigned char colour = 0;
        bool useFacing = false;
        short facing = 0;
        bool flag1 = true;
        bool flag2 = false;
        EVec3 vector;
        // The tile the footprint was last tested on.
        CTilePt testedTile;
        int words[6] = {};
        bool furnished = false;
    };
    struct CallbackData : Interactor::CallbackData
    {
        unsigned int guid = 0;
        void* pointer = nullptr;
    };

    HutPlaceManipulator();
    ~HutPlaceManipulator() override;

    void OnCreate() override;
    void OnStart(const InteractorParams* params) override;
    void OnStop() override;
    bool SameNotify(Callback* callback) const override { return callback == &params_.callback; }
    void OnCommandPressed(InteractorCommand command, float value) override;
    void OnCommandRepeated(InteractorCommand command, float) override { StepOneTileInBlueprintMode(command); }
    EVec3 ClampObjectPos(const EVec3& p) override;
    bool IsLegalToPlaceAtLocation(FTilePt& tile, PlacementData& data) override;

    bool StartPlacement();
    static void GetRecipeIdsForPlacement(int guid, int variantGuid, bool furnished, unsigned& buildId,
                                         unsigned& footprintId);
    void TryPlacingCurrentObject();
    void CancelSession();

    const HutPlaceManipulatorParams& GetParams() const { return params_; }
    const HutRecipe* GetFootprintRecipe() const { return footprintRecipe_.get(); }
    const ProtectedObjectMap& GetProtectedObjects() const { return protectedObjects_; }
    unsigned GetBuildRecipeId() const { return buildRecipeId_; }
    unsigned GetFootprintRecipeId() const { return footprintRecipeId_; }

private:
    void Notify(ClientNotificationState state);
    void ReleaseRecipes();

    HutPlaceManipulatorParams params_;
    std::unique_ptr<HUTIO> reader_;
    std::unique_ptr<HutRecipe> footprintRecipe_;
    std::unique_ptr<HutRecipe> buildRecipe_;
    unsigned footprintRecipeId_ = 0;
    unsigned buildRecipeId_ = 0;
    ProtectedObjectMap protectedObjects_;
};

// What building a shell asks of the tools: the objects' placement rules of
// the object tools, their red shading, the wall tool's architecture test,
// and the debug option that lifts every restriction.
HutServices& GetHutPlaceServices();
void InstallHutPlaceManipulator();

} // namespace InteractorModule
