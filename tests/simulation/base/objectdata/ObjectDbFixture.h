// An object database for the tests of the object-data readers, compiled from
// a readable object source by the same compiler that builds the disc's, and
// installed as the catalogue for as long as it lives.
#pragma once

#include "simulation/base/objectdata/ObjectDatabase.h"
#include "tools/disc/gamedata/ObjectDbCompiler.h"

#include <gtest/gtest.h>

#include <string>

namespace objtest
{

class ObjectDb
{
public:
    explicit ObjectDb(const std::string& source)
    {
        std::string error;
        EXPECT_TRUE(tavsdisc::CompileObjectDatabase(source, mImage, error)) << error;
        EXPECT_TRUE(mDatabase.Open(mImage.data(), static_cast<unsigned int>(mImage.size())));
        SetObjectDataFolder(&mDatabase);
    }
    ObjectDb(const ObjectDb&) = delete;
    ObjectDb& operator=(const ObjectDb&) = delete;
    ~ObjectDb() { SetObjectDataFolder(nullptr); }

    ObjectDatabase& Database() { return mDatabase; }
    // The identity of the object file of that name.
    static unsigned int Id(const char* name) { return tavsdisc::ResourceId(name); }

private:
    tavsdisc::Bytes mImage;
    ObjectDatabase mDatabase;
};

} // namespace objtest
