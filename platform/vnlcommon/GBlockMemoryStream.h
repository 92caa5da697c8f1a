#pragma once

#include "VNLCommonExport.h"

#include <QBuffer>

// An in-memory device that grows as it is written; open from construction in the given mode.
class VNLCOMMON_EXPORT GBlockMemoryStream : public QBuffer
{
    Q_OBJECT
public:
    explicit GBlockMemoryStream(QIODevice::OpenMode openMode = QIODevice::ReadWrite,
                                QObject* parent = nullptr);
};
