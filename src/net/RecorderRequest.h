#pragma once
// The parameters of one command run of the RecorderWorker: its code and the fields of
// its row in the command table. The worker keeps a copy from the start of a command
// until the next start; the command thread reads only that copy.

#include "CloudRequests.h"

#include <QString>

#include <cstdint>

struct RecorderRequest {
    int32_t code = 0;
    // FormatPartition
    int32_t storageId = 0;
    int32_t partition = 0;
    int32_t fileSystem = 0;
    // AddCamera, RemoveCamera
    int32_t entry = 0;
    QString cameraName;
    QString hostName;
    QString hostId;
    int32_t protocol = 1;
    int32_t protocolType = 0;
    QString account;
    QString cameraPassword;
    QString brand;
    QString product;
    // SetCloudRegStatus
    int32_t regStatus = 1;
    // SetCloudRegInfo
    QString cloudEmail;
    QString cloudPassword;
    // SetCameraAdminPassword
    QString newAdminPassword;
    // Cloud sign-up, sign-in and bind
    Cloud::Fields cloud;
};
