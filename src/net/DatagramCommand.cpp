/*
 * Connects the device search, the local interfaces and the worker's command channel. An address
 * helper picks the local address facing the device. Login or ChangePassword parses the texts,
 * opens the channel and sends. Await then polls the worker's state and login identifier through
 * Outcome until there is a result, the poll limit is reached or the job stops.
 */
#include "DatagramCommand.h"

#include "DeviceSearch.h"
#include "DiscoveryProtocol.h"
#include "Job.h"
#include "NetworkInterfaces.h"
#include "RecorderWorker.h"
#include "UdpCommandChannel.h"

#include <climits>

namespace DatagramCommand {

QString AddressHearing(const DeviceSearch& search, const QString& deviceAddress) {
    if (deviceAddress.isEmpty() || search.RecordCount() == 0) return {};
    const int index = search.FindInterfaceByIp(deviceAddress);
    // The record's interface index is the index of the endpoint that heard the recorder, so that
    // endpoint's local address is the one facing it.
    return index == -1 ? QString() : search.EndpointAddress(index);
}

QString AddressOnSubnetOf(const QString& deviceAddress) {
    for (const LocalIPv4& local : LocalIPv4Addresses())
        if (local.SubnetHolds(deviceAddress)) return local.address;
    return {};
}

namespace {
bool Prepare(RecorderWorker& worker, const QString& localAddress, const QString& address, const QString& mac,
             Ipv4Bytes* ip, MacBytes* macBytes) {
    // Each step runs only if the ones before it succeeded, so the channel is opened only for a
    // non-empty local address and two texts that both parse.
    return !localAddress.isEmpty() && Discovery::ParseIpText(address, ip) &&
           Discovery::ParseMacText(mac, macBytes) && worker.OpenCommandChannel(localAddress);
}
} // namespace

bool Login(RecorderWorker& worker, const QString& localAddress, const QString& address, const QString& mac,
           const QString& user, const QString& password) {
    Ipv4Bytes ip{};
    MacBytes macBytes{};
    return Prepare(worker, localAddress, address, mac, &ip, &macBytes) &&
           worker.Login(ip, user, Discovery::kPort, macBytes, password);
}

bool ChangePassword(RecorderWorker& worker, const QString& localAddress, const QString& address,
                    const QString& mac, const QString& user, const QString& currentPassword,
                    const QString& newPassword) {
    Ipv4Bytes ip{};
    MacBytes macBytes{};
    return Prepare(worker, localAddress, address, mac, &ip, &macBytes) &&
           worker.ChangePassword(ip, user, Discovery::kPort, macBytes, currentPassword, newPassword);
}

int32_t Outcome(int32_t channelState, uint32_t loginId, Kind kind) {
    switch (channelState) {
    case UdpCommandChannel::Waiting:
        return kWaiting;
    case UdpCommandChannel::Done:
        if (kind == Kind::ChangePassword) return 1;
        // A login identifier is returned as itself only if it fits a positive int32_t. Both 0 and
        // anything above INT32_MAX, such as 0x80000000, count as refused.
        return loginId == 0 || loginId > uint32_t(INT32_MAX) ? kRefused : int32_t(loginId);
    case UdpCommandChannel::TimedOut:
        return kTimedOut;
    default:
        return kRefused;
    }
}

int32_t Await(const RecorderWorker& worker, Job& job, int polls, int periodMs, Kind kind) {
    for (int i = 0; i < polls; ++i) {
        // Each poll sleeps first, so the state is read no sooner than periodMs after the call.
        // With 128 polls of 50 ms the wait lasts about 6400 ms at most.
        if (!job.Sleep(periodMs)) return kStopped;
        const int32_t outcome = Outcome(worker.State(), worker.LoginId(), kind);
        if (outcome != kWaiting) return outcome;
    }
    // With polls of 0 or less, nothing sleeps and the job's running flag alone decides the result.
    return job.Running() ? kWaiting : kStopped;
}

} // namespace DatagramCommand
