#pragma once

#include <QtCore/QString>

namespace Vorp {

// The application's folders, empty until makeApplicationFolders() has run
// (tests may point them elsewhere): saved systems, mixer files, the analytics
// queue and logs below dataFolder; local presets below documentsFolder;
// application updates below downloadsFolder.
extern QString dataFolder;
extern QString documentsFolder;
extern QString downloadsFolder;
extern QString mySystemsDefaultFolder;

// What dataFolder becomes, known before the folders are made.
QString userDataFolder();

// Fills the four folder strings from the user's standard locations and makes
// them, then "lanbus/" and "Logs" below dataFolder. Folders that exist
// already, or cannot be made, are passed over silently.
void makeApplicationFolders();

} // namespace Vorp
