/*
 * Drives the update prompt of the loaded main window from both ends and checks what the user would
 * see. A test sets the updater's state, emits an offer, a cached installer or an error, and waits
 * for the prompt to open or close. It then clicks the prompt's buttons through the scene and reads
 * the recorded calls to learn what the prompt asked of the updater. The fixture loads a fresh
 * window for each test, so offers made in one test are unknown to the next.
 */
#include "FakeUpdater.h"
#include "MainWindowScene.h"

#include "updates/ApplicationUpdater.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until the condition holds and returns at once when it does; 5000
// milliseconds without success give false. The prompt can open and close meanwhile because events
// are still delivered.
bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 5000);
}

// A null object counts as not visible. A check that something is hidden would therefore pass for a
// missing item, which is why SetUp first asserts that the prompt and its items were found.
bool visible(QObject* object)
{
    return object != nullptr && object->property("visible").toBool();
}

// The main window's update prompt over a fake updater, on a later start.
class UpdatePromptTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window.objects().appSettings().setShowSystemOnBoarding(false);
        // The scene has to know the updater before the window loads, as the window's bindings look
        // the name up while they are first evaluated.
        window.scene().setContextProperty(QStringLiteral("applicationUpdater"), &updater);
        ASSERT_NE(window.load(), nullptr);
        // A later start with no system of the user's opens the lobby, and an
        // offer waits behind an open screen: the lobby is left, as a user
        // with systems of their own never meets it.
        if (QObject* lobby = window.find("lobbyOverlay"))
            QMetaObject::invokeMethod(lobby, "close");
        prompt = window.find("applicationUpdaterPrompt");
        ASSERT_NE(prompt, nullptr);
        auto* content = prompt->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(content, nullptr);
        ok = content->findChild<QQuickItem*>(QStringLiteral("okButton"));
        cancel = content->findChild<QQuickItem*>(QStringLiteral("cancelButton"));
        progressBar = content->findChild<QQuickItem*>(QStringLiteral("progressBar"));
        // A fatal failure here keeps the test body from running, so the tests use these pointers
        // without checking them again.
        ASSERT_TRUE(ok && cancel && progressBar);
    }

    // Clicks at the item's centre in scene coordinates, so the click takes the route of a real
    // one: a disabled or covered button does not react, which a direct call of its handler would
    // miss.
    void Click(QQuickItem* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        window.scene().click(centre.toPoint());
    }

    void PressEscape()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(window.scene().window(), &press);
        QCoreApplication::sendEvent(window.scene().window(), &release);
    }

    QString Text(const char* name) const { return prompt->property(name).toString(); }

    // Declared before the window, so it is destroyed after it: the scene holds a plain pointer to
    // the updater and must not outlive it.
    FakeUpdater updater;
    QuillonAppTest::MainWindowScene window;
    QObject* prompt = nullptr;
    QQuickItem* ok = nullptr;
    QQuickItem* cancel = nullptr;
    QQuickItem* progressBar = nullptr;
};

TEST_F(UpdatePromptTest, AnOfferOpensWithTheDownloadTexts)
{
    EXPECT_FALSE(visible(prompt));
    updater.setState(ApplicationUpdater::CheckForUpdate);
    EXPECT_FALSE(visible(prompt));

    // Assigned without a signal, so the version is already in place when the state change is
    // announced; the offer that follows sends the signal.
    updater.latestVersion = QStringLiteral("1.2");
    updater.setState(ApplicationUpdater::DownloadUpdate);
    updater.offer(QStringLiteral("1.2"));
    ASSERT_TRUE(waitUntil([&] { return visible(prompt); }));
    EXPECT_EQ(Text("titleString").toStdString(),
        "A new version of Quillon (1.2) is available. Would you like to download it now?");
    EXPECT_EQ(Text("okText").toStdString(), "Download");
    EXPECT_EQ(Text("cancelText").toStdString(), "Cancel");
    EXPECT_TRUE(visible(cancel));
    EXPECT_FALSE(visible(progressBar));

    Click(ok);
    EXPECT_EQ(updater.calls.filter(QStringLiteral("downLoadUpdate")).size(), 1);
}

TEST_F(UpdatePromptTest, ABusyDownloadCannotBeDismissed)
{
    updater.setState(ApplicationUpdater::DownloadUpdate);
    updater.offer(QStringLiteral("1.2"));
    ASSERT_TRUE(waitUntil([&] { return visible(prompt); }));
    updater.setIdle(false);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(visible(cancel));
    EXPECT_FALSE(visible(progressBar));
    updater.setProgress(0.25);
    EXPECT_TRUE(visible(progressBar));
    EXPECT_DOUBLE_EQ(prompt->property("progressBarValue").toDouble(), 0.25);
    // Neither the disabled button nor Escape may have an effect while the updater is busy. The
    // prompt has to stay open and no download may be recorded.
    Click(ok);
    PressEscape();
    EXPECT_TRUE(visible(prompt));
    EXPECT_TRUE(updater.calls.filter(QStringLiteral("downLoadUpdate")).isEmpty());

    // A failed download: idle again, progress gone, OK does nothing in this state.
    updater.setProgress(0);
    updater.setState(ApplicationUpdater::CheckForUpdate);
    updater.setIdle(true);
    EXPECT_FALSE(visible(progressBar));
    EXPECT_TRUE(ok->isEnabled());
    Click(ok);
    EXPECT_TRUE(updater.calls.filter(QStringLiteral("downLoadUpdate")).isEmpty());
    // Cancel is usable again once the updater is idle. It closes the prompt and has the updater
    // reset, which is the last call recorded.
    Click(cancel);
    EXPECT_TRUE(waitUntil([&] { return !visible(prompt); }));
    EXPECT_EQ(updater.calls.last(), QStringLiteral("reset"));
}

TEST_F(UpdatePromptTest, ACachedInstallerOpensWithTheInstallTexts)
{
    updater.setState(ApplicationUpdater::InstallUpdate);
    emit updater.showCachedInfo();
    ASSERT_TRUE(waitUntil([&] { return visible(prompt); }));
    EXPECT_EQ(
        Text("titleString").toStdString(), "Download complete. Click 'Install' to exit and update the application.");
    EXPECT_EQ(Text("okText").toStdString(), "Install");
    Click(ok);
    EXPECT_EQ(updater.calls.last(), QStringLiteral("installUpdate"));
}

// A version is offered once; installing that fails says so in the prompt.
TEST_F(UpdatePromptTest, AnOfferOpensOnceAndAFailedInstallIsShown)
{
    updater.latestVersion = QStringLiteral("1.2");
    updater.setState(ApplicationUpdater::InstallUpdate);
    emit updater.showCachedInfo();
    ASSERT_TRUE(waitUntil([&] { return visible(prompt); }));
    Click(ok);
    EXPECT_EQ(updater.calls.last(), QStringLiteral("installUpdate"));
    emit updater.error(QStringLiteral("The installer could not be started."));
    EXPECT_EQ(Text("titleString").toStdString(), "The installer could not be started.");
    EXPECT_TRUE(visible(prompt));
    Click(cancel);
    ASSERT_TRUE(waitUntil([&] { return !visible(prompt); }));

    // Errors of other states are not the prompt's.
    updater.setState(ApplicationUpdater::CheckForUpdate);
    emit updater.error(QStringLiteral("Failed to parse the server xml file."));
    EXPECT_FALSE(visible(prompt));
    updater.offer(QStringLiteral("1.2"));
    emit updater.showCachedInfo();
    // Nothing can be waited for when the prompt should stay closed, so pending events are run once
    // to give a wrongly opened prompt its chance to show.
    QCoreApplication::processEvents();
    EXPECT_FALSE(visible(prompt));
    // A different version shows that the silence before came from the repeated 1.2 and not from a
    // prompt that no longer opens.
    updater.offer(QStringLiteral("1.3"));
    EXPECT_TRUE(waitUntil([&] { return visible(prompt); }));
}

} // namespace
