#include "KVXNetwork.h"

#include "KVXNetworkImpl.h"

// The service log needs no clean-up here: it registers its own shut-down with its first line.
template class IKVXSingleton<KVXNetwork, KVXNetworkImpl>;

KVXNetwork::~KVXNetwork() = default;
