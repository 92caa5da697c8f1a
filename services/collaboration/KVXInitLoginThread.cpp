/*
 * Runs the factory off the caller's thread and signals the resulting pointer.
 */
#include "KVXInitLoginThread.h"

KVXInitLoginThread::KVXInitLoginThread(QObject* parent) : QThread(parent) {}

void KVXInitLoginThread::run()
{
    KVXCWLogin* login = nullptr;
    if (m_factory)
        m_factory(&login);
    emit initFinish(login);
}
