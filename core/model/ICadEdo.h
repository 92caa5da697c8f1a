#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/IObjectIntf.h"
#include "geometry/Point2d.h"

#include <QList>
#include <QString>

class ICadModel;

// Type codes returned by ICadEdo::getType.
enum CadEdoType : int
{
    EdoLine = 0,
    EdoArc = 1,
    EdoCircle = 2,
    EdoText = 3,
    EdoHatch = 4,
    EdoPoint = 5,
    EdoPolygon = 6
};

// Comparison states written by the comparers.
enum CadEdoState : int
{
    EdoNotCompared = 0,
    EdoSame = 1,
    EdoAdded = 2,   // only in drawing 2
    EdoDeleted = 3, // only in drawing 1
    EdoChanged = 4
};

// Key point selection bits of getKeyPoints; callers ask for 15.
enum CadEdoKeyPoints : int
{
    KeyPointsDefining = 1,
    KeyPointsMiddle = 2,
    KeyPointsCenter = 4,
    KeyPointsAll = 15
};

// A drawing entity. Kind interfaces (ICadLineEdo, ...) derive from this as a
// virtual base; reach them with dynamic_cast after asking getType.
class HARLLIB_EXPORT ICadEdo : public IObjectIntf
{
public:
    // Entities do not support assign: it does nothing.
    void assign(const IObjectIntf* other) override = 0;
    // A copy of every field, lists deep; it belongs to the caller and to no model's list.
    ICadEdo* clone() const override = 0;
    ~ICadEdo() override;

    virtual int getId() const = 0;
    virtual void setId(int id) = 0;
    virtual int getLayer() const = 0;
    virtual void setLayer(int layer) = 0;
    virtual int getColor() const = 0;
    virtual void setColor(int color) = 0;
    virtual int getLineType() const = 0;
    virtual void setLineType(int lineType) = 0;
    // Safe to call from several threads at once (the comparers' workers read states side by side).
    virtual int getState() const = 0;
    virtual void setState(int state) = 0;
    virtual int getSpare1() const = 0;
    virtual void setSpare1(int value) = 0;
    virtual int getSpare2() const = 0;
    virtual void setSpare2(int value) = 0;
    virtual bool isChecked() const = 0;
    virtual void setChecked(bool checked) = 0;
    virtual QString getCheckUser() const = 0;
    virtual void setCheckUser(const QString& user) = 0;
    virtual QString getCheckDate() const = 0;
    virtual void setCheckDate(const QString& date) = 0;
    virtual QString getRemark() const = 0;
    virtual void setRemark(const QString& remark) = 0;
    virtual ICadModel* getModel() const = 0;
    virtual void setModel(ICadModel* model) = 0;
    virtual bool isHighlighted() const = 0;
    virtual void setHighlighted(bool highlighted) = 0;
    virtual int getGroup() const = 0;
    virtual void setGroup(int group) = 0;
    virtual int getType() const = 0;
    virtual HarlDiffer::Box2d getBox() const = 0;
    virtual void normalize() = 0;
    // Appends the key points chosen by flags (CadEdoKeyPoints bits); reserved is 0.
    virtual void getKeyPoints(QList<HarlDiffer::Point2d>& points, int reserved, int flags) const = 0;
};
