#include "tools/disc/graphics/PersonPartsWriter.h"

#include "engine/resource/EResourceFormats.h"
#include "foundation/io/EChecksum.h"
#include "tools/disc/LineReader.h"
#include "tools/disc/graphics/ModelWriter.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <set>
#include <sstream>

namespace tavsdisc
{

namespace
{

constexpr int kBodyParts = 25;
constexpr float kFixedPerMetre = 4096.0f;

// A colour of its own for every name, opaque, never black (a black layer
// reads as "nothing painted" to the eye of whoever checks a picture).
std::string ColourOf(const std::string& name)
{
    const unsigned int hash = EChecksum::ComputeSymbol(name.c_str(), 0);
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02XFF", 0x40 | (hash >> 24 & 0xBF), 0x40 | (hash >> 16 & 0xBF),
                  0x40 | (hash >> 8 & 0xBF));
    return text;
}

// A skin's colour follows its row's name, so every texture of one skin
// colour is one shade.
std::string SkinColourOf(const std::string& skin)
{
    static const std::pair<const char*, const char*> kKnown[] = {{"light", "F2D0B8FF"}, {"fair", "EBC8A0FF"},
                                                                 {"tan", "C89870FF"},   {"medium", "B07850FF"},
                                                                 {"brown", "8C5A3CFF"}, {"dark", "5A3A28FF"}};
    for (const auto& [name, colour] : kKnown)
        if (skin == name)
            return colour;
    return ColourOf(skin);
}

bool TextureResource(int size, const std::string& colour, Resource& out, const std::string& name, std::string& error)
{
    TextureImage image;
    const std::string text = "size " + std::to_string(size) + " " + std::to_string(size) + "\nfill " + colour + "\n";
    if (!CompileTextureText(text, image, error))
    {
        error = "texture " + name + ": " + error;
        return false;
    }
    out.data = MakeDataHeader(EFormats::kTextures.maxVersion, EFormats::kTextures.magic, MakeTexturePayload(image));
    return true;
}

} // namespace

bool CompilePersonPartsText(const std::string& text, PersonPartsDesc& desc, std::string& error)
{
    desc = PersonPartsDesc{};
    LineReader lines(text, LineReader::Comments::kFromHash);
    auto fail = [&](const std::string& why) { return lines.Fail(error, why); };
    auto size = [&](int& value, const char* what) {
        if (!(lines.Words() >> value) || value < 4 || value > 1024 || value % 4 != 0)
            return fail(std::string(what) + " size must be a multiple of 4 from 4 to 1024");
        return true;
    };
    while (lines.Next())
    {
        const std::string& word = lines.First();
        std::istringstream& in = lines.Words();
        if (word == "skin")
        {
            if (!size(desc.skinSize, "a skin"))
                return false;
        }
        else if (word == "layer")
        {
            if (!size(desc.layerSize, "a layer"))
                return false;
        }
        else if (word == "stage")
        {
            std::string name;
            float scale = 0.0f;
            in >> name;
            const int stage = name == "child" ? PersonPartsDesc::kChild : name == "teen" ? PersonPartsDesc::kTeen : -1;
            if (stage < 0)
                return fail("stage names child or teen");
            std::string more;
            if (!(in >> scale) || !(scale > 0.0f && scale <= 4.0f) || (in >> more))
                return fail("a stage's scale is one number above 0 and at most 4");
            desc.stageScales[stage] = scale;
        }
        else if (word == "box")
        {
            int part = -1;
            if (!(in >> part) || part < 0 || part >= kBodyParts)
                return fail("box needs a body part 0 to 24");
            PersonPartsDesc::Box box;
            for (float& value : box.bounds)
                if (!(in >> value))
                    return fail("box needs six bounds after its body part");
            for (int axis = 0; axis < 3; ++axis)
                if (!(box.bounds[axis] < box.bounds[axis + 3]))
                    return fail("a box's low corner lies below its high corner on every axis");
            std::string node;
            if (in >> node)
            {
                std::istringstream number(node);
                int index = -1;
                if (!(number >> index) || !number.eof() || index < -1 || index > kMaxRigNode)
                    return fail("a box's rig node is -1 (none) or 0 to " + std::to_string(kMaxRigNode));
                std::string more;
                if (in >> more)
                    return fail("a box ends with its rig node");
                box.node = index;
            }
            desc.boxes[part].push_back(box);
        }
        else
            return fail("unknown statement \"" + word + "\"");
    }
    if (desc.skinSize == 0 || desc.layerSize == 0)
    {
        error = "the skin and layer sizes are wanted";
        return false;
    }
    if (desc.boxes[0].empty())
    {
        error = "the head's box (body part 0) is wanted";
        return false;
    }
    return true;
}

std::string PersonPartModelText(const PersonPartsDesc& desc, int part, int target, PersonPartsDesc::Stage stage)
{
    const std::vector<PersonPartsDesc::Box>& boxes = desc.boxes[part].empty() ? desc.boxes[0] : desc.boxes[part];
    // A smaller rig has the grown-ups' nodes where their positions scaled
    // about the origin put them, so a scaled box sits on its node.
    const float scale = desc.stageScales[stage >= 0 && stage < PersonPartsDesc::kStages ? stage : 0];
    char line[128];
    // A person's positions are fixed point, 4096 to the metre, as the
    // person's pose scales them (the controller's model scale).
    std::string text = "flags weldable\nsubmodel " + std::to_string(boxes.empty() ? -1 : boxes.front().node) +
                       "\npart TAVSKIN short\n";
    auto vertex = [&](float x, float y, float z) {
        std::snprintf(line, sizeof line, "v %ld %ld %ld\n", std::lround(x * kFixedPerMetre),
                      std::lround(y * kFixedPerMetre), std::lround(z * kFixedPerMetre));
        text += line;
    };
    // A morph target holds the moves of its model's vertices, not their
    // places: the engine adds the weighted targets to the model. Target n
    // pushes the sides out a tenth n times about the box's middle.
    const float widen = 0.1f * static_cast<float>(std::max(target, 0));
    for (const PersonPartsDesc::Box& box : boxes)
    {
        float at[6];
        for (int i = 0; i < 6; ++i)
            at[i] = box.bounds[i] * scale;
        float b[6];
        std::copy(std::begin(at), std::end(at), b);
        if (target > 0)
        {
            for (int axis : {0, 1})
            {
                const float middle = (at[axis] + at[axis + 3]) / 2;
                b[axis] = (at[axis] - middle) * widen;
                b[axis + 3] = (at[axis + 3] - middle) * widen;
            }
            b[2] = 0.0f;
            b[5] = 0.0f;
        }
        // Every strip is posed by its node's matrix, which moves the rig's
        // space at rest to the pose; a box that follows none goes with the
        // root, the person's place in the world.
        const std::string strip = "strip node " + std::to_string(std::max(box.node, 0)) + "\n";
        // Four sides as one strip around the box, then the top and the
        // bottom.
        text += strip;
        const float xs[5] = {b[0], b[3], b[3], b[0], b[0]};
        const float ys[5] = {b[1], b[1], b[4], b[4], b[1]};
        for (int i = 0; i < 5; ++i)
        {
            vertex(xs[i], ys[i], b[2]);
            vertex(xs[i], ys[i], b[5]);
        }
        for (float z : {b[5], b[2]})
        {
            text += strip;
            vertex(b[0], b[1], z);
            vertex(b[3], b[1], z);
            vertex(b[0], b[4], z);
            vertex(b[3], b[4], z);
        }
    }
    return text;
}

bool BuildPersonParts(const PersonPartsDesc& desc, const std::string& tablesJson, PersonPartsResources& out,
                      std::string& error)
{
    out = PersonPartsResources{};
    nlohmann::json source = nlohmann::json::parse(tablesJson, nullptr, false);
    if (source.is_discarded() || !source.is_object() || !source.contains("tables") || !source["tables"].is_array())
    {
        error = "the tav-making tables are no JSON table source";
        return false;
    }
    const nlohmann::json* parts = nullptr;
    for (const nlohmann::json& table : source["tables"])
        if (table.is_object() && table.value("name", "") == "Tav::TavPartsQLM6")
            parts = &table;
    if (!parts || !parts->contains("rows") || !(*parts)["rows"].is_array())
    {
        error = "the tav-making tables hold no \"Tav::TavPartsQLM6\" rows";
        return false;
    }
    std::set<std::uint32_t> madeModels;
    std::set<std::uint32_t> madeTextures;
    auto names = [](const nlohmann::json& set, const char* key) {
        std::vector<std::string> list;
        if (set.contains(key) && set[key].is_array())
            for (const nlohmann::json& name : set[key])
                if (name.is_string() && !name.get<std::string>().empty())
                    list.push_back(name.get<std::string>());
        return list;
    };
    auto texture = [&](const std::string& name, int size, const std::string& colour) {
        if (!madeTextures.insert(ResourceId(name)).second)
            return true;
        Resource resource{ResourceId(name), {}};
        if (!TextureResource(size, colour, resource, name, error))
            return false;
        out.textures.push_back(std::move(resource));
        out.names.push_back(name);
        return true;
    };
    for (const nlohmann::json& row : (*parts)["rows"])
    {
        if (!row.is_object())
            continue;
        const std::string rowName =
            row.contains("name") && row["name"].is_string() ? row["name"].get<std::string>() : std::string();
        const std::string firstWord = rowName.substr(0, rowName.find(' '));
        const PersonPartsDesc::Stage stage = firstWord == "child"  ? PersonPartsDesc::kChild
                                             : firstWord == "teen" ? PersonPartsDesc::kTeen
                                                                   : PersonPartsDesc::kGrownUp;
        for (int part = 0; part < kBodyParts; ++part)
        {
            const std::string key = "p" + std::to_string(part);
            if (!row.contains(key) || !row[key].is_array())
                continue;
            for (const nlohmann::json& set : row[key])
            {
                if (!set.is_object())
                    continue;
                const std::vector<std::string> models = names(set, "modelIds");
                for (std::size_t index = 0; index < models.size(); ++index)
                {
                    const std::string& name = models[index];
                    if (!madeModels.insert(ResourceId(name)).second)
                        continue;
                    ModelDesc model;
                    if (!CompileModelText(PersonPartModelText(desc, part, static_cast<int>(index), stage), model,
                                          error))
                    {
                        error = "model " + name + ": " + error;
                        return false;
                    }
                    out.models.push_back(Resource{ResourceId(name), WriteModel(model)});
                    out.names.push_back(name);
                }
                for (const std::string& name : names(set, "compositedTextureIds"))
                    if (!texture(name, desc.layerSize, ColourOf(name)))
                        return false;
            }
        }
        if (row.contains("skins") && row["skins"].is_array())
            for (const nlohmann::json& skin : row["skins"])
                if (skin.is_object())
                    for (const std::string& name : names(skin, "textureIds"))
                        if (!texture(name, desc.skinSize, SkinColourOf(skin.value("name", ""))))
                            return false;
    }
    return true;
}

} // namespace tavsdisc
