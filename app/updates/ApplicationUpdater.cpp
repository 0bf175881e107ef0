#include "ApplicationUpdater.h"

#include <QtCore/QDir>
#include <QtCore/QtDebug>

ApplicationUpdater* ApplicationUpdater::instance(
    const QString& updateFolder, const QUrl& testFeed, const QUrl& releaseFeed)
{
    static ApplicationUpdater updater(updateFolder, testFeed, releaseFeed);
    return &updater;
}

ApplicationUpdater::ApplicationUpdater(const QString& updateFolder, const QUrl& testFeed, const QUrl& releaseFeed)
    : m_testFeed(testFeed)
    , m_releaseFeed(releaseFeed)
{
    if (!updateFolder.isEmpty())
        QDir().mkpath(updateFolder);
}

void ApplicationUpdater::setValidationMode(bool validationMode)
{
    if (m_validationMode == validationMode)
        return;
    m_validationMode = validationMode;
    emit validationModeChanged(validationMode);
}

void ApplicationUpdater::checkForUpdate(const QString&, const QString&, const QString&, const QString&)
{
    const QUrl feed = m_validationMode ? m_testFeed : m_releaseFeed;
    if (feed.isEmpty())
        qInfo("Update check: no update feed is configured");
}
