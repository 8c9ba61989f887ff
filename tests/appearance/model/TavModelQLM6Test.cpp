// The person model over the fixture's tables, models and textures: the
// parts it builds and their flags, the changing set with its weld closure,
// welding each pair once, the one-piece outfit, image sets, events, the
// teen scale and the prebaked overlay that follows an outfit change.
#include "appearance/model/TavModelQLM6.h"
#include "appearance/model/skin/SkinCompositor.h"
#include "engine/formats/graphics/ESubModel.h"
#include "tests/appearance/model/PersonFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{

using namespace persontest;
using Character::eBodyPart;

class PersonModel : public PersonDisc
{
protected:
    void SetUp() override
    {
        PersonDisc::SetUp();
        record = Record();
        model = std::make_unique<TavModelQLM6>();
        model->Init(record.get(), true);
    }
    void TearDown() override
    {
        model.reset();
        record.reset();
        PersonDisc::TearDown();
    }

    unsigned int ModelId(int bodyPart) const
    {
        TavModelPart* part = model->GetTavModelPart(bodyPart);
        return part ? part->GetCurrentModelID() : 0;
    }

    std::set<int> ChangingParts() const
    {
        std::set<int> parts;
        for (int bp = 0; bp < TavModelQLM6::kNumModeledParts; ++bp)
            if (model->GetChangingTavModelPart(bp))
                parts.insert(bp);
        return parts;
    }

    std::unique_ptr<MakTavDescription> record;
    std::unique_ptr<TavModelQLM6> model;
};

TEST_F(PersonModel, ConstructorFlagsFollowEachPartsImageSets)
{
    using namespace Character;
    struct Case
    {
        int part;
        bool head, portrait, morphable;
    };
    const Case cases[] = {
        {kHead, true, true, true},    {kScalp, true, true, false},      {kFacialFeature, true, true, false},
        {kHair, true, true, false},   {kTorso, false, true, true},      {kLowerBody, false, false, true},
        {kShoes, false, false, true}, {kGlasses, false, true, false},   {kEarring, true, true, false},
        {kRing, false, false, false}, {kBracelet, false, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(model->GetModelFlag(c.part, TavModelPart::kFlagHeadSet), c.head) << c.part;
        EXPECT_EQ(model->GetModelFlag(c.part, TavModelPart::kFlagPortraitSet), c.portrait) << c.part;
        EXPECT_EQ(model->BodyPartCanBeMorphedByMorphTargets(c.part), c.morphable) << c.part;
        ASSERT_NE(model->GetTavModelPart(c.part), nullptr);
        EXPECT_EQ(model->GetTavModelPart(c.part)->GetBodyPart(), c.part);
    }
    // A textured part has no model part, and no slot is read past the
    // eleven.
    EXPECT_EQ(model->GetTavModelPart(Character::kEyes), nullptr);
    EXPECT_EQ(model->GetTavModelPart(200), nullptr);
}

TEST_F(PersonModel, ImmediateChangeLoadsEveryPartAndItsSkin)
{
    model->ChangeClothing(true, false);
    EXPECT_EQ(ModelId(Character::kHead), kHeadModel);
    EXPECT_EQ(ModelId(Character::kScalp), kScalpModel);
    EXPECT_EQ(ModelId(Character::kTorso), kNudeTorso);
    EXPECT_EQ(ModelId(Character::kLowerBody), kJeans);
    EXPECT_EQ(ModelId(Character::kShoes), kBarefoot);
    EXPECT_EQ(ModelId(Character::kGlasses), 0u);
    // Private copies: the manager no longer maps the parts' models.
    EXPECT_FALSE(_modelman.IsLoaded(kHeadModel));
    // Three 256 x 256 DXT1 skins, put on the parts of their quadrant.
    for (int k = 0; k < Tav::kNumMapLocations; ++k)
    {
        ERTexture* skin = model->GetQuadrantBaseTexture(k);
        ASSERT_NE(skin, nullptr) << k;
        ASSERT_NE(skin->GetTexture(), nullptr);
        EXPECT_EQ(skin->GetTexture()->GetDef().width, 256);
        EXPECT_EQ(skin->GetTexture()->GetDef().format, kTexFormatCompressed);
        EXPECT_EQ(skin->GetResSize(), 32768u);
    }
    auto* torso = dynamic_cast<PlainTavPartInstance*>(model->GetModelPart(Character::kTorso));
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(torso->GetBaseTexture(), model->GetQuadrantBaseTexture(Tav::kMapBody));
    EXPECT_TRUE(model->GetModelFlag(Character::kTorso, TavModelPart::kFlagSkinApplied));
    EXPECT_TRUE(model->VerifyRequiredModels());
}

TEST_F(PersonModel, TeensAreNineTenthsTall)
{
    struct Case
    {
        unsigned int age;
        float scale;
    };
    for (const Case& c : {Case{Character::kTeen, 0.9f}, Case{Character::kAdult, 1.0f}, Case{Character::kElder, 1.0f}})
    {
        record->SetAge(c.age);
        model->ChangeClothing(true, false);
        EXPECT_FLOAT_EQ(model->GetCharacterScale(), c.scale) << c.age;
    }
}

TEST_F(PersonModel, HighResolutionStaysOn)
{
    model->SetHighResolution(false);
    EXPECT_TRUE(model->IsHighResolution());
}

TEST_F(PersonModel, ChangingTheTorsoRebuildsItsWeldNeighbourhood)
{
    model->ChangeClothing(true, false);
    WeldLog().clear();
    record->SetClothingSetIndex(Character::kTorso, kShirtSet);
    model->ChangeClothing(false, false);

    using namespace Character;
    // The torso, its neighbours (legs, head), and theirs (shoes, scalp).
    EXPECT_EQ(ChangingParts(), (std::set<int>{kHead, kScalp, kTorso, kLowerBody, kShoes}));
    EXPECT_EQ(model->GetChangingTavModelPart(kTorso)->GetCurrentModelID(), kShirtTorso);
    EXPECT_TRUE(model->GetChangingTavModelPart(kTorso)->GetFlag(TavModelPart::kFlagChanging));
    // Every seam of the five once, though both sides of each changed.
    std::set<std::pair<unsigned int, unsigned int>> pairs;
    for (auto [a, b] : WeldLog())
        pairs.insert({std::min(a, b), std::max(a, b)});
    EXPECT_EQ(WeldLog().size(), 4u);
    EXPECT_EQ(pairs,
              (std::set<std::pair<unsigned int, unsigned int>>{
                  {kHeadModel, kScalpModel}, {kHeadModel, kShirtTorso}, {kShirtTorso, kJeans}, {kJeans, kBarefoot}}));
    // The current set is untouched until the swap.
    EXPECT_EQ(ModelId(kTorso), kNudeTorso);
    ERTexture* oldBody = model->GetQuadrantBaseTexture(Tav::kMapBody);

    model->UseChangingModels();
    EXPECT_EQ(ModelId(kTorso), kShirtTorso);
    EXPECT_FALSE(model->GetTavModelPart(kTorso)->GetFlag(TavModelPart::kFlagChanging));
    EXPECT_NE(model->GetQuadrantBaseTexture(Tav::kMapBody), oldBody);
    // A part that was not rebuilt shows the new skin (the hair's face
    // pieces draw with the head's).
    auto* hair = dynamic_cast<PlainTavPartInstance*>(model->GetModelPart(kHair));
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->GetAltTexture(), model->GetQuadrantBaseTexture(Tav::kMapHead));

    model->DeallocateChangingData();
    EXPECT_FALSE(model->HasChangingData());
    EXPECT_EQ(ModelId(kTorso), kShirtTorso);
}

TEST_F(PersonModel, UnchangedOutfitPreparesOnlyTheSkin)
{
    model->ChangeClothing(true, false);
    model->ChangeClothing(false, false);
    EXPECT_TRUE(ChangingParts().empty());
    EXPECT_NE(model->GetChangingQuadrantBaseTexture(Tav::kMapBody), nullptr);
    // Swapping without parts keeps every model.
    model->UseChangingModels();
    EXPECT_EQ(ModelId(Character::kTorso), kNudeTorso);
}

TEST_F(PersonModel, UseWithoutPreparedDataDoesNothing)
{
    model->ChangeClothing(true, false);
    ERTexture* body = model->GetQuadrantBaseTexture(Tav::kMapBody);
    model->UseChangingModels();
    model->DeallocateChangingData();
    EXPECT_EQ(model->GetQuadrantBaseTexture(Tav::kMapBody), body);
}

TEST_F(PersonModel, OnePieceTorsoHidesTheLegs)
{
    model->ChangeClothing(true, false);
    EXPECT_TRUE(model->GetModelFlag(Character::kLowerBody, TavModelPart::kFlagVisible));
    record->SetClothingSetIndex(Character::kTorso, kDressSet);
    model->ChangeClothing(true, false);
    EXPECT_FALSE(model->GetModelFlag(Character::kLowerBody, TavModelPart::kFlagVisible));
    record->SetClothingSetIndex(Character::kTorso, kShirtSet);
    model->ChangeClothing(true, false);
    EXPECT_TRUE(model->GetModelFlag(Character::kLowerBody, TavModelPart::kFlagVisible));
}

TEST_F(PersonModel, ImageSetsListTheirParts)
{
    using namespace Character;
    struct Case
    {
        int type;
        std::vector<int> parts;
    };
    const Case cases[] = {
        {3, {kHead, kScalp, kHair, kFacialFeature}},
        {0, {kHead, kScalp, kFacialFeature, kHair, kTorso, kGlasses, kEarring}},
        {1, {kHead, kScalp, kFacialFeature, kHair, kEarring}},
        {12, {kLowerBody, kShoes}},
        {13, {kHead, kTorso, kLowerBody}},
        {14, {}},
        {-1, {}},
    };
    for (const Case& c : cases)
    {
        int list[TavModelQLM6::kNumModeledParts] = {};
        unsigned int count = 99;
        model->GetImageModels(c.type, list, count);
        EXPECT_EQ(std::vector<int>(list, list + count), c.parts) << c.type;
    }
}

TEST_F(PersonModel, ChangeEventsOfOtherKindsDoNothing)
{
    model->ChangeClothing(true, false);
    record->SetClothingSetIndex(Character::kTorso, kShirtSet);
    for (int kind : {0, 1, 4})
    {
        model->HandleEventChangeCharacter(MakEventChangeCharacter(3, kind), nullptr);
        EXPECT_EQ(ModelId(Character::kTorso), kNudeTorso) << kind;
    }
    // Part values without a row do nothing either.
    model->HandleEventChangeCharacter(MakEventChangeCharacter(40, 2), nullptr);
    EXPECT_EQ(ModelId(Character::kTorso), kNudeTorso);
    WeldLog().clear();
    model->HandleEventChangeCharacter(MakEventChangeCharacter(47, 2), nullptr);
    EXPECT_EQ(ModelId(Character::kTorso), kShirtTorso);
    EXPECT_FALSE(WeldLog().empty());
}

class PrebakedPerson : public PersonModel
{
protected:
    std::map<unsigned int, tavsdisc::TextureImage> Textures() override
    {
        auto textures = PersonModel::Textures();
        // Every overlay name falls back to the empty overlay; a DXT1 one
        // copies into the body's overlay.
        tavsdisc::TextureImage empty;
        empty.flags = ETextureDef::kFlagTiled;
        empty.width = empty.height = 256;
        empty.format = kTexFormatCompressed;
        empty.bitsPerPixel = 4;
        empty.levels.push_back(tavsdisc::Bytes(32768, 0x11));
        textures[SkinCompositor::kEmptyOverlayTexture] = empty;
        return textures;
    }
};

TEST_F(PrebakedPerson, NewOverlayIsShownAfterTheSwap)
{
    model->SetUsePrebakedTextures(true);
    model->ChangeClothing(true, false);
    ERTexture* oldOverlay = model->GetQuadrantOverlayTexture(Tav::kMapBody);
    ASSERT_NE(oldOverlay, nullptr);

    record->SetClothingSetIndex(Character::kTorso, kShirtSet);
    model->ChangeClothing(false, false);
    ERTexture* newOverlay = model->GetChangingQuadrantOverlayTexture(Tav::kMapBody);
    ASSERT_NE(newOverlay, nullptr);
    ASSERT_NE(newOverlay, oldOverlay);

    model->UseChangingModels();
    EXPECT_EQ(model->GetQuadrantOverlayTexture(Tav::kMapBody), newOverlay);
    EXPECT_EQ(model->GetChangingQuadrantOverlayTexture(Tav::kMapBody), oldOverlay);
    auto* torso = dynamic_cast<PlainTavPartInstance*>(model->GetModelPart(Character::kTorso));
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(torso->GetOverlayTexture(), newOverlay);
    // The legs were swapped too; the hair, not rebuilt, shows no overlay.
    auto* legs = dynamic_cast<PlainTavPartInstance*>(model->GetModelPart(Character::kLowerBody));
    EXPECT_EQ(legs->GetOverlayTexture(), newOverlay);

    model->DeallocateChangingData();
    // The shown overlay is still a live texture in the manager.
    EXPECT_TRUE(_textureman.IsLoaded(newOverlay->GetResId()));
    EXPECT_EQ(model->GetQuadrantOverlayTexture(Tav::kMapBody), newOverlay);
    ASSERT_NE(newOverlay->GetTexture(), nullptr);
}

} // namespace

namespace
{

using namespace persontest;

class MorphedPerson : public PersonModel
{
};

TEST_F(MorphedPerson, BodyValueBelowNormalSelectsTheFirstTargetByItsWeight)
{
    // Region 4 at 0.5 (normal 1): target 0 of the torso's list (model 142
    // after the nude model) by 0.5, kept as the region's user target.
    record->SetMorphTargetValue(4, 0.5f);
    model->ChangeClothing(true, false);
    ERModel* torso = model->GetTavModelPart(Character::kTorso)->GetLoadedModel();
    ASSERT_NE(torso, nullptr);
    ASSERT_NE(torso->GetUserTarget(0), nullptr);
    EXPECT_EQ(torso->GetUserTarget(0)->GetResId(), 142u);
    EXPECT_FLOAT_EQ(torso->GetUserWeight(0), 0.5f);
    EXPECT_EQ(torso->GetUserTarget(1), nullptr);
    // The legs' set has no targets: nothing is registered on them.
    ERModel* legs = model->GetTavModelPart(Character::kLowerBody)->GetLoadedModel();
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->GetUserCount(), 0);
    EXPECT_TRUE(model->BodyPartContainsMorphTargets(Character::kTorso));
    EXPECT_FALSE(model->BodyPartContainsMorphTargets(Character::kLowerBody));
}

TEST_F(MorphedPerson, FinalMorphFreesTheMorphDataOfEveryWeldedPart)
{
    record->SetMorphTargetValue(4, 1.5f);
    model->ChangeClothing(true, true);
    EXPECT_TRUE(model->AllMorphDataDeallocated());
    EXPECT_TRUE(model->GetModelFlag(Character::kTorso, TavModelPart::kFlagMorphDataFreed));
    ERModel* torso = model->GetTavModelPart(Character::kTorso)->GetLoadedModel();
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(torso->GetBrowseCount(), 0);
    // Once freed, a part is neither welded nor morphed again.
    WeldLog().clear();
    model->WeldChangedBodyParts();
    EXPECT_TRUE(WeldLog().empty());
}

} // namespace

namespace
{

using namespace persontest;

// The torso's drawn x of its second vertex: the fixture's target models
// move it by their weight, the first vertex stays at the origin.
float TorsoSecondVertexX(TavModelQLM6& model)
{
    ERModel* torso = model.GetTavModelPart(Character::kTorso)->GetLoadedModel();
    const ESubModelShader& part = torso->GetSubModel(0).GetPart(0);
    const ESMSStrip& strip = part.GetStrip(0);
    return strip.positionsF[part.GetComponents()];
}

class TwoMorphedPeople : public PersonModel, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TwoMorphedPeople, KeepTheirOwnShapesOfOneTorsoModel)
{
    // Region 4 (normal 1) at 0.5 and 0.25 weighs the torso's first target
    // by 0.5 and 0.75; both wear the nude torso, model 141.
    const bool finalize = GetParam();
    record->SetMorphTargetValue(4, 0.5f);
    auto otherRecord = Record();
    otherRecord->SetMorphTargetValue(4, 0.25f);
    TavModelQLM6 other;
    other.Init(otherRecord.get(), true);

    model->ChangeClothing(true, finalize);
    other.ChangeClothing(true, finalize);
    // What the drawing keeps once the morph data goes.
    model->DeallocateMorphResources();
    other.DeallocateMorphResources();

    ERModel* mine = model->GetTavModelPart(Character::kTorso)->GetLoadedModel();
    ERModel* theirs = other.GetTavModelPart(Character::kTorso)->GetLoadedModel();
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(mine->GetResId(), kNudeTorso);
    EXPECT_EQ(theirs->GetResId(), kNudeTorso);
    EXPECT_NE(mine, theirs);
    EXPECT_FLOAT_EQ(TorsoSecondVertexX(*model), 1.5f);
    EXPECT_FLOAT_EQ(TorsoSecondVertexX(other), 1.75f);

    // A third person loads the torso unmorphed: neither shape leaked into
    // what the disc gives.
    auto plainRecord = Record();
    TavModelQLM6 plain;
    plain.Init(plainRecord.get(), true);
    plain.ChangeClothing(true, finalize);
    plain.DeallocateMorphResources();
    EXPECT_FLOAT_EQ(TorsoSecondVertexX(plain), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(FinalOrDrawn, TwoMorphedPeople, ::testing::Bool());

} // namespace

namespace
{

using namespace persontest;

TEST_F(MorphedPerson, MorphingAgainAfterTheFinalPassBlendsOverTheUnmorphedModel)
{
    record->SetMorphTargetValue(4, 0.5f);
    model->ChangeClothing(true, true);
    ASSERT_FLOAT_EQ(TorsoSecondVertexX(*model), 1.5f);

    record->SetMorphTargetValue(4, 0.25f);
    TavModelPart* torso = model->GetTavModelPart(Character::kTorso);
    torso->ApplyMorphingImmediate(true);
    torso->DeallocateMorphResources();
    EXPECT_FLOAT_EQ(TorsoSecondVertexX(*model), 1.75f);
}

} // namespace
