#pragma once

#include "WQCADImporter.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// Deep copies of the records an enumeration reports, for the tests to look at afterwards.
struct Pt
{
    double x = 0.0, y = 0.0, bulge = 0.0;
    bool hasBulge = false;
};

struct Rec
{
    int kind = 0;
    int count = 0;
    int lineType = 0;
    uint32_t color = 0;
    float lineWidth = 0.0f;
    float rotation = 0.0f;
    QString layer, text, font;
    std::string sourceType;
    std::vector<Pt> points; // point0..point3 as present
    std::vector<Pt> vertices;
    std::vector<double> widths; // start and end width per vertex, when the record has them
    std::vector<double> dashes; // the line type's dash elements in world units
    std::vector<std::vector<Pt>> loops;
    std::vector<std::pair<Pt, Pt>> pattern;
    std::vector<std::vector<Pt>> clips; // the clip chain
    std::vector<bool> clipsInverted;    // per boundary of the chain
    double radius = 0.0, sweep = 0.0;
    bool closed = false;
    int filled = 0;
    int hAlign = 0, vAlign = 0;
    int textFlags = 0;
    float widthFactor = 1.0f;
    std::vector<WQDXFTextRun> runs;
    uint64_t handle = 0;
    int depth = 0, entityIndex = 0;
};

class RecordCollector
{
public:
    std::vector<Rec> records;
    static int32_t callback(WQDXFRecord* record, void* self);
    std::vector<Rec> ofKind(int kind) const;
};

// Opens a drawing through the public calls and keeps its layouts and records.
class Drawing
{
public:
    explicit Drawing(const QString& path);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    bool ok() const { return handle_ > 0; }
    int32_t handle() const { return handle_; }
    QString error() const { return error_; }
    // Layout names in tab order, with their orders.
    std::vector<std::pair<QString, int>> layouts() const;
    // Records of a layout; rc receives WQDXFEnum's result.
    std::vector<Rec> records(const QString& layout = QStringLiteral("Model"), int32_t* rc = nullptr,
                             int flags = 0, const std::vector<int32_t>& filter = {}) const;

private:
    int32_t handle_ = 0;
    QString error_;
};

// Writes text to a file in a fresh temporary folder and returns its path (the folder lives for the test run).
QString writeTempFile(const QString& name, const QByteArray& content);
