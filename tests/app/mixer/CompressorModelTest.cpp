/*
 * Drives a CompressorModel through its setters, then checks the getters, the change signals
 * counted by QSignalSpy and the variant map. The tests build their own models, so they share no
 * state and can run in any order. A spy counts only what is emitted after its construction, which
 * is why spies are created ahead of the calls they measure.
 */
#include "mixer/CompressorModel.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vorp;

TEST(CompressorModelTest, StartsWithTheFactoryCompressor)
{
    CompressorModel model;
    EXPECT_EQ(model.threshold(), 0.75);
    EXPECT_EQ(model.normRatio(), 0.33);
    EXPECT_EQ(model.attack(), 0);
    EXPECT_EQ(model.release(), 0);
    EXPECT_EQ(model.gain(), 0);
    EXPECT_FALSE(model.isBypassed());
    EXPECT_FALSE(model.gated());
}

TEST(CompressorModelTest, ChangesBelowATenThousandthAreNoneAndReportsUseTheDevSignals)
{
    CompressorModel model;
    QSignalSpy plain(&model, &CompressorModel::thresholdChanged);
    QSignalSpy dev(&model, &CompressorModel::devThresholdChanged);
    // A step of 0.00005 leaves both value and signal count alone; 0.7502 below is 0.0002 away from
    // 0.75 and counts as a change.
    model.setThreshold(0.75005);
    EXPECT_EQ(model.threshold(), 0.75);
    EXPECT_EQ(plain.count(), 0);
    model.setThreshold(0.7502);
    EXPECT_EQ(model.threshold(), 0.7502);
    EXPECT_EQ(plain.count(), 1);
    // With true as second argument the value is still stored, but plain stays at 1 and dev gets
    // the signal.
    model.setThreshold(0.5, true);
    EXPECT_EQ(model.threshold(), 0.5);
    EXPECT_EQ(plain.count(), 1);
    EXPECT_EQ(dev.count(), 1);

    QSignalSpy knee(&model, &CompressorModel::softKneeChanged);
    QSignalSpy devKnee(&model, &CompressorModel::devSoftKneeChanged);
    // The knee starts at false, so this call changes nothing. The next one is announced on the dev
    // signal, and the third finds true already stored.
    model.setSoftKnee(false);
    model.setSoftKnee(true, true);
    model.setSoftKnee(true);
    EXPECT_EQ(knee.count(), 0);
    EXPECT_EQ(devKnee.count(), 1);
}

TEST(CompressorModelTest, BypassAndMetersAnnounceEveryCall)
{
    CompressorModel model;
    QSignalSpy bypass(&model, &CompressorModel::bypassedChanged);
    model.setIsBypassed(true);
    model.setIsBypassed(true);
    EXPECT_EQ(bypass.count(), 2);

    QSignalSpy gated(&model, &CompressorModel::gatedChanged);
    QSignalSpy gateIn(&model, &CompressorModel::vuGateInChanged);
    // The setter takes a number while the getter gives a bool: 0.5 reads back as true, 0 as false.
    model.setGated(0.5);
    EXPECT_TRUE(model.gated());
    model.setGated(0);
    EXPECT_FALSE(model.gated());
    model.setVuGateIn(0.2);
    model.setVuGateIn(0.2);
    EXPECT_EQ(gated.count(), 2);
    EXPECT_EQ(gateIn.count(), 2);
}

TEST(CompressorModelTest, StoresItsValuesButNotTheMeterReadingsOfTheGraph)
{
    CompressorModel model;
    model.setRmsMeter(0.4);
    model.setGainReduction(0.3);
    model.setAttack(0.2);
    const QVariantMap map = model.toVariant().toMap();
    // QVariantMap keeps its keys sorted, so the expected names must be in alphabetical order.
    EXPECT_EQ(map.keys(),
        QStringList({ "attack", "gain", "gateLvl", "gated", "isBypassed", "normRatio", "release", "softKnee",
            "threshold", "vuCompMeter", "vuCompOut", "vuGateIn" }));

    CompressorModel copy;
    QSignalSpy attack(&copy, &CompressorModel::attackChanged);
    copy.fromVariant(map);
    // 0.2 differs from the initial 0, so restoring it announces attack once.
    EXPECT_EQ(copy.attack(), 0.2);
    EXPECT_EQ(attack.count(), 1);
}
