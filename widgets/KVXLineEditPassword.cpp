/*
 * Replaces the object name that the base constructor has already set.
 */
#include "KVXLineEditPassword.h"

KVXLineEditPassword::KVXLineEditPassword(QWidget* parent, int width, int height)
    : KVXLineEdit(parent, width, height)
{
    setObjectName(QStringLiteral("KVXLineEditPassword"));
}
