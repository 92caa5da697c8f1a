/*
 * Gives objects a run-time type through a chain of static descriptors, each pointing at its
 * parent's. An object's isKindOf() asks isA() for its exact descriptor and climbs from there, and
 * cast() converts the pointer only after that test. Descriptors are compared by address, not by
 * name, so a class must have exactly one: the declaring macro goes into the class body, the
 * defining one into a single source file.
 */
#pragma once

#include "CadDbExport.h"

namespace caddb {

// The run-time class of a database object: a name and the class it derives from.
class CADDB_EXPORT OdRxClass
{
public:
    OdRxClass(const char* name, const OdRxClass* parent) : m_name(name), m_parent(parent) {}
    const char* name() const { return m_name; }
    const OdRxClass* myParent() const { return m_parent; }
    // This class or one derived from it.
    bool isDerivedFrom(const OdRxClass* other) const
    {
        // The walk starts at this class itself, so a class counts as derived from itself, and the
        // root's null parent ends it. A null argument matches nothing.
        for (const OdRxClass* c = this; c; c = c->m_parent)
            if (c == other)
                return true;
        return false;
    }

private:
    // Held as a pointer, not copied, so the text must outlive the descriptor; the defining macro
    // passes a string literal, which does.
    const char* m_name;
    const OdRxClass* m_parent;
};

} // namespace caddb

// Class identity of a database class: desc() (the class), isA() (the object's exact class) and cast()
// (null for an object of another class).
#define CADDB_DECLARE_MEMBERS(ClassName)                                                                     \
public:                                                                                                      \
    static const caddb::OdRxClass* desc();                                                                   \
    const caddb::OdRxClass* isA() const override                                                             \
    {                                                                                                        \
        return desc();                                                                                       \
    }                                                                                                        \
    static ClassName* cast(caddb::OdRxObject* o)                                                             \
    {                                                                                                        \
        return o && o->isKindOf(desc()) ? static_cast<ClassName*>(o) : nullptr;                              \
    }                                                                                                        \
    static const ClassName* cast(const caddb::OdRxObject* o)                                                 \
    {                                                                                                        \
        return o && o->isKindOf(desc()) ? static_cast<const ClassName*>(o) : nullptr;                        \
    }

// Building the descriptor on the first call of desc() calls the parent's desc() first, so the
// parent exists before its children whatever order source files are initialised in.
#define CADDB_DEFINE_MEMBERS(ClassName, ParentName)                                                          \
    const caddb::OdRxClass* ClassName::desc()                                                                \
    {                                                                                                        \
        static const caddb::OdRxClass s_class(#ClassName, ParentName::desc());                               \
        return &s_class;                                                                                     \
    }
