// Model instances of the level: a whole model placed by its own matrix
// (props, the light plane, shadows, skydomes of the weather), and one
// sub-model of a large model (the island's terrain, sea and sky pieces),
// each keeping one draw digest per shader. Opaque digests draw at once;
// translucent ones go through the level's order table.
#pragma once

#include "level/draw/ELevelDrawData.h"
#include "level/instances/EInstance.h"
#include "level/instances/InstanceData.h"

#include "foundation/containers/TArray.h"

class EAnimController;
class ERModel;

// The model's flags switch the instance's fades and culling off where the
// model says so (a house the camera stands in must not fade away in front
// of it); they never switch them on.
void ApplyModelFlags(EInstance& instance, const ERModel& model);
class ERTexture;

class EIStaticModel : public EIGameInstance
{
    ESTORABLE_DECLARE(EIStaticModel)

public:
    enum ERenderPassReplaceTexture
    {
        kReplacePass0 = 0,
        kReplacePass1 = 1,
        kReplaceBoth = 2,
    };
    // Instance flag: the model had floor shaders, drawn through the level's
    // floor lists.
    static constexpr unsigned int kInstHasFloorDigests = 0x8000;

    EIStaticModel();
    // Releases the model and the digests first.
    ~EIStaticModel() override;

    // The instance record, then the model id and the draw matrix. The file
    // form holds the instance record alone. Reading sets the model up.
    void Read(EStream& stream) override;
    void Write(EStream& stream) override;

    int VisibilityTest(E3DWindow& window) override;
    void Draw(ELevelDrawData& data) override;
    void DrawShadow(ELevelDrawData& data) override;
    void SetOrient(const EMat4& orient) override;
    void RebuildShaders() override;
    const char* GetInstName(InstType& type) override;
    void RegisterFloor() override;
    void GetBoundSphere(EBoundSphere& sphere) override { sphere = m_data.sphere; }
    void GetPos(EVec3& pos) const override { pos = m_orient.GetRow(3); }
    void GetOrient(EMat4& orient) const override { orient = m_orient; }
    bool HasModifiableColor() override;
    void ModifyColor(unsigned int colour) override { m_data.modifiableColor = colour; }
    void RealizeShaderTuning() override;
    InstanceData* GetInstanceData() override { return &m_data; }

    virtual void DrawAsShadow(ELevelDrawData& data);
    virtual unsigned int GetModifiableColor() { return m_data.modifiableColor; }
    virtual void GetAnchorPos(EMat4& matrix, int) { matrix = m_drawMatrix; }
    virtual void BuildDigests();
    virtual void SetupNoModelBounds();

    // Synchronous: the model is referenced and set up at once.
    void SetModel(unsigned int modelId, bool wallFlag, EInstance* owner, EAnimController* controller);
    void Setup(EInstance* owner, EAnimController* controller);
    void SetupModel(EInstance* owner, EAnimController* controller);
    void SetupBounds();
    // The two halves of a change while the model loads: the second answers
    // true once the model is resident and set up.
    void SetModelAsync(unsigned int modelId, bool wallFlag, EInstance* owner, EAnimController* controller);
    bool FinalSetModelAsync();
    void SlamOrient(const EMat4& draw, const EMat4& orient)
    {
        m_drawMatrix = draw;
        m_orient = orient;
    }
    void DeallocateModel();
    void ChangeShader(unsigned int oldShaderId, unsigned int newShaderId);
    void ReplaceBaseTexture(ERTexture* base, ERTexture* detail, unsigned int altShaderId, ERTexture* alt,
                            ERenderPassReplaceTexture passes);
    void DrawImmediate(ERC* rc, EAnimController* controller);
    void DrawImmediateNoShader(ERC* rc, EAnimController* controller);

    ERModel* GetModel() const { return m_data.model; }
    unsigned int GetModelId() const { return m_data.modelId; }
    // The id alone, for building a level in memory; nothing is set up.
    void SetModelId(unsigned int id) { m_data.modelId = id; }
    void SetAnimController(EAnimController* controller) { m_controller = controller; }
    EAnimController* GetAnimController() const { return m_controller; }
    bool IsSkydome() const;
    const EMat4& GetDrawMatrix() const { return m_drawMatrix; }
    void SetDrawMatrix(const EMat4& matrix) { m_drawMatrix = matrix; }
    bool GetWallFlag() const { return m_data.flag != 0; }

    static void AnimOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);

private:
    void OrientFromDrawMatrix();
    // Releases the model and digests, keeping the id.
    void ReleaseModelAndDigests();

    EMat4 m_drawMatrix;
    EMat4 m_unusedMatrix;
    EMat4 m_orient;
    InstanceData m_data;
    unsigned char m_matsInLists = 0;
    EAnimController* m_controller = nullptr;
};

class EIStaticSubModel : public EInstance
{
    ESTORABLE_DECLARE(EIStaticSubModel)

public:
    // How far below the lot's ground the lot and pool masks are drawn.
    static constexpr float offsetz = -0.005f;

    EIStaticSubModel() = default;
    ~EIStaticSubModel() override;

    // The instance record, then the model id, the sub-model index and the
    // bound sphere; the file form holds the same. Reading sets the model up.
    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Load(EFile& file) override;

    int VisibilityTest(E3DWindow& window) override;
    void Draw(ELevelDrawData& data) override;
    void DrawWithShadow(ELevelDrawData& data, EMat4& shadowMatrix, float alpha) override;
    void DrawWireFrame(ERC* rc) override;
    void RebuildShaders() override;
    const char* GetInstName(InstType& type) override;
    void GetBoundSphere(EBoundSphere& sphere) override { sphere = m_data.sphere; }
    int GetSubModelId() override { return m_subModelIndex; }
    EIStaticSubModel* AsStaticSubModel() override { return this; }
    void ModifyColor(unsigned int colour) override { m_data.modifiableColor = colour; }
    void RealizeShaderTuning() override { RebuildShaders(); }
    InstanceData* GetInstanceData() override { return &m_data; }
    virtual unsigned int GetModifiableColor() { return m_data.modifiableColor; }

    // The shadow-receiving pass with the shadow window.
    void DrawWithShadow(ELevelDrawData& data, EMat4& shadowMatrix, E3DWindow* window, float alpha);

    void SetupModel();
    void BuildDigests();
    void Deallocate();
    // A model is held and its sub-model has quad trees.
    bool IsLevel() const;
    void GetSubModelShaderIndexList(TArray<unsigned int>& out, E3DWindow* window, TArray<EBound3>* bounds);
    void GetSubModelShaderIndexList(TArray<unsigned int>& out, TArray<unsigned int>& filter, E3DWindow* window,
                                    TArray<EVec3>& centres);

    void DrawBeforeLevel(ELevelDrawData& data, EOrderTableData& entry, const DigestGeomShaderPtr& digest, bool sort);
    void DrawNormal(ELevelDrawData& data, EOrderTableData& entry, const DigestGeomShaderPtr& digest, bool sort);
    static void OrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);
    static void SkyOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);
    static void FaceOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);

    // Of the far plane, the share within which the sky is drawn, and of the
    // drawn dome's radius, how far its rim lies below the horizon.
    static constexpr float kSkyFarShare = 0.95f;
    static constexpr float kSkyRimDrop = 0.1f;
    // Where a sky dome of the given centre (its rim's height) and radius is
    // drawn for a camera at the eye with the given far plane: around the
    // eye, wholly within the far plane.
    static EMat4 SkyAroundEye(const EBoundSphere& dome, const EVec3& eye, float farPlane);

    ERModel* GetModel() const { return m_data.model; }
    unsigned int GetModelId() const { return m_data.modelId; }
    void SetModelId(unsigned int id) { m_data.modelId = id; }
    void SetSubModelIndex(int index) { m_subModelIndex = index; }
    void SetAlwaysSort(bool sort) { m_data.flag = sort ? 1 : 0; }
    const EBoundSphere& GetStoredBoundSphere() const { return m_data.sphere; }
    void SetBoundSphere(const EBoundSphere& sphere) { m_data.sphere = sphere; }
    const TArray<unsigned int>& GetVisibleShaderIndexList() const { return m_visible; }

private:
    template <typename Source>
    void ReadFields(Source& source);
    // The digest's display list drawn with the instance's colour.
    void DrawDigestNow(ELevelDrawData& data, const DigestGeomShaderPtr& digest);

    int m_subModelIndex = 0;
    InstanceData m_data;
    TArray<unsigned int> m_visible;
    // This frame's place of a sky piece; an order-table entry points at it.
    EMat4 m_skyMatrix;
};

extern ETypeInfo* gpTypeInfo_EIStaticModel;
extern ETypeInfo* gpTypeInfo_EIStaticSubModel;

// The lot and pool masks over the terrain's flat lot parts.
void DrawLogicalLotMask(ERC* rc, const EBound3& lot);
void DrawPoolMask(ERC* rc, const EBound3& lot, const EBound3& pool);
class ELevelPoolMask;
void BeginDrawLogicalLotWithPool(ELevelDrawData& data, const EBound3& lot, ELevelPoolMask* pool);
void EndDrawLogicalLotWithPool(ELevelDrawData& data);
