// A disc folder built by the disc writer, with the engine booted and its file
// system, loader and chosen managers started on it for one test.
#pragma once

#include "engine/formats/data/ERBinary.h"
#include "engine/formats/data/EROrvikTreeSet.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/ENgcFileSystem.h"
#include "platform/dvd/DVD.h"
#include "tests/support/CompiledContent.h"
#include "tests/support/DiscFolder.h"
#include "tests/support/EngineTest.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/gamedata/TreeAssembler.h"
#include "tools/disc/graphics/ModelWriter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

inline tavsdisc::Bytes TextBytes(const std::string& text)
{
    return tavsdisc::Bytes(text.begin(), text.end());
}

// A resource of a folder's type whose payload is `payload`.
inline tavsdisc::Resource MakeResource(const std::string& folder, const std::string& name, const std::string& payload)
{
    const tavsdisc::TypeFormat* format = tavsdisc::FindTypeFormat(folder);
    EXPECT_NE(format, nullptr) << folder;
    return tavsdisc::Resource{tavsdisc::ResourceId(name), tavsdisc::MakeResourceData(*format, TextBytes(payload))};
}

class ResourceDisc : public EngineTest
{
protected:
    // Writes the disc and starts the file system and the loader on it.
    void StartOn(const tavsdisc::Disc& disc)
    {
        std::string error;
        ASSERT_TRUE(tavsdisc::WriteDisc(disc, mFolder.Disc(), error)) << error;
        StartOnFolder();
    }
    // Writes the disc that the content folder makes and starts on it.
    void StartOnContent(const std::string& content)
    {
        std::string error;
        const tavsdisc::Disc* disc = CompiledContent(content, error);
        ASSERT_NE(disc, nullptr) << error;
        StartOn(*disc);
    }
    // A disc of tree sets assembled from their text, by name, with the tree
    // set manager started on it.
    void StartOnTreeSets(std::initializer_list<std::pair<const char*, const char*>> sets)
    {
        tavsdisc::Folder folder{"orviktreesets", {}};
        for (auto [name, text] : sets)
        {
            tavsdisc::Bytes payload;
            std::string error;
            ASSERT_TRUE(tavsdisc::AssembleTreeSet(text, payload, error)) << error;
            folder.resources.push_back(
                tavsdisc::Resource{tavsdisc::ResourceId(name),
                                   tavsdisc::MakeResourceData(*tavsdisc::FindTypeFormat("orviktreesets"), payload)});
        }
        StartOn(tavsdisc::Disc{{folder}, {}});
        Start(_orviktreesetman, "orviktreesets");
    }
    // The managers the objects' data and trees come from.
    void StartObjectManagers()
    {
        Start(_quickdataman, "quickdatas");
        Start(_binaryman, "binaries");
        Start(_orviktreesetman, "orviktreesets");
    }
    // The object catalogue keeps every tree set for the rest of the run; a
    // test that ends the run lets them go.
    static void ReleaseTreeSets()
    {
        for (int i = 0; i < _orviktreesetman.GetIndexSize(); ++i)
            _orviktreesetman.DelRef(_orviktreesetman.GetKeyByIndex(i), kDelRefDefault);
    }
    // Starts on whatever the disc folder holds.
    void StartOnFolder()
    {
        ASSERT_TRUE(DVDHostSetRoot(mFolder.Disc().c_str()));
        _eorFileSys.Init(EFile::eDeviceAny);
        ASSERT_TRUE(_resLoader.Init());
    }
    void Start(EResourceManager& manager, const char* folder)
    {
        manager.Init(folder);
        mManagers.push_back(&manager);
    }
    void TearDown() override
    {
        for (EResourceManager* manager : mManagers)
            manager->Shutdown();
        _resLoader.Shutdown();
        EngineTest::TearDown();
    }

    DiscFolder mFolder;
    std::vector<EResourceManager*> mManagers;
};
