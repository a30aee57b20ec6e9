#pragma once
// One camera the recorder reported: nine ";"-separated texts and two flags.

#include <QString>
#include <QStringList>

#include <cstdint>

struct CameraRecord {
    QString addedFlag; // contains "1" when the recorder already has the camera
    QString ip;        // address, possibly with ":port"
    QString hostId;
    QString brand;
    QString model;
    QString account;
    QString password;
    QString reserved;     // reported, not used
    QString protocolType; // "0" selects the datagram path for password checks
    int32_t passwordKnown = 0;
    int32_t selected = 0;

    // Splits a discovery line at ";"; fields missing at the end stay empty.
    static CameraRecord FromText(const QString& text) {
        CameraRecord r;
        const QStringList f = text.split(QLatin1Char(';'));
        QString* fields[] = {&r.addedFlag, &r.ip,       &r.hostId,   &r.brand,       &r.model,
                             &r.account,   &r.password, &r.reserved, &r.protocolType};
        for (int i = 0; i < 9 && i < f.size(); ++i)
            *fields[i] = f[i];
        return r;
    }
};
