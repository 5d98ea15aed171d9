// SPDX-License-Identifier: MIT
// The samples as the build makes them: their matrix lines take the decimal separator of the
// build's locale, so kelm-cli reads them under that locale.
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using kelm::test::ReadAll;

namespace
{

// Rebuilds the sample files under several locales and checks that kelm-cli reads them back under
// the same locale. Each source goes through the localising tool, which rewrites the decimal
// separator, and then through the encode command, which makes the .cry file; the matrix and
// hierarchy commands run on the results. The tools run as child processes because the locale is
// passed in environment variables, and a Run brings back the exit code and both output streams.
struct Run {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

/// Runs program with arguments under the locale named.
Run RunUnder(const QString& locale, const QString& program, const QStringList& arguments)
{
    QProcess process;
    // The rest of the environment is inherited. LC_ALL overrides the other locale variables, so an
    // LC_NUMERIC set on the machine cannot change the separator.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("LANG"), locale);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(60000);
    Run run;
    // After a crash the exit code has no meaning, so -1 stays and a check for 0 fails.
    if (process.exitStatus() == QProcess::NormalExit)
        run.ExitCode = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

} // namespace

class TestSamples : public QObject
{
    Q_OBJECT

private:
    // Replaced by init before each data row and deleted by cleanup, so files made for one locale
    // cannot reach the next.
    std::unique_ptr<QTemporaryDir> dir_;

    /// Localises and encodes every sample source into the scratch folder as the build does.
    void BuildSamples(const QString& locale)
    {
        QDirIterator it(kelm::test::SamplesDir(), {QStringLiteral("*.txt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            // The build script matches *.txt as well and would otherwise be encoded as a sample.
            if (it.fileName() == QLatin1String("CMakeLists.txt"))
                continue;
            // The relative path keeps subfolders, so the files of Car end up together in Data/Car,
            // the folder that the hierarchy command is given.
            const QString relative = QDir(kelm::test::SamplesDir()).relativeFilePath(source);
            const QString plain = dir_->filePath(QStringLiteral("plain/") + relative);
            QString out = dir_->filePath(QStringLiteral("Data/") + relative);
            out.replace(QLatin1String(".txt"), QLatin1String(".cry"));
            QVERIFY(QDir().mkpath(QFileInfo(plain).absolutePath()));
            QVERIFY(QDir().mkpath(QFileInfo(out).absolutePath()));
            // The localised copy stays on disk because the test compares it with its source.
            // QVERIFY leaves the function with a bare return, so this helper has to return void.
            const Run localised =
                RunUnder(locale, QStringLiteral(KELM_LOCALISE_SAMPLE_PATH), {source, plain});
            QVERIFY2(localised.ExitCode == 0, localised.Err.constData());
            const Run encoded = RunUnder(locale, QStringLiteral(KELM_CLI_PATH),
                                         {QStringLiteral("encode"), plain, out});
            QVERIFY2(encoded.ExitCode == 0, encoded.Err.constData());
        }
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup() { dir_.reset(); }

    void readUnderTheBuildLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("separator");
        QTest::newRow("C") << "C.UTF-8"
                           << ".";
        QTest::newRow("Russian: decimal comma") << "ru_RU.UTF-8"
                                                << ",";
        QTest::newRow("German: decimal comma") << "de_DE.UTF-8"
                                               << ",";
        QTest::newRow("English") << "en_US.UTF-8"
                                 << ".";
    }

    void readUnderTheBuildLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, separator);
        BuildSamples(locale);

        // Only the matrix fields change; the goal and the names stay as written.
        const QByteArray source = ReadAll(kelm::test::SamplesDir() + "/Supplier.txt");
        QByteArray expected = source;
        // The leading blanks confine the change to matrix cells: with a comma, "    1    3  0.5"
        // becomes "    1    3  0,5". With a point the text stays the same.
        expected.replace("  0.5", "  0" + separator.toUtf8() + "5");
        expected.replace("  0.9", "  0" + separator.toUtf8() + "9");
        QCOMPARE(ReadAll(dir_->filePath("plain/Supplier.txt")), expected);

        const Run matrix =
            RunUnder(locale, QStringLiteral(KELM_CLI_PATH),
                     {QStringLiteral("matrix"), dir_->filePath("Data/Supplier.cry")});
        QVERIFY2(matrix.ExitCode == 0, matrix.Err.constData());
        // Matching both line breaks requires lambda max to fill a line of its own, for example "
        // 3,029".
        QVERIFY(matrix.Out.contains("\n  3" + separator.toUtf8() + "029\n"));

        const Run hierarchy = RunUnder(locale, QStringLiteral(KELM_CLI_PATH),
                                       {QStringLiteral("hierarchy"), dir_->filePath("Data/Car")});
        QVERIFY2(hierarchy.ExitCode == 0, hierarchy.Err.constData());
        QVERIFY(hierarchy.Out.contains("Рено Логан"));
        // Naming the separator by option must give exactly the output that the locale alone gave.
        const Run pinned = RunUnder(locale, QStringLiteral(KELM_CLI_PATH),
                                    {QStringLiteral("hierarchy"),
                                     QStringLiteral("--decimal-separator=") + separator,
                                     dir_->filePath("Data/Car")});
        QCOMPARE(pinned.Out, hierarchy.Out);
    }

    void separatorThatNoFileHoldsKeepsPoint()
    {
        // Arabic's separator U+066B is outside Windows-1251: the samples keep ".".
        const QString locale = QStringLiteral("ar_EG.UTF-8");
        if (QLocale(QStringLiteral("ar_EG")).decimalPoint() != QStringLiteral("\u066B"))
            QSKIP("this Qt gives Arabic another decimal separator");
        const QString source = kelm::test::SamplesDir() + "/Supplier.txt";
        const QString plain = dir_->filePath("Supplier.txt");
        const Run localised =
            RunUnder(locale, QStringLiteral(KELM_LOCALISE_SAMPLE_PATH), {source, plain});
        // Falling back to the point is no failure: the tool exits with 0, reports it on stderr and
        // copies the source byte for byte.
        QCOMPARE(localised.ExitCode, 0);
        QVERIFY(localised.Err.contains("keeps \".\""));
        QCOMPARE(ReadAll(plain), ReadAll(source));
    }
};

QTEST_GUILESS_MAIN(TestSamples)
#include "tst_samples.moc"
