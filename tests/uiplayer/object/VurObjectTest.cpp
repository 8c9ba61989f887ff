/*
 * Pins down how objects, prototypes and the two global objects answer member access, and how
 * references, roots and text conversion behave. The result of objectMemberSet tells whether the
 * name was dealt with, not whether the value was stored, so the tests read the tables back as
 * well. HeldObject hands over one reference, which the tests here give back with Release.
 */
#include "uiplayer/object/VurObject.h"
#include "tests/uiplayer/object/PlayerObjects.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Objects = PlayerObjects;

// The returned std::string is built from c_str() before out is destroyed, so the text outlives the
// local string.
std::string Text(const VurValue* value)
{
    QZStringC out;
    value->toString(out);
    return out.c_str();
}

TEST_F(Objects, AnExtensionMemberHidesTheGlobalOneAndScriptCannotReassignIt)
{
    const QZStringC name("score");
    VurInteger* hosted = VurInteger::Create(1);
    VurInteger* scripted = VurInteger::Create(2);
    VurInteger* assigned = VurInteger::Create(3);
    gpGlobalGlobalObject->Set(name, scripted);
    gpGlobalExtensionObject->Set(name, hosted);
    // objectMemberLookup on the global scope asks the extension object first, so 1 hides 2.
    // Lookup, used below, reads the scope's own table and still sees 2.
    EXPECT_EQ(gpGlobalGlobalObject->objectMemberLookup(nullptr, &name), hosted);
    EXPECT_TRUE(gpGlobalGlobalObject->objectMemberSet(gpGlobalGlobalObject, &name, assigned))
        << "swallowed, but reported handled";
    EXPECT_EQ(gpGlobalGlobalObject->Lookup(name), scripted);
    EXPECT_EQ(gpGlobalExtensionObject->Lookup(name), hosted);

    // An extension member holding undefined hides nothing, but still keeps
    // script from assigning the name.
    gpGlobalExtensionObject->Set(name, gpUndefinedValue);
    EXPECT_EQ(gpGlobalGlobalObject->objectMemberLookup(nullptr, &name), scripted);
    EXPECT_TRUE(gpGlobalGlobalObject->objectMemberSet(gpGlobalGlobalObject, &name, assigned));
    EXPECT_EQ(gpGlobalGlobalObject->Lookup(name), scripted);

    // A name the host does not provide is stored in the scope itself.
    const QZStringC other("lives");
    EXPECT_TRUE(gpGlobalGlobalObject->objectMemberSet(gpGlobalGlobalObject, &other, assigned));
    EXPECT_EQ(gpGlobalGlobalObject->Lookup(other), assigned);
    // The 11 slots asked for are rounded up to the next power of two.
    EXPECT_EQ(gpGlobalGlobalObject->Hash().Capacity(), 16) << "the scope asks for 11 slots";
}

TEST_F(Objects, APrototypesConstructorIsReplacedAndTheOldOneLosesAReference)
{
    VurPrototype* prototype = VurPrototype::Create();
    prototype->AddRef();
    EXPECT_FALSE(prototype->IsReleaseAtEnd()) << "prototypes are not queued";
    EXPECT_FALSE(prototype->GetAllowDelayedDeletion());
    const QZStringC constructor("__constructor__");
    const QZStringC wrongCase("__Constructor__");
    EXPECT_EQ(prototype->objectMemberLookup(prototype, &constructor), nullptr);
    VurObject* first = HeldObject();
    VurObject* second = HeldObject();
    EXPECT_TRUE(prototype->objectMemberSet(prototype, &constructor, first));
    // One reference is the test's own and the other the prototype's.
    EXPECT_EQ(first->getRefCount(), 2u);
    // False means the name was not taken as the built-in one, so first is still the constructor
    // after this call.
    EXPECT_FALSE(prototype->objectMemberSet(prototype, &wrongCase, second)) << "built-in names match exactly";
    EXPECT_TRUE(prototype->objectMemberSet(prototype, &constructor, second));
    EXPECT_EQ(prototype->objectMemberLookup(prototype, &constructor), second);
    EXPECT_EQ(first->getRefCount(), 1u);
    EXPECT_EQ(prototype->objectMemberLookup(nullptr, &constructor), nullptr) << "a null receiver finds nothing";
    EXPECT_EQ(prototype->GetHasClass(), 0);
    // A prototype ignores this call, whereas a plain object would report 1 afterwards.
    prototype->SetHasClass(1);
    EXPECT_EQ(prototype->GetHasClass(), 0);
    // The casts are needed because a braced list in a range-for must have a single element type.
    for (VurValue* value :
         {static_cast<VurValue*>(prototype), static_cast<VurValue*>(first), static_cast<VurValue*>(second)})
        value->Release();
}

TEST_F(Objects, APlainObjectKeepsItsClassFlagAndAnswersOnlyRegisterClass)
{
    VurObject* object = HeldObject();
    EXPECT_EQ(object->GetHasClass(), 0);
    object->SetHasClass(5);
    // Only zero or non-zero is kept, as one flag bit, so the 5 reads back as 1.
    EXPECT_EQ(object->GetHasClass(), 1);
    EXPECT_EQ(object->Flags(), VurObject::kHasClass);
    object->SetHasClass(0);
    EXPECT_EQ(object->GetHasClass(), 0);
    const QZStringC registerClass("registerClass");
    const QZStringC other("registerclass");
    VurObject* registration = HeldObject();
    gpObjRegistrationFunc = registration;
    // The answer is whatever gpObjRegistrationFunc holds at the time, not a member of the object,
    // and the set below is turned down with false.
    EXPECT_EQ(object->objectMemberLookup(object, &registerClass), registration);
    EXPECT_EQ(object->objectMemberLookup(object, &other), nullptr);
    EXPECT_FALSE(object->objectMemberSet(object, &registerClass, registration));
    // Cleared before the release, so that the global never points at an object that may be gone.
    gpObjRegistrationFunc = nullptr;
    registration->Release();
    object->Release();
}

TEST_F(Objects, ImplementingFollowsTheProtoChainAndStopsAtAValueWithoutATable)
{
    VurObject* object = HeldObject();
    VurObject* parent = HeldObject();
    VurObject* grandparent = HeldObject();
    VurObject* stranger = HeldObject();
    object->Hash().Set__Proto__(parent);
    parent->Hash().Set__Proto__(grandparent);
    EXPECT_TRUE(object->DoesImplementObject(parent));
    EXPECT_TRUE(object->DoesImplementObject(grandparent));
    EXPECT_FALSE(object->DoesImplementObject(stranger));
    // The chain now runs from object through parent and grandparent to an integer. With no table
    // there is no further link to read, so the walk must end there.
    grandparent->Hash().Set__Proto__(VurInteger::Create(1));
    EXPECT_FALSE(object->DoesImplementObject(stranger)) << "the integer has no table";
    for (VurObject* value : {object, parent, grandparent, stranger})
        value->Release();
}

VurValue* ReturnsUndefined(VurValue*, int)
{
    return gpUndefinedValue;
}

// Has to start as null, since VurCachedMethod makes a function only for an empty cell.
VurNativeFunction* sCell = nullptr;

TEST_F(Objects, AMethodCellMakesItsFunctionOnceAndKeepsItRooted)
{
    VurNativeFunction* made = VurCachedMethod(sCell, ReturnsUndefined);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(VurCachedMethod(sCell, ReturnsUndefined), made);
    // Root count and reference count are both 1 after two calls, so a repeated call adds to
    // neither.
    EXPECT_EQ(made->getGCRoot(), 1u);
    EXPECT_EQ(made->getRefCount(), 1u);
    EXPECT_FALSE(made->IsReleaseAtEnd());
    EXPECT_EQ(made->Function()(nullptr, 0), gpUndefinedValue);
    // Read before the collection for comparison: if the function were not rooted it could be
    // swept, and the count would drop.
    const std::int32_t live = gpGCPoolManager->GetLiveAllocationCount();
    VurGC::CleanUnreachable();
    EXPECT_EQ(gpGCPoolManager->GetLiveAllocationCount(), live) << "the root keeps it";
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves open
    // what follows "0x".
    EXPECT_EQ(Text(made).rfind("[native function 0x", 0), 0u);
    // Cleaning also empties the cell, so the next VurCachedMethod call on it would make a new
    // function instead of returning a stale pointer.
    VurCleanMethod(sCell);
    EXPECT_EQ(sCell, nullptr);
}

TEST_F(Objects, ObjectsPrintTheTextsOfTheirTypes)
{
    EXPECT_EQ(Text(VurObject::Create()), "[object Object]");
    EXPECT_EQ(Text(VurPrototype::Create()), "[object (prototype)]");
    EXPECT_EQ(Text(gpGlobalGlobalObject), "[object Object]");
    EXPECT_EQ(Text(gpGlobalExtensionObject), "[GlobalExtension]");
    // Even an object without members converts to 1 and to true.
    EXPECT_EQ(VurObject::Create()->toInteger(), 1);
    EXPECT_TRUE(VurObject::Create()->toBool());
}

} // namespace
