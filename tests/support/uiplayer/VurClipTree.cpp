/*
 * Builds a playable clip tree from movie source text and lets a test step and inspect it. Each
 * source is assembled, resolved and linked into a file, a root holder is made from that file, and
 * the holder goes into a numbered level of the animation target. Libraries have to be resolved
 * before the main movie, because its link step looks them up by name. Trace text reaches the tree
 * through a file-wide pointer that the constructor sets, so the tree built last gets the traces.
 */
#include "tests/support/uiplayer/VurClipTree.h"

#include "tools/disc/graphics/MovieAssembler.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"
#include "uiplayer/value/VurValueSystem.h"

namespace
{

std::vector<std::string>* sTraces = nullptr;

void TraceLine(const char*, const char* text)
{
    if (!sTraces)
        return;
    std::string line = text ? text : "";
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    sTraces->push_back(line);
}

// Depth first: a holder's line comes before those of its children, which are indented one step
// further. An unnamed sprite at depth 3 directly under a level's root, with character 7 on frame
// 2, gives "  3 - #7 f2".
void PrintList(const VurCIH* first, int indent, std::string& out)
{
    for (const VurCIH* h = first; h; h = h->Next())
    {
        out += std::string(static_cast<std::size_t>(indent) * 2, ' ');
        out += std::to_string(h->GetDepth()) + " ";
        out += h->Name().IsEmpty() ? "-" : h->Name().c_str();
        const VurCharacterInst* inst = h->GetCharacterInst();
        const VurCharacter* c = inst ? inst->Character() : nullptr;
        out += c ? " #" + std::to_string(c->index) : " #none";
        if (h->IsSpriteInstBase())
            out += " f" + std::to_string(h->CurrentFrame());
        out += "\n";
        PrintList(h->GetFirstChild(), indent + 1, out);
    }
}

} // namespace

VurClipTree::VurClipTree()
{
    // The member run is built before this body, so the allocator, values and objects are already
    // up when the timeline starts.
    VurTimelineInitialize(gVurInitParms);
    mTarget = std::make_unique<VurAnimationTarget>(gVurInitParms);
    sTraces = &mTraces;
    // Takes the place of the trace entry that run installed, so scripts run through it also trace
    // into mTraces and not into their own results.
    gVurFuncs.trace = TraceLine;
}

VurClipTree::~VurClipTree()
{
    // Clearing the levels can queue actions, so they run while the target still exists. The pools
    // outlast all of this, since run is destroyed after the body ends.
    mTarget->Levels().clear(true);
    mTarget->RunActions();
    mRoot = nullptr;
    mTarget.reset();
    VurTimelineShutdown();
    VurReleaseQueuedValues();
    sTraces = nullptr;
}

namespace
{

std::shared_ptr<VurFile> Resolve(const std::string& source, std::string& error,
                                 const std::vector<std::shared_ptr<VurFile>>& libraries = {})
{
    tavsdisc::AssembledMovie movie;
    if (!tavsdisc::AssembleMovie(source, movie, error))
        return nullptr;
    auto file = std::make_shared<VurFile>();
    if (!file->Resolve(std::move(movie.image), std::move(movie.constants), nullptr, error))
        return nullptr;
    file->Link([&libraries](std::string_view name) -> VurFile* {
        for (const auto& library : libraries)
        {
            if (library->name == name)
                return library.get();
        }
        return nullptr;
    });
    return file;
}

} // namespace

bool VurClipTree::Load(const std::string& source, const std::vector<std::pair<std::string, std::string>>& libraries)
{
    for (const auto& [name, text] : libraries)
    {
        // Resolved with an empty library list, so an import inside a library finds no movie.
        auto library = Resolve(text, error);
        if (!library)
            return false;
        library->name = name;
        mOthers.push_back(library);
    }
    mFile = Resolve(source, error, mOthers);
    if (!mFile)
        return false;
    mRoot = VurCIH::CreateAnimation(mFile, nullptr);
    mRoot->SetName("_level0");
    mTarget->Levels().State()->insert(0, mRoot);
    VurAnimationTarget::AddNewInst(mRoot);
    return true;
}

VurCIH* VurClipTree::LoadLevel(const std::string& source, int level)
{
    auto file = Resolve(source, error);
    if (!file)
        return nullptr;
    mOthers.push_back(file);
    VurCIH* holder = VurCIH::CreateAnimation(file, nullptr);
    holder->SetName(("_level" + std::to_string(level)).c_str());
    mTarget->Levels().State()->insert(level, holder);
    VurAnimationTarget::AddNewInst(holder);
    return holder;
}

void VurClipTree::Tick()
{
    mTarget->Levels().tick(0, false);
    mTarget->RunActions();
}

std::string VurClipTree::Print() const
{
    std::string out;
    PrintList(mTarget->Levels().State()->First(), 0, out);
    return out;
}

// The path {2, 5} means the child at depth 2, then its child at depth 5. An empty path answers the
// root, and once a step finds nothing the result stays null. If siblings share a depth, the last
// one is taken.
VurCIH* VurClipTree::At(const std::vector<int>& depths) const
{
    VurCIH* h = mRoot;
    for (int depth : depths)
    {
        VurCIH* next = nullptr;
        for (VurCIH* c = h ? h->GetFirstChild() : nullptr; c; c = c->Next())
        {
            if (c->GetDepth() == depth)
                next = c;
        }
        h = next;
    }
    return h;
}
