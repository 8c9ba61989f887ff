#include "level/instances/EIStaticModel.h"

EIStaticModel::EIStaticModel()
{
    AddFlags(0x200);
}

void EIStaticModel::Read(EStream& stream)
{
    EIGameInstance::Read(stream);
    if (m_typeInfo.GetReadVersion() == 0)
        stream >> m_modelId >> m_drawMatrix;
}

void EIStaticModel::Write(EStream& stream)
{
    EIGameInstance::Write(stream);
    if (!IsWritingLevelFileForm())
        stream << m_modelId << m_drawMatrix;
}

template <typename Source>
void EIStaticSubModel::ReadFields(Source& source)
{
    if (m_typeInfo.GetReadVersion() != 0)
        return;
    source >> m_modelId >> m_subModelIndex >> m_boundSphere;
}

void EIStaticSubModel::Read(EStream& stream)
{
    EInstance::Read(stream);
    ReadFields(stream);
}

void EIStaticSubModel::Load(EFile& file)
{
    EInstance::Load(file);
    ReadFields(file);
}

void EIStaticSubModel::Write(EStream& stream)
{
    EInstance::Write(stream);
    stream << m_modelId << m_subModelIndex << m_boundSphere;
}
