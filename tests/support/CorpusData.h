#pragma once
// The wider sample corpus (../shared/data beside the checkout, or CONTRAVA_DATA_DIR) is optional: a fresh
// clone has only tests/data. Cases on the corpus skip with this message when it is absent.

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <string>

inline QString corpusDir()
{
    return QDir::cleanPath(QStringLiteral(CONTRAVA_DATA_DIR));
}

// A path inside the corpus ("pdf", "dxf/a.dxf"), whether or not it is there.
inline QString corpusPath(const QString& relative)
{
    return QDir(corpusDir()).filePath(relative);
}

// A file of the corpus by its path inside it, or an empty string when the corpus lacks it.
inline QString corpusFileIfPresent(const QString& relative)
{
    const QString path = corpusPath(relative);
    return QFileInfo::exists(path) ? path : QString();
}

inline bool corpusPresent()
{
    return QDir(corpusDir()).exists(QStringLiteral("MANIFEST.md"));
}

inline std::string corpusAbsentMessage()
{
    return "the sample drawing corpus is absent at " + corpusDir().toStdString() +
           " (configure with -DCONTRAVA_DATA_DIR=... to run these cases)";
}

// Stands for the cases of a parameterized suite on the corpus when it is absent, so the suite still
// reports one skipped case instead of none.
inline const char* corpusAbsentParam()
{
    return "corpus_absent";
}
