#include "appearance/npc/NpcTextureRandomizer.h"

#include "appearance/record/LooksRandom.h"
#include "appearance/record/MakTavDescription.h"
#include "appearance/record/MakUtils.h"

#include <cstdlib>
#include <cstring>

namespace NpcTextureRandomizerNS
{
const std::string CASUAL_KEY = "casual";
const std::string FORMAL_KEY = "formal";
const std::string SPORT_KEY = "sport";
const std::string SWIM_KEY = "swim";
const std::string SLEEP_KEY = "sleep";
const std::string BODY_KEY = "body";
const char* const NONE_STRING = "none";
} // namespace NpcTextureRandomizerNS

using namespace NpcTextureRandomizerNS;

// The table sets -------------------------------------------------------------------------

void NPCTextureTables::AddPrebakedTextureTableInfo(const std::string& key, const std::vector<TextureTableInfo>& lists)
{
    m_prebakedTextureTables.emplace(key, lists);
}

void NPCTextureTables::AddFacePrebakedTextureTableInfo(const std::vector<TextureTableInfo>& lists)
{
    m_facePrebakedTextureTables.push_back(lists);
}

const TextureTableInfo* NPCTextureTables::GetPrebakedTextureTableInfo(const std::string& key,
                                                                      unsigned int position) const
{
    const auto found = m_prebakedTextureTables.find(key);
    if (found == m_prebakedTextureTables.end() || position >= found->second.size())
        return nullptr;
    return &found->second[position];
}

const TextureTableInfo* NPCTextureTables::GetFaceTextureTableInfo(std::size_t table, unsigned int position) const
{
    if (table >= m_facePrebakedTextureTables.size() || position >= m_facePrebakedTextureTables[table].size())
        return nullptr;
    return &m_facePrebakedTextureTables[table][position];
}

// Made on first use, so the lists can register into them from any file's
// static construction.
#define TAVS_NPC_TABLE_SET(name)                                                                                       \
    NPCTextureTables* name()                                                                                           \
    {                                                                                                                  \
        static NPCTextureTables tables;                                                                                \
        return &tables;                                                                                                \
    }
TAVS_NPC_TABLE_SET(adult_male)
TAVS_NPC_TABLE_SET(adult_female)
TAVS_NPC_TABLE_SET(child_male)
TAVS_NPC_TABLE_SET(child_female)
TAVS_NPC_TABLE_SET(elder_male)
TAVS_NPC_TABLE_SET(elder_female)
TAVS_NPC_TABLE_SET(teen_male)
TAVS_NPC_TABLE_SET(teen_female)
#undef TAVS_NPC_TABLE_SET

// The randomizer -------------------------------------------------------------------------

NpcTextureRandomizer* NpcTextureRandomizer::GetInstance()
{
    static NpcTextureRandomizer instance;
    return &instance;
}

NpcTextureRandomizer::NpcTextureRandomizer() : m_impl(std::make_unique<Impl>()) {}

NpcTextureRandomizer::~NpcTextureRandomizer() = default;

void NpcTextureRandomizer::Randomize(MakTavDescription* desc)
{
    if (!desc)
        return;
    const NPCTextureTables* tables = m_impl->GetTextureTables(desc->GetSpecies());
    if (!tables)
        return;
    m_impl->RandomizeSkin(*desc, *tables);
    m_impl->ChooseRandomFaceTable(*tables);
    m_impl->RandomizeEyesColor(*desc, *tables);
    m_impl->RandomizeHair(*desc, *tables);
    if (desc->GetGender() == Character::kMale)
        m_impl->RandomizeBeard(*desc, *tables);
    else
        m_impl->RandomizeMakeup(*desc, *tables);
    m_impl->RandomizeBody(*desc, *tables);
    m_impl->RandomizeClothes(*desc, *tables);
}

void NpcTextureRandomizer::RandomizeClothes(MakTavDescription* desc)
{
    if (!desc)
        return;
    if (const NPCTextureTables* tables = m_impl->GetTextureTables(desc->GetSpecies()))
        m_impl->RandomizeClothes(*desc, *tables);
}

NpcTextureRandomizer::Impl::Impl()
{
    NpcTextureTablesNS::LinkTables();
    m_textureTables.emplace(Character::kAdultMale, adult_male());
    m_textureTables.emplace(Character::kAdultFemale, adult_female());
    m_textureTables.emplace(Character::kChildMale, child_male());
    m_textureTables.emplace(Character::kChildFemale, child_female());
    m_textureTables.emplace(Character::kElderMale, elder_male());
    m_textureTables.emplace(Character::kElderFemale, elder_female());
    m_textureTables.emplace(Character::kTeenMale, teen_male());
    m_textureTables.emplace(Character::kTeenFemale, teen_female());
}

NPCTextureTables* NpcTextureRandomizer::Impl::GetTextureTables(int species) const
{
    const auto found = m_textureTables.find(species);
    return found == m_textureTables.end() ? nullptr : found->second;
}

void NpcTextureRandomizer::Impl::RandomizeSkin(MakTavDescription& desc, const NPCTextureTables& tables) const
{
    desc.SetSkinColorAndToneFromTexture(GetRandomSkinTexture(tables));
}

void NpcTextureRandomizer::Impl::ChooseRandomFaceTable(const NPCTextureTables& tables)
{
    // One number is drawn even for a single table, so every species uses the
    // generator alike.
    const unsigned int drawn = static_cast<unsigned int>(Appearance::LooksRand());
    const std::size_t count = tables.GetNumFaceTables();
    m_faceTableIndex = count ? static_cast<unsigned int>(drawn % count) : 0;
}

void NpcTextureRandomizer::Impl::RandomizeEyesColor(MakTavDescription& desc, const NPCTextureTables& tables) const
{
    desc.SetEyesColorFromTexture(GetRandomEyeTexture(tables));
}

void NpcTextureRandomizer::Impl::RandomizeHair(MakTavDescription& desc, const NPCTextureTables& tables) const
{
    desc.SetEyebrowsAndHairColorFromTexture(GetRandomEyebrowsTexture(tables));
}

void NpcTextureRandomizer::Impl::RandomizeBeard(MakTavDescription& desc, const NPCTextureTables& tables) const
{
    const char* name = MakUtils::PassesProbabilityTest(50) ? GetRandomMakeupTexture(tables) : nullptr;
    desc.SetBeardFromTexture(name);
}

void NpcTextureRandomizer::Impl::RandomizeMakeup(MakTavDescription& desc, const NPCTextureTables& tables) const
{
    const char* name = MakUtils::PassesProbabilityTest(10) ? GetRandomMakeupTexture(tables) : nullptr;
    desc.SetMakeupFromTexture(name);
}

void NpcTextureRandomizer::Impl::RandomizeBody(MakTavDescription& desc, const NPCTextureTables& tables) const
{
    const char* name = MakUtils::PassesProbabilityTest(10) ? GetRandomTattooTexture(tables) : nullptr;
    desc.SetTattooFromTexture(name);
}

void NpcTextureRandomizer::Impl::RandomizeClothes(MakTavDescription& desc, const NPCTextureTables& tables) const
{
    const unsigned int remembered = desc.GetCurrentDressSet();
    RandomizeDressSetClothes(Tav::kCasual, CASUAL_KEY, desc, tables);
    RandomizeDressSetClothes(Tav::kFormal, FORMAL_KEY, desc, tables);
    RandomizeDressSetClothes(Tav::kSport, SPORT_KEY, desc, tables);
    RandomizeDressSetClothes(Tav::kSwim, SWIM_KEY, desc, tables);
    RandomizeDressSetClothes(Tav::kSleep, SLEEP_KEY, desc, tables);
    desc.SetCurrentDressSet(remembered);
}

void NpcTextureRandomizer::Impl::RandomizeDressSetClothes(unsigned int dressSet, const std::string& key,
                                                          MakTavDescription& desc, const NPCTextureTables& tables) const
{
    desc.SetCurrentDressSet(dressSet);
    desc.GetBodyPart(Character::kGloves)->SetToNude();
    desc.GetBodyPart(Character::kStockings)->SetToNude();
    desc.SetShoesFromTexture(GetRandomPrebakedTexture(tables, key, kShoes));
    desc.SetLowerBodyFromTexture(GetRandomPrebakedTexture(tables, key, kLowerBody));
    desc.SetTorsoFromTexture(GetRandomPrebakedTexture(tables, key, kTorso));
    desc.SaveCurrentDressSet();
}

const char* NpcTextureRandomizer::Impl::GetRandomSkinTexture(const NPCTextureTables& tables) const
{
    // Always one number, and no "none" test: every skin list names skins.
    const unsigned int drawn = static_cast<unsigned int>(Appearance::LooksRand());
    const TextureTableInfo& info = tables.GetSkinTextureInfo();
    return info.count ? info.textureNames[drawn % info.count] : nullptr;
}

const char* NpcTextureRandomizer::Impl::GetRandomEyeTexture(const NPCTextureTables& tables) const
{
    return GetRandomFaceTexture(tables, kEyes);
}

const char* NpcTextureRandomizer::Impl::GetRandomEyebrowsTexture(const NPCTextureTables& tables) const
{
    return GetRandomFaceTexture(tables, kEyebrows);
}

const char* NpcTextureRandomizer::Impl::GetRandomMakeupTexture(const NPCTextureTables& tables) const
{
    return GetRandomFaceTexture(tables, kBeardOrMakeup);
}

const char* NpcTextureRandomizer::Impl::GetRandomTattooTexture(const NPCTextureTables& tables) const
{
    return GetRandomPrebakedTexture(tables, BODY_KEY, kTattoos);
}

const char* NpcTextureRandomizer::Impl::GetRandomPrebakedTexture(const NPCTextureTables& tables, const std::string& key,
                                                                 unsigned int position) const
{
    const TextureTableInfo* info = tables.GetPrebakedTextureTableInfo(key, position);
    return info ? GetRandomTexture(*info) : nullptr;
}

const char* NpcTextureRandomizer::Impl::GetRandomFaceTexture(const NPCTextureTables& tables,
                                                             unsigned int position) const
{
    const TextureTableInfo* info = tables.GetFaceTextureTableInfo(m_faceTableIndex, position);
    return info ? GetRandomTexture(*info) : nullptr;
}

const char* NpcTextureRandomizer::Impl::GetRandomTexture(const TextureTableInfo& info)
{
    if (info.count == 0 || !info.textureNames)
        return nullptr;
    // A list of one name draws no number.
    const unsigned int position = info.count == 1 ? 0 : static_cast<unsigned int>(Appearance::LooksRand()) % info.count;
    const char* name = info.textureNames[position];
    return IsNoneTexture(name) ? nullptr : name;
}

bool NpcTextureRandomizer::Impl::IsNoneTexture(const char* name)
{
    return name && std::strcmp(name, NONE_STRING) == 0;
}
