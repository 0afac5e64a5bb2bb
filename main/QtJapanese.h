#pragma once

// Loads Qt's own Japanese texts (qtbase_ja.qm from Qt's translations folder,
// Debian package qt6-translations-l10n), so that the file dialog and the
// message box buttons speak Japanese. Call once after the application object
// exists. False when the translation is not installed: Qt's English then.
bool InstallQtJapaneseTranslation();
