/*
 * Collects form content in two maps keyed by name; inserting under a name already there replaces
 * its entry.
 */
#include "KVXHttpForm.h"

KVXHttpForm::KVXHttpForm() = default;
KVXHttpForm::~KVXHttpForm() = default;

void KVXHttpForm::addPart(const QString& name, const QByteArray& content)
{
    m_parts.insert(name, content);
}

void KVXHttpForm::addFile(const QString& name, const QString& fileName, const QString& filePath)
{
    m_files.insert(name, qMakePair(fileName, filePath));
}
