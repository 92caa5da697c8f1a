// Every stored input of the fuzz targets (tests/data/fuzz/<reader>/: the seeds and the minimised inputs of
// the faults fuzzing found) read again through the same reader, so that a fault that comes back shows here,
// in the sanitizer build, without a fuzz run.

#include "FuzzReaders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

QString storedInputs(const char* reader)
{
    return QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/fuzz/") + QLatin1String(reader);
}

class StoredInputs : public ::testing::TestWithParam<fuzzreaders::NamedReader>
{
};

TEST_P(StoredInputs, ReadWithoutFault)
{
    const QDir dir(storedInputs(GetParam().name));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no stored inputs in " << dir.path().toStdString();
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        SCOPED_TRACE(name.toStdString());
        QElapsedTimer clock;
        clock.start();
        GetParam().read(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        // Slow is a fault too (a hostile file must not hold the program); generous for a loaded machine.
        EXPECT_LT(clock.elapsed(), 30000) << name.toStdString();
    }
}

std::vector<fuzzreaders::NamedReader> allReaders()
{
    int count = 0;
    const fuzzreaders::NamedReader* all = fuzzreaders::readers(&count);
    return std::vector<fuzzreaders::NamedReader>(all, all + count);
}

INSTANTIATE_TEST_SUITE_P(Readers, StoredInputs, ::testing::ValuesIn(allReaders()),
                         [](const ::testing::TestParamInfo<fuzzreaders::NamedReader>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
