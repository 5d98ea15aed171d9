// SPDX-License-Identifier: MIT
// Paths as bytes: any bytes survive the trip through text, and only their display is lossy.
#include "kelm/data/NativePath.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace kelm;

// Checks the two-way conversion between path bytes and QString, and the file functions that take
// the resulting text. Valid UTF-8 decodes as usual, while each byte outside a valid sequence
// becomes one lone low surrogate that encoding turns back into the same byte. The first tests work
// on strings alone; the file system test makes a folder with raw system calls and then looks at it
// through decoded paths.
class NativePathTest : public QObject
{
    Q_OBJECT

private slots:
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Byte b is expected as U+DC00 + b, so 0xD6 gives U+DCD6. Valid UTF-8 never decodes to a
        // lone surrogate, so an escape cannot be mistaken for a real character.
        const auto escaped = [](std::initializer_list<int> bytes) {
            QString text;
            for (const int b : bytes)
                text += QChar(char16_t(0xDC00 + b));
            return text;
        };
        QTest::newRow("UTF-8 Cyrillic") << QByteArray("/tmp/Цена.cry") << "/tmp/Цена.cry";
        QTest::newRow("beyond the BMP") << QByteArray("😀") << "😀";
        QTest::newRow("Windows-1251 name")
            << QByteArray("\xD6\xE5\xED\xE0.cry") << escaped({0xD6, 0xE5, 0xED, 0xE0}) + ".cry";
        // Read leniently, C0 AF would be "/", which encodes back as the single byte 2F and adds a
        // separator to the path.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << escaped({0xC0, 0xAF});
        // Read leniently, these bytes are U+DC80, the escape for the single byte 0x80: three bytes
        // would come back as one.
        QTest::newRow("encoded surrogate")
            << QByteArray("\xED\xB2\x80") << escaped({0xED, 0xB2, 0x80});
        QTest::newRow("cut sequence") << QByteArray("a\xD0") << "a" + escaped({0xD0});
        QTest::newRow("beyond U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80") << escaped({0xF4, 0x90, 0x80, 0x80});
    }
    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodePath(bytes), text);
        QCOMPARE(EncodePath(text), bytes);
    }

    void anyBytesRoundTrip()
    {
        // The fixed seed gives the same byte strings on every run. Upper bounds are exclusive:
        // lengths are 1 to 23 and bytes 1 to 255, since a path cannot contain NUL.
        QRandomGenerator random(11);
        for (int k = 0; k < 2000; ++k) {
            QByteArray bytes(int(random.bounded(1, 24)), '\0');
            for (char& b : bytes)
                b = char(random.bounded(1, 256));
            QCOMPARE(EncodePath(DecodePath(bytes)), bytes);
        }
    }

    void display_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "/tmp/Цена 1.cry"
                               << "/tmp/Цена 1.cry";
        QTest::newRow("escaped bytes") << DecodePath("/tmp/\xD6\xE5.cry") << "/tmp/��.cry";
        QTest::newRow("line breaks") << "/tmp/a\nb\rc\td"
                                     << "/tmp/a\\nb\\rc\\td";
        // Control characters without a short form show as \x and two capital hex digits.
        QTest::newRow("escape and DEL") << "/tmp/\x1b[31m\x7f"
                                        << "/tmp/\\x1B[31m\\x7F";
    }
    void display()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(DisplayPath(path), shown);
    }

    void fileSystemSeesTheBytes()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path()) + "/\xCF\xE0\xEF\xEA\xE0";
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        const QString path = DecodePath(folder);
        QCOMPARE(KindOf(path), PathKind::Folder);
        QCOMPARE(KindOf(path + "/missing"), PathKind::Missing);
        QCOMPARE(KindOf(QString()), PathKind::Missing);
        // The last name need not exist, as for a file about to be saved, but its folder must: the
        // next check gets an empty string.
        QCOMPARE(CanonicalPath(path + "/./new.rtf"), path + "/new.rtf");
        QCOMPARE(CanonicalPath(path + "/missing/new.rtf"), QString());
        const QByteArray entry = folder + "/\xD6.cry";
        FILE* raw = std::fopen(entry.constData(), "w");
        QVERIFY(raw != nullptr);
        std::fclose(raw);
        QCOMPARE(KindOf(DecodePath(entry)), PathKind::File);
        QCOMPARE(ListFolder(path), QStringList{DecodePath("\xD6.cry")});
        // QTemporaryDir sees these names through a lossy conversion: they go by their bytes.
        QCOMPARE(::unlink(entry.constData()), 0);
        // rmdir removes only an empty folder, so the entry has to go first.
        QCOMPARE(::rmdir(folder.constData()), 0);
    }

    void absolutePaths()
    {
        QCOMPARE(AbsolutePath(QStringLiteral("/a/./b//c/../d/")), QStringLiteral("/a/b/d/"));
        QCOMPARE(AbsolutePath(QStringLiteral("x")), QDir::currentPath() + QStringLiteral("/x"));
        // An empty path stays empty instead of turning into the current folder.
        QCOMPARE(AbsolutePath(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(NativePathTest)
#include "tst_nativepath.moc"
