// Whether a person may do an interaction of an object now: fixed rules
// (set-up, baby in arms, fire, age, manual-only entries), then the object
// type's prefix check tree and the interaction's own check tree run on the
// person's machine. The outcome lands in the interaction's flags. The same
// tester collects the items of a pie menu, into which check trees may add
// items of their own. A tester lives for one test or one menu; the check
// trees never change the person's temps for good.
#pragma once

#include "simulation/objects/interaction/Interaction.h"

class BString2;
class StackElem;
class cXObject;
class cXPerson;
class TTabScratchEntry;

// The items of a pie menu: interactions that the list owns, singly linked.
class InteractionList
{
    struct Node
    {
        Interaction* item;
        Node* next;
    };

public:
    class iterator
    {
    public:
        iterator() = default;
        explicit iterator(Node* at) : mAt(at) {}
        Interaction& operator*() const { return *mAt->item; }
        Interaction* operator->() const { return mAt->item; }
        // A null position stays null.
        iterator& operator++();
        bool operator==(const iterator& other) const { return mAt == other.mAt; }
        Interaction* get() const { return mAt ? mAt->item : nullptr; }

    private:
        friend class InteractionList;
        Node* mAt = nullptr;
    };

    InteractionList() = default;
    ~InteractionList() { clear(); }
    InteractionList(const InteractionList&) = delete;
    InteractionList& operator=(const InteractionList&) = delete;

    void push_back(const Interaction& interaction);
    // Takes ownership.
    void push_back(Interaction* interaction);
    int size() const;
    // Destroys the entry; take the next position before calling.
    void remove(const iterator& at);
    void clear();
    iterator begin() const { return iterator(mpHead); }
    iterator end() const { return iterator(); }
    static void increment(iterator& at) { ++at; }

private:
    Node* mpHead = nullptr;
    Node* mpTail = nullptr;
};

class ObjTestTav
{
public:
    static constexpr int kResultField = 50;
    static constexpr unsigned int kBurningAd = 0x0100000C;
    enum CheckCode : short
    {
        kCodeNormal = 0,
        kCodeHidden = 1,
        kCodeDisabled = 2,
    };

    ObjTestTav(cXPerson* person, cXObject* object);
    ~ObjTestTav();
    ObjTestTav(const ObjTestTav&) = delete;
    ObjTestTav& operator=(const ObjTestTav&) = delete;

    void SetStackObject(cXObject* object);
    cXObject* GetStackObject() const { return mpStackObject; }
    void TestInteraction(Interaction* interaction, bool autonomous, bool runPrefixTree, bool runCheckTree,
                         TTabScratchEntry** scratch);
    // Appends at most `limit` available items of the stack object.
    void AppendInteractionsForMenu(InteractionList& list, int limit, bool useActivationArea);
    // The number of items the list grew by.
    int RunMenuCheckTree(InteractionList& list, Interaction& interaction);
    // Only while a menu is built; the action-string primitive's way in.
    static void MakeNewMenuItem(const unsigned short* name, const short* stackArgs, StackElem* frame, short code,
                                unsigned int shaderIcon, bool iconHidden);
    static bool IsMenuInProgress() { return sMenuBuilder && sMenu && sInteraction; }
    static void SetupInteractionColors(Interaction* interaction, short code);
    // Whether the person's temps were saved by this tester.
    bool SavedTemps() const { return mpTempsOwner != nullptr; }

private:
    bool RunTree(short treeId, short* args);

    cXPerson* mpPerson;
    cXObject* mpStackObject = nullptr;
    short mSavedTemps[8] = {};
    cXObject* mpTempsOwner = nullptr;

    static ObjTestTav* sMenuBuilder;
    static InteractionList* sMenu;
    static Interaction* sInteraction;
};
