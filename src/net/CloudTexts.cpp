/*
 * Splits the recorder's "&"-joined portal text into seven named fields by position, ignoring any
 * past the seventh, and decides from two of them whether registration is offered.
 */
#include "CloudTexts.h"

#include <QStringList>

CloudTexts CloudTexts::FromPortalText(const QString& text) {
    CloudTexts t;
    t.cloudSupported = QStringLiteral("0");
    if (text.isEmpty()) return t;
    const QStringList f = text.split(QLatin1Char('&'));
    QString* fields[] = {&t.cloudRegistered, &t.cloudSupported, &t.portalUrl, &t.portalNumber,
                         &t.portalDfp,       &t.model,          &t.localLink};
    for (int i = 0; i < 7 && i < f.size(); ++i)
        *fields[i] = f[i];
    return t;
}

bool CloudTexts::OffersRegistration() const {
    return cloudSupported == QLatin1String("1") && cloudRegistered != QLatin1String("1");
}
