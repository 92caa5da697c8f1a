// Compare logs and check-info files nested some thousand levels deep (hand-made inputs in tests/data/repro):
// the DOM parses, writes and frees its trees recursively, so such a file is refused before it reaches it.

#include "ResultsSandbox.h"
#include "results/HDCompareLog.h"
#include "results/HDCompareRecord.h"
#include "results/HDXmlUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray reproBytes(const char* name)
{
    QFile f(QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/repro/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Elements nested `depth` levels below a root.
QByteArray nested(const char* root, int depth)
{
    QByteArray open = QByteArray("<") + root + ">", close = QByteArray("</") + root + ">";
    for (int i = 0; i < depth; ++i) {
        open += "<a>";
        close.prepend("</a>");
    }
    return open + close;
}

} // namespace

using DeepXmlTest = ResultsTest;

TEST_F(DeepXmlTest, DeepLogIsRefusedAndKeptAsideBeforeTheNextSave)
{
    const QByteArray deep = reproBytes("log_data_xml_nesting10000.xml");
    ASSERT_FALSE(deep.isEmpty());
    writeFile(dataFile(), deep);

    HDCompareLog log;
    EXPECT_FALSE(log.read(dataFile()));
    EXPECT_TRUE(log.isDamaged());
    EXPECT_TRUE(log.lastError().contains("deeper than 256 levels")) << log.lastError().toStdString();
    EXPECT_TRUE(log.getAllRecord().isEmpty());

    log.getOrCreateRecord("B");
    ASSERT_TRUE(log.save()) << log.lastError().toStdString();
    EXPECT_EQ(readFile(log.keptAsidePath()), deep);
    HDCompareLog back;
    EXPECT_TRUE(back.read(dataFile()));
    EXPECT_EQ(back.getAllRecord().size(), 1);
}

TEST_F(DeepXmlTest, DeepCheckInfoFileIsRefusedAndKeptAside)
{
    HDCompareLog log;
    const QString path = log.getOrCreateRecord("A").getCheckInfoFile();
    const QByteArray deep = reproBytes("checkinfo_nesting10000.xml");
    ASSERT_FALSE(deep.isEmpty());
    writeFile(path, deep);

    HDCompareRecord r = log.getOrCreateRecord("A");
    EXPECT_TRUE(r.getCheckedInfo(true).isEmpty());
    ASSERT_TRUE(r.saveCheckInfoFile());
    const QStringList aside =
        QDir(folder()).entryList({QFileInfo(path).fileName() + ".damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(folder() + "/" + aside[0]), deep);
}

TEST_F(DeepXmlTest, DepthLimitOnReading)
{
    struct Case
    {
        int depth;
        HDXmlUtil::LoadResult result;
    };
    // The root is one level: MaxDepth - 1 more is the deepest file read.
    for (const Case& c : {Case{HDXmlUtil::MaxDepth - 1, HDXmlUtil::Loaded},
                          Case{HDXmlUtil::MaxDepth, HDXmlUtil::Damaged}, Case{20000, HDXmlUtil::Damaged}}) {
        const QString path = folder() + "/deep.xml";
        writeFile(path, nested("records", c.depth));
        QDomDocument doc;
        QString error;
        EXPECT_EQ(HDXmlUtil::loadDocument(doc, path, &error), c.result) << c.depth;
        EXPECT_EQ(error.isEmpty(), c.result == HDXmlUtil::Loaded) << c.depth << ": " << error.toStdString();
    }
}

TEST_F(DeepXmlTest, DeepDocumentIsNotWritten)
{
    // A tree built in memory past the limit: its recursive save is not run.
    QDomDocument doc;
    QDomElement parent = doc.createElement("records");
    doc.appendChild(parent);
    for (int i = 1; i < HDXmlUtil::MaxDepth + 1; ++i) {
        QDomElement child = doc.createElement("a");
        parent.appendChild(child);
        parent = child;
    }
    EXPECT_TRUE(HDXmlUtil::tooDeep(doc));
    EXPECT_TRUE(HDXmlUtil::documentBytes(doc).isEmpty());
    const QString path = folder() + "/deep.xml";
    writeFile(path, "<old/>");
    QString error;
    EXPECT_FALSE(HDXmlUtil::saveDocument(doc, path, &error));
    EXPECT_TRUE(error.contains("deeper than 256 levels")) << error.toStdString();
    EXPECT_EQ(readFile(path), QByteArray("<old/>"));

    // One level less is written, and reads back.
    parent.parentNode().removeChild(parent);
    EXPECT_FALSE(HDXmlUtil::tooDeep(doc));
    ASSERT_TRUE(HDXmlUtil::saveDocument(doc, path, &error)) << error.toStdString();
    QDomDocument back;
    EXPECT_EQ(HDXmlUtil::loadDocument(back, path), HDXmlUtil::Loaded);
}
