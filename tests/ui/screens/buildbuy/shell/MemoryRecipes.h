// Hut recipes compiled from their text as the disc compiles them, held in
// memory and installed as the recipe reader's store while they live.
#pragma once

#include "engine/resource/EResourceManager.h"
#include "level/lots/HUTIO.h"
#include "tools/disc/level/HutRecipeWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace shelltest
{

// Compiles the texts in its constructor, keeps the resulting bytes under the id computed from each
// recipe's resource name, and then registers itself as the global recipe store that answers from
// that map. Two texts with the same resource name share one entry, the later one winning. The
// destructor sets the global store to null, so instances must not overlap.
class MemoryRecipes : public HutRecipeStore
{
public:
    explicit MemoryRecipes(const std::vector<std::string>& texts,
                           const std::map<std::string, std::uint32_t>& guids = {})
    {
        for (const std::string& text : texts)
        {
            tavsdisc::HutRecipeDesc desc;
            std::string error;
            // ASSERT_TRUE cannot be used in a constructor, so a text that does not compile is
            // reported here and the loop goes on.
            EXPECT_TRUE(tavsdisc::CompileHutRecipeText(text, guids, desc, error)) << error;
            mBytes[EResourceManager::CalcId(desc.resourceName.c_str(), true)] = tavsdisc::WriteHutRecipe(desc);
        }
        SetHutRecipeStore(this);
    }
    ~MemoryRecipes() override { SetHutRecipeStore(nullptr); }
    // The global store points at this object, and a copy's destructor would clear that
    // registration.
    MemoryRecipes(const MemoryRecipes&) = delete;
    MemoryRecipes& operator=(const MemoryRecipes&) = delete;
    bool IsValid(unsigned id) override { return mBytes.count(id) != 0; }
    bool Read(unsigned id, std::vector<unsigned char>& out) override
    {
        auto found = mBytes.find(id);
        if (found == mBytes.end())
            return false;
        out = found->second;
        return true;
    }

private:
    std::map<unsigned, std::vector<unsigned char>> mBytes;
};

} // namespace shelltest
