#pragma once

#include "HarlLibExport.h"
#include "viewers/TCADViewer.h"

class ICombineSceneService;

// The overlay of a CAD-database comparison: drawing 1's layout and drawing 2's model space in one device,
// drawing 2 in a second view that takes the first view's camera at every paint, so both pan and zoom
// together. Each drawing can be hidden. The colours are the entities' own, which the comparison set.
class HARLLIB_EXPORT TCADCombineViewWidget : public TCADViewer
{
    Q_OBJECT
public:
    // Bits of the visibility mask.
    enum VisibleModel : int
    {
        Model1Visible = 1,
        Model2Visible = 2
    };

    explicit TCADCombineViewWidget(QWidget* parent = nullptr);
    ~TCADCombineViewWidget() override;

    // Shows db1's layout1 with db2's model space over it (layout2 is not used). False, with the reason
    // logged, when the overlay cannot be made: the view is then empty.
    bool setModel(caddb::OdDbDatabasePtr db1, const QString& layout1, caddb::OdDbDatabasePtr db2,
                  const QString& layout2);
    void setModelVisible(int mask);
    int modelVisible() const { return m_mask; }
    // Draws nothing until the next setModel.
    void close() override;
    void setPanEnable(bool enable) override;
    void redraw() { update(); }

    // Whether drawing 2 has a view: only when its database has a saved view.
    bool hasSecondView() const { return m_view2.get() != nullptr; }
    caddb::OdGsView* firstView() const { return m_view1; }
    caddb::OdGsView* secondView() const { return m_view2.get(); }

    TCADViewer* viewer() { return this; }
    ICombineSceneService* sceneService() const { return nullptr; }
    void setModel1(caddb::OdDbDatabasePtr, const QString&) {}
    void setModel2(caddb::OdDbDatabasePtr, const QString&) {}
    void setDrawTempEnable(bool) {}
    void setSelectEnable(bool) {}

protected:
    void paintGL() override;

private:
    void buildOverlay(const caddb::OdDbDatabasePtr& db1, const QString& layout1,
                      const caddb::OdDbDatabasePtr& db2);
    void addSecondView(const caddb::OdGsLayoutHelperPtr& device, const caddb::OdDbDatabasePtr& db2);
    void followFirstView();

    caddb::OdGsView* m_view1 = nullptr;
    caddb::OdGsViewPtr m_view2;
    int m_mask = Model1Visible | Model2Visible;
};
