/*
 * Polls the recorder's storage state over HTTP and publishes it through shared atomics. Run drives
 * the loop on the job thread, and Read turns each reply into an Info. Run first resolves the
 * recorder's HTTP port from the device search. It then repeats connect, fetch, parse and store
 * until the job stops. The hard-drive page only hears of a change through a posted message; the
 * atomics are read by whoever holds the StorageStatus.
 */
#include "StoragePollJob.h"

#include "DeviceSearch.h"
#include "HttpGet.h"
#include "PageContext.h"
#include "RecorderReply.h"
#include "WizardMessages.h"

#include <vector>

StoragePollJob::Info StoragePollJob::Read(const QByteArray& bytes) {
    const RecorderReply reply(bytes);
    Info info;
    info.plugged = reply.RawValue("plug") == "1";
    info.ready = reply.RawValue("ready") == "1";
    info.deviceName = reply.Value("devicename");
    // The layout is the sixth item of the partition the recorder uses.
    const QString partition =
        reply.Value(QByteArray("partitioninfo") + reply.RawValue("usedpartition").toByteArray());
    const QString code = RecorderReply::Item(partition, QStringLiteral(","), 5);
    // Only a single character from '0' to '5' is taken: "3" gives 3, while "12", "7" or an empty
    // item leave layout at -1.
    if (code.size() == 1 && code[0] >= QLatin1Char('0') && code[0] <= QLatin1Char('5'))
        info.layout = code[0].digitValue();
    return info;
}

void StoragePollJob::Run(Job& job) const {
    const int record = search->FindRecordByMac(recorderKey);
    const RecorderRecord* r = record >= 0 ? search->Record(record) : nullptr;
    // Port stays 0 when the recorder is not among the search's records.
    const uint16_t port = r ? r->HttpPort() : 0;

    std::atomic<int32_t>* plugged = &status->plugged;
    std::atomic<int32_t>* ready = &status->ready;
    std::atomic<int32_t>* layout = &status->layout;
    // Cleared before the first request, so a new run never shows what an earlier run left behind.
    plugged->store(0, std::memory_order_release);
    ready->store(0, std::memory_order_release);
    layout->store(0, std::memory_order_release);
    bool first = true;
    QString deviceName;
    HttpGet http(&job.RunFlag());
    std::vector<char> buffer(kReplyBufferSize);

    while (job.Running()) {
        // Taken before the request, so the comparison below also sees the forced ready set later
        // in the same cycle.
        const int32_t before = ready->load(std::memory_order_acquire);
        if (http.Connect(recorderAddress, adminUser, adminPassword, kTimeoutMs, false,
                         HttpGet::Peer::LanDevice, port)) {
            std::fill(buffer.begin(), buffer.end(), 0);
            int64_t size = kReplyBufferSize;
            if (http.GetToBuffer(QStringLiteral("/config/storageinfo?storageid=0"), buffer.data(), size)) {
                const Info info = Read(QByteArray(buffer.data(), qsizetype(size)));
                plugged->store(info.plugged ? 1 : 0, std::memory_order_release);
                ready->store(info.ready ? 1 : 0, std::memory_order_release);
                deviceName = info.deviceName;
                // A reply without a valid layout keeps the last known one.
                if (info.layout >= 0) layout->store(info.layout, std::memory_order_release);
            } else if (job.Running()) {
                // No answer: no drive is known, whatever an earlier answer named.
                plugged->store(0, std::memory_order_release);
                ready->store(0, std::memory_order_release);
                deviceName.clear();
            } else {
                break; // stopped midway: a cancelled request says nothing about the drive
            }
        }
        job.Sleep(50);
        http.CloseAll();
        if (job.Running()) job.Sleep(300);
        // A named device counts as ready whatever the reply's ready flag said.
        if (!deviceName.isEmpty()) ready->store(1, std::memory_order_release);
        // A stop during the sleeps ends the loop before posting, so a stopped job sends the page
        // nothing.
        if (!job.Running()) break;
        if (first || ready->load(std::memory_order_acquire) != before) {
            PostWindowMessage(hardDrivePage->load(std::memory_order_acquire), WM_STORAGE_INFO,
                              ready->load(std::memory_order_acquire),
                              plugged->load(std::memory_order_acquire));
            first = false;
        }
        job.Sleep(500);
    }
}
