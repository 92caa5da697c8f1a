#pragma once

#include "HarlLibExport.h"
#include "model/ICadEdo.h"

#include <atomic>
#include <cstddef>

// The common record of every entity kind. getType, getBox, getKeyPoints and
// clone are left to the kinds; normalize does nothing unless a kind has a normal form.
class HARLLIB_EXPORT GCadEdo : public virtual ICadEdo
{
public:
    GCadEdo();
    ~GCadEdo() override;

    // Entities come from GEdoAllocator (a drawing makes and frees millions of them); under
    // AddressSanitizer from the general heap, so that it still catches a use after free.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    void assign(const IObjectIntf* other) override;
    void normalize() override;

    int getId() const override { return m_id; }
    void setId(int id) override { m_id = id; }
    int getLayer() const override { return m_layer; }
    void setLayer(int layer) override { m_layer = layer; }
    int getColor() const override { return m_color; }
    void setColor(int color) override { m_color = color; }
    int getLineType() const override { return m_lineType; }
    void setLineType(int lineType) override { m_lineType = lineType; }
    int getState() const override { return m_state.load(std::memory_order_relaxed); }
    void setState(int state) override { m_state.store(state, std::memory_order_relaxed); }
    int getSpare1() const override { return m_spare1; }
    void setSpare1(int value) override { m_spare1 = value; }
    int getSpare2() const override { return m_spare2; }
    void setSpare2(int value) override { m_spare2 = value; }
    bool isChecked() const override { return m_checked; }
    void setChecked(bool checked) override { m_checked = checked; }
    QString getCheckUser() const override { return m_checkUser; }
    void setCheckUser(const QString& user) override { m_checkUser = user; }
    QString getCheckDate() const override { return m_checkDate; }
    void setCheckDate(const QString& date) override { m_checkDate = date; }
    QString getRemark() const override { return m_remark; }
    void setRemark(const QString& remark) override { m_remark = remark; }
    ICadModel* getModel() const override { return m_model; }
    void setModel(ICadModel* model) override { m_model = model; }
    bool isHighlighted() const override { return m_highlighted; }
    void setHighlighted(bool highlighted) override { m_highlighted = highlighted; }
    int getGroup() const override { return m_group; }
    void setGroup(int group) override { m_group = group; }

protected:
    // Copies the common record (used by the kinds' clone).
    GCadEdo(const GCadEdo& other);
    GCadEdo& operator=(const GCadEdo&) = delete;

private:
    int m_id = 0;
    int m_layer = -1;
    int m_color = -1;
    int m_lineType = 0;
    // Atomic because states are read on several threads at once (the comparers' workers
    // read them while they search); the workers only record verdicts, and each state is then
    // written by one thread.
    std::atomic<int> m_state{0};
    int m_spare1 = -1;
    int m_spare2 = -1;
    bool m_checked = false;
    QString m_checkUser;
    QString m_checkDate;
    QString m_remark;
    ICadModel* m_model = nullptr;
    bool m_highlighted = false;
    int m_group = 0;
};
