/*
 * Draws one real drawing through an OpenGL viewer and a painter-based viewer and compares the
 * pixels at known points. SetUp shows both windows, collects a probe point from each line and
 * circle, and fits both cameras to the drawing; expectSamePicture then grabs both images and
 * compares the colours around each probe. The two services share one model but have a camera each,
 * so the cameras have to agree before the pixels can be compared. Without an OpenGL context or the
 * drawing the tests are skipped.
 */
#include "CorpusData.h"
#include "viewers/tests/SceneViewerFixtures.h"

#include "model/ICadCircleEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadLineEdo.h"
#include "scene/GSceneService.h"
#include "scene/ISceneCamera.h"
#include "viewers/DWGViewer.h"
#include "viewers/GLViewerForm.h"

#include <QDir>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

using HarlDiffer::Point2d;

namespace {

const QRgb kBackground = qRgb(25, 30, 36);
// Per channel: the two paint engines may place a line's pixels a little differently.
constexpr int kTolerance = 40;

// Keeps Mesa's driver loaded to the end of the process, so that the leak checker can still name the
// module of what the driver keeps for the process's lifetime.
void pinMesaDrivers()
{
    // The names are gathered first and opened after the walk, so that dlopen does not run inside
    // the loader's own iteration.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            // A value other than zero would end the walk at this module.
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD only finds modules that are already loaded; RTLD_NODELETE then keeps them in
    // memory. The handle is not needed afterwards.
    for (const std::string& driver : drivers)
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= kTolerance && std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

// The colours drawn within one pixel of p.
QVector<QRgb> drawnAround(const QImage& image, const QPoint& p)
{
    QVector<QRgb> colours;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q(p.x() + dx, p.y() + dy);
            // The tolerance applies here too: a faint pixel such as 60, 60, 60 differs from the
            // background by 35, 30 and 24 and is left out.
            if (image.valid(q) && !near(image.pixel(q), kBackground))
                colours.append(image.pixel(q));
        }
    return colours;
}

QPoint screenOf(ISceneService& service, const Point2d& world)
{
    const Point2d s = service.getCamera()->worldToScreen(world);
    // The cast drops the fraction, so 12.9 becomes 12; the callers look one pixel around the point
    // to make up for it.
    return QPoint(int(s.x), int(s.y));
}

void savePicture(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(GL_PNG_DIR));
    image.save(QDir(QStringLiteral(GL_PNG_DIR)).filePath(name));
}

// A real drawing in a GLViewerForm and, for comparison, in a DWGViewer, each with its own service fitted
// to the drawing over the same view size.
struct GLDrawing : ::testing::Test
{
    // Members are destroyed in reverse order, so the viewers go before the services they use, and
    // the model goes last.
    std::unique_ptr<GCadModel> model;
    GSceneService glService{false};
    GSceneService dwgService{false};
    GLViewerForm gl;
    DWGViewer dwg;
    // Points on the drawing's lines and circles.
    QVector<Point2d> probes;

    void SetUp() override
    {
        gl.resize(640, 480);
        gl.show();
        if (!QTest::qWaitForWindowExposed(&gl, 30000) || !gl.hasGLContext())
            GTEST_SKIP() << "no OpenGL context: the GL widget could not make one on the platform \""
                         << qPrintable(QGuiApplication::platformName()) << "\"";
        // Runs once the context exists, because the search finds only drivers that are loaded by
        // then.
        pinMesaDrivers();
        const QString path = viewertest::corpusFile(QStringLiteral("dxf/libdxf_qcad-example_R12.dxf"));
        if (path.isEmpty())
            GTEST_SKIP() << corpusAbsentMessage();
        model = viewertest::importDrawing(path);
        ASSERT_TRUE(model);
        std::unique_ptr<ICadEdoIterator> it(model->createIterator());
        while (it->moveNext()) {
            if (auto* line = dynamic_cast<ICadLineEdo*>(it->current())) {
                const Point2d a = line->getStartPoint(), b = line->getEndPoint();
                probes.append(Point2d((a.x + b.x) / 2, (a.y + b.y) / 2));
            } else if (auto* circle = dynamic_cast<ICadCircleEdo*>(it->current())) {
                const Point2d c = circle->getCenter();
                // The rightmost point of the circle; nothing need be drawn at its centre.
                probes.append(Point2d(c.x + circle->getRadius(), c.y));
            }
        }
        ASSERT_GE(probes.size(), 4);
        glService.setModel(model.get());
        dwgService.setModel(model.get());
        gl.setSceneService(&glService);
        dwg.resize(640, 480);
        dwg.setSceneService(&dwgService);
        dwg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dwg, 30000));
        // Fitted last, when both views have been given the same size and shown, so that both
        // cameras start from equal conditions.
        glService.getCamera()->zoomToBox(glService.getBoundingBox());
        dwgService.getCamera()->zoomToBox(dwgService.getBoundingBox());
    }

    // Both viewers show the drawing's lines and circles in view in the same colours.
    void expectSamePicture(const QString& name)
    {
        gl.refresh();
        const QImage glImage = gl.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        const QImage dwgImage = viewertest::grabImage(&dwg);
        savePicture(glImage, name + QStringLiteral("-gl.png"));
        savePicture(dwgImage, name + QStringLiteral("-dwg.png"));
        // Probes are looked up by widget coordinates, which fits only an image with one pixel per
        // widget unit.
        ASSERT_EQ(glImage.size(), gl.size());
        // Never a pass on an empty framebuffer: the background comes first.
        ASSERT_EQ(glImage.pixel(1, 1), kBackground);
        EXPECT_EQ(glImage.pixel(glImage.width() - 2, glImage.height() - 2), kBackground);
        int checked = 0;
        for (const Point2d& world : probes) {
            const QPoint at = screenOf(glService, world);
            ASSERT_EQ(at, screenOf(dwgService, world));
            // The margin keeps the pixels around a probe inside the image: at 640 by 480, x runs
            // from 2 to 637 and y from 2 to 477.
            if (!glImage.rect().adjusted(2, 2, -2, -2).contains(at))
                continue;
            ++checked;
            const QVector<QRgb> want = drawnAround(dwgImage, at);
            const QVector<QRgb> got = drawnAround(glImage, at);
            ASSERT_FALSE(want.isEmpty()) << "the DWG viewer draws at " << at.x() << "," << at.y();
            ASSERT_FALSE(got.isEmpty()) << "the GL viewer draws nothing at " << at.x() << "," << at.y();
            // One matching pair is enough, since entities of other colours may cross near the
            // probe.
            bool match = false;
            for (QRgb g : got)
                for (QRgb w : want)
                    match |= near(g, w);
            EXPECT_TRUE(match) << "colours differ at " << at.x() << "," << at.y() << ": GL "
                               << qPrintable(QColor(got[0]).name()) << ", DWG "
                               << qPrintable(QColor(want[0]).name());
        }
        // Probes out of view are skipped, so without this count the loop could pass having
        // compared nothing.
        EXPECT_GE(checked, 3) << "too few of the drawing's entities in view";
    }
};

} // namespace

TEST_F(GLDrawing, ShowsWhatTheDWGViewerShows)
{
    expectSamePicture(QStringLiteral("fitted"));
}

TEST_F(GLDrawing, StillMatchesAfterAResize)
{
    gl.resize(500, 360);
    dwg.resize(500, 360);
    // Lets pending resize events arrive before the cameras are read. No new fit follows, so the
    // comparison also covers how each viewer carries its camera through the resize.
    QApplication::processEvents();
    ASSERT_EQ(glService.getCamera()->getViewWidth(), 500);
    ASSERT_EQ(glService.getCamera()->getViewHeight(), 360);
    expectSamePicture(QStringLiteral("resized"));
}
