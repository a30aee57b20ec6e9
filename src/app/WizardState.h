#pragma once
// What the controller shares with the pages. Written on the interface thread; jobs
// copy what they need before they start their network work.

#include "CameraRecord.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct RecorderRecord;

struct WizardState {
    QString recorderAddress; // the chosen recorder's address text
    QString recorderKey;     // its MAC address text
    QString adminPassword;
    QString adminUser;
    const RecorderRecord* chosenRecorder = nullptr; // in the discovery list, not owned
    int32_t adminCheckUndecided = 0;
    std::vector<std::unique_ptr<CameraRecord>> cameras;
    QString cloudEmail;
    QString cloudPassword;
};
