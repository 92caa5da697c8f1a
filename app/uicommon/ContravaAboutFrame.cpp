#include "ContravaAboutFrame.h"

#include "ContravaCopyrightFrame.h"
#include "KVXAppInfo.h"
#include "KVXFont.h"
#include "KVXPushButton.h"
#include "KVXStyleHelper.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

namespace {

KVXFont pixelFont(int size, bool bold = false)
{
    // Pixel sizes keep the text in step with the pixel coordinates used for the layout; point
    // sizes would change with the screen's DPI.
    KVXFont font;
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

QLabel* label(const QString& text, const KVXFont& font, const QString& style, QWidget* parent)
{
    // The parent owns the label. It has no useful position yet and would appear with the parent in
    // the top left corner, so a caller either places it or hides it.
    auto* made = new QLabel(text, parent);
    made->setFont(font);
    made->setStyleSheet(style);
    return made;
}

// At (x, y) with the given width (or its own), and its own height for that width.
void place(QWidget* widget, int x, int y, int width = -1)
{
    // The width is fixed before adjustSize so that a word-wrapped label works out its height for
    // that width. With the default of -1 the widget takes its natural width.
    if (width > 0)
        widget->setFixedWidth(width);
    widget->adjustSize();
    widget->move(x, y);
}

} // namespace

ContravaAboutFrame::ContravaAboutFrame(QWidget* parent) : QWidget(parent)
{
    initFrame();
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

QString ContravaAboutFrame::productVersion()
{
    const KVXAppInfo* info = KVXAppInfo::getInstance();
    return tr("Metrivo ") + info->appInfoData(AppName) + QLatin1Char(' ') + info->appInfoData(FileVersion);
}

QString ContravaAboutFrame::authorizedArea()
{
    return tr("注册地区 : ");
}

QString ContravaAboutFrame::homePage()
{
    // The leading tag makes QLabel's automatic format detection treat the string as rich text,
    // which turns the anchor into a link.
    return QStringLiteral("<style>a{color:#0066cc;}</style>") + tr("官方网站: ") +
           QStringLiteral("<a href=\"https://www.contrava.invalid\">www.contrava.invalid</a>");
}

QString ContravaAboutFrame::hotLine()
{
    return QString();
}

void ContravaAboutFrame::initPhoneNumber() {}

void ContravaAboutFrame::initFrame()
{
    setFixedSize(1500, 1500);
    const QString dark = QStringLiteral("color: #333333");
    const QString grey = QStringLiteral("color: #666666");

    auto* title = label(tr("关于"), pixelFont(24, true), QStringLiteral("color:rgb(27,27,27)"), this);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(title, 52, 1);

    // A missing picture leaves an empty, zero-sized label.
    const QPixmap picture(KVXAppInfo::getInstance()->appInfoData(ProductImagesPath) +
                          QStringLiteral("about.png"));
    auto* pictureLabel = new QLabel(this);
    pictureLabel->setObjectName(QStringLiteral("pictureLabel"));
    pictureLabel->setPixmap(picture);
    pictureLabel->setGeometry(52, 83, picture.width(), picture.height());

    place(label(productVersion(), pixelFont(18), dark, this), 164, 96, 300);

    auto* region = label(authorizedArea(), pixelFont(14), grey, this);
    region->setObjectName(QStringLiteral("regionLabel"));
    region->setWordWrap(true);
    region->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    place(region, 164, 140, 250);
    const int regionHeight = region->height() - 1;

    auto* copyright = label(tr("Copyright © 2026 Harlo. All rights reserved."), KVXFont(), grey, this);
    copyright->setObjectName(QStringLiteral("copyrightLabel"));
    copyright->setWordWrap(true);
    place(copyright, 164, 141 + regionHeight, 290);

    // Each y is the button's position before the region's height is added. Rows are 50 apart and
    // buttons 35 high, which leaves 15 between them: with a regionHeight of 19 the first spans 211
    // to 246 and the second starts at 261.
    const struct
    {
        QString text;
        const char* name;
        void (ContravaAboutFrame::*slot)();
        int y;
    } buttons[] = {
        {tr("法律声明"), "legalNoticeButton", &ContravaAboutFrame::onLegalNoticeSlot, 192},
        {tr("其他版权声明"), "otherLicenseButton", &ContravaAboutFrame::onOtherLicenseInfoSlot, 242},
        {tr("最终用户许可协议"), "userLicenseButton", &ContravaAboutFrame::onUserLicenseAgreementSlot, 292},
    };
    for (const auto& b : buttons) {
        auto* button = new KVXPushButton(this);
        button->setObjectName(QLatin1String(b.name));
        button->setText(b.text);
        button->setGeometry(53, b.y + regionHeight, 230, 35);
        // The connection keeps its own copy of the slot pointer, so the local table may go out of
        // scope.
        connect(button, &QPushButton::clicked, this, b.slot);
    }

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // The divider and the column to its right do not depend on regionHeight.
    line->setGeometry(450, 143, 20, 706);

    auto* web = label(homePage(), pixelFont(14), dark, this);
    // Without this a click on the link would only emit linkActivated, which nothing here handles.
    web->setOpenExternalLinks(true);
    place(web, 487, 132, 300);
    place(label(tr("服务热线: "), pixelFont(14), dark, this), 487, 164, 100);
    // The service number has no place of its own yet.
    label(hotLine(), pixelFont(14), dark, this)->hide();
    initPhoneNumber();
}

void ContravaAboutFrame::showDocument(const QString& title, const QString& resource)
{
    // The dialog can live on the stack because exec returns only after it is closed. Title and
    // text are set before exec, as nothing after it runs while the dialog is visible.
    ContravaCopyrightFrame dialog(this);
    dialog.setFixedSize(506, 414);
    dialog.setTitle(title);
    dialog.initCopyRight(resource);
    dialog.exec();
}

void ContravaAboutFrame::onLegalNoticeSlot()
{
    showDocument(tr("法律声明"), legalNoticeResource());
}

void ContravaAboutFrame::onOtherLicenseInfoSlot()
{
    showDocument(tr("其他版权声明"), otherLicenseResource());
}

void ContravaAboutFrame::onUserLicenseAgreementSlot()
{
    showDocument(tr("最终用户许可协议"), userLicenseResource());
}
