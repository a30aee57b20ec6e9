#pragma once
// What the recorder pages' tests share: vqr-sim on the device side of the test network
// with a state file, the real controller (offscreen) whose search has found the
// recorders, a recorder chosen as the search page would choose it, the wizard moved to a
// page by the controller's own navigation, and reads of what vqr-sim holds and was asked.

#include "CInterDialog.h"
#include "Folders.h"
#include "LanguageCatalog.h"
#include "PageTable.h"
#include "Resource.h"
#include "TestNetwork.h"
#include "WizardMessages.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class RecorderPageFixture {
public:
    // Refuses outside the test network; starts vqr-sim with these devices, then the
    // controller, and runs one search.
    bool Start(const QStringList& devices, QString* error) {
        if (!InsideTestNetwork(error)) {
            *error = "refusing to run outside scripts/netns: " + *error;
            return false;
        }
        Folders::OverrideTempBase(m_home.path());
        Folders::OverrideAppData(m_home.path() + "/appdata");
        LanguageCatalog::Instance().currentLanguage = 0;
        LanguageCatalog::Instance().LoadLanguage(0);
        m_stateFile = m_home.filePath("state.json");
        if (!m_sim.Start(QStringList{"--state", m_stateFile} + devices, error)) return false;
        m_c = std::make_unique<CInterDialog>(WizardPageTable());
        m_c->show();
        if (!QTest::qWaitForWindowExposed(m_c.get())) {
            *error = "the wizard did not show";
            return false;
        }
        // The port each recorder announced comes from the search.
        if (m_c->Context().Search().StartSearch() != DeviceSearch::Searching) {
            *error = "the search did not start";
            return false;
        }
        if (!QTest::qWaitFor([this] { return m_c->Context().Search().State() == DeviceSearch::Finished; },
                             10000)) {
            *error = "the search did not finish";
            return false;
        }
        return true;
    }
    bool Stop() {
        m_c.reset();
        return m_sim.Stop();
    }

    CInterDialog& Wizard() const { return *m_c; }
    SimProcess& Sim() { return m_sim; }

    // The recorder the search page would have chosen (a MAC the search did not see
    // leaves no record: the port is then 80).
    void Choose(const char* ip, const char* mac) {
        WizardState& state = m_c->Context().State();
        state.recorderAddress = QString::fromLatin1(ip);
        state.recorderKey = QString::fromLatin1(mac);
        state.adminUser = QStringLiteral("admin");
        state.adminPassword.clear();
        state.formatMayRun = false;
        const DeviceSearch& search = m_c->Context().Search();
        const int found = search.FindRecordByMac(state.recorderKey);
        state.chosenRecorder.reset();
        if (found >= 0) state.chosenRecorder = *search.Record(found);
    }
    // Moves the wizard to page index as Next on the page before it would.
    template <class Page> Page* GoTo(int index) {
        PostWindowMessage(m_c.get(), WM_WIZARD_NAV, NAV_HOME, 0);
        PostWindowMessage(m_c.get(), WM_WIZARD_NAV, NAV_NEXT, index - PAGE_HOME - 1);
        QCoreApplication::processEvents();
        return m_c->PageIndex() == index ? qobject_cast<Page*>(m_c->CurrentPage()) : nullptr;
    }
    void Post(unsigned msg, WPARAM wParam = 0) {
        PostWindowMessage(m_c.get(), msg, wParam, 0);
        QCoreApplication::processEvents();
    }

    // What vqr-sim's recorder number index holds now.
    QJsonObject State(int index) const {
        QFile file(m_stateFile);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll())["recorders"][index].toObject();
    }
    // Requests to one recorder (on any of its ports) whose log line holds text.
    int Requests(const char* ip, const QByteArray& text) const {
        int n = 0;
        for (const QByteArray& line : m_sim.Output().split('\n'))
            n += line.contains(QByteArray("recorder ") + ip + ':') && line.contains(" GET " + text);
        return n;
    }

    // A text of the current language, as its file has it.
    static QString FileText(const char* key) {
        const auto values = LanguageCatalog::Parse(
            Resource::Bytes(QStringLiteral("INI"),
                            LanguageCatalog::Info(LanguageCatalog::Instance().currentLanguage).resourceId));
        return values.value(QString::fromLatin1(key).toLower());
    }

private:
    QTemporaryDir m_home;
    QString m_stateFile;
    SimProcess m_sim;
    std::unique_ptr<CInterDialog> m_c;
};
