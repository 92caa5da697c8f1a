/*
 * Holds the one explicit instantiation of the singleton template that the header declares extern.
 */
#include "program/HDPermissionManager.h"

template class IKVXSingleton<HDPermissionManager>;

HDPermissionManager::~HDPermissionManager() = default;
