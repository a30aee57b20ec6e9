#include "AdminCheckJob.h"

#include "DeviceSearch.h"
#include "DiscoveryProtocol.h"
#include "RecorderWorker.h"
#include "UdpCommandChannel.h"
#include "WizardMessages.h"

int32_t AdminCheckJob::Outcome(int32_t channelState, uint32_t loginId) {
    switch (channelState) {
    case UdpCommandChannel::Waiting:
        return 0;
    case UdpCommandChannel::Done:
        return loginId == 0 || loginId > uint32_t(INT32_MAX) ? -2 : int32_t(loginId);
    case UdpCommandChannel::TimedOut:
        return -1;
    default:
        return -2;
    }
}

bool AdminCheckJob::SendFactoryLogin() const {
    if (recorderAddress.isEmpty() || recorderKey.isEmpty() || search->RecordCount() == 0) return false;
    const int index = search->FindInterfaceByIp(recorderAddress);
    if (index == -1) return false;
    const QString local = search->EndpointAddress(index);
    Ipv4Bytes ip{};
    MacBytes mac{};
    if (local.isEmpty() || !Discovery::ParseIpText(recorderAddress, &ip) ||
        !Discovery::ParseMacText(recorderKey, &mac))
        return false;
    return worker->OpenCommandChannel(local) &&
           worker->Login(ip, QStringLiteral("admin"), Discovery::kPort, mac, QString());
}

void AdminCheckJob::Unreachable() const {
    PostWindowMessage(passwordPage->load(std::memory_order_acquire), WM_RECORDER_UNREACHABLE, 0, 0);
}

void AdminCheckJob::Run(Job& job) const {
    decided->store(0, std::memory_order_release);
    undecided->store(1, std::memory_order_release);
    running->store(1, std::memory_order_release);

    int32_t outcome = 0;
    if (job.Running()) {
        if (!SendFactoryLogin()) {
            decided->store(1, std::memory_order_release);
            undecided->store(0, std::memory_order_release);
            Unreachable();
            running->store(0, std::memory_order_release);
            return;
        }
        for (int i = 0; i < kPolls && outcome == 0 && job.Sleep(kPollMs); ++i)
            outcome = Outcome(worker->State(), worker->LoginId());
    }

    if (!job.Running()) { // stopped: nothing is known
        decided->store(0, std::memory_order_release);
        undecided->store(1, std::memory_order_release);
    } else if (outcome == 1 || outcome == -1) { // the factory login works, or no answer came
        decided->store(1, std::memory_order_release);
        undecided->store(0, std::memory_order_release);
        if (outcome == -1) Unreachable();
    } else { // refused, another identifier, or still waiting after the last poll
        decided->store(0, std::memory_order_release);
        undecided->store(1, std::memory_order_release);
    }
    running->store(0, std::memory_order_release);
}
