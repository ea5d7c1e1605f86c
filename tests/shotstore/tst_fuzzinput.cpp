#include "fuzzinput.h"
#include "shotdecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The fuzz target's inputs: the seeds mkshot writes, the files they stand for, and the target
// itself run over them (a smoke run: it aborts on a record that does not fit its picture).
class tst_FuzzInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void seedsCoverEveryModelAndBothLengths();
    void reusedBlocksGiveTheFilesOfFreshOnes();
    void targetRunsOverTheSeedsAndTheirCuts();

private:
    static const uchar* bytesOf(const QByteArray& input)
    {
        return reinterpret_cast<const uchar*>(input.constData());
    }

    QTemporaryDir m_folder;
    QVector<QByteArray> m_seeds;
};

void tst_FuzzInput::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QProcess mkshot;
    mkshot.start(
        QCoreApplication::applicationDirPath() + "/mkshot", { "--fuzz-seeds", m_folder.path() });
    QVERIFY(mkshot.waitForFinished(60000));
    QCOMPARE(mkshot.exitCode(), 0);
    const QDir dir(m_folder.path());
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_seeds << file.readAll();
    }
    QVERIFY(m_seeds.size() > 20);
}

void tst_FuzzInput::seedsCoverEveryModelAndBothLengths()
{
    QSet<int> models;
    QSet<int> lengths;
    QSet<int> faults;
    for (const QByteArray& seed : qAsConst(m_seeds)) {
        QVERIFY(seed.size() <= FuzzInput::maxLength);
        const QByteArray file = FuzzInput::expand(bytesOf(seed), seed.size());
        // The seed is the file's compact form, so the fuzzer starts from exactly these files.
        QCOMPARE(FuzzInput::compact(file), seed);
        ThermalImageData record;
        ShotFault fault = ShotFault::None;
        if (ShotDecoder::decode(file, &record, nullptr, &fault)) {
            models << record.modelCode;
            lengths << file.size();
        }
        faults << int(fault);
    }
    for (int code : { 1, 2, 3, 5, 9 })
        QVERIFY2(models.contains(code), qPrintable(QString::number(code)));
    QCOMPARE(lengths, (QSet<int> { ShotLayout::fileLength, ShotLayout::extendedLength }));
    QCOMPARE(faults,
        (QSet<int> { int(ShotFault::None), int(ShotFault::WrongLength),
            int(ShotFault::NoPictureSize), int(ShotFault::TrailerOutsideFile) }));
}

void tst_FuzzInput::reusedBlocksGiveTheFilesOfFreshOnes()
{
    // Long and short inputs, trailers at either end and moved by the picture size, one after
    // another: nothing an input wrote may be left in the next one's file.
    QVector<QByteArray> inputs = m_seeds;
    for (int i = m_seeds.size() - 1; i >= 0; --i)
        inputs << m_seeds.at(i) << m_seeds.at(i).left(m_seeds.at(i).size() / 2)
               << m_seeds.at(i) + QByteArray(40, '\x7f');
    FuzzInput::Expander expander;
    for (const QByteArray& input : qAsConst(inputs)) {
        const QByteArray reused = expander.expand(bytesOf(input), input.size());
        QVERIFY(reused == FuzzInput::expand(bytesOf(input), input.size()));
    }
}

void tst_FuzzInput::targetRunsOverTheSeedsAndTheirCuts()
{
    for (const QByteArray& seed : qAsConst(m_seeds)) {
        for (int length : { int(seed.size()), int(seed.size()) - 1, 600, 30 }) {
            const QByteArray input = seed.left(length);
            QCOMPARE(LLVMFuzzerTestOneInput(bytesOf(input), size_t(input.size())), 0);
        }
    }
    const QByteArray tooLong(FuzzInput::maxLength + 1, '\0');
    QCOMPARE(LLVMFuzzerTestOneInput(bytesOf(tooLong), size_t(tooLong.size())), -1);
}

QTEST_GUILESS_MAIN(tst_FuzzInput)
#include "tst_fuzzinput.moc"
