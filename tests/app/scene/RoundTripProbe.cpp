// Runs the entry function as main() does, with no pauses, and lets a test
// drive the running program as a user would, one command a line on standard
// input, each answered on standard output:
//   eval SCRIPT   evaluates SCRIPT in the main window's context; answers
//                 "result JSON" (the value as JSON) or "error TEXT";
//   await SCRIPT  evaluates SCRIPT until it is true; answers "result true",
//                 or "error ..." after a minute;
//   close         closes the main window, as its close button does;
//   signal N      sends the program signal N, as another process would;
//   settle        answers "result true" once the mixer link has handled
//                 everything handed to it before, and its echoes are in;
//   save          writes the open system as the autosave does;
//   mixer LINE    hands LINE to the mixer (or its simulation) as an edit on
//                 the screens does; its echo reaches the models;
//   click TEXT    once the window shows exactly one text that reads TEXT
//                 (spaces and line breaks count as one space), clicks its
//                 middle as a user's mouse does: the click goes where the
//                 window sends it, so a mask or a popup over it catches it;
//                 answers "result true" once clicked, "error ..." after a
//                 minute without one such text.
//   press NAME    the same for the one item on screen named NAME (its
//                 objectName): a button that shows an icon, not a text;
//   press NAME N  the same for the Nth (from 0, top to bottom) of the items
//                 on screen named NAME: one of a list's rows.
// "event ready" comes once the scene is up; "result N" with the entry
// function's result at the end. The first argument is the autosave delay
// in milliseconds, the second, when given, the network adapter.
#include "QuillonResources.h"
#include "mixerlink/MixerConnect.h"
#include "shell/ApplicationMain.h"
#include "shell/ServiceLocator.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QJsonDocument>
#include <QtCore/QSettings>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlExpression>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

void answer(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray toJson(const QVariant& value)
{
    const QJsonDocument document = QJsonDocument::fromVariant(QVariantList { value });
    // The one-element array keeps plain values (numbers, strings) JSON.
    QByteArray text = document.toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

class Driver : public QObject
{
public:
    // A child of the engine: it goes with the scene.
    explicit Driver(QQmlApplicationEngine& engine)
        : QObject(&engine)
        , m_engine(engine)
        , m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_input, &QSocketNotifier::activated, this, &Driver::read);
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, &Driver::poll);
    }

private:
    QObject* root() const { return m_engine.rootObjects().value(0); }

    bool evaluate(const QString& script, QVariant* value)
    {
        QQmlExpression expression(qmlContext(root()), root(), script);
        *value = expression.evaluate();
        if (expression.hasError()) {
            answer("error " + expression.error().toString().toUtf8());
            return false;
        }
        if (value->canConvert<QJSValue>())
            *value = value->value<QJSValue>().toVariant();
        return true;
    }

    void read()
    {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            m_input.setEnabled(false);
            return;
        }
        m_pending.append(buffer, static_cast<int>(got));
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
            run(line);
        }
    }

    void run(const QString& line)
    {
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString script = line.section(QLatin1Char(' '), 1);
        QVariant value;
        if (word == QLatin1String("eval")) {
            if (evaluate(script, &value))
                answer("result " + toJson(value));
        } else if (word == QLatin1String("await")) {
            retry([this, script] { return awaited(script); }, "waiting for " + script.toUtf8());
        } else if (word == QLatin1String("settle")) {
            settle();
        } else if (word == QLatin1String("save")) {
            if (Vorp::ServiceLocator* locator = Vorp::ServiceLocator::instance()) {
                locator->saveSystem();
                answer("result true");
            } else {
                answer("error no locator");
            }
        } else if (word == QLatin1String("mixer")) {
            if (Vorp::MixerConnect* link = Vorp::MixerConnect::instance()) {
                link->appendCommand(script.toUtf8());
                answer("result true");
            } else {
                answer("error no mixer link");
            }
        } else if (word == QLatin1String("click")) {
            const QString text = script.simplified();
            retry([this, text] { return click(text); }, "a text on screen reading " + text.toUtf8());
        } else if (word == QLatin1String("press")) {
            const QString name = script.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
            bool numbered = false;
            const int row = script.section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty).toInt(&numbered);
            retry([this, name, numbered, row] { return numbered ? pressRow(name, row) : press(name); },
                "an item on screen named " + script.trimmed().toUtf8());
        } else if (word == QLatin1String("signal")) {
            ::raise(script.toInt());
        } else if (word == QLatin1String("close")) {
            if (auto* window = qobject_cast<QQuickWindow*>(root()))
                window->close();
            else
                answer("error no window");
        } else {
            answer("error unknown command " + word.toUtf8());
        }
    }

    // The texts on screen that read `text`: visible, enabled, inside the
    // window; of a text inside another that reads the same, the inner.
    static void collect(QQuickItem* item, const QString& text, const QRectF& window, QList<QQuickItem*>& found)
    {
        if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0)
            return;
        const int before = found.size();
        for (QQuickItem* child : item->childItems())
            collect(child, text, window, found);
        if (found.size() > before || !item->inherits("QQuickText"))
            return;
        const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        if (item->property("text").toString().simplified() == text && window.contains(middle))
            found.append(item);
    }

    // The items on screen named `name`: visible, enabled, inside the window.
    static void collectNamed(QQuickItem* item, const QString& name, const QRectF& window, QList<QQuickItem*>& found)
    {
        if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0)
            return;
        const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        if (item->objectName() == name && window.contains(middle))
            found.append(item);
        for (QQuickItem* child : item->childItems())
            collectNamed(child, name, window, found);
    }

    // Clicks the one text that reads `text`; false while there is none, or
    // more than one.
    bool click(const QString& text) { return clickOnly(text, collect); }

    // Clicks the one item named `name`; false while there is none, or more
    // than one.
    bool press(const QString& name) { return clickOnly(name, collectNamed); }

    // Clicks the row-th from the top of the items named `name`; false while
    // there are not that many.
    bool pressRow(const QString& name, int row)
    {
        auto* window = qobject_cast<QQuickWindow*>(root());
        if (window == nullptr)
            return false;
        QList<QQuickItem*> found;
        collectNamed(window->contentItem(), name, QRectF(QPointF(0, 0), window->size()), found);
        std::stable_sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF(0, 0)).y() < b->mapToScene(QPointF(0, 0)).y();
        });
        if (row < 0 || row >= found.size()) {
            m_missed = QStringLiteral(" (%1 found)").arg(found.size()).toUtf8();
            return false;
        }
        return clickItem(window, found.at(row));
    }

    // Clicks the middle of the one item `collector` finds for `what`, where
    // the window sends it.
    bool clickOnly(
        const QString& what, void (*collector)(QQuickItem*, const QString&, const QRectF&, QList<QQuickItem*>&))
    {
        auto* window = qobject_cast<QQuickWindow*>(root());
        if (window == nullptr)
            return false;
        QList<QQuickItem*> found;
        collector(window->contentItem(), what, QRectF(QPointF(0, 0), window->size()), found);
        if (found.size() != 1) {
            m_missed = QStringLiteral(" (%1 found; the texts on screen: %2)")
                           .arg(found.size())
                           .arg(shownTexts(window->contentItem()).join(QStringLiteral(" | ")))
                           .toUtf8();
            return false;
        }
        return clickItem(window, found.first());
    }

    // Clicks the middle of the item, where the window sends it; false when
    // something over it took the press.
    bool clickItem(QQuickWindow* window, QQuickItem* item)
    {
        const QPoint middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, middle);
        const bool reached = takesPressOf(window->mouseGrabberItem(), item);
        if (!reached)
            m_missed = " (the press went to " + describe(window->mouseGrabberItem()) + ")";
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, middle);
        // Something over the target took the press (a popup still closing):
        // the user clicks again, until it reaches the target.
        if (!reached)
            return false;
        answer("result true");
        return true;
    }

    // An item by its class and name, and those of the items it sits in.
    static QByteArray describe(QQuickItem* item)
    {
        if (item == nullptr)
            return "no item";
        QByteArray text;
        for (; item != nullptr; item = item->parentItem()) {
            // A popup's item is nameless: the popup holds the name.
            const QObject* named = item->inherits("QQuickPopupItem") ? item->parent() : item;
            text += QByteArray(text.isEmpty() ? "" : " in ") + named->metaObject()->className() + " '"
                + named->objectName().toUtf8() + "' (opacity " + QByteArray::number(item->opacity()) + ")";
        }
        return text;
    }

    // Whether the item that took a press is the target's: the target, an
    // item inside it, or the area of the button it sits in; never the
    // layer of popups, which takes presses outside an open modal one.
    static bool takesPressOf(QQuickItem* grabber, QQuickItem* target)
    {
        if (grabber == nullptr || grabber->inherits("QQuickOverlay"))
            return false;
        QQuickItem* button = grabber->parentItem();
        return grabber == target || grabber->isAncestorOf(target) || target->isAncestorOf(grabber)
            || (button != nullptr && button != target->window()->contentItem() && button->isAncestorOf(target));
    }

    // Every text shown in the window, for a click that found none or several.
    static QStringList shownTexts(QQuickItem* item)
    {
        QStringList texts;
        if (!item->isVisible() || item->opacity() <= 0)
            return texts;
        const QString text = item->inherits("QQuickText") ? item->property("text").toString().simplified() : QString();
        if (!text.isEmpty())
            texts << text;
        for (QQuickItem* child : item->childItems())
            texts << shownTexts(child);
        return texts;
    }

    // Whether script is true; an error in it ends the wait.
    bool awaited(const QString& script)
    {
        QVariant value;
        if (!evaluate(script, &value))
            return true;
        if (value.toBool())
            answer("result true");
        return value.toBool();
    }

    // Tries `attempt` now and every 20 ms until it has answered (it returns
    // true), or a minute has passed.
    void retry(std::function<bool()> attempt, const QByteArray& what)
    {
        m_attempt = std::move(attempt);
        m_awaited = what;
        m_missed.clear();
        m_deadline = QDeadlineTimer(60000);
        poll();
    }

    void settle()
    {
        Vorp::MixerConnect* link = Vorp::MixerConnect::instance();
        if (link == nullptr) {
            answer("result true");
            return;
        }
        // Far from the marks the application sets itself.
        const quint64 mark = (quint64(1) << 62) | ++m_settles;
        auto* connection = new QMetaObject::Connection;
        *connection = connect(link, &Vorp::MixerConnect::handled, this, [mark, connection](quint64 ticket) {
            if (ticket != mark)
                return;
            QObject::disconnect(*connection);
            delete connection;
            answer("result true");
        });
        link->markHandled(mark);
    }

    void poll()
    {
        if (m_attempt()) {
            m_poll.stop();
        } else if (m_deadline.hasExpired()) {
            m_poll.stop();
            answer("error timed out: " + m_awaited + m_missed);
        } else {
            m_poll.start();
        }
    }

    QQmlApplicationEngine& m_engine;
    QSocketNotifier m_input;
    QByteArray m_pending;
    QTimer m_poll;
    std::function<bool()> m_attempt;
    QByteArray m_awaited;
    // What the last attempt of a click saw instead of its one target.
    QByteArray m_missed;
    quint64 m_settles = 0;
    QDeadlineTimer m_deadline;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s AUTOSAVE_DELAY_MS[,AUTOSAVE_CEILING_MS] [ADAPTER]\n", argv[0]);
        return 2;
    }
    Vorp::initResources();
    // Without a ceiling of its own the autosave writes no earlier than the
    // delay: one long delay switches it off.
    const QStringList autosave = QString::fromLatin1(argv[1]).split(QLatin1Char(','));
    QSettings settings(QStringLiteral("Corvane"), QStringLiteral("Quillon"));
    settings.setValue(QStringLiteral("autosaveDelayMs"), autosave.first().toInt());
    settings.setValue(QStringLiteral("autosaveCeilingMs"), autosave.last().toInt());
    // A device that drops is noticed within seconds rather than half a
    // minute: the mixer link probes every second and gives a silent mixer
    // four; the loudspeakers are swept every 2 s and given up after 8.
    settings.setValue(QStringLiteral("mixerKeepAliveMs"), 1000);
    settings.setValue(QStringLiteral("mixerSilenceMs"), 4000);
    settings.sync();
    QSettings loudspeakers(QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect"));
    loudspeakers.setValue(QStringLiteral("System/DiscoUpdateInterval"), QStringLiteral("2"));
    loudspeakers.setValue(QStringLiteral("System/KeepAliveTimeoutInterval"), QStringLiteral("8"));
    loudspeakers.sync();
    // The program's own arguments: its name, then the adapter when given.
    char* appArgv[] = { argv[0], argc > 2 ? argv[2] : nullptr, nullptr };
    int appArgc = argc > 2 ? 2 : 1;
    Vorp::StartupOptions options;
    options.splashPauseMs = 0;
    options.networkingDelayMs = 0;
    options.afterSceneLoaded = [](QQmlApplicationEngine& engine) {
        new Driver(engine);
        answer("event ready");
    };
    const int result = Vorp::runApplication(appArgc, appArgv, options);
    answer("result " + QByteArray::number(result));
    return result;
}
