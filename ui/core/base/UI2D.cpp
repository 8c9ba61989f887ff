/*
 * Keeps the list of named picture entries and answers a draw request with an entry's own picture
 * or the blank one. InstallEntry drops an older entry of the same name, and AddEntry takes the
 * reference and starts the load. GetShader then moves the entry on as it is called, from loading
 * through a pending state change to ready. The record's flags tell how far it has come, and
 * RemoveEntry relies on them to give back the right kind of reference. Pictures are reached
 * through a UIPictureSource, which ShaderManagerPictures implements over the shader manager.
 */
#include "ui/core/base/UI2D.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ETexture.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "simulation/objects/catalog/ObjSelector.h"

#include <cstring>
#include <new>

namespace
{
UI2D* sUI2D = nullptr;

class ShaderManagerPictures : public UIPictureSource
{
public:
    ERShader* AddRef(unsigned int id) override { return static_cast<ERShader*>(_shaderman.AddRef(id)); }
    ERShader* AddRefAsync(unsigned int id) override { return static_cast<ERShader*>(_shaderman.AddRefAsync(id)); }
    ERShader* GetIfArrived(unsigned int id) override { return static_cast<ERShader*>(_shaderman.GetRef(id)); }
    void AddRef(ERShader* picture) override { _shaderman.AddRef(picture); }
    void DelRef(ERShader* picture) override { _shaderman.DelRef(picture, kDelRefDefault); }
    void DelRefAsync(unsigned int id) override { _shaderman.DelRefAsync(id, kDelRefDefault); }
    void AddRefId(unsigned int id) override { _shaderman.AddRefAsync(id); }
    void DelRefId(unsigned int id) override { _shaderman.DelRef(id, kDelRefDefault); }
    bool SupportsMultiShaderStates(ERShader* picture) override { return picture->IsMultiShader(); }
    bool SetShaderASyncForState(ERShader* picture, int state) override
    {
        picture->SetShaderASyncForState(state);
        // The shader says nothing of a refusal: it took the request when it
        // knows the state and is not busy with another one.
        if (picture->GetMultiShaderStateID(state) == 0)
            return false;
        // Reaching the state at once counts as taken too, so a picture that is already there is
        // not reported as a refusal.
        return picture->GetCurrentStateValue() == state || picture->IsStateChangePending();
    }
    bool IsStateChangePending(ERShader* picture) override { return picture->IsStateChangePending(); }
    void Advance(ERShader* picture) override { picture->Update(0.0f, 0, 0, 0); }
    int GetCurrentState(ERShader* picture) override { return picture->GetCurrentStateValue(); }
    unsigned int GetMultiShaderStateID(ERShader* picture, int state) override
    {
        return picture->GetMultiShaderStateID(state);
    }
    ERShader* MakeThumbnailPicture(const SelectorThumbnail& thumbnail) override;
};

// The thumbnail's palette colours become the pixels of a texture of its
// size, and that texture the only pass of a shader of its own, which no
// manager lists: the last reference given back deletes both.
ERShader* ShaderManagerPictures::MakeThumbnailPicture(const SelectorThumbnail& thumbnail)
{
    if (!_pGfx)
        return nullptr;
    ETextureDef def;
    def.width = SelectorThumbnail::kSide;
    def.height = SelectorThumbnail::kSide;
    def.format = kTexFormatRGBA32;
    def.bitsPerPixel = 32;
    ETexture* texture = _pGfx->CreateTexture(def, false);
    if (!texture)
        return nullptr;
    int pitch = 0;
    int rows = 0;
    unsigned char* pixels =
        texture->UpdateBegin(kTextureUpdateLinear) ? texture->UpdateMipLevel(0, pitch, rows) : nullptr;
    // The copy below writes kSide rows of kSide four-byte pixels, so a smaller mapped area is
    // refused before anything is written.
    if (!pixels || rows < SelectorThumbnail::kSide || pitch < SelectorThumbnail::kSide * 4)
    {
        _pGfx->Destroy(texture);
        return nullptr;
    }
    for (int y = 0; y < SelectorThumbnail::kSide; ++y)
        for (int x = 0; x < SelectorThumbnail::kSide; ++x)
        {
            // Each texel is an index into a palette of four-byte colours: a texel of 5 copies the
            // four bytes from palette offset 20. Rows are stepped by pitch, not by kSide * 4,
            // because the texture may pad its rows.
            const unsigned char index = thumbnail.texels[y * SelectorThumbnail::kSide + x];
            std::memcpy(pixels + y * pitch + x * 4, thumbnail.palette + index * 4, 4);
        }
    texture->UpdateEnd();
    auto* picture = new (std::nothrow) ERShader;
    if (!picture)
    {
        // No shader has taken the texture over yet, so it has to be destroyed here.
        _pGfx->Destroy(texture);
        return nullptr;
    }
    // A new resource holds the one reference it is made with.
    picture->CreateEShaderForTexture(texture);
    return picture;
}

} // namespace

UIPictureSource& GetShaderManagerPictures()
{
    // Built on the first call and kept until the program ends, so it outlives a table that is
    // deleted in Shutdown and still releases its pictures through it.
    static ShaderManagerPictures pictures;
    return pictures;
}

UI2D::UI2D(UIPictureSource& source) : mSource(source), mList(kRecords)
{
    // Loaded synchronously, so that there is a picture to answer with while others are still on
    // their way.
    mDefault = mSource.AddRef(EResourceManager::CalcId(kDefaultPictureName));
}

UI2D::~UI2D()
{
    // RemoveEntry takes the record off the list, so the head is read anew each time until none is
    // left.
    while (Record* r = mList.Head())
        RemoveEntry(r);
    if (mDefault)
        mSource.DelRef(mDefault);
}

// After Shutdown the next call makes a fresh, empty table.
UI2D* UI2D::Instance()
{
    if (!sUI2D)
        sUI2D = new UI2D;
    return sUI2D;
}

void UI2D::Shutdown()
{
    delete sUI2D;
    sUI2D = nullptr;
}

// The old table is deleted first, so the current instance must not be passed in. With null, the
// next Instance call makes a default table again.
void UI2D::Install(UI2D* table)
{
    delete sUI2D;
    sUI2D = table;
}

bool UI2D::InstallEntry(const char* name, unsigned int shaderId, const char* owner, int state)
{
    // The check for room comes before the old entry is removed: in a full table even a replacement
    // is refused, and the old entry stays as it was.
    if (!name || mList.IsFull())
        return false;
    UnInstallEntry(name);
    return AddEntry(name, shaderId, nullptr, owner, state);
}

bool UI2D::InstallEntry(const char* name, ERShader* picture, const char* owner, int state)
{
    if (!name || !picture || mList.IsFull())
        return false;
    // This may give back the old entry's reference to the very same picture before AddEntry takes
    // the new one, so the caller must hold a reference of its own during the call.
    UnInstallEntry(name);
    return AddEntry(name, 0, picture, owner, state);
}

// Does not look for an existing entry of the name; InstallEntry has removed it by then. Name and
// owner are kept as pointers, so both strings must outlive the entry.
bool UI2D::AddEntry(const char* name, unsigned int shaderId, ERShader* picture, const char* owner, int state)
{
    Record* record = mList.Take();
    if (!record)
        return false;
    mList.Append(record);
    record->name = name;
    record->shaderId = shaderId;
    record->owner = owner;
    record->state = state;
    if (picture)
    {
        mSource.AddRef(picture);
        record->picture = picture;
    }
    else
    {
        record->picture = mSource.AddRefAsync(shaderId);
        // A null answer means that the picture was requested in the background. The flag makes
        // RemoveEntry give the reference back by id, as there is no pointer yet.
        record->loading = record->picture == nullptr;
    }
    if (record->picture && mSource.SupportsMultiShaderStates(record->picture))
    {
        // If the request is refused or still under way, the flag stays set and GetShader carries
        // on from there. If the picture is already in the state, the entry is finished at once.
        record->statePending = true;
        if (RequestState(*record) && !mSource.IsStateChangePending(record->picture))
            TakeStatePicture(*record);
    }
    return true;
}

UI2D::Record* UI2D::FindEntry(const char* name)
{
    for (Record* r = mList.Head(); r; r = r->next)
        if (SameUIName(r->name, name))
        {
            // Names asked for often stay near the front and are found sooner. The list order
            // therefore changes with lookups and carries no meaning.
            mList.MoveToFront(r);
            return r;
        }
    return nullptr;
}

bool UI2D::RequestState(Record& record)
{
    // Only the low byte of the state counts: 0x103 asks for state 3. GetShader and
    // TakeStatePicture mask it in the same way, and the comparisons would fail if one of them did
    // not.
    record.stateRequested = mSource.SetShaderASyncForState(record.picture, record.state & 0xFF);
    return record.stateRequested;
}

void UI2D::TakeStatePicture(Record& record)
{
    record.statePending = false;
    // One reference at most is taken per entry, to match the single DelRefId in RemoveEntry. An id
    // of 0 means that there is no state picture to hold.
    if (record.stateShaderId)
        return;
    record.stateShaderId = mSource.GetMultiShaderStateID(record.picture, record.state & 0xFF);
    if (record.stateShaderId)
        mSource.AddRefId(record.stateShaderId);
}

ERShader* UI2D::GetShader(const char* name)
{
    Record* record = name ? FindEntry(name) : nullptr;
    if (!record)
        return nullptr;
    if (record->loading || !record->picture)
    {
        // Takes no further reference: the one from the background request now stands for the
        // picture. Clearing loading below makes RemoveEntry release it by pointer instead of by
        // id.
        ERShader* arrived = mSource.GetIfArrived(record->shaderId);
        if (!arrived)
            return mDefault;
        record->picture = arrived;
        if (mSource.SupportsMultiShaderStates(arrived))
        {
            RequestState(*record);
            record->statePending = true;
        }
        record->loading = false;
    }
    if (record->statePending)
    {
        // The last request was refused, so it is made again and the blank picture is shown for
        // this call.
        if (!record->stateRequested)
        {
            RequestState(*record);
            return mDefault;
        }
        mSource.Advance(record->picture);
        if (mSource.IsStateChangePending(record->picture))
            return mDefault;
        TakeStatePicture(*record);
    }
    if (!mSource.SupportsMultiShaderStates(record->picture))
        return record->picture;
    // Another entry may share this picture and have steered it to a different state since, so the
    // wanted state is requested again on each call.
    if (!RequestState(*record))
        return mDefault;
    mSource.Advance(record->picture);
    // The picture is handed out only while it shows this entry's state; during a change the movie
    // gets the blank one.
    return mSource.GetCurrentState(record->picture) == (record->state & 0xFF) ? record->picture : mDefault;
}

bool UI2D::UnInstallEntry(const char* name)
{
    if (!name)
        return false;
    for (Record* r = mList.Head(); r; r = r->next)
        if (SameUIName(r->name, name))
        {
            RemoveEntry(r);
            return true;
        }
    return false;
}

bool UI2D::UnInstallAllEntries(const char* owner)
{
    bool removed = false;
    for (Record* r = mList.Head(); r;)
    {
        // The successor is read first, because RemoveEntry gives the record back to the list.
        Record* next = r->next;
        if (r->owner == owner)
        {
            RemoveEntry(r);
            removed = true;
        }
        r = next;
    }
    return removed;
}

// Gives back what the entry holds, which depends on how far it came: the state picture's reference
// if one was taken, then either the background request or the picture itself. This must precede
// the list's Release, since the record's fields are needed for it.
void UI2D::RemoveEntry(Record* record)
{
    if (record->stateShaderId)
        mSource.DelRefId(record->stateShaderId);
    if (record->loading)
        mSource.DelRefAsync(record->shaderId);
    else if (record->picture)
        mSource.DelRef(record->picture);
    mList.Release(record);
}
