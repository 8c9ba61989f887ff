/*
 * Turns a town's text into the default neighborhood file of a disc by running the game layer and
 * letting it make the households, objects and records itself. WriteDefaultNeighborhood drives the
 * work: it parses the text, starts a DiscGame on the disc folder, has BuildTown fill and save the
 * world into an NghResFile, packs that into one byte image and writes it out. BuildTown depends on
 * its order: lots, rooms, objects, households, partners, careers and rewards, persons in the
 * house, then the save. The world is reached through the game's global singletons, so a DiscGame
 * must be running before BuildTown is called. Failures are passed back as false or null with a
 * message in the error string.
 */
#include "tools/town/TownBuilder.h"

#include "appearance/bodyparts/TavModeledBodyPart.h"
#include "appearance/record/AppearanceTypes.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/console/ENgcEngine.h"
#include "engine/core/ERenderServices.h"
#include "engine/formats/data/ERBinary.h"
#include "engine/formats/data/EROrvikTreeSet.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/ENgcFileSystem.h"
#include "foundation/memory/EGlobalManager.h"
#include "foundation/text/QZStdCString.h"
#include "game/GameStartup.h"
#include "platform/PlatformHost.h"
#include "platform/dvd/DVD.h"
#include "simulation/base/save/NghLayout.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/rewards/PersonLifetimeRewardManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/household/House.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/services/TownServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tools/lot/LotText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace towntext
{

namespace
{

// Widens the text byte by byte, without decoding any encoding, and ends it with a zero. The vector
// is therefore one longer than the text: "ab" gives three units, the last of them 0.
std::vector<unsigned short> Wide(const std::string& text)
{
    std::vector<unsigned short> wide(text.begin(), text.end());
    wide.push_back(0);
    return wide;
}

// Fails only when the file cannot be opened. An empty file succeeds with an empty text, and binary
// mode keeps line ends as they are stored.
bool ReadText(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// A new object of the kind, made as the game makes objects, standing on the
// lot-local tile; null with a message when it cannot be made or placed.
cXObject* PlaceObject(ObjSelector* kind, const LogicalLot& lot, const Object& described, std::string& error)
{
    // The described tile counts from the lot's corner, so the lot's origin is added wherever world
    // coordinates are needed. Messages keep the lot-local numbers, which are the ones the author
    // of the town text can find again.
    const int x = described.x;
    const int y = described.y;
    const int originX = static_cast<int>(lot.GetMinX());
    const int originY = static_cast<int>(lot.GetMinY());
    const int facing = described.facing;
    ObjectModule* registry = ObjectModule::Get();
    // The object is made outside the world first, so that its facing and data are in place before
    // Place decides whether it can stand there.
    cXObject* object = registry->GetXObjectFromID(registry->MakeNewOutOfWorldObject(kind, nullptr));
    if (!object)
    {
        error = "an object of the kind " + kind->mName + " cannot be made";
        return nullptr;
    }
    // An object of several tiles is a chain of parts, and a plain one is handled as a chain of
    // one: without a multi-tile object the loop starts at the object itself and its step yields
    // null after one pass.
    auto* multi = dynamic_cast<cXMTObject*>(object);
    for (cXObject* part = multi ? multi->GetFirstMultiTileObject() : object; part;
         part = multi ? static_cast<cXMTObject*>(part)->GetNextMultiTileObject() : nullptr)
    {
        // Every part gets the same facing and the same shared data, not only the first one.
        part->SetData(kFieldDirection, static_cast<short>(facing));
        for (const auto& [field, value] : described.data)
            part->SetData(field, static_cast<short>(value));
    }
    // Pieces are numbered from 0 in the chain's order. This second pass runs after the shared
    // data, so a value given for a single piece wins over the shared value of the same field. A
    // piece number beyond the chain's end matches nothing and is ignored.
    int piece = 0;
    for (cXObject* part = multi ? multi->GetFirstMultiTileObject() : object; part;
         part = multi ? static_cast<cXMTObject*>(part)->GetNextMultiTileObject() : nullptr, ++piece)
        for (const Object::PieceData& data : described.pieceData)
            if (data.piece == piece)
                part->SetData(data.field, static_cast<short>(data.value));
    // Positions count 16 units to a tile, and the added 8 puts the object at the tile's centre.
    // With a lot origin of 10 and a described x of 3 this gives (10 + 3) * 16 + 8 = 216.
    if (!object->Place(FTilePt{(originX + x) * 16 + 8, (originY + y) * 16 + 8}, 1, nullptr, -1))
    {
        error = "the " + kind->mName + " cannot stand on tile " + std::to_string(x) + " " + std::to_string(y) +
                " facing " + std::to_string(facing);
        return nullptr;
    }
    // A door stands in a wall: each of its pieces needs the wall edge it
    // takes over.
    if (multi && object->IsPortal())
        for (cXMTObject* part = multi->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        {
            const unsigned int segment = part->GetRequiredSegment();
            // Pieces of style 0 need no wall and are passed over. For the others a required
            // segment of 0 is refused just like an edge that is missing from the grid. The test
            // comes after Place because it reads the tile each piece ended up on.
            if (part->GetStyle() != 0 && (segment == 0 || !GetWorldGrid().GetWall(part->GetCTilePt()).HasWall(segment)))
            {
                error = "the " + kind->mName + " on tile " + std::to_string(x) + " " + std::to_string(y) + " facing " +
                        std::to_string(facing) + " has no wall edge " + std::to_string(segment) + " on world tile " +
                        std::to_string(part->GetCTilePt().GetX()) + " " + std::to_string(part->GetCTilePt().GetY());
                return nullptr;
            }
        }
    return object;
}

// The tiles of a lot's text, which must cover the level's rectangle of it.
std::shared_ptr<TileDataSet> ReadLot(const std::string& folder, const House& lot, const LogicalLot& place,
                                     const char* what, std::string& error)
{
    // The rectangle's maximum is exclusive: a lot from 10 to 74 is 64 tiles wide.
    const int width = static_cast<int>(place.GetMaxX() - place.GetMinX());
    const int height = static_cast<int>(place.GetMaxY() - place.GetMinY());
    const int originX = static_cast<int>(place.GetMinX());
    const int originY = static_cast<int>(place.GetMinY());
    std::string lotText;
    // The lot file's name is taken relative to the given folder, which WriteDefaultNeighborhood
    // sets to the folder of the town text.
    const std::filesystem::path lotPath = std::filesystem::path(folder) / lot.lotFile;
    if (!ReadText(lotPath, lotText))
    {
        error = lotPath.string() + " cannot be read";
        return nullptr;
    }
    std::string lotError;
    std::shared_ptr<TileDataSet> tiles = lottext::Build(lotText, lotError);
    if (!tiles)
    {
        error = lotPath.string() + ": " + lotError;
        return nullptr;
    }
    // Size and origin must both match exactly. A lot text of the right size made for another place
    // in the level is refused, because its tiles carry their own origin.
    if (tiles->GetXSize() != width || tiles->GetYSize() != height || tiles->GetOriginX() != originX ||
        tiles->GetOriginY() != originY)
    {
        error = lotPath.string() + ": the level's lot of " + what + " " + std::to_string(lot.number) + " is " +
                std::to_string(width) + " x " + std::to_string(height) + " tiles at " + std::to_string(originX) + " " +
                std::to_string(originY);
        return nullptr;
    }
    return tiles;
}

// Widens byte by byte as Wide does, but leaves out the closing zero, since the string carries its
// own length.
std::u16string Wide16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Maps the town text's life stage to the age flag that appearance records and LifeSpan are asked
// with. A value outside the enumeration falls through the switch and counts as an adult.
unsigned int AgeFlagOf(Stage stage)
{
    switch (stage)
    {
    case Stage::kChild:
        return Character::kChild;
    case Stage::kTeen:
        return Character::kTeen;
    case Stage::kYoungAdult:
        return Character::kYoungAdult;
    case Stage::kAdult:
        return Character::kAdult;
    case Stage::kElder:
        return Character::kElder;
    }
    return Character::kAdult;
}

// The given look on an appearance record: colours checked against the
// species' tables, so a look the game could not draw is refused here and
// not found wrong on screen.
bool GiveLook(MakTavDescription& record, const Person& person, std::string& error)
{
    const Look& look = person.look;
    const Tav::TavPartsQLM6 row = record.GetSpeciesPartsRow();
    // A species without a valid parts row counts as having no skins, so even skin colour 0 fails
    // the test below instead of indexing an empty table.
    const int skins = row.IsValid() ? static_cast<int>(row.skins().size()) : 0;
    if (look.skinColor >= skins || look.skinTone > 5 || look.hairColor > MakTavDescription::kElderHairColor ||
        look.eyeColor > 7)
    {
        error = "the tav " + person.kind + "'s look (skin " + std::to_string(look.skinColor) + " tone " +
                std::to_string(look.skinTone) + " hair " + std::to_string(look.hairColor) + " eyes " +
                std::to_string(look.eyeColor) + ") is out of range: " + std::to_string(skins) +
                " skin colours, tones 0 to 5, hair 0 to 7, eyes 0 to 7";
        return false;
    }
    // The four colours are set only after all of them passed, so a refused colour leaves the
    // record as it was.
    record.SkinColor() = static_cast<unsigned char>(look.skinColor);
    record.SkinTone() = static_cast<unsigned char>(look.skinTone);
    record.SetHairColor(static_cast<unsigned char>(look.hairColor));
    record.SetEyesColor(static_cast<unsigned char>(look.eyeColor));
    const int species = record.GetSpecies();
    // Both ends of a region's range are allowed, and the range depends on the species. Morphs are
    // set one after another, so a refusal here leaves the earlier ones set; the caller gives up
    // the whole build in that case.
    for (const auto& [region, value] : look.morphs)
    {
        const float lowest = MorphTargetParam::GetMorphValStart(species, region);
        const float highest = MorphTargetParam::GetMorphValEnd(species, region);
        if (value < lowest || value > highest)
        {
            error = "the tav " + person.kind + "'s morph of region " + std::to_string(region) + " is " +
                    std::to_string(value) + ", outside " + std::to_string(lowest) + " to " + std::to_string(highest);
            return false;
        }
        record.SetMorphTargetValue(region, value);
    }
    return true;
}

// The hair style the town names, in every dress set (a hair is the same in
// each); the colour the look gave must be one the style has, or the first
// validation would take it away.
bool GiveHair(MakTavDescription& record, const Person& person, std::string& error)
{
    // With no style named, the hair stays as the steps before left it: cleared to defaults,
    // randomized or taken from the parents.
    if (person.hairStyle.empty())
        return true;
    auto* hair = dynamic_cast<TavModeledBodyPart*>(record.GetBodyPart(Character::kHair));
    // A record without a modeled hair part gets an empty list. The search then stops at once and
    // the error reports 0 styles, so the hair pointer is not used below when it is null.
    const VECTOR<Tav::BodyPartGeometryQLM6> styles =
        hair ? record.GetBodyPartData(hair) : VECTOR<Tav::BodyPartGeometryQLM6>();
    // The search ignores case and takes the first match. It stops at 256 because the index is
    // stored in an unsigned char: style 256 would wrap around to 0 and silently choose another
    // hair.
    unsigned int style = 0;
    while (style < styles.size() && style < 256 &&
           QZ::StdC::Stricmp(styles[style].name() ? styles[style].name() : "", person.hairStyle.c_str()) != 0)
        ++style;
    if (style >= styles.size() || style >= 256)
    {
        error = "the tav " + person.kind + "'s species has no hair style " + person.hairStyle + " (it has " +
                std::to_string(styles.size()) + ")";
        return false;
    }
    record.SetCurrentDressSet(Tav::kCasual);
    hair->SetClothingSetIndex(static_cast<unsigned char>(style));
    // The texture index is the hair's colour within its style, and each style has its own number
    // of them. With 6 textures the indices 0 to 5 pass and 6 is refused.
    const unsigned int colours = styles[style].textureNames().size();
    if (hair->GetTextureIndex() >= colours)
    {
        error = "the tav " + person.kind + "'s hair colour " + std::to_string(hair->GetTextureIndex()) +
                " is not one of the " + std::to_string(colours) + " of hair style " + person.hairStyle;
        return false;
    }
    record.SaveCurrentDressSet();
    return true;
}

// The clothes of each dress set the town names, by texture name; the tav
// is in its everyday wear afterwards.
bool GiveClothes(MakTavDescription& record, const Person& person, std::string& error)
{
    for (const Clothes& clothes : person.clothes)
    {
        // The set's parts are loaded afresh, also when it is the set worn.
        record.SetCurrentDressSet(clothes.dressSet == 0 ? 1 : 0);
        // Set 0 is reached by way of set 1, and each other set by way of set 0, so the switch is
        // always a real change of set.
        record.SetCurrentDressSet(static_cast<unsigned int>(clothes.dressSet));
        // The table points at the names within the clothes entry and does not copy them, so it
        // must not outlive this pass of the loop.
        const std::pair<int, const std::string*> worn[] = {{Character::kTorso, &clothes.torso},
                                                           {Character::kLowerBody, &clothes.lowerBody},
                                                           {Character::kShoes, &clothes.shoes}};
        for (const auto& [bodyPart, name] : worn)
        {
            // The part is fetched again for each set and name, since the switch above loads the
            // set's parts afresh. A missing part and an unknown texture name end in the same
            // refusal.
            auto* part = dynamic_cast<TavModeledBodyPart*>(record.GetBodyPart(bodyPart));
            if (!part || !record.SetBodyPartIndicesFromTexture(part, record.GetBodyPartData(part), name->c_str()))
            {
                error = "the tav " + person.kind + " cannot wear " + *name + " in dress set " +
                        std::to_string(clothes.dressSet) + ": its species' " + record.GetBodyPartName(bodyPart) +
                        " has no texture of that name";
                return false;
            }
        }
        // The set is saved before the next pass switches away from it, so each set keeps the
        // clothes it was given.
        record.SaveCurrentDressSet();
    }
    record.SetCurrentDressSet(Tav::kCasual);
    return true;
}

// The torso (a female's) or lower body (under a torso that is not one
// piece) a load takes for naked in a dress set.
std::vector<int> NakedParts(MakTavDescription& record)
{
    // Looks only at the dress set that is current, so callers select the set first. The record
    // must have both a torso and a lower body there.
    std::vector<int> naked;
    const int species = record.GetSpecies();
    TavBodyPart* torso = record.GetBodyPart(Character::kTorso);
    TavBodyPart* lower = record.GetBodyPart(Character::kLowerBody);
    if (record.GetGender() == Character::kFemale &&
        torso->GetClothingSetIndex() == torso->GetNudeClothingSetIndex(species))
        naked.push_back(Character::kTorso);
    // A one-piece torso covers the legs, so the lower body beneath it may have the nude index
    // without counting as naked.
    if ((torso->GetClothingFlags() & Tav::kOnePiece) == 0 &&
        lower->GetClothingSetIndex() == lower->GetNudeClothingSetIndex(species))
        naked.push_back(Character::kLowerBody);
    return naked;
}

// Gives the lowest dress set with a naked part, or -1 when there is none. It has to make each set
// current to look at it, so it puts back the set that was worn before returning.
int FirstNakedSet(MakTavDescription& record)
{
    const unsigned int worn = record.GetCurrentDressSet();
    int found = -1;
    for (unsigned int d = 0; d < Tav::kNumDressSets && found < 0; ++d)
    {
        record.SetCurrentDressSet(d);
        if (!NakedParts(record).empty())
            found = static_cast<int>(d);
    }
    record.SetCurrentDressSet(worn);
    return found;
}

// Replaces the naked parts of each dress set with the first clothes of the species meant for that
// set. Choosing the first row rather than a random one keeps the result the same on each build.
// The set worn on entry is worn again at the end.
void DressNakedSets(MakTavDescription& record)
{
    const unsigned int worn = record.GetCurrentDressSet();
    for (unsigned int d = 0; d < Tav::kNumDressSets; ++d)
    {
        record.SetCurrentDressSet(d);
        // The list of naked parts is taken once, before any of them changes. If the new torso
        // turns out to be one piece, a lower body already on the list is still dressed.
        for (int bodyPart : NakedParts(record))
        {
            TavBodyPart* part = record.GetBodyPart(bodyPart);
            const VECTOR<Tav::BodyPartGeometryQLM6> rows =
                record.GetBodyPartData(dynamic_cast<TavModeledBodyPart*>(part));
            const unsigned char nude = part->GetNudeClothingSetIndex(record.GetSpecies());
            int chosen = -1;
            // A row's flags hold one bit for each dress set: set 2 is tested with 1 << 2 = 4. The
            // nude row is skipped even if it has the bit, and the limit of 256 keeps the index
            // within the unsigned char it is stored in. When no row fits, the part stays naked and
            // FirstNakedSet reports it later.
            for (unsigned int i = 0; i < rows.size() && i < 256 && chosen < 0; ++i)
                if (i != nude && (rows[i].flags() & (1u << d)) != 0)
                    chosen = static_cast<int>(i);
            if (chosen >= 0)
            {
                part->SetClothingSetIndex(static_cast<unsigned char>(chosen));
                // The old texture index belonged to the old clothes and may not exist for the new
                // ones, so the first texture is taken.
                part->TextureIndex() = 0;
            }
        }
        record.SaveCurrentDressSet();
    }
    record.SetCurrentDressSet(worn);
}

// A user-made member of a household, made as a new game makes its tavs: a
// record of a user-made kind, its appearance record given, copied or made
// from its parents', and the record's person data taken from it.
Neighbor* MakeTav(Neighborhood& neighborhood, const Person& person, const std::map<std::string, Neighbor*>& tavs,
                  std::string& error)
{
    Neighbor* record = nullptr;
    // A result of 0 means success. The record is tested as well, because everything below works
    // through it.
    if (neighborhood.AddNewCharacter(&record, false) != 0 || !record)
    {
        error = "the tav " + person.kind + " cannot be made";
        return nullptr;
    }
    auto* look = dynamic_cast<MakTavDescription*>(GetSelectorTavDescription(record->GetSelector()));
    if (!look)
    {
        error = "the tav " + person.kind + " has no appearance record";
        return nullptr;
    }
    // The record enters its life stage before it gets its look: a change
    // of stage afterwards would dress a tav outside a player's household
    // in a non-player's new clothes over the given ones.
    record->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(LifeSpan::GetSingleton().GetStartingAge(
                                                            static_cast<int>(AgeFlagOf(person.stage)))));
    // The age flag and the gender flag are combined into one value, which both ways of making the
    // look take.
    const unsigned int flags =
        AgeFlagOf(person.stage) | (person.female ? ITavDescription::kGenderFemale : ITavDescription::kGenderMale);
    // The father's name alone decides between the two ways. Once it is given, the mother must be
    // given too, because an empty name is not found among the tavs and is refused below.
    if (!person.father.empty())
    {
        const ITavDescription* parents[2] = {};
        const std::string* names[2] = {&person.father, &person.mother};
        for (int i = 0; i < 2; ++i)
        {
            // Only tavs already made are in the map, so the town text must list both parents
            // before their child. They may belong to an earlier household.
            const auto at = tavs.find(*names[i]);
            parents[i] = at == tavs.end() ? nullptr : GetSelectorTavDescription(at->second->GetSelector());
            if (!parents[i])
            {
                error = "the child " + person.kind + "'s parent " + *names[i] + " is not a tav of the town";
                return nullptr;
            }
        }
        // The child's record is given copies of the parents' descriptions, so it does not share
        // the ones their selectors hold.
        record->SetFatherDescription(CopyTavDescription(parents[0]));
        record->SetMotherDescription(CopyTavDescription(parents[1]));
        look->CreateFromParents(parents[0], parents[1], flags);
    }
    else
    {
        // The record is cleared to the wanted age and gender before a look is laid over it,
        // because GiveLook sets only the colours and the morphs the town names.
        look->ClearTav(flags, false, true);
        if (person.hasLook)
        {
            // The hair, face and clothes the look does not say are the
            // species' defaults, the same on every build.
            if (!GiveLook(*look, person, error))
                return nullptr;
        }
        else
            look->Randomize(true);
    }
    // A load dresses a tav left naked in any dress set anew, at random:
    // the sets the town leaves unsaid get the species' first clothes of
    // the set, and given clothes a load would change are refused.
    if (!GiveHair(*look, person, error))
        return nullptr;
    DressNakedSets(*look);
    if (!GiveClothes(*look, person, error))
        return nullptr;
    // Checked once more at the end, because a named garment may itself be the nude one and
    // DressNakedSets leaves a part naked when the species has no clothes for the set.
    const int naked = FirstNakedSet(*look);
    if (naked >= 0)
    {
        error = "the tav " + person.kind + "'s clothes leave dress set " + std::to_string(naked) +
                " without a torso or a lower body";
        return nullptr;
    }
    // The names go on the look first. The selector then takes them from the look, and the record's
    // copy of the look's data comes after both.
    SetTavFirstName(*look, Wide16(person.firstName));
    SetTavLastName(*look, Wide16(person.lastName));
    record->GetSelector()->SetUserName(TavFirstName(*look));
    record->GetSelector()->SetUserLastName(TavLastName(*look));
    record->CopyDataFromTavDescription(look);
    // The record was made before its look had a gender: it takes the
    // look's, with the preference that goes with it, as a load would make
    // them agree.
    const bool female = person.female;
    // These fields are set after the copy above, so the copy cannot overwrite them. A female gets
    // gender 1, prefers males 1 and prefers females 0; a male gets 0, 0 and 1.
    record->SetNeighborPersonData(Neighbor::kGender, female ? 1 : 0);
    record->SetNeighborPersonData(Neighbor::kPrefersMales, female ? 1 : 0);
    record->SetNeighborPersonData(Neighbor::kPrefersFemales, female ? 0 : 1);
    return record;
}

} // namespace

// Builds the described town in the running game and saves it into the file. It stops at the first
// problem, with the world left half built, so a caller has to drop the game and the file after a
// failure. The folder is where the lot texts are looked up.
bool BuildTown(const Town& town, const std::string& folder, NghResFile& file, std::string& error)
{
    // The save area has room for one house's contents: a second house would
    // be written over the first.
    if (town.houses.size() != 1)
    {
        error = "the town describes " + std::to_string(town.houses.size()) + " houses; the save has room for " +
                std::to_string(file.GetLayout()->GetNumHouses());
        return false;
    }
    const House& house = town.houses[0];
    std::string reason;
    // Starting the game on the house comes before everything else: the level layout, the
    // neighborhood and the object catalog are all asked for only after it.
    if (!GameStartup::StartGame(house.number, &reason))
    {
        error = reason;
        return false;
    }
    // The lot texts must fill the level's lots of the house and of the
    // community lots exactly.
    LotsLayout* layout = GameStartup::GetLevelLayout();
    LogicalLot* lot = layout->GetLogicalLotFromID(house.number);
    const int originX = static_cast<int>(lot->GetMinX());
    const int originY = static_cast<int>(lot->GetMinY());
    std::shared_ptr<TileDataSet> tiles = ReadLot(folder, house, *lot, "house", error);
    if (!tiles)
        return false;
    // Ties a described community lot to the level's lot and the tiles read for it. The description
    // is only pointed at, so the town must outlive the list.
    struct Community
    {
        const House* described;
        LogicalLot* lot;
        std::shared_ptr<TileDataSet> tiles;
    };
    std::vector<Community> communities;
    for (const House& described : town.communityLots)
    {
        // A community lot with the house's own number is treated as unknown, since it would put
        // its tiles over the house's. All lot texts are read and checked here, before the first
        // one is put into the level.
        LogicalLot* at = described.number != house.number ? layout->GetLogicalLotFromID(described.number) : nullptr;
        if (!at)
        {
            error = "the level has no community lot " + std::to_string(described.number);
            return false;
        }
        communities.push_back({&described, at, ReadLot(folder, described, *at, "community lot", error)});
        if (!communities.back().tiles)
            return false;
    }
    Neighborhood* neighborhood = GetNeighborhood();
    ObjectFolder* catalog = GetObjectFolder();
    if (!neighborhood || !catalog || !ObjectModule::Get())
    {
        error = "the game layer did not start";
        return false;
    }
    // A town without a name keeps the one the neighborhood already has.
    if (!town.name.empty())
        neighborhood->GetName().copy(Wide(town.name).data());

    // The lot's tiles, the level's other lots one empty story each, then
    // the rooms of them all, as a load finds them.
    lot->SetTileDataSet(tiles);
    for (const Community& community : communities)
        community.lot->SetTileDataSet(community.tiles);
    // A lot of the level the town leaves undescribed is bare ground, as a
    // house's load makes a lot its file does not hold; the house's world
    // record holds every lot.
    for (int i = 0; i < layout->GetNumLogicalLots(); ++i)
        layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i))->InitTileDataSet(1);
    // Rooms are computed once, after every lot has its tiles and before any object is placed.
    GetHouseWorld().ComputeRoomsOnAllLogicalLot();
    GetHouse()->SetName(house.name.c_str());

    // Objects follow the tiles, because PlaceObject looks for walls under the pieces of a door.
    // They are placed in the order of the text, so an object that needs another one beneath or
    // beside it must be listed after it.
    for (const Object& object : house.objects)
    {
        ObjSelector* kind = catalog->GetSelectorByName(object.kind.c_str());
        if (!kind)
        {
            error = "the object database has no kind " + object.kind;
            return false;
        }
        if (!PlaceObject(kind, *lot, object, error))
            return false;
    }
    // The same steps for the community lots, with each object's tile counted from the corner of
    // its own lot.
    for (const Community& community : communities)
        for (const Object& object : community.described->objects)
        {
            ObjSelector* kind = catalog->GetSelectorByName(object.kind.c_str());
            if (!kind)
            {
                error = "the object database has no kind " + object.kind;
                return false;
            }
            if (!PlaceObject(kind, *community.lot, object, error))
                return false;
        }
    // Runs once, when the objects of all lots stand, and before any person enters the house.
    GameStartup::SettleObjectsOnLots();

    // The town text's user-made tavs by their names; a name that is no tav's
    // is an object database kind.
    std::map<std::string, Neighbor*> tavs;
    // A user-made tav hides an object database kind of the same name, because the map is searched
    // first. The result is null when the name is neither, which callers have to check.
    auto recordOf = [&](const std::string& name) -> Neighbor* {
        const auto at = tavs.find(name);
        if (at != tavs.end())
            return at->second;
        ObjSelector* kind = catalog->GetSelectorByName(name.c_str());
        return kind ? GUIDToNeighbor(static_cast<int>(kind->GetGUID())) : nullptr;
    };
    for (const Family& described : town.families)
    {
        ::Family* family = neighborhood->BaseMakeNewFamily(described.playable, described.number);
        if (!family)
        {
            error = "household " + std::to_string(described.number) + " cannot be made";
            return false;
        }
        // Wide already counts the closing zero, and the buffer gets one unit more: "Doe" makes 4
        // units of name and 5 of storage. The text object works on that storage, so the storage
        // has to live as long as it does.
        std::vector<unsigned short> name = Wide(described.name);
        std::vector<unsigned short> storage(name.size() + 1);
        StringBuffer2 text(storage.data(), static_cast<unsigned>(storage.size()));
        text.copy(name.data());
        family->SetName(&text);
        family->SetHouseNumber(described.house);
        for (const Person& person : described.persons)
        {
            if (person.userMade)
            {
                Neighbor* record = MakeTav(*neighborhood, person, tavs, error);
                if (!record)
                    return false;
                // Entered as soon as the record exists, so that a later person can name this tav
                // as a parent. A second tav of the same name would take over the entry.
                tavs[person.kind] = record;
                if (neighborhood->AddToFamily(record, family) != 0)
                {
                    error = "the tav " + person.kind + " cannot join household " + std::to_string(described.number);
                    return false;
                }
                // An age outside the stage would be drawn anew by the
                // first load.
                const int ageFlag = static_cast<int>(AgeFlagOf(person.stage));
                const LifeSpan& span = LifeSpan::GetSingleton();
                const int start = span.GetStartingAge(ageFlag);
                // The end of a stage is exclusive. An elder has no next stage, so the end is one
                // past the maximum age: with a maximum of 90 it is 91, which lets 90 pass, refuses
                // 91 and makes the message name 90 as the last day.
                const int end = person.stage == Stage::kElder ? span.GetMaximumAge() + 1 : span.GetEndingAge(ageFlag);
                // A negative age means the town gave none, and the tav then keeps its stage's
                // starting age from MakeTav.
                if (person.age >= 0 && (person.age < start || person.age >= end))
                {
                    error = "the tav " + person.kind + "'s age " + std::to_string(person.age) +
                            " is outside its life stage's days " + std::to_string(start) + " to " +
                            std::to_string(end - 1);
                    return false;
                }
                if (person.age >= 0)
                    record->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(person.age));
                // A user-made tav gets the version whether or not an age was given. A person of a
                // database kind gets it below only along with an age.
                record->SetPersonDataVersion(Neighborhood::kSavedPersonDataVersion);
                continue;
            }
            // A person who is not user-made must be a kind of the object database, and one that is
            // a person: the name of a piece of furniture is refused here.
            ObjSelector* kind = catalog->GetSelectorByName(person.kind.c_str());
            if (!kind || !kind->GetIsPerson())
            {
                error = "the object database has no person kind " + person.kind;
                return false;
            }
            Neighbor* record = neighborhood->AddNewNeighbor(kind);
            if (!record || neighborhood->AddToFamily(record, family) != 0)
            {
                error = "the person " + person.kind + " cannot join household " + std::to_string(described.number);
                return false;
            }
            // A given age is kept with the record's person data, which the
            // save holds once it has a version.
            if (person.age >= 0)
            {
                record->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(person.age));
                record->SetPersonDataVersion(Neighborhood::kSavedPersonDataVersion);
            }
        }
    }
    // Runs after all households are made, so partners may live in different ones and be named in
    // either order.
    for (const auto& [first, second] : town.partners)
    {
        Neighbor* records[2] = {recordOf(first), recordOf(second)};
        if (!records[0] || !records[1])
        {
            error = "the partners " + first + " and " + second + " are not both persons of the town";
            return false;
        }
        // A town made outside a game has no relationships yet: its first
        // load makes the couple spouses, which a stranger's relationship
        // made here would keep it from.
        TownRelationships* installed = SetTownRelationships(nullptr);
        records[0]->SetPartner(records[1]);
        SetTownRelationships(installed);
    }
    // Careers are joined as the game joins them, so the records and the
    // worker lists hold what a join leaves.
    for (const Career& career : town.careers)
    {
        Neighbor* record = recordOf(career.kind);
        // A record gets its managers with its person, which may come later.
        if (record)
            record->InitializeManagers();
        Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(record);
        if (!careers || !careers->JoinCareer(career.career, career.level, career.partTime))
        {
            // The message carries the number of careers, or says that the database is absent, so
            // that a wrong career number can be told from a disc without career data.
            const Simulation::Careers::CareerDataManager* data = GetCareerDataManager();
            error = "the person " + career.kind + " cannot join career " + std::to_string(career.career) +
                    " at level " + std::to_string(career.level) + " (" +
                    (data ? std::to_string(data->GetNumCareers()) + " careers in " +
                                Simulation::Careers::CareerDataManager::kDatabaseName
                          : std::string("no careers database")) +
                    ")";
            return false;
        }
    }
    // Lifetime rewards are owned as a purchase leaves them, without the cost.
    for (const LifetimeRewardGrant& grant : town.rewards)
    {
        Neighbor* record = recordOf(grant.kind);
        if (record)
            record->InitializeManagers();
        Simulation::PersonLifetimeRewardManager* rewards = Simulation::GetPersonLifetimeRewardManager(record);
        // A name that is no reward gives a negative number, which is tested before the value is
        // narrowed to unsigned short. When both the name and the person are wrong, the message
        // speaks of the name.
        const int reward = Simulation::LifetimeReward::FromName(grant.reward);
        if (!rewards || reward < 0)
        {
            error = "the person " + grant.kind + " cannot own the lifetime reward " + grant.reward +
                    (reward < 0 ? " (no reward has that name)" : " (no such person in the town)");
            return false;
        }
        rewards->AddLifetimeReward(static_cast<unsigned short>(reward));
    }
    // The household of the house moves in: its persons stand where the town
    // puts them.
    for (const Family& described : town.families)
    {
        // Only households that live in the house are looked at, and of those only the persons with
        // a place. The others exist in the town's records without a body in the house.
        if (described.house != house.number)
            continue;
        for (const Person& person : described.persons)
        {
            if (!person.placed)
                continue;
            Neighbor* record = recordOf(person.kind);
            // The record becomes a live object first, and its saved data is loaded into it before
            // it is put on a tile.
            cXObject* live = record ? ObjectModule::Get()->CreateNeighbor(record) : nullptr;
            if (live)
                neighborhood->LoadPersistentData(live);
            if (!live)
            {
                error = "the person " + person.kind + " cannot enter the house";
                return false;
            }
            // The person's tile counts from the corner of the house's lot, with the same 16 units
            // to a tile as for objects. Place is then asked for the location just set.
            live->SetLocation(FTilePt{(originX + person.x) * 16 + 8, (originY + person.y) * 16 + 8});
            if (!live->Place(live->GetLocation(), 1, nullptr, -1))
            {
                error = "the person " + person.kind + " cannot stand on tile " + std::to_string(person.x) + " " +
                        std::to_string(person.y);
                return false;
            }
        }
    }

    // The file has to point at the house before SaveHouse writes the house's resources into it.
    file.SetCurrentHouse(static_cast<unsigned>(house.number));
    // The save flags the data sets the house's objects draw from for the
    // town's current lot: without it they would be flagged only by the first
    // load, and the town record would change under the player's feet.
    neighborhood->SetCurrentHouse(house.number);
    const int result = neighborhood->SaveHouse(&file);
    if (result != 0)
    {
        error = "the house and the town cannot be saved (" + std::to_string(result) + ")";
        return false;
    }
    return true;
}

// Lays the saved resources out as one image of the default file: a host section, a shared section,
// the thumbnails and one section for each house. Resource types are sorted into sections by their
// place in the file's index tables, so a type left out here would be missing from the disc.
bool PackDefaultNgh(NghResFile& file, std::vector<unsigned char>& out, std::string& error)
{
    const NghLayout& layout = s_nghLayout17;
    // The image starts as zeros in its full size, so space that a section does not fill is 0 and
    // the result depends only on the resources.
    out.assign(layout.GetTotalSize(), 0);
    const unsigned int version = layout.GetVersion();
    // Adds all resources of one type to a section. Indices start at 1 and run up to and including
    // the count. For the types of a house the current house decides what is found, so callers
    // select the house first.
    auto append = [&file](NghSectionBuilder& builder, std::uint32_t type) {
        for (short i = 1; i <= file.Count(static_cast<int>(type)); ++i)
        {
            Memory::HandleNode* handle = file.GetByIndex(static_cast<int>(type), i, nullptr);
            if (!handle)
                continue;
            short id = -1;
            file.GetID(handle, &id);
            builder.Add(type, static_cast<std::uint16_t>(id), handle->data, static_cast<std::uint32_t>(handle->size));
        }
    };
    // Default files keep their headers least significant byte first.
    auto pack = [&](NghSectionBuilder& builder, std::uint32_t kind, unsigned offset, unsigned capacity) {
        // The section is first built whole, header and contents, in a buffer of its own. Only the
        // packing step writes into the image, at the section's offset and within its capacity.
        std::vector<unsigned char> unpacked(NghResFileSectionHeader::kSize + builder.UnpackedSize());
        builder.Build(kind, version, unpacked.data(), false);
        // A result of 0 means the packed section did not fit. The message gives the size before
        // packing, so that number can be larger than the capacity even for sections that do fit.
        if (NghPackSection(unpacked.data(), out.data() + offset, capacity, false, 0) == 0)
        {
            error = "section " + std::to_string(kind) + " of " + std::to_string(unpacked.size()) +
                    " bytes does not fit in " + std::to_string(capacity);
            return false;
        }
        return true;
    };
    // The loops below move the file's current house, so it is remembered here and put back at the
    // end, on failure as well.
    const unsigned int current = file.GetCurrentHouse();
    NghSectionBuilder host;
    append(host, NghResFile::s_nghIndex[2]);
    // Houses are numbered from 1, so the last one is included. The first two resource types of
    // each house go into the host section and not into the house's own.
    for (unsigned int n = 1; n <= layout.GetNumHouses(); ++n)
    {
        file.SetCurrentHouse(n);
        append(host, NghResFile::s_houseIndex[0]);
        append(host, NghResFile::s_houseIndex[1]);
    }
    NghSectionBuilder both;
    append(both, NghResFile::s_nghIndex[0]);
    append(both, NghResFile::s_nghIndex[1]);
    append(both, NghResFile::s_nghIndex[3]);
    append(both, NghResFile::s_userIndex[0]);
    // The first failure stops the chain, and the loops below test the same flag, so the message of
    // the section that failed is not overwritten.
    bool ok = pack(host, NghResFileSectionHeader::kKindHost, layout.GetSectionOffset(NghLayout::kHost),
                   layout.GetSectionTotalSize(NghLayout::kHost)) &&
              pack(both, NghResFileSectionHeader::kKindBoth, layout.GetSectionOffset(NghLayout::kBoth),
                   layout.GetSectionTotalSize(NghLayout::kBoth));
    // Each thumbnail slot gets a section without resources but with a header, rather than being
    // left as plain zeros.
    for (unsigned int i = 0; ok && i < layout.GetNumThumbnails(); ++i)
    {
        NghSectionBuilder none;
        const unsigned int size = layout.GetSubSectionSize(NghLayout::kThumbs);
        ok = pack(none, NghResFileSectionHeader::kKindThumbnail, layout.GetSectionOffset(NghLayout::kThumbs) + i * size,
                  size);
    }
    for (unsigned int n = 1; ok && n <= layout.GetNumHouses(); ++n)
    {
        file.SetCurrentHouse(n);
        NghSectionBuilder contents;
        // Types 0 and 1 went into the host section, so only 2 to 5 belong here. A house that holds
        // nothing still gets a section with a header.
        for (int i = 2; i < 6; ++i)
            append(contents, NghResFile::s_houseIndex[i]);
        const unsigned int size = layout.GetSubSectionSize(NghLayout::kHouses);
        // Houses count from 1 but their slots from 0: house 3 starts two slot sizes after the
        // first.
        ok = pack(contents, NghResFileSectionHeader::kKindHouse,
                  layout.GetSectionOffset(NghLayout::kHouses) + (n - 1) * size, size);
    }
    file.SetCurrentHouse(current);
    return ok;
}

// Holds the engine and how far Start got, so that Stop takes down only what came up. The loader
// flag covers the resource loader and its managers, the services flag the game services, and the
// last one tells which set of managers was started.
struct DiscGame::Engine
{
    std::unique_ptr<ENgcEngine> engine;
    bool loader = false;
    bool services = false;
    bool everything = false;
};

namespace
{
// The two tables belong together by index: each manager is started on the folder at the same
// place. Start counts to 3 by hand, so a new entry needs both tables and that count changed.
EResourceManager* const kManagers[] = {&_quickdataman, &_binaryman, &_orviktreesetman};
const char* const kManagerFolders[] = {"quickdatas", "binaries", "orviktreesets"};
} // namespace

// Brings the engine up on a disc folder, with either all of its resource managers or just the
// three listed above. On failure the part that came up stays in place for Stop to take down.
bool DiscGame::Start(const std::string& discFolder, std::string& error, bool everything)
{
    // A game that is already running is stopped first, so Start can be called again on another
    // folder.
    Stop();
    mpEngine = new Engine;
    PlatformHostReset();
    mpEngine->engine = std::make_unique<ENgcEngine>();
    if (!EGlobalManager::Startup() || !DVDHostSetRoot(discFolder.c_str()))
    {
        error = "the engine does not start on " + discFolder;
        return false;
    }
    _eorFileSys.Init(EFile::eDeviceAny);
    if (!_resLoader.Init())
    {
        error = "the resource loader does not start on " + discFolder;
        return false;
    }
    // Set as soon as the loader runs and before any manager starts, so that Stop shuts down the
    // loader and the managers together.
    mpEngine->loader = true;
    mpEngine->everything = everything;
    if (everything)
    {
        int count = 0;
        const EResourceManagerStart* managers = GetEngineResourceManagers(count);
        for (int i = 0; i < count; ++i)
            managers[i].manager->Init(managers[i].folder);
    }
    else
        for (int i = 0; i < 3; ++i)
            kManagers[i]->Init(kManagerFolders[i]);
    GameStartup::StartServices();
    // One seed for every build, so the disc is the same every time.
    SeedRand(1);
    // Both random number generators are seeded, after the services have started, so numbers drawn
    // during their start do not shift the sequence the build sees.
    SetSRandSeed(1);
    mpEngine->services = true;
    return true;
}

// Takes things down in the reverse order of Start, and only those whose flags are set. With
// nothing running it returns at once, so it may be called any number of times.
void DiscGame::Stop()
{
    if (!mpEngine)
        return;
    if (mpEngine->services)
        GameStartup::StopServices();
    if (mpEngine->loader)
    {
        // Loads still queued would hand their resources to managers that
        // have let go of everything.
        _resLoader.FlushCommandQueue();
        // The choice must match the one made in Start, which is why it was stored: the full set
        // has its own shutdown order, while the short list simply runs through its table.
        if (mpEngine->everything)
        {
            int count = 0;
            const EResourceManagerStart* managers = GetEngineResourceManagersShutdownOrder(count);
            for (int i = 0; i < count; ++i)
                managers[i].manager->Shutdown();
        }
        else
            for (EResourceManager* manager : kManagers)
                manager->Shutdown();
        _resLoader.Shutdown();
    }
    // The engine's threads end before the global manager goes, but the engine object itself is
    // destroyed only after it.
    if (mpEngine->engine)
        mpEngine->engine->ShutdownThreads(true);
    EGlobalManager::Shutdown();
    _pRenderServices = nullptr;
    mpEngine->engine.reset();
    PlatformHostReset();
    delete mpEngine;
    mpEngine = nullptr;
}

// Makes the default neighborhood file of a disc folder from a town text. The target is opened only
// once the whole image is ready, so a failed build leaves an existing file untouched.
bool WriteDefaultNeighborhood(const std::string& townFile, const std::string& discFolder, std::string& error)
{
    std::string text;
    if (!ReadText(townFile, text))
    {
        error = townFile + " cannot be read";
        return false;
    }
    Town town;
    std::string parseError;
    // The text is parsed before the engine starts, so a mistake in it is reported without starting
    // a game. The file's name is put before the parser's message.
    if (!Parse(text, town, parseError))
    {
        error = townFile + ": " + parseError;
        return false;
    }
    // The bytes are declared outside the block because they are all that is kept of the build. The
    // resource file is destroyed first and the game after it, both before the target is written.
    std::vector<unsigned char> bytes;
    {
        DiscGame game;
        if (!game.Start(discFolder, error))
            return false;
        NghResFile file;
        if (!BuildTown(town, std::filesystem::path(townFile).parent_path().string(), file, error) ||
            !PackDefaultNgh(file, bytes, error))
            return false;
    }
    const std::filesystem::path target = std::filesystem::path(discFolder) / kDefaultNghName;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that could not be opened is already in a failed state and ignores the write, so
    // this one test covers both the open and the write.
    if (!out)
    {
        error = target.string() + " cannot be written";
        return false;
    }
    return true;
}

} // namespace towntext
