// Model instances of the level: a whole model placed by its own matrix, and
// one sub-model of a large model (terrain, sea and skydome pieces). What
// the level file stores of them is here; their drawing comes with the
// level's drawing.
#pragma once

#include "level/instances/EInstance.h"

class EIStaticModel : public EIGameInstance
{
    ESTORABLE_DECLARE(EIStaticModel)

public:
    EIStaticModel();

    // The instance record, then the model id and the draw matrix. The file
    // form holds the instance record alone.
    void Read(EStream& stream) override;
    void Write(EStream& stream) override;

    unsigned int GetModelId() const { return m_modelId; }
    void SetModelId(unsigned int id) { m_modelId = id; }
    const EMat4& GetDrawMatrix() const { return m_drawMatrix; }
    void SetDrawMatrix(const EMat4& matrix) { m_drawMatrix = matrix; }

private:
    EMat4 m_drawMatrix;
    unsigned int m_modelId = 0;
};

class EIStaticSubModel : public EInstance
{
    ESTORABLE_DECLARE(EIStaticSubModel)

public:
    // The instance record, then the model id, the sub-model index and the
    // bound sphere; the file form holds the same.
    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Load(EFile& file) override;

    int GetSubModelId() override { return m_subModelIndex; }
    EIStaticSubModel* AsStaticSubModel() override { return this; }
    void GetBoundSphere(EBoundSphere& sphere) override { sphere = m_boundSphere; }

    unsigned int GetModelId() const { return m_modelId; }
    void SetModelId(unsigned int id) { m_modelId = id; }
    void SetSubModelIndex(int index) { m_subModelIndex = index; }
    const EBoundSphere& GetStoredBoundSphere() const { return m_boundSphere; }
    void SetBoundSphere(const EBoundSphere& sphere) { m_boundSphere = sphere; }

private:
    template <typename Source>
    void ReadFields(Source& source);

    int m_subModelIndex = 0;
    unsigned int m_modelId = 0;
    EBoundSphere m_boundSphere;
};

extern ETypeInfo* gpTypeInfo_EIStaticModel;
extern ETypeInfo* gpTypeInfo_EIStaticSubModel;
