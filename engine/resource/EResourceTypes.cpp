/*
 * Maps each resource type number to its folder, header rule and slot count, and holds the engine's
 * static managers with their start and shutdown orders. A load enters through a manager's
 * AllocateAndLoadResource with the file already at the resource's data. Animations and note tracks
 * go to an installed factory function, or else to LoadRawResource, which creates the object and
 * has LoadRaw check the header and copy the payload into the manager's memory. Audio streams and
 * movies are instead handed the file and their range in it. Back ends add managers through
 * RegisterEngineResourceManager, which changes working copies of the two constant order tables,
 * filled on first use.
 */
#include "engine/resource/EResourceTypes.h"

#include "engine/core/EConsoleServices.h"
#include "engine/core/EMovie.h"
#include "engine/core/ERenderServices.h"
#include "engine/formats/audio/ERAmbientScore.h"
#include "engine/formats/audio/ERSoundResources.h"
#include "engine/formats/data/ERFlash.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/resource/EResourceFormats.h"
#include "engine/resource/EResourceLoader.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "platform/os/OS.h"

#include <cstring>

namespace
{

// A row states just the number and the slots by hand; folder, magic and versions come from the
// format, so the table cannot disagree with EFormats about them.
constexpr EResourceTypeInfo Row(EResourceTypeNumber number, const EResourceFormat& format, int slots)
{
    // The values are matched by position, so this order must follow the one EResourceTypeInfo
    // takes them in.
    return {number, format.folder, slots, format.hasHeader, format.magic, format.minVersion, format.maxVersion};
}

// Both FindResourceType lookups scan from the top and stop at the first match, so numbers and
// folder names must be unique; the order of the rows does not matter to them. The last value in a
// row is its slot count. As a constant the table is ready before any static manager is
// constructed.
constexpr EResourceTypeInfo kTypes[] = {
    Row(kResTypeShaders, EFormats::kShaders, 800),
    Row(kResTypeTextures, EFormats::kTextures, 800),
    Row(kResTypeAnimations, EFormats::kAnimations, 500),
    Row(kResTypeModels, EFormats::kModels, 250),
    Row(kResTypeSamples, EFormats::kSamples, 125),
    Row(kResTypeCharacters, EFormats::kCharacters, 100),
    Row(kResTypeDatasets, EFormats::kDatasets, 100),
    Row(kResTypeQuickdatas, EFormats::kQuickdatas, 10),
    Row(kResTypeFlashes, EFormats::kFlashes, 50),
    Row(kResTypeEmitters, EFormats::kEmitters, 4),
    Row(kResTypeEffectsAttachments, EFormats::kEffectsAttachments, 475),
    Row(kResTypeEffectsEmitters, EFormats::kEffectsEmitters, 50),
    Row(kResTypeEffectsSequencers, EFormats::kEffectsSequencers, 4),
    Row(kResTypeFonts, EFormats::kFonts, 4),
    Row(kResTypeOrvikTreeSets, EFormats::kOrvikTreeSets, 600),
    Row(kResTypeAudioStreams, EFormats::kAudioStreams, 4),
    Row(kResTypeMovies, EFormats::kMovies, 4),
    Row(kResTypeBinaries, EFormats::kBinaries, 10),
    Row(kResTypeAmbientScores, EFormats::kAmbientScores, 4),
    Row(kResTypeSoundTrackDatas, EFormats::kSoundTrackDatas, 4),
    Row(kResTypeLevels, EFormats::kLevels, 4),
    Row(kResTypeSocialAnimationSets, EFormats::kSocialAnimationSets, 125),
    Row(kResTypeSoundEvents, EFormats::kSoundEvents, 2400),
    Row(kResTypeNoteTracks, EFormats::kNoteTracks, 2400),
};

// Spells a magic number for an error message, highest byte first: 0x41420043 becomes "AB?C". It
// writes into the caller's buffer and returns it, so the call can stand inside a print's argument
// list.
char* MagicText(unsigned int magic, char (&text)[5])
{
    for (int i = 0; i < 4; ++i)
    {
        auto c = static_cast<char>(magic >> (24 - 8 * i));
        // Bytes from 0x80 up fail one of the two tests whether char is signed or not, so they too
        // become a question mark.
        text[i] = c >= 0x20 && c < 0x7F ? c : '?';
    }
    text[4] = 0;
    return text;
}

} // namespace

// The match is exact, including case. The answer points into the static table, so it stays valid
// and is not the caller's to free; a null or unknown folder gives null.
const EResourceTypeInfo* FindResourceType(const char* folder)
{
    if (!folder)
        return nullptr;
    for (const EResourceTypeInfo& type : kTypes)
    {
        if (std::strcmp(type.folder, folder) == 0)
            return &type;
    }
    return nullptr;
}

const EResourceTypeInfo* FindResourceType(unsigned int number)
{
    for (const EResourceTypeInfo& type : kTypes)
    {
        if (type.number == number)
            return &type;
    }
    return nullptr;
}

const EResourceTypeInfo* GetResourceTypeTable(int& count)
{
    count = static_cast<int>(sizeof(kTypes) / sizeof(kTypes[0]));
    return kTypes;
}

// --- ERRawResource -----------------------------------------------------------

ERRawResource::~ERRawResource()
{
    // The payload came from the owner's Alloc and has to go back to the same manager. This also
    // covers a load that failed after allocating.
    if (mpOwner && mpPayload)
        mpOwner->Free(mpPayload);
}

// Expects the file at the resource's first byte, with size covering header and payload together.
// On false nothing is undone here: the file stays where reading stopped and a payload already
// allocated stays on the object, so the caller must dispose of the object.
bool ERRawResource::LoadRaw(EFile& file, unsigned int size, EResourceManager& owner, const EResourceTypeInfo& type)
{
    // Set before anything can fail, since the destructor frees the payload only when it knows the
    // owner.
    mpOwner = &owner;
    unsigned int start = file.Tell();
    unsigned int available = size;
    if (type.hasHeader)
    {
        EDataHeader header;
        if (!header.Read(file, type.magic, type.minVersion, type.maxVersion))
        {
            char expected[5];
            FaultPrintf("%s: resource %08x has no data header \"%s\" of versions %u..%u\n", type.folder, GetResId(),
                        MagicText(type.magic, expected), type.minVersion, type.maxVersion);
            return false;
        }
        // Measured from the file position, so no header length is assumed here.
        unsigned int used = file.Tell() - start;
        // The first test must come first, because the subtraction is unsigned. With size 100 and
        // 16 bytes used, a payload of 84 passes and 85 is refused; with size 10 and 16 used, 10 -
        // 16 would wrap to a huge number and let nearly any payload through.
        if (used > size || header.GetPayloadSize() > size - used)
        {
            FaultPrintf("%s: resource %08x claims a payload of %u bytes but holds %u\n", type.folder, GetResId(),
                        header.GetPayloadSize(), used > size ? 0u : size - used);
            return false;
        }
        // The header may claim less than what is left; the bytes after the payload are then not
        // read.
        available = header.GetPayloadSize();
        mDataVersion = header.GetVersion();
    }
    // An empty payload is a successful load without a buffer, so users of the payload must go by
    // its size and not expect a pointer.
    if (available != 0)
    {
        mpPayload = static_cast<unsigned char*>(owner.Alloc(available, 32));
        if (!mpPayload)
        {
            Printf("%s: no memory for the %u bytes of resource %08x\n", type.folder, available, GetResId());
            return false;
        }
        if (file.Read(mpPayload, available) != available)
        {
            FaultPrintf("%s: resource %08x is cut short\n", type.folder, GetResId());
            return false;
        }
    }
    // The sizes are set only once all bytes are in. They count the payload alone, without the
    // header.
    mPayloadSize = available;
    SetResSize(available);
    return true;
}

namespace
{

// Creates, names and fills one resource, answering null if any step fails. It does not enter the
// resource in the manager's map; that is left to the caller.
template <typename Resource>
EResource* LoadRawResource(EResourceManager& manager, unsigned int number, EFile* file, unsigned int size,
                           unsigned int id)
{
    const EResourceTypeInfo* type = FindResourceType(number);
    if (!file || !type)
        return nullptr;
    // For classes with the allocation macro below, this reaches the manager's Alloc. That operator
    // is noexcept, so a null from it skips the constructor and arrives here as null.
    auto* resource = new (std::nothrow) Resource;
    if (!resource)
        return nullptr;
    // The id goes in before loading because LoadRaw's messages print it.
    resource->SetResId(id);
    if (!resource->LoadRaw(*file, size, manager, *type))
    {
        resource->SafeDelete();
        return nullptr;
    }
    return resource;
}

} // namespace

// Places a class's objects in its manager's memory. The nothrow form passes a failed allocation on
// as null for the caller to test; the plain form must not return null, as the language would
// construct on it, so it panics. Delete returns the memory to the manager named here, so all three
// have to name the same one.
#define ERESOURCE_MANAGER_ALLOCATED_DEFINE(Class, manager)                                                             \
    void* Class::operator new(std::size_t size, const std::nothrow_t&) noexcept                                        \
    {                                                                                                                  \
        return (manager).Alloc(size, 8);                                                                               \
    }                                                                                                                  \
    void* Class::operator new(std::size_t size)                                                                        \
    {                                                                                                                  \
        void* memory = (manager).Alloc(size, 8);                                                                       \
        if (!memory)                                                                                                   \
            OSPanic(__FILE__, __LINE__, "no memory for a " #Class);                                                    \
        return memory;                                                                                                 \
    }                                                                                                                  \
    void Class::operator delete(void* pointer)                                                                         \
    {                                                                                                                  \
        (manager).Free(pointer);                                                                                       \
    }

// The managers: static objects, started by the engine.
EShaderManager _shaderman;
// Within this file the objects are constructed in the order written and destroyed in reverse.
// Startup and Shutdown order is a separate matter, set by the tables further down.
ETextureManager _textureman;
EAnimManager _animman;
EModelManager _modelman;
ECharacterManager _characterman;
EDatasetManager _datasetman;
EQuickdataManager _quickdataman;
EFlashManager _flashman;
// Stands in neither order table below, and nor does _environman, so the engine's lists hold them
// only if they are registered.
ParticleManager _particleman;
EffectsAttachmentManager g_effectsAttachmentMan;
EffectsEmitterManager g_effectsEmitterMan;
EffectsSequencerManager g_effectsSequencerMan;
EFontManager _fontman;
EOrvikTreeSetMan _orviktreesetman;
EAudioStreamManager _audiostreamman;
EMovieMan _movieman;
EBinaryManager _binaryman;
EAmbientScoreManager g_ambientscoreman;
ESoundTrackDataManager g_soundtrackdataman;
ESocialAnimationSetManager g_socialanimationsetman;
ESoundEventManager g_soundeventman;
ENoteTracksManager g_notetracksman;
EEnvironman _environman;

// Storable types, in registration order.
ESTORABLE_DEFINE(ERAmbientScore, EResource, 0);
ESTORABLE_DEFINE(ERBinary, EResource, 0);
ESTORABLE_DEFINE(ERCharacter, EResource, 0);
ESTORABLE_DEFINE(ERDataset, EResource, 0);
ESTORABLE_DEFINE(EROrvikTreeSet, EResource, 0);
ESTORABLE_DEFINE(ERFlash, EResource, 0);
ESTORABLE_DEFINE(ERFont, EResource, 0);
ESTORABLE_DEFINE(ERModel, EResource, 4);
ESTORABLE_DEFINE(ERShader, EResource, 2);
ESTORABLE_DEFINE(ERSocialAnimationSet, EResource, 0);
ESTORABLE_DEFINE(ERSoundEvent, EResource, 1);
ESTORABLE_DEFINE(ERSoundTrackData, EResource, 1);
ESTORABLE_DEFINE(ERTexture, EResource, 0);
ESTORABLE_DEFINE(REffectsAttachment, EResource, 1);
ESTORABLE_DEFINE(REffectsEmitter, EResource, 1);
ESTORABLE_DEFINE(REffectsSequencer, EResource, 1);
ESTORABLE_DEFINE(RParticle, EResource, 0);
ESTORABLE_DEFINE(ERRawAnim, EResource, 1);
ESTORABLE_DEFINE(ERRawNoteTracks, EResource, 1);

ERESOURCE_MANAGER_ALLOCATED_DEFINE(ERRawAnim, _animman)
ERESOURCE_MANAGER_ALLOCATED_DEFINE(ERModel, _modelman)
ERESOURCE_MANAGER_ALLOCATED_DEFINE(ERCharacter, _characterman)
ERESOURCE_MANAGER_ALLOCATED_DEFINE(ERRawNoteTracks, g_notetracksman)

#define EFACTORY_MANAGER_DEFINE(Manager, Raw, Number)                                                                  \
    EResourceFactoryFunction Manager::sFactory = nullptr;                                                              \
    EResource* Manager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)                       \
    {                                                                                                                  \
        if (sFactory)                                                                                                  \
            return sFactory(file, size, id);                                                                           \
        return LoadRawResource<Raw>(*this, Number, file, size, id);                                                    \
    }

EFACTORY_MANAGER_DEFINE(EAnimManager, ERRawAnim, kResTypeAnimations)
EFACTORY_MANAGER_DEFINE(ENoteTracksManager, ERRawNoteTracks, kResTypeNoteTracks)

EResource* EAudioStreamManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    // An empty range is refused because the stream takes its last byte inclusively: start 1000 and
    // size 200 give 1000 to 1199, while size 0 would put the end before the start.
    if (!file || size == 0)
        return nullptr;
    unsigned int start = file->Tell();
    auto* stream = new (std::nothrow) ERAudioStream(file, start, start + size - 1);
    if (!stream)
        return nullptr;
    stream->SetResId(id);
    // Counts from the current position, so it lands just past the data as long as constructing the
    // stream has not moved the file.
    file->Seek(size, EFile::eSeekCurrent);
    return stream;
}

// The movie is answered even when its player could not be made or loaded; a caller sees that only
// as a movie that is finished from the start.
EResource* EMovieMan::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    if (!file)
        return nullptr;
    unsigned int start = file->Tell();
    auto* movie = new (std::nothrow) ERMovie(file, start, size, 0);
    if (!movie)
        return nullptr;
    movie->SetResId(id);
    // Seeks from the file's start because the player's Load gets the same file and may have moved
    // it.
    file->Seek(start + size, EFile::eSeekStart);
    return movie;
}

// Render services take precedence over the console's allocator as the source of the player. With
// neither present, or when Load answers 0, the movie exists without one.
ERMovie::ERMovie(EFile* file, unsigned int start, unsigned int size, unsigned int value)
    : mpFile(file), mStart(start), mSize(size), mValue(value)
{
    if (_pRenderServices)
        mpPlayer = _pRenderServices->CreateMovie();
    else if (_consoleServices.allocMovie)
        mpPlayer = _consoleServices.allocMovie();
    if (mpPlayer && mpPlayer->Load(file, start, size, value) == 0)
    {
        if (_pRenderServices)
            _pRenderServices->Destroy(mpPlayer);
        else if (_consoleServices.freeMovie)
            _consoleServices.freeMovie(mpPlayer);
        // Cleared so that the destructor does not give the player back a second time and the other
        // methods see that there is none.
        mpPlayer = nullptr;
    }
}

ERMovie::~ERMovie()
{
    if (!mpPlayer)
        return;
    // The way back is chosen by what is installed now, not by what made the player. Render
    // services must therefore not be installed or removed while a movie lives, or its player goes
    // to the wrong side.
    if (_pRenderServices)
        _pRenderServices->Destroy(mpPlayer);
    else if (_consoleServices.freeMovie)
        _consoleServices.freeMovie(mpPlayer);
}

void ERMovie::Start(int x, int y)
{
    if (mpPlayer)
        mpPlayer->Start(x, y);
}

void ERMovie::Stop()
{
    if (mpPlayer)
        mpPlayer->Stop();
}

void ERMovie::Update()
{
    if (mpPlayer)
        mpPlayer->Update();
}

// Without a player the answer is true, so code waiting for the end of a movie that failed to load
// does not wait forever.
bool ERMovie::IsFinished() const
{
    return !mpPlayer || mpPlayer->IsFinished();
}

namespace
{

// The folder names double as the anchors InsertAfter searches for. Renaming one here sends a
// manager registered after the old name to the end of the list.
const EResourceManagerStart kStartOrder[] = {
    {&_shaderman, "shaders"},
    {&_textureman, "textures"},
    {&_animman, "animations"},
    {&_modelman, "models"},
    {&_characterman, "characters"},
    {&_datasetman, "datasets"},
    {&_quickdataman, "quickdatas"},
    {&_flashman, "flashes"},
    {&g_effectsAttachmentMan, "effectsAttachments"},
    {&g_effectsEmitterMan, "effectsEmitters"},
    {&g_effectsSequencerMan, "effectsSequencers"},
    {&_fontman, "fonts"},
    {&_orviktreesetman, "orviktreesets"},
    {&_audiostreamman, "audiostreams"},
    {&_movieman, "movies"},
    {&_binaryman, "binaries"},
    {&g_socialanimationsetman, "socialanimationsets"},
    {&g_ambientscoreman, "ambientscores"},
    {&g_soundtrackdataman, "soundtrackdatas"},
    {&g_soundeventman, "soundevents"},
    {&g_notetracksman, "notetracks"},
};

// An order of its own, not the start order reversed: flashes and datasets go first, although they
// start in the middle. It names the same 21 managers as the start table, and a manager added to
// one belongs in the other.
const EResourceManagerStart kShutdownOrder[] = {
    {&_flashman, "flashes"},
    {&_datasetman, "datasets"},
    {&_audiostreamman, "audiostreams"},
    {&_quickdataman, "quickdatas"},
    {&_binaryman, "binaries"},
    {&_movieman, "movies"},
    {&_animman, "animations"},
    {&_characterman, "characters"},
    {&_modelman, "models"},
    {&_fontman, "fonts"},
    {&_shaderman, "shaders"},
    {&_textureman, "textures"},
    {&g_ambientscoreman, "ambientscores"},
    {&g_socialanimationsetman, "socialanimationsets"},
    {&g_soundtrackdataman, "soundtrackdatas"},
    {&g_soundeventman, "soundevents"},
    {&g_notetracksman, "notetracks"},
    {&g_effectsAttachmentMan, "effectsAttachments"},
    {&g_effectsEmitterMan, "effectsEmitters"},
    {&g_effectsSequencerMan, "effectsSequencers"},
    // Started with the others, so shut down with them: left out, it would
    // stay on the loader's list of managers into the next start.
    {&_orviktreesetman, "orviktreesets"},
};

} // namespace

namespace
{

// The orders as run: the engine's own managers, with those a back end
// registered put in their places.
constexpr int kMaxRegistered = 4;
constexpr int kStartCount = static_cast<int>(sizeof(kStartOrder) / sizeof(kStartOrder[0]));
constexpr int kShutdownCount = static_cast<int>(sizeof(kShutdownOrder) / sizeof(kShutdownOrder[0]));

// A list that can grow, begun from one of the constant tables. One array size serves both lists:
// 21 + 21 + 4 makes 46 places, of which a fixed table takes 21.
struct ManagerOrder
{
    EResourceManagerStart entries[kStartCount + kShutdownCount + kMaxRegistered];
    int count = 0;
    bool filled = false;

    // Copies the table only once; a second copy would wipe out the managers inserted since. Each
    // public function calls this first, so it does not matter which of them runs first.
    void Fill(const EResourceManagerStart* fixed, int fixedCount)
    {
        if (filled)
            return;
        for (int i = 0; i < fixedCount; ++i)
            entries[i] = fixed[i];
        count = fixedCount;
        filled = true;
    }

    // Puts the entry directly behind the first one whose folder is `after`. For the same anchor
    // the latest goes in front: A B with X and then Y after A becomes A Y X B. A manager already
    // listed keeps its old place, and a full list stays as it is.
    void InsertAfter(const EResourceManagerStart& entry, const char* after)
    {
        for (int i = 0; i < count; ++i)
        {
            if (entries[i].manager == entry.manager)
                return;
        }
        if (count == static_cast<int>(sizeof(entries) / sizeof(entries[0])))
            return;
        // The end of the list is the place for a null anchor or one that is not found.
        int at = count;
        for (int i = 0; after && i < count; ++i)
        {
            if (std::strcmp(entries[i].folder, after) == 0)
            {
                at = i + 1;
                break;
            }
        }
        // Moves from the back so that no entry is overwritten before it is copied: with three
        // entries and at = 1, entry 2 goes to 3, then 1 to 2.
        for (int i = count; i > at; --i)
            entries[i] = entries[i - 1];
        entries[at] = entry;
        ++count;
    }
};

ManagerOrder sStart;
ManagerOrder sShutdown;

} // namespace

// The two anchors are independent, as the lists differ in order. An anchor may name a manager
// registered earlier, but one registered later is not found and the entry goes last.
void RegisterEngineResourceManager(const EResourceManagerStart& entry, const char* startAfter,
                                   const char* shutdownAfter)
{
    sStart.Fill(kStartOrder, kStartCount);
    sShutdown.Fill(kShutdownOrder, kShutdownCount);
    sStart.InsertAfter(entry, startAfter);
    sShutdown.InsertAfter(entry, shutdownAfter);
}

// Answers the working list itself, not a copy. A later registration shifts its entries and leaves
// the caller's count out of date, so register before walking it.
const EResourceManagerStart* GetEngineResourceManagers(int& count)
{
    sStart.Fill(kStartOrder, kStartCount);
    count = sStart.count;
    return sStart.entries;
}

// Holds a registered manager at its own shutdown place; walking the start list backwards would not
// give this order.
const EResourceManagerStart* GetEngineResourceManagersShutdownOrder(int& count)
{
    sShutdown.Fill(kShutdownOrder, kShutdownCount);
    count = sShutdown.count;
    return sShutdown.entries;
}
