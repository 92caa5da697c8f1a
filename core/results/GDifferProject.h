/*
 * Holds one comparison together: two models, the tree of differences, a scene service for each
 * model and a few settings. The table writers reach the models and the items through it, and the
 * setters only store their value.
 */
#pragma once

#include "HarlLibExport.h"
#include "results/IDifferProject.h"

// The models are the caller's; the difference items and the two scene services are the project's.
class HARLLIB_EXPORT GDifferProject : public IDifferProject
{
public:
    GDifferProject(ICadModel* model1, ICadModel* model2);
    ~GDifferProject() override;
    // A copy would delete the same items and scene services a second time.
    GDifferProject(const GDifferProject&) = delete;
    GDifferProject& operator=(const GDifferProject&) = delete;

    void assign(const IObjectIntf* other) override;
    IObjectIntf* clone() const override;

    ICadModel* getModel1() override { return m_model1; }
    ICadModel* getModel2() override { return m_model2; }
    GSceneService* getSceneService1() override { return m_scene1; }
    GSceneService* getSceneService2() override { return m_scene2; }
    int getIntValue() const override { return m_intValue; }
    void setIntValue(int value) override { m_intValue = value; }
    GDifferItems* getDifferItems() override { return m_items; }
    HarlDiffer::Point2d getOffset() const override { return m_offset; }
    // Changes the project's own offset only: the item collection keeps the 0, 0 and scale 1 it was
    // constructed with.
    void setOffset(double x, double y) override { m_offset = HarlDiffer::Point2d(x, y); }
    double getScale() const override { return m_scale; }
    void setScale(double scale) override { m_scale = scale; }
    bool getFlag() const override { return m_flag; }
    void setFlag(bool flag) override { m_flag = flag; }
    // Callers change the text through this reference, so there is no setter.
    QString& getProjectText() override { return m_projectText; }
    int save(const QString& path) override;

private:
    HarlDiffer::Point2d m_offset;
    double m_scale = 1.0;
    bool m_flag = false;
    QString m_projectText;
    // May be null when the entity table is written: that drawing's part then holds only its end
    // mark, -1.
    ICadModel* m_model1;
    ICadModel* m_model2;
    GDifferItems* m_items;
    int m_intValue = 0;
    GSceneService* m_scene1;
    GSceneService* m_scene2;
};
