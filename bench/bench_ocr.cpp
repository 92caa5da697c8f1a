// Reading a large OCR result against a bare DOM load and walk of the same file, and table rows from the
// lines of a dense page against the time of the reading-order sort alone.
#include "BestOf.h"
#include "KVXFRXMLBlock.h"
#include "KVXFRXMLETender.h"
#include "KVXFRXMLLine.h"
#include "KVXFRXMLPage.h"
#include "KVXFRXMLPar.h"
#include "KVXFRXMLReader.h"
#include "KVXFRXMLRowMgr.h"
#include "KVXFRXMLWord.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <random>

namespace {

// 200 pages of 40 lines each, a table of 3×4 cells on every page.
QByteArray makeOcrXml()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><document>";
    for (int p = 0; p < 200; ++p) {
        xml += "<page width=\"2480\" height=\"3508\" resolution=\"300\" rotation=\"Normal\">";
        xml += "<block blockType=\"Text\" l=\"100\" t=\"100\" r=\"2300\" b=\"2100\"><text><par>";
        for (int l = 0; l < 28; ++l) {
            const QByteArray t = QByteArray::number(100 + l * 70);
            const QByteArray b = QByteArray::number(150 + l * 70);
            xml += "<line baseline=\"" + b + "\" l=\"100\" t=\"" + t + "\" r=\"2300\" b=\"" + b +
                   "\"><formatting lang=\"English\" ff=\"Arial\" fs=\"10\">";
            for (int w = 0; w < 8; ++w) {
                const QByteArray x = QByteArray::number(100 + w * 270);
                xml += "<wordRecVariant l=\"" + x + "\" t=\"" + t + "\" r=\"" +
                       QByteArray::number(100 + w * 270 + 240) + "\" b=\"" + b + "\">word" +
                       QByteArray::number(w) + "</wordRecVariant>";
            }
            xml += "</formatting></line>";
        }
        xml += "</par></text></block><block blockType=\"Table\" l=\"100\" t=\"2200\" r=\"2300\" b=\"2800\">";
        for (int r = 0; r < 3; ++r) {
            xml += "<row>";
            for (int c = 0; c < 4; ++c) {
                const QByteArray t = QByteArray::number(2200 + r * 200 + 20);
                xml += "<cell width=\"550\" height=\"200\"><text><par><line l=\"" +
                       QByteArray::number(110 + c * 550) + "\" t=\"" + t + "\" r=\"" +
                       QByteArray::number(600 + c * 550) + "\" b=\"" +
                       QByteArray::number(2200 + r * 200 + 70) +
                       "\"><formatting fs=\"9\" bold=\"true\">cell " + QByteArray::number(c) +
                       "</formatting></line></par></text></cell>";
            }
            xml += "</row>";
        }
        xml += "</block></page>";
    }
    return xml + "</document>";
}

int walk(const QDomNode& node)
{
    int count = 0;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomNamedNodeMap attrs = child.attributes();
        count += 1 + attrs.count() + walk(child);
    }
    return count;
}

// A page of 2,000 lines in 500 rows of four lines side by side, jittered a little.
void fillDensePage(KVXFRXMLPage* page)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> jitter(-3, 3);
    KVXFRXMLBlock* block = page->newBlock();
    block->setBlockType(fbtText);
    KVXFRXMLPar* par = block->newPar();
    for (int i = 0; i < 2000; ++i) {
        KVXFRXMLLine* line = par->newLine();
        const QRectF rect(100 + (i % 4) * 500 + jitter(rng), 100 + (i / 4) * 40 + jitter(rng), 400, 30);
        line->setCoords(rect);
        KVXFRXMLWord* word = line->newWord();
        word->setText(QStringLiteral("text"));
        word->setCoords(rect);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ocr.xml"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(makeOcrXml());
    }
    int pages = 0;
    BestTimes reader, floor;
    const bool ran = bestOfAlternating(
        5,
        [&] {
            std::unique_ptr<KVXFRXMLETender> doc(KVXFRXMLReader().readFromFile(path));
            pages = doc->count();
            return pages == 200;
        },
        [&] {
            QFile file(path);
            QDomDocument dom;
            if (!file.open(QIODevice::ReadOnly) || !dom.setContent(&file))
                return false;
            return walk(dom.documentElement()) > 0;
        },
        reader, floor);
    if (ran) {
        RatioReporter::printTarget(
            "readFromFile (200 pages):", RatioReporter::ratio(reader.wall, floor.wall),
            RatioReporter::atMost(2.0),
            RatioReporter::format("%.3f s; bare QDomDocument load and walk: %.3f s; CPU ratio %.2f",
                                  reader.wall, floor.wall, RatioReporter::ratio(reader.cpu, floor.cpu)),
            0);
    } else {
        std::printf("readFromFile (200 pages): the reader or the bare load failed\n");
    }

    KVXFRXMLETender tender;
    KVXFRXMLPage* page = tender.newPage();
    fillDensePage(page);
    QList<KVXFRXMLBlock*> blocks{page->blocks(0)};
    KVXFRXMLRowMgr mgr(page);
    int rows = 0;
    const double merge = bestOf(3, [&] {
        mgr.mergerRowByLine(blocks);
        rows = mgr.block()->rowCount();
        return rows > 0;
    });
    const double sort = bestOf(3, [&] {
        QList<KVXFRXMLLine*> lines = page->blocks(0)->pars(0)->lineList();
        KVXFRXMLRowMgr::sortLines(lines);
        return !lines.isEmpty();
    });
    std::printf("mergerRowByLine (2,000 lines, %d rows): %.4f s; the sort alone: %.4f s\n", rows, merge,
                sort);
    benchmark::Shutdown();
    return 0;
}
