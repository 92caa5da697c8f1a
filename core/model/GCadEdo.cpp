/*
 * Supplies the copying and memory handling that the entity kinds share.
 */
#include "model/GCadEdo.h"

#include "model/GEdoAllocator.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CONTRAVA_EDO_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer this way. The test is nested because compilers without __has_feature
// could not parse it in one condition.
#define CONTRAVA_EDO_HEAP 1
#endif
#endif

GCadEdo::GCadEdo() = default;

// The state is read through getState since an atomic cannot be copied. The copy keeps the same id
// and model pointer.
GCadEdo::GCadEdo(const GCadEdo& other)
    : ICadEdo(), m_id(other.m_id), m_layer(other.m_layer), m_color(other.m_color),
      m_lineType(other.m_lineType), m_state(other.getState()), m_spare1(other.m_spare1),
      m_spare2(other.m_spare2), m_checked(other.m_checked), m_checkUser(other.m_checkUser),
      m_checkDate(other.m_checkDate), m_remark(other.m_remark), m_model(other.m_model),
      m_highlighted(other.m_highlighted), m_group(other.m_group)
{
}

GCadEdo::~GCadEdo() = default;

void* GCadEdo::operator new(std::size_t size)
{
#ifdef CONTRAVA_EDO_HEAP
    return ::operator new(size);
#else
    return GEdoAllocator::allocate(size);
#endif
}

// Must use the same branch as operator new, so that memory returns to where it came from.
void GCadEdo::operator delete(void* memory, std::size_t size) noexcept
{
#ifdef CONTRAVA_EDO_HEAP
    ::operator delete(memory, size);
#else
    GEdoAllocator::release(memory, size);
#endif
}

void GCadEdo::assign(const IObjectIntf*) {}

void GCadEdo::normalize() {}
