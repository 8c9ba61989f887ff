/*
 * Turns stored recipe data into HutRecipe contents and answers size and price questions from them.
 * A resource name becomes an id, the current store copies that id's bytes out, and
 * ReadHutRecipeData walks them as a run of word-aligned records. After the walk it derives the
 * footprint, bounds and, for older headers, the price. The size and price queries try the leading
 * header alone first and parse the whole recipe only when that fails. An id of 0 means "no recipe"
 * throughout.
 */
#include "level/lots/HutRecipe.h"

#include "engine/formats/data/ERBinary.h"
#include "engine/resource/EResourceManager.h"
#include "level/lots/HUTIO.h"
#include "level/lots/HutRecipeFormat.h"
#include "simulation/base/chunk/ResFile.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/registry/ObjectFolder.h"

#include <algorithm>
#include <cstring>

namespace
{

HutRecipeStore gDefaultStore;
HutRecipeStore* gpStore = nullptr;

int Signed(std::uint32_t word)
{
    return static_cast<int>(word);
}

} // namespace

HutRecipeStore::~HutRecipeStore() = default;

// An id counts as valid if its binary is already loaded or the manager can look it up; the
// position and length from the lookup are discarded.
bool HutRecipeStore::IsValid(unsigned id)
{
    unsigned position = 0;
    unsigned length = 0;
    return id != 0 && (_binaryman.IsLoaded(id) || _binaryman.LookupId(id, position, length));
}

// Returns true for a binary that exists but has no data, leaving out empty. False means id 0 or a
// failed AddRef.
bool HutRecipeStore::Read(unsigned id, std::vector<unsigned char>& out)
{
    out.clear();
    if (id == 0)
        return false;
    auto* binary = static_cast<ERBinary*>(_binaryman.AddRef(id));
    if (!binary)
        return false;
    if (binary->GetData())
        out.assign(binary->GetData(), binary->GetData() + binary->GetSize());
    // Balances the AddRef above. The bytes are copied first because the data pointer belongs to
    // the binary.
    _binaryman.DelRef(binary, kDelRefDefault);
    return true;
}

HutRecipeStore& GetHutRecipeStore()
{
    return gpStore ? *gpStore : gDefaultStore;
}

// The store is borrowed, not owned, so it must outlive its use here. Passing null goes back to the
// default store.
void SetHutRecipeStore(HutRecipeStore* store)
{
    gpStore = store;
}

// Leaves header, bounds and readError alone. A recipe that is read again therefore keeps its old
// header values until a header record or the price sum replaces them.
void HutRecipe::ReleaseResources()
{
    floors.clear();
    walls.clear();
    objects.clear();
    objectFloors.clear();
    footprint.clear();
    loaded = false;
}

bool CalcShellBounds(const std::vector<CTilePt>& tiles, EBound3& out)
{
    out = EBound3{};
    if (tiles.empty())
        return false;
    // Starts from the first tile rather than from zero, so a shell lying away from the origin is
    // not stretched to include it.
    out.min = out.max = tiles.front().GetEVec3();
    for (const CTilePt& tile : tiles)
    {
        const EVec3 v = tile.GetEVec3();
        out.min.x = std::min(out.min.x, v.x);
        out.min.y = std::min(out.min.y, v.y);
        out.min.z = std::min(out.min.z, v.z);
        out.max.x = std::max(out.max.x, v.x);
        out.max.y = std::max(out.max.y, v.y);
        out.max.z = std::max(out.max.z, v.z);
    }
    return true;
}

HUTIO::~HUTIO() = default;

// A furnished request has no fallback here and yields 0 when that variant is missing; an
// unfurnished one goes on to try the plain name.
unsigned HUTIO::GetHutRecipeId(const std::string& name, bool furnished)
{
    using namespace hutformat;
    HutRecipeStore& store = GetHutRecipeStore();
    auto idOf = [&](const std::string& resource) {
        const unsigned id = EResourceManager::CalcId(resource.c_str(), true);
        return store.IsValid(id) ? id : 0u;
    };
    if (furnished)
        return idOf(ResourceName(name, Variant::kFurnished));
    const unsigned id = idOf(ResourceName(name, Variant::kUnfurnished));
    return id != 0 ? id : idOf(ResourceName(name, Variant::kPlain));
}

bool HUTIO::ReadHutRecipe(HutRecipe* recipe, unsigned id)
{
    std::vector<unsigned char> bytes;
    // Null data still resets the recipe and gives it default derived values, but makes the result
    // false.
    if (id == 0 || !GetHutRecipeStore().Read(id, bytes))
        return ReadHutRecipeData(recipe, nullptr, 0);
    return ReadHutRecipeData(recipe, bytes.data(), bytes.size());
}

bool HUTIO::ReadHutRecipe(HutRecipe* recipe, ERBinary* binary, void*, unsigned)
{
    if (!binary)
        return ReadHutRecipeData(recipe, nullptr, 0);
    // A non-null pointer makes the reader return true, so a binary without data still counts as
    // found.
    static const unsigned char kNothing = 0;
    return ReadHutRecipeData(recipe, binary->GetData() ? binary->GetData() : &kNothing, binary->GetSize());
}

// Yields 0 when the folder, selector or definition is missing, so such an object adds nothing to a
// summed price.
int HUTIO::GetCatalogPrice(int guid)
{
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* selector = folder ? folder->GetSelectorByGUID(guid) : nullptr;
    if (!selector || !selector->GetDefinition())
        return 0;
    return selector->GetDefinition().Field(ObjDefinition::kPriceOffset);
}

// The result only says whether data was given. Dropped records are reported through readError, and
// the recipe is marked loaded either way.
bool HUTIO::ReadHutRecipeData(HutRecipe* recipe, const unsigned char* data, std::size_t size)
{
    using namespace hutformat;
    if (!recipe)
        return false;
    recipe->ReleaseResources();
    recipe->readError.clear();
    HutRecipe& r = *recipe;
    unsigned lastHeaderVersion = 0;
    // Rounds down to whole words: with four-byte words, 10 bytes are read as 8.
    const std::size_t end = data ? size & ~(kWordSize - 1) : 0;
    std::size_t offset = 0;
    while (offset + kWordSize <= end)
    {
        const std::uint32_t head = ReadWord(data + offset);
        const char type = HeaderType(head);
        // The count excludes the head word, so a count of 5 moves six words on. Even a count of 0
        // advances by one word, which guarantees the loop ends.
        const std::size_t next = offset + kWordSize * (std::size_t{HeaderCount(head)} + 1);
        // Words of the payload that lie within the data.
        const std::size_t have = (end - offset) / kWordSize - 1;
        // Index 0 is the head itself; payload words start at 1.
        auto word = [&](unsigned i) { return ReadWord(data + offset + kWordSize * i); };
        // The data stores the second coordinate before the first, hence word 2 ahead of word 1.
        auto tile = [&] { return CTilePt(Signed(word(2)), Signed(word(1)), Signed(word(3))); };
        unsigned needed = PayloadWords(type);
        // A short wall whose style word exceeds kObjectInWallStyle really carries an object.
        // Lowering needed to kObjectWords also serves as the mark that sends it to the object
        // branch below.
        if (type == kShortWall && have >= kObjectWords && word(5) > kObjectInWallStyle)
            needed = kObjectWords;
        // Noted before the range check, so a header too old or too new to be read still decides
        // whether the price is summed at the end.
        if (type == kHeader)
            lastHeaderVersion = HeaderSubVersion(head);
        // With needed at 0 the header is neither reported as short nor read; it is simply passed
        // over.
        if (type == kHeader &&
            (HeaderSubVersion(head) < kFirstReadHeaderVersion || HeaderSubVersion(head) > kLastReadHeaderVersion))
            needed = 0;
        if (needed > have)
        {
            // The rest of the data cannot hold this record's words.
            r.readError = std::string("record '") + type + "' at byte " + std::to_string(offset) + " needs " +
                          std::to_string(needed) + " payload words, the data holds " + std::to_string(have) +
                          ": dropped";
        }
        else if (type == kHeader && needed != 0)
        {
            r.header.size = Signed(word(1));
            r.header.price = Signed(word(2));
        }
        else if (type == kFloor)
        {
            auto floor = std::make_unique<HRFloorRecord>();
            floor->tile = tile();
            floor->pattern = static_cast<unsigned char>(word(4) & 0xFF);
            r.floors.push_back(std::move(floor));
        }
        else if (IsObjectType(type) || (type == kShortWall && needed == kObjectWords))
        {
            auto object = std::make_unique<HRObjectRecord>();
            object->tile = tile();
            object->direction = Signed(word(4));
            object->guid = Signed(word(5));
            r.objects.push_back(std::move(object));
        }
        else if (type == kObjectFloor)
            r.objectFloors.push_back(std::make_unique<HRObjectFloorRecord>(HRObjectFloorRecord{tile()}));
        else if (type == kShortWall || type == kLongWall)
        {
            auto wall = std::make_unique<HRWallRecord>();
            wall->tile = tile();
            wall->mask = Signed(word(4));
            wall->style = Signed(word(5));
            if (type == kShortWall)
            {
                wall->patternThisSide = Signed(word(7));
                wall->patternOtherSide = Signed(word(8));
            }
            else
            {
                // Only long walls have styles 0 and 3 turned into 1; short walls keep the stored
                // value.
                if (wall->style == 0 || wall->style == 3)
                    wall->style = 1;
                wall->patternThisSide = Signed(word(6));
                wall->patternOtherSide = Signed(word(7));
                wall->side1 = Signed(word(8));
                wall->side2 = Signed(word(9));
                wall->floor1 = static_cast<unsigned char>(word(10) & 0xFF);
                wall->floor2 = static_cast<unsigned char>(word(11) & 0xFF);
            }
            r.walls.push_back(std::move(wall));
        }
        offset = next;
    }

    // Floors, walls and object floors shape the footprint and bounds. Objects do not, so one
    // standing outside them does not enlarge the hut.
    std::vector<CTilePt> tiles;
    for (const auto& floor : r.floors)
        tiles.push_back(floor->tile);
    for (const auto& wall : r.walls)
        tiles.push_back(wall->tile);
    for (const auto& floor : r.objectFloors)
        tiles.push_back(floor->tile);
    // Adds a tile only if no footprint entry matches it yet, and stores it at level 1, so the
    // storeys collapse onto one plan.
    for (const CTilePt& t : tiles)
        if (std::none_of(r.footprint.begin(), r.footprint.end(), CTilePtCompareNoLevel{t}))
            r.footprint.emplace_back(t.GetX(), t.GetY(), 1);
    // The footprint is never left empty: a recipe without tiles occupies the single tile 0, 0.
    if (r.footprint.empty())
        r.footprint.emplace_back(0, 0, 1);
    CalcShellBounds(tiles, r.bounds);
    // Both end tiles count, hence the added 1: bounds from x 2 to x 5 give a sizeX of 4.
    r.sizeX = static_cast<int>(r.bounds.max.x - r.bounds.min.x) + 1;
    r.sizeY = static_cast<int>(r.bounds.max.y - r.bounds.min.y) + 1;
    r.levels = static_cast<int>(r.bounds.max.z - r.bounds.min.z) + 1;

    // Headers below kPricedHeaderVersion, or no header at all, get the price from the catalogue
    // prices of the objects, replacing any price read. Without objects the header's price stands.
    if (!r.objects.empty() && lastHeaderVersion < kPricedHeaderVersion)
    {
        int price = 0;
        for (const auto& object : r.objects)
            price += GetCatalogPrice(object->guid);
        r.header.price = price;
    }
    r.loaded = true;
    return data != nullptr;
}

// Looks only at the first record, which must be a header of at least kPricedHeaderVersion. On
// failure the header argument is left untouched, so callers can go on to a full read.
bool HUTIO::TryReadHutHeaderData(HRHeader& header, const unsigned char* data, std::size_t size)
{
    using namespace hutformat;
    if (!data || size < kWordSize)
        return false;
    const std::uint32_t head = ReadWord(data);
    if (HeaderType(head) != kHeader || HeaderSubVersion(head) < kPricedHeaderVersion)
        return false;
    // Both payload words must lie within the data.
    if (size < kWordSize * (1 + kHeaderWords))
        return false;
    header.size = Signed(ReadWord(data + kWordSize));
    header.price = Signed(ReadWord(data + 2 * kWordSize));
    return true;
}

bool HUTIO::TryReadHutHeaderOnly(HRHeader& header, unsigned id)
{
    std::vector<unsigned char> bytes;
    if (id == 0 || !GetHutRecipeStore().Read(id, bytes))
        return false;
    return TryReadHutHeaderData(header, bytes.data(), bytes.size());
}

int HUTIO::GetSizeFromHutRecipe(const ObjSelector& selector)
{
    const unsigned id = GetHutRecipeId(selector.GetName(), false);
    HRHeader header;
    if (TryReadHutHeaderOnly(header, id))
        return header.size;
    // Reached for older headers and for a missing recipe; with id 0 the result is the default
    // header size.
    HutRecipe recipe;
    ReadHutRecipe(&recipe, id);
    return recipe.header.size;
}

int HUTIO::GetPriceFromObjSelector(ObjSelector& selector, bool furnished, bool withCatalogue)
{
    unsigned id = GetHutRecipeId(selector.GetName(), furnished);
    // Falls back to the unfurnished or plain recipe when no furnished one exists.
    if (id == 0)
        id = GetHutRecipeId(selector.GetName(), false);
    HutRecipe recipe;
    // The full read is needed for older headers because it is what sums the object prices.
    if (!TryReadHutHeaderOnly(recipe.header, id))
        ReadHutRecipe(&recipe, id);
    return GetPriceFromHutRecipe(selector, recipe, withCatalogue);
}

int HUTIO::GetPriceFromHutRecipe(ObjSelector& selector, const HutRecipe& recipe, bool withCatalogue)
{
    int price = recipe.header.price;
    const ObjSelector* master = selector.GetMasterSelector();
    // The master's catalogue price counts ten times: a recipe price of 500 and a master price of
    // 30 give 800. Without a master or its definition, the recipe price is returned alone.
    if (withCatalogue && master && master->GetDefinition())
        price += 10 * master->GetDefinition().Field(ObjDefinition::kPriceOffset);
    return price;
}

bool HUTIO::ReadHutRecipeForShellLevel(const std::string& base, int level, HutRecipe& recipe, std::string& name)
{
    // The caller receives the level's name even when no recipe is found under it.
    name = hutformat::LevelName(base, level);
    // Answers whether a recipe was found: a missing one still leaves the
    // recipe marked loaded, which would pass an upgrade with nothing in it.
    return ReadHutRecipe(&recipe, GetHutRecipeId(name, false));
}
