#include "model/GCadEdoIterator.h"

GCadEdoIterator::GCadEdoIterator(const std::vector<ICadEdo*>& edos) : m_edos(edos) {}

GCadEdoIterator::~GCadEdoIterator() = default;

bool GCadEdoIterator::moveNext()
{
    const int size = static_cast<int>(m_edos.size());
    // Stop one past the end so that repeated calls cannot overflow.
    if (m_index < size)
        ++m_index;
    return m_index < size;
}

ICadEdo* GCadEdoIterator::current() const
{
    if (m_index < 0 || m_index >= static_cast<int>(m_edos.size()))
        return nullptr;
    return m_edos[static_cast<size_t>(m_index)];
}
