/*
 * Checks how player values live and die: reference counts, the release list, root counts, the type
 * tests on the header and the string pool. A value from Create starts with count 0 on the release
 * list, and VurReleaseQueuedValues then frees it or, if something references it by then, only
 * takes it off. The tests follow this from outside through FreeCount, IsReleaseAtEnd and the
 * counts themselves. Most run on the PlayerValues fixture; SmallReleaseList changes its parameters
 * to reach a full list, and the header test does without a fixture.
 */
#include "uiplayer/value/VurValue.h"
#include "tests/uiplayer/value/PlayerValues.h"
#include "uiplayer/value/StringPool.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"

#include <gtest/gtest.h>

#include <new>

namespace
{

using Values = PlayerValues;

TEST_F(Values, AnUnreferencedNewValueDiesAtTheFlushAndAReferencedOneOnlyLeavesTheList)
{
    VurInteger* dropped = VurInteger::Create(1);
    VurInteger* kept = VurInteger::Create(2);
    EXPECT_TRUE(dropped->IsReleaseAtEnd());
    kept->AddRef();
    // Read once both values exist, so that later differences count only what the flushes give
    // back.
    const int freeBefore = VurInteger::FreeCount();
    VurReleaseQueuedValues();
    EXPECT_EQ(VurInteger::FreeCount(), freeBefore + 1);
    EXPECT_FALSE(kept->IsReleaseAtEnd());
    EXPECT_EQ(kept->Value(), 2);
    // The freed one comes back for the next number, queued again.
    VurInteger* again = VurInteger::Create(3);
    EXPECT_EQ(again, dropped);
    EXPECT_TRUE(again->IsReleaseAtEnd());
    EXPECT_EQ(again->Value(), 3);
    // The last release queues the value; the flush frees it.
    kept->Release();
    EXPECT_TRUE(kept->IsReleaseAtEnd());
    VurReleaseQueuedValues();
    // The first flush made it freeBefore + 1, Create(3) took that one back, and this flush frees
    // both `again` and `kept`: freeBefore + 2.
    EXPECT_EQ(VurInteger::FreeCount(), freeBefore + 2);
}

// The count stops at 4095 and a flag records that it got there. From then on the true number of
// references is unknown, so running down to 0 must not free the value.
TEST_F(Values, ACountPassing4095PinsTheValue)
{
    VurFloat* value = VurFloat::Create(1.5f);
    for (int k = 0; k < 4096; ++k)
        value->AddRef();
    EXPECT_EQ(value->getRefCount(), 4095u);
    EXPECT_TRUE(value->GetMaxRefCountHit());
    // Each time the count runs down to 0 it is set back to 4095.
    for (int k = 0; k < 4095 * 2 + 10; ++k)
        value->Release();
    VurReleaseQueuedValues();
    // 8200 releases: the first 4095 reach 0 and set the count back to 4095, the next 4095 do so
    // again, and the last 10 leave 4085.
    EXPECT_EQ(value->getRefCount(), 4095u - 10);
    EXPECT_TRUE(value->GetMaxRefCountHit());
    EXPECT_EQ(value->Value(), 1.5f);
    EXPECT_EQ(VurFloat::FreeCount(), 0);
    // Pinned values stay in their pool until it goes.
    expectPoolEmpty = false;

    VurInteger* plain = VurInteger::Create(0);
    // The setter obeys the same ceiling: 5000 is stored as 4095 and pins the value, without one
    // AddRef.
    plain->setRefCount(5000);
    EXPECT_EQ(plain->getRefCount(), 4095u);
    EXPECT_TRUE(plain->GetMaxRefCountHit());
}

// Stepping and setting differ at the upper limit. incGCRoot stops at 63, while setGCRoot keeps
// what fits: 64 + 5 comes out as 5.
TEST_F(Values, RootCountsStopAt63AndAt0)
{
    VurInteger* value = VurInteger::Create(0);
    for (int k = 0; k < 70; ++k)
        value->incGCRoot();
    EXPECT_EQ(value->getGCRoot(), 63u);
    value->setGCRoot(64 + 5);
    EXPECT_EQ(value->getGCRoot(), 5u);
    // Five of these ten steps find the count at 0 already and must leave it there instead of
    // wrapping to 63.
    for (int k = 0; k < 10; ++k)
        value->decGCRoot();
    EXPECT_EQ(value->getGCRoot(), 0u);
    // Neither count spills into the fields around it.
    EXPECT_EQ(value->getRefCount(), 0u);
    EXPECT_EQ(value->getVtblIndex(), kVurInteger);
    EXPECT_TRUE(value->getIsDefined());
}

// A count that wraps from 0 to 4095 looks like a pinned one, but the flag stays clear. Only that
// flag tells the two apart.
TEST_F(Values, AReleaseWithoutAReferenceWrapsTheCountAndDestroysNothing)
{
    VurInteger* value = VurInteger::Create(9);
    EXPECT_EQ(value->DecrementVurValue(), -1);
    EXPECT_EQ(value->getRefCount(), 4095u);
    EXPECT_FALSE(value->GetMaxRefCountHit());
    // Takes back the wrapped count. With 4095 left in place the value would pass for a referenced
    // one, and a flush would only unlist it.
    value->setRefCount(0);
}

// Values handed out to everybody must survive unbalanced AddRef and Release calls, so neither call
// may change their header.
TEST_F(Values, TheSharedValuesAreNeverCounted)
{
    ASSERT_NE(gpUndefinedValue, nullptr);
    EXPECT_TRUE(gpUndefinedValue->isUndefined());
    EXPECT_TRUE(gpUndefinedValue->isNone());
    EXPECT_EQ(VurBoolean::Create(1)->Value(), true);
    EXPECT_EQ(VurBoolean::Create(0)->Value(), false);
    // Only 1 gives the true value here; 2 gives the same object as 0, unlike a C++ conversion to
    // bool.
    EXPECT_EQ(VurBoolean::Create(2), VurBoolean::Create(0));
    EXPECT_EQ(VurLookup::Create(2047)->Index(), 2047u);
    // Lookups and registers come from ranges of fixed size. The last valid indices are 2047 and
    // 127, and one past them answers null.
    EXPECT_EQ(VurLookup::Create(2048), nullptr);
    EXPECT_EQ(VurRegister::Create(127)->Index(), 127u);
    EXPECT_EQ(VurRegister::Create(128), nullptr);
    VurValue* shared[] = {gpUndefinedValue, VurBoolean::Create(1), VurBoolean::Create(0), VurLookup::Create(3),
                          VurRegister::Create(4)};
    for (VurValue* value : shared)
    {
        // Comparing the whole word catches a change in any field, not only in the count.
        const std::uint32_t header = value->HeaderWord();
        // More releases than the largest count, so a value that was counted after all would pass 0
        // on the way.
        for (int k = 0; k < 5000; ++k)
            value->Release();
        value->AddRef();
        VurReleaseQueuedValues();
        EXPECT_EQ(value->HeaderWord(), header) << value->getVtblIndex();
        EXPECT_EQ(value->getRefCount(), 4095u);
        EXPECT_FALSE(value->IsReleaseAtEnd());
    }
}

// The list grows instead of leaving a new value unqueued (which would leak
// it); the values are still freed at the flush and not before.
class SmallReleaseList : public PlayerValues
{
protected:
    // Room for two makes the list fill after a few creations; the other parameters keep their
    // defaults.
    VurValueParams Params() const override
    {
        VurValueParams params;
        params.releaseListCapacity = 2;
        return params;
    }
};

TEST_F(SmallReleaseList, AValueMadeWhileTheListIsFullIsQueuedOnAGrownList)
{
    // The list may hold values from start-up already, so the expectations are relative to this
    // count.
    const std::int32_t queued = gpValuesToRelease->Count();
    std::vector<VurInteger*> made;
    for (int k = 0; k < 9; ++k)
        made.push_back(VurInteger::Create(k));
    EXPECT_EQ(gpValuesToRelease->Count(), queued + 9);
    EXPECT_GE(gpValuesToRelease->Capacity(), queued + 9);
    for (VurInteger* value : made)
        EXPECT_TRUE(value->IsReleaseAtEnd());
    // Growing moves the queue but frees none of its values; all nine wait for the flush.
    EXPECT_EQ(VurInteger::FreeCount(), 0);
    VurReleaseQueuedValues();
    EXPECT_EQ(VurInteger::FreeCount(), 9);
}

// With no room on the list, a last release has nowhere to queue the value and must free it on the
// spot. Getting there takes a full list, a host that refuses memory and a pool without a block to
// spare.
TEST_F(SmallReleaseList, WhenTheListCannotGrowANewValueIsNotQueuedAndALastReleaseIsImmediate)
{
    while (!gpValuesToRelease->IsVectorFull())
        VurInteger::Create(0);
    host.allocationsLeft = 0;
    // Every block of a list this size is pooled: fill the first chunk so
    // that growing needs the host.
    std::vector<void*> filler;
    while (void* block = gpNonGCPoolManager->Allocate(256))
        filler.push_back(block);
    // A float, because the list was filled with integers: the one free float below can only be
    // this value.
    VurFloat* orphan = VurFloat::Create(2.0f);
    ASSERT_NE(orphan, nullptr);
    EXPECT_FALSE(orphan->IsReleaseAtEnd());
    // Takes the count to 1 and back to 0. The second call frees the value, so `orphan` must not be
    // used after it.
    orphan->AddRef();
    orphan->Release();
    EXPECT_EQ(VurFloat::FreeCount(), 1) << "released at once";
    // Lets the host allocate again before the blocks go back, so that the rest of the test and the
    // teardown run normally.
    host.allocationsLeft = -1;
    for (void* block : filler)
        gpNonGCPoolManager->Deallocate(block, 256);
}

// A collected value reaching count 0 while deletions are suspended is left
// to the collector; a plain one is still queued.
TEST_F(Values, SuspendedDeletionsLeaveCollectedValuesAlone)
{
    struct Collected : VurValueGC
    {
        Collected() : VurValueGC(kVurObject) {}
    };
    // The operations table is shared by all values of the type, so the old entry is kept and put
    // back at the end for later tests.
    const VurValueOps saved = VurGetValueOps(kVurObject);
    VurValueOps ops;
    ops.garbageCollected = true;
    // Static because the lambda below captures nothing. It outlives one run of the test, hence the
    // separate reset to 0.
    static int deleted;
    deleted = 0;
    ops.deleteThis = [](VurValue* self) {
        ++deleted;
        gpGCPoolManager->DeallocateVurValueGC(self, VurValueSizesByVType[kVurObject]);
    };
    VurRegisterValueOps(kVurObject, ops);
    void* block = gpGCPoolManager->AllocateVurValueGC(VurValueSizesByVType[kVurObject]);
    auto* object = new (block) Collected();
    EXPECT_TRUE(_VurValueGC_MemItem::IsAllocated(object)) << "the constructor keeps the live bit";
    EXPECT_TRUE(object->isObject());
    EXPECT_EQ(gpGCPoolManager->GetFirstVurValue(), object);
    // This reference carries the object through the flush below, so that a queue mark seen later
    // could come only from its last Release.
    object->AddRef();
    VurInteger* plain = VurInteger::Create(1);
    VurReleaseQueuedValues();
    plain->AddRef();
    sbSuspendRefcountDeletions = true;
    object->Release();
    plain->Release();
    sbSuspendRefcountDeletions = false;
    EXPECT_FALSE(object->IsReleaseAtEnd());
    EXPECT_TRUE(plain->IsReleaseAtEnd());
    VurReleaseQueuedValues();
    EXPECT_EQ(deleted, 0);
    // Count 0 alone deleted nothing. The explicit call reaches the registered deleteThis, which
    // also takes the object out of the pool's chain of live values.
    object->ForceDelete();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(gpGCPoolManager->GetFirstVurValue(), nullptr);
    VurRegisterValueOps(kVurObject, saved);
}

TEST(VurValueTypes, TheTypeTestsReadTheHeader)
{
    // A bare value with a chosen type code, which saves building a real object of each class.
    struct Probe : VurValue
    {
        explicit Probe(int type) : VurValue(type) {}
    };
    // Type code and defined bit decide together. An undefined kVurCIH passes only the loose test
    // and a defined one both, while kVurCIHNone passes both even undefined. isXmlNode holds for an
    // undefined node, but isObject and isString need the defined bit.
    const struct
    {
        int type;
        bool defined;
        bool object, xmlNode, cihStrict, cihLoose, string, scriptFunction;
    } kCases[] = {
        {kVurObject, true, true, false, false, false, false, false},
        {kVurObject, false, false, false, false, false, false, false},
        {kVurXmlNode, false, false, true, false, false, false, false},
        {kVurCIH, false, false, false, false, true, false, false},
        {kVurCIH, true, false, false, true, true, false, false},
        {kVurCIHNone, false, false, false, true, true, false, false},
        {kVurStringObject, true, false, false, false, false, true, false},
        {kVurString, false, false, false, false, false, false, false},
        {kVurScriptFunctionByteCodeBlock, true, false, false, false, false, false, true},
    };
    for (const auto& c : kCases)
    {
        // Built in place on the stack, so the explicit destructor call ends the value and no pool
        // is involved.
        alignas(8) unsigned char storage[sizeof(Probe)];
        // Exempt types are never queued; the rest find no list here.
        auto* value = new (storage) Probe(c.type);
        value->setIsDefined(c.defined);
        EXPECT_EQ(value->isObject(), c.object) << c.type;
        EXPECT_EQ(value->isXmlNode(), c.xmlNode) << c.type;
        EXPECT_EQ(value->isCIH(false), c.cihStrict) << c.type;
        EXPECT_EQ(value->isCIH(true), c.cihLoose) << c.type;
        EXPECT_EQ(value->isString(), c.string) << c.type;
        EXPECT_EQ(value->isScriptFunction(), c.scriptFunction) << c.type;
        value->~Probe();
    }
}

TEST_F(Values, ExemptTypesAndMovieClipHoldersAreNotQueued)
{
    struct Probe : VurValue
    {
        explicit Probe(int type) : VurValue(type) {}
        Probe(int type, CIHOnlyTag tag) : VurValue(type, tag) {}
    };
    for (int type : {kVurNativeFunction, kVurPrototype, kVurExtensionObject, kVurScriptFunction1, kVurScriptFunction2})
    {
        // The count is checked besides the flag, since a queued pointer to this stack storage
        // would dangle at the next flush.
        const std::int32_t before = gpValuesToRelease->Count();
        alignas(8) unsigned char storage[sizeof(Probe)];
        auto* value = new (storage) Probe(type);
        EXPECT_FALSE(value->IsReleaseAtEnd()) << type;
        EXPECT_EQ(gpValuesToRelease->Count(), before) << type;
        value->~Probe();
    }
    alignas(8) unsigned char storage[sizeof(Probe)];
    auto* holder = new (storage) Probe(kVurCIH, VurValue::CIH_ONLY);
    EXPECT_FALSE(holder->IsReleaseAtEnd());
    EXPECT_FALSE(holder->GetAllowDelayedDeletion());
    holder->~Probe();
}

// Each GetFromPool adds one root to the value and each RemoveFromPool takes one away; the text
// leaves the pool when the last root goes.
TEST_F(Values, InterningOneTextTwiceGivesOneValueCountedByItsRoots)
{
    const std::uint32_t pooled = StringPool::PooledCount();
    VurString* first = StringPool::GetFromPool("score");
    VurString* second = StringPool::GetFromPool("score");
    VurString* other = StringPool::GetFromPool("Score");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other) << "letter case makes another value";
    // The hash ignores letter case, so equal hashes do not mean equal texts and the pool has to
    // compare the characters too.
    EXPECT_EQ(first->Text().GetHashValue(), other->Text().GetHashValue());
    EXPECT_EQ(first->getGCRoot(), 2u);
    EXPECT_EQ(StringPool::GetFromPool(""), StringPool::GetFromPool(""));
    EXPECT_EQ(StringPool::PooledCount(), pooled + 3);
    // Clears the queue marks left from creation, so that the mark tested below comes from the last
    // removal.
    VurReleaseQueuedValues();
    StringPool::RemoveFromPool(first);
    EXPECT_EQ(StringPool::PooledCount(), pooled + 3);
    StringPool::RemoveFromPool(first);
    EXPECT_EQ(StringPool::PooledCount(), pooled + 2);
    EXPECT_TRUE(first->IsReleaseAtEnd()) << "released, freed at the next flush";
    VurReleaseQueuedValues();
    EXPECT_EQ(VurString::FreeCount(), 1);

    // 63 interning references keep a string for good.
    VurString* sticky = nullptr;
    // The 64th call finds the root count at its ceiling of 63, after which the pool can no longer
    // tell how many users remain.
    for (int k = 0; k < 64; ++k)
        sticky = StringPool::GetFromPool("sticky");
    const std::uint32_t stuck = StringPool::StuckCount();
    // More removals than there were calls, and the value still stays. The stuck count must not
    // move either: a string is counted once, not at every removal.
    for (int k = 0; k < 70; ++k)
        StringPool::RemoveFromPool(sticky);
    EXPECT_EQ(StringPool::GetFromPool("sticky"), sticky);
    EXPECT_GE(stuck, 1u) << "counted as stuck";
    EXPECT_EQ(StringPool::StuckCount(), stuck);
}

TEST_F(Values, TheConstantNamesAreInPlaceFromStartUpToTeardown)
{
    const struct
    {
        StringCode code;
        const char* text;
    } kCases[] = {{kStrProto, "__proto__"},
                  {kStr_alpha, "_alpha"},
                  {kStr_yscale, "_yscale"},
                  {kStrOnData, "onData"},
                  {kStrOnReleaseOutside, "onReleaseOutside"},
                  {kStrXML, "XML"},
                  {kStrYMin, "yMin"}};
    for (const auto& c : kCases)
    {
        EXPECT_TRUE(StringPool::GetString(c.code).Equal(c.text)) << c.code;
        // The copy may share its characters with the constant, so appending to it must first give
        // it characters of its own.
        QZStringC copy = StringPool::GetString(c.code);
        copy += "!";
        EXPECT_TRUE(StringPool::GetString(c.code).Equal(c.text)) << "a copy's change leaves the constant";
    }
    // A code forced in by the cast, with no name behind it, answers an empty string.
    EXPECT_EQ(StringPool::GetString(static_cast<StringCode>(88)).GetLength(), 0u);
}

} // namespace
