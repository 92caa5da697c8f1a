#pragma once

#include <QByteArray>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace contrava::pdfforge {

enum class ObjectKind
{
    Path,
    Text,
    Image
};

// One path construction operator with its operands.
struct PathOp
{
    enum Code : char
    {
        Move = 'm',
        Line = 'l',
        Curve = 'c',
        Close = 'h'
    };
    Code code;
    float v[6];
};

// The fonts a text can use: a base-14 font by name, or the built-in CJK font.
struct ForgeFont
{
    std::string base14; // empty for the CJK font
    bool cjk = false;
};

// A path, text or image, kept until the document is saved.
struct ForgeObject
{
    ObjectKind kind = ObjectKind::Path;
    int32_t page = 0; // the page it was made for (paths, texts)
    int layer = -1;   // index into ForgeDocument::layers; -1: outside any layer
    bool inserted = false;
    float rgb[3] = {0, 0, 0}; // 0..1
    // Paths.
    std::vector<PathOp> ops;
    std::vector<float> dash;
    float lineWidth = 1.0f;
    int paint = 2; // PdfForgePaint
    // Texts and images.
    float matrix[6] = {1, 0, 0, 1, 0, 0};
    int font = -1; // index into ForgeDocument::fonts
    float fontSize = 12.0f;
    std::u16string text;
    // Images: the JPEG file as read, and its pixel size.
    QByteArray jpeg;
    int imageWidth = 0;
    int imageHeight = 0;
};

struct ForgePage
{
    float width = 0;
    float height = 0;
    std::string cadInfo;
    std::vector<int32_t> objects; // in the order they were inserted
};

// Everything one document holds until it is saved. Guarded by its own lock.
struct ForgeDocument
{
    std::mutex lock;
    std::vector<int32_t> handles; // every handle of the document (pages and objects), for the release
    std::vector<int32_t> pages;   // in page order
    std::unordered_map<int32_t, ForgePage> pageData;
    std::unordered_map<int32_t, ForgeObject> objects;
    std::vector<std::string> layers; // UTF-8 names
    std::unordered_map<std::string, int> layerIndex;
    std::vector<ForgeFont> fonts;
    std::vector<std::pair<std::string, std::string>> info; // key, UTF-8 value; in the order first set
    std::string failure; // why the document cannot be saved; empty while it can

    int layerOf(const std::string& name);
    int fontOf(const ForgeFont& font);
    void setInfo(const std::string& key, const std::string& value);
};

} // namespace contrava::pdfforge
