// The language catalog: lookups as the pages make them, the three stored encodings,
// and where and how the language file is written.

#include "Folders.h"
#include "LanguageCatalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
constexpr int kEnglish = 0, kPortuguese = 1, kTraditional = 4, kGerman = 6, kCases = 7;

QByteArray Utf16LE(QStringView text) {
    QByteArray out;
    for (const QChar c : text)
        out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

bool Load(int index) {
    auto& c = LanguageCatalog::Instance();
    c.currentLanguage = index;
    return c.LoadLanguage(index);
}
} // namespace

class TestLanguageCatalog : public QObject {
    Q_OBJECT
    QTemporaryDir m_base;

private slots:
    void initTestCase() {
        QVERIFY(m_base.isValid());
        Folders::OverrideTempBase(m_base.path());
    }
    void cleanupTestCase() { Folders::OverrideTempBase({}); }

    void lookup_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QString>("expected");

        const QStringList none;
        // Placeholders: filled in order, so a parameter holding "{1}" is expanded by the
        // next step; an empty parameter leaves its placeholder; "@@" is the model number,
        // also inside parameters.
        QTest::newRow("placeholders") << kCases << "params" << "" << QStringList{"a", "b", "c", "d"} << "AaBbCcDd";
        QTest::newRow("chained") << kCases << "params" << "" << QStringList{"{1}", "x", "", ""} << "AxBxC{2}D{3}";
        QTest::newRow("empty param keeps {2}") << kCases << "params" << "" << QStringList{"0", "1", "", "3"}
                                               << "A0B1C{2}D3";
        QTest::newRow("param with @@") << kCases << "params" << "" << QStringList{"@@", "", "", ""}
                                       << "A7410B{1}C{2}D{3}";
        QTest::newRow("model in value") << kCases << "model" << "fallback" << none << "VQR-7410 and 7410";
        QTest::newRow("model in fallback") << kCases << "missing" << "VQR-@@" << none << "VQR-7410";
        // A key present with an empty value wins over the fallback.
        QTest::newRow("present but empty") << kCases << "empty" << "fallback" << none << "";
        QTest::newRow("missing key") << kCases << "nvrpwd_06" << "Failed to set account password" << none
                                     << "Failed to set account password";
        // Keys compare without case and surrounding blanks; values lose their blanks.
        QTest::newRow("blanks and case") << kCases << "  spaced KEY " << "" << none << "spaced value";
        QTest::newRow("mixed case") << kCases << "mixedcase" << "" << none << "found";
        QTest::newRow("first of equal keys") << kCases << "dup" << "" << none << "first";
        QTest::newRow("other section") << kCases << "outside" << "fb" << none << "fb";
        QTest::newRow("utf-16 text") << kCases << "unicode" << "" << none << QString::fromUtf8("Grüße – 日本語");
        // The English file is code page 950 with three Big5 sequences.
        QTest::newRow("english big5 ellipsis") << kEnglish << "Searching device" << "x" << none
                                               << QString::fromUtf8("Searching for devices…");
        QTest::newRow("english big5 apostrophe") << kEnglish << "vexar_04" << "x" << none
                                                 << QString::fromUtf8("I don’t want to use the orbnest service. "
                                                                      "(You will not be able to access your NVR "
                                                                      "remotely if you choose this option.)");
        QTest::newRow("english model") << kEnglish << "intro_10" << "x" << none << "How to reset your VQR-7410";
        QTest::newRow("english trailing-blank key") << kEnglish << "camsearch_03 " << "x" << none
                                                    << "How to install your network camera.";
        QTest::newRow("traditional chinese") << kTraditional << "Next" << "Next" << none
                                             << QString::fromUtf8("下一步");
        QTest::newRow("german utf-16") << kGerman << "Back" << "Back" << none << QString::fromUtf8("Zurück");
        QTest::newRow("german lacks the key") << kGerman << "nvrpwd_x_not_there" << "Incorrect password."
                                              << none << "Incorrect password.";
    }
    void lookup() {
        QFETCH(int, language);
        QFETCH(QString, key);
        QFETCH(QString, fallback);
        QFETCH(QStringList, params);
        QFETCH(QString, expected);
        QVERIFY(Load(language));
        while (params.size() < 4) params << QString();
        QCOMPARE(LanguageCatalog::Instance().Lookup(key, fallback, params[0], params[1], params[2], params[3]),
                 expected);
    }

    void longValueIsCut() {
        QVERIFY(Load(kCases));
        const QString v = Tr("long", "");
        QCOMPARE(v.size(), kLookupMaxChars);
        QCOMPARE(v, QString(kLookupMaxChars, QLatin1Char('x')));
    }

    // The byte-order mark alone decides how a UTF-16 file is read.
    void utf16Marks_data() {
        QTest::addColumn<QByteArray>("afterMark");
        QTest::addColumn<int>("keys");
        const QByteArray body = Utf16LE(u"; a comment first\r\n[language]\r\nok=Yes\r\nnext=Next\r\n");
        QTest::newRow("plain") << body << 2;
        QTest::newRow("doubled mark") << QByteArray("\xFF\xFE") + body << 2;
        // U+FFFE first: the rest stays little-endian; only the comment line is spoilt.
        QTest::newRow("U+FFFE first") << QByteArray("\xFE\xFF") + body << 2;
    }
    void utf16Marks() {
        QFETCH(QByteArray, afterMark);
        QFETCH(int, keys);
        const QHash<QString, QString> values = LanguageCatalog::Parse(QByteArray("\xFF\xFE") + afterMark);
        QCOMPARE(values.size(), keys);
        QCOMPARE(values.value(QStringLiteral("ok")), QStringLiteral("Yes"));
        QCOMPARE(values.value(QStringLiteral("next")), QStringLiteral("Next"));
    }

    void codes_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("web");
        QTest::addColumn<int>("recorder");
        QTest::newRow("english") << 0 << "en" << 4;
        QTest::newRow("traditional") << 4 << "zh_TW" << 23;
        QTest::newRow("german") << 6 << "de" << 2;
        QTest::newRow("japanese") << 21 << "jp" << 11;
        QTest::newRow("unknown is english") << 22 << "en" << 4;
        QTest::newRow("negative is english") << -1 << "en" << 4;
    }
    void codes() {
        QFETCH(int, language);
        auto& c = LanguageCatalog::Instance();
        c.currentLanguage = language;
        QFETCH(QString, web);
        QFETCH(int, recorder);
        QCOMPARE(c.LanguageCode(), web);
        QCOMPARE(c.RecorderLanguageCode(), recorder);
        c.currentLanguage = 0;
    }

    // A language whose resource is missing keeps the previous file in use, and the
    // folder gets no file for it.
    void missingResourceKeepsPrevious() {
        QVERIFY(Load(kGerman));
        QVERIFY(!Load(kPortuguese));
        QCOMPARE(Tr("Back", "Back"), QString::fromUtf8("Zurück"));
        QVERIFY(!QFile::exists(LanguageCatalog::Instance().languageFolder + "PT.ini"));
    }

    // An unknown index writes and reads the English file.
    void unknownIndexIsEnglish() {
        QVERIFY(Load(99));
        QVERIFY(QFile::exists(LanguageCatalog::Instance().languageFolder + "EN.ini"));
        QCOMPARE(Tr("Searching device", "x"), QString::fromUtf8("Searching for devices…"));
    }

    // The file lands byte for byte in a private folder (0700) under the given base,
    // and a stale or planted file of the same name is replaced, not appended to.
    void writesPrivateFolderAtomically() {
        QTemporaryDir base;
        Folders::OverrideTempBase(base.path());
        const QString folder = base.path() + "/vqr-wizard";
        QVERIFY(QDir().mkpath(folder));
        QFile planted(folder + "/DE.ini");
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("[language]\r\nBack=planted\r\n");
        planted.close();
        ::chmod(QFile::encodeName(folder).constData(), 0777);

        QVERIFY(Load(kGerman));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QCOMPARE(LanguageCatalog::Instance().languageFolder, folder + "/");

        QFile written(folder + "/DE.ini");
        QVERIFY(written.open(QIODevice::ReadOnly));
        QFile source(QString::fromLocal8Bit(qgetenv("VQR_SOURCE_DIR")) + "/res/lang/DE.ini");
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), source.readAll());
        QCOMPARE(Tr("Back", "Back"), QString::fromUtf8("Zurück"));
        // No temporary file is left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"DE.ini"});
        Folders::OverrideTempBase(m_base.path());
    }

    // A folder that is not ours to use (here: a symbolic link planted in its place) is
    // refused; a folder that cannot be written leaves every lookup on its fallback.
    void refusesPlantedLinkAndUnwritableFolder() {
        QTemporaryDir base, elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), base.path() + "/vqr-wizard"));
        Folders::OverrideTempBase(base.path());
        QVERIFY(!Load(kGerman));
        QCOMPARE(Tr("Back", "Back"), QString("Back"));
        QVERIFY(QDir(elsewhere.path()).entryList(QDir::Files).isEmpty());

        Folders::OverrideTempBase(base.path() + "/does/not/exist");
        QVERIFY(!Load(kEnglish));
        QCOMPARE(Tr("Next", "Next"), QString("Next"));
        Folders::OverrideTempBase(m_base.path());
    }
};

QTEST_GUILESS_MAIN(TestLanguageCatalog)
#include "tst_languagecatalog.moc"
