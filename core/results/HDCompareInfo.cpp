/*
 * Reads and changes one comparison entry directly in the log's DOM, so a change made through one
 * handle shows in its copies; nothing here writes to disk. Id, name and remark are attributes,
 * while the date, the options and the selected area are child elements held as text. A handle
 * without an element ignores changes and gives empty, default or current values. getOptions and
 * setOptions mirror each other and must agree on the tags and on how the area is stored.
 */
#include "results/HDCompareInfo.h"

#include "results/HDCompareRecord.h"
#include "results/HDXmlUtil.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace {
// Qt's text date form, with English names whatever the user's locale.
const char* const kDateTimeFormat = "ddd MMM d hh:mm:ss yyyy";

QString pointText(double x, double y)
{
    // The semicolon is the separator that parsePoint splits on.
    return HDXmlUtil::doubleText(x) + ";" + HDXmlUtil::doubleText(y);
}

bool parsePoint(const QDomElement& e, double& x, double& y)
{
    if (e.isNull())
        return false;
    const QStringList parts = e.text().split(';');
    // Exactly two parts are needed: 1;2 passes, while 1 and 1;2;3 are refused. A bad number is
    // noticed only after x and y have been assigned, so callers must not use them when this
    // returns false.
    if (parts.size() != 2)
        return false;
    bool okX = false;
    bool okY = false;
    x = parts[0].trimmed().toDouble(&okX);
    y = parts[1].trimmed().toDouble(&okY);
    return okX && okY;
}
} // namespace

HDCompareInfo::HDCompareInfo() = default;

HDCompareInfo::HDCompareInfo(const QDomDocument& doc, const QDomElement& compare, const QDomElement& info,
                             const HDCompareRecord* record)
    : m_compare(compare), m_element(info), m_doc(doc)
{
    // The copied record refers to the same DOM element as the original, so it stays usable after
    // the caller's record object is gone.
    if (record)
        m_record = QSharedPointer<HDCompareRecord>::create(*record);
}

HDCompareInfo::HDCompareInfo(const HDCompareInfo& other) = default;

HDCompareInfo& HDCompareInfo::operator=(const HDCompareInfo& other) = default;

HDCompareInfo::~HDCompareInfo() = default;

QString HDCompareInfo::getId() const
{
    return m_element.isNull() ? QString() : m_element.attribute("id");
}

QString HDCompareInfo::getName() const
{
    return m_element.isNull() ? QString() : m_element.attribute("name");
}

void HDCompareInfo::setName(const QString& name)
{
    if (!m_element.isNull())
        m_element.setAttribute("name", name);
}

QString HDCompareInfo::getRemark() const
{
    return m_element.isNull() ? QString() : m_element.attribute("remark");
}

void HDCompareInfo::setRemark(const QString& remark)
{
    if (!m_element.isNull())
        m_element.setAttribute("remark", remark);
}

// A date that is present but unreadable in both forms comes back invalid;
// HDCompareRecord::latestCompareInfo relies on this to rank it as the oldest.
QDateTime HDCompareInfo::getDateTime() const
{
    const QDomElement e = m_element.firstChildElement("datetime");
    if (e.isNull())
        return QDateTime::currentDateTime();
    const QString text = e.text().trimmed();
    QDateTime dt = QDateTime::fromString(text, Qt::TextDate);
    // updateDateTime writes English names, so the second attempt must use the C locale too.
    if (!dt.isValid())
        dt = QLocale::c().toDateTime(text, kDateTimeFormat);
    return dt;
}

void HDCompareInfo::updateDateTime()
{
    if (m_element.isNull())
        return;
    HDXmlUtil::setElementText("datetime", m_element, m_doc,
                              QLocale::c().toString(QDateTime::currentDateTime(), kDateTimeFormat));
}

GDWGCompareOptions HDCompareInfo::getOptions() const
{
    // Apart from the offset, an option is set only when its element exists, so the defaults stay
    // for those the log lacks. Without an options element the function returns before it looks at
    // selectrect.
    GDWGCompareOptions opts;
    const QDomElement options = m_element.firstChildElement("options");
    if (options.isNull())
        return opts;

    auto text = [&options](const char* tag, QString& out) {
        // When the element is missing, out stays unchanged and may still hold the previous
        // option's text, so it is used only after a true result.
        const QDomElement e = options.firstChildElement(tag);
        if (e.isNull())
            return false;
        out = e.text();
        return true;
    };
    QString t;
    if (text("disttolerance", t))
        opts.setDistTolerance(HDXmlUtil::textDouble(t));
    if (text("color", t))
        opts.setCompareColor(HDXmlUtil::textInt(t) == 1);
    if (text("linetype", t))
        opts.setCompareLineType(HDXmlUtil::textInt(t) == 1);
    if (text("layer", t))
        opts.setCompareLayer(HDXmlUtil::textInt(t) == 1);
    // The offset is always taken: a missing coordinate is 0.
    const double xoff = text("xoff", t) ? HDXmlUtil::textDouble(t) : 0.0;
    const double yoff = text("yoff", t) ? HDXmlUtil::textDouble(t) : 0.0;
    opts.setOffset(HarlDiffer::Point2d(xoff, yoff));
    if (text("scale", t))
        opts.setScale(HDXmlUtil::textDouble(t));
    if (text("rotate", t))
        opts.setRotate(HDXmlUtil::textDouble(t));
    if (text("gridsize", t))
        opts.setGridSize(HDXmlUtil::textInt(t));
    if (text("gridthreshold", t))
        opts.setGridThreshold(HDXmlUtil::textInt(t));
    if (text("pixelthreshold", t))
        opts.setPixelThreshold(HDXmlUtil::textInt(t));
    if (text("rendersize", t))
        opts.setRenderSize(HDXmlUtil::textInt(t));
    if (text("pageno1", t))
        opts.setPageNo1(HDXmlUtil::textInt(t));
    if (text("pageno2", t))
        opts.setPageNo2(HDXmlUtil::textInt(t));

    const QDomElement select = m_element.firstChildElement("selectrect");
    if (!select.isNull()) {
        // The rectangle is (left, top, width, height); a replayed area keeps the fractions it was drawn with.
        HarlDiffer::Box2d rect;
        rect.minx = rect.miny = rect.maxx = rect.maxy = 0.0;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Corners 0.25;0.5 and 0.75;0.75 become left 0.25, top 0.5, width 0.5 and height 0.25. A
        // missing, malformed or reversed pair leaves the all-zero rectangle, which is still set in
        // the options.
        if (parsePoint(select.firstChildElement("minpt"), x1, y1) &&
            parsePoint(select.firstChildElement("maxpt"), x2, y2) && x1 <= x2 && y1 <= y2) {
            rect.minx = x1;
            rect.miny = y1;
            rect.maxx = x2 - x1;
            rect.maxy = y2 - y1;
        }
        opts.setSelectRect(rect);
    }
    return opts;
}

void HDCompareInfo::setOptions(const GDWGCompareOptions& opts)
{
    if (m_element.isNull())
        return;
    QDomElement options = HDXmlUtil::getOrCreateChild(m_element, "options", m_doc);
    auto put = [&](const char* tag, const QString& value) {
        HDXmlUtil::setElementText(tag, options, m_doc, value);
    };
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    put("disttolerance", HDXmlUtil::doubleText(opts.getDistTolerance()));
    put("color", flag(opts.getCompareColor()));
    put("linetype", flag(opts.getCompareLineType()));
    put("layer", flag(opts.getCompareLayer()));
    put("xoff", HDXmlUtil::doubleText(opts.getOffset().x));
    put("yoff", HDXmlUtil::doubleText(opts.getOffset().y));
    put("scale", HDXmlUtil::doubleText(opts.getScale()));
    put("rotate", HDXmlUtil::doubleText(opts.getRotate()));
    put("gridsize", QString::number(opts.getGridSize()));
    put("gridthreshold", QString::number(opts.getGridThreshold()));
    put("pixelthreshold", QString::number(opts.getPixelThreshold()));
    put("rendersize", QString::number(opts.getRenderSize()));
    put("pageno1", QString::number(opts.getPageNo1()));
    put("pageno2", QString::number(opts.getPageNo2()));

    // The options' rectangle is (x, y, width, height); the file holds its two corners.
    const HarlDiffer::Box2d r = opts.getSelectRect();
    QDomElement select = HDXmlUtil::getOrCreateChild(m_element, "selectrect", m_doc);
    HDXmlUtil::setElementText("minpt", select, m_doc, pointText(r.minx, r.miny));
    // Since maxx and maxy hold width and height, the sums give the far corner: 0.25 + 0.5 = 0.75
    // across and 0.5 + 0.25 = 0.75 down. This undoes the subtraction in getOptions.
    HDXmlUtil::setElementText("maxpt", select, m_doc, pointText(r.minx + r.maxx, r.miny + r.maxy));
}

void HDCompareInfo::remove()
{
    if (m_element.isNull() || m_compare.isNull())
        return;
    // The parent test makes a second call do nothing. The handle keeps the detached element, so
    // isNull does not turn true by removal.
    if (m_element.parentNode() == m_compare)
        m_compare.removeChild(m_element);
}
