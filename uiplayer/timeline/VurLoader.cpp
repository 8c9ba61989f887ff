/*
 * Carries movie files from a request by name into the clip that shows them. VurLinker::Update
 * first lets the loader advance its files: the host is asked for the data, CompleteLoad resolves
 * it and lists the imports, and once those are ready the file is linked and announced through
 * notify. The linker gathers announced files in mReady and serves the clips waiting in mPending.
 * The loader lists files by bare pointer, so the shared pointers in mLoading, importedFiles and
 * the linker's lists keep them alive. Host calls and first frames can re-enter both classes, so
 * loops start over after them.
 */
#include "uiplayer/timeline/VurLoader.h"

#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/object/VurGC.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurCharacterInst.h"
#include "uiplayer/value/VurConversions.h"

#include <algorithm>
#include <cstring>

namespace
{

void LoaderTrace(const std::string& text)
{
    // The text is an argument to %s, so a percent sign in a movie name is not read as a format.
    // Without a trace hook it is dropped.
    if (gVurFuncs.trace)
        gVurFuncs.trace("%s", (text + "\n").c_str());
}

// Only ASCII letters and the backslash change, whatever the C locale: "ui\Hud" and "UI/hud" both
// fold to "UI/HUD".
char Folded(char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    return c == '\\' ? '/' : c;
}

} // namespace

bool FileNameCompare(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    // Folding keeps the length, so names of different length cannot match, and one bound serves
    // both strings in the loop.
    const std::size_t n = std::strlen(a);
    if (std::strlen(b) != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (Folded(a[i]) != Folded(b[i]))
            return false;
    }
    return true;
}

VurSavedInputPlayback gSIPlayback;
VurSavedInputCheckpoints* gpSavedInputCheckpoints = nullptr;

// Each call adds an entry, even for a name already there: a movie expected twice must be announced
// twice before AllArrived gives true.
void VurSavedInputCheckpoints::Expect(const char* name)
{
    VurFileSavedInputState entry;
    entry.name = QZStringC(name ? name : "");
    entry.state = VurFileSavedInputState::kExpected;
    mEntries.push_back(entry);
}

void VurSavedInputCheckpoints::FileReady(const char* name)
{
    for (VurFileSavedInputState& entry : mEntries)
    {
        if (entry.state == VurFileSavedInputState::kExpected && FileNameCompare(entry.name.c_str(), name))
        {
            entry.state = VurFileSavedInputState::kArrived;
            return;
        }
    }
    VurFileSavedInputState entry;
    entry.name = QZStringC(name ? name : "");
    entry.state = VurFileSavedInputState::kUnexpected;
    mEntries.push_back(entry);
}

// True for an empty list too, so a playback that expects no file holds nothing back.
bool VurSavedInputCheckpoints::AllArrived() const
{
    for (const VurFileSavedInputState& entry : mEntries)
    {
        if (entry.state == VurFileSavedInputState::kExpected)
            return false;
    }
    return true;
}

void VurLoaderInvalidate(VurLoader* loader, VurFile* file)
{
    loader->Invalidate(file);
}

VurLoader::~VurLoader()
{
    while (!mFiles.empty())
    {
        VurFile* front = mFiles.front();
        CancelPreloadedAnimation(front->name);
        // The cancel may have released the last reference to front, so front is only compared as a
        // pointer until it proves to be still listed. It is then unlisted here, because the cancel
        // does not do that itself.
        if (!mFiles.empty() && mFiles.front() == front)
        {
            front->loader = nullptr;
            mFiles.erase(mFiles.begin());
        }
    }
    mLoading.clear();
    // Tells the linker not to touch this loader in its own destructor.
    if (gone)
        gone(notifyContext);
}

// Gives the first match from the front. The list holds no references, so a listed file must still
// be owned by some shared_ptr: shared_from_this throws for one that is not.
std::shared_ptr<VurFile> VurLoader::findFile(const std::string& name) const
{
    for (VurFile* file : mFiles)
    {
        if (FileNameCompare(file->name.c_str(), name.c_str()))
            return file->shared_from_this();
    }
    return nullptr;
}

std::shared_ptr<VurFile> VurLoader::Load(const std::string& name)
{
    if (auto file = findFile(name))
        return file;
    auto file = std::make_shared<VurFile>();
    file->name = name;
    file->loader = this;
    // The list keeps a bare pointer, so the returned shared_ptr is the only owner at first. The
    // caller must store it, as importedFiles and mPending do, or the file dies before Update can
    // ask the host for it.
    mFiles.insert(mFiles.begin(), file.get());
    return file;
}

// A listed file in any other state, even a linked one waiting for the host's isReady, gives null
// just as an unknown name does.
std::shared_ptr<VurFile> VurLoader::IsLoaded(const std::string& name) const
{
    auto file = findFile(name);
    if (file && (file->state == VurFile::kStateReady || file->state == VurFile::kStateUnloaded))
        return file;
    return nullptr;
}

void VurLoader::CompleteLoad(const std::shared_ptr<VurFile>& file, const std::uint8_t* image, std::uint32_t imageSize,
                             const std::uint8_t* constants, std::uint32_t constantsSize, void* hostData)
{
    if (!file || !image)
        return;
    // The host's queue lets go of the file once it has completed.
    std::shared_ptr<VurFile> keep = file;
    // There may be two handles, the one loadAnimation returned and the one passed here. The passed
    // one wins and the other is freed, but only when they differ, or the handle about to be used
    // would be freed. With none passed, the earlier one is used.
    void* pending = file->pendingHostData;
    file->pendingHostData = nullptr;
    if (!hostData)
        hostData = pending;
    else if (pending && pending != hostData && gVurFuncs.freeAnimation)
        gVurFuncs.freeAnimation(pending);
    mLoading.erase(std::remove(mLoading.begin(), mLoading.end(), file), mLoading.end());
    std::vector<std::uint8_t> imageBytes(image, image + imageSize);
    std::vector<std::uint8_t> constantBytes;
    if (constants)
        constantBytes.assign(constants, constants + constantsSize);
    std::string reason;
    // On refusal the state stays kStateLoading, which Update steps over: the movie is not
    // requested again, and one that imports it stays unlinked.
    if (!file->Resolve(std::move(imageBytes), std::move(constantBytes), hostData, reason))
    {
        // A refused movie is never linked; the host hears why.
        LoaderTrace("movie \"" + file->name + "\" refused: " + reason);
        if (hostData && gVurFuncs.freeAnimation)
            gVurFuncs.freeAnimation(hostData);
        return;
    }
    file->ownsHostData = hostData != nullptr;
    // Each import asks for its movie (or finds it listed) and holds it.
    file->importedFiles.clear();
    for (const std::string& movie : file->ImportNames())
        file->importedFiles.push_back(Load(movie));
    // Set only after the imports are held, because Update may link a resolved file and Link looks
    // for imports in importedFiles alone.
    file->setState(VurFile::kStateResolved);
    if (gVurFuncs.constantsHandedOver)
        gVurFuncs.constantsHandedOver(hostData, constants, constantsSize);
}

bool VurLoader::ImportsReady(const VurFile& file) const
{
    for (const std::string& movie : file.ImportNames())
    {
        if (!IsLoaded(movie))
            return false;
    }
    return true;
}

void VurLoader::Link(VurFile& file)
{
    file.Link([&file](std::string_view movie) -> VurFile* {
        for (const auto& imported : file.importedFiles)
        {
            if (imported && imported->name == movie)
                return imported.get();
        }
        return nullptr;
    });
}

void VurLoader::Update()
{
    bool again = true;
    // A file that becomes ready may be what one already passed was waiting for, so rounds repeat
    // until none becomes ready. With A at place 0 importing B at place 1, the first round can make
    // B ready and the second links A.
    while (again)
    {
        again = false;
        for (std::size_t k = 0; k < mFiles.size();)
        {
            VurFile* file = mFiles[k];
            switch (file->state)
            {
            case VurFile::kStateRequested:
            {
                // Changed before the host is called: the restart below would otherwise find the
                // file still requested and ask for it again.
                file->setState(VurFile::kStateLoading);
                mLoading.push_back(file->shared_from_this());
                // The host may complete the load before it answers; until it
                // completes, its answer is the handle to give back.
                void* answer = gVurFuncs.loadAnimation ? gVurFuncs.loadAnimation(file->name.c_str()) : nullptr;
                if (file->state == VurFile::kStateLoading && answer)
                    file->pendingHostData = answer;
                // The host may have completed the load inside the call, and CompleteLoad puts new
                // imports at the front, so k may be stale.
                k = 0;
                continue;
            }
            case VurFile::kStateResolved:
                if (!ImportsReady(*file))
                    break;
                file->setState(VurFile::kStateLinked);
                Link(*file);
                // Without a step forward the same file is looked at again, now as linked.
                continue;
            case VurFile::kStateLinked:
                if (gVurFuncs.isReady && !gVurFuncs.isReady(file->HostData()))
                    break;
                file->setState(VurFile::kStateReady);
                if (notify)
                    notify(file, notifyContext);
                if (VurPlaybackRunning() && gpSavedInputCheckpoints)
                    gpSavedInputCheckpoints->FileReady(file->name.c_str());
                again = true;
                break;
            case VurFile::kStateLoading:
            case VurFile::kStateReady:
            case VurFile::kStateUnloaded:
            case VurFile::kStateUnloading:
                break;
            default:
                // A file in any other state leaves the list. The next one slides into place k, so
                // k stays.
                file->loader = nullptr;
                mFiles.erase(mFiles.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            ++k;
        }
    }
}

// Cuts the bare pointers in both directions. This must happen before a listed file dies, as mFiles
// cannot notice that by itself.
void VurLoader::Invalidate(VurFile* file)
{
    mFiles.erase(std::remove(mFiles.begin(), mFiles.end(), file), mFiles.end());
    file->loader = nullptr;
}

void VurLoader::GetFileVector(std::vector<std::shared_ptr<VurFile>>& out) const
{
    out.clear();
    for (VurFile* file : mFiles)
        out.push_back(file->shared_from_this());
}

// Gives up the loader's hold on a file and the file's hold on its imports, then does the same for
// each import no longer needed. The file itself lives on if someone else holds it.
void VurLoader::CancelPreloadedAnimation(const std::string& name)
{
    auto file = findFile(name);
    if (!file)
        return;
    // A file the host still loads leaves the host's queue.
    mLoading.erase(std::remove(mLoading.begin(), mLoading.end(), file), mLoading.end());
    // Relies on the numeric order of the state constants: a state added between these two is taken
    // in as well.
    if (file->state >= VurFile::kStateResolved && file->state <= VurFile::kStateUnloaded)
    {
        std::vector<std::shared_ptr<VurFile>> imports;
        // Emptied before going down, so movies that import each other end the recursion: a second
        // visit finds no imports. The local vector keeps them alive meanwhile.
        imports.swap(file->importedFiles);
        for (const auto& imported : imports)
        {
            const std::string importedName = imported->name;
            if (findFile(importedName) && !(linkerImports && linkerImports(*imported, notifyContext)))
                CancelPreloadedAnimation(importedName);
        }
    }
}

// ---------------------------------------------------------------------------

namespace
{

void NotifyLinker(VurFile* file, void* linker)
{
    static_cast<VurLinker*>(linker)->Notify(file);
}

// While input is recorded, the movie put into a clip is recorded with the
// time: the time word, the byte 6 and the name with its zero, padded to
// whole words.
void RecordInstantiated(const std::string& name)
{
    if (!gbSavedInputsEnabled || !gVurFuncs.recordWrite)
        return;
    // Four bytes of time, one for the 6 and one for the closing zero make 6; adding 3 and clearing
    // the two low bits rounds up. A name of 5 bytes needs 11 and gets 12.
    const std::size_t length = (name.size() + 6 + 3) & ~static_cast<std::size_t>(3);
    std::vector<std::uint8_t> record(length, 0);
    const auto time = static_cast<std::uint32_t>(gnCurTick);
    std::memcpy(record.data(), &time, sizeof(time));
    record[4] = 6;
    std::memcpy(record.data() + 5, name.c_str(), name.size() + 1);
    gVurFuncs.recordWrite(record.data(), static_cast<unsigned int>(length));
}

} // namespace

VurCIH* VurLevelHolder(VurAnimationTarget& target, int level, bool create)
{
    VurDisplayListState* state = target.Levels().State();
    if (!state)
        return nullptr;
    for (VurCIH* h = state->First(); h; h = h->Next())
    {
        if (h->GetDepth() == level)
            return h;
    }
    if (!create)
        return nullptr;
    VurCIH* holder = VurCIH::Create(nullptr, nullptr);
    if (!holder)
        return nullptr;
    holder->SetName(("_level" + std::to_string(level)).c_str());
    // A new value has no reference of its own: the list holds it.
    state->insert(level, holder);
    return holder;
}

// The loader has one set of callback slots, so the linker made last gets the calls. The lambdas
// capture nothing, which lets them be plain function pointers; the linker comes back to them as
// the context.
VurLinker::VurLinker(VurLoader& loader, VurAnimationTarget& target) : mLoader(loader), mTarget(target)
{
    mLoader.notify = NotifyLinker;
    mLoader.notifyContext = this;
    mLoader.linkerImports = [](const VurFile& file, void* linker) {
        return static_cast<VurLinker*>(linker)->isFileImported(file);
    };
    mLoader.gone = [](void* linker) { static_cast<VurLinker*>(linker)->mLoaderGone = true; };
}

VurLinker::~VurLinker()
{
    // The loader may be gone already (a target destroys it first): it is
    // left alone unless it still calls this linker.
    if (!mLoaderGone && mLoader.notifyContext == this)
    {
        mLoader.notify = nullptr;
        mLoader.notifyContext = nullptr;
        mLoader.linkerImports = nullptr;
        mLoader.gone = nullptr;
    }
    std::vector<VurLinkerThingy> pending;
    // Moved out first, so anything a Release sets off finds no entry here that is about to go.
    pending.swap(mPending);
    for (VurLinkerThingy& t : pending)
    {
        if (t.holder)
            t.holder->Release();
    }
    mReady.clear();
}

namespace
{

// "_level3" gives 3; -1 for any other text.
int LevelOf(const std::string& path)
{
    const std::string prefix = "_level";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return -1;
    int level = 0;
    for (std::size_t i = prefix.size(); i < path.size(); ++i)
    {
        // The limit is tested before another digit goes in, so level stays at or below 100000 * 10
        // + 9 and cannot overflow. "_level12" runs 0, 1, 12; "_level1a" gives -1.
        if (path[i] < '0' || path[i] > '9' || level > 100000)
            return -1;
        level = level * 10 + (path[i] - '0');
    }
    return level;
}

} // namespace

void VurLinker::Load(const std::string& name, const std::string& target)
{
    VurCIH* holder = nullptr;
    const int level = LevelOf(target);
    if (level >= 0)
    {
        holder = VurLevelHolder(mTarget, level, true);
    }
    else if (VurCIH* root = VurLevelHolder(mTarget, 0, false))
    {
        VurValue* found = gVurActionInterpreter.getObject(root, nullptr, target.c_str());
        // A path can lead to other kinds of value, so the type index is checked before the cast.
        if (found && found->getVtblIndex() == kVurCIH && found->getIsDefined())
            holder = static_cast<VurCIH*>(found);
    }
    if (!holder)
        return;
    Load(name, holder);
}

// Only queues the request: the clip's contents change in a later Update. Erase drops the holder's
// former request before a new one goes in, so the latest wins.
void VurLinker::Load(const std::string& name, VurCIH* holder)
{
    std::shared_ptr<VurFile> file;
    if (!name.empty())
    {
        file = mLoader.IsLoaded(name);
        if (file)
        {
            // A loaded movie will not be announced again, so it is put into mReady here.
            Notify(file.get());
        }
        else
        {
            file = mLoader.Load(name);
            if (file->state == VurFile::kStateUnloading)
            {
                // A request to empty a clip marks the file the clip shows. Wanting the movie again
                // takes the mark off, so the unload pass steps over it.
                file->setState(file->previousState);
                if (file->state == VurFile::kStateReady)
                    Notify(file.get());
            }
        }
    }
    holder->setIsDefined(true);
    holder->SetCIHState(VurCIH::kPendingLoad);
    holder->SetDirtyState(false, false);
    Erase(holder);
    if (file)
    {
        holder->AddRef();
        mPending.insert(mPending.begin(), VurLinkerThingy{file, holder, false});
        return;
    }
    if (holder->IsLevelInst())
        return;
    std::shared_ptr<VurFile> unloading;
    if (holder->IsAnimationInst() && holder->GetAnimationInst()->File())
    {
        unloading = holder->GetAnimationInst()->File()->shared_from_this();
    }
    else
    {
        // A clip that shows no movie file gets a blank one, which serves to carry the unloading
        // state that Update looks for.
        unloading = std::make_shared<VurFile>();
    }
    unloading->setState(VurFile::kStateUnloading);
    holder->AddRef();
    mPending.insert(mPending.begin(), VurLinkerThingy{unloading, holder, false});
}

void VurLinker::Erase(VurCIH* holder)
{
    for (auto it = mPending.begin(); it != mPending.end(); ++it)
    {
        if (it->holder != holder)
            continue;
        VurCIH* h = it->holder;
        // The entry goes before its reference does, so the list never shows a holder that Release
        // may have destroyed.
        mPending.erase(it);
        h->Release();
        return;
    }
}

void VurLinker::CancelLoad(VurCIH* holder)
{
    Erase(holder);
}

void VurLinker::Notify(VurFile* file)
{
    for (const auto& ready : mReady)
    {
        if (ready.get() == file)
            return;
    }
    mReady.push_back(file->shared_from_this());
}

// The result points into mPending and goes stale with the next insert or erase.
VurLinkerThingy* VurLinker::findThingy(VurCIH* holder)
{
    for (VurLinkerThingy& t : mPending)
    {
        if (t.holder == holder)
            return &t;
    }
    return nullptr;
}

// The loader asks this before it cancels an import. Entries already done count too, since they
// stay in mPending until Erase.
bool VurLinker::isFileImported(const VurFile& file) const
{
    for (const VurLinkerThingy& t : mPending)
    {
        if (!t.file)
            continue;
        for (const std::string& movie : t.file->ImportNames())
        {
            if (movie == file.name)
                return true;
        }
    }
    return false;
}

// Puts a new holder in a zombie's place; the caller must go on with the one returned. A holder
// that is no zombie, or for which no replacement can be made, comes back itself.
VurCIH* VurLinker::ConvertToZombie(VurCIH* holder)
{
    if (holder->GetCIHState() != VurCIH::kZombie)
    {
        holder->SetCIHState(VurCIH::kPendingLoad);
        return holder;
    }
    if (VurLinkerThingy* t = findThingy(holder); t && t->file && t->file->state != VurFile::kStateUnloaded)
    {
        // The file is marked first, because Erase ends the entry that t points to.
        t->file->setState(VurFile::kStateUnloaded);
        Erase(holder);
    }
    VurCIH* parent = holder->Parent();
    VurCIH* replacement = VurCIH::Create(nullptr, parent);
    if (!replacement)
        return holder;
    if (parent)
    {
        parent->ReplaceZombieChild(replacement, holder);
    }
    else if (VurDisplayListState* state = mTarget.Levels().State())
    {
        replacement->SetName(holder->Name().c_str());
        // Depth and name are taken over and the old holder unlinked before the insert, as the list
        // keeps one holder a depth.
        const std::int32_t depth = holder->GetDepth();
        holder->AddRef();
        state->removeItem(holder);
        state->insert(depth, replacement);
    }
    holder->setIsDefined(true);
    // Keeps the replacement alive while ReplaceReferences runs.
    replacement->AddRef();
    holder->incGCRoot();
    ReplaceReferences(holder, replacement);
    replacement->Release();
    return replacement;
}

void VurLinker::Update()
{
    // Runs first, so a file that becomes ready now can be shown in this same update.
    mLoader.Update();
    // A playback shows nothing new until every file it expects is here.
    const bool playback = VurPlaybackRunning() && gpSavedInputCheckpoints;
    if (playback && !gpSavedInputCheckpoints->AllArrived())
        return;
    // Unload pass.
    for (std::size_t k = 0; k < mPending.size();)
    {
        VurLinkerThingy& t = mPending[k];
        if (!t.holder || !t.file || t.file->state != VurFile::kStateUnloading)
        {
            ++k;
            continue;
        }
        // Copied out of the entry, because the clean-up may change mPending and leave t dangling.
        VurCIH* holder = t.holder;
        const std::int32_t depth = holder->GetDepth();
        holder->SetCIHState(VurCIH::kLive);
        holder->ClearCIH(false);
        // ClearCIH can leave the clip a zombie, so the state is read again. ConvertToZombie then
        // drops the entry, and the walk restarts.
        if (holder->GetCIHState() == VurCIH::kZombie)
        {
            VurCIH* replacement = ConvertToZombie(holder);
            replacement->SetDepth(depth);
            k = 0;
            continue;
        }
        holder->SetCharacterInst(VurCharacterInst::CreateCharacterInst(nullptr), false);
        holder->SetDepth(depth);
        mPending.erase(mPending.begin() + static_cast<std::ptrdiff_t>(k));
        holder->Release();
    }
    // Instantiation pass.
    const bool hadReady = !mReady.empty();
    for (std::size_t r = 0; r < mReady.size(); ++r)
    {
        const std::size_t before = mReady.size();
        // A copy, since a first frame that loads a ready movie makes mReady grow, which may move
        // its elements.
        std::shared_ptr<VurFile> file = mReady[r];
        for (std::size_t k = 0; k < mPending.size(); ++k)
        {
            if (mPending[k].file != file || mPending[k].done)
                continue;
            VurCIH* holder = mPending[k].holder;
            // The first frame may ask for another movie in this very clip, and Erase would then
            // release the entry's reference.
            holder->AddRef();
            auto* inst = new VurCharacterAnimationInst(file->Root(), file);
            // While the version is still 0 it is taken from the movie at hand; later movies leave
            // it alone.
            if (VurGetSwfVersion() == 0)
                VurSetSwfVersion(inst->GetSwfVersion());
            // The depth lives in the instance: the new one takes it over. It
            // is read before a clean-up drops the old instance, or the loaded
            // movie sinks to depth 0 and the pointer picks what lies under it.
            const std::int32_t depth = holder->GetDepth();
            if (holder->GetNativeHash())
            {
                holder->ClearCIH(false);
                holder->ForceCleanNativeHash();
            }
            holder->SetCIHState(VurCIH::kLive);
            holder->SetCharacterInst(inst, false);
            holder->SetDepth(depth);
            holder->setIsDefined(true);
            // Starts before the first frame, so that the tick below enters it.
            inst->currentFrame = -1;
            inst->flags |= VurCharacterSpriteInstBase::kNotStarted;
            holder->SetDirtyState(true, false);
            holder->tick();
            holder->SetDirtyState(true, true);
            // The first frame may have asked for more loads, which went to
            // the front of the list: the entry is found again.
            for (VurLinkerThingy& t : mPending)
            {
                // Both must match: a request the first frame made for another movie in this clip
                // must still be served, while one for the same movie counts as done, or it would
                // reload without end.
                if (t.holder == holder && t.file == file)
                    t.done = true;
            }
            vurhost::NotifyMovieInstantiated(file->name.c_str(), holder->Name().c_str());
            RecordInstantiated(file->name);
            holder->Release();
            if (mReady.size() != before)
            {
                // Wraps round, so that ++r gives 0: the ready list has grown and is walked again
                // from its start.
                r = static_cast<std::size_t>(-1);
                break;
            }
            // Entries may have moved: the walk starts again, done ones skipped.
            k = static_cast<std::size_t>(-1);
        }
    }
    if (playback)
        gpSavedInputCheckpoints->Clear();
    if (hadReady)
    {
        // Cleared before the actions run, so a movie they announce stays for the next update. They
        // run once, after the waiting clips have their movies.
        mReady.clear();
        mTarget.RunActions();
    }
}
