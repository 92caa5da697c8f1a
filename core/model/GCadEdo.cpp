#include "model/GCadEdo.h"

GCadEdo::GCadEdo() = default;

GCadEdo::GCadEdo(const GCadEdo& other)
    : ICadEdo(), m_id(other.m_id), m_layer(other.m_layer), m_color(other.m_color),
      m_lineType(other.m_lineType), m_state(other.getState()), m_spare1(other.m_spare1),
      m_spare2(other.m_spare2), m_checked(other.m_checked), m_checkUser(other.m_checkUser),
      m_checkDate(other.m_checkDate), m_remark(other.m_remark), m_model(other.m_model),
      m_highlighted(other.m_highlighted), m_group(other.m_group)
{
}

GCadEdo::~GCadEdo() = default;

void GCadEdo::assign(const IObjectIntf*) {}

void GCadEdo::normalize() {}
