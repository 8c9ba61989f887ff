// Random looks for the town's residents who are neither playable nor service
// persons. Such a person is drawn with finished textures that exist as they
// are among the game data, so its record may only name textures from fixed
// lists, one set of lists per species; the randomizer draws a look from them
// and writes it through the record's own setters.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class MakTavDescription;

// One list of texture names. The names live for the whole run; a name may
// stand more than once, each time one more chance in a draw.
struct TextureTableInfo
{
    const char* const* textureNames = nullptr;
    unsigned int count = 0;
};

// Every list of one species: the skin list, the clothing and body lists by
// key, and the face tables (one per hair colour, so a look drawn from one
// matches in colour).
class NPCTextureTables
{
public:
    // A key already present keeps its lists.
    void AddPrebakedTextureTableInfo(const std::string& key, const std::vector<TextureTableInfo>& lists);
    void AddFacePrebakedTextureTableInfo(const std::vector<TextureTableInfo>& lists);
    void SetSkinTextureInfo(const TextureTableInfo& info) { m_skinTextureInfo = info; }

    const TextureTableInfo& GetSkinTextureInfo() const { return m_skinTextureInfo; }
    // Null when the key or the position is missing.
    const TextureTableInfo* GetPrebakedTextureTableInfo(const std::string& key, unsigned int position) const;
    std::size_t GetNumFaceTables() const { return m_facePrebakedTextureTables.size(); }
    // Null when the table or the position is missing.
    const TextureTableInfo* GetFaceTextureTableInfo(std::size_t table, unsigned int position) const;

private:
    TextureTableInfo m_skinTextureInfo;
    std::map<std::string, std::vector<TextureTableInfo>> m_prebakedTextureTables;
    std::vector<std::vector<TextureTableInfo>> m_facePrebakedTextureTables;
};

// The table set of each species, made on its first call. The lists register
// themselves while the program starts, so the sets are full before anything
// draws from them.
NPCTextureTables* adult_male();
NPCTextureTables* adult_female();
NPCTextureTables* child_male();
NPCTextureTables* child_female();
NPCTextureTables* elder_male();
NPCTextureTables* elder_female();
NPCTextureTables* teen_male();
NPCTextureTables* teen_female();

namespace NpcTextureRandomizerNS
{
extern const std::string CASUAL_KEY;
extern const std::string FORMAL_KEY;
extern const std::string SPORT_KEY;
extern const std::string SWIM_KEY;
extern const std::string SLEEP_KEY;
extern const std::string BODY_KEY;
// No texture at all.
extern const char* const NONE_STRING;

// Positions of the lists under a clothing key, under "body" and in a face
// table.
enum
{
    kShoes = 0,
    kLowerBody = 1,
    kTorso = 2,
    kBodySkins = 0,
    kTattoos = 1,
    kHeadSkins = 0,
    kEyes = 1,
    kEyebrows = 2,
    kBeardOrMakeup = 3,
};
} // namespace NpcTextureRandomizerNS

class NpcTextureRandomizer
{
public:
    static NpcTextureRandomizer* GetInstance();

    // Skin, eyes, eyebrows and hair colour, beard or make-up, a tattoo and
    // the clothes of all five dress sets. A record of no known species is
    // left as it is.
    void Randomize(MakTavDescription* desc);
    // The shoes, lower body and torso of all five dress sets.
    void RandomizeClothes(MakTavDescription* desc);

    class Impl;
    Impl& GetImpl() { return *m_impl; }

    NpcTextureRandomizer();
    ~NpcTextureRandomizer();
    NpcTextureRandomizer(const NpcTextureRandomizer&) = delete;
    NpcTextureRandomizer& operator=(const NpcTextureRandomizer&) = delete;

private:
    std::unique_ptr<Impl> m_impl;
};

class NpcTextureRandomizer::Impl
{
public:
    Impl();

    // Null for a species without tables.
    NPCTextureTables* GetTextureTables(int species) const;

    void RandomizeSkin(MakTavDescription& desc, const NPCTextureTables& tables) const;
    void ChooseRandomFaceTable(const NPCTextureTables& tables);
    void RandomizeEyesColor(MakTavDescription& desc, const NPCTextureTables& tables) const;
    void RandomizeHair(MakTavDescription& desc, const NPCTextureTables& tables) const;
    void RandomizeBeard(MakTavDescription& desc, const NPCTextureTables& tables) const;
    void RandomizeMakeup(MakTavDescription& desc, const NPCTextureTables& tables) const;
    void RandomizeBody(MakTavDescription& desc, const NPCTextureTables& tables) const;
    void RandomizeClothes(MakTavDescription& desc, const NPCTextureTables& tables) const;
    void RandomizeDressSetClothes(unsigned int dressSet, const std::string& key, MakTavDescription& desc,
                                  const NPCTextureTables& tables) const;

    // Draws: null for "none" and for a list that is missing.
    const char* GetRandomSkinTexture(const NPCTextureTables& tables) const;
    const char* GetRandomEyeTexture(const NPCTextureTables& tables) const;
    const char* GetRandomEyebrowsTexture(const NPCTextureTables& tables) const;
    const char* GetRandomMakeupTexture(const NPCTextureTables& tables) const;
    const char* GetRandomTattooTexture(const NPCTextureTables& tables) const;
    const char* GetRandomPrebakedTexture(const NPCTextureTables& tables, const std::string& key,
                                         unsigned int position) const;
    const char* GetRandomFaceTexture(const NPCTextureTables& tables, unsigned int position) const;
    static const char* GetRandomTexture(const TextureTableInfo& info);
    static bool IsNoneTexture(const char* name);

    unsigned int GetFaceTableIndex() const { return m_faceTableIndex; }

private:
    std::map<int, NPCTextureTables*> m_textureTables;
    unsigned int m_faceTableIndex = 0;
};

namespace NpcTextureTablesNS
{
// Defined beside the lists: a call keeps their registrars in the program
// when it is linked from a static library.
void LinkTables();
} // namespace NpcTextureTablesNS
