// A movie played on the recording host for clip tests: the source is
// assembled, its file resolved and linked, its root put at level 0 of an
// animation target, and each Tick steps every clip one frame and runs the
// queued actions. Print writes the clip tree one holder a line, indented by
// its place: "depth name #character frame" ("-" for an unnamed holder, no
// frame for one that is not a sprite).
#pragma once

#include "tests/support/uiplayer/VurScriptRun.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class VurAnimationTarget;
class VurCIH;
class VurFile;

class VurClipTree
{
public:
    VurClipTree();
    ~VurClipTree();
    VurClipTree(const VurClipTree&) = delete;
    VurClipTree& operator=(const VurClipTree&) = delete;

    // False, with the reason in error, when the source is refused. The
    // libraries are the movies its imports name, by movie name.
    bool Load(const std::string& source, const std::vector<std::pair<std::string, std::string>>& libraries = {});
    // Another movie at a level (its root a child of no clip), for unloading.
    VurCIH* LoadLevel(const std::string& source, int level);
    // One frame step: every level ticked, then the queued actions run.
    void Tick();
    std::string Print() const;

    std::vector<std::string>& Traces() { return mTraces; }
    VurCIH* Root() const { return mRoot; }
    VurFile* File() const { return mFile.get(); }
    VurAnimationTarget& Target() { return *mTarget; }
    // The holder at a path of depths from the root, null when there is none.
    VurCIH* At(const std::vector<int>& depths) const;

    VurScriptRun run; // the player's memory, values, objects and interpreter
    std::string error;

private:
    std::shared_ptr<VurFile> mFile;
    std::vector<std::shared_ptr<VurFile>> mOthers; // libraries and levels
    std::unique_ptr<VurAnimationTarget> mTarget;
    VurCIH* mRoot = nullptr;
    std::vector<std::string> mTraces;
};
