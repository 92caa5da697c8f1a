#pragma once

#include "KVXUIStyleExport.h"

#include <QFont>

class KVXMicroFont;

// The family's user-interface font: Arial at pixel size 12.
class KVXUISTYLE_EXPORT KVXFont : public QFont
{
public:
    KVXFont();
    KVXFont(const KVXMicroFont& font);
    KVXFont(const KVXFont& other);
    KVXFont& operator=(const KVXFont& other);
    ~KVXFont();

    static const KVXFont& defaultFont();
};
