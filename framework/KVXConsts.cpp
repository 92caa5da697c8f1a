/*
 * Maps a product type to its short text, switching on the plain integer so that numbers outside
 * the enum reach the default.
 */
#include "KVXConsts.h"

QString KVXConsts::parseProductType(const ZUFProductType& type)
{
    switch (int(type)) {
    case ptKVX:
        return QStringLiteral("KVX");
    case ptBXO:
        return QStringLiteral("BXO");
    default:
        return QStringLiteral("Unknown");
    }
}
