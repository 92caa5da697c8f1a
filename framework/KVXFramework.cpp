/*
 * Defaults the constructor and the assignment out of line, so both are compiled into this library.
 */
#include "KVXFramework.h"

KVXFramework::KVXFramework() = default;

KVXFramework& KVXFramework::operator=(const KVXFramework&) = default;
