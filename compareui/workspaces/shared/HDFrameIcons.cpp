/*
 * Builds the installed and the compiled-in path from one folder prefix and leaves the choice
 * between them to FileViewChrome::imageFile.
 */
#include "workspaces/shared/HDFrameIcons.h"

#include "KVXAppInfo.h"
#include "workspaces/shared/FileViewChrome.h"

namespace HDFrameIcons {

QString path(const QString& name)
{
    const QString folder = QStringLiteral("HarlDiffer/");
    return FileViewChrome::imageFile(KVXAppInfo::getInstance()->appInfoData(ImagesPath) + folder, name,
                                     folder + name);
}

QIcon icon(const QString& name)
{
    return QIcon(path(name));
}

} // namespace HDFrameIcons
