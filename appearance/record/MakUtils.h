// Look-ups in the tav-making database "CREATEATAV" and the conversions
// between species and age/gender flags. Every look-up answers null, 0 or
// the "none" value when the database, a table or a row is missing.
#pragma once

#include "appearance/record/AppearanceTypes.h"
#include "appearance/record/MakQuickdata.h"

class EQTableSet;
class InventoryItems;

class MakUtils
{
public:
    static constexpr const char* kDatabaseName = "CREATEATAV";
    static constexpr unsigned char kNoDBIndex = 0x7F;

    // The database: the game globals' pointer, else the loaded resource
    // when one is loaded; null when neither.
    static const EQTableSet* GetDatabase();

    static Tav::BodyPartTypeInfoTableQLM6 GetBodyPartTypeInfoTable();
    static Tav::TavPartsQLM6 GetBodyData(int species);
    static Tav::BodyPartGeometryQLM6 GetClothingSetData(int species, int bodyPart, unsigned int index);
    static Tav::CostumesQLM6 GetCostumeData(const char* name);
    static VECTOR<const char*> GetClothingSetNames(int species, const Tav::CostumesQLM6& costume);

    static int GetBodyPartIndex(int bodyPart) { return bodyPart >= 0 && bodyPart < 25 ? bodyPart : 25; }
    static unsigned char GetBodyPartDBIndex(int bodyPart)
    {
        return bodyPart >= 0 && bodyPart < 25 ? static_cast<unsigned char>(bodyPart) : kNoDBIndex;
    }
    static const char* GetBodyPartName(int bodyPart);
    static int GetBodyPartByName(const char* name);
    static unsigned char GetClothingSetIndexByName(int species, int bodyPart, const char* name);
    static unsigned char GetRandomClothingSetIndexByFlag(int species, int bodyPart, int flagBit);
    static unsigned char GetCorrespondingClothingSetIndexByName(int species, int bodyPart, const char* name,
                                                                int flagBit);

    static unsigned int ConvertSpeciesToAgeGenderFlags(int species);
    static int ConvertAgeGenderFlagsToSpecies(unsigned int flags);
    static bool PassesProbabilityTest(int percent);

    static unsigned int GetNoneIconTextureID();
    // The id of a texture name, of its "_GAME" variant for the game (or
    // when the tav maker shows the game's assets).
    static unsigned int GetGameStateTextureID(const char* name, bool game);

    static bool UseArchetype();
    static short GetMAKNeighborID();
    static InventoryItems* GetMAKInventory();
};
