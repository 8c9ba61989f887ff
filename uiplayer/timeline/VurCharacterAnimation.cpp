/*
 * Turns a movie image into characters and carries out the controls of its frames. Resolve checks
 * the image and loads the host's handles, and Link then fills the imported entries from other
 * files, so both come before any frame is played. Every later read goes by offset into the image,
 * mostly through the list that Controls makes for one frame. Placing controls change a display
 * list or a pseudo list, while script streams run at once or wait in the animation target's queue.
 * Marks kept with the resolved movie stop an init action or class definition from running twice
 * until ResetInitIndicators clears them.
 */
#include "uiplayer/timeline/VurCharacterAnimation.h"

#include "foundation/io/ByteOrder.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurDisplayList.h"

#include <cstring>

// One flag for all movies: the first colour control carried out sets the background, and later
// ones are ignored while it stays true.
bool gbBackgroundColorSet = false;

using namespace vurformat;

VurFile::~VurFile()
{
    if (loader)
        VurLoaderInvalidate(loader, this);
    // Units and textures were loaded from the host's data, so they are released before that data
    // is handed back below.
    Unresolve();
    // The host's handle goes back once, whatever state the file ended in.
    if (ownsHostData && mHostData && gVurFuncs.freeAnimation)
        gVurFuncs.freeAnimation(mHostData);
    if (pendingHostData && gVurFuncs.freeAnimation)
        gVurFuncs.freeAnimation(pendingHostData);
}

// One name per import record, in slot order, so a movie that supplies several characters appears
// several times. The strings are copies and outlive the image.
std::vector<std::string> VurFile::ImportNames() const
{
    std::vector<std::string> names;
    if (!IsResolved())
        return names;
    const std::uint32_t root = mResolved.Movie().root;
    for (std::size_t i = 0; i < mImports.size(); ++i)
    {
        const std::uint32_t at = U32(root + kRootImports) + kImportSize * static_cast<std::uint32_t>(i);
        names.emplace_back(Text(at + kImportMovie));
    }
    return names;
}

bool VurFile::Resolve(std::vector<std::uint8_t> image, std::vector<std::uint8_t> constants, void* hostData,
                      std::string& reason)
{
    // The old image's handles must go while mOwn and mTable still describe them; the assignments
    // below replace the bytes.
    Unresolve();
    mImage = std::move(image);
    mConstants = std::move(constants);
    if (!mResolved.Resolve(mImage, mConstants, reason))
        return false;
    // The second step needs the first one's result, so its failure undoes the first and the file
    // isn't left half resolved. The host data is recorded only after both succeed.
    if (!mValues.Resolve(mResolved, reason))
    {
        mResolved.Unresolve();
        return false;
    }
    mHostData = hostData;
    mSource = VurStreamSource{mImage, &mValues};
    const auto& offsets = mResolved.Movie().characters;
    // Sized once, before any address is taken: mTable points into this vector, so growing it later
    // would leave those pointers dangling.
    mOwn.assign(offsets.size(), VurCharacter{});
    mTable.assign(offsets.size(), nullptr);
    for (std::uint32_t j = 0; j < offsets.size(); ++j)
    {
        // An index with offset 0 has no record in this image. Its entry stays null unless Link
        // fills it from an import.
        if (offsets[j] == 0)
            continue;
        mOwn[j] = VurCharacter{this, j, U32(offsets[j] + kCharType), offsets[j]};
        mTable[j] = &mOwn[j];
        if (mOwn[j].type == kCharShape && gVurFuncs.loadRenderingUnit)
            mResolved.handles[j] = gVurFuncs.loadRenderingUnit(hostData, static_cast<int>(j));
        else if (mOwn[j].type == kCharImage && gVurFuncs.loadTexture)
            mResolved.handles[j] = gVurFuncs.loadTexture(hostData, static_cast<int>(j));
    }
    // Slots start out null, so ImportedFile gives null for each of them until Link has run.
    mImports.assign(mResolved.importSlots.size(), nullptr);
    return true;
}

// Fills each import's slot and its entry in the character table. A movie that isn't found, or that
// lacks the symbol, leaves a null character instead of stopping the rest.
void VurFile::Link(const std::function<VurFile*(std::string_view)>& find)
{
    if (!IsResolved())
        return;
    const std::uint32_t root = mResolved.Movie().root;
    for (std::size_t i = 0; i < mImports.size(); ++i)
    {
        const std::uint32_t at = U32(root + kRootImports) + kImportSize * static_cast<std::uint32_t>(i);
        VurFile* file = find ? find(Text(at + kImportMovie)) : nullptr;
        mImports[i] = file;
        mResolved.importSlots[i] = file;
        const std::int32_t index = S32(at + kImportCharacter);
        const int exported = file ? file->FindExport(Text(at + kImportSymbol)) : -1;
        // The entry points at a record the other file owns, so it holds only until that file is
        // unresolved. If the export is itself an import there, that file must be linked first, or
        // its entry is still null here.
        mTable[static_cast<std::size_t>(index)] = exported >= 0 ? file->Character(exported) : nullptr;
    }
    for (std::size_t j = 0; j < mOwn.size(); ++j)
    {
        // Only an entry pointing at its own record belongs to this file; imported images have
        // their handles in another file.
        if (mTable[j] == &mOwn[j] && mOwn[j].type == kCharImage && gVurFuncs.bindTexture)
            gVurFuncs.bindTexture(mHostData, static_cast<int>(j), mResolved.handles[j]);
    }
}

// Does nothing on a file that isn't resolved, so Resolve and the destructor can call it without
// asking first.
void VurFile::Unresolve()
{
    if (!IsResolved())
        return;
    for (std::size_t j = 0; j < mOwn.size(); ++j)
    {
        // Skips empty entries and imports: an imported character's handle is released by the file
        // that loaded it.
        if (mTable[j] != &mOwn[j])
            continue;
        if (mOwn[j].type == kCharShape && gVurFuncs.releaseRenderingUnit)
            gVurFuncs.releaseRenderingUnit(mResolved.handles[j], static_cast<int>(j));
        else if (mOwn[j].type == kCharImage && gVurFuncs.freeTexture)
            gVurFuncs.freeTexture(mResolved.handles[j], static_cast<int>(j));
    }
    // The handles are stored in mResolved, so this comes after the loop that gives them back.
    mValues.Unresolve();
    mResolved.Unresolve();
    mOwn.clear();
    mTable.clear();
    mImports.clear();
}

// For an imported index the result is another file's record, so its offsets must be read through
// its own file member, not through this object.
const VurCharacter* VurFile::Character(std::int32_t index) const
{
    if (index < 0 || index >= CharacterCount())
        return nullptr;
    return mTable[static_cast<std::size_t>(index)];
}

// Gives the import slot, not a yes or no: slot 0 is a valid answer, so test for 0 or more. The
// file must be resolved.
int VurFile::IsImport(std::int32_t index) const
{
    const std::uint32_t root = mResolved.Movie().root;
    for (std::size_t i = 0; i < mImports.size(); ++i)
    {
        if (S32(U32(root + kRootImports) + kImportSize * static_cast<std::uint32_t>(i) + kImportCharacter) == index)
            return static_cast<int>(i);
    }
    return -1;
}

// Compares addresses, so an imported character is found under the index it has here, not its index
// in its own file. Null gives -1 although empty entries are null too.
int VurFile::UnmapCharacter(const VurCharacter* character) const
{
    for (std::size_t j = 0; j < mTable.size(); ++j)
    {
        if (mTable[j] && mTable[j] == character)
            return static_cast<int>(j);
    }
    return -1;
}

// The first export with exactly this name wins. The index returned may be an import of this file,
// which is why the init search can pass through several files.
int VurFile::FindExport(std::string_view symbol) const
{
    if (!IsResolved())
        return -1;
    const std::uint32_t root = mResolved.Movie().root;
    const std::int32_t count = S32(root + kRootExportCount);
    for (std::int32_t e = 0; e < count; ++e)
    {
        const std::uint32_t at = U32(root + kRootExports) + kExportSize * static_cast<std::uint32_t>(e);
        if (Text(at + kExportName) == symbol)
            return S32(at + kExportCharacter);
    }
    return -1;
}

// Looks the symbol up by name again, as Link does, but yields the index inside the exporting file.
// -1 means an empty slot or a missing export.
int VurFile::GetIDFromImportFile(int importSlot) const
{
    VurFile* file = ImportedFile(importSlot);
    if (!file)
        return -1;
    const std::uint32_t at =
        U32(mResolved.Movie().root + kRootImports) + kImportSize * static_cast<std::uint32_t>(importSlot);
    return file->FindExport(Text(at + kImportSymbol));
}

VurFile* VurFile::ImportedFile(int importSlot) const
{
    return importSlot >= 0 && static_cast<std::size_t>(importSlot) < mImports.size() ? mImports[importSlot] : nullptr;
}

// The words below are read only at offsets the checker walked.
std::uint32_t VurFile::U32(std::uint32_t at) const
{
    // Big-endian and without a bounds check: the bytes 00 00 01 02 read as 258 on any host.
    return ReadU32BE(mImage.data() + at);
}

std::int32_t VurFile::S32(std::uint32_t at) const
{
    return ReadS32BE(mImage.data() + at);
}

float VurFile::F32(std::uint32_t at) const
{
    return ReadF32BE(mImage.data() + at);
}

// Takes the place where the text's offset is stored, not the offset itself; a stored 0 reads as
// empty text. The view lies in mImage, so it must not outlive the image.
std::string_view VurFile::Text(std::uint32_t offsetField) const
{
    const std::uint32_t at = U32(offsetField);
    return at == 0 ? std::string_view() : TextAt(mImage, at);
}

// ---------------------------------------------------------------------------

void VurRunStream(const VurFile& file, std::uint32_t stream, VurCIH* holder)
{
    // Offset 0 means there is no script, so callers may pass a control's stream field unchecked.
    if (stream == 0)
        return;
    VurCIH* root = holder ? holder->GetRootAnimation() : nullptr;
    // The instance is asked for only when the root really is an animation; otherwise the
    // interpreter gets null.
    void* rootInst = root && root->IsAnimationInst() ? root->GetAnimationInst() : nullptr;
    gVurActionInterpreter.runStream(file.Source(), stream, holder, -1, rootInst);
}

namespace VurMovie
{

// Only sprites and roots have frames. The 0 for other types makes Controls return an empty list
// for them.
std::int32_t FrameCount(const VurCharacter& movie)
{
    if (!movie.file || (movie.type != kCharSprite && movie.type != kCharRoot))
        return 0;
    return movie.file->S32(movie.at + kMovieFrameCount);
}

// Copies the frame's control offsets, in file order; a frame out of range gives an empty list.
std::vector<std::uint32_t> Controls(const VurCharacter& movie, std::int32_t frame)
{
    std::vector<std::uint32_t> out;
    if (frame < 0 || frame >= FrameCount(movie))
        return out;
    const VurFile& file = *movie.file;
    const std::uint32_t at = file.U32(movie.at + kMovieFrames) + kFrameSize * static_cast<std::uint32_t>(frame);
    const std::int32_t count = file.S32(at + kFrameControlCount);
    // The frame record holds a count and the offset of a table of 4-byte offsets, so control 2 is
    // read 8 bytes into that table.
    for (std::int32_t c = 0; c < count; ++c)
        out.push_back(file.U32(file.U32(at + kFrameControls) + 4u * static_cast<std::uint32_t>(c)));
    return out;
}

// Frame scripts are not run here: action controls fall to the default case and are left to
// runFrameActions or queueFrameActions.
void doFrameControls(const VurCharacter& movie, VurDisplayList& list, VurCIH* holder, std::int32_t frame)
{
    VurFile& file = *movie.file;
    const std::vector<std::uint32_t> controls = Controls(movie, frame);
    // A pass of its own, so that every init action of the frame has run before the first character
    // is placed, wherever it stands in the list.
    for (std::uint32_t c : controls)
    {
        if (file.U32(c + kControlType) == kControlInitAction)
            VurCharacterAnimation::ExecuteInitAction(file, holder, file.S32(c + kInitSprite));
    }
    for (std::uint32_t c : controls)
    {
        switch (file.U32(c + kControlType))
        {
        case kControlColour:
            if (!gbBackgroundColorSet)
            {
                if (gVurFuncs.backgroundColour)
                    gVurFuncs.backgroundColour(file.U32(c + kColourValue));
                // Set even when the host has no colour entry, so the first colour control still
                // counts as the one used.
                gbBackgroundColorSet = true;
            }
            break;
        case kControlPlace:
            // Init actions of the character come before its placement, so its class exists when
            // the holder is made. A move has a negative index, for which this returns at once.
            VurCharacterAnimation::ExecuteInitActions(file, holder, file.S32(c + kPlaceCharacter));
            list.placeObject(c, holder);
            break;
        case kControlRemove:
            list.removeObjectAt(file.S32(c + kRemoveDepth));
            break;
        default:
            break;
        }
    }
}

// Replays a frame into the pseudo list without running scripts or touching holders, so frames can
// be skipped over and only their combined placement kept.
void DoTemporaryFrameControls(const VurCharacter& movie, VurPseudoDisplayList& pseudo, std::int32_t frame)
{
    const VurFile& file = *movie.file;
    for (std::uint32_t c : Controls(movie, frame))
    {
        const std::uint32_t type = file.U32(c + kControlType);
        if (type == kControlRemove)
        {
            // The removal is recorded as an entry rather than applied, and it is given no
            // placement data.
            auto* entry = new VurPseudoCIH();
            entry->control = c;
            entry->depth = file.S32(c + kRemoveDepth);
            pseudo.Insert(entry);
            continue;
        }
        if (type != kControlPlace)
            continue;
        const std::uint32_t flags = file.U32(c + kPlaceFlags);
        const std::int32_t depth = file.S32(c + kPlaceDepth);
        const std::int32_t index = file.S32(c + kPlaceCharacter);
        const VurCharacter* character = index >= 0 ? file.Character(index) : nullptr;
        // Copies just the parts the control carries. A move with only a colour transform therefore
        // keeps the matrix from before, and the flags are joined so that both stay marked.
        auto fill = [&](VurPseudoData& data, bool fresh) {
            if (flags & kPlaceHasMatrix)
            {
                data.hasMatrix = true;
                data.matrix = VurMatrix{file.F32(c + kPlaceMatrix),      file.F32(c + kPlaceMatrix + 4),
                                        file.F32(c + kPlaceMatrix + 8),  file.F32(c + kPlaceMatrix + 12),
                                        file.F32(c + kPlaceMatrix + 16), file.F32(c + kPlaceMatrix + 20)};
            }
            if (flags & kPlaceHasCxform)
            {
                data.hasCxform = true;
                data.cxform = VurUnpackCXForm(file.U32(c + kPlaceCxform), file.U32(c + kPlaceCxform + 4));
            }
            if (flags & kPlaceHasClipActions)
                data.clipActions = file.U32(c + kPlaceClipActions);
            if (flags & kPlaceHasRatio)
                data.ratio = file.F32(c + kPlaceRatio);
            data.flags = fresh ? flags : data.flags | flags;
        };
        VurPseudoCIH* found = nullptr;
        VurPseudoCIH* previous = nullptr;
        pseudo.FindInst(depth, found, previous);
        // A move updates the entry's placement; at a removal entry there is
        // nothing to update, and the move is dropped.
        if (found && index < 0)
        {
            if (found->data)
                fill(*found->data, false);
            continue;
        }
        if (index < 0 && !(flags & kPlaceNewCharacter))
        {
            // A move at a depth the replayed frames never filled.
            continue;
        }
        auto* entry = new VurPseudoCIH();
        entry->control = c;
        entry->depth = depth;
        entry->data = new VurPseudoData();
        entry->data->character = character;
        fill(*entry->data, true);
        // Frame in the high 16 bits, clip depth in the low 16: frame 3 with clip depth 5 gives
        // 0x00030005. The mask keeps a negative depth out of the frame half, so -1 gives
        // 0x0003ffff.
        entry->data->frameAndClipDepth = (static_cast<std::uint32_t>(frame) << 16) |
                                         (static_cast<std::uint32_t>(file.S32(c + kPlaceClipDepth)) & 0xffffu);
        pseudo.Insert(entry);
    }
}

// Runs the scripts before returning, in control order, unlike queueFrameActions.
void runFrameActions(const VurCharacter& movie, VurCIH* holder, std::int32_t frame)
{
    const VurFile& file = *movie.file;
    for (std::uint32_t c : Controls(movie, frame))
    {
        if (file.U32(c + kControlType) == kControlAction)
            VurRunStream(file, file.U32(c + kActionStream), holder);
    }
}

void queueFrameActions(const VurCharacter& movie, VurCIH* holder, std::int32_t frame)
{
    // With no target there is no queue, and the frame's scripts are not run at all.
    VurAnimationTarget* target = VurAnimationTarget::Current();
    if (!target)
        return;
    const VurFile& file = *movie.file;
    for (std::uint32_t c : Controls(movie, frame))
    {
        // Empty streams are left out so they don't take up slots in the queue's fixed length.
        if (file.U32(c + kControlType) == kControlAction && file.U32(c + kActionStream) != 0)
            target->AddActionBack(&file, file.U32(c + kActionStream), holder, gNullInput);
    }
}

int labelToFrame(const VurCharacter& movie, const char* label)
{
    if (!label || !movie.file)
        return -1;
    return movie.file->Resolved().FrameOfLabel(movie.index, label);
}

} // namespace VurMovie

// ---------------------------------------------------------------------------

namespace VurCharacterAnimation
{

namespace
{

// The first init action of the root's first frame for a sprite index that
// has not run, or 0.
std::uint32_t FindInitAction(VurFile& file, std::int32_t sprite)
{
    const VurCharacter* root = file.Root();
    if (!root)
        return 0;
    // Init actions are looked for in the root's first frame only, and are marked by control
    // offset, so two actions for one sprite run one after the other on successive calls.
    for (std::uint32_t c : VurMovie::Controls(*root, 0))
    {
        if (file.U32(c + kControlType) == kControlInitAction && file.S32(c + kInitSprite) == sprite &&
            !file.Resolved().initRun[c])
            return c;
    }
    return 0;
}

void RunInitAction(VurFile& file, VurCIH* holder, std::uint32_t control)
{
    // Marked before its run, so that a stream placing its own sprite does
    // not run it again.
    file.Resolved().initRun[control] = true;
    VurRunStream(file, file.U32(control + kInitStream), holder);
}

} // namespace

namespace
{

// Files may export what they import; two that export each other's imports
// would send the search round for ever, so it follows at most this many.
constexpr int kMaxImportHops = 8;

void ExecuteInitActionsFrom(VurFile& file, VurCIH* holder, std::int32_t index, int hops)
{
    if (index < 0)
        return;
    // An imported character's init action lies in the file that exports it, so the search moves
    // there, with the index that file uses.
    const int slot = file.IsImport(index);
    if (slot >= 0)
    {
        VurFile* imported = file.ImportedFile(slot);
        const int exported = file.GetIDFromImportFile(slot);
        // hops starts at 0, so eight imports are followed; a ninth ends the search and nothing is
        // run.
        if (imported && exported >= 0 && hops < kMaxImportHops)
            ExecuteInitActionsFrom(*imported, holder, exported, hops + 1);
        return;
    }
    const VurCharacter* placed = file.Character(index);
    if (placed && VurMovie::FrameCount(*placed) > 0)
    {
        // Characters placed on the sprite's first frame are initialised before the sprite itself.
        // This goes one level down: what those characters place in turn is not searched.
        for (std::uint32_t c : VurMovie::Controls(*placed, 0))
        {
            if (file.U32(c + kControlType) == kControlPlace && file.S32(c + kPlaceCharacter) >= 0)
                ExecuteInitAction(file, holder, file.S32(c + kPlaceCharacter));
        }
    }
    ExecuteInitAction(file, holder, index);
}

} // namespace

void ExecuteInitActions(VurFile& file, VurCIH* holder, std::int32_t index)
{
    ExecuteInitActionsFrom(file, holder, index, 0);
}

void ExecuteInitAction(VurFile& file, VurCIH* holder, std::int32_t sprite)
{
    // With nothing left to run for this sprite, the class definitions are not touched either.
    if (!FindInitAction(file, sprite))
        return;
    ExportClassDefinitionAssets(file, holder);
    // The class definitions may have been this very action.
    if (std::uint32_t control = FindInitAction(file, sprite))
        RunInitAction(file, holder, control);
}

void ExportClassDefinitionAssets(VurFile& file, VurCIH* holder)
{
    const std::uint32_t root = file.Resolved().Movie().root;
    const std::int32_t count = file.S32(root + kRootExportCount);
    auto& run = file.Resolved().exportRun;
    for (std::int32_t e = 0; e < count && static_cast<std::size_t>(e) < run.size(); ++e)
    {
        // A marked export shows that a pass has begun. If class export 1 runs a stream that leads
        // back here, the inner call stops at 1 and the outer loop goes on to the later exports.
        if (run[static_cast<std::size_t>(e)])
            break;
        const std::uint32_t at = file.U32(root + kRootExports) + kExportSize * static_cast<std::uint32_t>(e);
        if (file.Text(at + kExportName).find(kPackagesPrefix) == std::string_view::npos)
            continue;
        // Marked before the stream runs, since the check above relies on it when the stream leads
        // back here.
        run[static_cast<std::size_t>(e)] = true;
        // The class definition runs once: its init action is marked as run
        // too, or the frame's own init pass would define the class again.
        if (std::uint32_t control = FindInitAction(file, file.S32(at + kExportCharacter)))
            RunInitAction(file, holder, control);
    }
}

void ResetInitIndicators(VurFile& file)
{
    if (!file.IsResolved())
        return;
    for (std::int32_t j = 0; j < file.CharacterCount(); ++j)
    {
        const VurCharacter* character = file.Character(j);
        // An imported character's offsets belong to another image and would be misread here, so
        // its own file has to be reset separately.
        if (!character || character->file != &file || VurMovie::FrameCount(*character) == 0)
            continue;
        for (std::uint32_t c : VurMovie::Controls(*character, 0))
        {
            if (file.U32(c + kControlType) == kControlInitAction)
                file.Resolved().initRun[c] = false;
        }
    }
    // Cleared along with the init marks: an export mark left set would end the next class
    // definition pass as soon as it was reached.
    for (auto&& mark : file.Resolved().exportRun)
        mark = false;
}

} // namespace VurCharacterAnimation
