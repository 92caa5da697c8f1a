#pragma once

#include "HarlLibExport.h"

// Root of every interface of the comparison core. Objects are deleted through
// the virtual destructor of whatever interface pointer the caller holds.
class HARLLIB_EXPORT IObjectIntf
{
public:
    // Copies the state of `other` when it is of the same concrete class; otherwise does nothing.
    virtual void assign(const IObjectIntf* other);
    // A new heap copy owned by the caller, or null when the class does not support copying.
    virtual IObjectIntf* clone() const;
    virtual ~IObjectIntf();
};
