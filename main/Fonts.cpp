#include "Fonts.h"

#include <QFont>
#include <QWidget>

#include "MainConstants.h"

void InstallFontSubstitutions() {
    QFont::insertSubstitution(QString::fromUtf8(kFontGothic), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QString::fromUtf8(kFontBrush), QStringLiteral("KouzanBrushFont"));
}

static void ApplyOne(QWidget* w) {
    const QVariant px = w->property(kFontPixelSizeProperty);
    if (!px.isValid()) return;
    QFont f = w->font();
    f.setPixelSize(px.toInt());
    w->setFont(f);
}

void ApplyLayoutFontSizes(QWidget* root) {
    // Parents first, so that a child without a size of its own inherits its
    // parent's pixel size rather than the .ui's default point size.
    ApplyOne(root);
    for (QWidget* w : root->findChildren<QWidget*>()) ApplyOne(w);
}
