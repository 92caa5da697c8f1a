/*
 * Keeps an object alive through the count inside it: copies add a reference, destruction and
 * release() drop one, and a move hands it over uncounted. New objects start at zero, so the first
 * pointer brings the count to one.
 */
#pragma once

#include "OdError.h"
#include "OdRxObject.h"

#include <utility>

namespace caddb {

// Intrusive reference to a database object. Made from a pointer of another class it casts checked:
// an object that is not a T raises OdError_NotThatKindOfClass.
template <class T> class OdSmartPtr
{
public:
    OdSmartPtr() = default;
    OdSmartPtr(std::nullptr_t) {}
    OdSmartPtr(T* p) : m_p(p) { ref(); }
    OdSmartPtr(const OdSmartPtr& o) : m_p(o.m_p) { ref(); }
    OdSmartPtr(OdSmartPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    template <class U> OdSmartPtr(const OdSmartPtr<U>& o) : m_p(checked(o.get())) { ref(); }
    ~OdSmartPtr() { unref(); }

    // Taken by value, o already holds its reference; after the swap it releases the old object on
    // destruction, so self-assignment cannot delete the object.
    OdSmartPtr& operator=(OdSmartPtr o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    bool isNull() const { return m_p == nullptr; }
    explicit operator bool() const { return m_p != nullptr; }
    void release()
    {
        unref();
        m_p = nullptr;
    }
    bool operator==(const OdSmartPtr& o) const { return m_p == o.m_p; }
    bool operator!=(const OdSmartPtr& o) const { return m_p != o.m_p; }

private:
    template <class U> static T* checked(U* p)
    {
        if (!p)
            return nullptr;
        // Checked before ref() runs, so a throw leaves the count unchanged.
        T* t = T::cast(p);
        if (!t)
            throw OdError_NotThatKindOfClass(p->isA()->name(), T::desc()->name());
        return t;
    }
    void ref() const
    {
        if (m_p)
            m_p->addRef();
    }
    void unref() const
    {
        if (m_p)
            m_p->release();
    }

    T* m_p = nullptr;
};

} // namespace caddb
