#pragma once

#include <QIcon>
#include <QString>

// The compare frames' tool-bar pictures, named as the frames name them ("compare.png", "pan.png", ...).
namespace HDFrameIcons {

// The installation's picture (the images folder's "HarlDiffer/<name>") when it has one, else the copy
// compiled into the library, so a frame never shows a command without its picture.
QString path(const QString& name);
QIcon icon(const QString& name);

} // namespace HDFrameIcons
