#pragma once
// The datagram Login and ChangePassword to one device (the recorder, or a camera that
// takes them over the datagram protocol), sent through the worker's command channel:
// pick the computer's address that faces the device, read the device's address and MAC
// texts, open the channel there, send, then poll the channel's state word.
//
//   const QString local = DatagramCommand::AddressHearing(search, address);
//   if (DatagramCommand::Login(worker, local, address, mac, "admin", password)) {
//       const int32_t outcome = DatagramCommand::Await(worker, job, 128, 50);
//       ...
//   }

#include <QString>

#include <cstdint>

class DeviceSearch;
class Job;
class RecorderWorker;

namespace DatagramCommand {

// Await's outcomes besides a login identifier (> 0).
enum : int32_t {
    kWaiting = 0,   // no answer within the polls
    kTimedOut = -1, // the channel's own 3000 ms time-out passed
    kRefused = -2,  // refused, closed, or an accepted Login that carried identifier 0
    kStopped = -3,  // the polling job was told to stop
};

// The local address of the search endpoint that heard a recorder with this address;
// empty when the last search has no such record.
QString AddressHearing(const DeviceSearch& search, const QString& deviceAddress);
// The computer's address whose subnet holds deviceAddress; empty when none does.
QString AddressOnSubnetOf(const QString& deviceAddress);

// Open the worker's channel on localAddress and send the command to the device at
// address/mac (dotted text, colon-separated MAC text). False, with nothing sent, when a
// text does not parse, the channel does not open, or the send fails.
bool Login(RecorderWorker& worker, const QString& localAddress, const QString& address, const QString& mac,
           const QString& user, const QString& password);
bool ChangePassword(RecorderWorker& worker, const QString& localAddress, const QString& address,
                    const QString& mac, const QString& user, const QString& currentPassword,
                    const QString& newPassword);

// What a command is waited for: a Login answers with an identifier, a ChangePassword
// with a confirmation.
enum class Kind { Login, ChangePassword };

// The outcome of one channel state: kWaiting while waiting; when done, the login
// identifier for a Login (0 counting as kRefused) and 1 for a ChangePassword; kTimedOut;
// or kRefused.
int32_t Outcome(int32_t channelState, uint32_t loginId, Kind kind = Kind::Login);
// Polls the channel every periodMs, up to polls times, and returns the first outcome
// that is not kWaiting (kWaiting after the last poll, kStopped once job is stopped).
int32_t Await(const RecorderWorker& worker, Job& job, int polls, int periodMs, Kind kind = Kind::Login);

} // namespace DatagramCommand
