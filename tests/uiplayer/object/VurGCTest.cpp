/*
 * Runs the collector over small graphs of script objects and checks, by the collected pool's live
 * count and by reference counts, what it frees and what it keeps. A value survives
 * CleanUnreachable through its root count, a global reporter or a link from another survivor.
 * ReplaceReferences goes over reported slots as well, but swaps one value for another in them. The
 * last test plays random stores, unsets and collections against a std::map.
 */
#include "uiplayer/object/VurGC.h"
#include "tests/uiplayer/object/PlayerObjects.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/object/builtin/VurBuiltinObjects.h"
#include "uiplayer/value/VurSimpleValues.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>
#include <set>
#include <string>

namespace
{

using Collector = PlayerObjects;

// Counts blocks of the collected pool alone. The start-up's own values are among them, which is
// why several tests compare with a count taken before they build anything.
std::int32_t LiveValues()
{
    return gpGCPoolManager->GetLiveAllocationCount();
}

// Two objects that only reference each other.
std::pair<VurObject*, VurObject*> Cycle()
{
    VurObject* a = VurObject::Create();
    VurObject* b = VurObject::Create();
    a->Hash().Set("other", b);
    b->Hash().Set("other", a);
    VurReleaseQueuedValues();
    // The caller gets plain pointers and no reference. Each object is kept by the other's member
    // alone, so reference counting never frees the pair, and the next CleanUnreachable does unless
    // something reaches it.
    return {a, b};
}

TEST_F(Collector, ACycleNothingReachesIsFreedAndARootedOneSurvivesUnmarked)
{
    const std::int32_t start = LiveValues();
    auto [a, b] = Cycle();
    EXPECT_EQ(a->getRefCount(), 1u);
    EXPECT_EQ(LiveValues(), start + 2);
    // Rooting a is enough for both, since a's member leads to b.
    a->incGCRoot();
    VurGC::CleanUnreachable();
    EXPECT_EQ(LiveValues(), start + 2);
    // Marks must not outlast the collection, on survivors either.
    EXPECT_FALSE(a->getGCMark());
    EXPECT_FALSE(b->getGCMark());
    EXPECT_EQ(a->Hash().Lookup("other"), b);
    EXPECT_EQ(b->Hash().Lookup("other"), a);
    a->decGCRoot();
    VurGC::CleanUnreachable();
    EXPECT_EQ(LiveValues(), start);
}

TEST_F(Collector, UnreachableValuesDropTheirNonCollectedMembers)
{
    auto [a, b] = Cycle();
    VurInteger* number = VurInteger::Create(5);
    number->AddRef();
    a->Hash().Set("n", number);
    // One reference is the test's, the other belongs to a's member. The collection that frees a
    // has to give the member's back, or the number would keep a count that nobody releases.
    EXPECT_EQ(number->getRefCount(), 2u);
    VurGC::CleanUnreachable();
    EXPECT_EQ(number->getRefCount(), 1u);
    number->Release();
}

VurValue* sReported = nullptr;

TEST_F(Collector, AValueOnlyAGlobalReporterReachesSurvives)
{
    const std::int32_t start = LiveValues();
    auto [a, b] = Cycle();
    sReported = b;
    // A reporter hands its slots to the callback installed at that moment, so it can only run
    // inside a pass that has set one. The lambda captures nothing and reaches sReported because
    // that has namespace scope.
    const VurReferenceReporter reporter = [] { VurValue::sReferenceRegistrationCb(nullptr, sReported, "table", 0); };
    VurAddGlobalReferenceReporter(reporter);
    VurGC::CleanUnreachable();
    EXPECT_EQ(LiveValues(), start + 2) << "the reporter reaches b, b reaches a";
    // Needed for later collections as well: sReported is about to point to a freed value.
    VurRemoveGlobalReferenceReporter(reporter);
    VurGC::CleanUnreachable();
    EXPECT_EQ(LiveValues(), start);
    EXPECT_EQ(VurValue::sReferenceRegistrationCb, nullptr) << "the previous callback is back";
}

TEST_F(Collector, ThePrototypeLinksAndTheSuperConstructorAreFollowed)
{
    const std::int32_t start = LiveValues();
    VurObject* root = HeldObject();
    root->incGCRoot();
    VurPrototype* prototype = VurPrototype::Create();
    VurObject* constructor = VurObject::Create();
    // The chain runs from root over its prototype link to prototype, then over the super
    // constructor to constructor and back to root. If either link were not followed, fewer than
    // three values would be left.
    prototype->SetSuperConstructor(constructor);
    root->Hash().Set__Proto__(prototype);
    constructor->Hash().Set("back", root); // a cycle through the root
    VurReleaseQueuedValues();
    VurGC::CleanUnreachable();
    EXPECT_EQ(LiveValues(), start + 3);
    root->decGCRoot();
    root->Release();
    // The member "back" still counts for root after the test lets go, so it takes the collector to
    // free the three.
    VurGC::CleanUnreachable();
    EXPECT_EQ(LiveValues(), start);
}

TEST_F(Collector, ReplaceReferencesRedirectsEverySlotAndMovesTheCounts)
{
    VurObject* old = HeldObject();
    VurObject* replacement = HeldObject();
    VurObject* first = HeldObject();
    VurObject* second = HeldObject();
    first->Hash().Set("x", old);
    second->Hash().Set("y", old);
    second->Hash().Set__Proto__(old);
    VurReleaseQueuedValues();
    // The test's own reference, the members x and y, and the prototype link.
    EXPECT_EQ(old->getRefCount(), 4u);
    ReplaceReferences(old, replacement);
    EXPECT_EQ(first->Hash().Lookup("x"), replacement);
    EXPECT_EQ(second->Hash().Lookup("y"), replacement);
    EXPECT_EQ(second->Hash().Get__Proto__(), replacement);
    EXPECT_EQ(old->getRefCount(), 1u) << "only the test's own reference is left";
    // The three slots' counts came over from old and joined the test's own.
    EXPECT_EQ(replacement->getRefCount(), 4u);
    EXPECT_EQ(gpRefernceValue, nullptr);
    EXPECT_EQ(pnRefCount, 0);

    // Without a replacement the slots take the undefined value.
    ReplaceReferences(replacement, nullptr);
    EXPECT_EQ(first->Hash().Lookup("x"), gpUndefinedValue);
    EXPECT_EQ(second->Hash().Get__Proto__(), gpUndefinedValue);
    EXPECT_EQ(replacement->getRefCount(), 1u);
    for (VurObject* object : {old, replacement, first, second})
        object->Release();
}

VurValue* sPlainSlot = nullptr;
VurValue* sKeptSlot = nullptr;

TEST_F(Collector, ReplacementLeavesTheSlotsOfKindTwoAlone)
{
    VurObject* old = HeldObject();
    VurObject* replacement = HeldObject();
    sPlainSlot = old;
    sKeptSlot = old;
    // Assigning a plain pointer counts nothing, so each slot gets its reference by hand; with the
    // test's own, old then has three.
    old->AddRef();
    old->AddRef();
    const VurReferenceReporter reporter = [] {
        VurValue::sReferenceRegistrationCb(nullptr, sPlainSlot, "plain", 0);
        VurValue::sReferenceRegistrationCb(nullptr, sKeptSlot, "kept", 2);
    };
    VurAddGlobalReferenceReporter(reporter);
    ReplaceReferences(old, replacement);
    VurRemoveGlobalReferenceReporter(reporter);
    EXPECT_EQ(sPlainSlot, replacement);
    EXPECT_EQ(sKeptSlot, old);
    // The test's and sKeptSlot's are left, as only sPlainSlot's reference moved.
    EXPECT_EQ(old->getRefCount(), 2u);
    EXPECT_EQ(replacement->getRefCount(), 2u);
    // Releasing through the slots follows the swap: this drops a count of the replacement, the
    // next line one of old.
    sPlainSlot->Release();
    sKeptSlot->Release();
    old->Release();
    replacement->Release();
}

TEST_F(Collector, CleanAllDestroysEvenRootedValues)
{
    VurObject* kept = HeldObject();
    kept->incGCRoot();
    kept->Hash().Set("self", kept);
    VurGC::CleanAll();
    // Left as they were, these would point to freed values when TearDown runs VurObjectsShutdown.
    gpGlobalGlobalObject = nullptr; // CleanAll took the global scopes too
    gpGlobalExtensionObject = nullptr;
    EXPECT_EQ(LiveValues(), 0);
}

TEST_F(Collector, TheRequestFlagIsSetByAPartialCollection)
{
    gbGarbageCollectThisFrame = false;
    VurPartialGarbageCollection();
    EXPECT_TRUE(gbGarbageCollectThisFrame);
    // The flag is global, so it is put back for whatever runs next.
    gbGarbageCollectThisFrame = false;
}

// Every collected class reports its references; the classes still to come
// are listed, so that adding one without its report fails here.
TEST_F(Collector, EveryCollectedTypeReportsItsReferences)
{
    const int kCollected[] = {9,  10, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                              24, 25, 26, 28, 30, 31, 32, 33, 34, 35, 36, 37};
    // While this is empty, every listed type takes the full check below; a type named here must
    // instead not be marked as collected yet.
    const std::set<int> kStillToCome = {};
    // The interpreter installs the frame stack's and the functions' at its
    // start-up, the timeline the clip handle's, the built-in classes come
    // with their objects.
    VurScriptFunctionBase::RegisterOps();
    VurCIH::RegisterOps();
    ASSERT_TRUE(VurBuiltinObjectsInitialize());
    for (int type : kCollected)
    {
        const VurValueOps& ops = VurGetValueOps(type);
        if (kStillToCome.count(type))
        {
            EXPECT_FALSE(ops.garbageCollected) << "type " << type << " exists now: take it off the list";
            continue;
        }
        EXPECT_TRUE(ops.garbageCollected) << type;
        EXPECT_NE(ops.registerReferences, nullptr) << type;
        EXPECT_NE(ops.destroyGCPointers, nullptr) << type;
        EXPECT_NE(ops.deleteThis, nullptr) << type;
    }
    VurBuiltinObjectsShutdown();
}

} // namespace

namespace
{

std::string Lowered(std::string text)
{
    // tolower is undefined for a negative char, hence the cast to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Rooted objects whose members are stored, replaced and unset under names
// of any letter case, with collections between: every table agrees with a
// map of the lower-cased names after each step.
TEST_F(Collector, TablesUnderManyStoresUnsetsAndCollectionsAgreeWithAMap)
{
    constexpr int kObjects = 4;
    VurObject* objects[kObjects];
    for (VurObject*& object : objects)
    {
        object = HeldObject();
        object->incGCRoot();
    }
    std::map<std::string, int> model[kObjects]; // a number, or -1 - an object's index
    // The fixed seed gives the same steps on every run, so a failure at some step can be
    // reproduced.
    std::mt19937 random(179);
    for (int step = 0; step < 4000; ++step)
    {
        const int at = static_cast<int>(random() % kObjects);
        std::string name = "member" + std::to_string(random() % 48);
        // The low six bits choose the case of the letters of "member": 5, binary 101, raises the
        // first and the third and gives "MeMber".
        const unsigned caseBits = random();
        for (std::size_t k = 0; k < 6; ++k)
        {
            if (caseBits >> k & 1)
                name[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[k])));
        }
        VurNativeHash& table = objects[at]->Hash();
        // Two draws in six store a number, one stores an object, two unset and one collects.
        switch (random() % 6)
        {
        case 0:
        case 1:
        {
            const int number = static_cast<int>(random() % 1000);
            ASSERT_TRUE(table.Set(name.c_str(), VurInteger::Create(number)));
            model[at][Lowered(name)] = number;
            break;
        }
        case 2:
        {
            const int other = static_cast<int>(random() % kObjects);
            // The index may equal at, so objects also come to hold themselves.
            ASSERT_TRUE(table.Set(name.c_str(), objects[other]));
            // Numbers are 0 to 999, so a negative entry means an object: index 3 is kept as -4,
            // and -1 - (-4) gives 3 again.
            model[at][Lowered(name)] = -1 - other;
            break;
        }
        case 3:
        case 4:
            // The name may be absent; table and map then both have to stay as they are.
            table.Unset(name.c_str());
            model[at].erase(Lowered(name));
            break;
        case 5:
            VurGC::CleanUnreachable();
            break;
        }
        for (int k = 0; k < kObjects; ++k)
        {
            VurNativeHash& check = objects[k]->Hash();
            std::size_t members = 0;
            for (VurHashItem* item = check.GetFirstItem(); item; item = check.GetNextItem(item))
            {
                ++members;
                const auto found = model[k].find(Lowered(item->key.c_str()));
                ASSERT_NE(found, model[k].end()) << item->key.c_str();
                ASSERT_EQ(check.Lookup(item->key), item->value);
                if (found->second >= 0)
                {
                    ASSERT_TRUE(item->value->isInteger());
                    ASSERT_EQ(static_cast<VurInteger*>(item->value)->Value(), found->second);
                }
                else
                {
                    ASSERT_EQ(item->value, objects[-1 - found->second]);
                }
            }
            // The walk finds extra or wrong members. The count finds lost ones, and also two
            // spellings of one name kept as two members.
            ASSERT_EQ(members, model[k].size()) << "step " << step;
        }
    }
    // The two global scopes, Math, Key, Mouse and Stage, the nine built-in
    // constructors with their prototypes and the registration function.
    const std::int32_t globals = 2 + 4 + 9 * 2 + 1;
    for (VurObject* object : objects)
    {
        // The objects may still hold each other through their members, so these releases alone
        // need not free them.
        object->decGCRoot();
        object->Release();
    }
    VurGC::CleanUnreachable();
    // An absolute count, 2 + 4 + 18 + 1 = 25, so a collected value leaked at any step shows here.
    EXPECT_EQ(LiveValues(), globals) << "only the start-up's values outlive their roots";
}

} // namespace
