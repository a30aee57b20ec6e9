// The platform layer: numbered messages across threads, jobs and timers that always
// end, the 8-bit code page, shortcuts.

#include "Folders.h"
#include "IntervalTimer.h"
#include "Job.h"
#include "Shell.h"
#include "Text.h"
#include "WindowMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {
class Receiver : public MessageWindow<QObject> {
public:
    std::vector<std::tuple<unsigned, WPARAM, LPARAM>> got;

protected:
    LRESULT OnMessage(unsigned msg, WPARAM w, LPARAM l) override {
        got.emplace_back(msg, w, l);
        return LRESULT(w + l);
    }
};
} // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void messagesFromAnotherThread() {
        Receiver r;
        std::thread t([h = r.Handle()] {
            for (int i = 0; i < 100; ++i)
                QVERIFY(PostWindowMessage(h, 1124, i, -i));
        });
        t.join();
        QTRY_COMPARE(r.got.size(), size_t(100));
        QCOMPARE(r.got[42], std::make_tuple(1124u, WPARAM(42), LPARAM(-42)));
        QCOMPARE(SendWindowMessage(&r, 1139, 3, 4), LRESULT(7));
    }

    // A message posted to a window that is gone is dropped, like a post to a closed handle.
    void postToDestroyedWindowIsDropped() {
        auto r = std::make_unique<Receiver>();
        const WindowHandle h = r->Handle();
        QVERIFY(PostWindowMessage(h, 1, 0, 0));
        r.reset();
        QVERIFY(!PostWindowMessage(h, 1, 0, 0));
        QCoreApplication::processEvents();
    }

    // Stop wakes a sleeping job at once and joins it; a job that ignores its flag for a
    // while is still joined (late), so no thread outlives its job.
    void jobStopIsBoundedAndJoins() {
        Job job;
        std::atomic<int> steps{0};
        job.Start([&](Job& self) {
            while (self.Sleep(10000))
                ++steps;
        });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(job.Stop(3000));
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(!job.Active());

        std::atomic<bool> finished{false};
        job.Start([&](Job&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            finished = true;
        });
        QVERIFY(!job.Stop(20)); // not within 20 ms ...
        QVERIFY(finished);      // ... but joined all the same
    }

    void jobRestartStopsTheOldRun() {
        Job job;
        std::atomic<int> running{0}, maxRunning{0};
        for (int i = 0; i < 5; ++i) {
            job.Start([&](Job& self) {
                const int now = ++running;
                maxRunning = std::max(maxRunning.load(), now);
                self.Sleep(5000);
                --running;
            });
        }
        job.Stop();
        QCOMPARE(maxRunning.load(), 1);
        QCOMPARE(running.load(), 0);
    }

    void intervalTimerPeriodicAndStoppable() {
        IntervalTimer timer;
        std::atomic<int> ticks{0};
        timer.Start(20, [&] { ++ticks; });
        QTRY_VERIFY(ticks >= 3);
        timer.Stop();
        const int after = ticks;
        QTest::qWait(80);
        QCOMPARE(ticks.load(), after);

        // A callback that stops its own timer fires once.
        ticks = 0;
        timer.Start(10, [&] {
            ++ticks;
            timer.Stop();
        });
        QTest::qWait(100);
        QCOMPARE(ticks.load(), 1);

        // Stop during a long period returns at once.
        timer.Start(60000, [] {});
        QElapsedTimer clock;
        clock.start();
        timer.Stop();
        QVERIFY(clock.elapsed() < 1000);
    }

    void ansiCodePage_data() {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cp1252 accents") << QByteArray("windows-1252") << QString::fromUtf8("Grüße")
                                        << QByteArray("Gr\xfc\xdf"
                                                      "e");
        QTest::newRow("cp1252 cannot hold")
            << QByteArray("windows-1252") << QString::fromUtf8("a日b") << QByteArray("a?b");
        QTest::newRow("cp1252 emoji is one ?")
            << QByteArray("windows-1252") << QString::fromUtf8("x😀y") << QByteArray("x?y");
        QTest::newRow("utf-8") << QByteArray("UTF-8") << QString::fromUtf8("ü") << QByteArray("\xc3\xbc");
        QTest::newRow("big5") << QByteArray("Big5") << QString::fromUtf8("中") << QByteArray("\xa4\xa4");
    }
    void ansiCodePage() {
        QFETCH(QByteArray, codePage);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        Text::OverrideCodePage(codePage);
        QCOMPARE(Text::ToAnsi(text), bytes);
        if (!bytes.contains('?')) QCOMPARE(Text::FromAnsi(bytes), text);
        Text::OverrideCodePage({});
    }

    void desktopLinkAndOpener() {
        QTemporaryDir desk;
        Folders::OverrideDesktop(desk.path());
        const QString path =
            Shell::CreateDesktopLink("VQR-7410(123)", "https://example.invalid/device#1", "/x/icon.ico");
        QCOMPARE(path, desk.path() + "/VQR-7410(123).desktop");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\nType=Link\n"));
        QVERIFY(text.contains("\nURL=https://example.invalid/device#1\n"));
        QVERIFY(text.contains("\nIcon=/x/icon.ico\n"));
        QVERIFY(!text.contains("Exec="));
        // A link runs nothing: executable by nobody, even where an executable file was before.
        const QFile::Permissions exec = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ExeUser;
        QCOMPARE(QFile::permissions(path) & exec, QFile::Permissions());
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));
        QCOMPARE(Shell::CreateDesktopLink("VQR-7410(123)", "https://example.invalid/", ""), path);
        QCOMPARE(QFile::permissions(path) & exec, QFile::Permissions());
        QVERIFY(QFile::permissions(path) & QFile::ReadOther);
        // A name cannot inject a second line, nor lead out of the folder or hide the file.
        for (const QString& name :
             {QString("a\nExec=rm -rf ~"), QString("../../x"), QString(".hidden"), QString("q\"u'o`te\\x")}) {
            const QString evil = Shell::CreateDesktopLink(name, "u", "");
            QVERIFY2(!evil.isEmpty(), qPrintable(name));
            QCOMPARE(QFileInfo(evil).absolutePath(), QFileInfo(desk.path()).absoluteFilePath());
            QVERIFY(!QFileInfo(evil).fileName().startsWith('.'));
            QVERIFY(!QFileInfo(evil).fileName().contains(QRegularExpression("[\\n\"'`/\\\\]")));
            QFile e(evil);
            QVERIFY(e.open(QIODevice::ReadOnly));
            QVERIFY(!e.readAll().contains("\nExec="));
        }
        QVERIFY(Shell::CreateDesktopLink("x", "", "").isEmpty()); // nothing to open
        Folders::OverrideDesktop({});

        // Icons go into the theme's size folders; only plain icon names are taken.
        QTemporaryDir icons;
        Folders::OverrideIcons(icons.path());
        QVERIFY(Shell::InstallIcon("vqr-test", {{128, "png-128"}, {256, "png-256"}}));
        QFile icon(icons.path() + "/256x256/apps/vqr-test.png");
        QVERIFY(icon.open(QIODevice::ReadOnly));
        QCOMPARE(icon.readAll(), QByteArray("png-256"));
        QVERIFY(QFile::exists(icons.path() + "/128x128/apps/vqr-test.png"));
        QVERIFY(!Shell::InstallIcon("../evil", {{128, "x"}}));
        QVERIFY(!Shell::InstallIcon("ok", {}));
        Folders::OverrideIcons({});

        QString opened;
        Shell::SetOpener([&](const QString& what) {
            opened = what;
            return true;
        });
        QVERIFY(Shell::Open("/some/file.pdf"));
        QCOMPARE(opened, QString("/some/file.pdf"));
        QVERIFY(!Shell::Open(""));
        Shell::SetOpener({});
    }

    // Whether the desktop could open something is heard from its opener, xdg-open (here a
    // stand-in script on the PATH that ends as told and opens nothing): a failing exit
    // reports the failure later, a clean one does not; with no opener at all and no
    // program to hand the address to, Open fails at once.
    void openerFailuresAreReported_data() {
        QTest::addColumn<QString>("script"); // empty: no xdg-open on the PATH
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("failed");
        QTest::newRow("opened") << "exit 0" << true << false;
        QTest::newRow("no program for it") << "exit 3" << true << true;
        QTest::newRow("the program failed") << "exit 4" << true << true;
        QTest::newRow("killed") << "kill -9 $$" << true << true;
        QTest::newRow("no opener") << "" << false << true;
    }
    void openerFailuresAreReported() {
        QFETCH(QString, script);
        QFETCH(bool, opened);
        QFETCH(bool, failed);
        QTemporaryDir bin;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        const QString marker = bin.filePath("asked");
        if (!script.isEmpty()) {
            QFile opener(bin.filePath("xdg-open"));
            QVERIFY(opener.open(QIODevice::WriteOnly));
            opener.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\n%2\n").arg(marker, script).toUtf8());
            opener.close();
            opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        int failures = 0;
        const bool result = Shell::Open("https://example.invalid/faq?a=1&b=2", [&] { ++failures; });
        qputenv("PATH", path);
        QCOMPARE(result, opened);
        if (failed)
            QTRY_COMPARE(failures, 1);
        else
            QTest::qWait(300);
        QCOMPARE(failures, failed ? 1 : 0);
        if (!script.isEmpty()) {
            QFile asked(marker);
            QVERIFY(asked.open(QIODevice::ReadOnly));
            QCOMPARE(asked.readAll().trimmed(), QByteArray("https://example.invalid/faq?a=1&b=2"));
        }
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
