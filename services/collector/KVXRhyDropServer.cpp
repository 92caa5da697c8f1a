/*
 * Supplies the destructor of the server interface and empty answers.
 */
#include "KVXRhyDropServer.h"

IKVXRhyServer::~IKVXRhyServer() = default;

void KVXRhyDropServer::lastAnswer(QString* text, bool* hasText)
{
    if (text)
        text->clear();
    if (hasText)
        *hasText = false;
}
