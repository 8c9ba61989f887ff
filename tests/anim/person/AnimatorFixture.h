// Persons with the animation layer's animators over a small disc: the three
// rigs as one small skeleton, and animations with their note tracks written
// by the disc writer. The services the animator asks of the layers above it
// are recorded.
#pragma once

#include "anim/data/ERAnim.h"
#include "anim/person/core/TavAnimators.h"
#include "engine/core/EEngine.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/graphics/AnimWriter.h"
#include "tools/disc/graphics/CharacterWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace animpersontest
{

using tavsdisc::AnimNote;

// A root, a spine, a left and a right arm, a head.
inline const char* const kRig = "node root -1 0 0 0\n"
                                "node spine 0 0 1 0\n"
                                "node l_arm 1 -1 1 0\n"
                                "node r_arm 1 1 1 0\n"
                                "node head 1 0 2 0\n";

inline unsigned Id(const char* name)
{
    return tavsdisc::ResourceId(name);
}

// One animation of the disc: its frames at 30 a second (so 100 ms is three
// frames), whether it loops, and its notes.
struct AnimSpec
{
    const char* name;
    std::uint32_t frames;
    bool loops;
    std::vector<AnimNote> notes;
    // The animation names a note track the disc does not hold.
    bool notesMissing = false;
    // The animation's own text (channels and all) instead of one still node.
    const char* text = nullptr;
};

// The disc and its managers, booted and stopped by the fixture.
class DiscHost : public ResourceDisc
{
public:
    void TestBody() override {}
    void Boot(const std::vector<AnimSpec>& anims, const std::string& skeletonText = kRig)
    {
        ResourceDisc::SetUp();
        InstallAnimResourceFactories();
        tavsdisc::CharacterDesc skeleton;
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileCharacterText(skeletonText, skeleton, error)) << error;
        tavsdisc::Folder characters{"characters", {}};
        for (const char* rig : {"AURIG_CONSOLE", "CURIG_CONSOLE", "BRIG_CONSOLE"})
            characters.resources.push_back({Id(rig), tavsdisc::WriteCharacter(skeleton)});
        tavsdisc::Folder animations{"animations", {}};
        // A disc folder needs one resource at least.
        tavsdisc::Folder notes{"notetracks", {{Id("none_notes"), tavsdisc::WriteNoteTracks({})}}};
        for (const AnimSpec& spec : anims)
        {
            tavsdisc::AnimDesc desc;
            if (spec.text)
                ASSERT_TRUE(tavsdisc::CompileAnimText(spec.text, desc, error)) << spec.name << ": " << error;
            else
            {
                desc.frameCount = spec.frames;
                desc.def.fps = 30.0f;
                desc.def.endMode = spec.loops ? EAnimDef::kLoop : EAnimDef::kStop;
                desc.def.flags = 0;
                desc.nodes.resize(1);
            }
            tavsdisc::AnimImage image;
            ASSERT_TRUE(tavsdisc::BuildAnimImage(desc, image, error)) << error;
            if (spec.notesMissing)
                image.noteTrackId = Id((std::string(spec.name) + "_notes").c_str());
            if (!spec.notes.empty())
            {
                const std::string trackName = std::string(spec.name) + "_notes";
                image.noteTrackId = Id(trackName.c_str());
                notes.resources.push_back({image.noteTrackId, tavsdisc::WriteNoteTracks(spec.notes)});
            }
            animations.resources.push_back({Id(spec.name), tavsdisc::WriteAnim(image)});
        }
        tavsdisc::Disc disc;
        disc.folders = {characters, animations, notes};
        StartOn(disc);
        Start(_characterman, "characters");
        Start(g_notetracksman, "notetracks");
        Start(_animman, "animations");
    }
    void Stop()
    {
        EAnimManager::SetFactory(nullptr);
        ENoteTracksManager::SetFactory(nullptr);
        ResourceDisc::TearDown();
    }
};

// A display that only says it is there.
class FakeTav : public PersonDisplay
{
public:
    void SetDontDrawCurtainWhenChangingSkin(bool on) override { noCurtain = on; }
    bool HasQueuedOperation() const override { return queued; }
    void DrawTav(bool on) override { drawn = on; }
    void SetOrient(const EMat4& matrix) override
    {
        orient = matrix;
        ++orients;
    }
    bool GetIsModelLoaded() const override { return loaded; }
    void UpdateTavModel() override { ++rebuilds; }
    bool IsModelChangePending() const override { return pending; }
    void SetCensorMode(unsigned char mode) override { censorMode = mode; }
    void SetIsChangingOutfit(bool on) override { changingOutfit = on; }
    bool GetIsChangingOutfit() const override { return changingOutfit; }
    void SetTavIsHidden(bool) override {}
    float GetCharacterScale() const override { return scale; }
    bool HasPersonModel() const override { return hasModel; }
    void SetVisibilitySphere(const EBoundSphere& s) override { sphere = s; }
    void SetBounds(const EBound3& box) override { bounds = box; }
    bool HasShadowInstance() const override { return hasShadow; }
    void SetShadowBounds(const EBound3& box) override
    {
        shadowBounds = box;
        ++shadows;
    }

    bool noCurtain = false;
    bool loaded = true;
    bool queued = false;
    bool pending = false;
    int rebuilds = 0;
    int censorMode = 0;
    bool drawn = false;
    bool changingOutfit = false;
    bool hasModel = false;
    bool hasShadow = false;
    float scale = 1.0f;
    EMat4 orient;
    int orients = 0;
    EBoundSphere sphere;
    EBound3 bounds;
    EBound3 shadowBounds;
    int shadows = 0;
};

// A visible instance of a level as the occlusion test sees it: a wall
// unless told otherwise.
class TestInstance : public AnimVisInstance
{
public:
    explicit TestInstance(const EBound3& bounds) : box(bounds) {}
    bool IsWall() const override { return wall; }
    bool IsShadow() const override { return shadow; }
    bool IsWindow() const override { return window; }
    bool IsDiagonal() const override { return diagonal; }
    bool IsHidden() const override { return hidden; }
    bool IsOpaque() const override { return opaque; }
    EBound3 GetBounds() const override { return box; }

    EBound3 box;
    bool wall = true;
    bool shadow = false;
    bool window = false;
    bool diagonal = false;
    bool hidden = false;
    bool opaque = true;
};

// A bone effect that tells the services what happens to it.
struct ParticleEvents
{
    int made = 0;
    int restarted = 0;
    int stoppedLetFinish = 0;
    int stoppedAtOnce = 0;
    int destroyed = 0;
};

class RecordedParticle : public PersonBoneParticle
{
public:
    RecordedParticle(ParticleEvents& events, bool continues) : mEvents(events), mContinues(continues)
    {
        ++mEvents.made;
    }
    ~RecordedParticle() override { ++mEvents.destroyed; }
    void RestartEffect() override { ++mEvents.restarted; }
    void Update() override {}
    void SetStopImmediate(bool on) override { ++(on ? mEvents.stoppedAtOnce : mEvents.stoppedLetFinish); }
    void SetShouldContinueOnSkillStart(bool on) override { mContinues = on; }
    bool GetShouldContinueOnSkillStart() const override { return mContinues; }
    void SetForeground(bool) override {}

private:
    ParticleEvents& mEvents;
    bool mContinues;
};

class RecordedServices : public PersonAnimServices
{
public:
    PersonDisplay* GetDisplayTav(const cXPerson*) override { return display; }
    cXObject* GetSelectedPerson() override { return selected; }
    bool IsRumbleOn() override { return rumbleOn; }
    void HandleFrameEffectNote(int kind, const char* text) override { frameEffectNotes.emplace_back(kind, text); }
    bool GetRumbleByName(const char* name, RumbleDataElement& entry) override
    {
        const auto found = rumbles.find(name);
        if (found == rumbles.end())
            return false;
        entry = found->second;
        return true;
    }
    void VibrateAll(unsigned int, float s1, float, float t1, float) override { vibrations.push_back({s1, t1}); }
    float RealTime() override { return now; }
    int GetSurfaceType(cXPerson*) override { return surface; }
    bool GetEffectsAttachment(unsigned int id, std::vector<PersonAttachmentNode>& nodes) override
    {
        const auto found = attachments.find(id);
        if (found == attachments.end())
            return false;
        nodes = found->second;
        return true;
    }
    void PreloadEmitter(unsigned int effect) override { preloaded.push_back(effect); }
    PersonBoneParticle* NewBoneParticle(cXPerson*, const AnimParticleData& data, bool continues) override
    {
        made.push_back(data);
        return new RecordedParticle(particles, continues);
    }
    void DrawProp(ERC*, ERModel* model, unsigned char drawFlag, bool asShadow) override
    {
        drawn.push_back({model, drawFlag, asShadow});
    }
    bool ModelHasAlpha(const ERModel* model) override { return alpha.count(model) != 0; }
    E3DWindow* GetWin() override { return win; }
    E3DWindow* GetPipWin() override { return pip; }
    int GetNumVisibleInstances() override { return static_cast<int>(instances.size()); }
    AnimVisInstance* GetVisInstance(int i) override
    {
        return i >= 0 && i < static_cast<int>(instances.size()) ? instances[static_cast<std::size_t>(i)] : nullptr;
    }
    // A wall across the move at x' = wallAt (tiles, axes exchanged): a
    // sliding move stops on its surface, less the person's radius.
    bool DoesCollideEnvironment(const EVec2& a, const EVec2& b, cXPerson*, float radius, bool slide, bool,
                                EVec2& out) override
    {
        ++environmentTests;
        if (wallAt < 0.0f || b.x + radius < wallAt || a.x + radius > wallAt)
            return false;
        out = EVec2(wallAt - radius, slide ? b.y : a.y);
        return true;
    }

    PersonDisplay* display = nullptr;
    cXObject* selected = nullptr;
    bool rumbleOn = false;
    int surface = 0;
    float now = 0.0f;
    std::map<std::string, RumbleDataElement> rumbles;
    std::vector<std::pair<int, std::string>> frameEffectNotes;
    std::vector<std::pair<float, float>> vibrations;
    std::map<unsigned int, std::vector<PersonAttachmentNode>> attachments;
    std::vector<AnimParticleData> made;
    std::vector<unsigned int> preloaded;
    ParticleEvents particles;
    // The props handed to the renderer, in order.
    struct DrawnProp
    {
        ERModel* model;
        unsigned char drawFlag;
        bool asShadow;
        bool operator==(const DrawnProp&) const = default;
    };
    std::vector<DrawnProp> drawn;
    std::set<const ERModel*> alpha;
    E3DWindow* win = nullptr;
    E3DWindow* pip = nullptr;
    std::vector<AnimVisInstance*> instances;
    float wallAt = -1.0f;
    int environmentTests = 0;
};

class Animators : public persontest::Persons
{
protected:
    // The animations the test's disc holds.
    virtual std::vector<AnimSpec> Animations() { return {}; }
    // The skeleton of every rig.
    virtual std::string Rig() { return kRig; }

    void SetUp() override
    {
        disc.Boot(Animations(), Rig());
        AnimatorFactory::Install();
        SetPersonAnimServices(&services);
        GetObjectSoundPlayer().ClearLog();
        SAnimator2::ResetRumbleWindow();
        _dt = 0.1f;
        simulator.SetSpeedForMAKandCAP();
        SAnimator2::InitStaticAnimationElements();
    }
    void TearDown() override
    {
        // The animators let their rigs and animations go before the disc.
        registry.KillAllObjects();
        SAnimatorFactory::Set(nullptr);
        SetPersonAnimServices(nullptr);
        SAnimator2::DeallocateStaticAnimationElements();
        GetObjectSoundPlayer().ClearLog();
        disc.Stop();
    }

    static SAnimator2* Animator(const cXPerson* person)
    {
        return person ? dynamic_cast<SAnimator2*>(person->GetAnimator()) : nullptr;
    }
    // A spawned person of the age and gender, with its animator.
    cXPerson* Spawned(short id, short stage = Neighbor::kAdult, short gender = 0)
    {
        cXPerson* person = AddPerson(id);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kTavTypeIndex, stage);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kGender, gender);
        person->CreateSAnimator();
        spawner.RegisterTav(person, true);
        return person;
    }
    // Loads an animation of the disc and holds it for the test.
    void Hold(const char* name)
    {
        // The notes first: the animation's length takes in its last note.
        const std::string notes = std::string(name) + "_notes";
        g_notetracksman.AddRef(Id(notes.c_str()));
        ASSERT_NE(_animman.AddRef(Id(name)), nullptr) << name;
        held.push_back(name);
    }

    DiscHost disc;
    RecordedServices services;
    FakeTav display;
    std::vector<std::string> held;
};

} // namespace animpersontest
