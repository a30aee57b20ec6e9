#include "SkinFont.h"

#include <QFontDatabase>
#include <QHash>

namespace SkinFont {

bool IsInstalled(const QString& family) {
    // The families are read once; the answer for a name never changes during a run.
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it != known.constEnd()) return *it;
    static const QStringList families = QFontDatabase::families();
    const bool installed = families.contains(family, Qt::CaseSensitive);
    known.insert(family, installed);
    return installed;
}

QString Resolve(const QString& family) {
    return IsInstalled(family) ? family : QStringLiteral("Arial");
}

QString DefaultFamily() {
    return Resolve(QStringLiteral("Verdana"));
}

QFont Make(const QString& family, int pixelSize, bool bold) {
    QFont font(Resolve(family));
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    font.setBold(bold);
    // Whole-pixel metrics keep word positions stable from paint to paint.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace SkinFont
