/*
 * Keeps what page objects share, and sends their calls to the real library unless the target names
 * another.
 */
#include "io/GPdfObject.h"

#include "io/GPdfForgeLibrary.h"

GPdfForgeLibrary* GPdfPageTarget::calls() const
{
    return library ? library : GPdfForgeLibrary::real();
}

GPdfObject::GPdfObject(const QString& name, int color) : m_name(name), m_color(color == 0xFFFFFF ? 0 : color)
{
}

GPdfObject::~GPdfObject() = default;

const char16_t* GPdfObject::wideName() const
{
    // Points into m_name, so it must not be used after this object is gone.
    return reinterpret_cast<const char16_t*>(m_name.utf16());
}
