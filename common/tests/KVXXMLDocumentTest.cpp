// XML helper: child lookups, element texts and attributes into named-value items, tag search.
#include "KVXXMLDocument.h"
#include "KVXDictCustomItem.h"
#include "KVXListCustomItem.h"

#include <gtest/gtest.h>

namespace {

// Derives from the document class to reach its m_document member, so that a test can fill it from
// literal text.
class XmlHelper : public KVXXMLDocument
{
public:
    VNLXMLNode load(const QString& text)
    {
        // ASSERT_TRUE can't be used in a function that returns a value, so bad text is reported
        // here and the test goes on with whatever documentElement() gives.
        EXPECT_TRUE(m_document.loadFromText(text)) << text.toStdString();
        return m_document.documentElement();
    }
};

QString dump(KVXCustomItem& item)
{
    QString text;
    // Ends every pair with a semicolon, so an empty item gives an empty string.
    for (const auto& pair : item.toList())
        text += pair.first + '=' + pair.second + ';';
    return text;
}

TEST(XmlDocument, HasChildElementCases)
{
    struct Case
    {
        const char* xml;
        bool expected;
    };
    // Not a plain test for child elements: text followed by a comment counts, while text alone or
    // a comment alone doesn't.
    const Case cases[] = {
        {"<r>text</r>", false}, {"<r>text<!--c--></r>", true}, {"<r><a/></r>", true},
        {"<r/>", false},        {"<r><!--only--></r>", false},
    };
    for (const Case& c : cases) {
        XmlHelper doc;
        EXPECT_EQ(doc.hasChildElement(doc.load(c.xml)), c.expected) << c.xml;
    }
    XmlHelper doc;
    EXPECT_FALSE(doc.hasChildElement(VNLXMLNode()));
}

TEST(XmlDocument, ReadElementFirstLevelOnlyWithoutRecursion)
{
    XmlHelper doc;
    const VNLXMLNode root = doc.load("<r><a>1</a><b><c>2</c><d><e>3</e></d></b><f>4</f><a>5</a></r>");
    // The second a overwrites the first even in the list item, although that type can hold a name
    // twice. Without recursion b is left out, having only elements inside; with it c and e are
    // found, while b and d add nothing themselves.
    KVXListCustomItem flat;
    doc.readElement(root, false, flat);
    EXPECT_EQ(dump(flat), "a=5;f=4;");
    KVXDictCustomItem deep;
    doc.readElement(root, true, deep);
    EXPECT_EQ(dump(deep), "a=5;c=2;e=3;f=4;");
    KVXDictCustomItem leaf;
    doc.readElement(doc.findChildElement(root, "f"), false, leaf);
    EXPECT_EQ(dump(leaf), "f=4;");
    doc.readElement(VNLXMLNode(), true, leaf);
    EXPECT_EQ(dump(leaf), "f=4;");
}

TEST(XmlDocument, ReadNodeAttrAppendsInOrder)
{
    XmlHelper doc;
    KVXListCustomItem item;
    // The name x is taken already. The attribute is appended as a second x, which makes three
    // entries, and asString() returns the first.
    item.append("x", "old");
    doc.readNodeAttr(doc.load("<r x=\"1\" y=\"2\"/>"), item);
    EXPECT_EQ(item.count(), 3);
    EXPECT_EQ(item.asString("x"), "old");
    EXPECT_EQ(item.asString("y"), "2");
}

TEST(XmlDocument, ElementsByTagNameOuterFirstNeverTheNodeItself)
{
    XmlHelper doc;
    const VNLXMLNode root = doc.load(
        "<m id=\"root\"><m id=\"outer\"><x><m id=\"inner\"/></x></m><M id=\"case\"/><m id=\"last\"/></m>");
    // Inner matches follow their outer one in document order, and the capital M doesn't match.
    QList<VNLXMLNode> found;
    KVXXMLDocument::elementsByTagName(root, "m", found);
    QStringList ids;
    for (const VNLXMLNode& n : found)
        ids << n.attribute("id");
    EXPECT_EQ(ids, QStringList({"outer", "inner", "last"}));
}

TEST(XmlDocument, FindAndGetOrCreate)
{
    XmlHelper doc;
    VNLXMLNode root = doc.load("<r><a>1</a><a>2</a><b><deep/></b></r>");
    EXPECT_EQ(KVXXMLDocument::findChildElement(root, "a").value(), "1");
    EXPECT_TRUE(KVXXMLDocument::findChildElement(root, "A").isNull());
    EXPECT_TRUE(KVXXMLDocument::findChildElement(root, "deep").isNull());
    EXPECT_EQ(doc.getOrCreateElement(root, "a").value(), "1");
    VNLXMLNode created = doc.getOrCreateElement(root, "c");
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(root.childCount(), 4);
    EXPECT_EQ(root.child(3).tagName(), "c");
    // Counted again to show that reading child(3) added nothing.
    EXPECT_EQ(root.childCount(), 4);
}

TEST(XmlDocument, MalformedTextGivesEmptyDocument)
{
    VNLXMLDocument doc;
    EXPECT_FALSE(doc.loadFromText("<r><a></r>"));
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_FALSE(doc.errorString().isEmpty());
    EXPECT_TRUE(doc.documentElement().isNull());
    EXPECT_FALSE(doc.loadFromFile("/nonexistent/file.xml"));
}

} // namespace
