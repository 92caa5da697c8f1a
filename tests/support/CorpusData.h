#pragma once
// The wider sample corpus (../shared/data beside the checkout, or CONTRAVA_DATA_DIR) is optional: a fresh
// clone has only tests/data. Cases on the corpus skip with this message when it is absent.

#include <QDir>
#include <QString>

#include <string>

inline QString corpusDir()
{
    return QDir::cleanPath(QStringLiteral(CONTRAVA_DATA_DIR));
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
