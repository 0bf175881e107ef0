#include <QtCore/QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Values cross from a worker thread to the UI thread by value through a queued
// signal, as the protocol threads hand theirs over; ThreadSanitizer runs this.
class Producer : public QObject
{
    Q_OBJECT

public:
    void produce()
    {
        for (int i = 0; i < 100; ++i)
            emit produced(QStringLiteral("value %1").arg(i));
    }

signals:
    void produced(const QString& value);
};

} // namespace

TEST(ThreadHandOverTest, ValuesArriveOnTheUiThreadInOrder)
{
    QThread worker;
    Producer producer;
    producer.moveToThread(&worker);
    QObject receiver;
    QStringList received;
    QObject::connect(&producer, &Producer::produced, &receiver, [&](const QString& value) {
        EXPECT_EQ(QThread::currentThread(), receiver.thread());
        received.append(value);
    });
    worker.start();
    QMetaObject::invokeMethod(&producer, &Producer::produce, Qt::QueuedConnection);

    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 100; }, 5000));
    worker.quit();
    worker.wait();

    ASSERT_EQ(received.size(), 100);
    EXPECT_EQ(received.front(), QStringLiteral("value 0"));
    EXPECT_EQ(received.back(), QStringLiteral("value 99"));
}

#include "ThreadHandOverTest.moc"
