// A movie file brought to life: its two blocks checked and resolved, its
// character table (imports filled from the files that export them once
// linked), the host's rendering units and textures, and the work of its
// frames: controls applied to a clip, replayed into a jump's pseudo list,
// frame actions run or queued, labels, and the init actions that run once
// before a character is first placed ("__Packages." exports first, as the
// class definitions the others use).
#pragma once

#include "uiplayer/format/VurMovie.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/timeline/VurCharacterInst.h"
#include "uiplayer/value/VurMovieValues.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class VurCIH;
class VurPseudoDisplayList;
class VurDisplayList;

class VurLoader;
class VurFile;
// A file going away leaves its loader's list.
void VurLoaderInvalidate(VurLoader* loader, VurFile* file);

class VurFile : public std::enable_shared_from_this<VurFile>
{
public:
    // Where a file stands between its request and its unloading.
    static constexpr int kStateRequested = 1;
    static constexpr int kStateLoading = 2;
    static constexpr int kStateLinked = 3;
    static constexpr int kStateResolved = 4;
    static constexpr int kStateReady = 5;
    static constexpr int kStateUnloaded = 6; // a zombie of it is still referenced
    static constexpr int kStateUnloading = 7;

    VurFile() = default;
    ~VurFile();
    VurFile(const VurFile&) = delete;
    VurFile& operator=(const VurFile&) = delete;

    // Checks and resolves the blocks (they are kept here) and asks the host
    // for the shapes' rendering units and the images' textures. False, with
    // the reason, when the movie is refused.
    bool Resolve(std::vector<std::uint8_t> image, std::vector<std::uint8_t> constants, void* hostData,
                 std::string& reason);
    // Fills every import from the file `find` answers for its movie name
    // (null: the import stays empty) and binds the textures.
    void Link(const std::function<VurFile*(std::string_view movie)>& find);
    void Unresolve();
    // Keeps an image of loose character records that no movie lists (the
    // templates script-made clips share); such a file is never resolved.
    void HoldRecords(std::vector<std::uint8_t> image) { mImage = std::move(image); }
    bool IsResolved() const { return mResolved.IsResolved(); }

    vurformat::Block Image() const { return mImage; }
    const vurformat::ResolvedMovie& Resolved() const { return mResolved; }
    vurformat::ResolvedMovie& Resolved() { return mResolved; }
    const VurStreamSource& Source() const { return mSource; }
    // The table entry at index (an import's once linked), null for none.
    const VurCharacter* Character(std::int32_t index) const;
    std::int32_t CharacterCount() const { return static_cast<std::int32_t>(mTable.size()); }
    const VurCharacter* Root() const { return Character(0); }
    int ScriptVersion() const { return mResolved.Movie().scriptVersion; }

    // The import slot that fills index, or -1.
    int IsImport(std::int32_t index) const;
    // The index a character has in this file's table, or -1.
    int UnmapCharacter(const VurCharacter* character) const;
    // The index this file exports under a symbol (exact bytes), or -1.
    int FindExport(std::string_view symbol) const;
    // The index the imported file exports under the import's symbol, or -1.
    int GetIDFromImportFile(int importSlot) const;
    VurFile* ImportedFile(int importSlot) const;

    std::uint32_t U32(std::uint32_t at) const;
    std::int32_t S32(std::uint32_t at) const;
    float F32(std::uint32_t at) const;
    std::string_view Text(std::uint32_t offsetField) const;

    // The movie names its imports ask for, in import order.
    std::vector<std::string> ImportNames() const;
    void* HostData() const { return mHostData; }

    void setState(int next)
    {
        previousState = state;
        state = next;
    }

    std::string name;
    int state = kStateRequested;
    int previousState = kStateRequested;
    // What the loader keeps of the file while it lives: its place in the
    // loader's list, the files its imports were linked to, and whether the
    // host data still has to go back to the host.
    VurLoader* loader = nullptr;
    std::vector<std::shared_ptr<VurFile>> importedFiles;
    bool ownsHostData = false;
    // What the host's load slot answered while the load is under way; the
    // completion's host data replaces it.
    void* pendingHostData = nullptr;

private:
    std::vector<std::uint8_t> mImage;
    std::vector<std::uint8_t> mConstants;
    vurformat::ResolvedMovie mResolved;
    VurMovieValues mValues;
    VurStreamSource mSource;
    std::vector<VurCharacter> mOwn;
    std::vector<const VurCharacter*> mTable;
    std::vector<VurFile*> mImports;
    void* mHostData = nullptr;
};

// The frames of a sprite or root movie character.
namespace VurMovie
{

std::int32_t FrameCount(const VurCharacter& movie);
// The control offsets of a frame, in order; none outside the frames.
std::vector<std::uint32_t> Controls(const VurCharacter& movie, std::int32_t frame);

// Applies one frame's init actions, colour, place and remove controls.
void doFrameControls(const VurCharacter& movie, VurDisplayList& list, VurCIH* holder, std::int32_t frame);
// One frame's place and remove controls into a jump's pseudo list.
void DoTemporaryFrameControls(const VurCharacter& movie, VurPseudoDisplayList& pseudo, std::int32_t frame);
void runFrameActions(const VurCharacter& movie, VurCIH* holder, std::int32_t frame);
void queueFrameActions(const VurCharacter& movie, VurCIH* holder, std::int32_t frame);
// The frame of a label (letter case ignored), -1 when unknown.
int labelToFrame(const VurCharacter& movie, const char* label);

} // namespace VurMovie

// The root movie's init actions and class exports.
namespace VurCharacterAnimation
{

// Before index is placed in a clip of holder's movie: the init actions of
// the characters the index's first frame places, then its own.
void ExecuteInitActions(VurFile& file, VurCIH* holder, std::int32_t index);
void ExecuteInitAction(VurFile& file, VurCIH* holder, std::int32_t sprite);
void ExportClassDefinitionAssets(VurFile& file, VurCIH* holder);
void ResetInitIndicators(VurFile& file);

} // namespace VurCharacterAnimation

// Runs one stream of file's image with holder as target, as frame code
// runs: the seam where streams wait for the interpreter's function values.
void VurRunStream(const VurFile& file, std::uint32_t stream, VurCIH* holder);

// Set by each movie load; the first background colour of a load wins.
extern bool gbBackgroundColorSet;
