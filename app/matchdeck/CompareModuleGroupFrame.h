#pragma once

#include "VNLModuleGroupFrame.h"

#include <QPointer>

class HDCompareInfo;
class HDCompareLogWidget;
class HDCompareRecord;
class QMdiSubWindow;
class QSplitter;
class QToolBar;
class QVBoxLayout;
struct CompareFrameRoute;
struct MatchDeckRun;

// The "COMPARE" item of a compare window's workspace frame. It takes the one compare request emitted
// after it was made (ContravaApp::sigCompare, reached by signature), makes the compare frame that serves
// the pair under itself through HarlLib, and opens the two files in it. Its plain tool bar keeps the
// frame's everyday commands on screen while the ribbon is minimised; while it is active it docks the
// compare-log panel and replays the runs picked there: a run of its frame's kind in its frame, any other
// in a window of the run's kind (through the host). Its document window is named after the pair shown.
class CompareModuleGroupFrame : public VNLModuleGroupFrame
{
    Q_OBJECT

public:
    CompareModuleGroupFrame();
    ~CompareModuleGroupFrame() override;

    // The compare frame, once a request made one.
    IVNLFrame* compareFrame() const { return m_frame; }
    QToolBar* plainToolBar() const { return m_toolBar; }
    bool hasCompareRequestConnection() const { return m_requestConnected; }
    // Whether its frame is of the route's kind and was last given this pair.
    bool shows(const CompareFrameRoute* route, const QString& file1, const QString& file2) const;
    // Shows a logged run, making the run's frame when there is none yet.
    void replayRun(const MatchDeckRun& run);
    // Makes its document window the active one of its main window, and that window the front one.
    void bringForward();

    // Called by the host when this container becomes the active one.
    void dockLogWidget(HDCompareLogWidget* widget);

    bool canClose() override;
    void execute(const QString& command, bool& handled, int a, int b) override;
    void refreshActions() override;

public slots:
    void onCompareRequest(const QString& file1, const QString& file2);
    void onLogRecordChanged(HDCompareRecord& record, HDCompareInfo& info);

protected:
    void initialize() override;
    void doActivate() override;
    void doDeactivate() override;
    bool getFreeOnChange() override { return false; }

private:
    bool connectCompareRequests();
    void disconnectCompareRequests();
    void openPair(const QString& file1, const QString& file2);
    void makeFrame(const CompareFrameRoute* route);
    void showMessage(const QString& text);
    bool canTakeRun() const;
    void nameDocument(const QString& file1, const QString& file2);
    QMdiSubWindow* documentWindow() const;

    QToolBar* m_toolBar = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_logHolder = nullptr;
    QVBoxLayout* m_logLayout = nullptr;
    QWidget* m_frameHolder = nullptr;
    QVBoxLayout* m_frameLayout = nullptr;
    IVNLFrame* m_frame = nullptr;
    QPointer<QWidget> m_frameWidget;
    const CompareFrameRoute* m_route = nullptr;
    QString m_file1;
    QString m_file2;
    bool m_requestConnected = false;
    bool m_pairQueued = false;
};
