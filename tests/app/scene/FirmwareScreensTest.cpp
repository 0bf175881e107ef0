#include "SceneChecks.h"
#include "SceneInput.h"

#include "loudspeakerlink/firmware/FirmwareLink.h"
#include "loudspeakerlink/firmware/FirmwareSpeakers.h"
#include "loudspeakerlink/firmware/KWDFirmware.h"
#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakerModel.h"
#include "shell/FileService.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

using QuillonAppTest::child;
using QuillonAppTest::MainWindowScene;
using QuillonAppTest::press;
using QuillonAppTest::visible;
using QuillonAppTest::waitUntil;
using Vorp::KWDFirmware;

namespace {

// The firmware list as the screen reads it: one row per loudspeaker with
// the roles of the loudspeaker system's firmware list.
class FirmwareRows : public Vorp::SpeakerListModel
{
public:
    struct Row
    {
        QString name;
        QString installed;
        int status;
        bool checked = false;
        QString note = {};
    };

    // The real list's role numbers and names, so the screen meets them as
    // it meets the loudspeaker system's list.
    enum Roles
    {
        NameRole = SpeakerListModel::NameRole,
        StoredRole = SpeakerListModel::FwStoredVersionRole,
        CloudRole = SpeakerListModel::FwCloudVersionRole,
        ColourRole = SpeakerListModel::SpkFwCldVersionTxtColorRole,
        StatusRole = SpeakerListModel::SpkFirmStatusRole,
        CheckedRole = SpeakerListModel::SpkUpdateCheckedRole,
        ProgressRole = SpeakerListModel::ProgressPercentageRole,
        ModelNameRole = SpeakerListModel::ModelRole,
        NoteRole = SpeakerListModel::FirmwareNoteRole
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : rows.size();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const Row& row = rows.at(index.row());
        switch (role) {
        case NameRole:
            return row.name;
        case StoredRole:
            return row.installed;
        case CloudRole:
            return QStringLiteral("1.0.1.91");
        case ColourRole:
            return row.installed != QStringLiteral("1.0.1.91");
        case StatusRole:
            return row.status;
        case CheckedRole:
            return row.checked;
        case ProgressRole:
            return 0.25;
        case ModelNameRole:
            return row.name;
        case NoteRole:
            return row.note;
        default:
            return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != CheckedRole)
            return false;
        rows[index.row()].checked = value.toBool();
        emit dataChanged(index, index, { role });
        return true;
    }

    QVector<Row> rows;
};

// A loudspeaker system with no loudspeaker found, whose firmware list still
// shows the rows of an earlier search.
class ListedSpeakers : public Vorp::FirmwareSpeakers
{
public:
    QList<Vorp::FirmwareSpeaker*> foundSpeakers() const override { return {}; }
    QList<Vorp::FirmwareSpeaker*> firmwareSpeakers() const override { return {}; }
    Vorp::FirmwareSpeaker* findDeviceId(std::uint32_t) const override { return nullptr; }
    void removeFirmwareSpeaker(Vorp::FirmwareSpeaker*) override { }
    void removeAllFirmwareSpeakers() override { ++listsEmptied; }
    void refreshListView() override { }
    void changeSubscriptions(bool) override { }
    void setCldVersion(const QString&) override { }
    Vorp::SpeakerListModel* firmwareListModel() const override { return &list; }

    mutable FirmwareRows list;
    int listsEmptied = 0;
};

class OfflineLink : public Vorp::FirmwareLink
{
public:
    std::optional<Vexlink3::FirmwareNode> FindFirmwareNode(std::uint32_t) const override { return std::nullopt; }
    std::vector<Vexlink3::FirmwareNode> GetFirmwareNodes() const override { return {}; }
    Vexlink3::ConnectionHandle GetConnectionHandle(std::uint32_t) override { return {}; }
    bool SendEnterFirmwareUpdateMode(Vexlink3::ConnectionHandle) override { return false; }
    Vexlink3::IFWUPDTEventSink* GetFirmwareEventSink() override { return nullptr; }
};

// The main window with a firmware manager of the test's own, whose two
// listed loudspeakers wait for an update.
class FirmwareScreensTest : public testing::Test
{
protected:
    void SetUp() override
    {
        speakers.list.rows = { { QStringLiteral("KWD312"), QStringLiteral("1.0.1.80"), KWDFirmware::NotUpdated },
            { QStringLiteral("KWD315"), QStringLiteral("1.0.1.80"), KWDFirmware::NotUpdated } };
        window.objects().appSettings().setShowSystemOnBoarding(false);
        window.scene().engine().rootContext()->setContextProperty(QStringLiteral("kwdFirmware"), &firmware);
    }

    void open()
    {
        root = window.load();
        ASSERT_NE(root, nullptr);
        overlay = window.find("spkFirmwareOverlay");
        ASSERT_NE(overlay, nullptr);
        show();
    }

    // As the side menu's "Firmware Update" shows it. The overlay builds the
    // screen when it first opens.
    void show()
    {
        QMetaObject::invokeMethod(overlay, "open");
        screen = window.find("firmwareDialog");
        ASSERT_NE(screen, nullptr);
        screen->setProperty("visible", true);
        ASSERT_TRUE(waitUntil([&] { return visible(screen); }));
        // The screen builds its content anew each time; the last one goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An image checked earlier, stored with its version and checksum.
    static void storeImage()
    {
        const QByteArray image(4096, 'f');
        QDir().mkpath(Vorp::FileService::appDataPath());
        QFile file(Vorp::FileService::appDataPath() + QStringLiteral("/SerialFlash.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        QSettings settings(QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect"));
        settings.setValue(QStringLiteral("Firmware/Version"), QStringLiteral("1.0.1.91"));
        settings.setValue(QStringLiteral("Firmware/MD5"),
            QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex()));
    }

    void addFoundSpeaker()
    {
        Vorp::SpeakersModeModel& model = window.objects().speakersModel();
        model.foundSpeakers()->add(new Vorp::SpeakerModel(&model, &window.objects().applicationState()));
    }

    // The shown check boxes of the list's rows (delegates are found by
    // their place among the items, not as children).
    QList<QObject*> checkBoxes() const
    {
        QList<QObject*> boxes;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            for (QQuickItem* below : item->childItems()) {
                if (below->objectName() == QStringLiteral("updateCheckBox") && below->isVisible())
                    boxes << below;
                walk(below);
            }
        };
        walk(qobject_cast<QQuickItem*>(child(screen, "firmwareList")));
        return boxes;
    }

    QString text(const char* name) const { return child(screen, name)->property("text").toString(); }
    bool enabled(const char* name) const { return child(screen, name)->property("enabled").toBool(); }

    ListedSpeakers speakers;
    OfflineLink link;
    KWDFirmware firmware { &speakers, &link };
    MainWindowScene window;
    QObject* root = nullptr;
    QObject* overlay = nullptr;
    QObject* screen = nullptr;
};

} // namespace

TEST_F(FirmwareScreensTest, WithoutAStoredImageNothingCanBeUpdated)
{
    addFoundSpeaker();
    open();
    EXPECT_EQ(
        text("storedVersionText"), QStringLiteral("KWD300:") + QString(15, QLatin1Char(' ')) + QStringLiteral("None"));
    EXPECT_TRUE(waitUntil([&] { return child(screen, "firmwareList")->property("count").toInt() == 2; }));
    EXPECT_TRUE(checkBoxes().isEmpty());
    EXPECT_FALSE(enabled("updateButton"));
    EXPECT_EQ(text("updateButton"), QStringLiteral("Update"));
}

// Each row names its loudspeaker and shows the installed and the available
// version, under the roles the loudspeaker list publishes.
TEST_F(FirmwareScreensTest, RowsShowNameAndBothVersions)
{
    open();
    QObject* list = child(screen, "firmwareList");
    ASSERT_TRUE(waitUntil([&] { return list->property("count").toInt() == 2; }));
    QMetaObject::invokeMethod(list, "forceLayout");
    const QStringList texts = QuillonAppTest::shownTexts(qobject_cast<QQuickItem*>(list));
    for (const char* shown : { "VKT KWD312", "VKT KWD315", "1.0.1.80", "1.0.1.91" })
        EXPECT_TRUE(texts.contains(QString::fromLatin1(shown))) << shown << "\n" << texts.join('\n').toStdString();
    EXPECT_EQ(texts.filter(QStringLiteral("undefined")).size(), 0) << texts.join('\n').toStdString();
}

// Ticking counts in the manager and marks the row; with a stored image and
// loudspeakers found, two ticks enable the update.
TEST_F(FirmwareScreensTest, TickingEnablesTheUpdate)
{
    storeImage();
    addFoundSpeaker();
    open();
    EXPECT_TRUE(text("storedVersionText").endsWith(QStringLiteral("1.0.1.91")));
    ASSERT_TRUE(waitUntil([&] { return checkBoxes().size() == 2; }));
    for (QObject* box : checkBoxes())
        QMetaObject::invokeMethod(box, "checkClicked");
    EXPECT_EQ(firmware.checkCount(), 2);
    EXPECT_TRUE(speakers.list.rows.at(0).checked);
    EXPECT_TRUE(speakers.list.rows.at(1).checked);
    EXPECT_TRUE(enabled("updateButton"));
    for (QObject* box : checkBoxes())
        QMetaObject::invokeMethod(box, "checkClicked");
    EXPECT_EQ(firmware.checkCount(), 0);
    EXPECT_FALSE(speakers.list.rows.at(0).checked);
    EXPECT_FALSE(enabled("updateButton"));
}

// Each row says what became of its update: started, done, or failed and
// why; a row whose update ended shows its box unticked when it is offered
// again.
TEST_F(FirmwareScreensTest, EachRowSaysItsOutcome)
{
    storeImage();
    addFoundSpeaker();
    open();
    QObject* list = child(screen, "firmwareList");
    ASSERT_TRUE(waitUntil([&] { return checkBoxes().size() == 2; }));
    QMetaObject::invokeMethod(checkBoxes().at(0), "checkClicked");
    ASSERT_TRUE(speakers.list.rows.at(0).checked);

    const struct
    {
        int status;
        const char* note;
        const char* shown;
    } cases[] = {
        { KWDFirmware::Updating, "Starting...", "Starting..." },
        { KWDFirmware::FailedToUpdate, "it did not answer", "Update Failed: it did not answer" },
        { KWDFirmware::FailedToUpdate, "", "Update Failed" },
        { KWDFirmware::UpTodate, "", "up to date" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        speakers.list.rows[0].status = c.status;
        speakers.list.rows[0].note = QString::fromLatin1(c.note);
        const QModelIndex first = speakers.list.index(0, 0);
        emit speakers.list.dataChanged(first, first);
        QMetaObject::invokeMethod(list, "forceLayout");
        EXPECT_TRUE(waitUntil([&] {
            return QuillonAppTest::shownTexts(qobject_cast<QQuickItem*>(list)).contains(QString::fromLatin1(c.shown));
        }));
    }

    // The manager unticked the row when its update ended; offered again, its box shows that.
    speakers.list.rows[0].checked = false;
    speakers.list.rows[0].status = KWDFirmware::NotUpdated;
    const QModelIndex first = speakers.list.index(0, 0);
    emit speakers.list.dataChanged(first, first);
    ASSERT_TRUE(waitUntil([&] { return checkBoxes().size() == 2; }));
    for (QObject* box : checkBoxes())
        EXPECT_FALSE(box->property("isChecked").toBool());
}

// Without a firmware server the check ends in RetryDownload, which the screen
// turns back to None at once, relabelling the update button.
TEST_F(FirmwareScreensTest, CheckWithoutAServer)
{
    open();
    press(child(screen, "checkButton"));
    EXPECT_EQ(firmware.status(), KWDFirmware::None);
    EXPECT_EQ(text("messageText"), QStringLiteral("Firmware server is not configured."));
    EXPECT_TRUE(visible(child(screen, "messageText")));
    EXPECT_EQ(text("updateButton"), QStringLiteral("UPDATE"));

    firmware.setStatus(KWDFirmware::Upload);
    EXPECT_FALSE(visible(child(screen, "checkButton")));
    firmware.setStatus(KWDFirmware::None);
    EXPECT_TRUE(visible(child(screen, "checkButton")));
}

// While loudspeakers are being updated the busy overlay takes every click.
TEST_F(FirmwareScreensTest, BusyOverlaySwallowsClicks)
{
    open();
    auto* check = qobject_cast<QQuickItem*>(child(screen, "checkButton"));
    ASSERT_TRUE(waitUntil([&] { return overlay->property("opened").toBool(); }));
    const QPoint centre = check->mapToScene(QPointF(check->width() / 2, check->height() / 2)).toPoint();
    firmware.setShowBusyIndicator(true);
    QObject* busy = child(screen, "firmwareBusyOverlay");
    ASSERT_TRUE(waitUntil([&] { return busy->property("opened").toBool(); }));
    window.scene().click(centre);
    EXPECT_EQ(text("messageText"), QString());

    firmware.setShowBusyIndicator(false);
    ASSERT_TRUE(waitUntil([&] { return !visible(busy); }));
    window.scene().click(centre);
    EXPECT_EQ(text("messageText"), QStringLiteral("Firmware server is not configured."));
}

TEST_F(FirmwareScreensTest, CloseClearsTheList)
{
    open();
    press(child(screen, "closeButton"));
    EXPECT_EQ(speakers.listsEmptied, 1);
    EXPECT_TRUE(waitUntil([&] { return !visible(overlay); }));
}

// "Wi-Fi Settings" goes to the Wi-Fi dialog through a connected mixer, else
// to the loudspeaker onboarding, and in mixer mode without a mixer nowhere.
TEST_F(FirmwareScreensTest, WifiSettingsByMixerState)
{
    open();
    const struct
    {
        const char* name;
        bool connected;
        bool mixerMode;
        const char* opened;
    } rows[] = {
        { "mixer online", true, true, "wapOverlay" },
        { "no mixer, loudspeaker mode", false, false, "speakerOnBoardingOverlay" },
        { "no mixer, mixer mode", false, true, nullptr },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        window.objects().mixerModel().setIsDisconnected(!row.connected);
        window.objects().applicationState().setInMixerMode(row.mixerMode);
        show();
        press(child(screen, "wifiSettingsButton"));
        EXPECT_TRUE(waitUntil([&] { return !visible(overlay); }));
        for (const char* name : { "wapOverlay", "speakerOnBoardingOverlay" }) {
            const bool expected = row.opened != nullptr && qstrcmp(row.opened, name) == 0;
            EXPECT_TRUE(waitUntil([&] { return visible(window.find(name)) == expected; })) << name;
            QMetaObject::invokeMethod(window.find(name), "close");
        }
    }
}
