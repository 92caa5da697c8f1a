// The public calls: reference counting across threads, handles, filters, callbacks, progress, PDF export,
// binary DXF.

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// Four entities in a fixed order: line, circle, line, text, with entity indexes 0 to 3. The tests
// below rely on the total of four and on the second line sitting at index 2, so a change here
// means changing their numbers.
QByteArray threeKinds()
{
    return dxfEntities(line(0, 0, 1, 0) + G(0, "CIRCLE") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(40, 1.0) +
                       line(0, 0, 0, 1) + G(0, "TEXT") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(40, 1.0) +
                       G(1, "t"));
}

// Works relative to the count it finds, since the library may already have users when the test
// starts. With first = 1 the calls take the count to 2, back to 1 and then to 0; with a larger
// first the document must outlive the test's own calls.
TEST(Api, InitIsCountedAndTheLastUserClosesWhatIsLeft)
{
    const QString path = writeTempFile(QStringLiteral("init.dxf"), threeKinds());
    const int32_t first = WQInitTeigha();
    EXPECT_EQ(WQInitTeigha(), first + 1);
    const int32_t h = WQDXFOpen(reinterpret_cast<const WQChar*>(path.utf16()), nullptr);
    ASSERT_GT(h, 0);
    WQUnInitTeigha();
    RecordCollector c;
    WQDXFRecord buffer;
    EXPECT_EQ(WQDXFEnum(h, 0, &buffer, &RecordCollector::callback, &c, u"Model", 0, nullptr), 4)
        << "still one user: the document stays";
    // Gives back the first call of this test. Only when first was 1 does this leave no user, and
    // then the open document goes with it and its handle is refused.
    WQUnInitTeigha();
    if (first == 1) {
        EXPECT_EQ(WQDXFEnum(h, 0, &buffer, &RecordCollector::callback, &c, u"Model", 0, nullptr),
                  WQ_ERR_HANDLE);
        EXPECT_EQ(WQDXFClose(h), WQ_ERR_HANDLE);
    } else {
        // Other users remain, so nothing has closed the document and it has to be closed by hand.
        WQDXFClose(h);
    }
    WQUnInitTeigha(); // one more than were made: ignored
}

TEST(Api, CloseReleasesTheHandle)
{
    auto d = openFixture(threeKinds());
    ASSERT_TRUE(d->ok());
    const int32_t h = d->handle();
    // Pairs with the last call of the test, so the count ends as it was found.
    WQInitTeigha();
    const QString path = writeTempFile(QStringLiteral("close.dxf"), threeKinds());
    const int32_t other = WQDXFOpen(reinterpret_cast<const WQChar*>(path.utf16()), nullptr);
    EXPECT_NE(other, h);
    EXPECT_EQ(WQDXFClose(other), WQ_OK);
    // A second close of the same handle is an error, not a silent success, and it leaves a text to
    // read.
    EXPECT_EQ(WQDXFClose(other), WQ_ERR_HANDLE);
    EXPECT_STRNE(WQDXFLastError(), "");
    RecordCollector c;
    WQDXFRecord buffer;
    EXPECT_EQ(WQDXFEnum(other, 0, &buffer, &RecordCollector::callback, &c, nullptr, 0, nullptr),
              WQ_ERR_HANDLE);
    // The handle h is still open here, so the refusal comes from the missing buffer and not from
    // the handle.
    EXPECT_EQ(WQDXFEnum(h, 0, nullptr, &RecordCollector::callback, &c, nullptr, 0, nullptr), WQ_ERR_ARGUMENT);
    WQUnInitTeigha();
}

TEST(Api, FilterByKind)
{
    auto d = openFixture(threeKinds());
    const auto lines = d->records(QStringLiteral("Model"), nullptr, 0, {WQ_KIND_LINE});
    ASSERT_EQ(lines.size(), 2u);
    // The index counts the entities of the layout, not the records that pass the filter: the
    // second line is entity 2 although it is record 1.
    EXPECT_EQ(lines[1].entityIndex, 2);
    // A long filter, kinds 0 to 99, which must let all four records through.
    std::vector<int32_t> all(100);
    for (int i = 0; i < 100; ++i)
        all[static_cast<size_t>(i)] = i;
    EXPECT_EQ(d->records(QStringLiteral("Model"), nullptr, 0, all).size(), 4u);
}

// The user pointer is the caller's counter. The first call makes it 1 and returns 0, which
// continues; the second makes it 2 and returns 1, which stops.
int32_t stopAfterTwo(WQDXFRecord*, void* user)
{
    return ++*static_cast<int*>(user) >= 2 ? 1 : 0;
}

int32_t throwing(WQDXFRecord*, void*)
{
    throw std::runtime_error("from the callback");
}

TEST(Api, PointDisplayFromTheHeader)
{
    DxfParts p;
    p.header = G(9, "$PDMODE") + G(70, 35) + G(9, "$PDSIZE") + G(40, -7.5);
    p.entities = line(0, 0, 1, 0);
    auto d = openFixture(dxf(p));
    ASSERT_TRUE(d->ok());
    // Start values that differ from the expected ones, so a call that writes nothing would fail
    // the checks.
    int32_t mode = -1;
    double size = 1.0;
    EXPECT_EQ(WQDXFPointDisplay(d->handle(), &mode, &size), WQ_OK);
    EXPECT_EQ(mode, 35);
    EXPECT_DOUBLE_EQ(size, -7.5);
    EXPECT_EQ(WQDXFPointDisplay(d->handle(), nullptr, &size), WQ_ERR_ARGUMENT);

    auto plain = openFixture(dxfEntities(line(0, 0, 1, 0)));
    ASSERT_TRUE(plain->ok());
    // The variables still hold 35 and -7.5 from the first drawing, so the zeros below must have
    // been written by this call.
    EXPECT_EQ(WQDXFPointDisplay(plain->handle(), &mode, &size), WQ_OK);
    EXPECT_EQ(mode, 0) << "a dot";
    EXPECT_DOUBLE_EQ(size, 0.0) << "sized by the view";
    EXPECT_EQ(WQDXFPointDisplay(0, &mode, &size), WQ_ERR_HANDLE);
}

TEST(Api, CallbackStopsOrThrows)
{
    auto d = openFixture(threeKinds());
    int seen = 0;
    WQDXFRecord buffer;
    // A stopped enumeration returns the cancel code instead of a record count, and the counter
    // shows that no further call followed the stop.
    EXPECT_EQ(WQDXFEnum(d->handle(), 0, &buffer, stopAfterTwo, &seen, u"Model", 0, nullptr),
              WQ_ERR_CANCELLED);
    EXPECT_EQ(seen, 2);
    // The exception has to travel through the enumeration to the caller with its type intact. The
    // full listing afterwards shows that neither early exit left the document unusable.
    EXPECT_THROW(WQDXFEnum(d->handle(), 0, &buffer, throwing, nullptr, u"Model", 0, nullptr),
                 std::runtime_error);
    EXPECT_EQ(d->records().size(), 4u) << "the document is fine afterwards";
}

TEST(Api, EntityCountBoundsTheEntityIndex)
{
    auto d = openFixture(threeKinds());
    EXPECT_EQ(WQDXFEntityCount(d->handle(), u"Model"), 4);
    EXPECT_EQ(WQDXFEntityCount(d->handle(), nullptr), 4) << "no name means the model space";
    const auto records = d->records();
    ASSERT_FALSE(records.empty());
    // No blocks are involved, so the last record belongs to the last entity: index 3 for a count
    // of 4.
    EXPECT_EQ(records.back().entityIndex, 3);
    EXPECT_EQ(WQDXFEntityCount(d->handle(), u"NoSuchLayout"), WQ_ERR_LAYOUT);
    EXPECT_EQ(WQDXFEntityCount(0, u"Model"), WQ_ERR_HANDLE);
}

// The progress callback takes no user pointer, so the values are gathered in a global that must be
// cleared before each use.
std::vector<int> g_progress;
int32_t recordProgress(int32_t percent)
{
    g_progress.push_back(percent);
    return 0;
}
int32_t cancelProgress(int32_t)
{
    return 1;
}

TEST(Api, ProgressAndCancelledOpen)
{
    const QString path = writeTempFile(QStringLiteral("progress.dxf"), threeKinds());
    WQInitTeigha();
    g_progress.clear();
    const int32_t h = WQDXFOpen(reinterpret_cast<const WQChar*>(path.utf16()), recordProgress);
    ASSERT_GT(h, 0);
    ASSERT_FALSE(g_progress.empty());
    EXPECT_EQ(g_progress.back(), 100);
    // Equal neighbours are accepted; only a step backwards fails.
    EXPECT_TRUE(std::is_sorted(g_progress.begin(), g_progress.end()));
    WQDXFClose(h);
    // A cancelled open returns 0 instead of a handle, so there is nothing to close.
    EXPECT_EQ(WQDXFOpen(reinterpret_cast<const WQChar*>(path.utf16()), cancelProgress), 0);
    EXPECT_STREQ(WQDXFLastError(), "cancelled");
    WQUnInitTeigha();
}

TEST(Api, ConcurrentListingAndImport)
{
    DxfParts p;
    QByteArray many;
    for (int i = 0; i < 2000; ++i)
        many += line(i, 0, i, 1);
    // The block holds 2000 lines and is inserted twice, which gives the 4000 records each thread
    // expects.
    p.blocks = block("B", many);
    p.entities = insert("B", 0, 0) + insert("B", 0, 10);
    const QString path = writeTempFile(QStringLiteral("threads.dxf"), dxf(p));
    // Four threads add to this counter, hence atomic. It is checked only after all of them have
    // been joined.
    std::atomic<int> failures{0};
    auto worker = [&]() {
        for (int round = 0; round < 3; ++round) {
            Drawing d(path);
            if (!d.ok() || d.layouts().size() != 1 || d.records().size() != 4000)
                ++failures;
        }
    };
    // One shared document enumerated from several threads while others open and close their own.
    Drawing shared(path);
    ASSERT_TRUE(shared.ok());
    auto sharedWorker = [&]() {
        for (int round = 0; round < 3; ++round) {
            if (shared.records().size() != 4000)
                ++failures;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back(worker);
        threads.emplace_back(sharedWorker);
    }
    // The threads use the shared drawing, the path and the counter by reference, so they must end
    // before these go out of scope.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
}

int32_t g_writerCalls = 0;
// Checks what the export passes on: an open handle, the layout name and the user pointer given at
// installation. Returns 0 once bytes are written and -1 otherwise.
int32_t fakeWriter(int32_t handle, const WQChar* path, const WQChar* layout, void* user)
{
    ++g_writerCalls;
    EXPECT_GT(handle, 0);
    EXPECT_EQ(QString::fromUtf16(layout), QStringLiteral("Model"));
    EXPECT_EQ(user, &g_writerCalls);
    QFile f(QString::fromUtf16(path));
    return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0 ? 0 : -1;
}

TEST(Api, PdfExportNeedsAnInstalledWriter)
{
    auto d = openFixture(threeKinds());
    const QString target = writeTempFile(QStringLiteral("placeholder"), {}) + QStringLiteral(".pdf");
    // Points into the target string's own buffer, so that string must stay alive and unchanged
    // while this is in use.
    const auto* wide = reinterpret_cast<const WQChar*>(target.utf16());
    EXPECT_EQ(WQDXFExportPdf(d->handle(), wide, u"Model", 0, 0), WQ_ERR_UNSUPPORTED);
    EXPECT_FALSE(QFileInfo::exists(target)) << "a failed export leaves no file";
    WQDXFSetPdfWriter(fakeWriter, &g_writerCalls);
    // No layout is named here, yet the writer expects "Model": the export fills in the default
    // before calling it.
    EXPECT_EQ(WQDXFExportPdf(d->handle(), wide, nullptr, 0, 0), WQ_OK);
    // The writer is installed for the whole library, not per document, so it is removed before
    // other tests can reach it.
    WQDXFSetPdfWriter(nullptr, nullptr);
    EXPECT_EQ(g_writerCalls, 1);
    EXPECT_TRUE(QFileInfo::exists(target));
    // With no writer installed any more, the bad handle is still what gets reported.
    EXPECT_EQ(WQDXFExportPdf(-5, wide, nullptr, 0, 0), WQ_ERR_HANDLE);
}

// Binary DXF writer for the comparison below (the value types of the common group codes).
QByteArray toBinary(const QByteArray& text)
{
    // The length is given because the signature ends in a zero byte, which would otherwise be
    // taken as the end of the string: 18 characters, CR, LF, 0x1A and 0 make 22.
    QByteArray out("AutoCAD Binary DXF\r\n\x1a\0", 22);
    const QList<QByteArray> lines = text.split('\n');
    // Lines come in pairs of code and value. The empty piece after the final newline has no
    // partner and is left out by the bound.
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].trimmed().toInt();
        const QByteArray value = lines[i + 1];
        // Two bytes, low byte first: code 370 is 0x0172 and goes out as 0x72, 0x01.
        out.append(static_cast<char>(code & 0xFF)).append(static_cast<char>(code >> 8));
        if ((code >= 10 && code <= 59) || (code >= 210 && code <= 239)) {
            const double v = value.toDouble();
            out.append(reinterpret_cast<const char*>(&v), 8);
        } else if ((code >= 60 && code <= 79) || (code >= 370 && code <= 389)) {
            const int16_t v = static_cast<int16_t>(value.toInt());
            out.append(reinterpret_cast<const char*>(&v), 2);
        } else if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429)) {
            const int32_t v = value.toInt();
            out.append(reinterpret_cast<const char*>(&v), 4);
        } else {
            // Text has no length in front; the zero byte ends it.
            out.append(value).append('\0');
        }
    }
    return out;
}

TEST(Api, BinaryDxfReadsLikeText)
{
    DxfParts p;
    p.tables = layerTable({layer("RED", 1)});
    p.blocks = block("B", G(0, "ARC") + G(8, "RED") + G(10, 0.0) + G(20, 0.0) + G(40, 2.0) + G(50, 10.0) +
                              G(51, 80.0));
    p.entities = threeKinds().mid(0, 0) + insert("B", 3, 4, 2.0, 30.0) + line(0, 0, 1, 0, G(62, 3)) +
                 G(0, "TEXT") + G(8, "0") + G(10, 1.0) + G(20, 1.0) + G(40, 2.0) + G(1, "binary") + G(72, 1) +
                 G(11, 2.0) + G(21, 2.0);
    const QByteArray text = dxf(p);
    const auto a = modelRecords(text);
    const auto b = modelRecords(toBinary(text));
    // One record each for the block's arc, the line and the text. Fixing the number first keeps
    // two equally empty readings from passing as equal.
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].color, b[i].color);
        EXPECT_EQ(a[i].layer, b[i].layer);
        EXPECT_EQ(a[i].text, b[i].text);
        // Must stop the test on a mismatch, as the loop below indexes both lists with the same k.
        ASSERT_EQ(a[i].points.size(), b[i].points.size());
        for (size_t k = 0; k < a[i].points.size(); ++k)
            EXPECT_PT(a[i].points[k], b[i].points[k].x, b[i].points[k].y);
    }
}

} // namespace
