// Start-up of the whole program: in process through the same entry point as the real
// executable, and the real vqr-wizard binary on the offscreen platform.

#include "CInterDialog.h"
#include "COrvaleDlg.h"
#include "PageTable.h"
#include "WizardApp.h"
#include "WizardMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {
int g_failures = 0;
#define CHECK(cond)                                                                                          \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "FAIL %s:%d: %s\n", __FILE__, __LINE__, #cond);                             \
            ++g_failures;                                                                                    \
        }                                                                                                    \
    } while (0)

// The real binary comes up, writes its language file into a private folder and its icon
// file into the application-data folder, stays up, and is still running when stopped.
void RealBinaryStaysUp() {
    QTemporaryDir home;
    QProcess wizard;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
    QDir().mkpath(home.path() + "/run");
    QFile::setPermissions(home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    wizard.setProcessEnvironment(env);
    wizard.start(qEnvironmentVariable("VQR_BUILD_DIR") + "/vqr-wizard", {});
    CHECK(wizard.waitForStarted(5000));
    CHECK(!wizard.waitForFinished(2500)); // still up after 2.5 s
    CHECK(wizard.state() == QProcess::Running);
    CHECK(QFile::exists(home.path() + "/run/vqr-wizard/EN.ini"));
    CHECK(QFile::exists(home.path() + "/data/Vexaro/vqr-wizard/VQR-7410.ico"));
    wizard.terminate();
    wizard.waitForFinished(5000);
    if (wizard.state() != QProcess::NotRunning) {
        wizard.kill();
        wizard.waitForFinished(5000);
    }
}
} // namespace

int main(int argc, char** argv) {
    // Everything the program writes goes to a throw-away home.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    qputenv("XDG_RUNTIME_DIR", "");
    qputenv("TMPDIR", QFile::encodeName(home.path()));

    // In process: the entry point shows the shadow window, opens the controller on
    // page 1 and returns once the controller is closed.
    bool sawController = false;
    const int rc = RunWizard(argc, argv, WizardPageTable(), [&](QApplication&, COrvaleDlg& window) {
        QTimer::singleShot(600, &window, [&] {
            CInterDialog* c = window.Controller();
            sawController = c->isVisible() && c->PageIndex() == 1 && c->CurrentPage() &&
                            c->CurrentPage()->objectName() == "CHomeDlg" && window.isVisible();
            PostWindowMessage(c, WM_WIZARD_NAV, NAV_CLOSE, 0);
        });
    });
    CHECK(rc == 0);
    CHECK(sawController);
    {
        int qargc = 1;
        QCoreApplication app(qargc, argv);
        RealBinaryStaysUp();
    }
    std::printf("%s: %d failure(s)\n", argv[0], g_failures);
    return g_failures ? 1 : 0;
}
