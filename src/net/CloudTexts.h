#pragma once
// What the recorder says about the cloud service, as the pages use it: read from the
// worker's portal text when the camera page leaves, then used by the controller (whether
// the cloud page is shown), the cloud page and the summary.

#include <QString>

struct CloudTexts {
    QString cloudRegistered; // "1" when the recorder is already registered
    QString cloudSupported;  // "1" when the recorder offers the cloud service
    QString portalUrl;
    QString portalNumber;
    QString portalDfp;
    QString model;
    QString localLink;

    // From RecorderWorker::CloudPortalText: status, access, portal_url, portal_number,
    // portal_dfp, model and localhyperlink joined by "&". The text is split at every "&",
    // the way the recorder's values are joined; missing fields stay empty, and
    // cloudSupported is "0" unless the text says otherwise.
    static CloudTexts FromPortalText(const QString& text);

    // The cloud page is shown for a recorder that offers the service and is not
    // registered yet (exact, case-sensitive comparisons).
    bool OffersRegistration() const;
};
