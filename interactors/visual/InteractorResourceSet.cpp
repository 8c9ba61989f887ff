/*
 * Keeps the models, shaders and textures an interactor uses in caches sorted by id, next to lists
 * of the ids whose references the set must give back. Adding takes a reference from a source and
 * lists the id; getting looks in the cache first and asks the source only on a miss. Clearing,
 * destroying or assigning over a set releases one reference per listed id. The sources are the
 * engine's resource managers unless SetSources has put others in their place.
 */
#include "interactors/visual/InteractorResourceSet.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"

#include <algorithm>

namespace InteractorModule
{

namespace
{

// Adapts an engine resource manager to the source interface; it holds a reference to the manager
// and does not own it.
class ManagerSource : public InteractorResourceSource
{
public:
    explicit ManagerSource(EResourceManager& manager) : mManager(manager) {}
    EResource* AddRefAsync(unsigned int id) override { return mManager.AddRefAsync(id); }
    EResource* GetRef(unsigned int id) override { return mManager.GetRef(id); }
    void DelRefAsync(unsigned int id) override { mManager.DelRefAsync(id, kDelRefDefault); }

private:
    EResourceManager& mManager;
};

// Null means the engine's own manager is used.
InteractorResourceSource* gModels = nullptr;
InteractorResourceSource* gShaders = nullptr;
InteractorResourceSource* gTextures = nullptr;

// Binary search, so the map must stay sorted by id. It returns the first entry not below the id,
// which may be a different one: among 3, 7 and 9 a search for 8 yields 9. Callers therefore
// compare the id before using the entry, and Insert places a new one exactly there to keep the
// order.
template <class Map>
auto Find(Map& map, unsigned int id)
{
    return std::lower_bound(map.begin(), map.end(), id,
                            [](const auto& entry, unsigned int key) { return entry.first < key; });
}

// False when the id is already cached.
template <class Map, class T>
bool Insert(Map& map, unsigned int id, T* resource)
{
    auto at = Find(map, id);
    if (at != map.end() && at->first == id)
        return false;
    map.insert(at, {id, resource});
    return true;
}

template <class Map>
bool Contains(Map& map, unsigned int id)
{
    auto at = Find(map, id);
    return at != map.end() && at->first == id;
}

// False means either that the id was cached already, with no new reference taken, or that the
// source returned no resource.
template <class T, class Map>
bool Add(Map& map, std::vector<unsigned int>& ids, InteractorResourceSource& source, unsigned int id)
{
    if (Contains(map, id))
        return false;
    EResource* resource = source.AddRefAsync(id);
    // Listed even when the resource is null, because the request was made and Drop has to match
    // it. Adding such an id again makes a second request and lists it twice, so it is also
    // released twice.
    ids.push_back(id);
    return resource && Insert(map, id, static_cast<T*>(resource));
}

// A null result is not cached, so the next call asks the source again. The id is not listed
// either: only Add does that, and Drop releases listed ids alone.
template <class T, class Map>
T* Get(Map& map, InteractorResourceSource& source, unsigned int id)
{
    auto at = Find(map, id);
    if (at != map.end() && at->first == id)
        return at->second;
    EResource* resource = source.GetRef(id);
    if (!resource)
        return nullptr;
    Insert(map, id, static_cast<T*>(resource));
    return static_cast<T*>(resource);
}

template <class Map>
void Drop(Map& map, std::vector<unsigned int>& ids, InteractorResourceSource& source)
{
    // Walks the id list rather than the map, since the two can differ: a failed Add is listed but
    // not cached, and a resource found by Get is cached but not listed.
    for (unsigned int id : ids)
        source.DelRefAsync(id);
    ids.clear();
    map.clear();
}

} // namespace

// The source is looked up on every call, so a replacement takes effect at once, also for sets that
// already exist.
InteractorResourceSource& InteractorResourceSource::Models()
{
    static ManagerSource engine(_modelman);
    return gModels ? *gModels : engine;
}

InteractorResourceSource& InteractorResourceSource::Shaders()
{
    static ManagerSource engine(_shaderman);
    return gShaders ? *gShaders : engine;
}

InteractorResourceSource& InteractorResourceSource::Textures()
{
    static ManagerSource engine(_textureman);
    return gTextures ? *gTextures : engine;
}

// Passing null for a kind restores the engine's manager. The sources are not owned and must
// outlive their use here. A set releases through whichever source is current at that time, so sets
// should be cleared before the sources are switched, or their references go back to the wrong one.
void InteractorResourceSource::SetSources(InteractorResourceSource* models, InteractorResourceSource* shaders,
                                          InteractorResourceSource* textures)
{
    gModels = models;
    gShaders = shaders;
    gTextures = textures;
}

InteractorResourceSet::InteractorResourceSet(InteractorResourceSet&& other) noexcept
    : mModels(std::move(other.mModels)), mShaders(std::move(other.mShaders)), mTextures(std::move(other.mTextures)),
      mModelIds(std::move(other.mModelIds)), mShaderIds(std::move(other.mShaderIds)),
      mTextureIds(std::move(other.mTextureIds)), mOrderTableData(std::move(other.mOrderTableData))
{
    // Each listed id stands for one reference, which now belongs to this set; an id left behind
    // would be released a second time when the other set is cleared.
    other.mModelIds.clear();
    other.mShaderIds.clear();
    other.mTextureIds.clear();
}

InteractorResourceSet& InteractorResourceSet::operator=(InteractorResourceSet&& other) noexcept
{
    if (this != &other)
    {
        // The set's own references must be released before its id lists are overwritten, or
        // nothing would remember them. The self check above matters for the same reason: clearing
        // first would empty the very set being moved.
        ClearSet();
        mModels = std::move(other.mModels);
        mShaders = std::move(other.mShaders);
        mTextures = std::move(other.mTextures);
        mModelIds = std::move(other.mModelIds);
        mShaderIds = std::move(other.mShaderIds);
        mTextureIds = std::move(other.mTextureIds);
        mOrderTableData = std::move(other.mOrderTableData);
        other.mModelIds.clear();
        other.mShaderIds.clear();
        other.mTextureIds.clear();
    }
    return *this;
}

InteractorResourceSet::~InteractorResourceSet()
{
    ClearSet();
}

bool InteractorResourceSet::AddModel(unsigned int id)
{
    return Add<ERModel>(mModels, mModelIds, InteractorResourceSource::Models(), id);
}

bool InteractorResourceSet::AddShader(unsigned int id)
{
    return Add<ERShader>(mShaders, mShaderIds, InteractorResourceSource::Shaders(), id);
}

ERModel* InteractorResourceSet::GetModel(unsigned int id)
{
    return Get<ERModel>(mModels, InteractorResourceSource::Models(), id);
}

ERShader* InteractorResourceSet::GetShader(unsigned int id)
{
    return Get<ERShader>(mShaders, InteractorResourceSource::Shaders(), id);
}

// Works only for shaders taken with AddShader; one merely cached by GetShader is not listed, so it
// stays and the result is false.
bool InteractorResourceSet::RemoveShader(unsigned int id)
{
    auto listed = std::find(mShaderIds.begin(), mShaderIds.end(), id);
    if (listed == mShaderIds.end())
        return false;
    InteractorResourceSource::Shaders().DelRefAsync(id);
    auto cached = Find(mShaders, id);
    // The cache entry may be missing if the source returned null when the shader was added.
    if (cached != mShaders.end() && cached->first == id)
        mShaders.erase(cached);
    mShaderIds.erase(listed);
    return true;
}

void InteractorResourceSet::ClearSet()
{
    Drop(mModels, mModelIds, InteractorResourceSource::Models());
    Drop(mShaders, mShaderIds, InteractorResourceSource::Shaders());
    Drop(mTextures, mTextureIds, InteractorResourceSource::Textures());
    mOrderTableData.clear();
}

// Stores a copy, so resetting the link below leaves the caller's entry unchanged.
void InteractorResourceSet::AddOrderTableData(EOrderTableData& entry)
{
    mOrderTableData.push_back(entry);
    // Never filed already: the level chains it afresh.
    mOrderTableData.back().next = nullptr;
}

// Entries are numbered from 0 in the order they were added; an index at or past the end gives
// null, so a caller can count up until then.
EOrderTableData* InteractorResourceSet::GetOrderTableData(unsigned int index)
{
    return index < mOrderTableData.size() ? &mOrderTableData[index] : nullptr;
}

} // namespace InteractorModule
