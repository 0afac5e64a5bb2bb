#pragma once

// The layouts name Windows typefaces. Maps them to the Debian faces closest
// in look and metrics (IPAPGothic from fonts-ipafont-gothic, KouzanBrushFont
// from fonts-kouzan-mouhitsu). Call once after the application object exists
// and before any window is created.
void InstallFontSubstitutions();

// Gives every widget under root (root included) that carries the layout's
// "fontPixelSize" property a font of that many pixels. The .ui format only
// holds point sizes, and the layouts are measured in pixels.
class QWidget;
void ApplyLayoutFontSizes(QWidget* root);
