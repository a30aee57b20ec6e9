// Every text the program asks the language catalogue for is in each of the 22 language
// files: a key missing from one shows that language's users the English fallback. The
// keys come from the program itself: those named at the call sites in the source, and
// those every page and overlay asks for while it is shown in each of its states (keys
// kept in tables and built at run time).

#include "CInterDialog.h"
#include "COverlayPage.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "NetworkInterfaces.h"
#include "PageTable.h"
#include "Resource.h"
#include "ScreenTable.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The keys written out at a call on the catalogue: Tr(QStringLiteral("key"), ...),
// Tr(QLatin1String("key"), ...), Lookup("key", ...).
QSet<QString> KeysInSource(const QString& sourceDir, int* files) {
    static const QRegularExpression call(
        R"re(\b(?:Tr|Lookup)\(\s*(?:QStringLiteral|QLatin1String|QString::fromLatin1|u)?\(?\s*"([^"]+)")re");
    QSet<QString> keys;
    QDirIterator it(sourceDir + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        ++*files;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.trimmed().startsWith(QLatin1String("//"))) continue; // examples in comments
            for (auto m = call.globalMatch(line); m.hasNext();)
                keys.insert(m.next().captured(1).trimmed().toLower());
        }
    }
    return keys;
}
} // namespace

class TestTextKeys : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase() {
        OverrideLocalIPv4Addresses(std::vector<LocalIPv4>{});
        Folders::OverrideTempBase(m_home.path());
        Folders::OverrideAppData(m_home.path() + "/appdata");
        LanguageCatalog::Instance().currentLanguage = 0;
        QVERIFY(LanguageCatalog::Instance().LoadLanguage(0));
    }

    void everyKeyInEveryLanguage() {
        const QString sourceDir = qEnvironmentVariable("VQR_SOURCE_DIR");
        QVERIFY2(!sourceDir.isEmpty(), "VQR_SOURCE_DIR names the source tree");
        int files = 0;
        QSet<QString> asked = KeysInSource(sourceDir, &files);
        QVERIFY2(files > 50 && asked.size() > 100, qPrintable(QStringLiteral("%1 keys in %2 files")
                                                                   .arg(asked.size())
                                                                   .arg(files)));

        // Every screen of a run, with what its page and overlay ask for on the way.
        QSet<QString> shown;
        LanguageCatalog::RecordKeys(&shown);
        {
            CInterDialog wizard(WizardPageTable());
            wizard.show();
            for (const ScreenTable::Screen* screen : ScreenTable::All())
                ScreenTable::Show(wizard, *screen).reset();
        }
        LanguageCatalog::RecordKeys(nullptr);
        QVERIFY2(shown.size() > 100, qPrintable(QString::number(shown.size())));
        asked += shown;

        // Each key that some file lacks, with the files that lack it.
        QMap<QString, QStringList> lacking;
        for (int i = 0; i < kLanguageCount; ++i) {
            const LanguageInfo& info = LanguageCatalog::Info(i);
            const QHash<QString, QString> values = LanguageCatalog::Parse(Resource::Bytes("INI", info.resourceId));
            QVERIFY2(values.size() > 100, info.fileName);
            for (const QString& key : asked)
                if (!values.contains(key)) lacking[key] << QString::fromLatin1(info.fileName).section('.', 0, 0);
        }
        for (auto it = lacking.begin(); it != lacking.end(); ++it)
            qWarning("%s: not in %s", qPrintable(it.key()), qPrintable(it.value().join(QLatin1Char(' '))));
        QVERIFY2(lacking.isEmpty(), qPrintable(QStringLiteral("%1 keys missing from some language file (listed above)")
                                                   .arg(lacking.size())));
    }
};

QTEST_MAIN(TestTextKeys)
#include "tst_textkeys.moc"
