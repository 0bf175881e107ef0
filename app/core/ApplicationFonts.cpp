/*
 * Loads the regular and bold font files from the application's resources, then registers their
 * family as the substitute for the names the scene uses.
 */
#include "ApplicationFonts.h"

#include <QtGui/QFont>
#include <QtGui/QFontDatabase>

namespace Vorp {

namespace {

const char* const embeddedFontFiles[] = { ":/Fonts/LiberationSans-Regular.ttf", ":/Fonts/LiberationSans-Bold.ttf" };
const char* const sceneFamilies[] = { "Helvetica", "Helvetica-Light", "HelveticaNeue-Light" };

} // namespace

bool installApplicationFonts()
{
    static QString family;
    if (family.isEmpty()) {
        for (const char* file : embeddedFontFiles) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            if (id < 0) {
                qWarning("Embedded font %s could not be loaded", file);
                return false;
            }
            // Each file overwrites the name, so the substitutions use the last file's family. With
            // no family reported, value(0) is empty and the function returns false.
            family = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        // The light names have no face of their own: they render at regular weight.
        for (const char* name : sceneFamilies)
            QFont::insertSubstitution(QString::fromLatin1(name), family);
    }
    return !family.isEmpty();
}

} // namespace Vorp
