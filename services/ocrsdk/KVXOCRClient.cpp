/*
 * Creates the concrete client, so callers need only the abstract class.
 */
#include "KVXOCRClient.h"

#include "KVXOCRClientImpl.h"

KVXOCRClient::KVXOCRClient() = default;
KVXOCRClient::~KVXOCRClient() = default;

KVXOCRClient* KVXOCRClient::create()
{
    return new KVXOCRClientImpl;
}
