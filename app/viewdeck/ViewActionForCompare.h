#pragma once

#include "ViewDeckExport.h"
#include "actions/HDBaseAction.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>

class DrawingReadPage;
class ViewerModuleGroupFrame;

// The way from the viewer into a comparison: the current document with its partner from the compare log,
// or with a second file the user opens in a small dialog. The pair goes out through sigCompare, which
// the application object's slotRunCompare receives. A drawing tab still being read shows that the
// compare waits, and the compare runs once the drawing is there (the last one asked for; none when the
// tab closes or the file cannot be read, which the frame reports).
class VIEWDECK_EXPORT ViewActionForCompare : public HDBaseAction
{
    Q_OBJECT

public:
    ViewActionForCompare(const QString& caption, const QString& iconFile, VNLActionContainer* container,
                         QWidget* parent);

    bool doAction() override;
    // Enabled while the frame has a current tab.
    bool QueryEnable() override;
    bool QueryVisible() override;

    // Whether sigCompare reaches the application object.
    bool isConnectedToApplication() const { return m_connected; }
    // The drawing whose read a compare waits for, or empty.
    QString waitingFor() const { return m_waitingFile; }

    // Runs the dialog for a document without a logged partner; the default shows CompareSimpleDialog
    // modally. Answers the chosen file, or an empty text when the user closed the dialog.
    using PartnerPicker = std::function<QString(const QString& file, bool isDwg, QWidget* parent)>;
    static void setPartnerPicker(PartnerPicker picker);

signals:
    void sigCompare(QString file1, QString file2);

private:
    bool compareFile(const QString& file, bool isDwg);
    void waitForRead(DrawingReadPage* page);
    void onFileRead(const QString& file, bool ok);
    void stopWaiting();

    ViewerModuleGroupFrame* m_frame = nullptr;
    bool m_connected = false;
    QPointer<DrawingReadPage> m_waitingPage;
    QString m_waitingFile;
    QMetaObject::Connection m_readConnection;
    QMetaObject::Connection m_pageGoneConnection;
};
