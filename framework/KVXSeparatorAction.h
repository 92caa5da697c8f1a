#pragma once

#include "hxBaseAction.h"

// A separator in a ribbon group.
class KVXFRAMEWORK_EXPORT KVXSeparatorAction : public hxBaseAction
{
    Q_OBJECT

public:
    KVXSeparatorAction();
    // For the meta-type system: a new separator with default values; nothing is copied.
    KVXSeparatorAction(const KVXSeparatorAction& other);
    ~KVXSeparatorAction() override;

    bool doAction() override;
};
