/*
 * Defines the interface's virtual destructor outside the class body.
 */
#include "KVXVirtualDBWriter.h"

KVXVirtualDBWriter::~KVXVirtualDBWriter() = default;
