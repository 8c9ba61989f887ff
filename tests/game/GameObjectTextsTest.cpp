/*
 * Runs GetLocStringOfKey over a table of keys, with and without the gendered flag, and compares
 * the texts it gives back. The lookup takes no service as an argument, so the test installs its
 * text table and the object data services globally before the cases. Both are locals of the test,
 * so the global pointers are cleared before they go out of scope.
 */
#include "game/GameObjectTexts.h"

#include "engine/resource/EResourceManager.h"
#include "game/GameTextServices.h"
#include "simulation/base/objectdata/ObjectDataServices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace
{

// Keeps the low byte of each unit, which is exact for the ASCII texts used here. Null gives an
// empty string, so a null result and an empty text compare alike.
std::string NarrowObjectText(const unsigned short* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

class KeyedObjectTexts : public GameTextServices
{
public:
    // The pointer leads into the map's own string and holds only while that entry is left alone.
    // Null says there is no text for this key and gender; a missing female form does not fall back
    // to the other one.
    const unsigned short* GetString(unsigned int key, bool female) override
    {
        auto found = texts.find({key, female});
        return found == texts.end() ? nullptr : reinterpret_cast<const unsigned short*>(found->second.c_str());
    }
    void Add(const char* name, bool female, const std::string& text)
    {
        texts[{EResourceManager::CalcId(name, true), female}] = std::u16string(text.begin(), text.end());
    }
    std::map<std::pair<unsigned int, bool>, std::u16string> texts;
};

} // namespace

// A text reference shows its translation from the loaded language (its
// female form when asked for), and its own key only where the tables have
// no text for it.
TEST(GameObjectTexts, AKeyShowsItsTextAndAKeyWithoutOneShowsItself)
{
    KeyedObjectTexts texts;
    texts.Add("obj:sofa_name", false, "Two-Seat Sofa");
    texts.Add("npc:maid", false, "Maid");
    texts.Add("npc:maid", true, "Maid (she)");
    GameObjectClassData services;
    SetGameTextServices(&texts);
    SetObjectDataServices(&services);
    const struct
    {
        const char* key;
        bool gendered;
        const char* shown;
    } cases[] = {
        {"obj:sofa_name", false, "Two-Seat Sofa"},
        {"npc:maid", false, "Maid"},
        {"npc:maid", true, "Maid (she)"},
        {"obj:no_text_here", false, "obj:no_text_here"},
        {"", false, ""},
        {nullptr, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NarrowObjectText(GetLocStringOfKey(c.key, c.gendered)), c.shown) << (c.key ? c.key : "(null)");
    SetObjectDataServices(nullptr);
    SetGameTextServices(nullptr);
}
