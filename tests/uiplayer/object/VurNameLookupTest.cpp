/*
 * Exercises name search on script objects, along with URL encoding and the walk up the __proto__
 * links, which read the same member tables. findChild settles a reserved name by itself, and
 * otherwise tries the object and its chain before gpGlobalGlobalObject; gpGlobalExtensionObject
 * also comes before that scope. The two global objects and the reserved-name resolver are shared
 * state, so the test that installs a resolver takes it out again.
 */
#include "uiplayer/object/VurNameLookup.h"
#include "tests/uiplayer/object/PlayerObjects.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using NameLookup = PlayerObjects;

// The resolver lambda captures nothing, so it reaches the test's object through this variable,
// which must be set before the resolver is called.
VurValue* sBuiltIn = nullptr;

TEST_F(NameLookup, MembersAreEncodedInTableOrderAsPairs)
{
    VurObject* object = HeldObject();
    // "a" and "b" sit in that slot order in an 8-slot table.
    ASSERT_LT(QZStringC::HashOf("a", 1) & 7, QZStringC::HashOf("b", 1) & 7);
    // "b" is stored before "a", so the text "a=1&b=x" can come only from slot order, not from the
    // order of storing. The __proto__ link set below adds no pair.
    object->Hash().Set("b", VurString::Create("x"));
    object->Hash().Set("a", VurInteger::Create(1));
    object->Hash().Set__Proto__(HeldObject());
    EXPECT_STREQ(object->urlEncode().c_str(), "a=1&b=x");
    EXPECT_STREQ(gpUndefinedValue->urlEncode().c_str(), "");
    EXPECT_STREQ(VurInteger::Create(3)->urlEncode().c_str(), "") << "no member table";
    EXPECT_STREQ(HeldObject()->urlEncode().c_str(), "");

    VurObject* render = HeldObject();
    // Of these four members only one is written: "plain" has no underscore, "_call" holds a
    // function, and "_type" is left out although it has both the underscore and an integer value.
    render->Hash().Set("_alpha", VurInteger::Create(5));
    render->Hash().Set("_type", VurInteger::Create(6));
    render->Hash().Set("plain", VurInteger::Create(7));
    render->Hash().Set("_call", VurNativeFunction::Create([](VurValue*, int) -> VurValue* { return nullptr; }));
    EXPECT_STREQ(render->urlEncodeCustomRender().c_str(), "_alpha=5");
}

TEST_F(NameLookup, AChainMemberShadowsAGlobalAndTheHostsGlobalsComeBeforeTheScopes)
{
    VurObject* object = HeldObject();
    VurObject* parent = HeldObject();
    object->Hash().Set__Proto__(parent);
    VurInteger* inherited = VurInteger::Create(1);
    VurInteger* global = VurInteger::Create(2);
    VurInteger* hosted = VurInteger::Create(3);
    parent->Hash().Set("speed", inherited);
    gpGlobalGlobalObject->Set("speed", global);
    gpGlobalGlobalObject->Set("gravity", global);
    // The name was stored as "speed" on the parent, so this hit shows that case is ignored and
    // that one __proto__ link is followed before the global 2 is reached.
    EXPECT_EQ(object->findChild("SPEED", nullptr), inherited);
    EXPECT_EQ(object->findChild("gravity", nullptr), global);
    gpGlobalExtensionObject->Set("gravity", hosted);
    EXPECT_EQ(object->findChild("gravity", nullptr), hosted);
    EXPECT_EQ(object->findChild("nowhere", nullptr), nullptr);
    // With the value itself as holder "_global" is not searched.
    EXPECT_EQ(object->findChild("lives", object), nullptr);
    gpGlobalGlobalObject->Set("lives", global);
    EXPECT_EQ(object->findChild("lives", object), nullptr);
    EXPECT_EQ(object->findChild("lives", nullptr), global);
    // An undefined receiver finds nothing, even with a null holder and "lives" present in the
    // global scope.
    EXPECT_EQ(gpUndefinedValue->findChild("lives", nullptr), nullptr);
}

TEST_F(NameLookup, ReservedNamesResolveByThemselves)
{
    VurObject* object = HeldObject();
    VurObject* builtIn = HeldObject();
    // These members are decoys, and none of them may come back. "_target" gives null even though a
    // member of that name exists.
    object->Hash().Set("Math", VurInteger::Create(1));
    object->Hash().Set("_global", VurInteger::Create(1));
    object->Hash().Set("_target", VurInteger::Create(1));
    sBuiltIn = builtIn;
    VurSetReservedNameResolver([](VurValue*, VurValue*, const char* name) -> VurValue* {
        return std::string(name) == "Math" ? sBuiltIn : nullptr;
    });
    EXPECT_EQ(object->findChild("Math", nullptr), builtIn) << "the built-in, not the member";
    EXPECT_EQ(object->findChild("_global", nullptr), gpGlobalGlobalObject);
    EXPECT_EQ(object->findChild("_target", nullptr), nullptr);
    // The resolver outlives the test unless it is removed, and would go on handing out sBuiltIn,
    // an object of this test.
    VurSetReservedNameResolver(nullptr);

    // The level number must be plain decimal: 24 is accepted and 25 is not, "07" fails on its
    // leading zero, and "1x" on its trailing letter. Case matters, as "This" and "math" show.
    const struct
    {
        const char* name;
        bool reserved;
    } kCases[] = {{"this", true},           {"This", false},     {"_level0", true}, {"_level24", true},
                  {"_level25", false},      {"_level07", false}, {"_level", false}, {"_level1x", false},
                  {"AlternateInput", true}, {"math", false}};
    for (const auto& c : kCases)
        EXPECT_EQ(VurIsReservedName(c.name), c.reserved) << c.name;
}

TEST_F(NameLookup, AProtoChainThatLoopsEndsTheSearch)
{
    VurObject* a = HeldObject();
    VurObject* b = HeldObject();
    VurObject* c = HeldObject();
    // The chain is a to b to c and back to b, a loop that never passes a again, so comparing with
    // the starting object alone would not end the search. The second shape below is an object
    // linked to itself.
    a->Hash().Set__Proto__(b);
    b->Hash().Set__Proto__(c);
    c->Hash().Set__Proto__(b);
    EXPECT_EQ(a->findChild("missing", nullptr), nullptr);
    a->Hash().Set__Proto__(a);
    EXPECT_EQ(a->findChild("missing", nullptr), nullptr);
    // "deep" lies two links up from a, inside the loop, so the guard must not stop the search
    // before c has been looked at.
    c->Hash().Set("deep", VurInteger::Create(4));
    a->Hash().Set__Proto__(b);
    EXPECT_NE(a->findChild("deep", nullptr), nullptr);
    c->Hash().Set__Proto__(b);
    EXPECT_FALSE(a->DoesImplementObject(HeldObject())) << "the loop ends the walk";
    EXPECT_TRUE(a->DoesImplementObject(c));
    EXPECT_FALSE(a->isMCInParentChain());
    // A link holds a counted reference, so b and c would keep each other alive. Cutting the links
    // lets their counts fall to zero.
    for (VurObject* object : {a, b, c})
        object->Hash().Unset__Proto__();
}

TEST_F(NameLookup, TheMovieClipPrototypeIsFoundBeforeTheObjectPrototype)
{
    VurObject* movieClipConstructor = HeldObject();
    VurObject* objectConstructor = HeldObject();
    VurPrototype* movieClip = VurPrototype::Create();
    VurPrototype* object = VurPrototype::Create();
    movieClipConstructor->Hash().SetPrototype(movieClip);
    objectConstructor->Hash().SetPrototype(object);
    // The two prototypes are recognised through the constructors stored under these names in the
    // global scope, so both must be in place before isMCInParentChain is asked.
    gpGlobalGlobalObject->Set("movieclip", movieClipConstructor);
    gpGlobalGlobalObject->Set("object", objectConstructor);
    VurObject* clipLike = HeldObject();
    VurPrototype* middle = VurPrototype::Create();
    clipLike->Hash().Set__Proto__(middle);
    middle->Hash().Set__Proto__(movieClip);
    movieClip->Hash().Set__Proto__(object);
    VurObject* plain = HeldObject();
    plain->Hash().Set__Proto__(object);
    EXPECT_TRUE(clipLike->isMCInParentChain());
    // The walk starts with the value itself: the only link of movieClip leads to the object
    // prototype, yet the answer is true.
    EXPECT_TRUE(movieClip->isMCInParentChain());
    EXPECT_FALSE(plain->isMCInParentChain());
    EXPECT_FALSE(object->isMCInParentChain());
}

} // namespace
