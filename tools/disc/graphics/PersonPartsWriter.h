// The stand-in body parts of the people: one source names the tav-making
// tables, and every model and texture those tables name becomes a
// resource, so that a person's model can be built from any record before
// its real meshes and paintings exist.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <string>
#include <vector>

namespace tavsdisc
{

// The source text, one statement a line, '#' starts a comment:
//   skin SIZE                            (skin textures, SIZE x SIZE; first)
//   layer SIZE                           (clothing layers, SIZE x SIZE)
//   box PART X0 Y0 Z0 X1 Y1 Z1 [NODE]    (a box of every model of body part PART,
//                                         0 to 24, in the rig's space at rest,
//                                         following rig node NODE; -1, the
//                                         default, follows none)
//   stage child|teen SCALE               (the boxes of that life stage's rows are
//                                         the grown-ups' scaled by SCALE, above 0
//                                         and at most 4, about the rig's origin;
//                                         1 when not given)
// A body part takes every box given for it, in order (a body's legs, arms or
// shoes are boxes of their own bones); one without a box gets the head's.
// Colours come from the names: a skin from its row's name, a layer from its
// own. A row's stage is the first word of its name; a model named by rows of
// two stages takes the size of the first that names it.
struct PersonPartsDesc
{
    enum Stage
    {
        kGrownUp,
        kTeen,
        kChild,
        kStages
    };
    int skinSize = 0;
    int layerSize = 0;
    float stageScales[kStages] = {1.0f, 1.0f, 1.0f};
    struct Box
    {
        float bounds[6] = {};
        int node = -1;
    };
    std::vector<Box> boxes[25];
};

// The highest rig node a box may follow.
constexpr int kMaxRigNode = 255;

bool CompilePersonPartsText(const std::string& text, PersonPartsDesc& desc, std::string& error);

// The models (for the "models" folder) and the skin and layer textures (for
// "textures"; not the icons) that the "Tav::TavPartsQLM6" table of the tav-making tables' JSON source
// names, each once, in the order first named.
struct PersonPartsResources
{
    std::vector<Resource> models;
    std::vector<Resource> textures;
    // The name of every model and texture made, for those who list them.
    std::vector<std::string> names;
};

bool BuildPersonParts(const PersonPartsDesc& desc, const std::string& tablesJson, PersonPartsResources& out,
                      std::string& error);

// The model text of one stand-in: a weldable box of the body part. A set's
// models after its first are its morph targets: target `target` (1 and on)
// is the box widened across by a tenth per step about its middle, its
// heights kept, so that a morph towards it swells the part's sides while the
// rings its neighbours weld to stay where they meet.
std::string PersonPartModelText(const PersonPartsDesc& desc, int part, int target = 0,
                                PersonPartsDesc::Stage stage = PersonPartsDesc::kGrownUp);

} // namespace tavsdisc
