#pragma once
// What the pages share across the whole run. Written on the interface thread; jobs copy
// what they need before they start their network work.

#include "CameraRecord.h"
#include "RecorderRecord.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct WizardState {
    QString recorderAddress; // the chosen recorder's address text
    QString recorderKey;     // its MAC address text
    QString adminPassword;
    QString adminUser;
    // A copy of the chosen recorder's search record: a later search cannot take it away.
    std::optional<RecorderRecord> chosenRecorder;
    int32_t adminCheckUndecided = 0;
    std::vector<std::unique_ptr<CameraRecord>> cameras;
    QString cloudEmail;
    QString cloudPassword;
    // The recorder was asked to take a time zone and to record (its other changes go
    // through the RecorderWorker, which remembers them: ChangeSent).
    bool settingsSent = false;
    // A format request went to the recorder and was neither refused nor seen to its end:
    // the drive may be formatting, so Next follows that format instead of asking again.
    bool formatMayRun = false;
};
