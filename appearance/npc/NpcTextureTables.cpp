// The fixed lists the non-player looks are drawn from, one set a species,
// and the registrars that place them in the species' table sets while the
// program starts. Elders share the adult lists; teens share the adult skin,
// face and tattoo lists and have clothes of their own.
#include "appearance/npc/NpcTextureRandomizer.h"

#include <cstddef>

// The lists keep the names they have in the game data.
// NOLINTBEGIN(readability-identifier-naming)
namespace
{

template <std::size_t N>
TextureTableInfo Info(const char* const (&names)[N])
{
    return TextureTableInfo{names, static_cast<unsigned int>(N)};
}

const char* const adult_male_body_0[] = {
    "amSkinasian_Body_1",     "amSkinasian_Body_3",      "amSkinasian_Body_5",     "amSkinasian_Body_7",
    "amSkinasian_Body_9",     "amSkinasian_Body_10",     "amSkinbrown_Body_1",     "amSkinbrown_Body_3",
    "amSkinbrown_Body_5",     "amSkinbrown_Body_7",      "amSkinbrown_Body_9",     "amSkinbrown_Body_10",
    "amSkincaucasian_Body_1", "amSkincaucasian_Body_3",  "amSkincaucasian_Body_5", "amSkincaucasian_Body_7",
    "amSkincaucasian_Body_9", "amSkincaucasian_Body_10",
};
const char* const adult_male_face_0[] = {
    "amSkinasian_Head_1",     "amSkinasian_Head_3",      "amSkinasian_Head_5",     "amSkinasian_Head_7",
    "amSkinasian_Head_9",     "amSkinasian_Head_10",     "amSkinbrown_Head_1",     "amSkinbrown_Head_3",
    "amSkinbrown_Head_5",     "amSkinbrown_Head_7",      "amSkinbrown_Head_9",     "amSkinbrown_Head_10",
    "amSkincaucasian_Head_1", "amSkincaucasian_Head_3",  "amSkincaucasian_Head_5", "amSkincaucasian_Head_7",
    "amSkincaucasian_Head_9", "amSkincaucasian_Head_10",
};
const char* const adult_female_body_0[] = {
    "afSkinasian_Body_1",     "afSkinasian_Body_3",      "afSkinasian_Body_5",     "afSkinasian_Body_7",
    "afSkinasian_Body_9",     "afSkinasian_Body_10",     "afSkinbrown_Body_1",     "afSkinbrown_Body_3",
    "afSkinbrown_Body_5",     "afSkinbrown_Body_7",      "afSkinbrown_Body_9",     "afSkinbrown_Body_10",
    "afSkincaucasian_Body_1", "afSkincaucasian_Body_3",  "afSkincaucasian_Body_5", "afSkincaucasian_Body_7",
    "afSkincaucasian_Body_9", "afSkincaucasian_Body_10",
};
const char* const adult_female_face_0[] = {
    "afSkinasian_Head_1",     "afSkinasian_Head_3",      "afSkinasian_Head_5",     "afSkinasian_Head_7",
    "afSkinasian_Head_9",     "afSkinasian_Head_10",     "afSkinbrown_Head_1",     "afSkinbrown_Head_3",
    "afSkinbrown_Head_5",     "afSkinbrown_Head_7",      "afSkinbrown_Head_9",     "afSkinbrown_Head_10",
    "afSkincaucasian_Head_1", "afSkincaucasian_Head_3",  "afSkincaucasian_Head_5", "afSkincaucasian_Head_7",
    "afSkincaucasian_Head_9", "afSkincaucasian_Head_10",
};
const char* const child_male_body_0[] = {
    "cmSkinasian_Body_1",     "cmSkinasian_Body_3",      "cmSkinasian_Body_5",     "cmSkinasian_Body_7",
    "cmSkinasian_Body_9",     "cmSkinasian_Body_10",     "cmSkinbrown_Body_1",     "cmSkinbrown_Body_3",
    "cmSkinbrown_Body_5",     "cmSkinbrown_Body_7",      "cmSkinbrown_Body_9",     "cmSkinbrown_Body_10",
    "cmSkincaucasian_Body_1", "cmSkincaucasian_Body_3",  "cmSkincaucasian_Body_5", "cmSkincaucasian_Body_7",
    "cmSkincaucasian_Body_9", "cmSkincaucasian_Body_10",
};
const char* const child_male_face_0[] = {
    "cmSkinasian_Head_1",     "cmSkinasian_Head_3",      "cmSkinasian_Head_5",     "cmSkinasian_Head_7",
    "cmSkinasian_Head_9",     "cmSkinasian_Head_10",     "cmSkinbrown_Head_1",     "cmSkinbrown_Head_3",
    "cmSkinbrown_Head_5",     "cmSkinbrown_Head_7",      "cmSkinbrown_Head_9",     "cmSkinbrown_Head_10",
    "cmSkincaucasian_Head_1", "cmSkincaucasian_Head_3",  "cmSkincaucasian_Head_5", "cmSkincaucasian_Head_7",
    "cmSkincaucasian_Head_9", "cmSkincaucasian_Head_10",
};
const char* const child_female_body_0[] = {
    "cfSkinasian_Body_1",     "cfSkinasian_Body_3",      "cfSkinasian_Body_5",     "cfSkinasian_Body_7",
    "cfSkinasian_Body_9",     "cfSkinasian_Body_10",     "cfSkinbrown_Body_1",     "cfSkinbrown_Body_3",
    "cfSkinbrown_Body_5",     "cfSkinbrown_Body_7",      "cfSkinbrown_Body_9",     "cfSkinbrown_Body_10",
    "cfSkincaucasian_Body_1", "cfSkincaucasian_Body_3",  "cfSkincaucasian_Body_5", "cfSkincaucasian_Body_7",
    "cfSkincaucasian_Body_9", "cfSkincaucasian_Body_10",
};
const char* const child_female_face_0[] = {
    "cfSkinasian_Head_1",     "cfSkinasian_Head_3",      "cfSkinasian_Head_5",     "cfSkinasian_Head_7",
    "cfSkinasian_Head_9",     "cfSkinasian_Head_10",     "cfSkinbrown_Head_1",     "cfSkinbrown_Head_3",
    "cfSkinbrown_Head_5",     "cfSkinbrown_Head_7",      "cfSkinbrown_Head_9",     "cfSkinbrown_Head_10",
    "cfSkincaucasian_Head_1", "cfSkincaucasian_Head_3",  "cfSkincaucasian_Head_5", "cfSkincaucasian_Head_7",
    "cfSkincaucasian_Head_9", "cfSkincaucasian_Head_10",
};
const char* const adult_male_casual_0[] = {
    "amShoesAnkleALowHeelRound01_shoeDeckLeather_1",
    "amShoesAnkleALowFlatRound02_sneakerSkateSuede_1",
    "amShoesAnkleALowHeelRound00_loaferSuede_1",
    "amShoesAnkleALowHeelSquare00_lacedUpLeather_1",
};
const char* const adult_male_casual_1[] = {
    "amBottomShortsCargo_fatigues_1", "amBottomPantsSlacksPleat_dress_1", "amBottomPantsSuspender_slacks_1",
    "amBottomPantsLoose_athletic_1",  "amBottomShortsCargo_fatigues_1",   "amBottomPantsSlacksPleat_dress_1",
    "amBottomPantsJeansRelaxed_1",    "amBottomPantsSuspender_slacks_1",  "amBottomPantsLoose_athletic_1",
};
const char* const adult_male_casual_2[] = {
    "amTopJacketBiker_leather_1",
    "amTopBlazerClose_suit_1",
    "amTopJacketAthletic_stripes_1",
    "amTopJacketHoodie_shirt_1",
    "amTopJacketLeather_1",
    "amTopShirtCollarHalfOpen_1",
    "amTopShirtFitted_tank_1",
    "amTopShirtLongTee_1",
    "amTopShirtPolo_1",
    "amTopShirtRolledSleeveOpenTuck_1",
    "amTopShirtSleeveShort_buttons_1",
    "amTopShirtTee_crew_1",
    "amTopVestPuffyShirt_down_1",
    "amTopVestShirt_1",
    "amTopBlazerClose_suit_2",
    "amTopJacketAthletic_stripes_2",
    "amTopJacketHoodie_shirt_2",
    "amTopJacketLeather_2",
    "amTopShirtCollarHalfOpen_2",
    "amTopShirtFitted_tank_2",
    "amTopShirtLongTee_2",
    "amTopShirtPolo_2",
    "amTopShirtSleeveShort_buttons_2",
    "amTopShirtTee_crew_2",
    "amTopVestPuffyShirt_down_2",
    "amTopVestShirt_2",
};
const char* const adult_male_formal_0[] = {
    "amShoesAnkleALowHeelSquare00_lacedUpLeather_1",
};
const char* const adult_male_formal_1[] = {
    "none",
};
const char* const adult_male_formal_2[] = {
    "amBodyTuxedoTails_1",
    "amBodyTuxedoTails_2",
    "amBodyTuxedoTails_3",
    "amBodyTuxedoTails_4",
};
const char* const adult_male_sport_0[] = {
    "amShoesAnkleALowFlatRound01_sneakerRunnerFabric_1",
    "amShoesAnkleALowFlatRound02_sneakerSkateSuede_1",
    "amShoesAnkleALowFlatRound02_sneakerTennisCanvas_1",
    "amShoesMidLowFlatRound01_sneakerHiTopSport_1",
};
const char* const adult_male_sport_1[] = {
    "amBottomPantsLoose_athletic_1",
    "amBottomPantsLoose_athletic_2",
    "amBottomPantsLoose_athletic_3",
    "amBottomPantsLoose_athletic_4",
};
const char* const adult_male_sport_2[] = {
    "amTopJacketAthletic_stripes_1",
    "amTopJacketAthletic_stripes_2",
    "amTopShirtFitted_tank_4",
};
const char* const adult_male_swim_0[] = {
    "none",
};
const char* const adult_male_swim_1[] = {
    "amBottomBriefs_swim_1",
    "amBottomBriefs_swim_3",
    "amBottomShortsSwimTrunks_1",
};
const char* const adult_male_swim_2[] = {
    "none",
    "amTopShirtFitted_tank_1",
};
const char* const adult_male_sleep_0[] = {
    "none",
};
const char* const adult_male_sleep_1[] = {
    "none",
};
const char* const adult_male_sleep_2[] = {
    "amBodyPajamas_1",
    "amBodyPajamas_2",
    "amBodyPajamas_3",
    "amBodyPajamas_4",
};
const char* const adult_male_body_1[] = {
    "none",
    "amTattooBackAsian_1",
    "amTattooBackBiker_1",
    "amTattooLeftArmCeltic_1",
    "amTattooLeftArmHeart_1",
    "amTattooLeftLegFishes_1",
    "amTattooLeftLegScorpian_1",
    "amTattooRightArmEagle_1",
    "amTattooRightArmNative_1",
    "amTattooRightLegFlame_1",
    "amTattooRightLegSharpMetal_1",
};
const char* const adult_male_face_facial_hair_colour_1_1[] = {
    "amEyesNormal_brown",
    "amEyesNormal_green",
    "amEyesNormal_grey",
};
const char* const adult_male_face_facial_hair_colour_1_2[] = {
    "amEyebrowsBasic_Black",
    "amEyebrowsExtremeVshaped_Black",
    "amEyebrowsFullWide_Black",
    "amEyebrowsThinVshaped_Black",
};
const char* const adult_male_face_facial_hair_colour_1_3[] = {
    "none",
    "amBeardChinstrapGoatee_Black",
    "amBeardChinstrapStubble_Black",
    "amBeardMoustacheThin_Black",
    "amBeardStubble_Black",
};
const char* const adult_male_face_facial_hair_colour_2_2[] = {
    "amEyebrowsBasic_Blonde",
    "amEyebrowsExtremeVshaped_Blonde",
    "amEyebrowsFullWide_Blonde",
    "amEyebrowsThinVshaped_Blonde",
};
const char* const adult_male_face_facial_hair_colour_2_3[] = {
    "none",
    "amBeardChinstrapGoatee_Blonde",
    "amBeardChinstrapStubble_Blonde",
    "amBeardMoustacheThin_Blonde",
    "amBeardStubble_BLonde",
};
const char* const adult_male_face_facial_hair_colour_3_2[] = {
    "amEyebrowsBasic_Brown",
    "amEyebrowsExtremeVshaped_Brown",
    "amEyebrowsFullWide_Brown",
    "amEyebrowsThinVshaped_Brown",
};
const char* const adult_male_face_facial_hair_colour_3_3[] = {
    "none",
    "amBeardChinstrapGoatee_Brown",
    "amBeardChinstrapStubble_Brown",
    "amBeardMoustacheThin_Brown",
    "amBeardStubble_Brown",
};
const char* const adult_male_face_facial_hair_colour_4_2[] = {
    "amEyebrowsBasic_Grey",
    "amEyebrowsExtremeVshaped_Grey",
    "amEyebrowsFullWide_Grey",
    "amEyebrowsThinVshaped_Grey",
};
const char* const adult_male_face_facial_hair_colour_4_3[] = {
    "none",
    "amBeardChinstrapGoatee_Grey",
    "amBeardChinstrapStubble_Grey",
    "amBeardMoustacheThin_Grey",
    "amBeardStubble_Grey",
};
const char* const adult_female_casual_0[] = {
    "afShoesAnkleBLowFlatRound00_maryJaneFabric_1",
    "afShoesAnkleBLowHeelSquare00_loaferLeather_1",
    "afShoesNakedHiHeelPointy00_slingBackSuede_1",
    "afShoesNakedLowHeelNatural01_sandalStrappyFlower_1",
};
const char* const adult_female_casual_1[] = {
    "afBottomPantsCapriSlacks_1",
    "afBottomPantsCapriSlacks_2",
    "afBottomPantsCapriSlacks_3",
    "afBottomPantsCapriSlacks_4",
    "afBottomPantsGaucho_1",
    "afBottomPantsGaucho_2",
    "afBottomPantsGaucho_3",
    "afBottomPantsGaucho_4",
    "afBottomPantsRelaxed_jeans_1",
    "afBottomPantsRelaxed_jeans_2",
    "afBottomPantsRelaxed_jeans_3",
    "afBottomShortsWalking_pleat_2",
    "afBottomTornJeans_1",
    "afBottomTornJeans_2",
    "afBottomTornJeans_3",
    "afBottomTornJeans_4",
    "afBottomSkirt_aline_1",
    "afBottomSkirt_aline_3",
    "afBottomShortsWalking_pleat_2",
    "afBottomShortsWalking_pleat_4",
    "afBottomSkirtKneeTulip_beltPleats_1",
    "afBottomSkirtKneeTulip_beltPleats_3",
    "afBottomSkirtMini_pleat_2",
    "afBottomSkirtMini_pleat_4",
};
const char* const adult_female_casual_2[] = {
    "afTopShirtFitted_tank_2",
    "afTopShirtFitted_tank_1",
    "afTopShirtFitted_tank_4",
    "afTopShirtFitted_tank_3",
    "afTopShirtFittedCapSleeve_scoop_4",
    "afTopShirtPolo_stripeHWide_1",
    "afTopShirtPolo_stripeHWide_3",
    "afTopShirtPolo_stripeHWide_2",
    "afTopShirtPolo_stripeHWide_1",
    "afTopShirtTee_crew_1",
    "afTopShirtFittedCapSleeve_scoop_3",
    "afTopShirtTee_crew_4",
    "afTopShirtTee_crew_3",
    "afTopShirtTee_crew_2",
    "afTopShirt34SleeveBoatNeck_necklace_4",
    "afTopShirtFittedCapSleeve_scoop_1",
    "afTopShirtFittedTuck_3",
};
const char* const adult_female_formal_0[] = {
    "afShoesAnkleCHiFlatRound00_wedgeSuede_1",
    "afShoesNakedHiHeelPointy00_slingBackSuede_1",
};
const char* const adult_female_formal_1[] = {
    "none",
};
const char* const adult_female_formal_2[] = {
    "afBodyDressCocktail_1",      "afBodyDressTrailing_goth_1", "afBodyDressCocktail_2",
    "afBodyDressTrailing_goth_2", "afBodyDressCocktail_3",      "afBodyDressTrailing_goth_3",
};
const char* const adult_female_sport_0[] = {
    "afShoesAnkleALowFlatRound00_sneakerRunnerRetro_1",
    "afShoesAnkleALowFlatRound01_sneakerTennisCanvas_1",
};
const char* const adult_female_sport_1[] = {
    "afBottomShortsSidePiping_1",
    "afBottomShortsSidePiping_2",
    "afBottomShortsSidePiping_3",
    "afBottomShortsSidePiping_4",
};
const char* const adult_female_sport_2[] = {
    "afTopShirtFitted_tank_1",
    "afTopShirtFitted_tank_3",
    "afTopShirtTee_crew_1",
    "afTopShirtTee_crew_4",
};
const char* const adult_female_swim_0[] = {
    "none",
};
const char* const adult_female_swim_1[] = {
    "afBottomBriefs_Bikini_2",
    "afBottomBriefs_BikiniTie_1",
    "afBottomBriefs_BikiniTie_4",
    "afBottomBriefs_BikiniTie_3",
};
const char* const adult_female_swim_2[] = {
    "afTopBra_BikiniTie_4",
    "afTopBra_BikiniTie_1",
    "afTopBra_BikiniTie_2",
    "afTopBra_BikiniTie_3",
};
const char* const adult_female_sleep_0[] = {
    "none",
};
const char* const adult_female_sleep_1[] = {
    "none",
};
const char* const adult_female_sleep_2[] = {
    "afBodyShirtLong_1", "afBodyChemise_1", "afBodyShirtLong_2", "afBodyChemise_2",
    "afBodyShirtLong_3", "afBodyChemise_3", "afBodyShirtLong_4", "afBodyChemise_4",
};
const char* const adult_female_body_1[] = {
    "none",
    "afTattooBackCute_1",
    "afTattooBackRandom_1",
    "afTattooRightArmEagle_1",
    "afTattooBackAsian_2",
    "afTattooBackAsian_1",
    "afTattooBackCute_2",
    "afTattooLeftArmHeart_1",
    "afTattooLeftArmLotus_1",
    "afTattooLeftArmEagle_1",
    "afTattooLeftArmTribal_2",
    "afTattooLeftArmTribal_3",
};
const char* const adult_female_face_hair_colour_1_1[] = {
    "afEyesNormal_brown",
    "afEyesNormal_sapphire",
    "afEyesNormal_green",
};
const char* const adult_female_face_hair_colour_1_3[] = {
    "none",
    "afMakeupMouthLipstickWet_1",
    "afMakeupMouthLipstickWet_2",
    "afMakeupCheeksBlushMulti_2",
    "afMakeupCheeksBlushHighBasic_2",
    "afMakeupEyeslinerMedium_4",
    "afMakeupEyesshadowBasic_4",
    "afMakeupEyesshadowBasic_1",
    "afMakeupMouthLipstickGlossy_1",
    "afMakeupEyeslinerSmudged_4",
    "afMakeupCheeksBlushHighBasic_5",
};
const char* const adult_female_face_hair_colour_1_2[] = {
    "afEyebrowsHighArchedTweezed_Black",
    "afEyebrowsBasic_Black",
};
const char* const adult_female_face_hair_colour_2_2[] = {
    "afEyebrowsHighArchedTweezed_Brown",
    "afEyebrowsBasic_Brown",
};
const char* const adult_female_face_hair_colour_3_2[] = {
    "afEyebrowsHighArchedTweezed_Blonde",
    "afEyebrowsBasic_Blonde",
};
const char* const adult_female_face_hair_colour_4_2[] = {
    "afEyebrowsHighArchedTweezed_Grey",
    "afEyebrowsBasic_Grey",
};
const char* const teen_male_casual_0[] = {
    "tmShoesAnkleALowFlatRound02_sneakerSkateSuede_1",
    "tmShoesAnkleALowHeelSquare00_lacedUpLeather_1",
};
const char* const teen_male_casual_1[] = {
    "tmBottomShortsCargo_fatigues_1",  "tmBottomPantsSlacksPleat_dress_1", "tmBottomPantsSuspender_slacks_1",
    "tmBottomPantsLoose_athletic_1",   "tmBottomShortsCargo_fatigues_1",   "tmBottomPantsSlacksPleat_dress_1",
    "tmBottomPantsSuspender_slacks_1", "tmBottomPantsLoose_athletic_1",
};
const char* const teen_male_casual_2[] = {
    "tmTopJacketBiker_leather_1",
    "tmTopBlazerClose_suit_1",
    "tmTopJacketAthletic_stripes_1",
    "tmTopShirtFitted_tank_1",
    "tmTopShirtLongTee_1",
    "tmTopShirtSleeveShort_buttons_1",
    "tmTopShirtTee_crew_1",
    "tmTopVestPuffyShirt_down_1",
    "tmTopVestShirt_1",
    "tmTopBlazerClose_suit_2",
    "tmTopJacketAthletic_stripes_2",
    "tmTopShirtFitted_tank_2",
    "tmTopShirtLongTee_2",
    "tmTopShirtSleeveShort_buttons_2",
    "tmTopShirtTee_crew_2",
    "tmTopVestPuffyShirt_down_2",
    "tmTopVestShirt_2",
};
const char* const teen_male_formal_0[] = {
    "tmShoesAnkleALowHeelSquare00_lacedUpLeather_1",
};
const char* const teen_male_formal_1[] = {
    "tmBottomPantsSlacksPleat_dress_2",
    "tmBottomPantsSlacksPleat_dress_3",
};
const char* const teen_male_formal_2[] = {
    "tmTopBlazerClose_suit_1",
    "tmTopBlazerClose_suit_2",
};
const char* const teen_male_sport_0[] = {
    "tmShoesAnkleALowFlatRound01_sneakerRunnerFabric_1",
    "tmShoesAnkleALowFlatRound02_sneakerSkateSuede_1",
    "tmShoesAnkleALowFlatRound02_sneakerTennisCanvas_1",
    "tmShoesMidLowFlatRound01_sneakerHiTopSport_1",
};
const char* const teen_male_sport_1[] = {
    "tmBottomPantsLoose_athletic_1",
    "tmBottomPantsLoose_athletic_2",
    "tmBottomPantsLoose_athletic_3",
    "tmBottomPantsLoose_athletic_4",
};
const char* const teen_male_sport_2[] = {
    "tmTopJacketAthletic_stripes_1",
    "tmTopJacketAthletic_stripes_2",
    "tmTopShirtFitted_tank_4",
};
const char* const teen_male_swim_0[] = {
    "none",
};
const char* const teen_male_swim_1[] = {
    "tmBottomBriefs_swim_1",
    "tmBottomBriefs_swim_3",
    "tmBottomShortsSwimTrunks_1",
};
const char* const teen_male_swim_2[] = {
    "none",
    "tmTopShirtFitted_tank_1",
};
const char* const teen_male_sleep_0[] = {
    "none",
};
const char* const teen_male_sleep_1[] = {
    "tmBottomBriefs_1",
    "tmBottomBriefs_2",
};
const char* const teen_male_sleep_2[] = {
    "tmTopShirtFitted_tank_1",
    "tmTopShirtTee_crew_1",
};
const char* const teen_female_casual_0[] = {
    "tfShoesAnkleBLowFlatRound00_maryJaneFabric_1",
    "tfShoesAnkleBLowHeelSquare00_loaferLeather_1",
    "tfShoesNakedHiHeelPointy00_slingBackSuede_1",
    "tfShoesNakedLowHeelNatural01_sandalStrappyFlower_1",
};
const char* const teen_female_casual_1[] = {
    "tfBottomPantsCapriSlacks_1",
    "tfBottomPantsCapriSlacks_2",
    "tfBottomPantsCapriSlacks_3",
    "tfBottomPantsCapriSlacks_4",
    "tfBottomPantsGaucho_1",
    "tfBottomPantsGaucho_2",
    "tfBottomPantsGaucho_3",
    "tfBottomPantsGaucho_4",
    "tfBottomShortsWalking_pleat_2",
    "tfBottomSkirt_aline_1",
    "tfBottomSkirt_aline_3",
    "tfBottomShortsWalking_pleat_2",
    "tfBottomShortsWalking_pleat_4",
    "tfBottomSkirtKneeTulip_beltPleats_1",
    "tfBottomSkirtKneeTulip_beltPleats_3",
    "tfBottomSkirtMini_pleat_2",
    "tfBottomSkirtMini_pleat_4",
};
const char* const teen_female_casual_2[] = {
    "tfTopShirtFitted_tank_2",
    "tfTopShirtFitted_tank_1",
    "tfTopShirtFitted_tank_4",
    "tfTopShirtFitted_tank_3",
    "tfTopShirtFittedCapSleeve_scoop_4",
    "tfTopShirtPolo_stripeHWide_1",
    "tfTopShirtPolo_stripeHWide_3",
    "tfTopShirtPolo_stripeHWide_2",
    "tfTopShirtPolo_stripeHWide_1",
    "tfTopShirtTee_crew_1",
    "tfTopShirtFittedCapSleeve_scoop_3",
    "tfTopShirtTee_crew_4",
    "tfTopShirtTee_crew_3",
    "tfTopShirtTee_crew_2",
    "tfTopShirtFittedCapSleeve_scoop_1",
};
const char* const teen_female_formal_0[] = {
    "tfShoesAnkleCHiFlatRound00_wedgeSuede_1",
    "tfShoesAnkleCHiHeelRound00_pumpLeather_3",
    "tfShoesNakedHiHeelPointy00_slingBackSuede_1",
    "tfShoesAnkleBLowHeelPointy00_slideMuleLeather_4",
};
const char* const teen_female_formal_1[] = {
    "tfBottomPantsSlacksDress_1",
    "tfBottomPantsSlacksDress_2",
};
const char* const teen_female_formal_2[] = {
    "tfTopJacketSuit_1",
    "tfTopJacketSuit_2",
};
const char* const teen_female_sport_0[] = {
    "tfShoesAnkleALowFlatRound01_sneakerTennisCanvas_1",
};
const char* const teen_female_sport_1[] = {
    "tfBottomShortsSidePiping_1",
    "tfBottomShortsSidePiping_2",
    "tfBottomShortsSidePiping_3",
    "tfBottomShortsSidePiping_4",
};
const char* const teen_female_sport_2[] = {
    "tfTopShirtFitted_tank_1",
    "tfTopShirtFitted_tank_3",
    "tfTopShirtTee_crew_1",
    "tfTopShirtTee_crew_4",
};
const char* const teen_female_swim_0[] = {
    "none",
};
const char* const teen_female_swim_1[] = {
    "tfBottomBriefs_BikiniTie_1",
    "tfBottomBriefs_BikiniTie_4",
    "tfBottomBriefs_BikiniTie_3",
};
const char* const teen_female_swim_2[] = {
    "tfTopBra_BikiniTie_4",
    "tfTopBra_BikiniTie_1",
    "tfTopBra_BikiniTie_2",
    "tfTopBra_BikiniTie_3",
};
const char* const teen_female_sleep_0[] = {
    "none",
};
const char* const teen_female_sleep_1[] = {
    "tfBottomBrief_boyShorts_1",
};
const char* const teen_female_sleep_2[] = {
    "tfTopShirtTee_crew_2",
    "tfTopShirtTee_crew_4",
};
const char* const child_male_casual_0[] = {
    "cmShoesSneaker_1",
    "cmShoesSneaker_2",
};
const char* const child_male_casual_1[] = {
    "cmBottomPantsKhaki_1",
    "cmBottomShorts_cargos_1",
};
const char* const child_male_casual_2[] = {
    "cmTopShirtTee_1",
    "cmTopSweaterHoodie_1",
    "cmTopShirtPolo_1",
    "cmTopShirtCollaredShortSleeveTie_1",
    "cmTopShirtCollaredShortSleeveTie_2",
    "cmTopShirtTee_2",
    "cmTopShirtPolo_2",
};
const char* const child_male_formal_0[] = {
    "cmShoesLoaferDress_1",
};
const char* const child_male_formal_1[] = {
    "none",
};
const char* const child_male_formal_2[] = {
    "cmBodySuitTuxedo_2",
    "cmBodySuitTuxedo_4",
};
const char* const child_male_sport_0[] = {
    "cmShoesSneaker_3",
    "cmShoesSneaker_4",
};
const char* const child_male_sport_1[] = {
    "cmBottomShorts_cargos_1",
};
const char* const child_male_sport_2[] = {
    "cmTopShirtTee_1",
};
const char* const child_male_swim_0[] = {
    "cmShoesNude_1",
};
const char* const child_male_swim_1[] = {
    "cmBottomShorts_cargos_1",
};
const char* const child_male_swim_2[] = {
    "none",
};
const char* const child_male_sleep_0[] = {
    "cmShoesNude_1",
};
const char* const child_male_sleep_1[] = {
    "none",
};
const char* const child_male_sleep_2[] = {
    "cmBodyPajamas_1",
};
const char* const child_male_body_1[] = {
    "none",
};
const char* const child_male_face_1[] = {
    "cmEyesNormal_brown",
    "cmEyesNormal_green",
    "cmEyesNormal_grey",
};
const char* const child_male_face_2[] = {
    "cmEyebrowsBasic_Black",
    "cmEyebrowsBasic_Blonde",
    "cmEyebrowsBasic_Brown",
};
const char* const child_male_face_3[] = {
    "none",
};
const char* const child_female_casual_0[] = {
    "cfShoesFlipFlop_flower_1",
    "cfShoesMaryJanes_1",
};
const char* const child_female_casual_1[] = {
    "cfBottomShorts_cargos_1",      "cfBottomShorts_cargos_2",      "cfBottomShorts_cargos_3",
    "cfBottomShorts_cargos_4",      "cfBottomSkirtALine_pockets_1", "cfBottomSkirtALine_pockets_2",
    "cfBottomSkirtALine_pockets_3", "cfBottomSkirtALine_pockets_4",
};
const char* const child_female_casual_2[] = {
    "cfTopShirtTee_1",
    "cfTopShirtTeeLongSleeveLayered_1",
    "cfTopShirtTeeLongSleeveLayered_2",
    "cfTopShirtTeeLongSleeveLayered_3",
    "cfTopSweaterHoodie_1",
};
const char* const child_female_formal_0[] = {
    "cfShoesLoaferDress_1",
};
const char* const child_female_formal_1[] = {
    "none",
};
const char* const child_female_formal_2[] = {
    "cfBodyDressBelowKnee_halterBow_1",
    "cfBodyDressJacketTopper_1",
};
const char* const child_female_sport_0[] = {
    "cfShoesSneaker_1",
    "cfShoesSneaker_2",
};
const char* const child_female_sport_1[] = {
    "cfBottomShorts_cargos_1",
};
const char* const child_female_sport_2[] = {
    "cfTopShirtTee_1",
};
const char* const child_female_swim_0[] = {
    "cfShoesNude_1",
    "cfShoesFlipFlop_1",
};
const char* const child_female_swim_1[] = {
    "none",
};
const char* const child_female_swim_2[] = {
    "cfBodySwimsuitPiping_1",
    "cfBodySwimsuitPiping_2",
};
const char* const child_female_sleep_0[] = {
    "cfShoesNude_1",
};
const char* const child_female_sleep_1[] = {
    "none",
};
const char* const child_female_sleep_2[] = {
    "cfBodyPajamas_1",
};
const char* const child_female_body_1[] = {
    "none",
};
const char* const child_female_face_1[] = {
    "cfEyesNormal_brown",
    "cfEyesNormal_sapphire",
    "cfEyesNormal_green",
};
const char* const child_female_face_2[] = {
    "cfEyebrowsBasic_Black",
    "cfEyebrowsBasic_Blonde",
    "cfEyebrowsBasic_Brown",
};
const char* const child_female_face_3[] = {
    "none",
};

void Register(NPCTextureTables* tables, const char* key, const std::vector<TextureTableInfo>& lists)
{
    tables->AddPrebakedTextureTableInfo(key, lists);
}

// The first face table's head skins are the species' skin list.
void RegisterFace(NPCTextureTables* tables, const std::vector<TextureTableInfo>& lists, bool skinList)
{
    tables->AddFacePrebakedTextureTableInfo(lists);
    if (skinList)
        tables->SetSkinTextureInfo(lists[0]);
}

class adult_female_body_class
{
public:
    adult_female_body_class()
    {
        Register(adult_female(), "body", {Info(adult_female_body_0), Info(adult_female_body_1)});
    }
};
class adult_female_casual_class
{
public:
    adult_female_casual_class()
    {
        Register(adult_female(), "casual",
                 {Info(adult_female_casual_0), Info(adult_female_casual_1), Info(adult_female_casual_2)});
    }
};
class adult_female_face_hair_colour_1_class
{
public:
    adult_female_face_hair_colour_1_class()
    {
        RegisterFace(adult_female(),
                     {Info(adult_female_face_0), Info(adult_female_face_hair_colour_1_1),
                      Info(adult_female_face_hair_colour_1_2), Info(adult_female_face_hair_colour_1_3)},
                     true);
    }
};
class adult_female_face_hair_colour_2_class
{
public:
    adult_female_face_hair_colour_2_class()
    {
        RegisterFace(adult_female(),
                     {Info(adult_female_face_0), Info(adult_female_face_hair_colour_1_1),
                      Info(adult_female_face_hair_colour_2_2), Info(adult_female_face_hair_colour_1_3)},
                     false);
    }
};
class adult_female_face_hair_colour_3_class
{
public:
    adult_female_face_hair_colour_3_class()
    {
        RegisterFace(adult_female(),
                     {Info(adult_female_face_0), Info(adult_female_face_hair_colour_1_1),
                      Info(adult_female_face_hair_colour_3_2), Info(adult_female_face_hair_colour_1_3)},
                     false);
    }
};
class adult_female_face_hair_colour_4_class
{
public:
    adult_female_face_hair_colour_4_class()
    {
        RegisterFace(adult_female(),
                     {Info(adult_female_face_0), Info(adult_female_face_hair_colour_1_1),
                      Info(adult_female_face_hair_colour_4_2), Info(adult_female_face_hair_colour_1_3)},
                     false);
    }
};
class adult_female_formal_class
{
public:
    adult_female_formal_class()
    {
        Register(adult_female(), "formal",
                 {Info(adult_female_formal_0), Info(adult_female_formal_1), Info(adult_female_formal_2)});
    }
};
class adult_female_sleep_class
{
public:
    adult_female_sleep_class()
    {
        Register(adult_female(), "sleep",
                 {Info(adult_female_sleep_0), Info(adult_female_sleep_1), Info(adult_female_sleep_2)});
    }
};
class adult_female_sport_class
{
public:
    adult_female_sport_class()
    {
        Register(adult_female(), "sport",
                 {Info(adult_female_sport_0), Info(adult_female_sport_1), Info(adult_female_sport_2)});
    }
};
class adult_female_swim_class
{
public:
    adult_female_swim_class()
    {
        Register(adult_female(), "swim",
                 {Info(adult_female_swim_0), Info(adult_female_swim_1), Info(adult_female_swim_2)});
    }
};
class adult_male_body_class
{
public:
    adult_male_body_class() { Register(adult_male(), "body", {Info(adult_male_body_0), Info(adult_male_body_1)}); }
};
class adult_male_casual_class
{
public:
    adult_male_casual_class()
    {
        Register(adult_male(), "casual",
                 {Info(adult_male_casual_0), Info(adult_male_casual_1), Info(adult_male_casual_2)});
    }
};
class adult_male_face_facial_hair_colour_1_class
{
public:
    adult_male_face_facial_hair_colour_1_class()
    {
        RegisterFace(adult_male(),
                     {Info(adult_male_face_0), Info(adult_male_face_facial_hair_colour_1_1),
                      Info(adult_male_face_facial_hair_colour_1_2), Info(adult_male_face_facial_hair_colour_1_3)},
                     true);
    }
};
class adult_male_face_facial_hair_colour_2_class
{
public:
    adult_male_face_facial_hair_colour_2_class()
    {
        RegisterFace(adult_male(),
                     {Info(adult_male_face_0), Info(adult_male_face_facial_hair_colour_1_1),
                      Info(adult_male_face_facial_hair_colour_2_2), Info(adult_male_face_facial_hair_colour_2_3)},
                     false);
    }
};
class adult_male_face_facial_hair_colour_3_class
{
public:
    adult_male_face_facial_hair_colour_3_class()
    {
        RegisterFace(adult_male(),
                     {Info(adult_male_face_0), Info(adult_male_face_facial_hair_colour_1_1),
                      Info(adult_male_face_facial_hair_colour_3_2), Info(adult_male_face_facial_hair_colour_3_3)},
                     false);
    }
};
class adult_male_face_facial_hair_colour_4_class
{
public:
    adult_male_face_facial_hair_colour_4_class()
    {
        RegisterFace(adult_male(),
                     {Info(adult_male_face_0), Info(adult_male_face_facial_hair_colour_1_1),
                      Info(adult_male_face_facial_hair_colour_4_2), Info(adult_male_face_facial_hair_colour_4_3)},
                     false);
    }
};
class adult_male_formal_class
{
public:
    adult_male_formal_class()
    {
        Register(adult_male(), "formal",
                 {Info(adult_male_formal_0), Info(adult_male_formal_1), Info(adult_male_formal_2)});
    }
};
class adult_male_sleep_class
{
public:
    adult_male_sleep_class()
    {
        Register(adult_male(), "sleep", {Info(adult_male_sleep_0), Info(adult_male_sleep_1), Info(adult_male_sleep_2)});
    }
};
class adult_male_sport_class
{
public:
    adult_male_sport_class()
    {
        Register(adult_male(), "sport", {Info(adult_male_sport_0), Info(adult_male_sport_1), Info(adult_male_sport_2)});
    }
};
class adult_male_swim_class
{
public:
    adult_male_swim_class()
    {
        Register(adult_male(), "swim", {Info(adult_male_swim_0), Info(adult_male_swim_1), Info(adult_male_swim_2)});
    }
};
class child_female_body_class
{
public:
    child_female_body_class()
    {
        Register(child_female(), "body", {Info(child_female_body_0), Info(child_female_body_1)});
    }
};
class child_female_casual_class
{
public:
    child_female_casual_class()
    {
        Register(child_female(), "casual",
                 {Info(child_female_casual_0), Info(child_female_casual_1), Info(child_female_casual_2)});
    }
};
class child_female_face_class
{
public:
    child_female_face_class()
    {
        RegisterFace(child_female(),
                     {Info(child_female_face_0), Info(child_female_face_1), Info(child_female_face_2),
                      Info(child_female_face_3)},
                     true);
    }
};
class child_female_formal_class
{
public:
    child_female_formal_class()
    {
        Register(child_female(), "formal",
                 {Info(child_female_formal_0), Info(child_female_formal_1), Info(child_female_formal_2)});
    }
};
class child_female_sleep_class
{
public:
    child_female_sleep_class()
    {
        Register(child_female(), "sleep",
                 {Info(child_female_sleep_0), Info(child_female_sleep_1), Info(child_female_sleep_2)});
    }
};
class child_female_sport_class
{
public:
    child_female_sport_class()
    {
        Register(child_female(), "sport",
                 {Info(child_female_sport_0), Info(child_female_sport_1), Info(child_female_sport_2)});
    }
};
class child_female_swim_class
{
public:
    child_female_swim_class()
    {
        Register(child_female(), "swim",
                 {Info(child_female_swim_0), Info(child_female_swim_1), Info(child_female_swim_2)});
    }
};
class child_male_body_class
{
public:
    child_male_body_class() { Register(child_male(), "body", {Info(child_male_body_0), Info(child_male_body_1)}); }
};
class child_male_casual_class
{
public:
    child_male_casual_class()
    {
        Register(child_male(), "casual",
                 {Info(child_male_casual_0), Info(child_male_casual_1), Info(child_male_casual_2)});
    }
};
class child_male_face_class
{
public:
    child_male_face_class()
    {
        RegisterFace(
            child_male(),
            {Info(child_male_face_0), Info(child_male_face_1), Info(child_male_face_2), Info(child_male_face_3)}, true);
    }
};
class child_male_formal_class
{
public:
    child_male_formal_class()
    {
        Register(child_male(), "formal",
                 {Info(child_male_formal_0), Info(child_male_formal_1), Info(child_male_formal_2)});
    }
};
class child_male_sleep_class
{
public:
    child_male_sleep_class()
    {
        Register(child_male(), "sleep", {Info(child_male_sleep_0), Info(child_male_sleep_1), Info(child_male_sleep_2)});
    }
};
class child_male_sport_class
{
public:
    child_male_sport_class()
    {
        Register(child_male(), "sport", {Info(child_male_sport_0), Info(child_male_sport_1), Info(child_male_sport_2)});
    }
};
class child_male_swim_class
{
public:
    child_male_swim_class()
    {
        Register(child_male(), "swim", {Info(child_male_swim_0), Info(child_male_swim_1), Info(child_male_swim_2)});
    }
};
class elder_female_body_class
{
public:
    elder_female_body_class()
    {
        Register(elder_female(), "body", {Info(adult_female_body_0), Info(adult_female_body_1)});
    }
};
class elder_female_casual_class
{
public:
    elder_female_casual_class()
    {
        Register(elder_female(), "casual",
                 {Info(adult_female_casual_0), Info(adult_female_casual_1), Info(adult_female_casual_2)});
    }
};
class elder_female_face_hair_colour_1_class
{
public:
    elder_female_face_hair_colour_1_class()
    {
        RegisterFace(elder_female(),
                     {Info(adult_female_face_0), Info(adult_female_face_hair_colour_1_1),
                      Info(adult_female_face_hair_colour_1_2), Info(adult_female_face_hair_colour_1_3)},
                     true);
    }
};
class elder_female_face_hair_colour_2_class
{
public:
    elder_female_face_hair_colour_2_class()
    {
        RegisterFace(elder_female(),
                     {Info(adult_female_face_0), Info(adult_female_face_hair_colour_1_1),
                      Info(adult_female_face_hair_colour_2_2), Info(adult_female_face_hair_colour_1_3)},
                     false);
    }
};
class elder_female_face_hair_colour_3_class
{
public:
    elder_female_face_hair_colour_3_class()
    {
        RegisterFace(elder_female(),
                     {Info(adult_female_face_0), Info(adult_female_face_hair_colour_1_1),
                      Info(adult_female_face_hair_colour_3_2), Info(adult_female_face_hair_colour_1_3)},
                     false);
    }
};
class elder_female_face_hair_colour_4_class
{
public:
    elder_female_face_hair_colour_4_class()
    {
        RegisterFace(elder_female(),
                     {Info(adult_female_face_0), Info(adult_female_face_hair_colour_1_1),
                      Info(adult_female_face_hair_colour_4_2), Info(adult_female_face_hair_colour_1_3)},
                     false);
    }
};
class elder_female_formal_class
{
public:
    elder_female_formal_class()
    {
        Register(elder_female(), "formal",
                 {Info(adult_female_formal_0), Info(adult_female_formal_1), Info(adult_female_formal_2)});
    }
};
class elder_female_sleep_class
{
public:
    elder_female_sleep_class()
    {
        Register(elder_female(), "sleep",
                 {Info(adult_female_sleep_0), Info(adult_female_sleep_1), Info(adult_female_sleep_2)});
    }
};
class elder_female_sport_class
{
public:
    elder_female_sport_class()
    {
        Register(elder_female(), "sport",
                 {Info(adult_female_sport_0), Info(adult_female_sport_1), Info(adult_female_sport_2)});
    }
};
class elder_female_swim_class
{
public:
    elder_female_swim_class()
    {
        Register(elder_female(), "swim",
                 {Info(adult_female_swim_0), Info(adult_female_swim_1), Info(adult_female_swim_2)});
    }
};
class elder_male_body_class
{
public:
    elder_male_body_class() { Register(elder_male(), "body", {Info(adult_male_body_0), Info(adult_male_body_1)}); }
};
class elder_male_casual_class
{
public:
    elder_male_casual_class()
    {
        Register(elder_male(), "casual",
                 {Info(adult_male_casual_0), Info(adult_male_casual_1), Info(adult_male_casual_2)});
    }
};
class elder_male_face_facial_hair_colour_1_class
{
public:
    elder_male_face_facial_hair_colour_1_class()
    {
        RegisterFace(elder_male(),
                     {Info(adult_male_face_0), Info(adult_male_face_facial_hair_colour_1_1),
                      Info(adult_male_face_facial_hair_colour_1_2), Info(adult_male_face_facial_hair_colour_1_3)},
                     true);
    }
};
class elder_male_face_facial_hair_colour_2_class
{
public:
    elder_male_face_facial_hair_colour_2_class()
    {
        RegisterFace(elder_male(),
                     {Info(adult_male_face_0), Info(adult_male_face_facial_hair_colour_1_1),
                      Info(adult_male_face_facial_hair_colour_2_2), Info(adult_male_face_facial_hair_colour_2_3)},
                     false);
    }
};
class elder_male_face_facial_hair_colour_3_class
{
public:
    elder_male_face_facial_hair_colour_3_class()
    {
        RegisterFace(elder_male(),
                     {Info(adult_male_face_0), Info(adult_male_face_facial_hair_colour_1_1),
                      Info(adult_male_face_facial_hair_colour_3_2), Info(adult_male_face_facial_hair_colour_3_3)},
                     false);
    }
};
class elder_male_face_facial_hair_colour_4_class
{
public:
    elder_male_face_facial_hair_colour_4_class()
    {
        RegisterFace(elder_male(),
                     {Info(adult_male_face_0), Info(adult_male_face_facial_hair_colour_1_1),
                      Info(adult_male_face_facial_hair_colour_4_2), Info(adult_male_face_facial_hair_colour_4_3)},
                     false);
    }
};
class elder_male_formal_class
{
public:
    elder_male_formal_class()
    {
        Register(elder_male(), "formal",
                 {Info(adult_male_formal_0), Info(adult_male_formal_1), Info(adult_male_formal_2)});
    }
};
class elder_male_sleep_class
{
public:
    elder_male_sleep_class()
    {
        Register(elder_male(), "sleep", {Info(adult_male_sleep_0), Info(adult_male_sleep_1), Info(adult_male_sleep_2)});
    }
};
class elder_male_sport_class
{
public:
    elder_male_sport_class()
    {
        Register(elder_male(), "sport", {Info(adult_male_sport_0), Info(adult_male_sport_1), Info(adult_male_sport_2)});
    }
};
class elder_male_swim_class
{
public:
    elder_male_swim_class()
    {
        Register(elder_male(), "swim", {Info(adult_male_swim_0), Info(adult_male_swim_1), Info(adult_male_swim_2)});
    }
};
class teen_female_body_class
{
public:
    teen_female_body_class()
    {
        Register(teen_female(), "body", {Info(adult_female_body_0), Info(adult_female_body_1)});
    }
};
class teen_female_casual_class
{
public:
    teen_female_casual_class()
    {
        Register(teen_female(), "casual",
                 {Info(teen_female_casual_0), Info(teen_female_casual_1), Info(teen_female_casual_2)});
    }
};
class teen_female_face_hair_colour_1_class
{
public:
    teen_female_face_hair_colour_1_class()
    {
        RegisterFace(teen_female(),
                     {Info(adult_female_face_0), Info(adult_female_face_hair_colour_1_1),
                      Info(adult_female_face_hair_colour_1_2), Info(adult_female_face_hair_colour_1_3)},
                     true);
    }
};
class teen_female_face_hair_colour_2_class
{
public:
    teen_female_face_hair_colour_2_class()
    {
        RegisterFace(teen_female(),
                     {Info(adult_female_face_0), Info(adult_female_face_hair_colour_1_1),
                      Info(adult_female_face_hair_colour_2_2), Info(adult_female_face_hair_colour_1_3)},
                     false);
    }
};
class teen_female_face_hair_colour_3_class
{
public:
    teen_female_face_hair_colour_3_class()
    {
        RegisterFace(teen_female(),
                     {Info(adult_female_face_0), Info(adult_female_face_hair_colour_1_1),
                      Info(adult_female_face_hair_colour_3_2), Info(adult_female_face_hair_colour_1_3)},
                     false);
    }
};
class teen_female_face_hair_colour_4_class
{
public:
    teen_female_face_hair_colour_4_class()
    {
        RegisterFace(teen_female(),
                     {Info(adult_female_face_0), Info(adult_female_face_hair_colour_1_1),
                      Info(adult_female_face_hair_colour_4_2), Info(adult_female_face_hair_colour_1_3)},
                     false);
    }
};
class teen_female_formal_class
{
public:
    teen_female_formal_class()
    {
        Register(teen_female(), "formal",
                 {Info(teen_female_formal_0), Info(teen_female_formal_1), Info(teen_female_formal_2)});
    }
};
class teen_female_sleep_class
{
public:
    teen_female_sleep_class()
    {
        Register(teen_female(), "sleep",
                 {Info(teen_female_sleep_0), Info(teen_female_sleep_1), Info(teen_female_sleep_2)});
    }
};
class teen_female_sport_class
{
public:
    teen_female_sport_class()
    {
        Register(teen_female(), "sport",
                 {Info(teen_female_sport_0), Info(teen_female_sport_1), Info(teen_female_sport_2)});
    }
};
class teen_female_swim_class
{
public:
    teen_female_swim_class()
    {
        Register(teen_female(), "swim", {Info(teen_female_swim_0), Info(teen_female_swim_1), Info(teen_female_swim_2)});
    }
};
class teen_male_body_class
{
public:
    teen_male_body_class() { Register(teen_male(), "body", {Info(adult_male_body_0), Info(adult_male_body_1)}); }
};
class teen_male_casual_class
{
public:
    teen_male_casual_class()
    {
        Register(teen_male(), "casual", {Info(teen_male_casual_0), Info(teen_male_casual_1), Info(teen_male_casual_2)});
    }
};
class teen_male_face_facial_hair_colour_1_class
{
public:
    teen_male_face_facial_hair_colour_1_class()
    {
        RegisterFace(teen_male(),
                     {Info(adult_male_face_0), Info(adult_male_face_facial_hair_colour_1_1),
                      Info(adult_male_face_facial_hair_colour_1_2), Info(adult_male_face_facial_hair_colour_1_3)},
                     true);
    }
};
class teen_male_face_facial_hair_colour_2_class
{
public:
    teen_male_face_facial_hair_colour_2_class()
    {
        RegisterFace(teen_male(),
                     {Info(adult_male_face_0), Info(adult_male_face_facial_hair_colour_1_1),
                      Info(adult_male_face_facial_hair_colour_2_2), Info(adult_male_face_facial_hair_colour_2_3)},
                     false);
    }
};
class teen_male_face_facial_hair_colour_3_class
{
public:
    teen_male_face_facial_hair_colour_3_class()
    {
        RegisterFace(teen_male(),
                     {Info(adult_male_face_0), Info(adult_male_face_facial_hair_colour_1_1),
                      Info(adult_male_face_facial_hair_colour_3_2), Info(adult_male_face_facial_hair_colour_3_3)},
                     false);
    }
};
class teen_male_face_facial_hair_colour_4_class
{
public:
    teen_male_face_facial_hair_colour_4_class()
    {
        RegisterFace(teen_male(),
                     {Info(adult_male_face_0), Info(adult_male_face_facial_hair_colour_1_1),
                      Info(adult_male_face_facial_hair_colour_4_2), Info(adult_male_face_facial_hair_colour_4_3)},
                     false);
    }
};
class teen_male_formal_class
{
public:
    teen_male_formal_class()
    {
        Register(teen_male(), "formal", {Info(teen_male_formal_0), Info(teen_male_formal_1), Info(teen_male_formal_2)});
    }
};
class teen_male_sleep_class
{
public:
    teen_male_sleep_class()
    {
        Register(teen_male(), "sleep", {Info(teen_male_sleep_0), Info(teen_male_sleep_1), Info(teen_male_sleep_2)});
    }
};
class teen_male_sport_class
{
public:
    teen_male_sport_class()
    {
        Register(teen_male(), "sport", {Info(teen_male_sport_0), Info(teen_male_sport_1), Info(teen_male_sport_2)});
    }
};
class teen_male_swim_class
{
public:
    teen_male_swim_class()
    {
        Register(teen_male(), "swim", {Info(teen_male_swim_0), Info(teen_male_swim_1), Info(teen_male_swim_2)});
    }
};

// Constructed in the order of their names.
const adult_female_body_class adult_female_body_class_object;
const adult_female_casual_class adult_female_casual_class_object;
const adult_female_face_hair_colour_1_class adult_female_face_hair_colour_1_class_object;
const adult_female_face_hair_colour_2_class adult_female_face_hair_colour_2_class_object;
const adult_female_face_hair_colour_3_class adult_female_face_hair_colour_3_class_object;
const adult_female_face_hair_colour_4_class adult_female_face_hair_colour_4_class_object;
const adult_female_formal_class adult_female_formal_class_object;
const adult_female_sleep_class adult_female_sleep_class_object;
const adult_female_sport_class adult_female_sport_class_object;
const adult_female_swim_class adult_female_swim_class_object;
const adult_male_body_class adult_male_body_class_object;
const adult_male_casual_class adult_male_casual_class_object;
const adult_male_face_facial_hair_colour_1_class adult_male_face_facial_hair_colour_1_class_object;
const adult_male_face_facial_hair_colour_2_class adult_male_face_facial_hair_colour_2_class_object;
const adult_male_face_facial_hair_colour_3_class adult_male_face_facial_hair_colour_3_class_object;
const adult_male_face_facial_hair_colour_4_class adult_male_face_facial_hair_colour_4_class_object;
const adult_male_formal_class adult_male_formal_class_object;
const adult_male_sleep_class adult_male_sleep_class_object;
const adult_male_sport_class adult_male_sport_class_object;
const adult_male_swim_class adult_male_swim_class_object;
const child_female_body_class child_female_body_class_object;
const child_female_casual_class child_female_casual_class_object;
const child_female_face_class child_female_face_class_object;
const child_female_formal_class child_female_formal_class_object;
const child_female_sleep_class child_female_sleep_class_object;
const child_female_sport_class child_female_sport_class_object;
const child_female_swim_class child_female_swim_class_object;
const child_male_body_class child_male_body_class_object;
const child_male_casual_class child_male_casual_class_object;
const child_male_face_class child_male_face_class_object;
const child_male_formal_class child_male_formal_class_object;
const child_male_sleep_class child_male_sleep_class_object;
const child_male_sport_class child_male_sport_class_object;
const child_male_swim_class child_male_swim_class_object;
const elder_female_body_class elder_female_body_class_object;
const elder_female_casual_class elder_female_casual_class_object;
const elder_female_face_hair_colour_1_class elder_female_face_hair_colour_1_class_object;
const elder_female_face_hair_colour_2_class elder_female_face_hair_colour_2_class_object;
const elder_female_face_hair_colour_3_class elder_female_face_hair_colour_3_class_object;
const elder_female_face_hair_colour_4_class elder_female_face_hair_colour_4_class_object;
const elder_female_formal_class elder_female_formal_class_object;
const elder_female_sleep_class elder_female_sleep_class_object;
const elder_female_sport_class elder_female_sport_class_object;
const elder_female_swim_class elder_female_swim_class_object;
const elder_male_body_class elder_male_body_class_object;
const elder_male_casual_class elder_male_casual_class_object;
const elder_male_face_facial_hair_colour_1_class elder_male_face_facial_hair_colour_1_class_object;
const elder_male_face_facial_hair_colour_2_class elder_male_face_facial_hair_colour_2_class_object;
const elder_male_face_facial_hair_colour_3_class elder_male_face_facial_hair_colour_3_class_object;
const elder_male_face_facial_hair_colour_4_class elder_male_face_facial_hair_colour_4_class_object;
const elder_male_formal_class elder_male_formal_class_object;
const elder_male_sleep_class elder_male_sleep_class_object;
const elder_male_sport_class elder_male_sport_class_object;
const elder_male_swim_class elder_male_swim_class_object;
const teen_female_body_class teen_female_body_class_object;
const teen_female_casual_class teen_female_casual_class_object;
const teen_female_face_hair_colour_1_class teen_female_face_hair_colour_1_class_object;
const teen_female_face_hair_colour_2_class teen_female_face_hair_colour_2_class_object;
const teen_female_face_hair_colour_3_class teen_female_face_hair_colour_3_class_object;
const teen_female_face_hair_colour_4_class teen_female_face_hair_colour_4_class_object;
const teen_female_formal_class teen_female_formal_class_object;
const teen_female_sleep_class teen_female_sleep_class_object;
const teen_female_sport_class teen_female_sport_class_object;
const teen_female_swim_class teen_female_swim_class_object;
const teen_male_body_class teen_male_body_class_object;
const teen_male_casual_class teen_male_casual_class_object;
const teen_male_face_facial_hair_colour_1_class teen_male_face_facial_hair_colour_1_class_object;
const teen_male_face_facial_hair_colour_2_class teen_male_face_facial_hair_colour_2_class_object;
const teen_male_face_facial_hair_colour_3_class teen_male_face_facial_hair_colour_3_class_object;
const teen_male_face_facial_hair_colour_4_class teen_male_face_facial_hair_colour_4_class_object;
const teen_male_formal_class teen_male_formal_class_object;
const teen_male_sleep_class teen_male_sleep_class_object;
const teen_male_sport_class teen_male_sport_class_object;
const teen_male_swim_class teen_male_swim_class_object;

} // namespace
// NOLINTEND(readability-identifier-naming)

namespace NpcTextureTablesNS
{
void LinkTables() {}
} // namespace NpcTextureTablesNS
