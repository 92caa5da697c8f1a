/*
 * Checks the round trip of an XML file through a temporary folder, then the failure results: empty
 * documents from loading and false from saving.
 */
#include "VNLXMLFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(XMLFileTest, SaveThenLoadAndBadFilesGiveEmptyDocuments)
{
    QTemporaryDir dir;
    QDomDocument doc;
    QDomElement root = doc.createElement("Setting");
    root.setAttribute("Name", QString::fromUtf8("Grundriss"));
    doc.appendChild(root);
    const QString path = dir.filePath("WMTSetting.xml");
    ASSERT_TRUE(saveXMLDocument(doc, path));
    EXPECT_EQ(loadXMLDocument(path).documentElement().attribute("Name"), QString::fromUtf8("Grundriss"));

    // In turn: a file that does not exist, then an empty name, which is refused before any file
    // access.
    EXPECT_TRUE(loadXMLDocument(dir.filePath("missing.xml")).isNull());
    EXPECT_TRUE(loadXMLDocument(QString()).isNull());
    QFile bad(dir.filePath("bad.xml"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The inner tag is never closed, so the parser must reject the text.
    bad.write("<Setting><unclosed></Setting>");
    bad.close();
    EXPECT_TRUE(loadXMLDocument(bad.fileName()).documentElement().isNull());
    EXPECT_FALSE(saveXMLDocument(doc, QString()));
    // A folder cannot be replaced by a file, so opening the target fails.
    EXPECT_FALSE(saveXMLDocument(doc, dir.path()));
}
