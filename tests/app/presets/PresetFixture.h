#pragma once

#include "MixerRootFixture.h"

#include "presets/Preset.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QTest>

namespace PresetsTest {

// The root model and its link; online the simulated mixer receives what the
// presets send, offline the link answers from the embedded factory presets.
class PresetFixture : public MixerChannelsTest::MixerRootFixture
{
protected:
    void goOffline()
    {
        model->finishLoading(QString(), Vorp::MixerModel::wmModelFromString(QStringLiteral("wm16")));
        model->mixerLink()->setSimulateType(Vorp::MixerConnect::SIMULATE_WM16);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->inOfflineMode(); }));
    }

    // What a recall sent once its answer has been applied.
    QList<QByteArray> sentWhenApplied(const Vorp::Preset& preset)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preset.loadPending(); }));
        return sent();
    }

    Vorp::MixerChModel* input(int i) const { return model->channelModelAt(i); }

    QString presetFolder(const QString& type) const
    {
        return Vorp::documentsFolder + QStringLiteral("/presets/") + QString::fromLatin1(model->wmModelKey())
            + QLatin1Char('/') + type;
    }
};

inline QString json(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace PresetsTest
