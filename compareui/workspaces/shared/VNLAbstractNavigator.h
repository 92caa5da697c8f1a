#pragma once

#include "HarlLibExport.h"

#include "IVNLFrameNavigator.h"
#include "VNLFrameInfo.h"

#include <QList>
#include <QWidget>

class IVNLDesktop;
class IVNLNavigatorChangePlugin;

// The framework's string type in navigator signals.
using GString = QString;

// A frame's list of items beside its content: the user picks one, the navigator asks the owning frame
// (its change plug-in) to switch, and when the frame refuses it returns to the item that was current.
// An item's caption is its VNLFrameInfo::text2 (the name stands in when that is empty).
class HARLLIB_EXPORT VNLAbstractNavigator : public QWidget, public IVNLFrameNavigator
{
    Q_OBJECT
    Q_INTERFACES(IVNLFrameNavigator)

public:
    enum NaviPosition
    {
        Top = 1,
        Bottom = 2,
        Left = 3,
        Right = 4
    };
    // Posted to the navigator when the frame refused a choice: undoes it once the signal has returned.
    static constexpr int UndoChoiceEvent = 3501;
    static constexpr int DefaultNavigatorSize = 30;
    static constexpr int MinimumTabLength = 60;

    VNLAbstractNavigator(const QList<VNLFrameInfo>& items, IVNLNavigatorChangePlugin* plugin,
                         NaviPosition position);
    ~VNLAbstractNavigator() override;

    // IVNLFrameNavigator
    // Selects the first item whose name or caption equals name, ignoring case; false when none does.
    bool setCurrent(const QString& name, const QString& params) override;
    void loadState() override;
    void saveState() override;
    // The frame's visible item names; items already known keep their captions.
    void refresh(const QStringList& itemNames) override;
    void refresh(const QList<VNLFrameInfo>& items);

    virtual void setCurrentIndex(int index);
    virtual int navigatorSize() const;
    virtual void rebuild();

    int currentIndex() const { return m_currentIndex; }
    const QList<VNLFrameInfo>& items() const { return m_items; }
    NaviPosition position() const { return m_position; }
    bool isChanging() const { return m_changing; }
    static QString captionOf(const VNLFrameInfo& item);
    // The index of the first item whose name or caption equals name ignoring case; -1 for none.
    int indexOfItem(const QString& name) const;

    // Where the navigator keeps its settings. Without these, the desktop of the owning frame's UI
    // service and the frame's URL.
    void setSettingsStore(IVNLDesktop* desktop, const QString& section);

public slots:
    void doCurrentChanged(int index);
    void doCurrentChanged(GString curFrameName, GString params);

protected:
    void customEvent(QEvent* event) override;
    // Reports a choice to the plug-in; a refusal posts the undo event.
    void reportChoice(const QString& name, const QString& params);
    // Restores the shown choice to the current index (the undo of a refused choice).
    virtual void undoChoice();
    bool settingsStore(IVNLDesktop*& desktop, QString& section) const;
    int readSetting(const QString& key, int defaultValue) const;
    void writeSetting(const QString& key, int value);

    QList<VNLFrameInfo> m_items;
    IVNLNavigatorChangePlugin* m_plugin;
    NaviPosition m_position;
    int m_minTabLength = MinimumTabLength;
    int m_currentIndex = 0;
    int m_navigatorSize = DefaultNavigatorSize;
    bool m_changing = false;

private:
    IVNLDesktop* m_desktop = nullptr;
    QString m_section;
};
