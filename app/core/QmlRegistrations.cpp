/*
 * Makes the palette and the enumerations known to QML as QvControls 1.0, once per process; call it
 * before loading a scene that imports them.
 */
#include "QmlRegistrations.h"

#include "QmlColors.h"
#include "QmlEnums.h"

#include <QtQml/QQmlEngine>

namespace Vorp {

void registerQmlTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    qmlRegisterSingletonType<QmlColors>("QvControls", 1, 0, "QmlColors", qmlColorsProvider);
    qmlRegisterUncreatableType<QmlEnums>(
        "QvControls", 1, 0, "QmlEnums", QStringLiteral("used for referencing enums in qml"));
}

} // namespace Vorp
