// The draw record shared by the level's model-drawing instances (whole
// models, sub-models and the distant lots' instances): the bound sphere that
// is also the sort position, the model held, one digest per sub-model
// shader and the lights of the frame. A digest keeps the shader a part
// draws with, its flag word and its prepared display list.
#pragma once

#include "engine/core/EScene.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"

class ERModel;
class ERShader;
class EDL;
class ESubModel;
class ESubModelShader;

// The bits of a digest's shader flags that the instances read.
namespace DigestFlags
{
constexpr unsigned int kNoShadow = 0x1;
constexpr unsigned int kFacing = 0xC;
constexpr unsigned int kSky = 0x200;
constexpr unsigned int kFloor = 0x800;
constexpr unsigned int kLayer = 0x7E00;
constexpr unsigned int kNoAlphaSort = 0x1000;
constexpr unsigned int kAlwaysSorted = 0x10000;
constexpr unsigned int kCloudLit = 0x20000;
constexpr unsigned int kFlatLogicalLot = 0x40000000;
// Extra flags: kept out of shadows.
constexpr unsigned short kExtraNoShadow = 0x8;
} // namespace DigestFlags

// The flag word and the sort key a shader gives its digests and order-table
// entries: its surface properties and its sort offset; 0 without a shader.
unsigned int ShaderFlagWord(const ERShader* shader);
int ShaderSortKey(const ERShader* shader);
bool IsAlphaShader(const ERShader* shader);

struct DigestGeomShaderPtr
{
    // From the shader's flag word; an alpha shader that does not opt out is
    // always sorted.
    void UpdateShaderFlags();
    // Takes a reference on the part's shader by id and fills the digest
    // from the part; false when the shader manager has no such shader (the
    // digest then draws nothing).
    bool Build(ESubModelShader& part, int nodeIndex);
    // Drops the shader reference.
    void Release();

    short nodeIndex = -1;
    unsigned short extraFlags = 0;
    ERShader* shader = nullptr;
    unsigned int shaderFlags = 0;
    EDL* displayList = nullptr;
};

struct InstanceData
{
    EBoundSphere sphere;
    // The eye's point on the instance's bounds, written by the level's
    // fade list.
    EVec3 vector;
    unsigned int modelId = 0;
    unsigned int modifiableColor = 0;
    DigestGeomShaderPtr* digests = nullptr;
    short digestCount = 0;
    // Static models: drawn only while the walls are not down; sub-models:
    // every digest goes through the order table.
    unsigned char flag = 0;
    ERModel* model = nullptr;
    ELights objectLights;
    ELights secondLights;

    // Room for n digests (none for 0); false when the heap has none.
    bool AllocDigests(int n);
    // Every digest's shader reference, then the array.
    void FreeDigests();
    // The digests and the model reference.
    void ReleaseModel();
};
