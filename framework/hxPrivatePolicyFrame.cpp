/*
 * Builds a fixed-size notice with a scrollable text, a consent box beside a link, and two buttons.
 * Each change of the box runs slotUpdateBtnState(), which enables or disables the accepting
 * button. The constructor sets up all widgets, but the text area can only be fitted in
 * showEvent(), once the layout has given it a width.
 */
#include "hxPrivatePolicyFrame.h"

#include "KVXAccountWeb.h"
#include "KVXFont.h"
#include "KVXFormHelper.h"
#include "KVXLabel.h"
#include "KVXPushButton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

hxPrivatePolicyFrame::hxPrivatePolicyFrame(QWidget* parent) : KVXDialogUIBase(parent)
{
    // Without a helper the window keeps whatever the base class has set up.
    if (KVXFormHelper* helper = getFormHelperPtr()) {
        helper->setTitle(QString());
        helper->setBigTitle(false);
        helper->setResize(false);
        helper->setCloseVisible(true);
        helper->setMaximumVisible(false);
        helper->setMinimumVisible(false);
    }
    // The dialog type is added to the flags already present, so those set by the base class stay.
    setWindowFlags(windowFlags() | Qt::Dialog);

    auto* title = new KVXLabel(this);
    title->setText(QStringLiteral("The Varnel Privacy was updated"));
    title->setStyleSheet(QStringLiteral("font-size:16px;font-family: Arial;color: #1596EE;"));
    auto* text = new KVXLabel(this);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size:14px;font-family: Arial"));
    text->setText(QStringLiteral("<p style='line-height: 150%'>Your privacy is important to Varnel so we've "
                                 "developed a Privacy Policy "
                                 "that covershow we collect, use, disclose, transfer, and store your "
                                 "personal information.Please take a "
                                 "moment to familiarize yourself with our privacy practices.</p>"));

    KVXFont font;
    font.setFamily(QStringLiteral("Arial"));
    font.setPixelSize(13);
    m_checkBox = new QCheckBox(QStringLiteral("I have read and understood this "), this);
    m_checkBox->setFont(font);
    m_checkBox->setChecked(false);
    // The slot uses m_startButton, which is still null at this point. Nothing may change the box's
    // state until that button has been created further down.
    connect(m_checkBox, &QCheckBox::stateChanged, this, &hxPrivatePolicyFrame::slotUpdateBtnState);
    // The link is a label of its own, set right behind the box without spacing. Both read as one
    // sentence, yet a click on the link does not tick the box.
    auto* link = new KVXLabel(this);
    link->setFont(font);
    // Without this the label would only emit linkActivated() and open nothing.
    link->setOpenExternalLinks(true);
    link->setText(KVXAccountWeb::privacyPolicyLink(QStringLiteral("Privacy Policy ")));

    auto* firstRow = new QHBoxLayout;
    firstRow->setContentsMargins(0, 0, 0, 0);
    firstRow->setSpacing(0);
    firstRow->addWidget(m_checkBox);
    firstRow->addWidget(link);
    firstRow->addStretch(1);

    auto* back = new KVXPushButton(this, 0);
    back->setFont(font);
    back->setText(QStringLiteral("Back"));
    // The buttons only set the dialog's result; recording the consent is left to the code that
    // opened it.
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    m_startButton = new KVXPushButton(this, 1);
    m_startButton->setFont(font);
    m_startButton->setText(QStringLiteral("Start"));
    connect(m_startButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* secondRow = new QHBoxLayout;
    secondRow->setContentsMargins(0, 0, 0, 0);
    secondRow->setSpacing(10);
    secondRow->addStretch(1);
    secondRow->addWidget(back);
    secondRow->addWidget(m_startButton);
    secondRow->addStretch(1);

    // Widgets created with this dialog as parent move to the centre widget when they join its
    // layout; those in the two rows follow when their row is added.
    auto* column = new QVBoxLayout(widCenterContent());
    column->setContentsMargins(30, 0, 30, 0);
    column->setSpacing(0);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    // The notice keeps its fixed size: the text wraps, and scrolls if a larger font needs more lines.
    auto* textArea = m_textArea = new QScrollArea(this);
    textArea->setFrameShape(QFrame::NoFrame);
    textArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the area fit the label to the viewport's width, which is what makes the text wrap
    // instead of running out to the right.
    textArea->setWidgetResizable(true);
    textArea->setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;}QScrollArea > QWidget > QWidget{background:transparent;}"));
    textArea->viewport()->setAutoFillBackground(false);
    text->setAutoFillBackground(false);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textArea->setWidget(text);
    column->addWidget(textArea, 1);
    // The spacings below the text give way before it has to scroll.
    const auto spacing = [column](int height) {
        // The Preferred policy lets the item shrink below its height, which the fixed item made by
        // addSpacing() would not do.
        column->addItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Preferred));
    };
    spacing(10);
    column->addLayout(firstRow);
    spacing(30);
    column->addLayout(secondRow);
    spacing(30);

    setFixedSize(480, 314);
    // No state change has been signalled yet, so the slot is called once by hand: the box starts
    // unticked and the button therefore disabled.
    slotUpdateBtnState();
}

void hxPrivatePolicyFrame::showEvent(QShowEvent* event)
{
    KVXDialogUIBase::showEvent(event);
    // Laid out now: the text's width is known.
    const int needed = m_textArea->widget()->heightForWidth(m_textArea->width());
    if (needed > m_textArea->height()) {
        // Up to two thirds of the spacings below the text may go to it; a larger font scrolls.
        constexpr int kGivenBySpacings = (10 + 30 + 30) * 2 / 3;
        // The constant is 46, since 70 * 2 / 3 is rounded down. For an area 100 high, a text that
        // needs 130 gets 130, while one that needs 200 gets 146 and scrolls.
        m_textArea->setMinimumHeight(qMin(needed, m_textArea->height() + kGivenBySpacings));
    }
}

void hxPrivatePolicyFrame::slotUpdateBtnState()
{
    m_startButton->setEnabled(m_checkBox->isChecked());
}
