/*
 * Holds one character's look and identity, and creates, loads, saves, randomises, ages, damages
 * and repairs it. What is worn lives in the part objects, while m_dressSets stores the indices of
 * each outfit and m_currentDressSet says which one is worn. LoadCurrentDressSet copies stored
 * indices onto the parts and SaveCurrentDressSet copies them back, so a change made to a part
 * lasts only once it is stored. Parts that do not differ between outfits are kept equal by
 * MakeDressSetsConsistent. Debug switches, NPC looks and some random draws go through a services
 * object that can be replaced.
 */
#include "appearance/record/MakTavDescription.h"

#include "appearance/npc/NpcTextureRandomizer.h"
#include "appearance/record/Genetics.h"
#include "appearance/record/LooksRandom.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakUtils.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/io/EChecksum.h"
#include "foundation/text/Printf.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/town/household/InventoryItem.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/record/NameBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

// The fallback object is static, so the pointer below has a target from the start and
// GetMakRecordServices can return a reference without a test.
MakRecordServices gHeadlessRecordServices;
MakRecordServices* gRecordServices = &gHeadlessRecordServices;

constexpr int kDressSets = Tav::kNumDressSets;
constexpr unsigned int kFirstTraitKind = 0x11000000;

// Copies from the part to the item, the opposite way to WearClothingItem. The item then describes
// the clothing as it is now worn, including its texture and wear.
void CopyIndicesTo(ClothingItem* item, const TavBodyPart* part)
{
    ClothingBodyPart indices;
    indices.kind = part->GetBodyPart();
    indices.setIndex = part->GetClothingSetIndex();
    indices.styleIndex = part->GetStyleIndex();
    indices.textureIndex = part->GetTextureIndex();
    indices.wearState = part->GetDegradationState();
    item->CopyFromTavBodyPart(&indices);
}
// Together with kFirstTraitKind this gives the trait ids 0x11000000 to 0x11000034, which
// RandomizeTraits draws from.
constexpr unsigned int kTraitKindCount = 53;

// Fills all kNameLength units: the text is cut to kNameLength - 1 and the rest is zeroed. The name
// is therefore terminated whatever comes in, nothing of a longer earlier name stays behind, and a
// null source gives an empty name.
void CopyName(unsigned short* to, const unsigned short* from)
{
    int i = 0;
    for (; from && i < MakTavDescription::kNameLength - 1 && from[i] != 0; ++i)
        to[i] = from[i];
    for (; i < MakTavDescription::kNameLength; ++i)
        to[i] = 0;
}

void UIName(unsigned short* to, const char* key)
{
    const BString2 text = GetObjectShellServices().GetNewUIString(key, true);
    CopyName(to, text.c_str());
}

// A bank name is 8-bit text; each byte is one unit.
void WidenName(unsigned short* to, const EString& text)
{
    unsigned short wide[MakTavDescription::kNameLength] = {};
    const char* at = text.c_str();
    // The cast to unsigned char matters for bytes above 127: where char is signed, 0xE9 would
    // otherwise widen to 0xFFE9 instead of 0x00E9.
    for (int i = 0; at && at[i] != 0 && i < MakTavDescription::kNameLength - 1; ++i)
        wide[i] = static_cast<unsigned char>(at[i]);
    CopyName(to, wide);
}

// Stops at the first common terminator, so units after it do not count. Two full arrays without a
// terminator are equal if all their units match, and the loop never reads past them.
bool SameName(const unsigned short* a, const unsigned short* b)
{
    for (int i = 0; i < MakTavDescription::kNameLength; ++i)
    {
        if (a[i] != b[i])
            return false;
        if (a[i] == 0)
            return true;
    }
    return true;
}

// The head's styles of a model code, as a morph range end.
float HeadCodeStyles(const Tav::BodyPartTypeInfoTableQLM6& info, unsigned int code)
{
    const Tav::BodyPartTypeInfoQLM6 head = info.bodyParts().VectorGetByIndex(0);
    if (!head.IsValid())
        return 0.0f;
    const Tav::BodyPartModelInfoQLM6 model = head.modelInfos().VectorGetByIndex(code);
    return model.IsValid() ? static_cast<float>(model.styles().size()) : 0.0f;
}

// A table that is too short, or empty, reads as 0 rather than past its end.
float Generic(const Tav::BodyPartTypeInfoTableQLM6& info, unsigned int i)
{
    const VECTOR<float> values = info.genericMorphValues();
    return i < values.size() ? values[i] : 0.0f;
}

} // namespace

// Morph ranges ----------------------------------------------------------------

namespace MorphTargetParam
{

// The start is the same for all regions, and the species is checked only for being in range, so an
// unknown species gets 0 here as it does from the other two limits.
float GetMorphValStart(int species, int)
{
    if (species < 0 || species >= Character::kNumSpecies)
        return 0.0f;
    return Generic(MakUtils::GetBodyPartTypeInfoTable(), 0);
}

float GetMorphValNormal(int species, int region)
{
    if (species < 0 || species >= Character::kNumSpecies)
        return 0.0f;
    // A region outside the seven has no unmorphed point of its own.
    return region == 4 ? 1.0f : 0.0f;
}

float GetMorphValEnd(int species, int region)
{
    if (species < 0 || species >= Character::kNumSpecies)
        return 0.0f;
    const Tav::BodyPartTypeInfoTableQLM6 info = MakUtils::GetBodyPartTypeInfoTable();
    // Regions 0 to 3 are face presets, and their ends are style counts of the head. The model
    // codes do not run in region order: regions 0, 1, 2 and 3 read codes 2, 4, 3 and 1.
    switch (region)
    {
    case 0:
        return HeadCodeStyles(info, 2);
    case 1:
        return HeadCodeStyles(info, 4);
    case 2:
        return HeadCodeStyles(info, 3);
    case 3:
        return HeadCodeStyles(info, 1);
    case 4:
        return 2.0f;
    case 5:
    case 6:
        return 1.0f;
    default:
        return Generic(info, 2);
    }
}

// The one place that decides what a stored morph value may be; loading, randomising and ageing all
// go through it. In region 4, with a start of 0, a value of 2.5 becomes 2.0. For an unknown
// species all limits are 0, so the result is 0.
float HeldToRegion(int species, int region, float value)
{
    // The rest value is always a value the record may hold, also where the
    // tables start a region above it.
    const float normal = GetMorphValNormal(species, region);
    const float start = std::min(GetMorphValStart(species, region), normal);
    const float end = std::max(GetMorphValEnd(species, region), normal);
    // This has to come before the comparisons: both are false for a value that is no number, so it
    // would pass through unchanged.
    if (std::isnan(value))
        return normal;
    return value < start ? start : value > end ? end : value;
}

float GetMorphValRange(int species, int region)
{
    return GetMorphValEnd(species, region) - GetMorphValStart(species, region);
}

// Maps a scale of 0 to 1 onto the region, holding the result to its ends. In region 4 with a start
// of 0, a scale of 0.75 gives 1.5, and ConvertMorphValToScale turns 1.5 back into 0.75.
float ConvertScaleToMorphVal(float scale, int species, int region)
{
    const float start = GetMorphValStart(species, region);
    const float end = GetMorphValEnd(species, region);
    const float value = start + scale * (end - start);
    return value < start ? start : (value > end ? end : value);
}

float ConvertMorphValToScale(float value, int species, int region)
{
    const float range = GetMorphValRange(species, region);
    // A region whose start and end are equal, as with missing tables, has no scale; this avoids a
    // division by zero.
    if (range == 0.0f)
        return 0.0f;
    const float scale = (value - GetMorphValStart(species, region)) / range;
    return scale < 0.0f ? 0.0f : (scale > 1.0f ? 1.0f : scale);
}

} // namespace MorphTargetParam

// Services --------------------------------------------------------------------

unsigned int MakRecordServices::EffectsRand2()
{
    // Two draws of the C library's 15 bits fill a word well enough for the
    // headless run; the effects' own generator is installed by the game.
    const unsigned int high = static_cast<unsigned int>(Appearance::LooksRand());
    // With 15-bit draws, high fills bits 17 to 31, low fills bits 2 to 16, and the top two bits of
    // high are used again for bits 0 and 1. Separate statements fix which draw is which, so a
    // given seed gives the same word.
    const unsigned int low = static_cast<unsigned int>(Appearance::LooksRand());
    return (high << 17) ^ (low << 2) ^ (high >> 13);
}

void MakRecordServices::NpcRandomize(MakTavDescription& desc)
{
    NpcTextureRandomizer::GetInstance()->Randomize(&desc);
}

void MakRecordServices::NpcRandomizeClothes(MakTavDescription& desc)
{
    NpcTextureRandomizer::GetInstance()->RandomizeClothes(&desc);
}

MakRecordServices& GetMakRecordServices()
{
    return *gRecordServices;
}

// Keeps the pointer without taking ownership, so the object must live until another one is set.
// Passing null puts the headless services back.
void SetMakRecordServices(MakRecordServices* services)
{
    gRecordServices = services ? services : &gHeadlessRecordServices;
}

// Texture names -----------------------------------------------------------------

void MakTavDescriptionNS::AddTextureBodyPartInfoToList(unsigned int id, const char* name,
                                                       std::vector<TextureBodyPartInfo>& list)
{
    // An id of 0 means no texture and leaves no entry. A null name becomes an empty text because
    // IsSkinTexture hands it to strstr. The entry keeps the pointer, so the text must outlive the
    // list.
    if (id != 0)
        list.push_back({id, name ? name : ""});
}

// Goes by the words in the entry's name, so the names given to skin and tattoo entries decide
// which of the two body textures they count towards.
bool MakTavDescriptionNS::GenerateTextureName::IsSkinTexture(const TextureBodyPartInfo& info)
{
    return std::strstr(info.name, "skin") || std::strstr(info.name, "tattoo");
}

void MakTavDescriptionNS::GenerateTextureName::operator()(const TextureBodyPartInfo& info)
{
    // The body is named as two textures, one for skin and tattoos and one for the rest, so entries
    // of the other half are passed over. The other quadrants take all their entries.
    if (mQuadrant == Tav::kMapBody && IsSkinTexture(info) != mSkinLayers)
        return;
    char part[16];
    // Ids 12 and 345 give "12_345_"; GetPrebakedTextureName takes off the last underscore. The
    // buffer holds the ten digits of the largest 32-bit id and the terminator.
    Snprintf(part, sizeof part, "%u", info.id);
    mName += part;
    mName += "_";
}

// Construction --------------------------------------------------------------------

MakTavDescription::MakTavDescription(int species)
    : m_ageGenderFlags(MakUtils::ConvertSpeciesToAgeGenderFlags(species)),
      m_wishesManager(std::make_unique<Simulation::WishesManager>()), m_genetics(std::make_unique<Genetics>(this))
{
    // The names are set here because ClearTav is called without resetting the identity and so
    // leaves them alone. Init leaves the table rows invalid, which makes ClearTav load them for
    // this species.
    DefaultFirstName();
    DefaultLastName();
    m_flags.clearFlag(kUsePrecompositedSkin);
    Init();
    ClearTav(m_ageGenderFlags, false, false);
}

// The wishes and genetics objects are made new, and the genetics are bound to this record, not to
// the source. The flags and the current outfit are taken before Init because Init draws clothes
// for that species and loads that outfit. Init must run before CopyFrom, which reaches the parts
// through m_bodyParts.
MakTavDescription::MakTavDescription(const MakTavDescription& other)
    : ITavDescription(), m_ageGenderFlags(other.m_ageGenderFlags), m_currentDressSet(other.m_currentDressSet),
      m_wishesManager(std::make_unique<Simulation::WishesManager>()), m_genetics(std::make_unique<Genetics>(this))
{
    Init();
    CopyFrom(other);
}

// Defined here, where WishesManager and Genetics are complete types, as the unique_ptr members
// need in order to delete them.
MakTavDescription::~MakTavDescription() = default;

void MakTavDescription::DefaultFirstName()
{
    UIName(m_firstName, "default_player1_first_name");
}

void MakTavDescription::DefaultLastName()
{
    UIName(m_lastName, "default_player1_last_name");
}

void MakTavDescription::SetFirstName(const unsigned short* name)
{
    CopyName(m_firstName, name);
}

void MakTavDescription::SetLastName(const unsigned short* name)
{
    CopyName(m_lastName, name);
}

// Puts each part into m_bodyParts at the index the part itself reports, so the order of the list
// below does not matter. The same index is used for the arrays of the stored outfits, so each part
// must report its own index and none may be left out.
void MakTavDescription::Init()
{
    m_speciesPartsRow = Tav::TavPartsQLM6();
    m_bodyPartTypeInfo = Tav::BodyPartTypeInfoTableQLM6();
    TavBodyPart* const members[Character::kNumBodyParts] = {
        &m_head,          &m_scalp,          &m_facialFeature, &m_hair,           &m_torso,
        &m_lowerBody,     &m_shoes,          &m_glasses,       &m_earring,        &m_ring,
        &m_bracelet,      &m_eyes,           &m_eyebrows,      &m_tattooBack,     &m_tattooTorso,
        &m_tattooLeftArm, &m_tattooRightArm, &m_tattooLeftLeg, &m_tattooRightLeg, &m_makeUpEyes,
        &m_makeUpCheeks,  &m_makeUpMouth,    &m_makeUpFace,    &m_gloves,         &m_stockings};
    for (TavBodyPart* part : members)
        m_bodyParts[part->GetBodyPartIndex()] = part;
    // The parts are initialised before the draw below, which asks each of them for a random
    // clothing set.
    for (TavBodyPart* part : m_bodyParts)
        part->Init(this);
    DrawDressSets();
}

void MakTavDescription::DrawDressSets()
{
    const int species = GetSpecies();
    for (int d = 0; d < kDressSets; ++d)
        for (int i = 0; i < Character::kNumBodyParts; ++i)
            m_dressSets[d].clothingSet[i] = m_bodyParts[i]->GetRandomClothingSetIndex(species, d);
    // The draw above gives each outfit its own value for each part. Parts that are not
    // outfit-specific are now made equal to the current outfit, before it is loaded.
    for (int i = 0; i < Character::kNumBodyParts; ++i)
        MakeDressSetsConsistent(i);
    LoadCurrentDressSet();
    RandomizeTraits();
}

void MakTavDescription::InitQuickdataPointers()
{
    m_speciesPartsRow = MakUtils::GetBodyData(GetSpecies());
    // The type info is cleared first, so that when the species has no row both tables read as
    // invalid and no info from an earlier species stays in use.
    m_bodyPartTypeInfo = Tav::BodyPartTypeInfoTableQLM6();
    if (!m_speciesPartsRow.IsValid())
        return;
    m_bodyPartTypeInfo = MakUtils::GetBodyPartTypeInfoTable();
    if (m_bodyPartTypeInfo.IsValid())
        InitBodyPartData();
}

void MakTavDescription::InitBodyPartData()
{
    for (TavBodyPart* part : m_bodyParts)
        part->Init(this);
}

// The flags become the record's own only with resetIdentity and without keepLook; otherwise they
// merely decide the hair colour. With keepLook the call refreshes the tables and the version and
// leaves the look as it is.
void MakTavDescription::ClearTav(unsigned int flags, bool keepLook, bool resetIdentity)
{
    const int oldSpecies = GetSpecies();
    if (resetIdentity && !keepLook)
    {
        m_flags.clearFlag(kUsePrecompositedSkin);
        m_ageGenderFlags = flags;
        m_familySlotIndex = kNoFamilySlot;
        DefaultFirstName();
        DefaultLastName();
    }
    const bool speciesChanged = GetSpecies() != oldSpecies;
    // Clothing-set indices belong to a species, so a new species needs new draws for all outfits,
    // not just for the one being worn.
    if (speciesChanged)
    {
        const int species = GetSpecies();
        for (int d = 0; d < kDressSets; ++d)
            for (int i = 0; i < Character::kNumBodyParts; ++i)
                m_dressSets[d].clothingSet[i] = m_bodyParts[i]->GetRandomClothingSetIndex(species, d);
        for (int i = 0; i < Character::kNumBodyParts; ++i)
            MakeDressSetsConsistent(i);
        LoadCurrentDressSet();
    }
    // The tables are reloaded only when they are missing or belong to another species, since
    // reloading also initialises the parts again.
    if (!m_speciesPartsRow.IsValid() || speciesChanged)
        InitQuickdataPointers();
    m_streamMarker = kStreamMarker;
    m_version = kVersion;
    if (keepLook)
        return;
    m_skinColor = 0;
    m_skinTone = 2;
    SetEyesColor(0);
    // Both colour setters write to the stored outfits as well as to the parts, so the reset
    // survives the next outfit change.
    SetHairColor((flags & Character::kElder) ? kElderHairColor : 0);
    m_skinDegradationState = 0;
    m_skinHitPoints = m_bodyPartTypeInfo.IsValid() ? m_bodyPartTypeInfo.skinHitPoints() : 0;
    for (int r = 0; r < Tav::kNumMorphTargetRegions; ++r)
        m_morphTargetValues[r] = MorphTargetParam::GetMorphValNormal(GetSpecies(), r);
}

void MakTavDescription::CreateFromParents(const MakTavDescription* parentA, const MakTavDescription* parentB,
                                          unsigned int flags)
{
    if (!parentA || !parentB)
        return;
    // The order matters. ClearTav takes on the child's flags, Randomize fills in a complete look,
    // and the genes come last so that the random look does not overwrite what is inherited. If
    // either parent is missing, the record is left untouched.
    ClearTav(flags, false, true);
    Randomize(true);
    m_genetics->SelectGenesFromParents(*parentA->GetGenetics(), *parentB->GetGenetics());
}

void MakTavDescription::CopyFrom(const MakTavDescription& other)
{
    if (&other == this)
        return;
    // The genetics object is not copied, because it is tied to the record that made it.
    m_streamMarker = other.m_streamMarker;
    m_version = other.m_version;
    m_flags = other.m_flags;
    m_familySlotIndex = other.m_familySlotIndex;
    m_ageGenderFlags = other.m_ageGenderFlags;
    m_currentDressSet = other.m_currentDressSet;
    CopyName(m_firstName, other.m_firstName);
    CopyName(m_lastName, other.m_lastName);
    SkinColor() = other.GetSkinColor();
    SkinTone() = other.GetSkinTone();
    m_speciesPartsRow = other.m_speciesPartsRow;
    m_bodyPartTypeInfo = other.m_bodyPartTypeInfo;
    // The parts are initialised with the copied tables first and copied afterwards, so the values
    // from the other record are the ones that remain.
    InitBodyPartData();
    m_skinDegradationState = other.m_skinDegradationState;
    m_skinHitPoints = other.m_skinHitPoints;
    for (int d = 0; d < kDressSets; ++d)
        m_dressSets[d] = other.m_dressSets[d];
    for (int i = 0; i < Character::kNumBodyParts; ++i)
        m_bodyParts[i]->CopyFrom(other.m_bodyParts[i]);
    for (int r = 0; r < Tav::kNumMorphTargetRegions; ++r)
        MorphTargetValue(r) = other.GetMorphTargetValue(r);
    m_traitManager = other.m_traitManager;
    // The wishes a description carries are its lifetime wish.
    m_wishesManager->SetLifetimeWish(other.m_wishesManager->GetLifeState().lifetimeWish);
}

// Identity --------------------------------------------------------------------------

int MakTavDescription::GetSpecies() const
{
    return MakUtils::ConvertAgeGenderFlagsToSpecies(m_ageGenderFlags);
}

int MakTavDescription::GetTavType() const
{
    // The lowest of the six stage bits wins if several are set. Without any stage bit the answer
    // is 4, whereas GetAgeFromDescription reports -1 in that case.
    for (int stage = 0; stage < 6; ++stage)
        if (m_ageGenderFlags & (1u << stage))
            return stage;
    return 4;
}

short MakTavDescription::GetAgeFromDescription(bool random) const
{
    int bit = -1;
    for (int stage = 0; stage < 6 && bit < 0; ++stage)
        if (m_ageGenderFlags & (1u << stage))
            bit = stage;
    if (bit < 0)
        return -1;
    const LifeSpan& span = LifeSpan::GetSingleton();
    const int flag = 1 << bit;
    const unsigned int start = static_cast<unsigned int>(span.GetStartingAge(flag));
    if (!random)
        return static_cast<short>(start);
    // With stages starting at 20 and 30 the length is 10, so the age falls between 20 and 29. The
    // last stage has no successor and uses half the way to the maximum: from 60 with a maximum of
    // 100, the length is 20 and the age falls between 60 and 79.
    unsigned int length = 0;
    if (flag == Character::kElder)
    {
        const unsigned int maximum = static_cast<unsigned int>(span.GetMaximumAge());
        length = maximum > start ? (maximum - start) / 2 : 0;
    }
    else
    {
        const unsigned int next = static_cast<unsigned int>(span.GetStartingAge(flag << 1));
        length = next > start ? next - start : 0;
    }
    // A stage without length (or one that ends before it starts) has only
    // its first day.
    if (length == 0)
        return static_cast<short>(start);
    // The draw is taken as unsigned so that the remainder cannot be negative, and the length has
    // been checked above because a remainder by 0 is undefined.
    return static_cast<short>(start + static_cast<unsigned int>(Appearance::LooksRand()) % length);
}

void MakTavDescription::AssertWithInfo(const char* message) const
{
    auto narrow = [](const unsigned short* name, char(&out)[33]) {
        int n = 0;
        for (; n < kNameLength && name[n] != 0; ++n)
            out[n] = static_cast<char>(name[n]);
        out[n] = 0;
    };
    char first[33];
    char last[33];
    narrow(m_firstName, first);
    narrow(m_lastName, last);
    // The message gives way so that the names and the line end always fit.
    const std::size_t names = std::strlen(first) + std::strlen(last) + 3;
    char text[1024];
    const std::size_t room = sizeof text - 1 - names;
    const char* body = message ? message : "";
    std::size_t length = 0;
    while (length < room && body[length] != 0)
    {
        text[length] = body[length];
        ++length;
    }
    text[length] = 0;
    Printf("%s %s %s\n", text, first, last);
}

// Save format --------------------------------------------------------------------------

unsigned short MakTavDescription::StreamReadUniqueIdentifier(ReconBuffer* buffer, int)
{
    if (!buffer || !buffer->IsReading())
        return 0;
    unsigned short value = 0;
    buffer->Recon16(&value);
    return value;
}

// Reads and writes with the same sequence of calls, so the order of the calls is the save format.
// A new field needs a version test, or older records would be read out of step. The stored outfits
// are what is saved from version 11 on; older records also carry data for the parts.
void MakTavDescription::DoStream(ReconBuffer* buffer, int, bool withMarker)
{
    const bool reading = buffer->IsReading();
    if (withMarker)
    {
        if (!reading)
            m_streamMarker = kStreamMarker;
        buffer->Recon16(&m_streamMarker);
    }
    else
        m_streamMarker = kStreamMarker;
    signed char version = reading ? 0 : kVersion;
    buffer->Recon8(&version);
    if (buffer->Failed())
        return;
    // A later record's layout is unknown: reading it as ours would take its
    // fields for others.
    if (reading && version > kVersion)
    {
        buffer->Refuse(EReadCode::kBadVersion, "appearance record: version %d, at most %d is known", version, kVersion);
        return;
    }
    m_version = version;
    unsigned short first[kNameLength];
    unsigned short last[kNameLength];
    // Names and flags are read into locals, so a stream that breaks off in this section leaves the
    // record's own names and flags unchanged.
    std::memcpy(first, m_firstName, sizeof first);
    std::memcpy(last, m_lastName, sizeof last);
    buffer->Recon16(first, kNameLength);
    buffer->Recon16(last, kNameLength);
    unsigned int flags = m_flags.Value();
    buffer->Recon32(&flags);
    unsigned int ageGender = m_ageGenderFlags;
    // From version 12 the age and gender flags come early, so the species is known when
    // InitQuickdataPointers loads its tables below. Versions 9 to 11 carry them near the end.
    if (version >= 12)
        buffer->Recon32(&ageGender);
    if (reading && buffer->Failed())
        return;
    if (reading)
    {
        // Names are formatted as terminated texts later on.
        CopyName(m_firstName, first);
        CopyName(m_lastName, last);
        m_flags = BitFlags<unsigned int>(flags);
        m_ageGenderFlags = ageGender;
        InitQuickdataPointers();
    }
    buffer->Recon32(&m_familySlotIndex);
    if (version <= 10)
    {
        // The older layout has no scalp entry. The four words after the parts are read only to
        // keep the stream in step, and their values are thrown away.
        for (int i = 0; i < Character::kNumBodyParts; ++i)
            if (i != Character::kScalp)
                m_bodyParts[i]->DoStream(buffer, version);
        unsigned int dropped[4] = {};
        buffer->Recon32(dropped, 4);
    }
    unsigned int morphs[Tav::kNumMorphTargetRegions];
    // The floats travel as raw 32-bit words. Copying the bytes keeps the exact bits, where a
    // conversion would round the value to a whole number.
    for (int r = 0; r < Tav::kNumMorphTargetRegions; ++r)
        std::memcpy(&morphs[r], &m_morphTargetValues[r], 4);
    // Records up to version 9 hold six regions. The seventh is then left out of the check further
    // down too, so it keeps the value it had before the load.
    buffer->Recon32(morphs, version <= 9 ? 6 : 7);
    buffer->Recon8(&m_skinColor);
    buffer->Recon8(&m_skinTone);
    if (version <= 10)
    {
        buffer->Recon8(&m_skinDegradationState);
        buffer->Recon16(&m_skinHitPoints);
    }
    for (int d = 0; d < kDressSets; ++d)
    {
        Tav::DressSetInfo& set = m_dressSets[d];
        unsigned char* arrays[5] = {set.clothingSet, set.modelCode, set.model, set.style, set.texture};
        // Newer records write five full arrays for each outfit. Up to version 10 there are first
        // five single bytes for entry 0, then five runs starting at entry 2. Entry 1 is absent
        // there and keeps its earlier value.
        if (version >= 11)
            for (unsigned char* array : arrays)
                buffer->Recon8(array, Character::kNumBodyParts);
        else
        {
            for (unsigned char* array : arrays)
                buffer->Recon8(array, 1);
            for (unsigned char* array : arrays)
                buffer->Recon8(array + 2, Character::kNumBodyParts - 2);
        }
    }
    // These versions give the flags only here, so the species for the morph check below must be
    // asked for after this line.
    if (version >= 9 && version <= 11)
        buffer->Recon32(&m_ageGenderFlags);
    if (reading)
    {
        // After a failure the morph words are not taken over and the outfit is not loaded onto the
        // parts.
        if (buffer->Failed())
            return;
        // The morph code takes whole steps of the value: one from outside is
        // held to its region's range, and one that is no number is the
        // region's rest value.
        const int species = GetSpecies();
        for (int r = 0; r < (version <= 9 ? 6 : 7); ++r)
        {
            float value;
            std::memcpy(&value, &morphs[r], 4);
            m_morphTargetValues[r] = MorphTargetParam::HeldToRegion(species, r, value);
        }
        // The record now has the current layout in memory, whatever version it came from.
        m_version = kVersion;
        VerifyESRB();
    }
    // This also runs after a write, and the parts take the stored indices again. An edit that
    // should survive a save must therefore be in the stored outfit before this is called.
    LoadCurrentDressSet();
}

// Per-part indices ------------------------------------------------------------------

int MakTavDescription::GetBodyPartIndex(int bodyPart) const
{
    return MakUtils::GetBodyPartIndex(bodyPart);
}

TavBodyPart* MakTavDescription::GetBodyPart(int bodyPart) const
{
    const int index = GetBodyPartIndex(bodyPart);
    return index < Character::kNumBodyParts ? m_bodyParts[index] : nullptr;
}

// Takes a position in m_bodyParts, where GetBodyPart takes a body part and converts it first. An
// index on either side of the range gives null.
TavBodyPart* MakTavDescription::GetBodyPartByIndex(int index) const
{
    return index >= 0 && index < Character::kNumBodyParts ? m_bodyParts[index] : nullptr;
}

unsigned char MakTavDescription::GetClothingSetIndex(int bodyPart) const
{
    const TavBodyPart* part = GetBodyPart(bodyPart);
    return part ? part->GetClothingSetIndex() : 0;
}

// This and the other setters by body part change only what is worn. The stored outfit follows with
// SaveCurrentDressSet; until then, loading an outfit undoes the change. An unknown part is
// ignored.
void MakTavDescription::SetClothingSetIndex(int bodyPart, unsigned char index)
{
    if (TavBodyPart* part = GetBodyPart(bodyPart))
        part->SetClothingSetIndex(index);
}

unsigned char MakTavDescription::GetTextureIndex(int bodyPart) const
{
    const TavBodyPart* part = GetBodyPart(bodyPart);
    return part ? part->GetTextureIndex() : 0;
}

void MakTavDescription::SetTextureIndex(int bodyPart, unsigned char index)
{
    if (TavBodyPart* part = GetBodyPart(bodyPart))
        part->TextureIndex() = index;
}

namespace
{
unsigned char gNoIndex = 0;
float gNoMorph = 0.0f;
} // namespace

unsigned char& MakTavDescription::TextureIndex(int bodyPart)
{
    TavBodyPart* part = GetBodyPart(bodyPart);
    return part ? part->TextureIndex() : (gNoIndex = 0);
}

unsigned char MakTavDescription::GetStyleIndex(int bodyPart) const
{
    const TavBodyPart* part = GetBodyPart(bodyPart);
    return part ? part->GetStyleIndex() : 0;
}

void MakTavDescription::SetStyleIndex(int bodyPart, unsigned char index)
{
    if (TavBodyPart* part = GetBodyPart(bodyPart))
        part->StyleIndex() = index;
}

unsigned char& MakTavDescription::StyleIndex(int bodyPart)
{
    TavBodyPart* part = GetBodyPart(bodyPart);
    return part ? part->StyleIndex() : (gNoIndex = 0);
}

unsigned char MakTavDescription::GetModelCodeIndex(int bodyPart) const
{
    const TavBodyPart* part = GetBodyPart(bodyPart);
    // Returns the part's stored code, the same value that goes into the outfit arrays.
    return part ? part->GetStoredModelCodeIndex() : 0;
}

void MakTavDescription::SetModelCodeIndex(int bodyPart, unsigned char index)
{
    if (TavBodyPart* part = GetBodyPart(bodyPart))
        part->ModelCodeIndex() = index;
}

unsigned char& MakTavDescription::ModelCodeIndex(int bodyPart)
{
    TavBodyPart* part = GetBodyPart(bodyPart);
    return part ? part->ModelCodeIndex() : (gNoIndex = 0);
}

float MakTavDescription::GetMorphTargetValue(int region) const
{
    return region >= 0 && region < Tav::kNumMorphTargetRegions ? m_morphTargetValues[region] : 0.0f;
}

// Takes the value as it is, without holding it to the region's range; HeldToRegion does that where
// it is needed.
void MakTavDescription::SetMorphTargetValue(int region, float value)
{
    if (region >= 0 && region < Tav::kNumMorphTargetRegions)
        m_morphTargetValues[region] = value;
}

float& MakTavDescription::MorphTargetValue(int region)
{
    return region >= 0 && region < Tav::kNumMorphTargetRegions ? m_morphTargetValues[region] : (gNoMorph = 0.0f);
}

// Gives an empty text instead of null, because the result goes straight into format strings when
// texture names are built.
const char* MakTavDescription::GetTypeCode() const
{
    if (!m_bodyPartTypeInfo.IsValid())
        return "";
    const char* code = m_bodyPartTypeInfo.typeCodes().VectorGetByIndex(static_cast<unsigned int>(GetSpecies()));
    return code ? code : "";
}

const char* MakTavDescription::GetSkinColorName() const
{
    // The limit of 4 is the one Verify uses, so a colour that has not been repaired yet gives an
    // empty name.
    if (m_skinColor >= 4 || !m_bodyPartTypeInfo.IsValid())
        return "";
    const char* name = m_bodyPartTypeInfo.skinColorNames().VectorGetByIndex(m_skinColor);
    return name ? name : "";
}

const char* MakTavDescription::GetBodyPartName(int bodyPart) const
{
    if (!m_bodyPartTypeInfo.IsValid())
        return nullptr;
    const Tav::BodyPartTypeInfoQLM6 entry =
        m_bodyPartTypeInfo.bodyParts().VectorGetByIndex(static_cast<unsigned int>(GetBodyPartIndex(bodyPart)));
    return entry.IsValid() ? entry.name() : nullptr;
}

void MakTavDescription::SwitchToFirstAvailableStyle(int bodyPart)
{
    if (TavBodyPart* part = GetBodyPart(bodyPart))
        part->SwitchToFirstAvailableStyle();
}

int MakTavDescription::GetClothingSetUIIndex(int bodyPart) const
{
    const TavBodyPart* part = GetBodyPart(bodyPart);
    return part ? part->GetClothingSetUIIndex() : 0;
}

void MakTavDescription::GetValidClothingSetIndexes(int bodyPart, std::vector<Tav::ClothingSetIndexInfo>& list, int flag,
                                                   int dressSet)
{
    // The list is emptied before the part is looked up, so an unknown part leaves an empty list
    // and not the results of an earlier call.
    list.clear();
    if (TavBodyPart* part = GetBodyPart(bodyPart))
        part->GetValidClothingSetIndexes(list, dressSet, flag != 0);
}

void MakTavDescription::GetTextureVariationsIconID(int bodyPart, unsigned char clothingSet,
                                                   std::vector<unsigned int>& ids)
{
    ids.clear();
    if (TavBodyPart* part = GetBodyPart(bodyPart))
        part->GetTextureVariationsIconID(ids, clothingSet);
}

void MakTavDescription::GetFacePresetShaderIds(int region, std::vector<unsigned int>& ids)
{
    ids.clear();
    m_head.GetFacePresetShaderIds(region, ids);
}

VECTOR<Tav::BodyPartGeometryQLM6> MakTavDescription::GetBodyPartData(const TavModeledBodyPart* part) const
{
    return part ? part->GetBodyPartData(GetSpecies()) : VECTOR<Tav::BodyPartGeometryQLM6>();
}

unsigned char MakTavDescription::GetEyesColor() const
{
    return m_eyes.GetTextureIndex();
}

unsigned char MakTavDescription::GetHairColor() const
{
    return m_hair.GetTextureIndex();
}

void MakTavDescription::SetEyesColor(unsigned char colour)
{
    m_eyes.TextureIndex() = colour;
    // The stored texture must be written before MakeDressSetsConsistent, which copies from the
    // stored outfit.
    m_dressSets[m_currentDressSet].texture[Character::kEyes] = colour;
    MakeDressSetsConsistent(Character::kEyes);
}

void MakTavDescription::SetHairColor(unsigned char colour)
{
    // Hair, facial feature and eyebrows take the same number, on the part and in the stored
    // outfit, so a colour of 3 is texture 3 on all three. GetHairColor can therefore read it from
    // the hair alone.
    for (TavBodyPart* part : {static_cast<TavBodyPart*>(&m_hair), static_cast<TavBodyPart*>(&m_facialFeature),
                              static_cast<TavBodyPart*>(&m_eyebrows)})
    {
        part->TextureIndex() = colour;
        m_dressSets[m_currentDressSet].texture[part->GetBodyPartIndex()] = colour;
        MakeDressSetsConsistent(part->GetBodyPartIndex());
    }
}

// Dress sets ----------------------------------------------------------------------------

void MakTavDescription::SetCurrentDressSet(unsigned int set)
{
    // A number beyond the last outfit is ignored. The outfit being left is not saved here, so
    // edits made only to the parts must be stored with SaveCurrentDressSet before the switch.
    if (set == m_currentDressSet || set >= Tav::kNumDressSets)
        return;
    m_currentDressSet = set;
    LoadCurrentDressSet();
}

void MakTavDescription::LoadCurrentDressSet()
{
    // A stored word beyond the five sets would index past them.
    if (m_currentDressSet >= Tav::kNumDressSets)
        m_currentDressSet = Tav::kCasual;
    const Tav::DressSetInfo& set = m_dressSets[m_currentDressSet];
    for (int i = 0; i < Character::kNumBodyParts; ++i)
    {
        TavBodyPart* part = m_bodyParts[i];
        // The clothing set goes first and the other indices after it, so the stored model, style
        // and texture replace whatever the change of set leaves in the part.
        part->SetClothingSetIndex(set.clothingSet[i]);
        part->ModelCodeIndex() = set.modelCode[i];
        part->ModelIndex() = set.model[i];
        part->StyleIndex() = set.style[i];
        part->TextureIndex() = set.texture[i];
    }
    InitBodyPartData();
}

void MakTavDescription::SaveCurrentDressSet()
{
    Tav::DressSetInfo& set = m_dressSets[m_currentDressSet];
    for (int i = 0; i < Character::kNumBodyParts; ++i)
    {
        const TavBodyPart* part = m_bodyParts[i];
        set.clothingSet[i] = part->GetClothingSetIndex();
        set.modelCode[i] = part->GetStoredModelCodeIndex();
        set.model[i] = part->GetModelIndex();
        set.style[i] = part->GetStyleIndex();
        set.texture[i] = part->GetTextureIndex();
        MakeDressSetsConsistent(i);
    }
}

// Copies one part's five indices from the current outfit to the others, unless the part may differ
// between outfits. Despite its name, the argument is a position in m_bodyParts. A change has to be
// in the current outfit before the call, or the old value is copied over the others.
void MakTavDescription::MakeDressSetsConsistent(int bodyPart)
{
    if (bodyPart < 0 || bodyPart >= Character::kNumBodyParts || m_bodyParts[bodyPart]->IsDressSetSpecific())
        return;
    const Tav::DressSetInfo& from = m_dressSets[m_currentDressSet];
    for (int d = 0; d < kDressSets; ++d)
    {
        if (static_cast<unsigned int>(d) == m_currentDressSet)
            continue;
        Tav::DressSetInfo& to = m_dressSets[d];
        to.clothingSet[bodyPart] = from.clothingSet[bodyPart];
        to.modelCode[bodyPart] = from.modelCode[bodyPart];
        to.model[bodyPart] = from.model[bodyPart];
        to.style[bodyPart] = from.style[bodyPart];
        to.texture[bodyPart] = from.texture[bodyPart];
    }
}

// Parts from texture names ---------------------------------------------------------------

bool MakTavDescription::GetIndicesFromTexture(const char* name, const VECTOR<Tav::BodyPartGeometryQLM6>& rows,
                                              unsigned char& setIndex, unsigned char& textureIndex)
{
    // The tables hold checksums of texture names and not the names, so the name is hashed once and
    // compared as a number. The first match wins. After a miss the outputs hold the counts
    // reached, for example set 3 after three rows, so callers must not use them when the result is
    // false.
    const unsigned int hash = EChecksum::ComputeSymbol(name ? name : "", 0);
    setIndex = 0;
    textureIndex = 0;
    for (unsigned int s = 0; s < rows.size(); ++s, ++setIndex)
    {
        const VECTOR<unsigned int> ids = rows[s].compositedTextureIds();
        textureIndex = 0;
        for (unsigned int t = 0; t < ids.size(); ++t, ++textureIndex)
            if (ids[t] == hash)
                return true;
    }
    return false;
}

bool MakTavDescription::GetIndicesFromTexture(const char* name, const VECTOR<Tav::BodyPartSkinQLM6>& rows,
                                              unsigned char& setIndex, unsigned char& textureIndex)
{
    // The same search over skin rows, which keep their ids in textureIds; the row found is the
    // skin colour.
    const unsigned int hash = EChecksum::ComputeSymbol(name ? name : "", 0);
    setIndex = 0;
    textureIndex = 0;
    for (unsigned int s = 0; s < rows.size(); ++s, ++setIndex)
    {
        const VECTOR<unsigned int> ids = rows[s].textureIds();
        textureIndex = 0;
        for (unsigned int t = 0; t < ids.size(); ++t, ++textureIndex)
            if (ids[t] == hash)
                return true;
    }
    return false;
}

bool MakTavDescription::SetBodyPartIndicesFromTexture(TavBodyPart* part, const VECTOR<Tav::BodyPartGeometryQLM6>& rows,
                                                      const char* name)
{
    if (!part)
        return false;
    // No name means that nothing is worn, and this counts as success. A name that is not in the
    // table also leaves the part nude but returns false, which lets callers with several parts go
    // on to the next one.
    if (!name)
    {
        part->SetToNude();
        return true;
    }
    unsigned char set = 0;
    unsigned char texture = 0;
    if (!GetIndicesFromTexture(name, rows, set, texture))
    {
        part->SetToNude();
        return false;
    }
    part->SetClothingSetIndex(set);
    part->TextureIndex() = texture;
    return true;
}

void MakTavDescription::SetSkinColorAndToneFromTexture(const char* name)
{
    unsigned char row = 0;
    unsigned char texture = 0;
    if (m_speciesPartsRow.IsValid() && GetIndicesFromTexture(name, m_speciesPartsRow.skins(), row, texture))
    {
        m_skinColor = row;
        // Each tone takes three textures in a row, so texture 7 belongs to tone 2.
        // GetSkinTextureID uses the same 3 when it goes from the tone to the texture.
        m_skinTone = static_cast<unsigned char>(texture / 3);
        return;
    }
    m_skinColor = 0;
    m_skinTone = 0;
}

void MakTavDescription::SetEyesColorFromTexture(const char* name)
{
    unsigned char set = 0;
    unsigned char texture = 0;
    SetEyesColor(GetIndicesFromTexture(name, m_eyes.GetBodyPartData(GetSpecies()), set, texture) ? texture : 0);
}

void MakTavDescription::SetEyebrowsAndHairColorFromTexture(const char* name)
{
    unsigned char set = 0;
    unsigned char texture = 0;
    // A failed search leaves its counters in both outputs, so they are put back to 0 before being
    // used as a colour and a set.
    if (!GetIndicesFromTexture(name, m_eyebrows.GetBodyPartData(GetSpecies()), set, texture))
        set = texture = 0;
    SetHairColor(texture);
    m_eyebrows.SetClothingSetIndex(set);
    // SetHairColor has already given the eyebrows this texture; it is written again so that it
    // holds after the change of clothing set.
    m_eyebrows.TextureIndex() = texture;
}

void MakTavDescription::SetBeardFromTexture(const char* name)
{
    SetBodyPartIndicesFromTexture(&m_facialFeature, GetBodyPartData(&m_facialFeature), name);
}

void MakTavDescription::SetShoesFromTexture(const char* name)
{
    SetBodyPartIndicesFromTexture(&m_shoes, GetBodyPartData(&m_shoes), name);
}

void MakTavDescription::SetLowerBodyFromTexture(const char* name)
{
    SetBodyPartIndicesFromTexture(&m_lowerBody, GetBodyPartData(&m_lowerBody), name);
}

void MakTavDescription::SetTorsoFromTexture(const char* name)
{
    SetBodyPartIndicesFromTexture(&m_torso, GetBodyPartData(&m_torso), name);
}

void MakTavDescription::SetMakeupFromTexture(const char* name)
{
    // All four parts are cleared first, so a null name means no make-up. The name is then tried
    // against one part after another up to the first match. The parts tried before it are set to
    // nude, and those after it keep their default.
    TavTexturedBodyPart* parts[] = {&m_makeUpEyes, &m_makeUpCheeks, &m_makeUpMouth, &m_makeUpFace};
    for (TavTexturedBodyPart* part : parts)
        part->SetToDefault();
    if (!name)
        return;
    for (TavTexturedBodyPart* part : parts)
        if (SetBodyPartIndicesFromTexture(part, part->GetBodyPartData(GetSpecies()), name))
            return;
}

void MakTavDescription::SetTattooFromTexture(const char* name)
{
    // Works as for make-up: earlier tattoos are cleared, and the texture goes to the first part
    // whose table knows it.
    TavTexturedBodyPart* parts[] = {&m_tattooBack,     &m_tattooTorso,   &m_tattooLeftArm,
                                    &m_tattooRightArm, &m_tattooLeftLeg, &m_tattooRightLeg};
    for (TavTexturedBodyPart* part : parts)
        part->SetToDefault();
    if (!name)
        return;
    for (TavTexturedBodyPart* part : parts)
        if (SetBodyPartIndicesFromTexture(part, part->GetBodyPartData(GetSpecies()), name))
            return;
}

// Randomising ------------------------------------------------------------------------------

bool MakTavDescription::IsNonPlayerLook() const
{
    MakRecordServices& services = GetMakRecordServices();
    const int state = services.GetFlowState();
    // Only flow states 6 and 8 give a player's look, and then only if neither the debug option nor
    // the editor tool mode is on.
    return services.IsDebugOptionOn("enable_mak") || services.InNPCEditorBasedToolMode() || (state != 6 && state != 8);
}

// Rolls new parts for the current outfit, stores them, then rolls the face, traits and wish and
// checks the result. Outside a player's look, the services choose most of it. The shared
// accessories at the end are rolled on both paths, but only with withClothes.
void MakTavDescription::Randomize(bool withClothes)
{
    const unsigned int set = m_currentDressSet;
    const int dress = static_cast<int>(set);
    if (IsNonPlayerLook())
    {
        m_hair.SetToRandom(100, dress);
        GetMakRecordServices().NpcRandomize(*this);
    }
    else
    {
        m_skinColor = static_cast<unsigned char>(Appearance::LooksRand() % 3);
        m_skinTone = static_cast<unsigned char>(Appearance::LooksRand() % 6);
        SetEyesColor(static_cast<unsigned char>(Appearance::LooksRand() % 8));
        m_facialFeature.SetToRandom(50, dress);
        m_eyebrows.SetToRandom(100, dress);
        m_hair.SetToRandom(100, dress);
        // This comes after the three hair parts have been rolled, so that they end up with one
        // common colour instead of one each.
        SetHairColor((GetAge() & Character::kElder) ? kElderHairColor
                                                    : static_cast<unsigned char>(Appearance::LooksRand() % 7));
        if (withClothes)
        {
            m_torso.SetToRandom(100, dress);
            m_lowerBody.SetToRandom(100, dress);
            m_shoes.SetToRandom(100, dress);
            m_tattooBack.SetToRandom(10, dress);
            m_tattooTorso.SetToRandom(10, dress);
            m_tattooLeftArm.SetToNone();
            m_tattooRightArm.SetToRandom(10, dress);
            m_tattooLeftLeg.SetToNone();
            m_tattooRightLeg.SetToRandom(10, dress);
            m_makeUpEyes.SetToRandom(10, dress);
            m_makeUpCheeks.SetToRandom(10, dress);
            m_makeUpMouth.SetToRandom(10, dress);
            m_makeUpFace.SetToRandom(10, dress);
            m_gloves.SetToRandom(10, dress);
            m_stockings.SetToRandom(25, dress);
        }
    }
    if (withClothes)
    {
        m_ring.SetToRandom(25, dress);
        m_glasses.SetToRandom(25, dress);
        m_earring.SetToRandom(25, dress);
        m_bracelet.SetToRandom(10, dress);
    }
    // The rolls so far are only on the parts. They must be stored before VerifyESRB, which loads
    // every outfit in turn and would overwrite them.
    SaveCurrentDressSet();
    MakRecordServices& services = GetMakRecordServices();
    const int species = GetSpecies();
    // A face preset beyond its region's styles is held to the region, as a
    // load holds it: the record saved is the record loaded.
    for (int r = 0; r < 4; ++r)
        m_morphTargetValues[r] =
            MorphTargetParam::HeldToRegion(species, r, static_cast<float>(services.EffectsRand2() % 10u));
    for (int r = 4; r < 6; ++r)
    {
        // The word's low 23 bits as the fraction of a float in [1, 2).
        const unsigned int bits = 0x3F800000u | (services.EffectsRand2() & 0x7FFFFFu);
        float unit;
        std::memcpy(&unit, &bits, 4);
        m_morphTargetValues[r] = MorphTargetParam::GetMorphValStart(species, r) +
                                 (unit - 1.0f) * MorphTargetParam::GetMorphValRange(species, r);
    }
    if (!services.IsDebugOptionOn("enable_tav_npc_editing"))
        RandomizeTraits();
    // True when an age bit other than child or teen is set; a child or a teen keeps the wish it
    // has.
    if (GetAge() & ~static_cast<unsigned int>(Character::kChild | Character::kTeen))
        RandomizeWishes();
    Verify();
    VerifyESRB();
}

void MakTavDescription::RandomizeName()
{
    const BString2 family = GetObjectShellServices().GetNewUIString("FamilyName", true);
    unsigned short familyName[kNameLength];
    CopyName(familyName, family.c_str());
    // A surname equal to the "FamilyName" text is kept; any other is replaced. The text goes
    // through CopyName first so that it is cut to the same length as the stored name before the
    // comparison.
    if (!SameName(familyName, m_lastName))
        WidenName(m_lastName, Simulation::NameBank::GetRandomLastName());
    WidenName(m_firstName, Simulation::NameBank::GetRandomFirstName(GetGender() == Character::kMale));
}

void MakTavDescription::RandomizeTraits()
{
    std::vector<unsigned int> candidates;
    for (unsigned int k = 0; k < kTraitKindCount; ++k)
        candidates.push_back(kFirstTraitKind + k);
    const int most = Simulation::TraitManager::GetMaxTraits(GetAgeGenderFlags());
    Simulation::TraitManager made;
    // Each candidate is removed once drawn, whether or not it was added. No trait is tried twice,
    // and the loop ends even when too few fit the age to reach the maximum.
    while (made.GetNumTraits() < most && !candidates.empty())
    {
        const std::size_t p = static_cast<unsigned int>(Appearance::LooksRand()) % candidates.size();
        const unsigned int kind = candidates[p];
        const Simulation::Trait& trait = Simulation::TraitManager::GetTrait(kind);
        if (trait.HasRow() && static_cast<unsigned int>(trait.GetAgeGroupVisible()) <= GetAge())
            made.AddTrait(kind);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(p));
    }
    // The traits are gathered in a separate manager and put in place together, so the old traits
    // do not count towards the maximum.
    m_traitManager = made;
}

void MakTavDescription::RandomizeWishes()
{
    m_wishesManager->SetRandomLifetimeWish();
}

// The counterpart of Randomize for a change of age: it redraws clothes, accessories, traits and,
// for older ages, the wish. Skin colour and face values are not rolled again.
void MakTavDescription::RandomizeNPCDescForNewAgeType()
{
    MakRecordServices& services = GetMakRecordServices();
    services.NpcRandomizeClothes(*this);
    const int dress = static_cast<int>(m_currentDressSet);
    m_ring.SetToRandom(25, dress);
    m_glasses.SetToRandom(25, dress);
    m_earring.SetToRandom(25, dress);
    m_bracelet.SetToRandom(10, dress);
    SaveCurrentDressSet();
    if (!services.IsDebugOptionOn("enable_tav_npc_editing"))
        RandomizeTraits();
    if (GetAge() & ~static_cast<unsigned int>(Character::kChild | Character::kTeen))
        RandomizeWishes();
    Verify();
}

void MakTavDescription::WearRandomPregnancyClothes()
{
    const int dress = static_cast<int>(m_currentDressSet);
    // Asks for sets that carry the flag, where the edit handler passes false to get one without
    // it. There is no save here, so storing the outfit is left to the caller.
    m_torso.SetRandomClothingSetWithFlag(dress, Tav::kMaternity, true);
    m_lowerBody.SetRandomClothingSetWithFlag(dress, Tav::kMaternity, true);
}

// Moves the record to a new age or gender while keeping the look as close as the tables allow. The
// flags go first because they decide the species, then the clothing sets are matched, then the new
// tables are loaded, and the textures are checked last because their counts come from those
// tables.
void MakTavDescription::UpdateAgeRelatedData(unsigned int flags)
{
    m_ageGenderFlags = flags;
    const int species = GetSpecies();
    // The ranges are the new species' now: a value outside them would be
    // held on the next load, so the look saved would not be the look loaded.
    for (int r = 0; r < Tav::kNumMorphTargetRegions; ++r)
        m_morphTargetValues[r] = MorphTargetParam::HeldToRegion(species, r, m_morphTargetValues[r]);
    Tav::DressSetInfo& current = m_dressSets[m_currentDressSet];
    for (int i = 0; i < Character::kNumBodyParts; ++i)
    {
        TavBodyPart* part = m_bodyParts[i];
        const unsigned char set = part->GetCorrespondingClothingSetIndex(species, static_cast<int>(m_currentDressSet));
        part->SetClothingSetIndex(set);
        current.clothingSet[i] = set;
        MakeDressSetsConsistent(i);
    }
    // The loop above has already handled the worn outfit and the parts shared by all. What remains
    // are the outfit-specific parts of the others, matched from their stored index because they
    // are not being worn.
    for (int d = 0; d < kDressSets; ++d)
    {
        if (static_cast<unsigned int>(d) == m_currentDressSet)
            continue;
        for (int j = 0; j < Character::kNumBodyParts; ++j)
            if (m_bodyParts[j]->IsDressSetSpecific())
                m_dressSets[d].clothingSet[j] =
                    m_bodyParts[j]->GetCorrespondingClothingSetIndex(species, d, m_dressSets[d].clothingSet[j]);
    }
    InitQuickdataPointers();
    for (int i = 0; i < Character::kNumBodyParts; ++i)
    {
        TavBodyPart* part = m_bodyParts[i];
        // With 4 variations, textures 0 to 3 are valid, so an index of 5 carried over from the old
        // species becomes 0, on the part and in the outfit.
        if (part->GetTextureIndex() >= part->GetNumPossibleTextureVariations())
        {
            part->TextureIndex() = 0;
            current.texture[i] = 0;
            MakeDressSetsConsistent(i);
        }
    }
    VerifyESRB();
}

// Validation --------------------------------------------------------------------------------

void MakTavDescription::Verify()
{
    auto terminated = [](const unsigned short* name) {
        for (int i = 0; i < kNameLength; ++i)
            if (name[i] == 0)
                return true;
        return false;
    };
    if (!terminated(m_firstName))
        DefaultFirstName();
    if (!terminated(m_lastName))
        DefaultLastName();
    char report[96];
    if (m_skinColor >= 4)
    {
        Snprintf(report, sizeof report, "Bad skin color: %d.  Resetting to %d", m_skinColor, 0);
        AssertWithInfo(report);
        m_skinColor = 0;
    }
    if (m_skinTone >= 6)
    {
        Snprintf(report, sizeof report, "Bad skin tone: %d.  Resetting to %d", m_skinTone, 2);
        AssertWithInfo(report);
        m_skinTone = 2;
    }
    // A repair that stayed on the worn part would be undone by the next
    // outfit change, which loads the stored indices again: the stored set
    // takes what the repair changed, as a change of life stage does. What
    // the repair left alone stays as stored, edits not yet saved included.
    Tav::DressSetInfo& current = m_dressSets[m_currentDressSet < Tav::kNumDressSets ? m_currentDressSet : Tav::kCasual];
    const auto indices = [](const TavBodyPart& part) {
        return std::array<unsigned char, 5>{part.GetClothingSetIndex(), part.GetStoredModelCodeIndex(),
                                            part.GetModelIndex(), part.GetStyleIndex(), part.GetTextureIndex()};
    };
    for (int i = 0; i < Character::kNumBodyParts; ++i)
    {
        TavBodyPart* part = m_bodyParts[i];
        // The five values are in the same order as the stored pointers below, so position k means
        // the same index in both. If Validate changes only the texture, only the stored texture is
        // overwritten.
        const std::array<unsigned char, 5> before = indices(*part);
        part->Validate();
        const std::array<unsigned char, 5> after = indices(*part);
        if (after == before)
            continue;
        unsigned char* stored[] = {&current.clothingSet[i], &current.modelCode[i], &current.model[i], &current.style[i],
                                   &current.texture[i]};
        for (std::size_t k = 0; k < after.size(); ++k)
            if (after[k] != before[k])
                *stored[k] = after[k];
        MakeDressSetsConsistent(i);
    }
}

// Wears each outfit in turn and has the clothes redrawn where a part that must be covered is at
// its nude set. The torso is checked for females, and the lower body unless the torso is a
// one-piece. Loading overwrites the parts, so edits must be stored before this is called.
void MakTavDescription::VerifyESRB()
{
    const unsigned int remembered = m_currentDressSet;
    const int species = GetSpecies();
    for (unsigned int d = 0; d < Tav::kNumDressSets; ++d)
    {
        // Set directly, not through SetCurrentDressSet, and before the redraw below, so that the
        // redraw works on the outfit being checked. The remembered outfit is put back at the end.
        m_currentDressSet = d;
        LoadCurrentDressSet();
        for (int k = 0; k < Character::kNumBodyParts; ++k)
        {
            const bool checked = (k == Character::kTorso && GetGender() == Character::kFemale) ||
                                 (k == Character::kLowerBody && (m_torso.GetClothingFlags() & Tav::kOnePiece) == 0);
            if (!checked)
                continue;
            if (m_dressSets[d].clothingSet[k] == m_bodyParts[k]->GetNudeClothingSetIndex(species))
            {
                GetMakRecordServices().NpcRandomizeClothes(*this);
                // The redraw covers the whole outfit, so its remaining parts need no check.
                break;
            }
        }
    }
    m_currentDressSet = remembered;
    LoadCurrentDressSet();
}

// Costumes ------------------------------------------------------------------------------------

bool MakTavDescription::AreFeetBare() const
{
    const TavBodyPart* shoes = GetBodyPart(Character::kShoes);
    return shoes && shoes->GetClothingSetIndex() == shoes->GetNudeClothingSetIndex(GetSpecies());
}

bool MakTavDescription::ChangeToCostume(const char* name)
{
    const Tav::CostumesQLM6 costume = MakUtils::GetCostumeData(name);
    if (!costume.IsValid())
        return false;
    const int species = GetSpecies();
    const VECTOR<const char*> names = MakUtils::GetClothingSetNames(species, costume);
    for (int b = 0; b < Character::kNumBodyParts; ++b)
    {
        // An empty entry means that the costume says nothing about this part, and what is worn
        // there stays. An unknown costume returns false above, before anything has changed.
        const char* entry = names.VectorGetByIndex(static_cast<unsigned int>(b));
        if (!entry || !*entry)
            continue;
        TavBodyPart* part = m_bodyParts[b];
        part->SetClothingSetIndex(MakUtils::GetClothingSetIndexByName(species, b, entry));
        // The three hair parts are left out, as in the edit handler when a clothing set changes.
        if (b != Character::kFacialFeature && b != Character::kHair && b != Character::kEyebrows)
            part->SwitchToFirstAvailableDegradationStage();
    }
    Verify();
    return true;
}

void MakTavDescription::InitializeToDefaultCostume(int species)
{
    // Identity and look are both reset for the species first, so that the parts then take their
    // defaults from its tables.
    ClearTav(MakUtils::ConvertSpeciesToAgeGenderFlags(species), false, true);
    for (TavBodyPart* part : m_bodyParts)
        part->SetToDefault();
}

// Damage ------------------------------------------------------------------------------------------

BitFlags<unsigned int> MakTavDescription::DegradeSkin()
{
    BitFlags<unsigned int> changed;
    const unsigned int states = m_bodyPartTypeInfo.IsValid() ? m_bodyPartTypeInfo.skinWearStates() : 0;
    // Adding 1 on the left avoids an underflow when there are no states. With 3 states the skin
    // goes from 0 to 1 to 2 and then stays, and the missing flag tells ApplyDamage that there is
    // nothing further to take.
    if (m_skinDegradationState + 1u < states)
    {
        ++m_skinDegradationState;
        changed.setFlag(TavBodyPart::kDegradationChanged, true);
    }
    return changed;
}

// Damages the clothes part by part, then the skin with what clothing does not hold off. The flags
// returned are those of all parts and the skin together. Without an inventory for this neighbour
// nothing is damaged.
BitFlags<unsigned int> MakTavDescription::ApplyDamage(short neighborId, const Weather::DamageEvent& damage,
                                                      short protection)
{
    BitFlags<unsigned int> result;
    if (!InventoryItems::GetInventoryByNeighborID(neighborId))
        return result;
    int skinDamage = damage.amounts[3];
    float total = 0.0f;
    for (TavBodyPart* part : m_bodyParts)
    {
        if (part->IsDressSetSpecific() && skinDamage > 0)
        {
            const int states = part->GetNumPossibleDegradationStates();
            const int styles = part->GetNumValidStyles(part->GetModelCodeIndex());
            // Counts the wear steps left over all styles. With 2 styles of 3 states, at style 0
            // and state 1, that is 6 - 1 - 1 = 4. It must be read before the part's ApplyDamage
            // below, so that the protection is that of the clothes before this hit.
            int remaining = styles * states - (states * part->GetStyleIndex() + part->GetDegradationState()) - 1;
            if (remaining < 0)
                remaining = 0;
            total +=
                static_cast<float>(part->GetCurrentHitPoints() + part->GetHitPointsPerDegradationState() * remaining);
        }
        result.setMask(part->ApplyDamage(damage, protection).Value());
    }
    if (skinDamage <= 0)
        return result;
    if (m_bodyPartTypeInfo.IsValid() && total > m_bodyPartTypeInfo.clothingProtectionThreshold())
    {
        // Clothes protect the skin only if their remaining hit points are above the threshold, and
        // the protection may cancel the damage but not turn it into healing.
        skinDamage -= 2 * protection;
        if (skinDamage < 0)
            skinDamage = 0;
    }
    const int perState = m_bodyPartTypeInfo.IsValid() ? m_bodyPartTypeInfo.skinHitPoints() : 0;
    while (skinDamage > 0)
    {
        // With 10 points left, 20 per state and 35 damage, the first pass uses up 10 and then a
        // whole state of 20, leaving 5; the second enters the next state with 15 points. A hit
        // that takes exactly what is left also moves on a state, so the points do not rest at 0
        // here.
        if (m_skinHitPoints - skinDamage >= 1)
        {
            m_skinHitPoints = static_cast<short>(m_skinHitPoints - skinDamage);
            break;
        }
        const int excess = skinDamage - m_skinHitPoints;
        // In the last state the skin cannot get worse, so the rest of the damage is dropped and
        // the hit points stay as they are.
        if (!DegradeSkin().testFlag(TavBodyPart::kDegradationChanged))
            break;
        result.setFlag(TavBodyPart::kDegradationChanged, true);
        if (perState - excess > 0)
        {
            m_skinHitPoints = static_cast<short>(perState - excess);
            break;
        }
        // A state's worth of hit points was taken; the rest goes on.
        m_skinHitPoints = 0;
        skinDamage = excess - perState;
    }
    return result;
}

// Clothing items -------------------------------------------------------------------------------------

void MakTavDescription::CreateWornClothingItemsInInventory(InventoryItems* inventory, short neighborId, int wearSteps)
{
    if (!inventory)
        return;
    const int species = GetSpecies();
    for (int b = 0; b < Character::kNumBodyParts; ++b)
    {
        TavBodyPart* part = m_bodyParts[b];
        // Shared parts and nude ones have no clothing to turn into an item.
        if (!part->IsDressSetSpecific() || part->GetClothingSetIndex() == part->GetNudeClothingSetIndex(species))
            continue;
        const short id = ClothingItem::FindClothingItemID(MakUtils::GetBodyPartName(b), part->GetClothingSetName());
        if (id <= 0)
            continue;
        // The wear is applied before CopyIndicesTo at the end of the loop, so the new item records
        // the worn state and not a fresh one.
        for (int i = 0; i < wearSteps; ++i)
            part->Degrade();
        auto* item = new ClothingItem(id, species);
        // The item goes to the inventory, and the part keeps a pointer to the same object, so
        // inventory and worn look refer to one item.
        inventory->AddItem(item, 0);
        part->SetClothingItem(item);
        item->SetNeighborID(neighborId);
        CopyIndicesTo(item, part);
    }
}

void MakTavDescription::SetAllClothingItemsFromInventory(short neighborId)
{
    InventoryItems* inventory = InventoryItems::GetInventoryByNeighborID(neighborId);
    if (!inventory)
        return;
    const int species = GetSpecies();
    for (int b = 0; b < Character::kNumBodyParts; ++b)
    {
        TavBodyPart* part = m_bodyParts[b];
        if (!part->IsDressSetSpecific() || part->GetClothingSetIndex() == part->GetNudeClothingSetIndex(species))
            continue;
        ClothingItem* item = inventory->GetClothingItem(neighborId, b);
        // An item is linked only if species, body part and clothing set all agree with what is
        // worn. Its texture and wear may differ; the part's values are then written to the item,
        // not the other way round.
        if (item && item->GetSpecies() == species && item->GetBodyPart() == b &&
            item->GetClothingSetIndex() == part->GetClothingSetIndex())
        {
            CopyIndicesTo(item, part);
            part->SetClothingItem(item);
        }
    }
}

// Puts an inventory item on and returns true if it is worn afterwards. A false result leaves the
// part and its old item as they were, since all checks come before the first change. The stored
// outfit is not touched here.
bool MakTavDescription::WearClothingItem(int bodyPartIndex, short neighborId, int instanceId)
{
    TavBodyPart* part = GetBodyPartByIndex(bodyPartIndex);
    if (neighborId <= 0 || !part || !part->IsDressSetSpecific() || MakUtils::UseArchetype())
        return false;
    InventoryItems* inventory = MakUtils::GetMAKInventory();
    if (!inventory)
        return false;
    InventoryItem* found = inventory->GetItemByInstanceID(static_cast<short>(instanceId));
    auto* item = dynamic_cast<ClothingItem*>(found);
    if (!item || item->GetSpecies() != GetSpecies() || part->GetBodyPartIndex() != bodyPartIndex)
        return false;
    // Wearing the same item again must stop here: going on would release it as the previous item
    // and copy its indices onto the part again.
    if (part->GetClothingItem() == item)
        return true;
    if (ClothingItem* previous = part->GetClothingItem())
        previous->SetNeighborID(0);
    part->CopyFromClothingItem(item);
    part->SetClothingItem(item);
    item->SetNeighborID(neighborId);
    return true;
}

// Texture names and ids ---------------------------------------------------------------------------

namespace
{

unsigned int GameStateTextureID(unsigned int id, bool game)
{
    // The id seeds the checksum, so the suffix is hashed on top of the texture's own name. An id
    // of 0 is left alone, because hashing it would turn "no texture" into an id that looks real.
    if ((GetMakRecordServices().IsDebugOptionOn("display_game_assets_in_mak") || game) && id != 0)
        return EChecksum::ComputeSymbol("_GAME", id);
    return id;
}

unsigned int GameStateTextureID(const char* name, bool game)
{
    return MakUtils::GetGameStateTextureID(name, game);
}

} // namespace

unsigned int MakTavDescription::GetSkinTextureID(int quadrant, bool game) const
{
    if (!m_speciesPartsRow.IsValid() || m_skinColor >= m_speciesPartsRow.skins().size())
        return 0;
    const unsigned int states = m_bodyPartTypeInfo.IsValid() ? m_bodyPartTypeInfo.skinWearStates() : 0;
    // With one wear state, tone 2 and quadrant 1 give 0 + 1 + 6 = 7, and dividing 7 by 3 gives
    // tone 2 again in SetSkinColorAndToneFromTexture. An index beyond the row, or an empty entry,
    // gives 0.
    const unsigned char index = static_cast<unsigned char>(
        m_skinDegradationState + states * static_cast<unsigned int>(quadrant) + 3u * m_skinTone);
    const Tav::BodyPartSkinQLM6 row = m_speciesPartsRow.skins()[m_skinColor];
    const VECTOR<unsigned int> ids = row.textureIds();
    if (!row.IsValid() || index >= ids.size() || ids[index] == 0)
        return 0;
    return GameStateTextureID(ids[index], game);
}

EString MakTavDescription::GetSkinTextureName(int quadrant, bool game) const
{
    const Tav::BodyPartSkinQLM6 row = m_speciesPartsRow.IsValid() && m_skinColor < m_speciesPartsRow.skins().size()
                                          ? m_speciesPartsRow.skins()[m_skinColor]
                                          : Tav::BodyPartSkinQLM6();
    const unsigned int states = m_bodyPartTypeInfo.IsValid() ? m_bodyPartTypeInfo.skinWearStates() : 0;
    const unsigned int index = m_skinDegradationState + states * static_cast<unsigned int>(quadrant);
    if (!row.IsValid() || index >= row.textureIds().size() || row.textureIds()[index] == 0)
        return EString("0");
    // Built from the row's name, the wear state and, for the game, a suffix: a row called "a" in
    // state 1 gives "a_1" or "a_1_GAME". Where there is no texture the text "0" is returned
    // instead.
    char text[256];
    Snprintf(text, sizeof text, "%s_%u%s", row.name(), static_cast<unsigned int>(m_skinDegradationState),
             game ? "_GAME" : "");
    return EString(text);
}

unsigned int MakTavDescription::GetSkinTexturesDatasetID(bool game) const
{
    if (m_skinColor >= 4)
        return 0;
    char text[256];
    Snprintf(text, sizeof text, "%s_sk_%s", GetTypeCode(), GetSkinColorName());
    return GameStateTextureID(text, game);
}

void MakTavDescription::FillInTextureBlendInfo(const TavBodyPart* part, bool game, TextureBlendInfo& info,
                                               int quadrant) const
{
    info.bodyPart = part->GetBodyPart();
    info.rect = part->GetLayoutMapRect();
    info.textureId = part->GetCompositedTextureID(game, quadrant);
    info.reflectionMaskId = part->GetReflectionMaskID(game);
    info.fullReflection = part->HasFullReflection() ? 1 : 0;
}

// Fills one entry for each part of the quadrant and returns how many. The array must have room for
// 11, the longest list. The order of the lists is also the order of the ids in prebaked texture
// names, so changing it changes those names. An unknown quadrant fills nothing.
int MakTavDescription::GetBodyPartTextureInfo(int quadrant, TextureBlendInfo* infos, bool game) const
{
    static constexpr int kHead[] = {Character::kEyes,         Character::kEyebrows,    Character::kMakeUpEyes,
                                    Character::kMakeUpCheeks, Character::kMakeUpMouth, Character::kMakeUpFace,
                                    Character::kFacialFeature};
    static constexpr int kBody[] = {Character::kTattooBack,     Character::kTattooTorso,   Character::kTattooLeftArm,
                                    Character::kTattooRightArm, Character::kTattooLeftLeg, Character::kTattooRightLeg,
                                    Character::kGloves,         Character::kStockings,     Character::kShoes,
                                    Character::kLowerBody,      Character::kTorso};
    static constexpr int kScalp[] = {Character::kHair};
    const int* parts = nullptr;
    int count = 0;
    switch (quadrant)
    {
    case Tav::kMapHead:
        parts = kHead;
        count = 7;
        break;
    case Tav::kMapBody:
        parts = kBody;
        count = 11;
        break;
    case Tav::kMapScalp:
        parts = kScalp;
        count = 1;
        break;
    default:
        return 0;
    }
    for (int i = 0; i < count; ++i)
        FillInTextureBlendInfo(m_bodyParts[parts[i]], game, infos[i], quadrant);
    return count;
}

void MakTavDescription::GetAllTexturesInfoOfQuadrant(int quadrant, std::vector<TextureBodyPartInfo>& list) const
{
    // The skin goes in first and so leads the name. The ids are asked for without the game form,
    // which keeps the names the same in and out of the game.
    MakTavDescriptionNS::AddTextureBodyPartInfoToList(GetSkinTextureID(quadrant, false), "skin", list);
    TextureBlendInfo infos[32];
    const int count = GetBodyPartTextureInfo(quadrant, infos, false);
    // The finished textures were made without the legs under a one-piece
    // outfit, which the compositor leaves out as well.
    const bool onePiece = (m_torso.GetClothingFlags() & Tav::kOnePiece) != 0;
    for (int i = 0; i < count; ++i)
    {
        if (onePiece && infos[i].bodyPart == Character::kLowerBody)
            continue;
        MakTavDescriptionNS::AddTextureBodyPartInfoToList(
            infos[i].textureId, MakTavDescriptionNS::BodyPartToBodyPartString(infos[i].bodyPart), list);
    }
}

// Joins the ids of the quadrant's textures into a name. Skin 12 with a tattoo 345 gives "12_345"
// for the skin layers of the body. The last underscore is removed, but only if there is one: with
// no matching textures the name is empty.
std::string MakTavDescription::GetPrebakedTextureName(bool skinLayers, int quadrant) const
{
    std::vector<TextureBodyPartInfo> list;
    GetAllTexturesInfoOfQuadrant(quadrant, list);
    MakTavDescriptionNS::GenerateTextureName generate(skinLayers, quadrant);
    for (const TextureBodyPartInfo& info : list)
        generate(info);
    std::string name = generate.GetName();
    if (!name.empty())
        name.pop_back();
    return name;
}

EString MakTavDescription::GetCompositeTextureBaseName() const
{
    char text[256];
    // The names are 16-bit text, hence the capital S. They may hold characters that a symbol name
    // cannot, so the result is cleaned afterwards. Records with the same first and last name get
    // the same base name.
    Snprintf(text, sizeof text, "%S_%S", m_firstName, m_lastName);
    EString name(text);
    name.MakeLegalSymbolName();
    return name;
}

EString MakTavDescription::GetCompositeTextureName(const char* baseName, int quadrant) const
{
    // A quadrant outside the table gives an empty middle part rather than a read past its end.
    const char* where =
        quadrant >= 0 && quadrant < Tav::kNumMapLocations ? MakTavDescriptionNS::s_TavPartsMapNames[quadrant] : "";
    char text[256];
    Snprintf(text, sizeof text, "%s_%s_%s", GetTypeCode(), where, baseName ? baseName : "");
    return EString(text);
}

unsigned int MakTavDescription::GetCompositeTextureID(const char* baseName, int quadrant) const
{
    return EResourceManager::CalcId(GetCompositeTextureName(baseName, quadrant).c_str(), true);
}

void MakTavDescription::CopyFrom(const ITavDescription& other)
{
    // A description of another type is ignored, and this record stays as it was.
    if (const auto* record = dynamic_cast<const MakTavDescription*>(&other))
        CopyFrom(*record);
}

void MakTavDescription::CreateFromParents(const ITavDescription* father, const ITavDescription* mother,
                                          unsigned int flags)
{
    // A parent of another type becomes null in the cast, and the overload called here then does
    // nothing, just as for a missing parent.
    CreateFromParents(dynamic_cast<const MakTavDescription*>(father), dynamic_cast<const MakTavDescription*>(mother),
                      flags);
}

float MakTavDescription::ConvertMorphValToScale(float value, int region) const
{
    return MorphTargetParam::ConvertMorphValToScale(value, GetSpecies(), region);
}

int MakTavDescription::GetLifetimeWishId() const
{
    const auto& wish = m_wishesManager->GetLifeState().lifetimeWish;
    // An empty wish slot is reported as 0, so its event id is asked for only when a wish is there.
    return wish.Get() ? wish.GetEventId() : 0;
}
