// The collector of script values: reference counting frees most values, but
// objects form cycles, and a mark from the roots through every reported
// reference finds what nothing reaches any more. The same reporting lets
// every reference to one value be redirected to another.
#pragma once

class VurValue;

class VurGC
{
public:
    // One full collection: mark from the rooted values and the player's
    // global references, drop the references of everything unmarked, then
    // free it.
    static void CleanUnreachable();
    // Destroys every collected value (at shutdown).
    static void CleanAll();
    // The marking callback.
    static void sReferenceRegistrationCb(VurValue* owner, VurValue*& slot, const char* name, int kind);
};

// Redirects every reported reference to `old` to `replacement` (or, when
// null, to the undefined value), moving the counts with them.
void ReplaceReferences(VurValue* old, VurValue* replacement);

// What the replacement pass needs of movie-clip holders, whose class lives
// above the collector; the clip family fills it at start-up and empties it
// at shutdown. While it is empty a holder slot is replaced like any other.
struct VurHolderReplacement
{
    // The handle that stands for no clip.
    VurValue* emptyHolder = nullptr;
    // The holder a script function was defined in, null for other values.
    VurValue* (*owningHolder)(VurValue* function) = nullptr;
    int (*state)(const VurValue* holder) = nullptr;
    // The slot of a script function that holds one zombie count on the
    // holder in it; null for other values.
    VurValue** (*zombieSlot)(VurValue* function) = nullptr;
    // Moves one zombie count from one holder to another (either may be one
    // that holds none, such as the empty handle).
    void (*moveZombieCount)(VurValue* from, VurValue* to) = nullptr;
    // Reports the holder references of the current animation target.
    void (*reportTargetHolders)() = nullptr;
};
extern VurHolderReplacement gVurHolderReplacement;

// The per-frame request: the player's update collects when it is set.
extern bool gbGarbageCollectThisFrame;
void VurPartialGarbageCollection();

// Where the references outside any value come from (the player targets'
// animation targets, the class registration table): each reporter calls the
// installed callback for every reference it holds. Added by their owners at
// start-up, removed at shutdown.
using VurReferenceReporter = void (*)();
void VurAddGlobalReferenceReporter(VurReferenceReporter reporter);
void VurRemoveGlobalReferenceReporter(VurReferenceReporter reporter);
void VurRegisterGlobalReferences();

// The replacement pass's state; zero outside it.
extern VurValue* gpRefernceValue;
extern VurValue* gpRefernceValueReplace;
extern int pnRefCount;
