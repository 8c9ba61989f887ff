// A clip's children (and the animation target's levels): holders linked in
// ascending depth, one a depth. Frame controls and script place, move and
// remove them here; a removed holder that something still references waits
// on the delayed-release list. A frame jump replays the frames it passes
// into a pseudo list and merges that into the real one.
#pragma once

#include "uiplayer/timeline/VurGeometry.h"

#include <cstdint>

class VurCIH;
class VurFile;
class VurValue;
struct VurCharacter;
class VurNativeHash;

class VurDisplayListState
{
public:
    VurCIH* First() const { return mFirst; }
    void SetFirst(VurCIH* first) { mFirst = first; }

    // The holder at depth (or, with a name, the first undefined holder of
    // exactly that name) and the holder before its place.
    void findInst(std::int32_t depth, const char* name, VurCIH*& found, VurCIH*& previous) const;
    // Links after previous (first without one) and takes a reference.
    void insert(VurCIH* previous, VurCIH* holder);
    void insert(std::int32_t depth, VurCIH* holder);
    VurCIH* insert(std::int32_t depth, const VurCharacter* character, VurCIH* parent);
    void ChangeDepth(std::int32_t depth, VurCIH* holder);
    void swapDepths(VurCIH* a, VurCIH* b);
    // Unlinks without touching the reference.
    void removeItem(VurCIH* holder);
    // Takes the holder out of its list, lets it do its own removal work
    // (with flag) and, when something else still refers to it, keeps it on
    // the delayed-release list until the next action run.
    static void AddToDelayReleaseList(VurCIH* holder, bool flag);
    void RegisterReferences(VurValue* owner);
    int Count() const;

private:
    VurCIH* mFirst = nullptr;
};

// Unlinks a holder from its parent's list or from the level list.
void VurRemoveFromList(VurCIH* holder);

// One entry of a frame jump's pseudo list.
struct VurPseudoData
{
    const VurCharacter* character = nullptr; // null for a move
    bool hasMatrix = false;
    VurMatrix matrix;
    bool hasCxform = false;
    VurCXForm cxform = VurIdentityCXForm();
    std::uint32_t clipActions = 0; // offset in the owner's image, 0 for none
    float ratio = 0.0f;
    std::uint32_t flags = 0;
    std::uint32_t frameAndClipDepth = 0; // frame << 16 | clip depth & 0xffff
};

using VurPseudoData_t = VurPseudoData;

struct VurPseudoCIH
{
    std::uint32_t control = 0; // the place or remove control, 0 for the head
    VurPseudoData* data = nullptr;
    std::int32_t depth = 0;
    VurPseudoCIH* next = nullptr;
    VurPseudoCIH* previous = nullptr;
    ~VurPseudoCIH() { delete data; }
};

class VurPseudoDisplayList
{
public:
    explicit VurPseudoDisplayList(VurCIH* holder) : mHolder(holder) {}
    ~VurPseudoDisplayList() { ClearList(); }
    VurPseudoDisplayList(const VurPseudoDisplayList&) = delete;
    VurPseudoDisplayList& operator=(const VurPseudoDisplayList&) = delete;

    void FindInst(std::int32_t depth, VurPseudoCIH*& found, VurPseudoCIH*& previous);
    // Replaces an entry of the same depth.
    void Insert(VurPseudoCIH* entry);
    void Insert(VurPseudoCIH* previous, VurPseudoCIH* entry);
    void Remove(VurPseudoCIH* entry);
    void ClearList();
    VurPseudoCIH* GetFirstItem() const { return mHead.next; }
    VurCIH* Holder() const { return mHolder; }

private:
    VurPseudoCIH mHead;
    VurCIH* mHolder;
};

class VurDisplayList
{
public:
    VurDisplayList();
    ~VurDisplayList();
    VurDisplayList(const VurDisplayList&) = delete;
    VurDisplayList& operator=(const VurDisplayList&) = delete;

    VurDisplayListState* State() const { return mState; }

    // The holder at depth, made when there was none; created is false when
    // a defined holder stayed.
    VurCIH* instantiateCharacter(std::int32_t depth, const VurCharacter* character, const char* name, VurCIH* parent,
                                 bool replace, std::int32_t clipDepth, bool& created);
    VurCIH* placeObject(VurCIH* holder, std::int32_t depth, const VurCharacter* character, const char* name,
                        VurCIH* parent, bool replace, std::int32_t clipDepth, const VurCXForm* cxform,
                        const VurMatrix* matrix, const VurFile* clipFile, std::uint32_t clipActions, float ratio,
                        VurValue* initObject);
    // From a place control of parent's movie.
    VurCIH* placeObject(std::uint32_t control, VurCIH* parent);
    VurCIH* placeObject(const VurPseudoCIH& entry, VurCIH* parent);
    void removeObject(VurCIH* holder);
    void removeObjectAt(std::int32_t depth);
    void removeClonedObject(VurCIH* holder);
    // Ticks the sprites; with byLevel only depths whose low 6 bits are set
    // in levelMask. The results ORed.
    int tick(std::uint32_t levelMask, bool byLevel);
    void clear(bool release);
    void PreDestroy();
    void GetBoundingRect(const VurMatrix& matrix, VurRect& rect) const;
    void mergeState(VurPseudoDisplayList& pseudo, VurNativeHash* memberTable, bool keep);

private:
    void AddToDisplayList(const VurPseudoCIH& entry, VurCIH* parent, VurNativeHash* memberTable);
    void ReplaceDisplayListItem(VurCIH* holder, const VurPseudoCIH& entry, VurCIH* parent, VurNativeHash* memberTable);

    VurDisplayListState* mState;
};
