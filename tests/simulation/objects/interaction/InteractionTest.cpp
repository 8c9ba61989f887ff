// Interactions: the record and its flags, names from the tree table, the
// save record, the id counter, the queue that holds them and the completion
// tables, and the registry flags that say whether autonomy may pick an object.
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/TreeTable.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace regtest;

// Each 16-bit unit is cut to its low byte, so the result is faithful only for characters that fit
// in one byte, as the names in these tests do. A null pointer or an immediate zero unit gives an
// empty string.
[[maybe_unused]] std::string Narrow(const BString2& text)
{
    std::string out;
    for (const unsigned short* c = text.c_str(); c && *c; ++c)
        out.push_back(static_cast<char>(*c));
    return out;
}

// An object the test owns outright, released as the registry's deletion
// would leave it.
class Owned : public cXObject
{
public:
    using cXObject::cXObject;
    // A derived destructor's body runs before its base's, so cXObject's destructor already finds
    // mReleased set.
    ~Owned() override { mReleased = true; }
};

// A registry with one person and one lamp, plus helpers that build a sample interaction and write
// it at a chosen record version. The id counter is static, so it is put to 0 before and after each
// test: ids in the written bytes stay predictable and none leaks into a later test.
class Saved : public Registry
{
protected:
    Saved()
    {
        // The order of the two adds matters: the person gets object id 1 and the lamp id 2, and
        // the expected bytes in TheRecordsBytes spell out both.
        person = Add(kVisitor);
        object = Add(kLamp);
        Interaction::sLastUniqueID = 0;
    }
    ~Saved() override { Interaction::sLastUniqueID = 0; }
    std::vector<unsigned char> Write(Interaction& interaction, int version)
    {
        // DoStream serves both directions, and the buffer's mode decides which: here it writes,
        // while the tests load by passing a buffer opened with kRead. The version selects the
        // record layout.
        return recordtest::WriteRecord([&](ReconBuffer* buffer) { interaction.DoStream(buffer, version); });
    }
    // With the counter at 0 the first sample in a test gets unique id 1, and a second call in the
    // same test gets the next one. The icon object is not set here; it follows the object given to
    // the constructor.
    Interaction Sample()
    {
        Interaction interaction(person, object, 3, 100);
        // The values make sign and byte order visible in the record: -2 is written as FE FF and
        // 0x1234 as 34 12.
        const short args[4] = {1, -2, 0x1234, 4};
        interaction.SetStackVars(args);
        interaction.SetUniqueID();
        interaction.SetHidden(true);
        interaction.SetJoin(true);
        return interaction;
    }
    cXObject* person = nullptr;
    cXObject* object = nullptr;
};

// Checks the layout byte by byte, then loads from the expected bytes rather than from the written
// ones, so that a matching mistake in writing and reading cannot hide.
TEST_F(Saved, TheRecordsBytes)
{
    Interaction interaction = Sample();
    const std::vector<unsigned char> bytes = Write(interaction, 226);
    // Id, person, object and icon object; the packed numbers share bit
    // bytes placed where each run of bits starts.
    const std::vector<unsigned char> expected = {
        0x01, 0x00, 0x00, 0x00,                         // unique id
        0x01, 0x00,                                     // person
        0x02, 0x00,                                     // object
        0x02, 0x00,                                     // icon object
        0x81, 0xD0,                                     // bits: entry 3, then the start of the priority
        0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12, 0x04, 0x00, // stack arguments
        0xC9,                                           // bits: the rest of the priority 100, start of the flags
        0x00, 0x00,                                     // action tree
        0x00, 0x00, 0x00, 0x00,                         // attenuation
        0x82, 0x00, 0x20,                               // bits: the flags 0x10010
    };
    EXPECT_EQ(bytes, expected);

    // ReconBuffer takes a non-const pointer even when it is opened for reading, hence the cast on
    // the constant vector.
    ReconBuffer reader(const_cast<unsigned char*>(expected.data()), static_cast<int>(expected.size()),
                       ReconBuffer::kRead);
    Interaction loaded;
    loaded.DoStream(&reader, 226);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(loaded.GetUniqueID(), 1u);
    EXPECT_EQ(loaded.GetPerson(), person);
    EXPECT_EQ(loaded.GetObject(), object);
    EXPECT_EQ(loaded.GetIconObject(), object);
    EXPECT_EQ(loaded.GetEntryIndex(), 3);
    EXPECT_EQ(loaded.GetPriority(), 100);
    EXPECT_EQ(loaded.GetStackVars()[2], 0x1234);
    // The loaded flags are compared as a whole word, so a bit lost or gained by the packing fails
    // here even if it has no getter in this test.
    EXPECT_EQ(loaded.GetFlags(), interaction.GetFlags());
    EXPECT_TRUE(loaded.IsJoin());
}

// Version 115 is the last of the two layouts tried here that carries a separate join flag; the
// same interaction written at 116 is shorter. The hidden flag still comes from the flags word,
// which both versions store.
TEST_F(Saved, OlderRecordsLeadWithTheJoinFlag)
{
    Interaction interaction = Sample();
    std::vector<unsigned char> old = Write(interaction, 115);
    EXPECT_GT(old.size(), Write(interaction, 116).size());
    // The leading flag decides, whatever the flags say.
    interaction.SetJoin(false);
    old = Write(interaction, 115);
    ReconBuffer reader(old.data(), static_cast<int>(old.size()), ReconBuffer::kRead);
    Interaction loaded;
    loaded.DoStream(&reader, 115);
    EXPECT_FALSE(reader.Failed());
    EXPECT_FALSE(loaded.IsJoin());
    EXPECT_TRUE(loaded.GetHidden());
}

// After a load the counter must be at least as high as the loaded id, or the next SetUniqueID
// would hand out an id already in use.
TEST_F(Saved, LoadingRaisesTheIdCounter)
{
    Interaction interaction = Sample();
    // Sample took id 1, so forty more calls leave this interaction with id 41, and that is the id
    // written to the record.
    for (int i = 0; i < 40; ++i)
        interaction.SetUniqueID();
    std::vector<unsigned char> bytes = Write(interaction, 226);
    // Puts the counter below the saved id, as in a fresh session that has given out few ids.
    // Loading must lift it from 3 to 41, so the next interaction gets 42.
    Interaction::sLastUniqueID = 3;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    Interaction loaded;
    loaded.DoStream(&reader, 226);
    EXPECT_EQ(Interaction::sLastUniqueID, 41u);
    Interaction next;
    next.SetUniqueID();
    EXPECT_EQ(next.GetUniqueID(), 42u);
    // A lower id leaves the counter alone.
    Interaction low;
    low.DoStream(&reader, 226);
    EXPECT_EQ(Interaction::sLastUniqueID, 42u);
}

TEST_F(Saved, AnObjectGoneReadsAsNone)
{
    Interaction interaction = Sample();
    std::vector<unsigned char> bytes = Write(interaction, 226);
    // Bytes 0 to 3 hold the unique id and 4 to 5 the person, so byte 6 is the low byte of the
    // object id. Its high byte stays 0, which makes the id 99, and the registry has no such
    // object.
    bytes[6] = 0x63; // object id 99
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    Interaction loaded;
    loaded.DoStream(&reader, 226);
    EXPECT_EQ(loaded.GetObject(), nullptr);
    // A cut record fails the stream rather than reading past it, and what
    // it could not read is none.
    ReconBuffer cut(bytes.data(), 9, ReconBuffer::kRead);
    // Starts from a filled-in interaction, whose icon object is the lamp. The null expected below
    // therefore proves that the failed read cleared the old value, which a default interaction
    // could not show.
    Interaction partial = Sample();
    partial.DoStream(&cut, 226);
    EXPECT_TRUE(cut.Failed());
    EXPECT_EQ(partial.GetIconObject(), nullptr);
}

// The person reference names a person or reads as none; the object
// references take any object.
TEST_F(Saved, ThePersonReferenceTakesOnlyAPerson)
{
    // Person and object are swapped on purpose: the lamp stands in the person's place and the
    // visitor in the object's. Both ids exist in the registry, so it is the kind of object that
    // decides, not a failed lookup, and the stream does not fail.
    Interaction interaction(object, person, 3, 100);
    std::vector<unsigned char> bytes = Write(interaction, 226);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    Interaction loaded;
    loaded.DoStream(&reader, 226);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(loaded.GetPerson(), nullptr) << "a lamp is no person";
    EXPECT_EQ(loaded.GetObject(), person);
    EXPECT_EQ(loaded.GetIconObject(), person);
}

// An interaction built without arguments must answer these getters without a tree table to look
// in. Its entry index is -1, and it has no id until SetUniqueID or a load gives it one.
TEST(Interaction, DefaultHasNoEntryAndNoName)
{
    Interaction interaction;
    EXPECT_EQ(interaction.GetEntry(), nullptr);
    EXPECT_EQ(interaction.GetName(false).length(), 0u);
    EXPECT_EQ(interaction.GetEntryIndex(), -1);
    EXPECT_FALSE(interaction.HasID());
}

// Walks one interaction through its icon and colour setters. The steps build on each other: the
// icon hidden in the second step stays hidden for the rest of the test.
TEST(Interaction, FlagsAndIcons)
{
    Interaction interaction;
    interaction.SetShaderIcon(7);
    EXPECT_TRUE(interaction.IsCustomIconShown());
    // Hiding the icon wins over the custom icon, although the shader icon 7 is still set.
    interaction.SetIconHidden(true);
    EXPECT_FALSE(interaction.IsIconShown());
    EXPECT_FALSE(interaction.IsCustomIconShown());
    interaction.SetShaderIcon(0);
    // Tests the raw flag because the icon is still hidden: IsCustomIconShown would be false here
    // whether or not shader icon 0 had cleared the flag.
    EXPECT_EQ(interaction.GetFlags() & Interaction::kFlagCustomIconShown, 0u);
    interaction.SetCustomQueueIcon(3);
    EXPECT_TRUE(interaction.ShouldUseCustomQueueIcon());
    interaction.SetTextColor(static_cast<Interaction::tColor>(5));
    EXPECT_EQ(interaction.GetTextColor(), 5);
    // The colour lives inside the flags word from bit 12 up, so 5 appears there as 0x5000.
    EXPECT_EQ(interaction.GetFlags() & Interaction::kFlagTextColorMask, 0x5000u);
    // A colour too large for its bits must not spill into neighbouring flags. 9 is 1001 in binary
    // and reads back as 1, the value of its low three bits.
    interaction.SetTextColor(static_cast<Interaction::tColor>(9));
    EXPECT_EQ(interaction.GetTextColor(), 1);
}

// The copy constructor and the assignment must each duplicate the locals array. Were it shared,
// the copies would lose their values when the source changes, or the same memory would have
// several owners.
TEST(Interaction, CopiesOwnTheirLocals)
{
    const short locals[5] = {1, 2, 3, 4, 5};
    Interaction a;
    a.SetLocalVars(locals, 5);
    Interaction b(a);
    Interaction c;
    c = a;
    // Drops the source's locals before the copies are read, so a copy that merely pointed at them
    // would be caught.
    a.SetLocalVars(nullptr, 0);
    ASSERT_EQ(b.CountLocals(), 5);
    EXPECT_EQ(b.GetLocals()[4], 5);
    EXPECT_EQ(c.GetLocals()[0], 1);
    EXPECT_NE(b.GetLocals(), c.GetLocals());
}

// An interaction takes its name, action tree and starting flags from the entry that its index
// selects in the object's tree table.
TEST(Interaction, NamesComeFromTheTreeTable)
{
    cattest::Catalog catalog(cattest::Database(R"(, {"name": "desk", "treeTables": [{"id": 5, "entries": [
        {"index": 0, "name": "Sit", "actionTree": 4100, "flags": ["debugOnly", "mustRun", "autoFirstSelect"]},
        {"index": 1, "name": "Look", "actionTree": 4101, "flags": ["showSlidingBar"]}]}],
         "definitions": [{"id": 1, "guid": 800, "treeTable": 5}]})"));
    ObjSelector* desk = catalog.Guid(800);
    // Attaches the table to the desk's selector. It has to happen before the interactions are
    // built, because their constructor looks up the entry and copies its flags.
    catalog.folder.GetTreeTable(desk);
    ASSERT_TRUE(desk->mTreeTable);
    Owned object(desk);
    Interaction debug(nullptr, &object, 0, 0);
    // The star marks an entry flagged debugOnly; it is not part of the name in the table.
    EXPECT_EQ(Narrow(debug.GetName(false)), "*Sit");
    EXPECT_EQ(debug.GetActionTreeID(), 4100);
    EXPECT_TRUE(debug.GetMustRun());
    EXPECT_EQ(debug.GetFlags() & Interaction::kFlagAutoFirstSelect, Interaction::kFlagAutoFirstSelect);
    Interaction look(nullptr, &object, 1, 0);
    EXPECT_EQ(Narrow(look.GetName(false)), "Look");
    // An exact comparison: an ordinary entry brings its own flag and sets nothing else.
    EXPECT_EQ(look.GetFlags(), Interaction::kFlagShowSlidingBar);
    const unsigned short kOther[] = {'O', 0};
    look.SetName(BString2(kOther));
    // A name that was set by hand survives this refresh. Once SetNameChanged(true) is called and
    // the second argument is true, the refresh below reads the name from the table again.
    look.RefreshName(false, false);
    EXPECT_EQ(Narrow(look.GetName(false)), "O");
    look.SetNameChanged(true);
    look.RefreshName(false, true);
    EXPECT_EQ(Narrow(look.GetName(false)), "Look");
    // The table has entries 0 and 1, so index 7 finds none and the entry is null rather than a
    // neighbour.
    Interaction missing(nullptr, &object, 7, 0);
    EXPECT_EQ(missing.GetEntry(), nullptr);
}

// Old motive numbers 20 and 21 stand for traits 2 and 3, n below 16 for
// motive n.
class TraitAds : public ObjectDataServices
{
public:
    // Motive 3 becomes kind 0x01000003, which the scoring test looks up, and 20 becomes
    // 0x11000002. Index 0, negative numbers and everything else outside the two ranges give 0.
    int GetCommodityKindFromOldIndex(int index) override
    {
        if (index == 20 || index == 21)
            return 0x11000000 + index - 18;
        return index > 0 && index < 16 ? kFirstMotiveKind + index : 0;
    }
};

// A person whose desire, traits and visitor status are set by the test, so that each factor of the
// score can be changed alone.
class Chooser : public Owned
{
public:
    using Owned::Owned;
    // Desires half of what is advertised for motive 3 and nothing for other kinds, which gives the
    // score a known ratio to the advertisement.
    float GetCommodityDesire(int kind, float advertised) override
    {
        return kind == 0x01000003 ? advertised / 2.0f : 0.0f;
    }
    void GetTraits(std::vector<int>& out) override { out = traits; }
    bool IsVisitorTo(cXObject*) override { return visitor; }
    std::vector<int> traits;
    bool visitor = false;
};

// Builds a base score from one motive advertisement, then changes the person's traits and visitor
// status and checks how the score moves.
TEST(Interaction, TheScoreDoublesForEachAdvertisedTrait)
{
    TraitAds services;
    // The services must be in place before the table is read, since they translate the old motive
    // numbers in the advertisements into commodity kinds. The inner block ends the catalogue and
    // its objects before the services are taken away again.
    SetObjectDataServices(&services);
    {
        cattest::Catalog catalog(cattest::Database(R"(, {"name": "desk", "treeTables": [{"id": 5, "entries": [
            {"index": 0, "name": "Eat", "ads": [{"motive": 3, "min": 10, "range": 30},
                                                 {"motive": 20, "min": 1, "range": 1}, {"motive": 21, "min": 1, "range": 1}]},
            {"index": 1, "name": "Look", "flags": ["visitors"], "ads": [{"motive": 3, "min": 10, "range": 30}]}]}],
             "definitions": [{"id": 1, "guid": 800, "treeTable": 5}]})"));
        ObjSelector* desk = catalog.Guid(800);
        catalog.folder.GetTreeTable(desk);
        ASSERT_TRUE(desk->mTreeTable);
        Owned object(desk);
        Chooser person(nullptr);
        Interaction eat(&person, &object, 0, 0);
        ASSERT_NE(eat.GetEntry(), nullptr);
        const ITreeTableAd* ad = eat.GetEntry()->GetAd(0x01000003);
        ASSERT_NE(ad, nullptr);
        // 1.5 times the maximum is the maximum plus the half that Chooser desires of it.
        const float base = static_cast<float>(ad->GetMax()) * 1.5f;
        EXPECT_FLOAT_EQ(eat.ScoreInteraction(&person, 3), base);
        person.traits = {0x11000002};
        EXPECT_FLOAT_EQ(eat.ScoreInteraction(&person, 3), base * 2.0f);
        // Two of the three traits are advertised, so the base doubles twice, to four times. The
        // third, 0x11000009, matches no advertisement and must not count.
        person.traits = {0x11000002, 0x11000003, 0x11000009};
        EXPECT_FLOAT_EQ(eat.ScoreInteraction(&person, 3), base * 4.0f);
        // The entry advertises nothing for motive 4, so the score is 0 whatever the traits would
        // multiply.
        EXPECT_FLOAT_EQ(eat.ScoreInteraction(&person, 4), 0.0f);
        // Visitors only where the entry lets them.
        person.visitor = true;
        EXPECT_FLOAT_EQ(eat.ScoreInteraction(&person, 3), 0.0f);
        // This entry carries the visitors flag and the same motive numbers as the first, so the
        // same base applies while the person is still a visitor.
        Interaction look(&person, &object, 1, 0);
        person.traits.clear();
        EXPECT_FLOAT_EQ(look.ScoreInteraction(&person, 3), base);
        // Without an entry there are no advertisements to score, and the result is 0.
        EXPECT_FLOAT_EQ(Interaction().ScoreInteraction(&person, 3), 0.0f);
    }
    SetObjectDataServices(nullptr);
}

// Hands out whatever action the test points it at. The interaction is borrowed, so it must outlive
// the calls that ask for it.
class Leader : public Owned
{
public:
    using Owned::Owned;
    const Interaction* GetCurrentAction() override { return current; }
    const Interaction* current = nullptr;
};

// The constructor that takes two objects builds a join: it reads the second one's current action
// and follows that entry's joinIndex. Without a current action or a join entry, the result has no
// object to act on and a placeholder name.
TEST(Interaction, AJoinTakesTheJoinEntryOrIsNamedUnknown)
{
    cattest::Catalog catalog(cattest::Database(R"(, {"name": "desk", "treeTables": [{"id": 5, "entries": [
        {"index": 0, "name": "Play", "actionTree": 4100, "joinIndex": 1},
        {"index": 1, "name": "Join In", "actionTree": 4101, "flags": ["autoFirstSelect"]},
        {"index": 2, "name": "Solo", "actionTree": 4102}]}],
         "definitions": [{"id": 1, "guid": 800, "treeTable": 5}]})"));
    ObjSelector* desk = catalog.Guid(800);
    catalog.folder.GetTreeTable(desk);
    Owned object(desk);
    Leader leader(nullptr);
    Owned joiner(nullptr);
    Interaction play(&leader, &object, 0, 100);
    // Sets two flags on the leader's action to show which one passes to the joiner: hidden does,
    // continuation does not.
    play.SetContinuation(true);
    play.SetHidden(true);
    leader.current = &play;
    Interaction join(&joiner, &leader);
    EXPECT_TRUE(join.IsJoin());
    EXPECT_EQ(join.GetPerson(), &joiner);
    // The join aims at the desk the leader is using, not at the leader passed to the constructor.
    EXPECT_EQ(join.GetObject(), &object);
    // Play, at index 0, names 1 as its joinIndex, so the join takes the entry Join In with its
    // action tree 4101.
    EXPECT_EQ(join.GetEntryIndex(), 1);
    EXPECT_EQ(join.GetPriority(), 50);
    EXPECT_EQ(join.GetActionTreeID(), 4101);
    EXPECT_FALSE(join.GetContinuation());
    EXPECT_TRUE(join.GetHidden());
    // This flag can only come from the join entry, because Play does not carry it.
    EXPECT_EQ(join.GetFlags() & Interaction::kFlagAutoFirstSelect, Interaction::kFlagAutoFirstSelect);
    EXPECT_EQ(Narrow(join.GetName(false)), "Join In");

    // Solo has no joinIndex, so there is nothing to join although the leader is busy.
    Interaction solo(&leader, &object, 2, 0);
    leader.current = &solo;
    Interaction noJoin(&joiner, &leader);
    EXPECT_EQ(noJoin.GetObject(), nullptr);
    EXPECT_EQ(Narrow(noJoin.GetName(false)), "???");
    leader.current = nullptr;
    EXPECT_EQ(Narrow(Interaction(&joiner, &leader).GetName(false)), "???");
}

// A visitor to the object gets the visitor's attenuation, a resident the
// resident's; an interaction without a person the visitor's.
TEST(Interaction, AttenuationFollowsWhetherThePersonVisits)
{
    cattest::Catalog catalog(cattest::Database(R"(, {"name": "desk", "treeTables": [{"id": 5, "entries": [
        {"index": 0, "name": "Sit", "actionTree": 4100, "attenuation": "moderate"}]}],
         "definitions": [{"id": 1, "guid": 800, "treeTable": 5}]})"));
    ObjSelector* desk = catalog.Guid(800);
    catalog.folder.GetTreeTable(desk);
    Owned object(desk);
    // The attenuations are globals shared with other tests, so they are saved here and restored at
    // the end. The checks between are EXPECTs, which do not leave the test early and skip the
    // restoring.
    const float resident = gModerateAttenuation;
    const float visiting = gVisModerateAttenuation;
    // Two different values show which global was read. Both are exact in binary, so comparing
    // floats with EXPECT_EQ holds.
    gModerateAttenuation = 0.25f;
    gVisModerateAttenuation = 0.75f;
    Chooser person(nullptr);
    person.visitor = false;
    EXPECT_EQ(Interaction(&person, &object, 0, 0).GetAttenuation(), 0.25f);
    person.visitor = true;
    EXPECT_EQ(Interaction(&person, &object, 0, 0).GetAttenuation(), 0.75f);
    EXPECT_EQ(Interaction(nullptr, &object, 0, 0).GetAttenuation(), 0.75f);
    gModerateAttenuation = resident;
    gVisModerateAttenuation = visiting;
}

// Records the wish events sent to it, in order, as pairs of event and parameter. A generic event
// is stored with -1 in place of its parameter.
class Wisher : public Owned
{
public:
    using Owned::Owned;
    void NotifyWish(unsigned short event, short param, bool generic) override
    {
        heard.push_back({event, generic ? -1 : param});
    }
    short GetPersonRecordID() override { return 31; }
    bool IsPerson() const override { return person; }
    std::vector<std::pair<int, int>> heard;
    bool person = false;
};

// The first stack argument is the social's number, which is looked up in the completion table. The
// actor's log is compared once at the end, so it proves both that 22 was heard and that the later
// calls added nothing.
TEST(InteractionCompletion, SocialsTellThePersonsWishes)
{
    Wisher actor(nullptr);
    Wisher target(nullptr);
    // Marks the target as a person, which makes this a social; the later interaction has a target
    // that is not one and takes the object path.
    target.person = true;
    Interaction social(&actor, &target, -1, 0);
    const short args[4] = {22, 0, 0, 0};
    social.SetStackVars(args);
    EXPECT_EQ(social.WishAndOpportunityCompletion(), 1);
    // 23 has no entry in the social table, so no event may follow.
    const short unknown[4] = {23, 0, 0, 0};
    social.SetStackVars(unknown);
    social.WishAndOpportunityCompletion();
    // An object's completion entry sends nothing while its event is 0.
    Interaction plain(&actor, &actor, -1, 0);
    plain.WishAndOpportunityCompletion();
    EXPECT_EQ(actor.heard, (std::vector<std::pair<int, int>>{{0x000D, 31}}));
}

// The queue is a ring of twelve slots. Both forms of Peek must check the position against the
// number queued, not against the size of the ring, since slots outside the queue can hold old
// entries.
TEST(InteractionQueue, PeekNeverReadsPastTheQueuedEntries)
{
    InteractionQueue queue;
    Interaction out;
    out.SetHidden(true);
    EXPECT_EQ(queue.Peek(0), nullptr);
    EXPECT_FALSE(queue.Peek(0, out));
    // A failed copying Peek leaves the caller's interaction as it was.
    EXPECT_TRUE(out.GetHidden());
    for (int i = 0; i < 12; ++i)
    {
        Interaction item;
        item.SetUniqueID();
        ASSERT_TRUE(queue.Enqueue(item));
    }
    // The thirteenth entry is refused; nothing already queued is overwritten to make room.
    EXPECT_FALSE(queue.Enqueue(Interaction()));
    Interaction first;
    ASSERT_TRUE(queue.Dequeue(first));
    Interaction wrapped;
    wrapped.SetCancelled(true);
    ASSERT_TRUE(queue.Enqueue(wrapped));
    // Position 11 lives in the first slot again.
    ASSERT_TRUE(queue.Peek(11, out));
    EXPECT_TRUE(out.GetCancelled());
    EXPECT_EQ(queue.Peek(12), nullptr);
    EXPECT_FALSE(queue.Peek(12, out));
    EXPECT_EQ(queue.Count(), 12u);
    // The loop above raised the static id counter; this test has no fixture to put it back.
    Interaction::sLastUniqueID = 0;
}

// Looks up both completion tables directly: socials by number, objects by a GUID together with an
// action tree.
TEST(InteractionCompletion, SocialAndObjectTables)
{
    const struct
    {
        short social;
        int event; // -1 none
    } cases[] = {{5, 0x497C},   {22, 0x000D},  {37, 0xBD8D}, {47, 0xBD8D}, {208, 0x9872}, {233, 0x4B14},
                 {246, 0x4B14}, {359, 0x9544}, {6, -1},      {247, -1},    {400, -1},     {-1, -1}};
    for (const auto& c : cases)
    {
        const Interaction::CompletionEntry* entry = Interaction::FindSocialCompletion(c.social);
        EXPECT_EQ(entry ? entry->GetEventID() : -1, c.event) << c.social;
    }
    // Fills the object list, so it has to come before the lookups below. The social lookups above
    // work without it.
    Interaction::InitWishAndOpportunityCompletionTable();
    EXPECT_EQ(Interaction::objectCompletionList.size(), 1u);
    const Interaction::CompletionEntry* object = Interaction::FindObjectCompletion(0x75A50996u, 4103);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetEventID(), 0);
    // The GUID alone is not enough: the same object with another action tree has no completion
    // entry.
    EXPECT_EQ(Interaction::FindObjectCompletion(0x75A50996u, 4104), nullptr);
}

} // namespace

namespace
{

// The kinds below repeat these numbers in decimal, since JSON has no hexadecimal: 0x2500 is 9472
// and 0x2542 is 9538. Change both together.
enum AutonomyGuid : unsigned int
{
    kChair = 0x2500,
    kStool = 0x2510,
    kCrate = 0x2520,
    kTimer = 0x2530,
    kSofa = 0x2540,
    kSofaArm = 0x2541,  // a positive lead value: not the interaction leader
    kSofaSeat = 0x2542, // its partner
};

// The text starts with a comma because it continues a list of objects that the Database helper has
// already begun. The kinds differ in what should decide autonomy: thresholds on either side of
// 100, a debug-only entry, no table, a type, and the sign of the lead value.
const char* kAutonomyKinds = R"(,
    {"name": "chair", "definitions": [{"id": 1, "guid": 9472, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [
        {"index": 0, "name": "Sit", "autonomyThreshold": 100},
        {"index": 1, "name": "Rest", "autonomyThreshold": 99}]}]},
    {"name": "stool", "definitions": [{"id": 1, "guid": 9488, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [
        {"index": 0, "name": "Sit", "autonomyThreshold": 100},
        {"index": 1, "name": "Spin", "flags": ["debugOnly"]}]}]},
    {"name": "crate", "definitions": [{"id": 1, "guid": 9504}]},
    {"name": "timer", "definitions": [{"id": 1, "guid": 9520, "type": 7, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [{"index": 0, "name": "Set"}]}]},
    {"name": "sofa", "definitions": [
        {"id": 1, "guid": 9536, "group": 21, "subIndex": -1},
        {"id": 2, "guid": 9537, "group": 21, "subIndex": [0, 0], "lead": 1, "leadValue": 1, "treeTable": 5},
        {"id": 3, "guid": 9538, "group": 21, "subIndex": [1, 0], "leadValue": -1, "treeTable": 5}],
     "treeTables": [{"id": 5, "entries": [{"index": 0, "name": "Nap"}]}]})";

// Runs a registry of its own over the kinds above. Members are destroyed in reverse order, so the
// registry goes before the catalogue and the world that its objects refer to.
class AutonomyFlags : public testing::Test
{
protected:
    AutonomyFlags()
    {
        SetObjectModule(&registry);
        registry.Init();
        // Attaches the tables up front, so that the tests start with them in place. The sofa's
        // master is left out; it names no table of its own, its two parts do.
        for (unsigned int guid : {kChair, kStool, kCrate, kTimer, kSofaArm, kSofaSeat})
            catalog.folder.GetTreeTable(catalog.Guid(guid));
    }
    ~AutonomyFlags() override
    {
        // Destroys the objects while the catalogue and the world still exist, then withdraws the
        // global pointer before the registry itself goes.
        registry.Destroy();
        SetObjectModule(nullptr);
    }
    cXObject* Make(unsigned int guid)
    {
        const short id = registry.MakeNewOutOfWorldObject(catalog.Guid(guid), nullptr);
        cXObject* object = registry.GetXObjectFromID(id);
        EXPECT_NE(object, nullptr);
        return object;
    }
    bool Flag(cXObject* object, ObjectModule::TavFlag flag) { return registry.GetTavFlag(object->GetID(), flag); }

    World world;
    WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kAutonomyKinds)};
    ObjectModule registry;
};

// Each kind starts with the flag opposite to the expected answer, so a reset that left the flag
// alone would fail in every case.
TEST_F(AutonomyFlags, AResetTellsTheRegistryWhetherAutonomyMayPickTheObject)
{
    const struct
    {
        unsigned int guid;
        bool autonomous;
    } cases[] = {
        {kChair, true},  // one entry below the manual-only threshold is enough
        {kStool, false}, // manual-only and debug-only entries do not count
        {kCrate, false}, // no interactions at all
        {kTimer, false}, // its type keeps autonomy away
    };
    for (const auto& c : cases)
    {
        cXObject* object = Make(c.guid);
        registry.SetTavFlag(object->GetID(), ObjectModule::kAutonomous, !c.autonomous);
        object->Reset(false);
        EXPECT_EQ(Flag(object, ObjectModule::kAutonomous), c.autonomous) << std::hex << c.guid;
        EXPECT_EQ(object->CanChooseAutonomously(), c.autonomous) << std::hex << c.guid;
    }
}

TEST_F(AutonomyFlags, AKindWhoseTableIsNotAttachedYetIsStillPickable)
{
    // The flag is also cleared below, so a true answer can only come from the reset.
    cXObject* chair = Make(kChair);
    // An object loaded from a save meets its kind's table only when it is
    // first asked for.
    catalog.Guid(kChair)->mTreeTable = nullptr;
    registry.SetTavFlag(chair->GetID(), ObjectModule::kAutonomous, false);
    chair->Reset(false);
    EXPECT_TRUE(Flag(chair, ObjectModule::kAutonomous));
}

// A master definition makes one object for each part, and the group's lead comes back from Make,
// hence the arm's GUID below.
TEST_F(AutonomyFlags, AGroupsResetMarksOnlyItsInteractionLeaders)
{
    auto* sofa = dynamic_cast<cXMTObject*>(Make(kSofa));
    ASSERT_NE(sofa, nullptr);
    cXMTObject* seat = sofa->GetNextMultiTileObject();
    ASSERT_NE(seat, nullptr);
    ASSERT_EQ(sofa->GetGUID(), kSofaArm);
    // Again both parts start with the wrong value: the sofa's lead has the flag and the seat does
    // not. The reset must exchange them.
    for (cXObject* part : {static_cast<cXObject*>(sofa), static_cast<cXObject*>(seat)})
        registry.SetTavFlag(part->GetID(), ObjectModule::kAutonomous, part == sofa);
    // Asked of a part, the whole group resets through its lead.
    seat->Reset(false);
    EXPECT_FALSE(Flag(sofa, ObjectModule::kAutonomous));
    EXPECT_TRUE(Flag(seat, ObjectModule::kAutonomous));
}

// The flag mirrors a data field: PostLoad copies it from the field and also works out the autonomy
// flag, while Reset clears the field first.
TEST_F(AutonomyFlags, IndependenceFollowsItsFieldOnLoadAndReset)
{
    cXObject* chair = Make(kChair);
    chair->SetData(kFieldIndependent, 1);
    chair->PostLoad(0, 0);
    EXPECT_TRUE(Flag(chair, ObjectModule::kIndependent));
    EXPECT_TRUE(Flag(chair, ObjectModule::kAutonomous));
    // A reset starts the field over, and the flag with it.
    chair->Reset(false);
    EXPECT_FALSE(Flag(chair, ObjectModule::kIndependent));
}

} // namespace
