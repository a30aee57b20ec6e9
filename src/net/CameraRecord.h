#pragma once
// One camera the recorder reported: nine ";"-separated texts and two flags.

#include <QString>
#include <QStringList>

#include <cstdint>

struct CameraRecord {
    // The recorder's camera channels: addavdev and delavdev name one by its avdevid.
    static constexpr int kChannels = 16;

    QString addedFlag; // contains "1" when the recorder already has the camera
    QString ip;        // address, possibly with ":port"
    QString hostId;
    QString brand;
    QString model;
    QString account;
    QString password;
    QString reserved;     // the recorder's channel for an added camera, or -1
    QString protocolType; // "0" selects the datagram path for password checks
    int32_t passwordKnown = 0;
    // Ticked when Next was pressed; once the cameras have been added and removed, set
    // exactly for the cameras the recorder holds.
    int32_t selected = 0;
    // The password the recorder reported with the camera (field 6 as read), so that a
    // kept camera whose password changed since is added again with the new one.
    QString reportedPassword;

    // Splits a discovery line at ";"; fields missing at the end stay empty.
    static CameraRecord FromText(const QString& text) {
        CameraRecord r;
        const QStringList f = text.split(QLatin1Char(';'));
        QString* fields[] = {&r.addedFlag, &r.ip,       &r.hostId,   &r.brand,       &r.model,
                             &r.account,   &r.password, &r.reserved, &r.protocolType};
        for (int i = 0; i < 9 && i < f.size(); ++i)
            *fields[i] = f[i];
        r.reportedPassword = r.password;
        return r;
    }

    bool IsAdded() const { return addedFlag.contains(QLatin1Char('1')); }
    // The channel field 7 names (0..15), or -1 when it names none.
    int Channel() const {
        bool ok = false;
        const int channel = reserved.trimmed().toInt(&ok);
        return ok && channel >= 0 && channel < kChannels ? channel : -1;
    }
    bool UsesDatagramPath() const { return protocolType == QLatin1String("0"); }
};
