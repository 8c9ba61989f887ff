// A disc of the tav maker's animations for the appearance tests: both rigs
// as one small skeleton, the portrait poses and the animations a test names,
// each a still node written by the disc writer.
#pragma once

#include "anim/data/ERAnim.h"
#include "engine/resource/EResourceTypes.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/graphics/AnimWriter.h"
#include "tools/disc/graphics/CharacterWriter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace makanimtest
{

inline const char* const kRig = "node root -1 0 0 0\n"
                                "node spine 0 0 1 0\n"
                                "node head 1 0 2 0\n";

// Boots the disc with the poses and the given animations.
class MakAnimDisc : public ResourceDisc
{
protected:
    void Boot(const std::set<unsigned int>& more = {})
    {
        InstallAnimResourceFactories();
        tavsdisc::CharacterDesc skeleton;
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileCharacterText(kRig, skeleton, error)) << error;
        tavsdisc::Folder characters{"characters", {}};
        for (const char* rig : {"AURIG_CONSOLE", "CURIG_CONSOLE"})
            characters.resources.push_back({tavsdisc::ResourceId(rig), tavsdisc::WriteCharacter(skeleton)});
        std::set<unsigned int> ids = {tavsdisc::ResourceId("A_IDLE_NEUTRAL_LOOP_1"),
                                      tavsdisc::ResourceId("C_IDLE_NEUTRAL_LOOP_1")};
        ids.insert(more.begin(), more.end());
        tavsdisc::Folder animations{"animations", {}};
        for (unsigned int id : ids)
        {
            tavsdisc::AnimDesc desc;
            desc.frameCount = 2;
            desc.def.fps = 30.0f;
            desc.nodes.resize(1);
            tavsdisc::AnimImage image;
            ASSERT_TRUE(tavsdisc::BuildAnimImage(desc, image, error)) << error;
            animations.resources.push_back({id, tavsdisc::WriteAnim(image)});
        }
        tavsdisc::Folder notes{"notetracks", {{tavsdisc::ResourceId("none_notes"), tavsdisc::WriteNoteTracks({})}}};
        tavsdisc::Disc disc;
        disc.folders = {characters, animations, notes};
        StartOn(disc);
        Start(_characterman, "characters");
        Start(g_notetracksman, "notetracks");
        Start(_animman, "animations");
    }
    void TearDown() override
    {
        ResourceDisc::TearDown();
        EAnimManager::SetFactory(nullptr);
        ENoteTracksManager::SetFactory(nullptr);
    }
};

} // namespace makanimtest
