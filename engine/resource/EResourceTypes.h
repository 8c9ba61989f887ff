// The resource type table and the per-type managers: for every type its
// folder, number, map size, heap, archive buffer, caching answer and the
// data header it requires. Types whose formats are not read yet keep their
// payload as raw bytes (ERRawResource). The sound resources' classes are in
// ERSoundResources.h, the ambient scores' in ERAmbientScore.h.
#pragma once

#include "engine/formats/data/ERBinary.h"
#include "engine/formats/data/ERDataset.h"
#include "engine/formats/data/EROrvikTreeSet.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/io/EMagic.h"
#include "foundation/math/EVector.h"

#include <cstddef>
#include <new>

class QZHeap;

enum EResourceTypeNumber : unsigned int
{
    kResTypeUnknown = 0,
    kResTypeShaders = 1,
    kResTypeTextures = 2,
    kResTypeAnimations = 3,
    kResTypeModels = 4,
    kResTypeSamples = 5,
    kResTypeCharacters = 6,
    kResTypeDatasets = 7,
    kResTypeQuickdatas = 8,
    kResTypeFlashes = 9,
    kResTypeEmitters = 10,
    kResTypeEffectsAttachments = 11,
    kResTypeEffectsEmitters = 12,
    kResTypeEffectsSequencers = 13,
    kResTypeFonts = 14,
    kResTypeOrvikTreeSets = 15,
    kResTypeAudioStreams = 16,
    kResTypeMovies = 17,
    kResTypeBinaries = 18,
    kResTypeAmbientScores = 19,
    kResTypeSoundTrackDatas = 20,
    kResTypeLevels = 21,
    kResTypeSocialAnimationSets = 22,
    kResTypeSoundEvents = 23,
    kResTypeNoteTracks = 24,
    // The game's data manager: no folder; the loader seeks its embedded
    // resources from the start of the caller's file.
    kResTypeGameData = 25,
};

struct EResourceTypeInfo
{
    unsigned int number;
    const char* folder;
    int slots;
    // False for types whose loader reads no data header.
    bool hasHeader;
    unsigned int magic;
    unsigned int minVersion;
    unsigned int maxVersion;
};

// The table's row of a folder, matched case-sensitively; null for any other.
const EResourceTypeInfo* FindResourceType(const char* folder);
const EResourceTypeInfo* FindResourceType(unsigned int number);
// Every row, in type-number order.
const EResourceTypeInfo* GetResourceTypeTable(int& count);

// A resource whose payload is kept as it stands until its type's format is
// read; it remembers the manager that allocated its bytes.
class ERRawResource : public EResource
{
public:
    ERRawResource() = default;
    ~ERRawResource() override;

    // Reads the data header the type requires (when it has one) and the
    // payload behind it, all within `size` bytes. False, with the reason
    // printed, on a header or payload that the bytes do not hold.
    bool LoadRaw(EFile& file, unsigned int size, EResourceManager& owner, const EResourceTypeInfo& type);

    const unsigned char* GetPayload() const { return mpPayload; }
    unsigned int GetPayloadSize() const { return mPayloadSize; }
    unsigned int GetDataVersion() const { return mDataVersion; }

private:
    EResourceManager* mpOwner = nullptr;
    unsigned char* mpPayload = nullptr;
    unsigned int mPayloadSize = 0;
    unsigned int mDataVersion = 0;
};

// The objects of some types come from their manager's heap.
#define ERESOURCE_MANAGER_ALLOCATED(manager)                                                                           \
public:                                                                                                                \
    static void* operator new(std::size_t size);                                                                       \
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;                                       \
    static void operator delete(void* pointer);

#define ERAW_RESOURCE(Class)                                                                                           \
    class Class : public ERRawResource                                                                                 \
    {                                                                                                                  \
        ESTORABLE_DECLARE(Class)                                                                                       \
    };                                                                                                                 \
    extern ETypeInfo* gpTypeInfo_##Class

#define ERAW_RESOURCE_IN(Class, manager)                                                                               \
    class Class : public ERRawResource                                                                                 \
    {                                                                                                                  \
        ESTORABLE_DECLARE(Class)                                                                                       \
        ERESOURCE_MANAGER_ALLOCATED(manager)                                                                           \
    };                                                                                                                 \
    extern ETypeInfo* gpTypeInfo_##Class

// A manager of a given page size, heap and caching answer; it makes its
// resources where their class is defined.
#define ERAW_MANAGER(Manager, Resource, Number, PageSize, HeapFunction, Cache)                                         \
    class Manager : public EResourceManager                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        unsigned int GetPageSize() override { return PageSize; }                                                       \
        QZHeap* GetHeap() override { return HeapFunction(); }                                                          \
        bool CanCache(EResource*) override { return Cache; }                                                           \
        EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;                  \
    }

class EShaderManager;
class ETextureManager;
class EAnimManager;
class EModelManager;
class ECharacterManager;
class EFontManager;
class EFlashManager;
class ParticleManager;
class ESoundEventManager;
class ESoundTrackDataManager;
class ESocialAnimationSetManager;
class ENoteTracksManager;
extern EShaderManager _shaderman;
extern ETextureManager _textureman;
extern EAnimManager _animman;
extern EModelManager _modelman;
extern ECharacterManager _characterman;
extern EFontManager _fontman;
extern EFlashManager _flashman;
extern ParticleManager _particleman;
extern ESoundEventManager g_soundeventman;
extern ENoteTracksManager g_notetracksman;

// The scene's environment colour, made with the managers: the start-up
// clears its first three components and leaves the fourth as static
// storage has it.
class EEnvironman
{
public:
    EEnvironman() { mColour.x = mColour.y = mColour.z = 0.0f; }
    EVec4 mColour;
};
extern EEnvironman _environman;

// The animation and note-track formats are read by the animation library
// above the engine; until it installs its factories, their bytes are kept.
ERAW_RESOURCE_IN(ERRawAnim, _animman);
ERAW_RESOURCE_IN(ERRawNoteTracks, g_notetracksman);

// A music stream: only where its bytes lie in the archive, which stays open
// while it plays.
class ERAudioStream : public EResource
{
public:
    ERAudioStream(EFile* file, unsigned int first, unsigned int last) : mpFile(file), mFirst(first), mLast(last) {}
    EFile* GetFile() const { return mpFile; }
    unsigned int GetFirstByte() const { return mFirst; }
    unsigned int GetLastByte() const { return mLast; }

private:
    EFile* mpFile;
    unsigned int mFirst;
    unsigned int mLast;
};

class EMovie;

// A movie in the movie archive: where its bytes lie, and the player the
// graphics device gave it. A movie whose player cannot load it keeps none
// and counts as finished.
class ERMovie : public EResource
{
public:
    ERMovie(EFile* file, unsigned int start, unsigned int size, unsigned int value);
    ~ERMovie() override;
    ERMovie(const ERMovie&) = delete;
    ERMovie& operator=(const ERMovie&) = delete;

    EFile* GetFile() const { return mpFile; }
    unsigned int GetStart() const { return mStart; }
    unsigned int GetSize() const { return mSize; }
    unsigned int GetFlags() const { return mValue; }
    EMovie* GetPlayer() const { return mpPlayer; }
    void Start(int x, int y);
    void Stop();
    void Update();
    bool IsFinished() const;

private:
    EFile* mpFile;
    unsigned int mStart;
    unsigned int mSize;
    unsigned int mValue;
    EMovie* mpPlayer = nullptr;
};

// Makes a resource of `size` bytes at the file's position under the id.
using EResourceFactoryFunction = EResource* (*)(EFile* file, unsigned int size, unsigned int id);

// A manager whose resources a higher library makes through the factory it
// installs before the engine starts; without one, the bytes are kept.
#define EFACTORY_MANAGER(Manager, PageSize, HeapFunction, Cache)                                                       \
    class Manager : public EResourceManager                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        unsigned int GetPageSize() override { return PageSize; }                                                       \
        QZHeap* GetHeap() override { return HeapFunction(); }                                                          \
        bool CanCache(EResource*) override { return Cache; }                                                           \
        EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;                  \
        /* Null puts the kept bytes back. */                                                                           \
        static void SetFactory(EResourceFactoryFunction factory) { sFactory = factory; }                               \
        static EResourceFactoryFunction GetFactory() { return sFactory; }                                              \
                                                                                                                       \
    private:                                                                                                           \
        static EResourceFactoryFunction sFactory;                                                                      \
    }

EFACTORY_MANAGER(EAnimManager, 0x1000, AnimationHeap, true);
ERAW_MANAGER(ParticleManager, RParticle, kResTypeEmitters, 0x1000, ResourceHeap, true);
ERAW_MANAGER(EffectsAttachmentManager, REffectsAttachment, kResTypeEffectsAttachments, 0x1000, ResourceHeap, true);
ERAW_MANAGER(EffectsEmitterManager, REffectsEmitter, kResTypeEffectsEmitters, 0x1000, ResourceHeap, false);
ERAW_MANAGER(EffectsSequencerManager, REffectsSequencer, kResTypeEffectsSequencers, 0x1000, ResourceHeap, false);
class EAmbientScoreManager;
EFACTORY_MANAGER(ENoteTracksManager, 0x1000, AnimationHeap, true);

class EAudioStreamManager : public EResourceManager
{
public:
    EAudioStreamManager() { mStreamingArchive = true; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

class EMovieMan : public EResourceManager
{
public:
    EMovieMan() { mStreamingArchive = true; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

extern EffectsAttachmentManager g_effectsAttachmentMan;
extern EffectsEmitterManager g_effectsEmitterMan;
extern EffectsSequencerManager g_effectsSequencerMan;
extern EAudioStreamManager _audiostreamman;
extern EMovieMan _movieman;
extern EAmbientScoreManager g_ambientscoreman;
extern ESoundTrackDataManager g_soundtrackdataman;
extern ESocialAnimationSetManager g_socialanimationsetman;

// The engine's managers with the folder each is started with, in start-up
// order; and the order in which they are shut down.
struct EResourceManagerStart
{
    EResourceManager* manager;
    const char* folder;
};
const EResourceManagerStart* GetEngineResourceManagers(int& count);
const EResourceManagerStart* GetEngineResourceManagersShutdownOrder(int& count);
// A back end's manager joins the orders above: it starts right after the
// manager of the folder `startAfter` and is shut down right after that of
// `shutdownAfter` (last where that folder is not in the order). A manager
// already in the orders keeps its place.
void RegisterEngineResourceManager(const EResourceManagerStart& entry, const char* startAfter,
                                   const char* shutdownAfter);

// The resource types whose formats have classes of their own; they build on
// the declarations above.
#include "engine/formats/data/ERFlash.h"
#include "engine/formats/effects/REffects.h"
#include "engine/formats/effects/RParticle.h"
#include "engine/formats/graphics/ERCharacter.h"
#include "engine/formats/graphics/ERFont.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ERTexture.h"
