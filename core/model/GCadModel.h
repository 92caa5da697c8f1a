#pragma once

#include "HarlLibExport.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadModel.h"

#include <QMutex>

#include <functional>
#include <memory>
#include <vector>

class GBoxTree2d;
class GCadLayers;
class GCadSelSet;
class ICadModelViewData;

class HARLLIB_EXPORT GCadModel : public ICadModel, public ICadEdoCreator
{
public:
    GCadModel();
    // Tells the listeners still registered (ModelDestroyed), so none keeps a pointer to
    // it; then frees the entities, the layer table, the selection set and the box index.
    ~GCadModel() override;

    GCadModel(const GCadModel&) = delete;
    GCadModel& operator=(const GCadModel&) = delete;

    void assign(const IObjectIntf* other) override;
    IObjectIntf* clone() const override;

    QString& getLayoutName() override { return m_layoutName; }
    QString& getFileName() override { return m_fileName; }
    int getEdoCount() const override { return static_cast<int>(m_edos.size()); }
    void addEdo(ICadEdo* edo) override;
    bool containsEdo(ICadEdo* edo) const override;
    ICadLayers* getLayers() override;
    HarlDiffer::Box2d getExtents() override;
    ICadEdoIterator* createIterator() override;
    void addListener(ICadModelListener* listener) override;
    void removeListener(ICadModelListener* listener) override;
    void notifyListeners(int code) override;
    ICadEdoCreator* getCreator() override { return this; }
    ICadSelSet* getSelSet() override;
    void queryEdos(const HarlDiffer::Box2d& box) override;
    void setOffsetScale(HarlDiffer::Point2d offset, double scale) override;
    HarlDiffer::Point2d getOffset() const override { return m_offset; }
    double getScale() const override { return m_scale; }
    bool getLineWeightDisplay() const override { return m_lineWeightDisplay; }
    void setLineWeightDisplay(bool display) override { m_lineWeightDisplay = display; }
    QStringList getPaperLayouts() const override { return m_paperLayouts; }
    void setPaperLayouts(const QStringList& names) override { m_paperLayouts = names; }

    ICadEdo* createEdo(int type) override;
    // For entities made outside createEdo (a loader builds them on worker threads): takeIds hands out the
    // next `count` ids createEdo would have given, the first returned; the maker gives each entity its id
    // and this model; addNewEdos then adds them in the given order under one lock (an empty model takes the
    // list over as it is).
    int takeIds(int count);
    void addNewEdos(std::vector<ICadEdo*> edos);

    // What the views of this drawing share (GModelSceneData): made by `make` the first time it is asked
    // for, on any thread, and kept until the model goes.
    std::shared_ptr<ICadModelViewData>
    viewData(const std::function<std::shared_ptr<ICadModelViewData>()>& make);

private:
    void freeEdos();

    QString m_layoutName;
    QString m_fileName;
    std::vector<ICadEdo*> m_edos;
    GCadLayers* m_layers;
    bool m_extentsValid = false;
    HarlDiffer::Box2d m_extents;
    std::vector<ICadModelListener*> m_listeners;
    int m_nextId = 0;
    GCadSelSet* m_selSet;
    // Built by the first queryEdos; dropped by addEdo and built anew on the next query.
    GBoxTree2d* m_boxTree = nullptr;
    QMutex m_lock;
    std::shared_ptr<ICadModelViewData> m_viewData;
    HarlDiffer::Point2d m_offset;
    double m_scale = 1.0;
    bool m_lineWeightDisplay = false;
    QStringList m_paperLayouts;
};
