/*
 * Checks that ScreenInfo keeps its factors whatever screen it is told of, and that it and
 * NotificationReceiver signal a value only when it changes. Signal spies attached before the calls
 * count the announcements.
 */
#include "core/ScreenInfo.h"
#include "core/NotificationReceiver.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

TEST(ScreenInfoTest, FactorsFollowTheWorkingSizeOnEveryScreen)
{
    ScreenInfo info;
    // 1024 / 1366 is about 0.749634, and 1.15 times that about 0.862079, the figures read through
    // the properties below.
    EXPECT_DOUBLE_EQ(info.scaleFactor(), 1024.0 / 1366.0);
    EXPECT_DOUBLE_EQ(info.fontFactor(), 1.15 * 1024.0 / 1366.0);
    EXPECT_NEAR(info.property("scaleFactor").toDouble(), 0.749634, 1e-6);
    EXPECT_NEAR(info.property("fontFactor").toDouble(), 0.862079, 1e-6);

    QSignalSpy scale(&info, &ScreenInfo::scaleFactorChanged);
    QSignalSpy font(&info, &ScreenInfo::fontFactorChanged);
    info.onCurrentScreenChanged(QGuiApplication::primaryScreen());
    // Null is accepted like a real screen: no signal, and the factor stays.
    info.onCurrentScreenChanged(nullptr);
    EXPECT_EQ(scale.count(), 0);
    EXPECT_EQ(font.count(), 0);
    EXPECT_DOUBLE_EQ(info.scaleFactor(), 1024.0 / 1366.0);
}

TEST(ScreenInfoTest, AWriteThroughThePropertyAnnouncesOnlyAChange)
{
    ScreenInfo info;
    QSignalSpy scale(&info, &ScreenInfo::scaleFactorChanged);
    info.setProperty("scaleFactor", info.scaleFactor());
    EXPECT_EQ(scale.count(), 0);
    info.setProperty("scaleFactor", 2.0);
    // Must stop the case on failure, since at(0) below needs a recorded signal.
    ASSERT_EQ(scale.count(), 1);
    EXPECT_EQ(scale.at(0).at(0).toDouble(), 2.0);
}

TEST(ScreenInfoTest, NotificationReceiverAnnouncesAChangedIdentifierOnce)
{
    NotificationReceiver receiver;
    QSignalSpy sender(&receiver, &NotificationReceiver::gcmSenderIdChanged);
    receiver.setGcmSenderId(QStringLiteral("1234"));
    receiver.setGcmSenderId(QStringLiteral("1234"));
    receiver.init();
    EXPECT_EQ(sender.count(), 1);
    EXPECT_EQ(receiver.gcmSenderId(), QStringLiteral("1234"));
    EXPECT_EQ(receiver.gcmRegistrationId(), QString());
}
