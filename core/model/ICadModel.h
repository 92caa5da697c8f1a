#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/IObjectIntf.h"
#include "geometry/Point2d.h"

#include <QString>
#include <QStringList>

class ICadEdo;
class ICadEdoCreator;
class ICadEdoIterator;
class ICadLayers;
class ICadModelListener;
class ICadSelSet;

// One drawing of the comparison core: one layout of a DWG/DXF file or one PDF
// page. It owns its entities, its layer table and its selection set.
//
// Threads: a model is filled by one thread at a time (the import job) and read
// afterwards. getSelSet, queryEdos, addEdo and getExtents are serialised by the
// model's lock; the selection set itself is not locked and belongs to the
// thread that owns the model (the GUI thread): query and read it from there.
class HARLLIB_EXPORT ICadModel : public IObjectIntf
{
public:
    ~ICadModel() override;

    virtual QString& getLayoutName() = 0;
    virtual QString& getFileName() = 0;
    virtual int getEdoCount() const = 0;
    // Appends and takes ownership; extents and box index are brought up to date lazily.
    virtual void addEdo(ICadEdo* edo) = 0;
    virtual bool containsEdo(ICadEdo* edo) const = 0;
    virtual ICadLayers* getLayers() = 0;
    // Box of all entities; (0, 0, 0, 0) for an empty model.
    virtual HarlDiffer::Box2d getExtents() = 0;
    // A new iterator over the live entity list; the caller deletes it.
    virtual ICadEdoIterator* createIterator() = 0;
    virtual void addListener(ICadModelListener* listener) = 0;
    virtual void removeListener(ICadModelListener* listener) = 0;
    // Code 4 first normalises every entity; then every listener hears the code.
    virtual void notifyListeners(int code) = 0;
    virtual ICadEdoCreator* getCreator() = 0;
    virtual ICadSelSet* getSelSet() = 0;
    // Fills the selection set with the entities that cross the box; a box whose
    // minimum exceeds its maximum leaves the set unchanged.
    virtual void queryEdos(const HarlDiffer::Box2d& box) = 0;
    // Stored for the views; the model does not apply them.
    virtual void setOffsetScale(HarlDiffer::Point2d offset, double scale) = 0;
    virtual HarlDiffer::Point2d getOffset() const = 0;
    virtual double getScale() const = 0;
    // Whether the views draw the entities' line weights, as the drawing asks ($LWDISPLAY); else every line
    // is drawn thin. Stored for the views.
    virtual bool getLineWeightDisplay() const = 0;
    virtual void setLineWeightDisplay(bool display) = 0;
    // The names of the drawing's paper-space layouts, in tab order (empty for a PDF page or a drawing with
    // model space alone): what a comparison of the model space leaves out.
    virtual QStringList getPaperLayouts() const = 0;
    virtual void setPaperLayouts(const QStringList& names) = 0;
};
