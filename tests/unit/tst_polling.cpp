// The waiting conventions the pages share: the worker's state word mapped to an outcome
// and polled at a period up to a limit; the datagram channel's outcomes; the recorder's
// portal text read into the cloud texts.

#include "CloudTexts.h"
#include "DatagramCommand.h"
#include "Job.h"
#include "Polling.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <vector>

// Runs Polling::Wait on a Job's thread, so the wait has a real Job to sleep on and to be stopped
// through.
class TestPolling : public QObject {
    Q_OBJECT
private slots:
    // A sequence of state words, one per poll (the last repeats), against a limit.
    void wait_data() {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("outcome");
        // "polls" is the count Wait reports through its last argument.
        QTest::addColumn<int>("polls");
        // Read from these rows: word 2 gives kSucceeded, 3 gives kFailed, 1 keeps polling, and 0,
        // 4 or any other word gives kOther; polling ends at the first word that is not 1.
        QTest::newRow("succeeds at once") << QList<int>{2} << 10 << int(Polling::kSucceeded) << 1;
        QTest::newRow("runs, then succeeds") << QList<int>{1, 1, 1, 2} << 10 << int(Polling::kSucceeded) << 4;
        QTest::newRow("times out") << QList<int>{1, 3} << 10 << int(Polling::kFailed) << 2;
        QTest::newRow("fails") << QList<int>{1, 4} << 10 << int(Polling::kOther) << 2;
        QTest::newRow("idle") << QList<int>{0} << 10 << int(Polling::kOther) << 1;
        QTest::newRow("unknown word") << QList<int>{1, 99} << 10 << int(Polling::kOther) << 2;
        // When the limit is reached while the word is still 1, Wait gives kRunning after exactly
        // limit polls.
        QTest::newRow("still running at the limit") << QList<int>{1} << 5 << int(Polling::kRunning) << 5;
        QTest::newRow("done on the last poll")
            << QList<int>{1, 1, 1, 1, 2} << 5 << int(Polling::kSucceeded) << 5;
        // Worked case: the 2 would be the sixth word, but only five polls are made and the fifth
        // reads 1, so the outcome is kRunning with 5 polls.
        QTest::newRow("done one poll too late")
            << QList<int>{1, 1, 1, 1, 1, 2} << 5 << int(Polling::kRunning) << 5;
        // A limit of 0 reads no word at all and reports kRunning with a count of 0.
        QTest::newRow("no polls at all") << QList<int>{2} << 0 << int(Polling::kRunning) << 0;
    }
    void wait() {
        QFETCH(QList<int>, states);
        QFETCH(int, limit);
        QFETCH(int, outcome);
        QFETCH(int, polls);
        Job job;
        // -100 and -1 lie outside every expected value, so a count that Wait never wrote fails the
        // comparison.
        int got = -100, count = -1;
        job.Start([&](Job& self) {
            int i = 0;
            // The index is clamped to the last entry, so the last word repeats for as many polls
            // as Wait asks for; the period is 1 ms.
            got = Polling::Wait([&] { return int32_t(states[std::min<int>(i++, states.size() - 1)]); }, 1,
                                limit, self, &count);
        });
        // Waits until the body has returned, so the Stop(0) that follows comes after the body has
        // ended and got and count are final.
        while (job.Active())
            QThread::msleep(1);
        job.Stop(0);
        QCOMPARE(got, outcome);
        QCOMPARE(count, polls);
    }

    // A stop ends a wait at once and says so, even at a long period.
    void stopEndsTheWait() {
        Job job;
        std::atomic<int> got{-100};
        // The word stays 1 and the period is a minute, so the only way out within the 3000 ms
        // bound is the stop waking the wait, which then reports kStopped.
        job.Start([&](Job& self) { got = Polling::Wait([] { return int32_t(1); }, 60000, 100, self); });
        QTest::qWait(20);
        QVERIFY(job.Stop(3000));
        QCOMPARE(got.load(), int(Polling::kStopped));
    }

    void datagramOutcome_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<uint>("loginId");
        QTest::addColumn<bool>("login");
        QTest::addColumn<int>("outcome");
        // Read from these rows: state 1 is kWaiting, 3 is kTimedOut, 0 and 4 are kRefused, and
        // state 2 gives the login identifier, or 1 for a password change.
        QTest::newRow("waiting") << 1 << 0u << true << int(DatagramCommand::kWaiting);
        QTest::newRow("login accepted") << 2 << 1u << true << 1;
        QTest::newRow("login, another identifier") << 2 << 7u << true << 7;
        // An identifier of 0 is not taken as a login, so the outcome is kRefused rather than 0.
        QTest::newRow("login, identifier 0") << 2 << 0u << true << int(DatagramCommand::kRefused);
        // 0x80000000 is one past the largest int and would turn negative as an int outcome, so it
        // is refused as well.
        QTest::newRow("login, identifier past int")
            << 2 << 0x80000000u << true << int(DatagramCommand::kRefused);
        QTest::newRow("timed out") << 3 << 1u << true << int(DatagramCommand::kTimedOut);
        QTest::newRow("refused") << 4 << 1u << true << int(DatagramCommand::kRefused);
        QTest::newRow("closed") << 0 << 1u << true << int(DatagramCommand::kRefused);
        // A password change is confirmed, whatever identifier an earlier login left.
        QTest::newRow("change confirmed") << 2 << 0u << false << 1;
        QTest::newRow("change refused") << 4 << 5u << false << int(DatagramCommand::kRefused);
    }
    void datagramOutcome() {
        QFETCH(int, state);
        QFETCH(uint, loginId);
        QFETCH(bool, login);
        QFETCH(int, outcome);
        QCOMPARE(DatagramCommand::Outcome(state, loginId,
                                          login ? DatagramCommand::Kind::Login
                                                : DatagramCommand::Kind::ChangePassword),
                 outcome);
    }

    void cloudTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields"); // registered, supported, url, number, dfp, model, link
        QTest::addColumn<bool>("offers");
        // The text is split at each "&" into the seven fields, in the column order.
        QTest::newRow("not registered")
            << "0&1&https://192.0.2.80/&7220&ab12&VQR-7410&http://192.0.2.20/"
            << QStringList{"0", "1", "https://192.0.2.80/", "7220", "ab12", "VQR-7410", "http://192.0.2.20/"}
            << true;
        QTest::newRow("registered") << "1&1&u&n&d&m&l" << QStringList{"1", "1", "u", "n", "d", "m", "l"}
                                    << false;
        // Registration is offered only when the first field is exactly "0" and the second exactly
        // "1".
        QTest::newRow("no cloud") << "0&0&u&n&d&m&l" << QStringList{"0", "0", "u", "n", "d", "m", "l"}
                                  << false;
        // Nothing read: the cloud page stays away.
        QTest::newRow("empty") << "" << QStringList{"", "0", "", "", "", "", ""} << false;
        // Only the first two fields decide the offer, so the missing rest does not block it; in
        // the next row the split at every "&" makes "b=2" the portal number and drops the eighth
        // piece, "l".
        QTest::newRow("short") << "0&1" << QStringList{"0", "1", "", "", "", "", ""} << true;
        // A raw "&" inside a value moves the later fields, as the recorder joins them.
        QTest::newRow("ampersand in the address")
            << "0&1&https://p/?a=1&b=2&7220&d&m&l"
            << QStringList{"0", "1", "https://p/?a=1", "b=2", "7220", "d", "m"} << true;
        // " 1" is not "1", as nothing is trimmed, so no registration is offered.
        QTest::newRow("comparisons are exact")
            << "0& 1&u" << QStringList{"0", " 1", "u", "", "", "", ""} << false;
    }
    void cloudTexts() {
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        QFETCH(bool, offers);
        const CloudTexts t = CloudTexts::FromPortalText(text);
        QCOMPARE((QStringList{t.cloudRegistered, t.cloudSupported, t.portalUrl, t.portalNumber, t.portalDfp,
                              t.model, t.localLink}),
                 fields);
        // Checks the offer as well as the fields, since the two can disagree with what a loose
        // reading would suggest.
        QCOMPARE(t.OffersRegistration(), offers);
    }
};

QTEST_GUILESS_MAIN(TestPolling)
#include "tst_polling.moc"
